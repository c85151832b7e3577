#include "StandInHost/Objects/DataTables.h"

#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Objects.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> DataTableRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<DataTable>(Self);
}

std::shared_ptr<Quorify::IQCW_UScriptStruct> DataTable::GetRowStruct() const
{
    return WrapAs<Quorify::IQCW_UScriptStruct>(RecordAs<DataTableRecord>().RowStruct);
}

std::shared_ptr<Quorify::IQCW_UObject> ProjectSettingsRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<ProjectSettings>(Self);
}
} // namespace StandIn
