// Services of the stand-in engine around Blueprint classes.
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_Properties.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_FObjectProperty> Engine::FindObjectProperty(
    std::shared_ptr<const Quorify::IQCW_UClass> Class, const std::wstring& PropertyName)
{
    // The class's own member of that name or its super classes'; only an object reference answers.
    const ClassRecord* Record = Class ? TypedRecordOf<ClassRecord>(*Class) : nullptr;
    if (Record == nullptr)
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Quorify::IQCW_FObjectProperty>(WrapProperty(Record->FindProperty(PropertyName)));
}
} // namespace StandIn
