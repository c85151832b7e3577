#include "StandInHost/Objects/ObjectRegistry.h"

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
}
} // namespace StandIn
