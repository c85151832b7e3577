// Dependency collection: the tree of every convertible asset the chosen asset refers to, one node per asset,
// below the node that met it first.
#include "Run/DependencyCollector.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "Run/RunExceptionLog.h"
#include "Utilities/BlueprintUtilities.h"

#include <cstddef>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Appends Item to the list unless the list holds it already (Listed holds what the list does, in the host's order):
// false when it did.
template <typename T>
bool AddUnlisted(std::vector<std::shared_ptr<T>>& List, std::set<std::shared_ptr<T>>& Listed,
                 const std::shared_ptr<T>& Item)
{
    // std::set::insert reports in .second whether Item was new; only then is it appended, so List
    // keeps the first-met order while Listed gives the membership test.
    if (!Listed.insert(Item).second)
    {
        return false;
    }
    List.push_back(Item);
    return true;
}

// The C++ name of a Blueprint class or interface without its "_C".
QRFY_FString CppNameWithoutClassSuffix(const std::shared_ptr<IQCW_UObject>& Class)
{
    QRFY_FString Name = ContextHelpers::GetCppTypeName(Class, 0, false);
    // For example, a Blueprint class named AHero_C gives AHero.
    Name.RemoveFromEnd(L"_C");
    return Name;
}

// A struct that some data table of the project has for its row struct has its node marked.
void MarkRowStructOfDataTable(const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct, DependencyNode& Node)
{
    // Upcast once so the comparison below is between pointers of the same type, true only for the
    // same struct object.
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = Struct;
    // GatherReferencers passes referencing assets to the callback; those that are not data tables
    // are ignored, and a match only ever sets the mark, never clears it.
    BlueprintUtilities::GatherReferencers(Struct, [&RowStruct, &Node](std::shared_ptr<IQCW_UObject> Asset) {
        const auto Table = std::dynamic_pointer_cast<IQCW_UDataTable>(Asset);
        if (!Table)
        {
            return;
        }
        const std::shared_ptr<IQCW_UScriptStruct> TableRow = Table->GetRowStruct();
        if (TableRow && TableRow == RowStruct)
        {
            Node.IsDataTableRowStruct = true;
        }
    });
}

// The signature function of a graph's first entry node; throws with the graph's name when there is none.
std::shared_ptr<IQCW_UFunction> SignatureOfGraph(const IQCW_UEdGraph& Graph,
                                                 PrintfDetail::FormatFor<const wchar_t*> NoEntryMessage,
                                                 PrintfDetail::FormatFor<const wchar_t*> NoSignatureMessage)
{
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
    Graph.GetFunctionEntryNodes(Entries);
    // Only the first entry node is consulted; an empty list or a null first entry throws with
    // NoEntryMessage, a null signature with NoSignatureMessage.
    if (Entries.Num() == 0 || !Entries[0])
    {
        ReportAndThrow<QuorifyCoreImplException>(NoEntryMessage, Graph.GetName().c_str());
    }
    std::shared_ptr<IQCW_UFunction> Signature = Entries[0]->GetSignatureFunction();
    if (!Signature)
    {
        ReportAndThrow<QuorifyCoreImplException>(NoSignatureMessage, Graph.GetName().c_str());
    }
    return Signature;
}
} // namespace

// One asset being expanded: its node, and how far the walk has come through what the asset refers to. A Blueprint
// goes through its parent, the properties of its class, its function graphs, its events, its delegate bindings and
// its interfaces, in this order; a struct through its members; an interface through its functions.
struct DependencyCollector::FCollectionFrame
{
    // Blueprint frames run Parent, ClassProperties, FunctionGraphs, Events, DelegateBindings,
    // Interfaces, then Done; struct frames run Members then Done; interface frames run Functions
    // then Done.
    enum class EStage
    {
        Parent,
        ClassProperties,
        FunctionGraphs,
        Events,
        DelegateBindings,
        Interfaces,
        Members,
        Functions,
        Done
    };

    // Moves on to the stage Next, from the start of its lists.
    void EnterStage(EStage Next)
    {
        // Clearing bStageStarted makes the next step read the new stage's list from the host; the
        // lists themselves are kept, which DelegateBindings relies on, as it walks the Graphs read
        // during Events.
        Stage = Next;
        bStageStarted = false;
        Index = 0;
        GraphIndex = 0;
        ItemIndex = 0;
    }

    std::shared_ptr<DependencyNode> Node;
    // The property through which the asset was reached: a Blueprint's parent and interfaces are recorded with it.
    std::shared_ptr<IQCW_FProperty> Property;
    std::shared_ptr<IQCW_UBlueprintGeneratedClass> GeneratedClass;
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
    std::shared_ptr<IQCW_UUserDefinedStruct> Struct;
    std::shared_ptr<IQCW_UClass> Interface;
    // Done by default, so a frame not set up by one of the Add methods yields no references.
    EStage Stage = EStage::Done;
    bool bStageStarted = false;
    // The lists of the stage at hand, each read from the host when its stage starts, and where the walk is in them.
    std::vector<std::shared_ptr<IQCW_UEdGraph>> FunctionGraphs;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    std::vector<std::shared_ptr<IQCW_UEdGraph>> SignatureGraphs;
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>> Events;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> GraphNodes;
    std::vector<std::shared_ptr<IQCW_FBPInterfaceDescription>> Implemented;
    std::vector<std::shared_ptr<IQCW_UFunction>> Functions;
    std::wstring EventName;
    // Index is the cursor for FunctionGraphs, Implemented and Functions; GraphIndex walks Graphs;
    // ItemIndex walks Events or GraphNodes of the current graph; SignatureIndex walks
    // SignatureGraphs for the current event.
    std::size_t Index = 0;
    int32_t GraphIndex = 0;
    int32_t ItemIndex = 0;
    std::size_t SignatureIndex = 0;
    // Properties still to examine, the next one last: those of the struct walked last come first.
    std::vector<FPendingProperty> Properties;
};

DependencyCollector::DependencyCollector(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                         ConversionContextManager& InContextManager)
    : Engine(std::move(InEngine)), ContextManager(InContextManager)
{
}

// Resets all per-call state, so one collector can be reused; the tree's root node becomes the
// asset's own node and every other asset is added below it. The Nodes maps are moved out, leaving
// the member moved-from until the next call.
FDependencyNodes DependencyCollector::Collect(const std::shared_ptr<IQCW_UObject>& Asset, BlueprintDependencies& InTree)
{
    Tree = &InTree;
    Nodes = {};
    ListedDependencies = {};
    ExpandedClasses.clear();
    if (const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset))
    {
        // The Blueprint is compiled before its generated class is read, and the walk starts from
        // that class's authoritative class rather than from the Blueprint object.
        GetHostEngine()->CompileBlueprint(Blueprint, CompileOptions::None);
        const std::shared_ptr<IQCW_UClass> GeneratedClass = Blueprint->GetGeneratedClass();
        if (!GeneratedClass)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Error: Blueprint, %s has no generated class",
                                                     Blueprint->GetName().c_str());
        }
        CollectFrom(GeneratedClass->GetAuthoritativeClass());
    }
    else if (IsA<IQCW_UUserDefinedStruct>(Asset.get()) || IsA<IQCW_UUserDefinedEnum>(Asset.get()))
    {
        CollectFrom(Asset);
    }
    else
    {
        // Only Blueprints, user-defined structs and user-defined enums can be the root; anything
        // else throws.
        ReportAndThrow<QuorifyCoreImplException>(L"Error: Unsupported object type. Quorification canceled.");
    }
    return std::move(Nodes);
}

// Depth-first walk with an explicit stack instead of recursion: the top frame asks NextReference
// for its next referenced asset, which is added, pushing its own frame, and expanded fully before
// the top frame resumes.
void DependencyCollector::CollectFrom(std::shared_ptr<IQCW_UObject> Object)
{
    // The path from the root to the asset being expanded.
    std::vector<FCollectionFrame> Path;
    // The assets whose expansion an exception ends: the one it came from and every one above it on the path.
    std::size_t Ended = 1;
    // Ended starts at 1 so that an exception while adding the root is logged once.
    try
    {
        AddToDependencies(std::move(Object), nullptr, *Tree->Root, true, Path);
        while (!Path.empty())
        {
            // While only the top frame is working, an exception ends exactly the frames on the
            // path.
            Ended = Path.size();
            FCollectionFrame& Current = Path.back();
            std::shared_ptr<IQCW_UObject> Referenced;
            std::shared_ptr<IQCW_FProperty> Through;
            if (!NextReference(Current, Referenced, Through))
            {
                // A frame with nothing left is recorded in Nodes before it leaves the path.
                FinishExpansion(Current);
                Path.pop_back();
                continue;
            }
            // An asset met here is expanded before anything else its referencer refers to.
            Ended = Path.size() + 1;
            // Node is copied out first because AddToDependencies may push onto Path, and a
            // reallocation would leave Current dangling.
            const std::shared_ptr<DependencyNode> Referencing = Current.Node;
            // For example, with two frames on the path, an exception while adding a third asset is
            // logged three times.
            AddToDependencies(std::move(Referenced), std::move(Through), *Referencing, false, Path);
        }
    }
    catch (const std::exception& Exception)
    {
        // Logged once for each asset whose expansion it ends, before it leaves the walk.
        for (std::size_t Level = 0; Level < Ended; ++Level)
        {
            LogRunException(Exception, __FILE__, __LINE__);
        }
        // Rethrown unchanged after logging; the partly built tree is left as it stands.
        throw;
    }
}

// Tried in this order: a non-interface Blueprint generated class, a user-defined struct, an
// interface class, a user-defined enum; an object of any other kind adds no node. PropertyWrapper
// stays null when there is no property.
void DependencyCollector::AddToDependencies(std::shared_ptr<IQCW_UObject> Object,
                                            std::shared_ptr<IQCW_FProperty> Property, DependencyNode& Node,
                                            bool bIsRoot, std::vector<FCollectionFrame>& Path)
{
    std::shared_ptr<IQCW_UPropertyWrapper> PropertyWrapper;
    if (Property)
    {
        PropertyWrapper = Property->GetUPropertyWrapper();
    }
    const auto GeneratedClass = CachedPointerCast<IQCW_UBlueprintGeneratedClass>(Object);
    // A generated class flagged as an interface is not treated as a Blueprint here.
    if (GeneratedClass && !GeneratedClass->HasAnyClassFlags(ClassFlags::Interface))
    {
        AddBlueprintDependency(GeneratedClass, Property, PropertyWrapper, Node, bIsRoot, Path);
        return;
    }
    if (const auto Struct = CachedPointerCast<IQCW_UUserDefinedStruct>(Object))
    {
        AddStructDependency(Struct, PropertyWrapper, Node, bIsRoot, Path);
        return;
    }
    const auto Class = CachedPointerCast<IQCW_UClass>(Object);
    if (Class && Class->HasAnyClassFlags(ClassFlags::Interface))
    {
        AddInterfaceDependency(Class, PropertyWrapper, Node, bIsRoot, Path);
        return;
    }
    if (const auto Enum = CachedPointerCast<IQCW_UUserDefinedEnum>(Object))
    {
        // Enums get no frame: there is nothing in them to walk.
        AddEnumDependency(Enum, PropertyWrapper, Node, bIsRoot);
    }
}

// A child node is made under Node through AddDependency, except for the root, where Node itself is
// filled in; shared_from_this requires Node to be owned by a shared_ptr. Both cases get the
// context manager.
template <typename T>
std::shared_ptr<DependencyNode> DependencyCollector::MakeDependencyNode(
    const std::shared_ptr<T>& Object, EDependencyType Kind,
    const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node, bool bIsRoot)
{
    std::shared_ptr<DependencyNode> Filled;
    if (!bIsRoot)
    {
        Filled = Node.AddDependency(Engine, *Object, PropertyWrapper);
    }
    else
    {
        Filled = Node.shared_from_this();
        Filled->DependencyType = Kind;
        Filled->Object = Object;
        Filled->Name = Object->GetPackage()->GetName();
        Filled->Engine = Engine;
    }
    Filled->ContextManager = &ContextManager;
    return Filled;
}

void DependencyCollector::AddBlueprintDependency(const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass,
                                                 const std::shared_ptr<IQCW_FProperty>& Property,
                                                 const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                                 DependencyNode& Node, bool bIsRoot,
                                                 std::vector<FCollectionFrame>& Path)
{
    // The Blueprint that generated the class; anything that is not a Blueprint throws with the
    // class's name.
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(GeneratedClass->GetClassGeneratedBy());
    if (!Blueprint)
    {
        ReportAndThrow<QuorifyCoreImplException>(L"BlueprintGeneratedClass, %s returned null Blueprint pointer",
                                                 GeneratedClass->GetName().c_str());
    }
    // An asset met a second time gets no node and no frame: it appears in the tree only under its
    // first referencer.
    if (!AddUnlisted(Tree->Blueprints, ListedDependencies.Blueprints, Blueprint))
    {
        return;
    }
    const std::shared_ptr<DependencyNode> Dependency =
        MakeDependencyNode(Blueprint, EDependencyType::Blueprint, PropertyWrapper, Node, bIsRoot);

    QRFY_FString Name = CppNameWithoutClassSuffix(GeneratedClass);
    // A deprecated Blueprint's name loses the DEPRECATED_ marker after its one-letter prefix; for
    // example ADEPRECATED_Hero gives A plus Hero, that is AHero. The length check keeps Left and
    // RightChop on a non-empty name.
    if (Blueprint->IsDeprecated() && Name.Len() > 0)
    {
        const QRFY_FString TypePrefix = Name.Left(1);
        QRFY_FString NonDeprecatedName = Name.RightChop(1);
        NonDeprecatedName.RemoveFromStart(L"DEPRECATED_");
        Name = TypePrefix + NonDeprecatedName;
    }
    Dependency->ConversionSettings.PopulateFromClassName(Name.GetData());

    // emplace_back may reallocate Path, invalidating references to the frames below, so
    // CollectFrom copies what it needs before calling.
    FCollectionFrame& Frame = Path.emplace_back();
    Frame.Node = Dependency;
    // Kept so that the parent and interfaces reached from this Blueprint are added through the
    // same property.
    Frame.Property = Property;
    Frame.GeneratedClass = GeneratedClass;
    Frame.Blueprint = Blueprint;
    Frame.Stage = FCollectionFrame::EStage::Parent;
}

void DependencyCollector::AddStructDependency(const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct,
                                              const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                              DependencyNode& Node, bool bIsRoot, std::vector<FCollectionFrame>& Path)
{
    if (!AddUnlisted(Tree->Structs, ListedDependencies.Structs, Struct))
    {
        return;
    }
    const std::shared_ptr<DependencyNode> StructDependency =
        MakeDependencyNode(Struct, EDependencyType::UserDefinedStruct, PropertyWrapper, Node, bIsRoot);
    StructDependency->ConversionSettings.PopulateFromClassName(
        ContextHelpers::GetCppTypeName(Struct, 0, false).GetData());
    FCollectionFrame& Frame = Path.emplace_back();
    Frame.Node = StructDependency;
    Frame.Struct = Struct;
    // A struct frame has one stage: its members are queued, then it is done.
    Frame.Stage = FCollectionFrame::EStage::Members;
}

void DependencyCollector::AddInterfaceDependency(const std::shared_ptr<IQCW_UClass>& Interface,
                                                 const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                                 DependencyNode& Node, bool bIsRoot,
                                                 std::vector<FCollectionFrame>& Path)
{
    if (!AddUnlisted(Tree->InterfaceClasses, ListedDependencies.InterfaceClasses, Interface))
    {
        return;
    }
    FCollectionFrame& Frame = Path.emplace_back();
    // Unlike Blueprints and structs, an interface's conversion settings are filled only when its
    // expansion finishes.
    Frame.Node = MakeDependencyNode(Interface, EDependencyType::Class, PropertyWrapper, Node, bIsRoot);
    Frame.Interface = Interface;
    Frame.Stage = FCollectionFrame::EStage::Functions;
}

void DependencyCollector::AddEnumDependency(const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum,
                                            const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                            DependencyNode& Node, bool bIsRoot)
{
    if (!AddUnlisted(Tree->Enums, ListedDependencies.Enums, Enum))
    {
        return;
    }
    const std::shared_ptr<DependencyNode> EnumDependency =
        MakeDependencyNode(Enum, EDependencyType::UserDefinedEnum, PropertyWrapper, Node, bIsRoot);
    EnumDependency->ConversionSettings.PopulateFromClassName(ContextHelpers::GetCppTypeName(Enum, 0, false).GetData());
    // Recorded in Nodes at once, since no frame will finish it.
    Nodes.Enums.emplace(Enum, EnumDependency);
}

// Drains queued properties first, then advances the frame's stage; only a property, a parent or an
// interface that leads to an asset returns true. Stages that only queue properties loop back, so
// those properties are examined before the next stage step.
bool DependencyCollector::NextReference(FCollectionFrame& Frame, std::shared_ptr<IQCW_UObject>& Referenced,
                                        std::shared_ptr<IQCW_FProperty>& Through)
{
    using EStage = FCollectionFrame::EStage;
    while (true)
    {
        // The properties of the struct walked last are examined in full before the expansion goes on.
        while (!Frame.Properties.empty())
        {
            FPendingProperty Pending = std::move(Frame.Properties.back());
            Frame.Properties.pop_back();
            // CheckPropertyType may push nested properties onto the same list, and it sets
            // Referenced and Through when the property leads to an asset.
            if (CheckPropertyType(Pending, Frame.Properties, Referenced, Through))
            {
                return true;
            }
        }
        const EStage Stage = Frame.Stage;
        if (Stage == EStage::Done)
        {
            return false;
        }
        // True only on the first step after EnterStage; the Next helpers read their lists from the
        // host then.
        const bool bStarting = !Frame.bStageStarted;
        Frame.bStageStarted = true;
        switch (Stage)
        {
        case EStage::Parent:
            if (NextParent(Frame, Referenced, Through))
            {
                return true;
            }
            break;
        case EStage::ClassProperties:
            // The stage moves on before the class's properties are queued, so they are drained at
            // the top of the next pass, before any function graph.
            Frame.EnterStage(EStage::FunctionGraphs);
            RecurseClass(*Frame.GeneratedClass, Frame.Properties);
            break;
        case EStage::FunctionGraphs:
            // Here true means signature properties were queued, not that an asset was found.
            if (!NextFunctionGraph(Frame, bStarting))
            {
                Frame.EnterStage(EStage::Events);
            }
            break;
        case EStage::Events:
            if (!NextEventSignature(Frame, bStarting))
            {
                Frame.EnterStage(EStage::DelegateBindings);
            }
            break;
        case EStage::DelegateBindings:
            if (!NextDelegateBinding(Frame))
            {
                Frame.EnterStage(EStage::Interfaces);
            }
            break;
        case EStage::Interfaces:
            if (NextInterface(Frame, bStarting, Referenced, Through))
            {
                return true;
            }
            Frame.EnterStage(EStage::Done);
            break;
        case EStage::Members:
            // After these members are drained, the frame reports nothing more and is finished.
            Frame.EnterStage(EStage::Done);
            RecurseObject(*Frame.Struct, Frame.Properties);
            break;
        case EStage::Functions:
            if (!NextInterfaceFunction(Frame, bStarting))
            {
                Frame.EnterStage(EStage::Done);
            }
            break;
        case EStage::Done:
            break;
        }
    }
}

// Moves to ClassProperties first, so the parent is visited once whatever the outcome. A non-native
// parent is returned as a reference through the frame's property; a native one goes to
// MeetNativeParent and ends the step without a reference.
bool DependencyCollector::NextParent(FCollectionFrame& Frame, std::shared_ptr<IQCW_UObject>& Referenced,
                                     std::shared_ptr<IQCW_FProperty>& Through)
{
    Frame.EnterStage(FCollectionFrame::EStage::ClassProperties);
    const std::shared_ptr<IQCW_UClass> Parent = Frame.GeneratedClass->GetSuperClass();
    if (!Parent)
    {
        return false;
    }
    if (!Parent->IsNative())
    {
        Referenced = Parent;
        Through = Frame.Property;
        return true;
    }
    MeetNativeParent(*Frame.Node, *Frame.Blueprint, Parent);
    return false;
}

// Returns one non-native interface per call; null descriptions and native interfaces are skipped.
// Index is advanced before returning, so the next call resumes after it.
bool DependencyCollector::NextInterface(FCollectionFrame& Frame, bool bStarting,
                                        std::shared_ptr<IQCW_UObject>& Referenced,
                                        std::shared_ptr<IQCW_FProperty>& Through)
{
    if (bStarting)
    {
        Frame.Implemented = Frame.Blueprint->GetImplementedInterfaces();
    }
    while (Frame.Index < Frame.Implemented.size())
    {
        const std::shared_ptr<IQCW_FBPInterfaceDescription>& Implemented = Frame.Implemented[Frame.Index++];
        std::shared_ptr<IQCW_UClass> Interface = Implemented ? Implemented->GetInterfaceClass() : nullptr;
        if (Interface && !Interface->HasAnyClassFlags(ClassFlags::Native))
        {
            Referenced = std::move(Interface);
            Through = Frame.Property;
            return true;
        }
    }
    return false;
}

// Queues the properties of one function signature per call, skipping null and animation graphs and
// any signature whose name contains UserConstructionScript; a graph without an entry node or a
// signature throws.
bool DependencyCollector::NextFunctionGraph(FCollectionFrame& Frame, bool bStarting)
{
    if (bStarting)
    {
        Frame.FunctionGraphs = Frame.Blueprint->GetFunctionGraphs();
    }
    while (Frame.Index < Frame.FunctionGraphs.size())
    {
        const std::shared_ptr<IQCW_UEdGraph>& Graph = Frame.FunctionGraphs[Frame.Index++];
        if (!Graph || IsA<IQCW_UAnimationGraph>(Graph.get()))
        {
            continue;
        }
        const std::shared_ptr<IQCW_UFunction> Signature = SignatureOfGraph(
            *Graph, L"Function, %s has no function entry node", L"Function, %s has no signature function");
        if (!QRFY_FString(Signature->GetName()).Contains(L"UserConstructionScript", 1))
        {
            RecurseObject(*Signature, Frame.Properties);
            return true;
        }
    }
    return false;
}

// Three cursors nest: GraphIndex over Graphs, ItemIndex over the current graph's events,
// SignatureIndex over the scanned graphs. A match returns with SignatureIndex kept, so a second
// signature graph with the same name is found on the next call. The Events list starts empty, so
// the first pass loads the first graph's events.
bool DependencyCollector::NextEventSignature(FCollectionFrame& Frame, bool bStarting)
{
    if (bStarting)
    {
        Frame.Blueprint->GetAllGraphs(Frame.Graphs);
        Frame.SignatureGraphs = Frame.Blueprint->GetScannedGraphs();
    }
    // Each event of each graph, against every signature graph named like it.
    while (true)
    {
        if (Frame.ItemIndex >= Frame.Events.Num())
        {
            if (Frame.GraphIndex >= Frame.Graphs.Num())
            {
                return false;
            }
            Frame.Events.Empty();
            Frame.Graphs[Frame.GraphIndex++]->GetEventNodes(Frame.Events);
            Frame.ItemIndex = 0;
            Frame.SignatureIndex = 0;
            continue;
        }
        if (Frame.SignatureIndex == 0)
        {
            // The event's name is read once, at the start of each event's scan.
            Frame.EventName = Frame.Events[Frame.ItemIndex]->GetFunctionName();
        }
        while (Frame.SignatureIndex < Frame.SignatureGraphs.size())
        {
            const std::shared_ptr<IQCW_UEdGraph>& SignatureGraph = Frame.SignatureGraphs[Frame.SignatureIndex++];
            if (SignatureGraph && SignatureGraph->GetName() == Frame.EventName)
            {
                RecurseObject(*SignatureOfGraph(*SignatureGraph, L"Event, %s has no function entry node",
                                                L"Event, %s has no signature function"),
                              Frame.Properties);
                return true;
            }
        }
        // No more matches for this event: move to the next event and rescan the signature graphs
        // from the start.
        ++Frame.ItemIndex;
        Frame.SignatureIndex = 0;
    }
}

// Walks the Graphs list read during the Events stage, from the start EnterStage reset it to.
// Queues one delegate signature per call; an AddDelegate node without a delegate pin counts as
// unconnected, and a missing signature throws.
bool DependencyCollector::NextDelegateBinding(FCollectionFrame& Frame)
{
    // The AddDelegate nodes of each graph whose delegate pin is not connected.
    while (true)
    {
        if (Frame.ItemIndex >= Frame.GraphNodes.Num())
        {
            if (Frame.GraphIndex >= Frame.Graphs.Num())
            {
                return false;
            }
            Frame.GraphNodes.Empty();
            Frame.Graphs[Frame.GraphIndex++]->GetNodes(Frame.GraphNodes);
            Frame.ItemIndex = 0;
            continue;
        }
        const auto AddDelegate =
            std::dynamic_pointer_cast<IQCW_UK2Node_AddDelegate>(Frame.GraphNodes[Frame.ItemIndex++]);
        if (!AddDelegate)
        {
            continue;
        }
        const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = AddDelegate->GetDelegatePin();
        if (DelegatePin && !DelegatePin->HasNoConnections())
        {
            continue;
        }
        const std::shared_ptr<IQCW_UFunction> Signature = AddDelegate->GetDelegateSignature();
        if (!Signature)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"AddDelegate node, %s has no signature function",
                                                     AddDelegate->GetName().c_str());
        }
        RecurseObject(*Signature, Frame.Properties);
        return true;
    }
}

// One function's properties per call; a null function throws with the interface's name.
bool DependencyCollector::NextInterfaceFunction(FCollectionFrame& Frame, bool bStarting)
{
    if (bStarting)
    {
        Frame.Functions = GetHostEngine()->GetFunctions(Frame.Interface, FieldListFlags::AllMembers);
    }
    if (Frame.Index >= Frame.Functions.size())
    {
        return false;
    }
    const std::shared_ptr<IQCW_UFunction>& Function = Frame.Functions[Frame.Index++];
    if (!Function)
    {
        ReportAndThrow<QuorifyCoreImplException>(L"User interface, %s returned a null function",
                                                 Frame.Interface->GetName().c_str());
    }
    RecurseObject(*Function, Frame.Properties);
    return true;
}

// Registers a finished frame in Nodes by kind. A Blueprint's class joins ExpandedClasses, where
// RecurseClass stops; a struct is checked against data tables; an interface gets its conversion
// settings.
void DependencyCollector::FinishExpansion(FCollectionFrame& Frame)
{
    if (Frame.Blueprint)
    {
        Nodes.Blueprints.emplace(Frame.Blueprint, Frame.Node);
        ExpandedClasses.insert(Frame.GeneratedClass->AsSharedConst());
    }
    else if (Frame.Struct)
    {
        Nodes.Structs.emplace(Frame.Struct, Frame.Node);
        MarkRowStructOfDataTable(Frame.Struct, *Frame.Node);
    }
    else if (Frame.Interface)
    {
        Frame.Node->ConversionSettings.PopulateFromClassName(CppNameWithoutClassSuffix(Frame.Interface).GetData());
        Nodes.Interfaces.emplace(Frame.Interface, Frame.Node);
    }
}

void DependencyCollector::RecurseClass(IQCW_UClass& Class, std::vector<FPendingProperty>& Properties)
{
    // Its own properties, then each super class's while its Blueprint's expansion is not done (it is on the path:
    // what it refers to may not be listed yet), and a native super class's with all of its chain; in the order a list
    // of every member gives them, own ones first.
    std::vector<std::shared_ptr<IQCW_FProperty>> Fields;
    std::shared_ptr<const IQCW_UClass> Current = Class.AsShared<const IQCW_UClass>();
    while (Current)
    {
        const bool bNative = Current->IsNative();
        // Blueprint classes are listed with IncludeDeprecated and the walk goes on to their super
        // class; a native class is listed with AllMembers and ends the walk.
        const std::vector<std::shared_ptr<IQCW_FProperty>> Own = GetHostEngine()->GetProperties(
            Current, bNative ? FieldListFlags::AllMembers : FieldListFlags::IncludeDeprecated);
        Fields.insert(Fields.end(), Own.begin(), Own.end());
        if (bNative)
        {
            break;
        }
        std::shared_ptr<const IQCW_UClass> Super = Current->GetSuperClass();
        // A Blueprint super class whose expansion has finished ends the walk before its properties
        // are listed.
        if (Super && !Super->IsNative() && ExpandedClasses.contains(Super->AsSharedConst()))
        {
            break;
        }
        Current = std::move(Super);
    }
    // Pushed in reverse so that the first field ends up at the back and is popped first; for
    // example, Fields A, B, C become C, B, A above what is already queued, and A is examined next.
    for (auto Field = Fields.rbegin(); Field != Fields.rend(); ++Field)
    {
        Properties.push_back(FPendingProperty{*Field, nullptr});
    }
}

// Queues a struct's or function's members the same reversed way, listed with AllMembers.
void DependencyCollector::RecurseObject(IQCW_UStruct& Struct, std::vector<FPendingProperty>& Properties)
{
    const std::shared_ptr<const IQCW_UStruct> Shared = Struct.AsShared<const IQCW_UStruct>();
    const std::vector<std::shared_ptr<IQCW_FProperty>> Fields =
        GetHostEngine()->GetProperties(Shared, FieldListFlags::AllMembers);
    for (auto Field = Fields.rbegin(); Field != Fields.rend(); ++Field)
    {
        Properties.push_back(FPendingProperty{*Field, nullptr});
    }
}
} // namespace Quorify
