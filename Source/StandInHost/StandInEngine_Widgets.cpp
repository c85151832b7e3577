#include "StandInHost/StandInEngine.h"

#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Objects.h"

namespace StandIn
{
// As the editor: a reference to a widget class can be bound to a widget of the same name.
bool Engine::IsFieldConvertible(std::shared_ptr<const Quorify::IQCW_UClass> Class)
{
    const ClassRecord* Record = Class ? TypedRecordOf<ClassRecord>(*Class) : nullptr;
    return Record != nullptr && Record->DerivesFromWidgetRoot();
}
} // namespace StandIn
