#include "StandInHost/Objects/ObjectRegistry.h"

#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <utility>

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

std::size_t ObjectRegistry::PositionOf(const EngineObject& Record) const
{
    const auto Found = Positions.find(&Record);
    return Found == Positions.end() ? Records.size() : Found->second;
}

void ObjectRegistry::NoteTouched(const EngineObject& Record)
{
    const EngineObject* Package = &Record.Outermost();
    if (Package != LastTouchedPackage)
    {
        LastTouchedPackage = Package;
        Changes.TouchedPackages.insert(Package);
    }
}

void ObjectRegistry::NoteRenamed(bool bMoved)
{
    Changes.bRenamed = true;
    Changes.bMoved = Changes.bMoved || bMoved;
}

RegistryChanges ObjectRegistry::TakeChanges()
{
    LastTouchedPackage = nullptr;
    return std::exchange(Changes, RegistryChanges());
}

void ObjectRegistry::NoteKept(const std::shared_ptr<EngineObject>& Record)
{
    Positions.emplace(Record.get(), Records.size() - 1);
    Changes.Created.push_back(Record);
    NoteTouched(*Record);
    if (auto Class = std::dynamic_pointer_cast<ClassRecord>(Record))
    {
        ClassRecords.push_back(std::move(Class));
    }
    else if (auto Enum = std::dynamic_pointer_cast<EnumRecord>(Record))
    {
        EnumRecords.push_back(std::move(Enum));
    }
    else if (auto Struct = std::dynamic_pointer_cast<ScriptStructRecord>(Record))
    {
        ScriptStructRecords.push_back(std::move(Struct));
    }
}

void NoteObjectTouched(const EngineObject& Record)
{
    if (Scenario* Current = Engine::Get().CurrentScenario())
    {
        Current->Objects.NoteTouched(Record);
    }
}

void NoteObjectRenamed(const EngineObject& Record, bool bNewOuter)
{
    if (Scenario* Current = Engine::Get().CurrentScenario())
    {
        Current->Objects.NoteTouched(Record);
        Current->Objects.NoteRenamed(bNewOuter || !Record.Outer);
    }
}
} // namespace StandIn
