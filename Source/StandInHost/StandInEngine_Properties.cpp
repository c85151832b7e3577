#include "StandInHost/StandInEngine.h"

#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

namespace StandIn
{
namespace
{
// Flags of the member listing: 1 adds the members of the super types (after the type's own), 2 adds deprecated
// members.
constexpr int32_t IncludeSuperFlag = 1;
constexpr int32_t IncludeDeprecatedFlag = 2;
constexpr uint64_t DeprecatedPropertyFlag = 0x20000000;
} // namespace

bool Engine::IsPropertyDefaultSupported(std::shared_ptr<const Quorify::IQCW_UClass> Class)
{
    const ClassRecord* Record = Class ? TypedRecordOf<ClassRecord>(*Class) : nullptr;
    return Record == nullptr || Record->bPropertyDefaultSupported;
}

std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> Engine::GetProperties(
    std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t Flags)
{
    std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> Members;
    for (const StructRecord* Current = Struct ? TypedRecordOf<StructRecord>(*Struct) : nullptr; Current;
         Current = (Flags & IncludeSuperFlag) ? Current->Super.get() : nullptr)
    {
        for (const std::shared_ptr<PropertyRecord>& Property : Current->Properties)
        {
            // A lost member (an empty record) is listed as an empty handle.
            if (!Property || (Property->Flags & DeprecatedPropertyFlag) == 0 || (Flags & IncludeDeprecatedFlag) != 0)
            {
                Members.push_back(WrapProperty(Property));
            }
        }
    }
    return Members;
}

void Engine::ExportPropertyValueText(std::shared_ptr<const Quorify::IQCW_FProperty> Property,
                                     std::shared_ptr<const Quorify::IQCW_UObject> Container, std::wstring& InOutValue)
{
    // The stand-in keeps one value per property: what the class's default object holds.
    if (Property && Container)
    {
        Property->ExportText_InContainer(InOutValue, Container, 0);
    }
}
} // namespace StandIn
