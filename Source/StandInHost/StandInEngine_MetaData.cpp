// Metadata services of the stand-in engine.
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "StandInHost/NotModeled.h"

namespace StandIn
{
Quorify::FMetaDataMap Engine::GetMetaDataMap(std::shared_ptr<const Quorify::IQCW_UObject> Object)
{
    // The editor answers an object without metadata, or none at all, with an empty map.
    if (!Object)
    {
        return Quorify::FMetaDataMap();
    }
    const EngineObject* Record = RecordOf(*Object);
    if (Record == nullptr)
    {
        throw NotModeled("IQCW_OstrelEngine::GetMetaDataMap of a wrapper from another host");
    }
    return Record->MetaData;
}

std::wstring Engine::NormalizeMetaDataKey(const std::wstring& Key)
{
    if (Current != nullptr)
    {
        const auto Found = Current->MetaDataKeyRedirects.find(Key);
        if (Found != Current->MetaDataKeyRedirects.end())
        {
            return Found->second;
        }
    }
    return L"None";
}
} // namespace StandIn
