// Function graphs of a re-parented Blueprint: every function the native class declares becomes the Blueprint's
// implementation of the native "<Name>_Deprecated" version. Its entry and result nodes name that function, pins of
// parameters the native signature renamed hand their links to the pins of the new names, the parameter's variable
// nodes follow, and the defaults typed into result nodes survive the rebuild. Calls of the Blueprint's functions
// are pointed at the native functions once every graph is done.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "Settings/QuorifyCoreSettings.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinLinkTracker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
using FPinList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>;

FPinList LinkedPinsOf(const std::shared_ptr<IQCW_UEdGraphPin>& Pin)
{
    FPinList Linked;
    if (Pin)
    {
        Pin->GetLinkedTo(Linked);
    }
    return Linked;
}

FPinList AllPinsOf(const IQCW_UEdGraphNode& Node)
{
    FPinList Pins;
    Node.GetAllPins(Pins);
    return Pins;
}

// The pin of the parameter Name on a terminator that carries it: a live pin the terminator gives out (an entry
// gives out the function's inputs) whose name is Name, both spelled as pin matching spells them. A near name is
// another parameter: a result node's outputs are never the renamed input's pins.
std::shared_ptr<IQCW_UEdGraphPin> FindParameterPin(const IQCW_UEdGraphNode& Node, const std::wstring& Name)
{
    const QRFY_FString Wanted = BlueprintGraphUtilities::PinNameForMatching(QRFY_FString(Name));
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : AllPinsOf(Node))
    {
        if (Pin && !Pin->WasTrashed() && !Pin->IsOrphanedPin() && Pin->GetDirection() == PinDirection::Output &&
            BlueprintGraphUtilities::PinNameForMatching(QRFY_FString(Pin->GetPinName())) == Wanted)
        {
            return Pin;
        }
    }
    return nullptr;
}

// The function graph being implemented natively, with what the pass keeps for it.
struct FFunctionGraph
{
    std::shared_ptr<IQCW_UEdGraph> Graph;
    std::shared_ptr<IQCW_UK2Node_FunctionEntry> EntryNode;
    std::shared_ptr<IQCW_UFunction> Function;
    // The native name of the function (its C++ name, else its own).
    QRFY_FString FuncNameStr;
    const FunctionConversionContext* FuncCtx = nullptr;
    // Old parameter pin name to the new parameter name; the first entry for a name wins.
    std::map<std::wstring, std::wstring> OldToNewPinMap;
    // New parameter name to the pins the old entry pin was linked to; the first entry for a name wins.
    std::map<std::wstring, FPinList> OldPinConnections;
    // The defaults of each result node's unlinked pins, one per pin.
    std::map<std::shared_ptr<IQCW_UEdGraphNode>, std::vector<SavedPinValue>> OldPinValues;
};

// The saved default of an unlinked result pin, or none.
std::optional<SavedPinValue> SavedDefaultOf(const IQCW_UEdGraphPin& Pin)
{
    if (Pin.HasAnyConnections())
    {
        return std::nullopt;
    }
    if (std::wstring Value = Pin.GetDefaultValue(); !Value.empty())
    {
        return SavedPinValue{Pin.GetPinName(), false, std::move(Value)};
    }
    if (std::wstring Text = Pin.GetDefaultTextValue(); !Text.empty())
    {
        return SavedPinValue{Pin.GetPinName(), true, std::move(Text)};
    }
    if (std::shared_ptr<IQCW_UObject> Object = Pin.GetDefaultObject())
    {
        return SavedPinValue{Pin.GetPinName(), false, std::move(Object)};
    }
    return std::nullopt;
}

void RestoreDefault(IQCW_UEdGraphNode& Node, const SavedPinValue& Saved)
{
    const std::shared_ptr<IQCW_UEdGraphPin> Pin = Node.FindPin(Saved.PinName, PinDirection::Any);
    if (!Pin)
    {
        return;
    }
    if (const auto* Object = std::get_if<std::shared_ptr<IQCW_UObject>>(&Saved.Value))
    {
        Pin->SetDefaultObject(*Object);
    }
    else if (Saved.bIsTextValue)
    {
        Pin->SetDefaultTextValue(std::get<std::wstring>(Saved.Value));
    }
    else
    {
        Pin->SetDefaultValue(std::get<std::wstring>(Saved.Value));
    }
}

// Parameters whose names the native signature changed: the entry pin's name to the new name, and the pins the old
// entry pin was linked to.
void CollectRenamedParameters(FFunctionGraph& Work)
{
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : AllPinsOf(*Work.EntryNode))
    {
        const std::wstring PinName = Pin->GetPinName();
        const FunctionParameterConversionContext* Renamed = Work.FuncCtx->Parameters.FindByPredicate(
            [&](const FunctionParameterConversionContext& Parameter) {
                const bool bNamesPin = Parameter.PropertyName.GetData() == PinName ||
                                       Parameter.DisplayName.GetData() == PinName;
                return bNamesPin && Parameter.QuorifiedName.GetData() != PinName;
            });
        if (Renamed == nullptr)
        {
            continue;
        }
        const std::wstring NewName = Renamed->QuorifiedName.GetData();
        Work.OldToNewPinMap.emplace(PinName, NewName);
        Work.OldPinConnections.emplace(NewName, LinkedPinsOf(Pin));
    }
}

void SaveResultDefaults(FFunctionGraph& Work)
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
    Work.Graph->GetNodes(Nodes);
    for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
    {
        if (!IsA<IQCW_UK2Node_FunctionResult>(Node.get()))
        {
            continue;
        }
        std::vector<SavedPinValue> Saved;
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : AllPinsOf(*Node))
        {
            if (std::optional<SavedPinValue> Value = SavedDefaultOf(*Pin))
            {
                Saved.push_back(std::move(*Value));
            }
        }
        if (!Saved.empty())
        {
            Work.OldPinValues.emplace(Node, std::move(Saved));
        }
    }
}

// The terminator names the native "_Deprecated" function and is rebuilt; each renamed parameter's new pin takes
// over the old pin, which is removed, and the tracker's records follow the new name; the result node's saved
// defaults come back.
void RepointTerminator(const FFunctionGraph& Work, const std::shared_ptr<IQCW_UEdGraphNode>& Node,
                       const std::shared_ptr<IQCW_UClass>& QuorifiedClass, PinLinkTracker& Tracker,
                       const IQCW_UBlueprint& Blueprint)
{
    const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Node);
    const QRFY_FString DeprecatedName = Work.FuncNameStr + DeprecatedSuffix;
    Terminator->GetFunctionReference()->SetExternalMemberFromClass(DeprecatedName.GetData(), QuorifiedClass);
    Terminator->Modify(true);
    Terminator->ReconstructUserDefinedPins(false);
    if (const auto Entry = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionEntry>(Node))
    {
        Entry->RefreshFunctionEntry(false);
    }
    Terminator->RemoveUserDefinedPin();
    Terminator->ReconstructNode();

    for (const auto& [OldName, NewName] : Work.OldToNewPinMap)
    {
        const std::shared_ptr<IQCW_UEdGraphPin> OldPin = FindParameterPin(*Node, OldName);
        if (!OldPin)
        {
            continue;
        }
        const std::shared_ptr<IQCW_UEdGraphPin> NewPin = FindParameterPin(*Node, NewName);
        if (!NewPin)
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"Unable to find pin, %s in function, %s", NewName.c_str(),
                                                            Node->GetName().c_str());
        }
        // Names that pin matching spells alike name one pin: it has nothing to take over and stays.
        if (NewPin->Equals(OldPin))
        {
            continue;
        }
        NewPin->TakeOverFromPin(OldPin);
        Node->RemovePin(OldPin);
        // The links recorded for the old name are the new pin's now: a near name ("Widths" beside "Width") must
        // not take them when they are restored.
        Tracker.NotifyPinNameChanged(Blueprint, *Node, QRFY_FString(OldName), QRFY_FString(NewName));
    }

    const auto Saved = Work.OldPinValues.find(Node);
    if (Saved != Work.OldPinValues.end() && IsA<IQCW_UK2Node_FunctionResult>(Node.get()))
    {
        for (const SavedPinValue& Value : Saved->second)
        {
            RestoreDefault(*Node, Value);
        }
    }
}
// Whether the graph's function is one the native class implements as its "_Deprecated" version; sets FuncNameStr
// and FuncCtx. Throws "Could not resolve function name, %s" for a function the conversion did not make and that
// is no generated function either, and "Unable to find function, %s in class, %s: ..." when the native class lacks
// the "_Deprecated" version of a function the graph is to implement.
bool ImplementsNatively(FFunctionGraph& Work, const BlueprintConversionContext& Context,
                        const IQCW_UClass& QuorifiedClass)
{
    // An override of a native interface function stays unless the class has a "_Deprecated" version of it.
    const auto SuperFunction = std::dynamic_pointer_cast<IQCW_UFunction>(Work.Function->GetSuperStruct());
    const auto SuperOuter = SuperFunction ? std::dynamic_pointer_cast<IQCW_UClass>(SuperFunction->GetOuter()) : nullptr;
    if (SuperOuter && SuperOuter->IsNative() && SuperOuter->HasAnyClassFlags(ClassFlags::Interface) &&
        !QuorifiedClass.FindFunctionByName((Work.FuncNameStr + DeprecatedSuffix).GetData(),
                                           FunctionSearch::ExcludeSuper))
    {
        return false;
    }

    Work.FuncCtx = PostProcessDetail::FindFunctionContext(Context, Work.FuncNameStr.GetData());
    if (Work.FuncCtx != nullptr)
    {
        Work.FuncNameStr = Work.FuncCtx->NativeName();
    }
    const std::wstring FuncName = Work.FuncNameStr.GetData();
    bool bDeclared = QuorifiedClass.FindFunctionByName(FuncName, FunctionSearch::ExcludeSuper) != nullptr;
    for (const std::shared_ptr<IQCW_FImplementedInterface>& Interface : QuorifiedClass.GetInterfaces())
    {
        const std::shared_ptr<IQCW_UClass> InterfaceClass = Interface ? Interface->GetInterfaceClass() : nullptr;
        bDeclared =
            bDeclared || (InterfaceClass && InterfaceClass->FindFunctionByName(FuncName, FunctionSearch::IncludeSuper));
    }
    if (!bDeclared)
    {
        return false;
    }

    if (Work.FuncCtx == nullptr)
    {
        // A generated function, or a graph that implements a native "_Deprecated" companion already (an earlier run
        // pointed it there): nothing to do.
        const std::shared_ptr<IQCW_UClass> Owner = Work.Function->GetOwnerClass();
        const bool bImplementsCompanion =
            Owner && Owner->IsNative() && Work.FuncNameStr.EndsWith(DeprecatedSuffix, ESearchCase::CaseSensitive);
        if (Work.Function->GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData()) || bImplementsCompanion)
        {
            return false;
        }
        ReportAndThrow<BlueprintPostProcessorException>(L"Could not resolve function name, %s", FuncName.c_str());
    }
    // A function without the entry flag is handled only as a variable's replication notification.
    const auto IsRepNotify = [&] {
        return Context.Variables.ContainsByPredicate(
            [&](const FieldConversionContext& Variable) { return Variable.RepNotifyFunctionName == Work.FuncNameStr; });
    };
    if (!Work.EntryNode->GetEntryFlag() && !IsRepNotify())
    {
        return false;
    }
    // The generated code gives every function a "_Deprecated" companion for the graph to implement. A class without
    // it was not compiled from that code: the graph would implement nothing, and would lose the pins of its renamed
    // parameters.
    const QRFY_FString DeprecatedName = Work.FuncNameStr + DeprecatedSuffix;
    if (!QuorifiedClass.FindFunctionByName(DeprecatedName.GetData(), FunctionSearch::IncludeSuper))
    {
        ReportAndThrow<BlueprintPostProcessorException>(
            L"Unable to find function, %s in class, %s: the class was not compiled from the generated code",
            *DeprecatedName, QuorifiedClass.GetName().c_str());
    }
    return true;
}

using FRelink = std::function<void(const std::shared_ptr<IQCW_UK2Node_Variable>&, const FPinList&)>;

// A variable node of one of the function's local variables, or of one of its parameters (whose variable takes the
// parameter's new name): its property is made visible and the node is rebuilt and relinked.
void FixUpVariableNode(const FFunctionGraph& Work, const std::shared_ptr<IQCW_UK2Node_Variable>& ParameterNode,
                       const FRelink& Relink)
{
    const std::wstring VarName = ParameterNode->GetVarName();
    const std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> Locals = Work.EntryNode->GetLocalVariables();
    const bool bLocal = std::any_of(Locals.begin(), Locals.end(), [&](const auto& Local) {
        return Local && Local->GetVarName() == VarName;
    });
    if (bLocal)
    {
        const std::shared_ptr<IQCW_FProperty> ParameterProperty = ParameterNode->GetPropertyForVariable();
        if (!ParameterProperty)
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"(0) Could not get property for, %s",
                                                            ParameterNode->GetName().c_str());
        }
        ParameterProperty->SetFlagValue(PropertyFlags::BlueprintVisible);
        Relink(ParameterNode, LinkedPinsOf(ParameterNode->FindPin(VarName, PinDirection::Any)));
        return;
    }

    const std::shared_ptr<IQCW_FMemberReference> Reference = ParameterNode->GetVariableReference();
    if (!Reference || Reference->GetMemberScopeName() != Work.FuncNameStr.GetData())
    {
        return;
    }
    const auto Renamed = Work.OldToNewPinMap.find(VarName);
    const std::wstring PinName = Renamed != Work.OldToNewPinMap.end() ? Renamed->second : VarName;
    Reference->SetMemberWithNode(PinName, Work.EntryNode, 0);
    const std::shared_ptr<IQCW_FProperty> ParameterProperty = ParameterNode->GetPropertyForVariable();
    if (!ParameterProperty)
    {
        ReportAndThrow<BlueprintPostProcessorException>(L"(1) Could not get property for, %s",
                                                        ParameterNode->GetName().c_str());
    }
    ParameterProperty->SetFlagValue(PropertyFlags::BlueprintVisible);
    const auto Connections = Work.OldPinConnections.find(ParameterNode->GetVarName());
    if (Connections != Work.OldPinConnections.end())
    {
        Relink(ParameterNode, Connections->second);
    }
}
} // namespace

void BlueprintPostProcessor::MakeBPFunctionsImplementDeprecatedNativeVersion()
{
    // Calls of the Blueprint's own functions, collected before any graph changes, with the native function and the
    // function's context (when it has one).
    struct FCallToReplace
    {
        std::shared_ptr<IQCW_UK2Node_CallFunction> Node;
        std::shared_ptr<IQCW_UFunction> NativeFunc;
        const FunctionConversionContext* Context = nullptr;
    };
    QRFY_TArray<FCallToReplace> FunctionsToReplace;
    const auto RetargetCallFunctionNodes = [this, &FunctionsToReplace](const std::shared_ptr<IQCW_UEdGraph>& Graph) {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>> CallNodes;
        Graph->GetCallFunctionNodes(CallNodes);
        for (const std::shared_ptr<IQCW_UK2Node_CallFunction>& Node : CallNodes)
        {
            if (!Node->GetFunctionGraph())
            {
                continue;
            }
            const std::shared_ptr<IQCW_UFunction> Function = Node->GetTargetFunction();
            if (!Function || !IsFunctionOfQuorifiedChildClass(Function))
            {
                continue;
            }
            QRFY_FString FuncName(Function->GetName());
            const FunctionConversionContext* Context =
                PostProcessDetail::FindFunctionContext(*BlueprintContext, FuncName.GetData());
            if (Context != nullptr)
            {
                FuncName = Context->NativeName();
            }
            if (std::shared_ptr<IQCW_UFunction> NativeFunc =
                    QuorifiedClass->FindFunctionByName(FuncName.GetData(), FunctionSearch::ExcludeSuper))
            {
                FunctionsToReplace.Add({Node, std::move(NativeFunc), Context});
            }
        }
    };
    const FRelink Relink = [this](const std::shared_ptr<IQCW_UK2Node_Variable>& Node, const FPinList& Pins) {
        RelinkVariableNode(Node, Pins);
    };
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> AllGraphs;
    Blueprint->GetAllGraphs(AllGraphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : AllGraphs)
    {
        RetargetCallFunctionNodes(Graph);
    }

    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Blueprint->GetFunctionGraphs())
    {
        if (IsA<IQCW_UAnimationGraph>(Graph.get()))
        {
            continue;
        }
        FFunctionGraph Work;
        Work.Graph = Graph;
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> EntryNodes;
        Graph->GetFunctionEntryNodes(EntryNodes);
        if (EntryNodes.IsEmpty())
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"No entry node found for function, %s",
                                                            Graph->GetName().c_str());
        }
        Work.EntryNode = EntryNodes[0];
        const std::shared_ptr<IQCW_FMemberReference> EntryReference = Work.EntryNode->GetFunctionReference();
        Work.Function = EntryReference ? EntryReference->ResolveFunction() : nullptr;
        // A graph that overrides an ancestor's function is no function of the Blueprint's own: once the ancestor's
        // function became its native version, the run's reference update points the override at that.
        const std::shared_ptr<IQCW_UClass> EntryParent = EntryReference ? EntryReference->GetMemberParentClass() : nullptr;
        if (!Work.Function && EntryParent && !EntryReference->IsSelfContext() &&
            !(EntryParent == Blueprint->GetGeneratedClass()))
        {
            continue;
        }
        if (!Work.Function)
        {
            ReportAndThrow<BlueprintPostProcessorException>(L"No signature for function, %s",
                                                            Work.EntryNode->GetName().c_str());
        }
        Work.FuncNameStr = QRFY_FString(Work.Function->GetName());
        if (!ImplementsNatively(Work, *BlueprintContext, *QuorifiedClass))
        {
            continue;
        }
        CollectRenamedParameters(Work);
        SaveResultDefaults(Work);

        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
        {
            if (IsA<IQCW_UK2Node_FunctionTerminator>(Node.get()))
            {
                RepointTerminator(Work, Node, QuorifiedClass, *Tracker, *Blueprint);
            }
            else if (const auto ParameterNode = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Node))
            {
                FixUpVariableNode(Work, ParameterNode, Relink);
            }
        }
        Nodes.Empty();
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
        {
            if (IsA<IQCW_UK2Node_FunctionTerminator>(Node.get()))
            {
                Node->ReconstructNode();
            }
        }
    }

    for (const FCallToReplace& Call : FunctionsToReplace)
    {
        Call.Node->SetFromFunction(Call.NativeFunc);
        Call.Node->SetDisableOrphanPinSaving(true);
        Call.Node->ReconstructNode();
        Call.Node->SetDisableOrphanPinSaving(false);
        // The rebuilt call shows renamed parameters under their C++ names: the recorded links and defaults go there.
        for (const auto& [OldName, NewName] :
             Call.Context ? Call.Context->RenamedParameterPins() : std::vector<std::pair<std::wstring, std::wstring>>())
        {
            Tracker->NotifyPinNameChanged(*Blueprint, *Call.Node, QRFY_FString(OldName), QRFY_FString(NewName));
        }
    }
}

void BlueprintPostProcessor::RelinkVariableNode(std::shared_ptr<IQCW_UK2Node_Variable> VariableNode,
                                                const QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& Pins)
{
    VariableNode->SetDisableOrphanPinSaving(true);
    VariableNode->ReconstructNode();
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (const std::shared_ptr<IQCW_UEdGraphPin> ValuePin =
                VariableNode->FindPin(VariableNode->GetVarName(), PinDirection::Any))
        {
            Pin->MakeLinkTo(ValuePin);
        }
    }
    VariableNode->SetDisableOrphanPinSaving(false);
}
} // namespace Quorify
