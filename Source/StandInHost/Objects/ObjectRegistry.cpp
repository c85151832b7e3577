#include "StandInHost/Objects/ObjectRegistry.h"

#include "StandInHost/Objects/DataTables.h"
#include "StandInHost/Objects/Types.h"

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
void ObjectRegistry::NoteKind(const std::shared_ptr<EngineObject>& Record)
{
    if (auto Class = std::dynamic_pointer_cast<ClassRecord>(Record))
    {
        ClassRecords.push_back(std::move(Class));
    }
    else if (auto Table = std::dynamic_pointer_cast<DataTableRecord>(Record))
    {
        DataTableRecords.push_back(std::move(Table));
    }
}
} // namespace StandIn
