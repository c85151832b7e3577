#include "StandInHost/StandInEngine.h"

#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

namespace StandIn
{
bool Engine::IsPropertyDefaultSupported(std::shared_ptr<const Quorify::IQCW_UClass> Class)
{
    // A missing class, or one without a record of this host, counts as supported.
    const ClassRecord* Record = Class ? TypedRecordOf<ClassRecord>(*Class) : nullptr;
    return Record == nullptr || Record->bPropertyDefaultSupported;
}

std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> Engine::GetProperties(
    std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t Flags)
{
    std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> Members;
    // Without IncludeSuper the step yields null, so the loop runs exactly once.
    for (const StructRecord* Current = Struct ? TypedRecordOf<StructRecord>(*Struct) : nullptr; Current;
         Current = (Flags & Quorify::FieldListFlags::IncludeSuper) ? Current->Super.get() : nullptr)
    {
        for (const std::shared_ptr<PropertyRecord>& Property : Current->Properties)
        {
            // A lost member (an empty record) is listed as an empty handle.
            if (!Property || (Property->Flags & Quorify::PropertyFlags::Deprecated) == 0 ||
                (Flags & Quorify::FieldListFlags::IncludeDeprecated) != 0)
            {
                // Deprecated members are skipped unless IncludeDeprecated is set. Null records
                // still pass, keeping their place in the list.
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
        // With no property or no container, the value is left as it was passed in.
        Property->ExportText_InContainer(InOutValue, Container, 0);
    }
}
} // namespace StandIn
