// The node pass of a Blueprint's reference update: every node's pins, its kind's step and the node tail; the steps
// of nodes with user-defined pins (function entries and results, events, macro instances) and the target of calls.

#include "Contexts/ConversionContextManager.h"
#include "Contexts/MemberClashRenames.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/PinTypeRetargeting.h"
#include "Utilities/PinLinkTracker.h"

#include <utility>

namespace Quorify
{
void BlueprintReferenceUpdate::UpdateNodes()
{
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Each : Nodes)
        {
            Node = Each;
            NodeChanged = false;
            NodeRecordsFrom = static_cast<int32_t>(PinConnectionInfos.Num());
            UpdatePins();
            if (IsKind<IQCW_UK2Node_EditablePinBase>(Node.get()))
            {
                if (!UpdateEditablePinNode())
                {
                    continue;
                }
            }
            else if (const auto CallFunctionNode = CachedPointerCast<IQCW_UK2Node_CallFunction>(Node))
            {
                UpdateCallTarget(*CallFunctionNode);
            }
            else if (!UpdateEnumCastOrDelegateNode() && !UpdateMemberNamingNode())
            {
                UpdateArrayStructOrVariableNode();
            }
            FinishNode();
        }
    }
    Node = nullptr;
}

void BlueprintReferenceUpdate::UpdatePins()
{
    // A call whose generic pins carry the referenced type keeps its pin types: it is rebuilt after all graphs.
    const auto CallFunctionNode = CachedPointerCast<IQCW_UK2Node_CallFunction>(Node);
    const bool bKeepPinTypes = CallFunctionNode && IsWildcardCallReferencingType(*CallFunctionNode, ReferencedType);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node->GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (!Pin)
        {
            ThrowNullPinError(Node);
        }
        const std::shared_ptr<IQCW_FEdGraphPinType> PinType = Pin->GetPinType();
        if (!bKeepPinTypes)
        {
            NodeChanged |= UpdatePinType(*PinType, ReferencedType, ReplacementType);
        }
        // A pin of a generic call keeps the referenced type until the call is rebuilt; its default names the
        // replacement's values already.
        std::wstring Default = Pin->GetDefaultValue();
        if (RewriteDefault(*PinType, Default))
        {
            Pin->SetDefaultValue(Default);
            Tracker.NotifyPinDefaultChanged(*BP, *Node, *Pin);
        }
        // Only the referenced type itself is replaced: an object of the referenced class keeps its value.
        if (IsReferencedObject(Pin->GetDefaultObject()))
        {
            Pin->SetDefaultObject(ReplacementType.AsShared());
            NodeChanged = true;
        }
    }
}

bool BlueprintReferenceUpdate::UpdateEditablePinNode()
{
    const auto EditablePinBaseNode = CachedPointerCast<IQCW_UK2Node_EditablePinBase>(Node);
    QRFY_TArray<std::shared_ptr<IQCW_FUserPinInfo>> UserPins;
    EditablePinBaseNode->GetUserDefinedPins(UserPins);
    for (const std::shared_ptr<IQCW_FUserPinInfo>& UserPinInfo : UserPins)
    {
        const std::shared_ptr<IQCW_FEdGraphPinType> PinType = UserPinInfo->GetPinType();
        NodeChanged |= UpdatePinType(*PinType, ReferencedType, ReplacementType);
        std::wstring Default = UserPinInfo->GetPinDefaultValue();
        if (RewriteDefault(*PinType, Default))
        {
            UserPinInfo->SetPinDefaultValue(Default);
            NodeChanged = true;
        }
    }

    if (const auto FuncTerminatorNode = CachedPointerCast<IQCW_UK2Node_FunctionTerminator>(Node))
    {
        if (const auto FunctionEntryNode = CachedPointerCast<IQCW_UK2Node_FunctionEntry>(Node))
        {
            for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : FunctionEntryNode->GetLocalVariables())
            {
                const std::shared_ptr<IQCW_FEdGraphPinType> VarType = Variable->GetVarType();
                NodeChanged |= UpdatePinType(*VarType, ReferencedType, ReplacementType);
                std::wstring Default = Variable->GetDefaultValue();
                if (RewriteDefault(*VarType, Default))
                {
                    Variable->SetDefaultValue(Default);
                }
            }
        }
        return RetargetOverride(FuncTerminatorNode->GetSignatureFunction(),
                                FuncTerminatorNode->GetFunctionReference());
    }
    if (const auto EventNode = CachedPointerCast<IQCW_UK2Node_Event>(Node))
    {
        return !EventNode->IsOverrideFunction() ||
               RetargetOverride(EventNode->FindEventSignatureFunction(), EventNode->GetEventReference());
    }
    if (const auto MacroNode = CachedPointerCast<IQCW_UK2Node_MacroInstance>(Node))
    {
        MacroNodesToReconnect.AddUnique(MacroNode);
    }
    return true;
}

// A function or event of a Blueprint below the referenced class that overrides a function the native class
// generated anew now overrides the Blueprint's renamed version of it: "<C++ name>_Deprecated", the name the converted
// Blueprint's own function graphs and events implement. False: the reference already names that version, and the node
// needs nothing more.
bool BlueprintReferenceUpdate::RetargetOverride(const std::shared_ptr<IQCW_UFunction>& SignatureFunction,
                                                const std::shared_ptr<IQCW_FMemberReference>& Reference)
{
    const auto ReferencedTypeClass =
        std::const_pointer_cast<IQCW_UClass>(
            CachedPointerCast<const IQCW_UClass>(static_cast<const IQCW_UObject&>(ReferencedType).AsSharedConst()));
    const std::shared_ptr<IQCW_UClass> GeneratedClass = BP->GetGeneratedClass();
    if (!InFamily(GeneratedClass) || !Reference)
    {
        return true;
    }
    // The override names the version of the class it derives from: the referenced class, or, for a Blueprint whose
    // chain was re-parented past it, the native class that replaced it.
    const auto QuorifiedUClass = CachedPointerCast<IQCW_UClass>(ReplacementType.AsShared());
    const std::shared_ptr<IQCW_UClass> OverriddenClass =
        GeneratedClass->IsChildOf(ReferencedTypeClass) ? ReferencedTypeClass : QuorifiedUClass;
    const QRFY_FString FunctionName(Reference->GetMemberName());
    if (FunctionName.EndsWith(DeprecatedSuffix, ESearchCase::IgnoreCase))
    {
        return false;
    }
    // A function of a converted ancestor: the converted Blueprint no longer declares it under its Blueprint name, so
    // the signature is found by the name the conversion gave it.
    const std::shared_ptr<IQCW_UClass> ParentClass = Reference->GetMemberParentClass();
    if (const FunctionConversionContext* Function =
            ConvertedFunctionOf(ParentClass ? ParentClass : GeneratedClass, FunctionName.GetData()))
    {
        const QRFY_FString Implemented = Function->NativeName() + DeprecatedSuffix;
        const std::shared_ptr<IQCW_UFunction> Version =
            QuorifiedUClass ? QuorifiedUClass->FindFunctionByName(Implemented.GetData(), FunctionSearch::IncludeSuper)
                            : nullptr;
        if (Version)
        {
            Reference->SetExternalMemberFromClass(Implemented.GetData(), OverriddenClass);
            NodeChanged = true;
            // The override gives out (and a result takes) the parameters under their C++ names.
            FollowParameterRenames(Node, Function->RenamedParameterPins(), Version);
        }
        else if (!SignatureFunction)
        {
            ReportUnresolved(FunctionName.GetData());
        }
        return true;
    }
    const std::shared_ptr<IQCW_UFunction> NativeFunction = FindQuorifiedSuperFunction(SignatureFunction);
    if (!NativeFunction || !IsQuorifiedFunction(*NativeFunction))
    {
        return true;
    }
    Reference->SetExternalMemberFromClass((FunctionName + DeprecatedSuffix).GetData(), OverriddenClass);
    return true;
}

void BlueprintReferenceUpdate::UpdateCallTarget(IQCW_UK2Node_CallFunction& CallFunctionNode)
{
    const std::shared_ptr<IQCW_FMemberReference> FunctionReference = CallFunctionNode.GetFunctionReference();
    std::shared_ptr<IQCW_UClass> MemberParentClass = FunctionReference->GetMemberParentClass();
    if (!MemberParentClass && FunctionReference->IsSelfContext())
    {
        MemberParentClass = BP->GetGeneratedClass();
    }
    const auto QuorifiedUClass = CachedPointerCast<IQCW_UClass>(ReplacementType.AsShared());
    if (InFamily(MemberParentClass) && QuorifiedUClass)
    {
        QRFY_FString NodeFuncName(FunctionReference->GetMemberName());
        // A function of a converted Blueprint is called by its C++ name: the name the converted class that declares
        // it gave it, also where a descendant calls it on itself.
        const FunctionConversionContext* Function = ConvertedFunctionOf(MemberParentClass, NodeFuncName.GetData());
        if (Function != nullptr)
        {
            NodeFuncName = Function->TypeName;
        }
        UpdateFunctionCall(CallFunctionNode, MemberParentClass, QuorifiedUClass, NodeFuncName);
        if (Function != nullptr && !CallFunctionNode.GetTargetFunction())
        {
            ReportUnresolved(Function->OriginalName);
        }
        // A call that reaches the native function, or the converted class's version of it (a parent call), shows its
        // parameters under their C++ names: the links and defaults the run recorded for a renamed parameter go back
        // to its new pin, not to a near-named one ("Widths" beside "Width").
        if (Function != nullptr)
        {
            FollowParameterRenames(Node, Function->RenamedParameterPins(), CallFunctionNode.GetTargetFunction());
        }
    }

    // Every call: a generic call of the referenced type waits.
    if (IsWildcardCallReferencingType(CallFunctionNode, ReferencedType))
    {
        CallFunctionNodesToReconnect.AddUnique(CallFunctionNode.AsShared<IQCW_UK2Node_CallFunction>());
    }
}

bool BlueprintReferenceUpdate::RewriteDefault(const IQCW_FEdGraphPinType& PinType, std::wstring& Text)
{
    if (!Values || Text.empty() || !Values->MayChange(PinType))
    {
        return false;
    }
    std::wstring NewText = Values->Rewrite(PinType, Text);
    if (NewText == Text)
    {
        return false;
    }
    Text = std::move(NewText);
    return true;
}
} // namespace Quorify
