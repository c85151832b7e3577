// Repairing variable nodes once a Blueprint's variables moved into a native class or a type they use was replaced.

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"
#include "RunState/ConvertedAssetPlan.h"
#include "Utilities/BlueprintGraphUtilities.h"

#include <map>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
using FPinList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>;

FPinList PinsOf(const IQCW_UEdGraphNode& Node)
{
    FPinList Pins;
    Node.GetAllPins(Pins);
    return Pins;
}

// A linked pin whose type is not native hands its links on. A pin whose type names no object (exec, numbers ...)
// has a built-in type and counts as native.
bool PassesLinksOn(const IQCW_UEdGraphPin& Pin)
{
    if (!Pin.HasAnyConnections())
    {
        return false;
    }
    const std::shared_ptr<IQCW_UObject> TypeObject = Pin.GetPinType()->GetPinSubCategoryObject();
    return TypeObject && !TypeObject->IsNative();
}

void HandLinksOn(IQCW_UEdGraphPin& From, IQCW_UEdGraphPin& To)
{
    FPinList Linked;
    From.GetLinkedTo(Linked);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Linked)
    {
        To.MakeLinkTo(Pin);
    }
    From.SetSavePinIfOrphaned(false);
}

// True when the node was a local variable of the graph's function or needs no fix-up.
bool IsLocalVariableNode(IQCW_UK2Node_Variable& Node, const std::shared_ptr<IQCW_UK2Node_FunctionEntry>& FuncEntryNode)
{
    const std::wstring VarName = Node.GetVarName();
    const std::wstring FunctionName = FuncEntryNode->GetFunctionReference()->GetMemberName();
    QRFY_TArray<std::shared_ptr<IQCW_FBPVariableDescription>> LocalVariables;
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : FuncEntryNode->GetLocalVariables())
    {
        LocalVariables.Add(Variable);
    }
    if (LocalVariables.ContainsByPredicate([&](const std::shared_ptr<IQCW_FBPVariableDescription>& Variable) {
            return Variable->GetVarName() == VarName;
        }))
    {
        Node.GetVariableReference()->SetLocalMember(VarName, FunctionName, FHostGuid());
        Node.ReconstructNode();
        return true;
    }
    if (Node.GetVariableReference()->GetMemberScopeName() != FunctionName)
    {
        return false;
    }
    return PinsOf(Node).ContainsByPredicate(
        [&](const std::shared_ptr<IQCW_UEdGraphPin>& Pin) { return Pin->GetPinName() == VarName; });
}

void ReduceDuplicatePins(const IQCW_UEdGraphNode& Node)
{
    std::vector<std::pair<std::shared_ptr<IQCW_UEdGraphPin>, std::shared_ptr<IQCW_UEdGraphPin>>> DuplicatePins;
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsOf(Node))
    {
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : PinsOf(Node))
        {
            if (!(Pin == Other) && Pin->GetPinName() == Other->GetPinName())
            {
                DuplicatePins.emplace_back(Pin, Other);
            }
        }
    }
    for (const auto& [First, Second] : DuplicatePins)
    {
        if (PassesLinksOn(*First))
        {
            HandLinksOn(*First, *Second);
        }
        else if (PassesLinksOn(*Second))
        {
            HandLinksOn(*Second, *First);
        }
    }
}

// The C++ name of the member of the Blueprint's own class (or of an ancestor the run converts, through converted and
// unconverted Blueprints in between) that a node on itself names by its Blueprint name, when the nearest converted
// Blueprint that declares it named it otherwise and the class has it now; else empty.
QRFY_FString RenamedOwnMember(IQCW_UK2Node_Variable& Node, const std::shared_ptr<IQCW_UClass>& Class,
                              const ConversionContextManager& Manager, ConvertedAssetPlan& Plan)
{
    const std::shared_ptr<IQCW_FMemberReference> Reference = Node.GetVariableReference();
    if (!Class || !Reference->IsSelfContext())
    {
        return QRFY_FString();
    }
    const QRFY_FString Name(Reference->GetMemberName());
    const BlueprintConversionContext* Declaring =
        Plan.DeclaringContext(Manager, Class, [&](const BlueprintConversionContext& Context) {
            return Context.VariableNamed(Name.GetData()) != nullptr;
        });
    const FieldConversionContext* Field = Declaring != nullptr ? Declaring->VariableNamed(Name.GetData()) : nullptr;
    const bool bRenamed =
        Field != nullptr && Field->QuorifiedName != Name && Class->FindPropertyByName(Field->QuorifiedName.GetData());
    return bRenamed ? Field->QuorifiedName : QRFY_FString();
}

// Re-points the node to QuorifiedName and rebuilds it with its links.
void FixUpNode(IQCW_UK2Node_Variable& Node, const QRFY_FString& QuorifiedName)
{
    ReduceDuplicatePins(Node);

    std::map<QRFY_FString, FPinList> PinConnections;
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsOf(Node))
    {
        if (Pin->HasAnyConnections())
        {
            FPinList Linked;
            Pin->GetLinkedTo(Linked);
            PinConnections[QRFY_FString(Pin->GetPinName())] = std::move(Linked);
        }
    }

    const std::shared_ptr<IQCW_FMemberReference> VariableReference = Node.GetVariableReference();
    if (VariableReference->IsLocalScope())
    {
        VariableReference->SetLocalMember(QuorifiedName.GetData(), VariableReference->GetMemberScopeName(), FHostGuid());
    }
    else if (VariableReference->IsSelfContext())
    {
        // A member of the Blueprint's own class stays one, under its new name: the external form would drop the
        // self context and name a member of no class.
        VariableReference->SetSelfMember(QuorifiedName.GetData());
    }
    else
    {
        VariableReference->SetExternalMember(QuorifiedName.GetData(), VariableReference->GetMemberParentClass());
    }

    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsOf(Node))
    {
        Pin->BreakAllLinks(false);
    }
    Node.ReconstructNode();

    for (const auto& [PinName, LinkedPins] : PinConnections)
    {
        std::shared_ptr<IQCW_UEdGraphPin> NodePin = Node.FindPin(PinName.GetData(), 2);
        if (!NodePin)
        {
            NodePin = Node.FindPin(QuorifiedName.GetData(), 2);
        }
        // Links recorded under a name the rebuilt node no longer has have no pin to go to.
        if (!NodePin)
        {
            continue;
        }
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Linked : LinkedPins)
        {
            if (Linked->GetOwningNodeUnchecked())
            {
                NodePin->MakeLinkTo(Linked);
            }
        }
    }
}
} // namespace

void BlueprintGraphUtilities::FixUpVariableNodes(IQCW_UBlueprint& Blueprint, const ConversionContextManager& Manager,
                                                 ConvertedAssetPlan& Plan)
{
    const std::shared_ptr<IQCW_UClass> Class = Blueprint.GetGeneratedClass();
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint.GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Variable>> VariableNodes;
        Graph->GetVariableNodes(VariableNodes);
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> FunctionEntryNodes;
        Graph->GetFunctionEntryNodes(FunctionEntryNodes);
        const std::shared_ptr<IQCW_UK2Node_FunctionEntry> FuncEntryNode =
            FunctionEntryNodes.Num() > 0 ? FunctionEntryNodes[0] : nullptr;
        for (const std::shared_ptr<IQCW_UK2Node_Variable>& Node : VariableNodes)
        {
            if (FuncEntryNode && IsLocalVariableNode(*Node, FuncEntryNode))
            {
                continue;
            }
            const QRFY_FString Renamed = RenamedOwnMember(*Node, Class, Manager, Plan);
            if (!Renamed.IsEmpty())
            {
                FixUpNode(*Node, Renamed);
                continue;
            }
            if (Node->GetVariableReference()->ResolveMember(Node->GetK2NodeReferencedObject()))
            {
                continue;
            }
            FixUpNode(*Node, Manager.GetQuorifiedVariableName(
                                 QRFY_FString(Node->GetVariableReference()->GetMemberName()), true));
        }
    }
}
} // namespace Quorify
