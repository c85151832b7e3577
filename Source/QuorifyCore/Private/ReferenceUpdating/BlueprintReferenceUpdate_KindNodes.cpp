// Nodes that name a type by their kind: enum nodes (switch, loop, select, equality, byte cast), dynamic casts,
// multicast-delegate nodes, array calls, struct nodes and variable nodes; and the node tail every node goes through.

#include "Contexts/ConversionContextManager.h"
#include "Foundation/EnumeratorRemap.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

#include <algorithm>

namespace Quorify
{
namespace
{
// The target pin of a multicast-delegate node.
constexpr int32_t DelegateTargetPinIndex = 2;

// Every optional-pin record of a struct node, as the node holds them.
QRFY_TArray<FOptionalPinRecord> ShowPinsOf(const std::shared_ptr<IQCW_UEdGraphNode>& Node)
{
    QRFY_TArray<FOptionalPinRecord> ShowPins;
    if (const auto StructMemberGetNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberGet>(Node))
    {
        StructMemberGetNode->GetShowPinForProperties(ShowPins);
    }
    else if (const auto StructMemberSetNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberSet>(Node))
    {
        StructMemberSetNode->GetShowPinForProperties(ShowPins);
    }
    return ShowPins;
}

void SetShowPins(const std::shared_ptr<IQCW_UEdGraphNode>& Node, const QRFY_TArray<FOptionalPinRecord>& ShowPins)
{
    if (const auto StructMemberGetNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberGet>(Node))
    {
        StructMemberGetNode->SetShowPinForProperties(ShowPins);
    }
    else if (const auto StructMemberSetNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructMemberSet>(Node))
    {
        StructMemberSetNode->SetShowPinForProperties(ShowPins);
    }
}

// The select node's edit inside its retargeting: the option records are renamed to the replacement's enumerators of
// the same values before the rebuild, so that each option keeps its links, and the node takes the replacement enum.
void EditSelectNode(IQCW_UK2Node_Select& SelectNode, IQCW_UEdGraphNode& EditedNode,
                    const std::shared_ptr<IQCW_UEnum>& ReplacementEnum, QRFY_TArray<PinConnectionInfo>& Inputs)
{
    const std::shared_ptr<IQCW_UEnum> CurrentEnum = SelectNode.GetEnum();
    for (int32_t Index = 0; CurrentEnum && ReplacementEnum && Index < Inputs.Num(); ++Index)
    {
        PinConnectionInfo& Record = Inputs[Index];
        if (Record.PinName == QRFY_FString(L"Index"))
        {
            continue;
        }
        const std::wstring NewName = RemapEnumerator(*CurrentEnum, *ReplacementEnum, Record.PinName.GetData());
        if (!NewName.empty())
        {
            Record.PinName = QRFY_FString(NewName);
        }
    }
    SelectNode.SetEnum(ReplacementEnum);
    if (const std::shared_ptr<IQCW_UEdGraphPin> IndexPin = EditedNode.FindPinChecked(L"Index", PinDirection::Any))
    {
        EditedNode.NotifyPinChanged(IndexPin);
    }
}
} // namespace

bool BlueprintReferenceUpdate::UpdateEnumCastOrDelegateNode()
{
    const auto ReferencedEnum = std::dynamic_pointer_cast<const IQCW_UUserDefinedEnum>(ReferencedType.AsSharedConst());
    const auto ReplacementEnum = std::dynamic_pointer_cast<IQCW_UEnum>(ReplacementType.AsShared());
    const auto NamesReferencedEnum = [&](const std::shared_ptr<IQCW_UEnum>& Enum) {
        return ReferencedEnum && Enum == ReferencedEnum;
    };

    if (const auto SwitchEnumNode = std::dynamic_pointer_cast<IQCW_UK2Node_SwitchEnum>(Node))
    {
        if (NamesReferencedEnum(SwitchEnumNode->GetEnum()))
        {
            SwitchEnumNode->SetEnum(ReplacementEnum);
            ReferenceUpdater::RetargetNodeKeepingLinks(*Node, ReferencedType, ReplacementType, false, nullptr);
        }
        return true;
    }
    if (const auto ForEachElementInEnumNode = std::dynamic_pointer_cast<IQCW_UK2Node_ForEachElementInEnum>(Node))
    {
        if (NamesReferencedEnum(ForEachElementInEnumNode->GetEnum()))
        {
            ForEachElementInEnumNode->SetEnum(ReplacementEnum);
        }
        return true;
    }
    if (const auto SelectNode = std::dynamic_pointer_cast<IQCW_UK2Node_Select>(Node))
    {
        if (!ReferencedEnum)
        {
            return true;
        }
        if (NamesReferencedEnum(SelectNode->GetEnum()))
        {
            ReferenceUpdater::RetargetNodeKeepingLinks(
                *Node, ReferencedType, ReplacementType, false,
                [SelectNode, ReplacementEnum](IQCW_UEdGraphNode& EditedNode, QRFY_TArray<PinConnectionInfo>& Inputs,
                                              QRFY_TArray<PinConnectionInfo>&) {
                    EditSelectNode(*SelectNode, EditedNode, ReplacementEnum, Inputs);
                });
        }
        return true;
    }
    // An equality's pins and their defaults followed the replacement enum in the pin step.
    if (IsA<IQCW_UK2Node_EnumEquality>(Node.get()))
    {
        return true;
    }
    if (const auto CastByteToEnumNode = std::dynamic_pointer_cast<IQCW_UK2Node_CastByteToEnum>(Node))
    {
        if (NamesReferencedEnum(CastByteToEnumNode->GetEnum()))
        {
            CastByteToEnumNode->SetEnum(ReplacementEnum);
        }
        return true;
    }
    if (const auto DynamicCastNode = std::dynamic_pointer_cast<IQCW_UK2Node_DynamicCast>(Node))
    {
        if (IsReferencedObject(DynamicCastNode->GetTargetType()))
        {
            DynamicCastNode->SetTargetType(std::dynamic_pointer_cast<IQCW_UClass>(ReplacementType.AsShared()));
        }
        return true;
    }
    if (const auto BaseMCDelegateNode = std::dynamic_pointer_cast<IQCW_UK2Node_BaseMCDelegate>(Node))
    {
        UpdateDelegateNode(*BaseMCDelegateNode);
        return true;
    }
    return false;
}

void BlueprintReferenceUpdate::UpdateDelegateNode(IQCW_UK2Node_BaseMCDelegate& BaseMCDelegateNode)
{
    const std::shared_ptr<IQCW_FMemberReference> DelegateReference = BaseMCDelegateNode.GetDelegateReference();
    if (!DelegateReference)
    {
        return;
    }
    // The class the delegate is looked up in: the one the reference names, or, for a delegate of the object running
    // the graph, the node's own Blueprint class (the converted class itself or a descendant).
    const bool bSelfContext = DelegateReference->IsSelfContext();
    std::shared_ptr<const IQCW_UClass> Scope = DelegateReference->GetMemberParentClass();
    if (bSelfContext)
    {
        const std::shared_ptr<IQCW_UClass> NodeClass = BaseMCDelegateNode.GetK2NodeReferencedObject();
        Scope = NodeClass ? NodeClass->GetAuthoritativeClass() : nullptr;
    }
    const std::wstring DelegateMemberName = DelegateReference->GetMemberName();
    const FieldConversionContext* Delegate = ConvertedVariableOf(Scope, DelegateMemberName);
    if (Delegate == nullptr || !Delegate->IsMulticastDelegate)
    {
        return;
    }
    const auto ReplacementClass = std::dynamic_pointer_cast<IQCW_UClass>(ReplacementType.AsShared());
    // A delegate the native class does not declare is still the Blueprint's own: the node is left to it.
    if (!ReplacementClass || !ReplacementClass->FindPropertyByName(Delegate->QuorifiedName.GetData()))
    {
        if (!BaseMCDelegateNode.GetDelegateProperty())
        {
            ReportUnresolved(DelegateMemberName);
        }
        return;
    }
    // A broadcast takes, and an event bound through the node gives out, the native signature's parameters: under
    // their C++ names, whether the delegate's own name changed or not.
    const auto NativeDelegate = std::dynamic_pointer_cast<IQCW_FMulticastDelegateProperty>(
        ReplacementClass->FindPropertyByName(Delegate->QuorifiedName.GetData()));
    const std::shared_ptr<IQCW_UFunction> Signature = NativeDelegate ? NativeDelegate->GetSignatureFunction() : nullptr;
    const std::vector<std::pair<std::wstring, std::wstring>> Renames =
        FunctionConversionContext::RenamedParameterPins(Delegate->SignatureParameters);
    FollowParameterRenames(Node, Renames, Signature);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> BoundPins;
    if (const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = Node->FindPin(L"Delegate", PinDirection::Input))
    {
        DelegatePin->GetLinkedTo(BoundPins);
    }
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Bound : BoundPins)
    {
        const std::shared_ptr<IQCW_UEdGraphNode> BoundNode = Bound ? Bound->GetOwningNode() : nullptr;
        if (IsA<IQCW_UK2Node_CustomEvent>(BoundNode.get()))
        {
            FollowParameterRenames(BoundNode, Renames, Signature);
        }
    }
    // A delegate of the object running the graph keeps its self context under its C++ name; one of another object
    // names the native class.
    if (bSelfContext)
    {
        if (Delegate->QuorifiedName == QRFY_FString(DelegateMemberName))
        {
            return;
        }
        DelegateReference->SetSelfMember(Delegate->QuorifiedName.GetData());
    }
    else
    {
        if (Delegate->QuorifiedName == QRFY_FString(DelegateMemberName) &&
            IsReplacementObject(DelegateReference->GetMemberParentClass()))
        {
            return;
        }
        DelegateReference->SetExternalMember(Delegate->QuorifiedName.GetData(), ReplacementClass);
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
        Node->GetAllPins(Pins);
        if (Pins.Num() > DelegateTargetPinIndex && Pins[DelegateTargetPinIndex])
        {
            Pins[DelegateTargetPinIndex]->GetPinType()->SetPinSubCategoryObject(ReplacementType.AsShared());
        }
    }
    NodeChanged = true;
    if (!BaseMCDelegateNode.GetDelegateProperty())
    {
        ReportUnresolved(DelegateMemberName);
    }
}

void BlueprintReferenceUpdate::UpdateArrayStructOrVariableNode()
{
    if (IsA<IQCW_UK2Node_CallArrayFunction>(Node.get()))
    {
        ReferenceUpdater::RetargetNodeKeepingLinks(*Node, ReferencedType, ReplacementType, true, nullptr);
        return;
    }
    if (const auto StructOperationNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructOperation>(Node))
    {
        ReferenceUpdater::RetargetNodeKeepingLinks(
            *Node, ReferencedType, ReplacementType, false,
            [this](IQCW_UEdGraphNode& EditedNode, QRFY_TArray<PinConnectionInfo>& Inputs,
                   QRFY_TArray<PinConnectionInfo>& Outputs) { EditStructNode(EditedNode, Inputs, Outputs); });
        // A node of a user-defined struct is rebuilt once more when every asset is updated.
        if (std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(StructOperationNode->GetStructType()))
        {
            DeferRebuildAndCompile(Node);
            bStructNodeDeferred = true;
        }
        return;
    }
    if (IsA<IQCW_UK2Node_Variable>(Node.get()))
    {
        UpdateVariableNode();
    }
}

void BlueprintReferenceUpdate::DeferRebuildAndCompile(const std::shared_ptr<IQCW_UEdGraphNode>& DeferredNode) const
{
    Context.DeferAction([DeferredNode, DeferredBP = BP, DeferredEngine = Engine] {
        if (DeferredEngine->IsValid(DeferredNode))
        {
            ReferenceUpdater::ReconstructNodeKeepingLinks(*DeferredNode);
            DeferredEngine->CompileBlueprint(DeferredBP, CompileOptions::SkipGarbageCollection);
        }
    });
}

void BlueprintReferenceUpdate::EditStructNode(IQCW_UEdGraphNode& EditedNode, QRFY_TArray<PinConnectionInfo>& Inputs,
                                              QRFY_TArray<PinConnectionInfo>& Outputs)
{
    const std::shared_ptr<IQCW_UEdGraphNode> NodeHandle = EditedNode.AsShared();
    const auto StructOperationNode = std::dynamic_pointer_cast<IQCW_UK2Node_StructOperation>(NodeHandle);
    if (!StructOperationNode)
    {
        return;
    }
    if (IsReferencedObject(StructOperationNode->GetStructType()))
    {
        StructOperationNode->SetStructType(std::dynamic_pointer_cast<IQCW_UScriptStruct>(ReplacementType.AsShared()));
    }
    // The struct pin is named after the struct: its record follows the native struct's name.
    const QRFY_FString ReferencedTypeName(Engine->GetRedirectedName(ReferencedType.GetName(), 0));
    for (QRFY_TArray<PinConnectionInfo>* Records : {&Inputs, &Outputs})
    {
        PinConnectionInfo* StructPinRecord = Records->FindByPredicate([&](const PinConnectionInfo& Record) {
            return Record.PinName == ReferencedTypeName || Record.PinFriendlyName == ReferencedTypeName;
        });
        if (StructPinRecord != nullptr)
        {
            const QRFY_FString OldName = StructPinRecord->PinName;
            StructPinRecord->PinName = QRFY_FString(Engine->GetRedirectedName(ReplacementType.GetName(), 0));
            Tracker.NotifyPinNameChanged(*BP, EditedNode, OldName, StructPinRecord->PinName);
        }
    }
    // The rebuild for the new struct resets which members show: the node shows the same ones again.
    const QRFY_TArray<FOptionalPinRecord> OldShowPins = ShowPinsOf(NodeHandle);
    EditedNode.ReconstructNode();
    SetShowPins(NodeHandle, OldShowPins);
}

void BlueprintReferenceUpdate::UpdateVariableNode()
{
    const auto VariableNode = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Node);
    // The target pin of a variable of another object is relinked with every other recorded pin.
    const std::shared_ptr<IQCW_UEdGraphPin> TargetPin = Node->FindPin(L"self", PinDirection::Any);
    if (TargetPin && TargetPin->GetDisplayName() == L"Target")
    {
        AddNodeRecord(PinConnectionInfo(*TargetPin, false));
    }
    const std::shared_ptr<IQCW_FMemberReference> VariableReference = VariableNode->GetVariableReference();
    if (VariableReference->GetMemberScopeName().empty())
    {
        // A variable of the function the node is in is scoped to that function.
        const std::shared_ptr<IQCW_UEdGraph> TopLevelGraph = ReferenceUpdater::GetTopLevelGraph(*Node);
        const bool bInFunctionGraph = TopLevelGraph && FunctionGraphs().contains(TopLevelGraph);
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> EntryNodes;
        if (bInFunctionGraph)
        {
            TopLevelGraph->GetFunctionEntryNodes(EntryNodes);
        }
        if (EntryNodes.Num() > 0)
        {
            const std::wstring MemberName = VariableReference->GetMemberName();
            for (const std::shared_ptr<IQCW_FBPVariableDescription>& Local : EntryNodes[0]->GetLocalVariables())
            {
                if (Local->GetVarName() == MemberName)
                {
                    VariableReference->SetLocalMember(Local->GetVarName(), TopLevelGraph->GetName(), Local->GetVarGuid());
                    break;
                }
            }
        }
    }
    // A variable of the referenced class is the native class's now, under its C++ name, unless the native class does
    // not declare it and the Blueprint keeps it. (By its Blueprint name it could reach a member of that name that the
    // native class's authors wrote.)
    // So does one the referenced Blueprint declares that the node names in a descendant class.
    const auto ReplacementClass = std::dynamic_pointer_cast<IQCW_UClass>(ReplacementType.AsShared());
    const std::shared_ptr<IQCW_UClass> MemberParent = VariableReference->GetMemberParentClass();
    const bool bOfReferencedClass = IsReferencedObject(MemberParent);
    if (ReplacementClass && (bOfReferencedClass || (!VariableReference->IsSelfContext() && InFamily(MemberParent))))
    {
        const FieldConversionContext* Converted = ConvertedVariableOf(MemberParent, VariableReference->GetMemberName());
        const std::wstring NativeName =
            Converted != nullptr ? Converted->QuorifiedName.GetData() : VariableReference->GetMemberName();
        if ((Converted != nullptr || bOfReferencedClass) && ReplacementClass->FindPropertyByName(NativeName))
        {
            VariableReference->SetExternalMember(NativeName, ReplacementClass);
        }
    }
    // A variable of a converted Blueprint that the fix-up could not point at a member (no native member has its C++
    // name) reaches nothing.
    const std::shared_ptr<IQCW_UClass> NodeClass = VariableNode->GetK2NodeReferencedObject();
    if (VariableReference->IsLocalScope() || VariableReference->ResolveMember(NodeClass))
    {
        return;
    }
    const QRFY_FString MemberName(VariableReference->GetMemberName());
    const std::shared_ptr<IQCW_UClass> Scope =
        VariableReference->IsSelfContext() ? NodeClass : VariableReference->GetMemberParentClass();
    const bool bConverted = DeclaringContext(Scope, [&](const BlueprintConversionContext& Declaring) {
                                return Declaring.VariableNamed(MemberName) != nullptr ||
                                       Declaring.VariableWithNativeName(MemberName) != nullptr;
                            }) != nullptr;
    if (bConverted)
    {
        ReportUnresolved(MemberName.GetData());
    }
}

void BlueprintReferenceUpdate::AddNodeRecord(PinConnectionInfo&& Record)
{
    // A record of the node being visited equals no record of another node: only the node's own are compared.
    for (int32_t Index = NodeRecordsFrom; Index < PinConnectionInfos.Num(); ++Index)
    {
        if (PinConnectionInfos[Index] == Record)
        {
            return;
        }
    }
    PinConnectionInfos.Add(std::move(Record));
}

void BlueprintReferenceUpdate::FinishNode()
{
    // An orphaned pin (one an earlier rebuild of a node left, holding its links) is none its node shows: its links,
    // at either end, are the run's records', which the end of the run restores by the names the node shows then.
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node->GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (!Pin || Pin->IsOrphanedPin() || Pin->GetPinType()->GetPinCategory() == L"exec" ||
            Pin->GetPinName() == L"self")
        {
            continue;
        }
        PinConnectionInfo Record(*Pin, false);
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
        Pin->GetLinkedTo(Linked);
        QRFY_TArray<LinkedToPinInfo> Links;
        for (int32_t Index = 0; Index < Record.LinkedTo.Num() && Index < Linked.Num(); ++Index)
        {
            if (!Linked[Index] || !Linked[Index]->IsOrphanedPin())
            {
                Links.Add(Record.LinkedTo[Index]);
            }
        }
        Record.LinkedTo = std::move(Links);
        AddNodeRecord(std::move(Record));
    }
    if (!NodeChanged)
    {
        return;
    }
    const auto MacroNode = std::dynamic_pointer_cast<IQCW_UK2Node_MacroInstance>(Node);
    const auto CallFunctionNode = std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Node);
    const bool bRebuiltElsewhere = (MacroNode && MacroNodesToReconnect.Contains(MacroNode)) ||
                                   (CallFunctionNode && CallFunctionNodesToReconnect.Contains(CallFunctionNode));
    if (!bRebuiltElsewhere)
    {
        NodesToRefresh.Add(Node);
    }
}
} // namespace Quorify
