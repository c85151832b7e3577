// The engine services a Blueprint's re-parenting asks for: classes derived from a class, objects by name, unique
// names, the transient package and worlds, and taking an implemented interface off a Blueprint.

#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"

#include <algorithm>
#include <string>

namespace StandIn
{
using namespace Quorify;

namespace
{
// True when a live object of that name is inside the outer.
bool IsNameTaken(Scenario& Scene, const EngineObject* Outer, const std::wstring& Name)
{
    // Only live objects count, and only directly inside that outer.
    return Scene.Queries.LiveObjectNamed(Scene.Objects, Outer, Name) != nullptr;
}

// A custom event of the Blueprint's own class takes the place of the event node of an interface function.
void ReplaceWithCustomEvent(Scenario& Scene, const BlueprintRecord& Blueprint, const std::shared_ptr<NodeRecord>& Old)
{
    // Tries "K2Node_CustomEvent_<Fn>" first, then suffixes from _1 up, in the old node's outer.
    // The old node is still there while the name is chosen. Example: with
    // "K2Node_CustomEvent_OnOpen" taken, the name becomes "K2Node_CustomEvent_OnOpen_1".
    std::wstring Name = L"K2Node_CustomEvent_" + Old->FunctionName;
    for (int32_t Number = 1; IsNameTaken(Scene, Old->Outer.get(), Name); ++Number)
    {
        Name = L"K2Node_CustomEvent_" + Old->FunctionName + L"_" + std::to_wstring(Number);
    }
    // The new node lives in the same outer as the old one and is kept in the scenario's registry.
    auto New = Scene.Objects.Keep(MakeRecord<NodeRecord>(Name, Old->Outer));
    New->Kind = ENodeKind::CustomEvent;
    New->FunctionName = Old->FunctionName;
    New->Comment = Old->Comment;
    New->Definition = Old->Definition;
    // The reference now names the function on the Blueprint's generated class instead of the
    // interface.
    New->Reference = MakeMemberReference(Old->FunctionName, Blueprint.GeneratedClass.lock(), true);
    GraphEdit::AllocateDefaultPins(New);
    GraphEdit::ReplaceNode(Old, New);
}
} // namespace

void Engine::GetDerivedClasses(std::shared_ptr<IQCW_UClass> Class, QRFY_TArray<std::shared_ptr<IQCW_UClass>>& OutClasses,
                               bool bRecursive)
{
    // Appends the derived classes; with no class record or no scenario, OutClasses is left as
    // given.
    const EngineObject* Base = Class ? RecordOf(*Class) : nullptr;
    if (Base == nullptr || Current == nullptr)
    {
        return;
    }
    for (const std::shared_ptr<ClassRecord>& Record : Current->Queries.DerivedClasses(Current->Objects, *Base, bRecursive))
    {
        OutClasses.Add(WrapAs<IQCW_UClass>(Record));
    }
}

// The integer argument is ignored, and a null outer finds nothing rather than searching
// everywhere.
std::shared_ptr<IQCW_UObject> Engine::FindObjectByName(std::shared_ptr<IQCW_UObject> Outer, int32_t,
                                                       const std::wstring& Name)
{
    const EngineObject* OuterRecord = Outer ? RecordOf(*Outer) : nullptr;
    if (OuterRecord == nullptr || Current == nullptr)
    {
        return nullptr;
    }
    return Wrap(Current->Queries.LiveObjectNamed(Current->Objects, OuterRecord, Name));
}

std::wstring Engine::GetUniqueNameSuffix()
{
    // Post-increment gives successive calls consecutive suffixes, e.g. "3" then "4". Without a
    // scenario every call gets "0".
    return Current != nullptr ? std::to_wstring(Current->Editing.NextNameSuffix++) : std::wstring(L"0");
}

std::wstring Engine::MakeUniqueObjectName(std::shared_ptr<IQCW_UObject> Outer, std::shared_ptr<const IQCW_UClass> Class,
                                          const std::wstring& BaseName)
{
    if (Current == nullptr)
    {
        return BaseName;
    }
    const EngineObject* ClassObject = Class ? RecordOf(*Class) : nullptr;
    // There is one counter per class id, with 0 for no class, shared by every outer and base name.
    // It only ever grows. Example: counter at 2, "Foo_2" taken: "Foo_3" is returned and the
    // counter is left at 4.
    int32_t& Counter = Current->Editing.UniqueNameCounters[ClassObject != nullptr ? ClassObject->Id : 0];
    const EngineObject* OuterRecord = Outer ? RecordOf(*Outer) : nullptr;
    std::wstring Name;
    do
    {
        Name = BaseName + L"_" + std::to_wstring(Counter++);
    } while (IsNameTaken(*Current, OuterRecord, Name));
    return Name;
}

std::shared_ptr<IQCW_UClass> Engine::GetWorldClass()
{
    return Current != nullptr ? Builder(*Current).WorldClass().Get() : nullptr;
}

std::shared_ptr<IQCW_UWorld> Engine::CreateWorld(int32_t, bool, const std::wstring& Name,
                                                 std::shared_ptr<IQCW_UPackage> Package, bool, int32_t)
{
    // A test refuses worlds through Editor.bCreateWorldSucceeds. The world-type, flag and integer
    // arguments are ignored.
    if (Current == nullptr || !Current->Editor.bCreateWorldSucceeds)
    {
        LogEdit(L"CreateWorld refused:" + Name);
        return nullptr;
    }
    // The world's outer is the package's record, or none for a null package. Its class is set to
    // the scenario's world class.
    auto Made = Current->Objects.Keep(MakeRecord<WorldRecord>(Name, Package ? SharedRecordOf(*Package) : nullptr));
    Made->Class = Builder(*Current).WorldClass().Record();
    LogEdit(L"CreateWorld:" + Made->PathName());
    return WrapAs<IQCW_UWorld>(std::static_pointer_cast<EngineObject>(Made));
}

void Engine::RemoveImplementedInterface(std::shared_ptr<IQCW_UObject> Blueprint, const std::wstring& InterfacePathName,
                                        bool bPreserveFunctions)
{
    // Nothing happens unless a BlueprintRecord and a current scenario are available, and then not
    // even a log line.
    const std::shared_ptr<EngineObject> Record = Blueprint ? SharedRecordOf(*Blueprint) : nullptr;
    auto* Editable = dynamic_cast<BlueprintRecord*>(Record.get());
    if (Editable == nullptr || Current == nullptr)
    {
        return;
    }
    LogEdit(L"RemoveImplementedInterface:" + Editable->Name + L"=" + InterfacePathName);
    // The interface is matched by its class's path name. A description whose interface class has
    // expired never matches, so the call then ends after its log line.
    const auto Found = std::find_if(Editable->ImplementedInterfaces.begin(), Editable->ImplementedInterfaces.end(),
                                    [&](const std::shared_ptr<InterfaceDescriptionRecord>& Description) {
                                        const std::shared_ptr<ClassRecord> Interface = Description->InterfaceClass.lock();
                                        return Interface && Interface->PathName() == InterfacePathName;
                                    });
    if (Found == Editable->ImplementedInterfaces.end())
    {
        return;
    }
    // The description is held here because erasing it below drops the list's reference while its
    // graphs are still read.
    const std::shared_ptr<InterfaceDescriptionRecord> Description = *Found;
    const std::shared_ptr<ClassRecord> Interface = Description->InterfaceClass.lock();
    // Events are replaced while Interface is still known; the event and custom-event nodes whose
    // reference's parent class is that interface each become a custom event of the Blueprint.
    for (const std::shared_ptr<NodeRecord>& Node : Editable->AllNodes())
    {
        const bool bEvent = Node->Kind == ENodeKind::Event || Node->Kind == ENodeKind::CustomEvent;
        if (bEvent && Node->Reference && Node->Reference->ParentClass.lock() == Interface)
        {
            ReplaceWithCustomEvent(*Current, *Editable, Node);
        }
    }
    Editable->ImplementedInterfaces.erase(Found);
    if (const std::shared_ptr<ClassRecord> Generated = Editable->GeneratedClass.lock())
    {
        // The generated class stops listing the interface too.
        std::erase_if(Generated->Interfaces,
                      [&](const std::weak_ptr<ClassRecord>& Implemented) { return Implemented.lock() == Interface; });
    }
    // Preserved graphs join the Blueprint's function graphs. Otherwise each graph still alive is
    // only marked removed, which FindUserConstructionScript, for one, then treats as absent.
    for (const std::weak_ptr<GraphRecord>& Graph : Description->Graphs)
    {
        if (bPreserveFunctions)
        {
            Editable->FunctionGraphs.push_back(Graph);
        }
        else if (const std::shared_ptr<GraphRecord> Locked = Graph.lock())
        {
            Locked->bRemovedFromBlueprint = true;
        }
    }
}
} // namespace StandIn
