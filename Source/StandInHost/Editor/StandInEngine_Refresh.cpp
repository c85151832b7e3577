// The engine services of Blueprint refreshes, as the editor runs them on Blueprints and their graphs.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"


namespace StandIn
{
namespace
{
// Null Blueprints appear in the edit log as "None".
std::wstring NameOf(const std::shared_ptr<Quorify::IQCW_UBlueprint>& Blueprint)
{
    return Blueprint ? Blueprint->GetName() : std::wstring(L"None");
}

// Resolves only Blueprints this editor wrapped that are backed by a BlueprintRecord. For any
// other, the editing methods below only write their log line.
BlueprintRecord* EditableOf(const std::shared_ptr<Quorify::IQCW_UBlueprint>& Blueprint)
{
    const auto* Own = dynamic_cast<const Object*>(Blueprint.get());
    return Own ? dynamic_cast<BlueprintRecord*>(Own->GetRecord().get()) : nullptr;
}
} // namespace

// This step and the preparation and Final1 to Final5 steps change nothing. The edit log is the
// only trace of the order the editor ran them in.
void Engine::BlueprintRefreshBegin(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshBegin:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshPrepare(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshPrepare:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshFinal1(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshFinal1:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshFinal2(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshFinal2:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshFinal3(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshFinal3:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshFinal4(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshFinal4:" + NameOf(Blueprint));
}

void Engine::BlueprintRefreshFinal5(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"BlueprintRefreshFinal5:" + NameOf(Blueprint));
}

// Every node of the Blueprint's graphs is rebuilt from its definition.
void Engine::ReconstructBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"ReconstructBlueprintNodes:" + NameOf(Blueprint));
    // The log line comes first, so a Blueprint this editor cannot edit still appears in the log.
    if (const BlueprintRecord* Editable = EditableOf(Blueprint))
    {
        for (const std::shared_ptr<NodeRecord>& Node : Editable->AllNodes())
        {
            GraphEdit::ReconstructNode(Node);
        }
    }
}

// Unlike ReconstructBlueprintNodes, this leaves the nodes untouched.
void Engine::RefreshBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"RefreshBlueprintNodes:" + NameOf(Blueprint));
}

void Engine::RenameGraph(std::shared_ptr<Quorify::IQCW_UEdGraph> Graph, const std::wstring& NewName)
{
    const auto* Own = dynamic_cast<const Object*>(Graph.get());
    if (auto* Record = Own ? dynamic_cast<GraphRecord*>(Own->GetRecord().get()) : nullptr)
    {
        // Logged before the change, so the line holds the old and new names, e.g.
        // "RenameGraph:EventGraph=Main".
        LogEdit(L"RenameGraph:" + Record->Name + L"=" + NewName);
        Record->Name = NewName;
        NoteObjectRenamed(*Record, false);
    }
}

void Engine::MarkBlueprintModified(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    LogEdit(L"MarkBlueprintModified:" + NameOf(Blueprint));
}

bool Engine::CanHaveConstructionScript(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    const BlueprintRecord* Editable = EditableOf(Blueprint);
    // False for a Blueprint this editor cannot resolve, whatever it really is.
    return Editable != nullptr && Editable->bCanHaveConstructionScript;
}

std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> Engine::CreateConstructionScript(
    std::shared_ptr<Quorify::IQCW_UClass> GeneratedClass, const std::wstring& Name)
{
    const auto* Own = dynamic_cast<const Object*>(GeneratedClass.get());
    // An empty name becomes "SimpleConstructionScript". The outer is the generated class's record,
    // or none for a class this editor did not wrap. The log line still shows the name as given.
    auto Script = MakeRecord<ConstructionScriptRecord>(Name.empty() ? L"SimpleConstructionScript" : Name,
                                                       Own ? Own->GetRecord() : nullptr);
    // Without a current scenario the script is wrapped but not kept in any registry.
    if (Current != nullptr)
    {
        Current->Objects.Keep(Script);
    }
    LogEdit(L"CreateConstructionScript:" + (GeneratedClass ? GeneratedClass->GetName() : L"None") + L"=" + Name);
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(std::static_pointer_cast<EngineObject>(Script));
}

// The variable's get and set nodes are destroyed.
void Engine::RemoveVariableNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, const std::wstring& VariableName)
{
    LogEdit(L"RemoveVariableNodes:" + NameOf(Blueprint) + L"=" + VariableName);
    if (const BlueprintRecord* Editable = EditableOf(Blueprint))
    {
        for (const std::shared_ptr<NodeRecord>& Node : Editable->AllNodes())
        {
            const bool bVariableNode = Node->Kind == ENodeKind::VariableGet || Node->Kind == ENodeKind::VariableSet;
            // Matches get and set nodes by the member name of their reference. A node without a
            // reference never matches.
            if (bVariableNode && Node->Reference && Node->Reference->MemberName == VariableName)
            {
                GraphEdit::DestroyNode(Node);
            }
        }
    }
}

// The variable and its member go, with the values objects held in it; the nodes that named it stay, unresolved.
void Engine::RemoveMemberVariable(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, const std::wstring& VariableName)
{
    LogEdit(L"RemoveMemberVariable:" + NameOf(Blueprint) + L"=" + VariableName);
    if (BlueprintRecord* Editable = EditableOf(Blueprint))
    {
        // Qualified so the call reaches the free function and not this member of the same name,
        // which unqualified lookup would find first.
        StandIn::RemoveMemberVariable(*Editable, VariableName);
    }
}

std::shared_ptr<Quorify::IQCW_UEdGraph> Engine::FindUserConstructionScript(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint)
{
    const BlueprintRecord* Editable = EditableOf(Blueprint);
    const std::shared_ptr<GraphRecord> Script = Editable ? Editable->UserConstructionScript.lock() : nullptr;
    // A script graph marked removed from its Blueprint, as RemoveImplementedInterface marks
    // dropped graphs, counts as absent.
    if (!Script || Script->bRemovedFromBlueprint)
    {
        return nullptr;
    }
    return WrapAs<Quorify::IQCW_UEdGraph>(std::static_pointer_cast<EngineObject>(Script));
}
} // namespace StandIn
