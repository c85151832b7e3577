#include "StandInHost/Objects/ObjectRegistry.h"

namespace StandIn
{
std::shared_ptr<EngineObject> ObjectRegistry::FindByPath(const std::wstring& PathName) const
{
    for (const std::shared_ptr<EngineObject>& Record : Records)
    {
        if (Record->PathName() == PathName)
        {
            return Record;
        }
    }
    return nullptr;
}
} // namespace StandIn
