// The conversion contexts of a run, one per asset, and the type names, variable names and defaults they record.

#include "Contexts/ConversionContextManager.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/DelegateTypeNames.h"
#include "Contexts/NamedApartRenames.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Parsing/NativeClassModel.h"
#include "Parsing/NativeHeaderLookup.h"

#include <utility>

namespace Quorify
{
namespace
{
// The asset's own handle, typed as the key of a context map.
template <typename Map>
typename Map::key_type KeyOf(IQCW_UObject& Asset)
{
    using Element = typename Map::key_type::element_type;
    // The cast gives an empty key when the asset is not of the map's key type, so a lookup with it
    // finds only what was stored under an empty key.
    return std::dynamic_pointer_cast<Element>(Asset.AsShared());
}

template <typename Map>
typename Map::key_type KeyOf(const IQCW_UObject& Asset)
{
    using Element = typename Map::key_type::element_type;
    // Constness is dropped only to build a key of the map's own type from a const asset.
    return std::const_pointer_cast<Element>(std::dynamic_pointer_cast<const Element>(Asset.AsSharedConst()));
}

template <typename Map>
auto* FindIn(Map& Contexts, const IQCW_UObject& Asset)
{
    // On a const map Found->second is const, so auto* deduces a pointer to const; this one
    // template serves both the const and non-const getter of each context kind.
    const auto Found = Contexts.find(KeyOf<Map>(Asset));
    return Found == Contexts.end() ? nullptr : &Found->second;
}

template <typename Map>
typename Map::mapped_type& FindOrAdd(Map& Contexts, IQCW_UObject& Asset, ConversionContextManager& Manager,
                                     bool IsDataTableRowStruct)
{
    // try_emplace constructs a context only when the asset has none; an existing one is returned
    // with its content. Manager and IsDataTableRowStruct are written on every call, so a second
    // fill with true leaves the flag true whatever the first call gave.
    typename Map::mapped_type& Context = Contexts.try_emplace(KeyOf<Map>(Asset)).first->second;
    Context.Manager = &Manager;
    Context.IsDataTableRowStruct = IsDataTableRowStruct;
    return Context;
}

template <typename Map, typename Visitor>
void VisitAll(Map& Contexts, Visitor& Visit)
{
    for (auto& [Key, Context] : Contexts)
    {
        // Each key reaches the visitor as a copy of the shared handle; the visitor may change the
        // context but not which asset it is stored under.
        Visit(Key, Context);
    }
}
} // namespace

ConversionContextManager::ConversionContextManager() = default;
ConversionContextManager::~ConversionContextManager() = default;

void ConversionContextManager::Clear(bool bKeepNativeFiles)
{
    // The cached answer of AnyComponentNamedApart goes with the contexts it was computed from.
    ComponentsNamedApart.reset();
    ConstructionScriptNodeNames.clear();
    BlueprintContexts.clear();
    StructContexts.clear();
    EnumContexts.clear();
    InterfaceContexts.clear();
    Renames.clear();
    DelegateTypeSignatures.clear();
    DelegateTypeNamesBySignature.clear();
    // New models per pass: the files they read may have changed since the last one, unless the pass is the next one of
    // the same conversion.
    std::unique_ptr<NativeCodeFiles> Files = bKeepNativeFiles && NativeClasses ? NativeClasses->TakeFiles() : nullptr;
    // The user may have edited, added or removed a file meanwhile (the tree stays open for review): what was read is
    // kept only while the disk still holds it, else every file is read anew.
    if (Files && !Files->IsCurrent())
    {
        // The files read in the last pass are dropped here, so the new models read every file from
        // disk.
        Files.reset();
    }
    // The lookup is built from the models, so it is dropped before they are replaced and built
    // again from the new ones right after.
    NativeHeaderLookup.reset();
    NativeClasses = std::make_unique<Quorify::NativeClassModels>(GetHostEngine(), std::move(Files));
    NativeHeaderLookup = std::make_unique<Quorify::NativeHeaderLookup>(*NativeClasses);
    // Unique names handed out in earlier passes are forgotten along with the contexts.
    ContextHelpers::ResetUniqueNames();
}

bool ConversionContextManager::ConstructionScriptHasNode(const IQCW_USimpleConstructionScript& Script,
                                                         const std::wstring& Name) const
{
    // The first query for a script records the variable names of all its non-null nodes; later
    // queries only search that set. Example: nodes "Mesh" and "Root" give {Mesh, Root}, so "Mesh"
    // is found and "Arrow" is not. Nodes added to the script afterwards are seen only after Clear
    // empties the cache.
    const auto [Found, bAdded] = ConstructionScriptNodeNames.try_emplace(Script.AsSharedConst());
    if (bAdded)
    {
        for (const std::shared_ptr<IQCW_USCS_Node>& Node : Script.GetAllNodes())
        {
            if (Node)
            {
                Found->second.insert(Node->GetVariableName());
            }
        }
    }
    return Found->second.contains(Name);
}

BlueprintConversionContext& ConversionContextManager::FillContextForBlueprint(IQCW_UBlueprint& Blueprint,
                                                                              const bool& IsDataTableRowStruct)
{
    // The fill may change component names, so the cached answer of AnyComponentNamedApart is
    // dropped.
    ComponentsNamedApart.reset();
    BlueprintConversionContext& Context = FindOrAdd(BlueprintContexts, Blueprint, *this, IsDataTableRowStruct);
    // Renames recorded before the fill; passing this count lets RecordMembersNamedApart look only
    // at the renames this fill adds. Example: with 5 renames before and 2 added, it starts at
    // index 5.
    const std::size_t FirstOfFill = Renames.size();
    Context.FillFromBlueprint(Blueprint);
    // Only blueprint contexts have their delegate types named apart, after the fill and before the
    // member renames are recorded.
    NameDelegateTypesApart(Context, *this);
    RecordMembersNamedApart(Context, *this, FirstOfFill);
    return Context;
}

StructConversionContext& ConversionContextManager::FillContextForStruct(IQCW_UUserDefinedStruct& Struct,
                                                                        const bool& IsDataTableRowStruct)
{
    StructConversionContext& Context = FindOrAdd(StructContexts, Struct, *this, IsDataTableRowStruct);
    const std::size_t FirstOfFill = Renames.size();
    Context.FillFromStruct(Struct);
    RecordMembersNamedApart(Context, *this, FirstOfFill);
    return Context;
}

EnumConversionContext& ConversionContextManager::FillContextForEnum(IQCW_UUserDefinedEnum& Enum,
                                                                    const bool& IsDataTableRowStruct)
{
    EnumConversionContext& Context = FindOrAdd(EnumContexts, Enum, *this, IsDataTableRowStruct);
    // Enum fills record no renames, so no count is taken.
    Context.FillFromEnum(Enum);
    return Context;
}

InterfaceConversionContext& ConversionContextManager::FillContextForInterface(IQCW_UClass& Class,
                                                                              const bool& IsDataTableRowStruct)
{
    InterfaceConversionContext& Context = FindOrAdd(InterfaceContexts, Class, *this, IsDataTableRowStruct);
    const std::size_t FirstOfFill = Renames.size();
    Context.FillFromInterface(Class);
    RecordMembersNamedApart(Context, *this, FirstOfFill);
    return Context;
}

BlueprintConversionContext* ConversionContextManager::GetContextForBlueprint(const IQCW_UBlueprint& Blueprint)
{
    return FindIn(BlueprintContexts, Blueprint);
}

const BlueprintConversionContext* ConversionContextManager::GetContextForBlueprint(
    const IQCW_UBlueprint& Blueprint) const
{
    return FindIn(BlueprintContexts, Blueprint);
}

const BlueprintConversionContext* ConversionContextManager::GetContextForParent(
    const BlueprintConversionContext& Blueprint) const
{
    // The parent class must be a Blueprint-generated class whose generating Blueprint was itself
    // filled; a native parent or an unfilled parent Blueprint gives null.
    const auto Parent = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Blueprint.ParentDependency.Field);
    const auto ParentBlueprint =
        Parent ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Parent->GetClassGeneratedBy()) : nullptr;
    return ParentBlueprint ? GetContextForBlueprint(*ParentBlueprint) : nullptr;
}

StructConversionContext* ConversionContextManager::GetContextForStruct(const IQCW_UUserDefinedStruct& Struct)
{
    return FindIn(StructContexts, Struct);
}

const StructConversionContext* ConversionContextManager::GetContextForStruct(
    const IQCW_UUserDefinedStruct& Struct) const
{
    return FindIn(StructContexts, Struct);
}

EnumConversionContext* ConversionContextManager::GetContextForEnum(const IQCW_UUserDefinedEnum& Enum)
{
    return FindIn(EnumContexts, Enum);
}

const EnumConversionContext* ConversionContextManager::GetContextForEnum(const IQCW_UUserDefinedEnum& Enum) const
{
    return FindIn(EnumContexts, Enum);
}

InterfaceConversionContext* ConversionContextManager::GetContextForInterface(const IQCW_UClass& Class)
{
    return FindIn(InterfaceContexts, Class);
}

const InterfaceConversionContext* ConversionContextManager::GetContextForInterface(const IQCW_UClass& Class) const
{
    return FindIn(InterfaceContexts, Class);
}

void ConversionContextManager::ForEachBlueprintContext(
    std::function<void(std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext&)> Visitor)
{
    // Visitors get writable contexts and may rename components, so the cached answer is dropped
    // before the visit.
    ComponentsNamedApart.reset();
    VisitAll(BlueprintContexts, Visitor);
}

bool ConversionContextManager::AnyComponentNamedApart() const
{
    // Computed on first ask and kept until a Blueprint fill, a visit of Blueprint contexts or
    // Clear drops it. A component counts as named apart when its SubobjectName differs from its
    // OriginalName; one such component in any Blueprint makes the answer true.
    if (!ComponentsNamedApart)
    {
        ComponentsNamedApart = false;
        for (const auto& [Blueprint, Context] : BlueprintContexts)
        {
            if (Context.Components.ContainsByPredicate([](const ComponentConversionContext& Component) {
                    return Component.SubobjectName != Component.OriginalName;
                }))
            {
                ComponentsNamedApart = true;
                break;
            }
        }
    }
    return *ComponentsNamedApart;
}

void ConversionContextManager::ForEachStructContext(
    std::function<void(std::shared_ptr<IQCW_UUserDefinedStruct>, StructConversionContext&)> Visitor)
{
    VisitAll(StructContexts, Visitor);
}

void ConversionContextManager::ForEachEnumContext(
    std::function<void(std::shared_ptr<IQCW_UUserDefinedEnum>, EnumConversionContext&)> Visitor)
{
    VisitAll(EnumContexts, Visitor);
}

void ConversionContextManager::ForEachInterfaceContext(
    std::function<void(std::shared_ptr<IQCW_UClass>, InterfaceConversionContext&)> Visitor)
{
    VisitAll(InterfaceContexts, Visitor);
}

bool ConversionContextManager::HasContext(const IQCW_UObject& Asset) const
{
    // Blueprints, structs and enums are tried first; any other class is looked up only among
    // interface contexts, so a class is found only when it was filled as an interface.
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        return GetContextForBlueprint(*Blueprint) != nullptr;
    }
    if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        return GetContextForStruct(*Struct) != nullptr;
    }
    if (const auto* Enum = dynamic_cast<const IQCW_UUserDefinedEnum*>(&Asset))
    {
        return GetContextForEnum(*Enum) != nullptr;
    }
    if (const auto* Class = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        return GetContextForInterface(*Class) != nullptr;
    }
    return false;
}

void ConversionContextManager::AddQuorifiedTypeName(const QRFY_FString& CppTypeName, const QRFY_FString& TypeName)
{
    QuorifiedTypeNames.Set(CppTypeName.GetData(), TypeName.GetData());
}

QRFY_FString ConversionContextManager::GetQuorifiedTypeName(std::shared_ptr<const IQCW_UObject> Object) const
{
    // A native object's C++ name is returned as it is; other names lose a trailing "_C" and must
    // have been recorded by AddQuorifiedTypeName. Example: "BP_Door_C" is looked up as "BP_Door",
    // and an unrecorded name throws.
    const bool bNative = Object && Object->IsNative();
    // Looking a name up registers nothing in the unique-name cache.
    QRFY_FString SearchString = ContextHelpers::GetCppTypeName(std::const_pointer_cast<IQCW_UObject>(Object), 1, false);
    if (bNative)
    {
        return SearchString;
    }
    SearchString.RemoveFromEnd(L"_C");
    const QRFY_FString* Found = QuorifiedTypeNames.Find(SearchString.GetData());
    if (Found == nullptr)
    {
        ReportAndThrow<ConversionContextManagerException>(L"Could not find quorified type name for %s", *SearchString);
    }
    return *Found;
}

QRFY_FString ConversionContextManager::GetBPTypeName(std::shared_ptr<const IQCW_UClass> Class) const
{
    return ContextHelpers::GetCppTypeName(std::const_pointer_cast<IQCW_UClass>(Class), 1, false);
}

const QRFY_FString& ConversionContextManager::GetQuorifiedTypeNameOrSelf(const QRFY_FString& TypeName) const
{
    const QRFY_FString* Found = QuorifiedTypeNames.Find(TypeName.GetData());
    // When nothing is recorded, the reference returned is to the argument itself, so the caller's
    // string must outlive its use.
    return Found == nullptr ? TypeName : *Found;
}

void ConversionContextManager::AddQuorifiedVariableName(const QRFY_FString& PropertyName,
                                                        const QRFY_FString& VariableName)
{
    // A second name for the same property name replaces the first.
    QuorifiedVariableNames.Set(PropertyName.GetData(), VariableName.GetData());
}

QRFY_FString ConversionContextManager::GetQuorifiedVariableName(const QRFY_FString& PropertyName,
                                                                bool AllowMissing) const
{
    // A recorded name takes precedence over the default scene root mapping below; with
    // AllowMissing false an unknown name throws.
    if (const QRFY_FString* Found = QuorifiedVariableNames.Find(PropertyName.GetData()))
    {
        return *Found;
    }
    // The construction script's default root becomes the generated class's root scene component.
    if (PropertyName.GetData() == GDefaultSceneRootName)
    {
        return QRFY_FString(GRootSceneComponentName);
    }
    if (AllowMissing)
    {
        return PropertyName;
    }
    ReportAndThrow<ConversionContextManagerException>(L"Could not find quorified variable name for %s", *PropertyName);
}

void ConversionContextManager::SetPropertyDefaultValue(std::shared_ptr<const IQCW_FProperty> Property,
                                                       const QRFY_FString& DefaultValue)
{
    // An empty text is what a property without a record reads: it takes no entry (no parameter has a default).
    if (DefaultValue.IsEmpty())
    {
        // Erasing also drops an earlier default, so setting an empty text after a real one makes
        // later lookups return the shared empty text.
        PropertyDefaultValues.erase(Property);
        return;
    }
    // Entries are keyed by the shared handle, which compares by the pointer it holds, so only
    // handles to the same property object share an entry.
    PropertyDefaultValues[std::move(Property)] = DefaultValue;
}

const QRFY_FString& ConversionContextManager::GetPropertyDefaultValue(
    std::shared_ptr<const IQCW_FProperty> Property) const
{
    // The static empty text lets the method return a reference even when no entry exists.
    static const QRFY_FString NoDefaultValue;
    const auto Found = PropertyDefaultValues.find(Property);
    return Found == PropertyDefaultValues.end() ? NoDefaultValue : Found->second;
}

void ConversionContextManager::AddRename(const FRenameRecord& Rename)
{
    // Renames are kept in the order they are added; the fill methods use the count as the boundary
    // between earlier renames and their own.
    Renames.push_back(Rename);
}

Quorify::NativeClassModels* ConversionContextManager::GetNativeClasses() const
{
    // The models stay owned by the manager; the pointer is no longer valid after the next Clear,
    // which replaces them.
    return NativeClasses.get();
}

Quorify::NativeHeaderLookup* ConversionContextManager::GetNativeHeaderLookup() const
{
    // Owned by the manager like the models, and replaced together with them by Clear.
    return NativeHeaderLookup.get();
}
} // namespace Quorify
