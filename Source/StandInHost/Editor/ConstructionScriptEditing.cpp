// Editing of construction scripts and Blueprint classes: validation, node lookup, node removal and re-parenting.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Objects.h"

#include <algorithm>
#include <vector>

namespace StandIn
{
// Nodes are not checked here; the call is only logged.
void ConstructionScript::ValidateNodes()
{
    LogEdit(L"ValidateNodes:" + GetRecord()->Name);
}

// Returns the first node, in AllNodes order, whose variable name matches exactly, or null when
// none does.
void ConstructionScript::FindSCSNode(std::shared_ptr<Quorify::IQCW_USCS_Node>& OutNode,
                                     const std::wstring& VariableName) const
{
    OutNode = nullptr;
    for (const std::shared_ptr<ConstructionScriptNodeRecord>& Node : RecordAs<ConstructionScriptRecord>().AllNodes())
    {
        if (Node->VariableName == VariableName)
        {
            OutNode = WrapAs<Quorify::IQCW_USCS_Node>(std::static_pointer_cast<EngineObject>(Node));
            return;
        }
    }
}

std::shared_ptr<Quorify::IQCW_UBlueprint> ConstructionScript::GetBlueprint() const
{
    // A script belongs to its generated class, so the Blueprint is the class's GeneratedBy. A
    // script whose outer is not a class, or whose Blueprint has expired, gives null.
    const auto* Class = dynamic_cast<const ClassRecord*>(GetRecord()->Outer.get());
    return Class ? WrapAs<Quorify::IQCW_UBlueprint>(Class->GeneratedBy.lock()) : nullptr;
}

void ConstructionScript::RemoveNode(std::shared_ptr<Quorify::IQCW_USCS_Node> Node)
{
    const std::shared_ptr<EngineObject> Removed = Node ? SharedRecordOf(*Node) : nullptr;
    if (!Removed)
    {
        return;
    }
    // Nodes are matched by the identity of the record, not by name, and an expired entry never
    // matches.
    const auto IsRemoved = [&](const std::weak_ptr<ConstructionScriptNodeRecord>& Held) {
        return Held.lock() == Removed;
    };
    auto& Script = static_cast<ConstructionScriptRecord&>(*GetRecord());
    // A node has one place in the tree: the walk stops where it finds it, as the editor's does.
    std::vector<std::vector<std::weak_ptr<ConstructionScriptNodeRecord>>*> Lists{&Script.RootNodes};
    while (!Lists.empty())
    {
        std::vector<std::weak_ptr<ConstructionScriptNodeRecord>>& List = *Lists.back();
        Lists.pop_back();
        if (const auto Found = std::find_if(List.begin(), List.end(), IsRemoved); Found != List.end())
        {
            List.erase(Found);
            break;
        }
        // Children are pushed last to first so that they come off the stack in their own order,
        // keeping the walk depth-first in tree order. The removed node's children leave the tree
        // with it, since they sit in its own list.
        for (auto Held = List.rbegin(); Held != List.rend(); ++Held)
        {
            if (const std::shared_ptr<ConstructionScriptNodeRecord> Node = Held->lock();
                Node && !Node->Children.empty())
            {
                Lists.push_back(&Node->Children);
            }
        }
    }
    // The default scene root is cleared even when the node was not found in the tree.
    if (IsRemoved(Script.DefaultSceneRootNode))
    {
        Script.DefaultSceneRootNode.reset();
    }
    LogEdit(L"RemoveNode:" + Script.Name + L"=" + static_cast<const ConstructionScriptNodeRecord&>(*Removed).VariableName);
}

std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScriptNode::GetSCS() const
{
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(GetRecord()->Outer);
}

void ConstructionScriptNode::NotifyRemoved()
{
    LogEdit(L"NotifyRemoved:" + RecordAs<ConstructionScriptNodeRecord>().VariableName);
}

void BlueprintGeneratedClass::SetSuperStruct(std::shared_ptr<Quorify::IQCW_UStruct> SuperStruct)
{
    // A wrapper from elsewhere, or one whose record is not a struct, leaves the class with a null
    // super.
    const auto* Own = dynamic_cast<const Object*>(SuperStruct.get());
    std::static_pointer_cast<ClassRecord>(GetRecord())->SetSuper(
        Own ? std::dynamic_pointer_cast<StructRecord>(Own->GetRecord()) : nullptr);
    LogEdit(L"SetSuperStruct:" + GetRecord()->Name + L"=" + (SuperStruct ? SuperStruct->GetName() : std::wstring()));
}
} // namespace StandIn
