// The function phases of the Blueprint fill: which graph nodes stand for functions of the generated class, the
// function contexts with their final names, component-bound events and the delegates that add-delegate nodes bind.
#include "Contexts/BlueprintConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/DelegateBindingRules.h"
#include "Contexts/FunctionClashRenames.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/CppText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Graph.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Parsing/NativeHeaderLookup.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Quorify
{
namespace
{
using FGraphList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>;

// Kinds of the node records.
constexpr int32_t InterfaceImplementationKind = 2;
constexpr int32_t ComponentBoundEventKind = 3;

// Function flags: functions left out of the generated class, and the two flags of an event.
constexpr EFunctionFlags SkippedFunctionFlags{FunctionFlags::UbergraphFunction | FunctionFlags::Delegate |
                                              FunctionFlags::Native};
constexpr EFunctionFlags EventFunctionFlags{FunctionFlags::BlueprintEventFlags};

// Each graph of the list followed by the sub-graphs the host lists for it.
FGraphList WithSubGraphs(const FGraphList& Graphs)
{
    FGraphList Out;
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        Out.Add(Graph);
        Graph->GetSubGraphs(Out);
    }
    return Out;
}

FGraphList EventGraphsOf(const IQCW_UBlueprint& Blueprint)
{
    FGraphList Graphs;
    Blueprint.GetEventGraphs(Graphs);
    return WithSubGraphs(Graphs);
}

// The function an entry node declares, or empty.
std::shared_ptr<IQCW_UFunction> EntryFunction(const IQCW_UK2Node_FunctionEntry& Entry)
{
    const std::shared_ptr<IQCW_FMemberReference> Reference = Entry.GetFunctionReference();
    return Reference ? Reference->ResolveFunction() : nullptr;
}

// The member a component's delegate name stands for in C++. A native delegate's name is an identifier already and
// stays as it is; any other name (an event dispatcher of a Blueprint component) takes the identifier that name
// generation gives it, so no asset text reaches the binding line or the handler's name unchanged.
std::wstring DelegateMemberName(const std::wstring& Name)
{
    const bool bIsIdentifier = !Name.empty() && !(Name.front() >= L'0' && Name.front() <= L'9') &&
                               std::all_of(Name.begin(), Name.end(), ContextHelpers::IsValidCppIdentifierChar);
    if (bIsIdentifier)
    {
        return Name;
    }
    return ContextHelpers::GetCppIdentifier(QRFY_FString(Name), false, 1).GetData();
}

// A node comment as metadata: line breaks go, the rest is escaped for the string literal.
QRFY_FString ToolTipOfComment(const std::wstring& Comment)
{
    const QRFY_FString Value = CppText::MetadataValue(QRFY_FString(Comment), CppText::EMetadataLineBreaks::Drop);
    return QRFY_FString::Printf(L"Tooltip=\"%s\"", *Value);
}

// The graph nodes that stand for functions of the generated class, in the order of the phases: events and
// component-bound events, function entries, then the implementations of each interface.
class FNodeCollector
{
public:
    FNodeCollector(const IQCW_UBlueprint& InBlueprint, BlueprintConversionContext& InContext)
        : Blueprint(InBlueprint), Context(InContext)
    {
    }

    void AddEvents(const FGraphList& AllEventGraphs)
    {
        for (const std::shared_ptr<IQCW_UEdGraph>& Graph : AllEventGraphs)
        {
            QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>> EventNodes;
            Graph->GetEventNodes(EventNodes);
            for (const std::shared_ptr<IQCW_UK2Node_Event>& Node : EventNodes)
            {
                FNodeToQuorify& Record = NodesToQuorify.Add_GetRef(FNodeToQuorify(Node->GetFunctionName()));
                Record.Comment = Node->GetNodeComment();
            }

            QRFY_TArray<std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>> BoundNodes;
            Graph->GetComponentBoundEventNodes(BoundNodes);
            for (const std::shared_ptr<IQCW_UK2Node_ComponentBoundEvent>& Node : BoundNodes)
            {
                AddComponentBoundEvent(*Node);
            }
        }
    }

    void AddFunctionEntries()
    {
        const std::vector<std::shared_ptr<IQCW_UEdGraph>> FunctionGraphs = Blueprint.GetFunctionGraphs();
        FGraphList Graphs;
        for (const std::shared_ptr<IQCW_UEdGraph>& Graph : FunctionGraphs)
        {
            Graphs.Add(Graph);
        }
        for (const std::shared_ptr<IQCW_UEdGraph>& Graph : WithSubGraphs(Graphs))
        {
            QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
            Graph->GetFunctionEntryNodes(Entries);
            for (const std::shared_ptr<IQCW_UK2Node_FunctionEntry>& Entry : Entries)
            {
                if (const std::shared_ptr<IQCW_UFunction> Function = EntryFunction(*Entry))
                {
                    NodesToQuorify.Add(FNodeToQuorify(Function->GetName()));
                }
            }
        }
    }

    void AddInterfaceImplementations()
    {
        for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& Description : Blueprint.GetImplementedInterfaces())
        {
            // A description that has lost its interface implements nothing.
            const std::shared_ptr<IQCW_UClass> InterfaceClass = Description->GetInterfaceClass();
            if (InterfaceClass)
            {
                AddInterfaceImplementation(*Description, InterfaceClass);
            }
        }
    }

    QRFY_TArray<FNodeToQuorify> NodesToQuorify;

private:
    void AddComponentBoundEvent(const IQCW_UK2Node_ComponentBoundEvent& Node)
    {
        const std::wstring ComponentName = Node.GetComponentPropertyName();
        ComponentConversionContext* CCC = Context.Components.FindByPredicate(
            [&](const ComponentConversionContext& Component) { return Component.OriginalName == ComponentName; });
        if (CCC == nullptr)
        {
            return;
        }
        DelegateBind& Bind = CCC->DelegateBinds.AddDefaulted_GetRef();
        Bind.DelegateName = DelegateMemberName(Node.GetDelegatePropertyName());
        Bind.FunctionName = QRFY_FString::Printf(L"%s_%s", *CCC->VariableName, Bind.DelegateName.c_str()).GetData();
        NodesToQuorify.Add(
            FNodeToQuorify(Node.GetComponentNode()->GetFunctionName(), Bind.FunctionName, ComponentBoundEventKind));
    }

    void AddInterfaceImplementation(const IQCW_FBPInterfaceDescription& Description,
                                    const std::shared_ptr<IQCW_UClass>& InterfaceClass)
    {
        // A class implements an interface's event in C++ as "<Name>_Implementation", the virtual function of its
        // native body. An event a native interface declares without one (implemented by Blueprints alone) has
        // nothing C++ could override: the Blueprint keeps implementing it, and no function is made for it.
        const bool bNativeInterface = InterfaceClass->IsNative();
        const auto AddImplementation = [&](const std::wstring& Name) {
            std::wstring CppName;
            if (!bNativeInterface)
            {
                CppName = QRFY_FString::Printf(L"%s_Implementation",
                                               *ContextHelpers::GetCppIdentifier(QRFY_FString(Name), false, 0))
                              .GetData();
            }
            else
            {
                const std::shared_ptr<IQCW_UFunction> Declared =
                    InterfaceClass->FindFunctionByName(QRFY_FString(Name), FunctionSearch::IncludeSuper);
                if (!Declared || !Declared->HasAnyFunctionFlags(EFunctionFlags{FunctionFlags::Native}))
                {
                    return;
                }
                CppName = Name + L"_Implementation";
            }
            NodesToQuorify.Add(FNodeToQuorify(Name, CppName, InterfaceImplementationKind));
        };

        FGraphList DescriptionGraphs;
        Description.GetGraphs(DescriptionGraphs);
        for (const std::shared_ptr<IQCW_UEdGraph>& Graph : WithSubGraphs(DescriptionGraphs))
        {
            QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
            Graph->GetFunctionEntryNodes(Entries);
            for (const std::shared_ptr<IQCW_UK2Node_FunctionEntry>& Entry : Entries)
            {
                const std::shared_ptr<IQCW_UFunction> SignatureFunction = EntryFunction(*Entry);
                if (SignatureFunction && !SignatureFunction->HasAllFunctionFlags(EventFunctionFlags))
                {
                    AddImplementation(SignatureFunction->GetName());
                }
            }
        }

        for (const std::shared_ptr<IQCW_UEdGraph>& Graph : EventGraphsOf(Blueprint))
        {
            QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CustomEvent>> CustomEvents;
            Graph->GetCustomEventNodes(CustomEvents);
            for (const std::shared_ptr<IQCW_UK2Node_CustomEvent>& Node : CustomEvents)
            {
                const std::shared_ptr<IQCW_FMemberReference> Reference = Node->GetEventReference();
                if (Reference && Reference->GetMemberParentClass() == InterfaceClass)
                {
                    AddImplementation(Node->GetCustomFunctionName());
                }
            }
        }
    }

    const IQCW_UBlueprint& Blueprint;
    BlueprintConversionContext& Context;
};

// Whether a native ancestor of Class declares CppName, the C++ implementation of the interface function Name: the class
// implements it in C++ already. It cannot be declared again, and an override cannot be renamed, so the Blueprint keeps
// its own implementation, which overrides that one as it did before the run; the host's log says so.
bool IsImplementedNatively(ConversionContextManager& Manager, const IQCW_UBlueprint& Blueprint,
                           const IQCW_UClass& Class, const QRFY_FString& Name, const QRFY_FString& CppName)
{
    NativeHeaderLookup* Lookup = Manager.GetNativeHeaderLookup();
    const std::optional<NativeClassInfo> Native =
        Lookup != nullptr ? Lookup->FindNativeParentHeader(Class, CppName, EMemberUse::Function) : std::nullopt;
    if (!Native)
    {
        return false;
    }
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 3,
                    QRFY_FString::Printf(L"%s already implements %s (%s line %d): %s keeps its own %s, which overrides "
                                         L"it as before",
                                         *Native->ClassName, *Name, *Native->HeaderPath, Native->Position,
                                         Blueprint.GetName().c_str(), *Name)
                        .GetData(),
                    L"" __FILE__, __LINE__);
    }
    return true;
}

// Whether the Blueprint's function implements the "_Deprecated" companion that a native ancestor declares for one of
// its functions: after an earlier run the Blueprint's graph of that function implements it. The class has that member
// already; it is no new function.
bool ImplementsNativeCompanion(const QRFY_FString& Name, const std::shared_ptr<IQCW_UClass>& SuperClass)
{
    if (!SuperClass || !Name.EndsWith(L"_Deprecated", ESearchCase::CaseSensitive))
    {
        return false;
    }
    const std::shared_ptr<IQCW_UFunction> Overridden =
        SuperClass->FindFunctionByName(Name, FunctionSearch::IncludeSuper);
    const std::shared_ptr<IQCW_UClass> Owner = Overridden ? Overridden->GetOwnerClass() : nullptr;
    return Owner && Owner->IsNative();
}

// A function the class leaves to the native class, or that overrides a super class's function (a function graph or an
// event of a converted Blueprint's descendant that overrides one of its functions): the override stays in the
// Blueprint, which the run points at the native version of the function it overrides.
bool IsLeftOut(const IQCW_UFunction& Function)
{
    return std::dynamic_pointer_cast<IQCW_UFunction>(Function.GetSuperStruct()) != nullptr ||
           Function.HasAnyFunctionFlags(SkippedFunctionFlags) ||
           Function.GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData()) ||
           Function.HasMetaData(L"BlueprintInternalUseOnly") || Function.HasAllFunctionFlags(EventFunctionFlags);
}
// True when an ancestor of the class has a member variable (or nested type) of that C++ name: each parent the run
// converts too by the names its context gave its variables (its components among them), after every rename; each
// native ancestor by the members its header declares, also through the macros its body uses; and a macro of the name
// that the nearest native ancestor's header defines or reaches, which the name would stand for.
bool IsInheritedVariableName(const BlueprintConversionContext& Context, const IQCW_UClass& Class,
                             const QRFY_FString& Name)
{
    if (Context.InheritsVariableWithNativeName(Name.GetData()))
    {
        return true;
    }
    NativeHeaderLookup* Lookup = Context.Manager->GetNativeHeaderLookup();
    return Lookup != nullptr && (Lookup->FindNativeParentHeader(Class, Name, EMemberUse::Variable).has_value() ||
                                 Lookup->FindNativeMacro(Class, Name).has_value());
}
} // namespace

void BlueprintConversionContext::FillFunctions(const IQCW_UBlueprint& InBlueprint,
                                               const IQCW_UBlueprintGeneratedClass& GeneratedClass)
{
    const FGraphList AllEventGraphs = EventGraphsOf(InBlueprint);
    FNodeCollector Collector(InBlueprint, *this);
    Collector.AddEvents(AllEventGraphs);
    Collector.AddFunctionEntries();
    Collector.AddInterfaceImplementations();

    // One function context per function of the class that some graph node stands for.
    const std::shared_ptr<IQCW_UClass> SuperClass =
        std::dynamic_pointer_cast<IQCW_UClass>(GeneratedClass.GetSuperStruct());
    QRFY_TArray<QRFY_FString> FunctionNames;
    GeneratedClass.GetFunctionNames(FunctionNames);
    // At most one context per function: room for them all at once (the fill gives back what it left unused).
    Functions.Reserve(Functions.Num() + FunctionNames.Num());
    for (const QRFY_FString& FuncName : FunctionNames)
    {
        const FNodeToQuorify* Entry = Collector.NodesToQuorify.FindByPredicate(
            [&](const FNodeToQuorify& Record) { return Record.Name == FuncName.GetData(); });
        if (Entry == nullptr)
        {
            continue;
        }
        const std::shared_ptr<IQCW_UFunction> Function =
            GeneratedClass.FindFunctionByName(FuncName, FunctionSearch::ExcludeSuper);
        if (!Function || IsLeftOut(*Function) || ImplementsNativeCompanion(FuncName, SuperClass) ||
            (Entry->Kind == InterfaceImplementationKind &&
             IsImplementedNatively(*Manager, InBlueprint, GeneratedClass, FuncName, QRFY_FString(Entry->CppName))))
        {
            continue;
        }

        FunctionConversionContext& FC = Functions.AddDefaulted_GetRef();
        FC.Manager = Manager;
        FC.FillFromFunction(Function, Entry->Kind == ComponentBoundEventKind);
        FC.Kind = Entry->Kind;
        if (!Entry->CppName.empty())
        {
            FC.TypeName = QRFY_FString(Entry->CppName);
        }
        if (!Entry->Comment.empty())
        {
            FC.MetaSpecifiers.Add(ToolTipOfComment(Entry->Comment));
        }

        // A parameter named like a member variable, the class's own or one it inherits, would hide it. It takes "In"
        // before its name, again while that name is a member's or another parameter's too.
        const auto IsMemberName = [&](const QRFY_FString& Name) {
            return Variables.ContainsByPredicate([&](const FieldConversionContext& Variable) {
                return Variable.QuorifiedName == Name;
            }) || IsInheritedVariableName(*this, GeneratedClass, Name);
        };
        const auto IsParameterName = [&](const QRFY_FString& Name) {
            return FC.Parameters.ContainsByPredicate([&](const FunctionParameterConversionContext& Each) {
                return Each.QuorifiedName == Name;
            }) || (FC.ReturnValue.has_value() && FC.ReturnValue->QuorifiedName == Name);
        };
        for (int32_t Index = 0; Index < FC.Parameters.Num(); ++Index)
        {
            const QRFY_FString ParameterName = FC.Parameters[Index].QuorifiedName;
            if (!IsMemberName(ParameterName))
            {
                continue;
            }
            QRFY_FString NewName = QRFY_FString::Printf(L"In%s", *ParameterName);
            while (IsMemberName(NewName) || IsParameterName(NewName))
            {
                NewName = QRFY_FString::Printf(L"In%s", *NewName);
            }
            FC.RenameParameter(ParameterName, NewName);
        }

        const QRFY_FString NameBeforeClashChecks = FC.TypeName;
        RenameFunctionOnClash(FC, *Manager, GeneratedClass, SuperClass, TypeName.GetData(), {&Variables, &Components});
        RenameFunctionOnMemberClash(FC, *Manager, Variables, Components, TypeName.GetData());
        if (FC.TypeName == NameBeforeClashChecks)
        {
            RenameFunctionOnHandWrittenMember(FC, *this, GeneratedClass);
        }
        if (FC.TypeName == NameBeforeClashChecks)
        {
            RenameFunctionOnDescendantMember(FC, *this, InBlueprint);
        }
    }
    // Every function's name is known: its companion is kept free of the class's other members.
    ReserveCompanionNames(*this);

    // Delegates that add-delegate nodes bind to custom events.
    for (const std::shared_ptr<IQCW_UEdGraph>& EventGraph : AllEventGraphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_AddDelegate>> AddDelegateNodes;
        EventGraph->GetAddDelegateNodes(AddDelegateNodes);
        for (const std::shared_ptr<IQCW_UK2Node_AddDelegate>& AddDelegate : AddDelegateNodes)
        {
            const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = AddDelegate->GetDelegatePin();
            if (!DelegatePin || DelegatePin->HasNoConnections())
            {
                continue;
            }
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> LinkedTo;
            DelegatePin->GetLinkedTo(LinkedTo);
            const std::shared_ptr<IQCW_UEdGraphNode> LinkedNode =
                LinkedTo.Num() > 0 ? LinkedTo[0]->GetOwningNode() : nullptr;
            const auto CustomEvent = std::dynamic_pointer_cast<IQCW_UK2Node_CustomEvent>(LinkedNode);
            if (!CustomEvent)
            {
                continue;
            }

            const std::shared_ptr<IQCW_UFunction> DelegateSignature = AddDelegate->GetDelegateSignature();
            if (!DelegateSignature)
            {
                ReportAndThrow<BlueprintConversionContextException>(
                    L"AddDelegate node, %s in event graph, %s in BP, %s returned a null delegate signature",
                    AddDelegate->GetName().c_str(), EventGraph->GetName().c_str(), GeneratedClass.GetName().c_str());
            }
            const std::shared_ptr<IQCW_FProperty> DelegateProperty = AddDelegate->GetDelegateProperty();
            if (!DelegateProperty)
            {
                ReportAndThrow<BlueprintConversionContextException>(
                    L"AddDelegate node, %s in event graph, %s in BP, %s returned a null delegate property",
                    AddDelegate->GetName().c_str(), EventGraph->GetName().c_str(), GeneratedClass.GetName().c_str());
            }

            // The constructor binds only the class's own delegates on the object itself, and only where the
            // Blueprint always binds them at start before it uses them: a binding of another class's delegate, of
            // another object's (a neighbour of the same class), one made only under a condition or by another event,
            // or one after a broadcast of the delegate stays in the Blueprint.
            if (DelegateBindingRules::OwnerOf(*AddDelegate, GeneratedClass, nullptr) !=
                    DelegateBindingRules::EDelegateOwner::OwnClass ||
                !DelegateBindingRules::TargetsSelf(*AddDelegate) ||
                !DelegateBindingRules::AlwaysRunsAtStart(*AddDelegate, GeneratedClass))
            {
                continue;
            }

            // The function of the custom event the pin is linked to; only when that event has none, the first
            // function whose signature fits. An event function the delegate cannot call (compiled before the event
            // was bound to this delegate) is not bound: the binding stays in the Blueprint.
            const auto Fits = [&](const FunctionConversionContext& Function) {
                return Function.Function && Function.Function->IsSignatureCompatibleWith(DelegateSignature);
            };
            const std::wstring EventFunctionName = CustomEvent->GetCustomFunctionName();
            const FunctionConversionContext* FC = Functions.FindByPredicate(
                [&](const FunctionConversionContext& Function) { return Function.OriginalName == EventFunctionName; });
            if (FC == nullptr)
            {
                FC = Functions.FindByPredicate(Fits);
            }
            if (FC == nullptr || !Fits(*FC))
            {
                continue;
            }

            const std::wstring DelegatePropertyName = DelegateProperty->GetName();
            const FieldConversionContext* FCC = Variables.FindByPredicate([&](const FieldConversionContext& Variable) {
                return Variable.Property && Variable.Property->GetName() == DelegatePropertyName;
            });
            if (FCC == nullptr)
            {
                continue;
            }

            DelegateBind& Bind = DelegateBinds.AddDefaulted_GetRef();
            Bind.DelegateName = FCC->QuorifiedName.GetData();
            Bind.FunctionName = FC->TypeName.GetData();
            Bind.Node = AddDelegate;
        }
    }
}
} // namespace Quorify
