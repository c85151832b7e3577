// Dependency collection: the tree of every convertible asset the chosen asset refers to, one node per asset,
// below the node that met it first.
#include "Run/QuorifyCoreImpl.h"

#include "Contexts/ContextHelpers.h"
#include "Foundation/CachedCast.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Settings/QuorifyCoreSettings.h"
#include "Utilities/BlueprintUtilities.h"

#include <algorithm>
#include <exception>
#include <set>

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
    // The set orders by the stored pointer, so two shared_ptrs to the same object count as one
    // entry, and a repeat returns before List is touched.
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
    // The host's C++ type name of the class; the trailing "_C" is removed only when it ends the
    // name.
    QRFY_FString Name = ContextHelpers::GetCppTypeName(Class, 0, false);
    Name.RemoveFromEnd(L"_C");
    return Name;
}

// True when the native class carries the tag of generated code, or one of the extra tags.
bool IsTaggedAsQuorified(const IQCW_UClass& NativeParent)
{
    // The tag of generated code is checked first, so the extra tags are read only when it is
    // absent.
    if (NativeParent.GetBoolMetaData(GetQuorifiedTagSpecifier(false).GetData()))
    {
        return true;
    }
    const std::vector<std::wstring>& Tags = GetQuorifiedTagList();
    return std::any_of(Tags.begin(), Tags.end(),
                       [&](const std::wstring& Tag) { return NativeParent.GetBoolMetaData(Tag); });
}

// The native class the Blueprint's package names as the class it was converted into; empty when none.
std::wstring QuorifiedClassTagOf(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<IQCW_UPackage> Package = Blueprint.GetPackage();
    const std::shared_ptr<IQCW_UMetaData> Store = Package ? Package->GetMetaData() : nullptr;
    return Store ? Store->GetValue(static_cast<const IQCW_UObject&>(Blueprint).AsSharedConst(), L"QuorifiedClass")
                 : std::wstring();
}

// Whether the native class's header can be read where the contexts look for it: its include path (or its path
// relative to its module) below the module's Public or Classes folder, or in the module folder itself.
bool CanReadHeaderOf(IQCW_OstrelEngine& Engine, const IQCW_UClass& Class)
{
    // IncludePath is used when set; otherwise ModuleRelativePath is used.
    QRFY_FString IncludeText(Class.GetMetaData(L"IncludePath"));
    if (IncludeText.IsEmpty())
    {
        IncludeText = QRFY_FString(Class.GetMetaData(L"ModuleRelativePath"));
    }
    // Each folder prefix is stripped at most once, in this order: "Public/Foo/Bar.h" becomes
    // "Foo/Bar.h".
    IncludeText.RemoveFromStart(L"Classes/");
    IncludeText.RemoveFromStart(L"Public/");
    IncludeText.RemoveFromStart(L"Private/");
    // A native class's package is "/Script/<Module>".
    const std::shared_ptr<IQCW_UPackage> Package = Class.GetPackage();
    const std::wstring PackageName = Package ? Package->GetName() : std::wstring();
    // Takes the text after the last slash, so "/Script/Engine" gives "Engine". With no slash,
    // find_last_of returns npos and npos + 1 wraps to 0, so the whole name is used.
    const std::wstring ModuleName = PackageName.substr(PackageName.find_last_of(L'/') + 1);
    std::wstring ModuleFolder;
    // No include text, no module name, or a module the host cannot locate all count as unreadable.
    if (IncludeText.IsEmpty() || ModuleName.empty() || !Engine.FindModulePath(ModuleName, ModuleFolder))
    {
        return false;
    }
    const QRFY_FString ModulePath(ModuleFolder);
    // With module folder M and include text "Foo/Bar.h", this tries M/Public/Foo/Bar.h, then
    // M/Classes/Foo/Bar.h, then M/Foo/Bar.h. The first file that exists and loads with any text
    // wins.
    for (const QRFY_FString& Candidate :
         {ModulePath / L"Public" / IncludeText, ModulePath / L"Classes" / IncludeText, ModulePath / IncludeText})
    {
        std::wstring Text;
        if (Engine.FileExists(Candidate.GetData()) && Engine.LoadFileToString(Text, Candidate.GetData()) &&
            !Text.empty())
        {
            return true;
        }
    }
    return false;
}

// A run that did not succeed may have left the Blueprint on the native class it made, whose files it then restored:
// the Blueprint must be reloaded from disk before it can be converted again.
void RefuseBlueprintLeftOnLostClass(IQCW_OstrelEngine& Engine, const IQCW_UBlueprint& Blueprint,
                                    const IQCW_UClass& Parent)
{
    const std::wstring ParentPath = Parent.GetPathName();
    // The call returns quietly unless the package's tag names exactly this parent and that
    // parent's header is unreadable. A readable header means the class is still usable.
    if (QuorifiedClassTagOf(Blueprint) != ParentPath || CanReadHeaderOf(Engine, Parent))
    {
        return;
    }
    const std::shared_ptr<IQCW_UPackage> Package = Blueprint.GetPackage();
    ReportAndThrow<QuorifyCoreImplException>(
        L"The header of %s, the parent class of %s, cannot be read. A run that did not succeed re-parented the "
        L"Blueprint onto it: reload %s without saving, then try again.",
        ParentPath.c_str(), Blueprint.GetName().c_str(),
        (Package ? Package->GetName() : Blueprint.GetPathName()).c_str());
}

// The signature function of a graph's first entry node; throws with the graph's name when there is none.
std::shared_ptr<IQCW_UFunction> SignatureOfGraph(const IQCW_UEdGraph& Graph,
                                                 PrintfDetail::FormatFor<const wchar_t*> NoEntryMessage,
                                                 PrintfDetail::FormatFor<const wchar_t*> NoSignatureMessage)
{
    QRFY_TArray<std::shared_ptr<IQCW_UK2Node_FunctionEntry>> Entries;
    Graph.GetFunctionEntryNodes(Entries);
    // Only the first entry node is used. No entry nodes, or a null first one, throws with the
    // first message.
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

void QuorifyCore::AddToDependencies(std::shared_ptr<IQCW_UObject> Object, std::shared_ptr<IQCW_FProperty> Property,
                                    DependencyNode& Node, bool bIsRoot)
{
    // Failures are logged here and rethrown unchanged, so each nested level of a deep walk logs
    // the same exception on its way out.
    try
    {
        std::shared_ptr<IQCW_UPropertyWrapper> PropertyWrapper;
        if (Property)
        {
            PropertyWrapper = Property->GetUPropertyWrapper();
        }
        // The checks run in a fixed order: Blueprint class, user struct, interface, user enum. A
        // Blueprint interface's generated class skips the first branch because of its interface
        // flag and is handled as an interface. Objects of any other kind add nothing.
        const auto GeneratedClass = CachedPointerCast<IQCW_UBlueprintGeneratedClass>(Object);
        if (GeneratedClass && !GeneratedClass->HasAnyClassFlags(ClassFlags::Interface))
        {
            AddBlueprintDependency(GeneratedClass, Property, PropertyWrapper, Node, bIsRoot);
            return;
        }
        if (const auto Struct = CachedPointerCast<IQCW_UUserDefinedStruct>(Object))
        {
            AddStructDependency(Struct, PropertyWrapper, Node, bIsRoot);
            return;
        }
        const auto Class = CachedPointerCast<IQCW_UClass>(Object);
        if (Class && Class->HasAnyClassFlags(ClassFlags::Interface))
        {
            AddInterfaceDependency(Class, PropertyWrapper, Node, bIsRoot);
            return;
        }
        if (const auto Enum = CachedPointerCast<IQCW_UUserDefinedEnum>(Object))
        {
            AddEnumDependency(Enum, PropertyWrapper, Node, bIsRoot);
        }
    }
    catch (const std::exception& Exception)
    {
        LogRunException(Exception, __FILE__, __LINE__);
        throw;
    }
}

template <typename T>
std::shared_ptr<DependencyNode> QuorifyCore::MakeDependencyNode(
    const std::shared_ptr<T>& Object, EDependencyType Kind,
    const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper, DependencyNode& Node, bool bIsRoot)
{
    // A non-root object gets a new child of Node. The root instead fills Node itself, which must
    // already be owned by a shared_ptr for shared_from_this to work. Either way, the returned node
    // gets the context manager.
    std::shared_ptr<DependencyNode> Filled;
    if (!bIsRoot)
    {
        Filled = Node.AddDependency(GetEngine(), *Object, PropertyWrapper);
    }
    else
    {
        Filled = Node.shared_from_this();
        Filled->DependencyType = Kind;
        Filled->Object = Object;
        // The root node is named after its asset's package, not after the object.
        Filled->Name = Object->GetPackage()->GetName();
        Filled->Engine = GetEngine();
    }
    Filled->ContextManager = &ContextManager;
    return Filled;
}

void QuorifyCore::AddBlueprintDependency(const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass,
                                         const std::shared_ptr<IQCW_FProperty>& Property,
                                         const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                         DependencyNode& Node, bool bIsRoot)
{
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(GeneratedClass->GetClassGeneratedBy());
    if (!Blueprint)
    {
        ReportAndThrow<QuorifyCoreImplException>(L"BlueprintGeneratedClass, %s returned null Blueprint pointer",
                                                 GeneratedClass->GetName().c_str());
    }
    // Listing happens before any recursion. Each Blueprint therefore gets one node, under the node
    // that reached it first, and a reference cycle such as A to B to A ends at the second visit.
    if (!AddUnlisted(CurrentDependencies.Blueprints, ListedDependencies.Blueprints, Blueprint))
    {
        return;
    }
    const std::shared_ptr<DependencyNode> Dependency =
        MakeDependencyNode(Blueprint, EDependencyType::Blueprint, PropertyWrapper, Node, bIsRoot);

    QRFY_FString Name = CppNameWithoutClassSuffix(GeneratedClass);
    // A deprecated name keeps its one-letter type prefix and loses "DEPRECATED_":
    // "ADEPRECATED_Foo" gives prefix "A", then "DEPRECATED_Foo", then "AFoo".
    if (Blueprint->IsDeprecated() && Name.Len() > 0)
    {
        const QRFY_FString TypePrefix = Name.Left(1);
        QRFY_FString NonDeprecatedName = Name.RightChop(1);
        NonDeprecatedName.RemoveFromStart(L"DEPRECATED_");
        Name = TypePrefix + NonDeprecatedName;
    }
    Dependency->ConversionSettings.PopulateFromClassName(Name.GetData());

    // A native parent is first checked for a Blueprint left on a lost class. A Blueprint parent
    // becomes a child node. A native parent carrying the generated-code tag makes this node one
    // that converts again.
    const std::shared_ptr<IQCW_UClass> Parent = GeneratedClass->GetSuperClass();
    if (Parent && Parent->IsNative())
    {
        RefuseBlueprintLeftOnLostClass(*GetHostEngine(), *Blueprint, *Parent);
    }
    if (Parent && !Parent->IsNative())
    {
        // The parent walk passes on the same Property that led here.
        AddToDependencies(Parent, Property, *Dependency, false);
    }
    else if (Parent && IsTaggedAsQuorified(*Parent))
    {
        PrepareRequorifyNode(Dependency, GeneratedClass);
    }

    // Member properties of the generated class are walked before any graph signatures.
    RecurseObject(*GeneratedClass, *Dependency);

    // Null and animation graphs are skipped. Every other function graph must have an entry node
    // with a signature, or the whole walk throws.
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Blueprint->GetFunctionGraphs())
    {
        if (!Graph || IsA<IQCW_UAnimationGraph>(Graph.get()))
        {
            continue;
        }
        const std::shared_ptr<IQCW_UFunction> Signature = SignatureOfGraph(
            *Graph, L"Function, %s has no function entry node", L"Function, %s has no signature function");
        // Graphs whose signature name contains "UserConstructionScript" add no dependencies of
        // their own.
        if (!QRFY_FString(Signature->GetName()).Contains(L"UserConstructionScript", 1))
        {
            RecurseObject(*Signature, *Dependency);
        }
    }

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    // Each event node is matched by name against the scanned graphs. Every graph with that name
    // has its signature walked, so two matches walk two signatures.
    const std::vector<std::shared_ptr<IQCW_UEdGraph>> SignatureGraphs = Blueprint->GetScannedGraphs();
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_Event>> Events;
        Graph->GetEventNodes(Events);
        for (const std::shared_ptr<IQCW_UK2Node_Event>& Event : Events)
        {
            const std::wstring EventName = Event->GetFunctionName();
            for (const std::shared_ptr<IQCW_UEdGraph>& SignatureGraph : SignatureGraphs)
            {
                if (SignatureGraph && SignatureGraph->GetName() == EventName)
                {
                    RecurseObject(*SignatureOfGraph(*SignatureGraph, L"Event, %s has no function entry node",
                                                    L"Event, %s has no signature function"),
                                  *Dependency);
                }
            }
        }
    }

    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& GraphNode : Nodes)
        {
            const auto AddDelegate = std::dynamic_pointer_cast<IQCW_UK2Node_AddDelegate>(GraphNode);
            if (!AddDelegate)
            {
                continue;
            }
            const std::shared_ptr<IQCW_UEdGraphPin> DelegatePin = AddDelegate->GetDelegatePin();
            // Only AddDelegate nodes with no delegate pin, or an unconnected one, have their
            // delegate signature walked. A connected pin skips the node.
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
            RecurseObject(*Signature, *Dependency);
        }
    }

    for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& Implemented : Blueprint->GetImplementedInterfaces())
    {
        const std::shared_ptr<IQCW_UClass> Interface = Implemented ? Implemented->GetInterfaceClass() : nullptr;
        // Native interfaces are left out. Only Blueprint interfaces become child nodes, through
        // the interface branch.
        if (Interface && !Interface->HasAnyClassFlags(ClassFlags::Native))
        {
            AddToDependencies(Interface, Property, *Dependency, false);
        }
    }

    // The node is recorded only after its whole subtree is walked. Emplace keeps any entry already
    // present for this Blueprint.
    BlueprintNodes.emplace(Blueprint, Dependency);
}

void QuorifyCore::AddStructDependency(const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct,
                                      const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                      DependencyNode& Node, bool bIsRoot)
{
    if (!AddUnlisted(CurrentDependencies.Structs, ListedDependencies.Structs, Struct))
    {
        return;
    }
    // Struct nodes take their settings from the struct's C++ type name, with no suffix removed.
    const std::shared_ptr<DependencyNode> StructDependency =
        MakeDependencyNode(Struct, EDependencyType::UserDefinedStruct, PropertyWrapper, Node, bIsRoot);
    StructDependency->ConversionSettings.PopulateFromClassName(
        ContextHelpers::GetCppTypeName(Struct, 0, false).GetData());
    RecurseObject(*Struct, *StructDependency);
    // The node must be in StructNodes before the data-table check below, which finds it there to
    // set the row flag.
    StructNodes.emplace(Struct, StructDependency);
    HandleRowDataTableStruct(Struct);
}

void QuorifyCore::AddInterfaceDependency(const std::shared_ptr<IQCW_UClass>& Interface,
                                         const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                         DependencyNode& Node, bool bIsRoot)
{
    if (!AddUnlisted(CurrentDependencies.InterfaceClasses, ListedDependencies.InterfaceClasses, Interface))
    {
        return;
    }
    const std::shared_ptr<DependencyNode> InterfaceDependency =
        MakeDependencyNode(Interface, EDependencyType::Class, PropertyWrapper, Node, bIsRoot);
    // Each of the interface's functions is walked for its properties, which takes in its
    // parameters. A null function throws and names the interface.
    for (const std::shared_ptr<IQCW_UFunction>& Function :
         GetHostEngine()->GetFunctions(Interface, FieldListFlags::AllMembers))
    {
        if (!Function)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"User interface, %s returned a null function",
                                                     Interface->GetName().c_str());
        }
        RecurseObject(*Function, *InterfaceDependency);
    }
    // Settings are filled only after every function is walked, so a throw above leaves them unset
    // on the new node.
    InterfaceDependency->ConversionSettings.PopulateFromClassName(CppNameWithoutClassSuffix(Interface).GetData());
    InterfaceNodes.emplace(Interface, InterfaceDependency);
}

void QuorifyCore::AddEnumDependency(const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum,
                                    const std::shared_ptr<IQCW_UPropertyWrapper>& PropertyWrapper,
                                    DependencyNode& Node, bool bIsRoot)
{
    if (!AddUnlisted(CurrentDependencies.Enums, ListedDependencies.Enums, Enum))
    {
        return;
    }
    // Enum nodes have no properties, so nothing is walked below them.
    const std::shared_ptr<DependencyNode> EnumDependency =
        MakeDependencyNode(Enum, EDependencyType::UserDefinedEnum, PropertyWrapper, Node, bIsRoot);
    EnumDependency->ConversionSettings.PopulateFromClassName(ContextHelpers::GetCppTypeName(Enum, 0, false).GetData());
    EnumNodes.emplace(Enum, EnumDependency);
}

void QuorifyCore::RecurseObject(IQCW_UStruct& Struct, DependencyNode& Node)
{
    const std::shared_ptr<const IQCW_UStruct> Shared = Struct.AsShared<const IQCW_UStruct>();
    // Each member property is handed to CheckPropertyType with this node as the parent for any
    // asset it names.
    for (const std::shared_ptr<IQCW_FProperty>& FieldProperty :
         GetHostEngine()->GetProperties(Shared, FieldListFlags::AllMembers))
    {
        CheckPropertyType(FieldProperty, Node);
    }
}

void QuorifyCore::HandleRowDataTableStruct(const std::shared_ptr<IQCW_UScriptStruct>& RowStruct) const
{
    // Only user-defined structs are checked; any other row struct returns at once.
    const auto Struct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(RowStruct);
    if (!Struct)
    {
        return;
    }
    const auto DataTableStructCheck = [this, &RowStruct, &Struct](std::shared_ptr<IQCW_UObject> Asset) {
        const auto Table = std::dynamic_pointer_cast<IQCW_UDataTable>(Asset);
        if (!Table)
        {
            return;
        }
        const std::shared_ptr<IQCW_UScriptStruct> TableRow = Table->GetRowStruct();
        // A table counts only when its row struct is exactly this struct object.
        if (!TableRow || !(TableRow == RowStruct))
        {
            return;
        }
        const auto Found = StructNodes.find(Struct);
        // A struct with no recorded node, or a null one, is left unflagged.
        if (Found != StructNodes.end() && Found->second)
        {
            Found->second->IsDataTableRowStruct = true;
        }
    };
    // The check runs once for each asset the utility gathers as a referencer of the struct. Any
    // matching table sets the flag, and further matches set it again.
    BlueprintUtilities::GatherReferencers(Struct, DataTableStructCheck);
}
} // namespace Quorify
