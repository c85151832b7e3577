#pragma once

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/EnumConversionContext.h"
#include "Contexts/InterfaceConversionContext.h"
#include "Contexts/StructConversionContext.h"
#include "Foundation/NameMap.h"
#include "Host/QCW_Handles.h"
#include "IConversionContextManager.h"
#include "QRFY_FString.h"
#include "Results.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quorify
{
class NativeClassModels;
class NativeHeaderLookup;

// The registry of the conversion contexts of one run: one context per asset of the dependency tree, kept by value
// under the asset's handle, the name maps through which generated code refers to converted types and variables,
// the functions the fills renamed, and the native-header lookup those fills use.
class ConversionContextManager : public IConversionContextManager
{
public:
    ConversionContextManager();
    ConversionContextManager(const ConversionContextManager&) = delete;
    ConversionContextManager& operator=(const ConversionContextManager&) = delete;
    ~ConversionContextManager() override;

    // IConversionContextManager
    NodeErrorStatus FindMemberNameConflicts(const IQCW_UObject& Asset, const std::wstring& TypeName,
                                            FMemberNameConflicts& NameConflicts) const override;
    std::shared_ptr<IQCW_UObject> FindConflictingDependency(const std::wstring& HeaderPath,
                                                            const IQCW_UObject& Asset) const override;
    std::wstring GetConflictingMemberTypeName(EConflictingMemberType Type, bool Plural) const override;
    std::wstring GetConversionError(const IQCW_UObject& Asset) const override;

    // Drops every context, rename and delegate type name, makes a new native-header lookup and restarts unique-name
    // generation; the name maps are kept. With KeepNativeFiles (the next pass of the same conversion, nothing written
    // since) the new native models read through the last pass's reader, as long as every file and folder it read is
    // unchanged on disk: no native file is read again.
    void Clear(bool bKeepNativeFiles = false);

    // Find or create the asset's context, set its manager and flag, fill it and return it. The reference stays
    // valid until the next Clear.
    BlueprintConversionContext& FillContextForBlueprint(IQCW_UBlueprint& Blueprint, const bool& IsDataTableRowStruct);
    StructConversionContext& FillContextForStruct(IQCW_UUserDefinedStruct& Struct, const bool& IsDataTableRowStruct);
    EnumConversionContext& FillContextForEnum(IQCW_UUserDefinedEnum& Enum, const bool& IsDataTableRowStruct);
    InterfaceConversionContext& FillContextForInterface(IQCW_UClass& Class, const bool& IsDataTableRowStruct);

    // The stored context, or null.
    BlueprintConversionContext* GetContextForBlueprint(const IQCW_UBlueprint& Blueprint);
    const BlueprintConversionContext* GetContextForBlueprint(const IQCW_UBlueprint& Blueprint) const;
    StructConversionContext* GetContextForStruct(const IQCW_UUserDefinedStruct& Struct);
    const StructConversionContext* GetContextForStruct(const IQCW_UUserDefinedStruct& Struct) const;
    EnumConversionContext* GetContextForEnum(const IQCW_UUserDefinedEnum& Enum);
    const EnumConversionContext* GetContextForEnum(const IQCW_UUserDefinedEnum& Enum) const;
    InterfaceConversionContext* GetContextForInterface(const IQCW_UClass& Class);
    const InterfaceConversionContext* GetContextForInterface(const IQCW_UClass& Class) const;
    // The context of the Blueprint whose class is the Blueprint's parent, when the run converts that one too; else
    // null.
    const BlueprintConversionContext* GetContextForParent(const BlueprintConversionContext& Blueprint) const;
    // True when a component of some Blueprint context becomes a subobject of another name
    // (ComponentConversionContext::SubobjectName). Worked out once after the contexts were filled or visited.
    bool AnyComponentNamedApart() const;

    // Calls the visitor once per stored context, in key order.
    void ForEachBlueprintContext(
        std::function<void(std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext&)> Visitor);
    void ForEachStructContext(
        std::function<void(std::shared_ptr<IQCW_UUserDefinedStruct>, StructConversionContext&)> Visitor);
    void ForEachEnumContext(
        std::function<void(std::shared_ptr<IQCW_UUserDefinedEnum>, EnumConversionContext&)> Visitor);
    void ForEachInterfaceContext(
        std::function<void(std::shared_ptr<IQCW_UClass>, InterfaceConversionContext&)> Visitor);

    // True when the asset has a context: it is tried as a Blueprint, a user-defined struct, a user-defined enum and
    // a class, and only the first kind it is of is looked up.
    bool HasContext(const IQCW_UObject& Asset) const;

    // CppTypeName: the asset's C++ type name without a trailing "_C"; TypeName: the name chosen for it.
    void AddQuorifiedTypeName(const QRFY_FString& CppTypeName, const QRFY_FString& TypeName);
    // The C++ type name of a host type: its own for a native type, the chosen one for a converted type. Throws
    // ConversionContextManagerException for a converted type without one.
    QRFY_FString GetQuorifiedTypeName(std::shared_ptr<const IQCW_UObject> Object) const;
    // The C++ type name a Blueprint class has of its own (with "_C"), looked up without registering it.
    QRFY_FString GetBPTypeName(std::shared_ptr<const IQCW_UClass> Class) const;
    // The chosen name of TypeName, or TypeName itself.
    const QRFY_FString& GetQuorifiedTypeNameOrSelf(const QRFY_FString& TypeName) const;
    void AddQuorifiedVariableName(const QRFY_FString& PropertyName, const QRFY_FString& VariableName);
    // The generated name of a property; "DefaultSceneRoot" falls back to "RootSceneComponent", and with
    // AllowMissing any other unknown name to itself. Throws ConversionContextManagerException otherwise.
    QRFY_FString GetQuorifiedVariableName(const QRFY_FString& PropertyName, bool AllowMissing) const;
    void SetPropertyDefaultValue(std::shared_ptr<const IQCW_FProperty> Property, const QRFY_FString& DefaultValue);
    // The default text recorded for the property, or an empty text that never changes.
    const QRFY_FString& GetPropertyDefaultValue(std::shared_ptr<const IQCW_FProperty> Property) const;
    void AddRename(const FRenameRecord& Rename);
    // The lookup the fills use to find native declarations; null before the first Clear.
    Quorify::NativeHeaderLookup* GetNativeHeaderLookup() const;
    // The models of the native classes the pass touches, each read once and read by every step after the fill; null
    // before the first Clear.
    Quorify::NativeClassModels* GetNativeClasses() const;

    // True when the construction script has a node whose variable is Name: the names of its nodes are read once per
    // fill, on the first question about the script.
    bool ConstructionScriptHasNode(const IQCW_USimpleConstructionScript& Script, const std::wstring& Name) const;

    // True when a descendant of the Blueprint (a child or any Blueprint below it, converted or not) declares a member
    // named GeneratedName (a variable, a dispatcher, a function or a component, ignoring case), other than one of
    // OwnName, which is the same member overridden. The run sets it from its plan before it fills its contexts, and
    // each fill names apart a member whose generated name a descendant holds; unset, no fill asks.
    using FTakenBelow = std::function<bool(const IQCW_UBlueprint& Blueprint, const QRFY_FString& GeneratedName,
                                           const QRFY_FString& OwnName)>;
    FTakenBelow TakenBelow;

    std::map<std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext> BlueprintContexts;
    std::map<std::shared_ptr<IQCW_UUserDefinedStruct>, StructConversionContext> StructContexts;
    std::map<std::shared_ptr<IQCW_UUserDefinedEnum>, EnumConversionContext> EnumContexts;
    std::map<std::shared_ptr<IQCW_UClass>, InterfaceConversionContext> InterfaceContexts;
    // Looked up by name only, never walked: hashed, each text kept once.
    NameMap QuorifiedTypeNames;
    NameMap QuorifiedVariableNames;
    // The host's default text of each property that has one.
    std::map<std::shared_ptr<const IQCW_FProperty>, QRFY_FString> PropertyDefaultValues;
    // Functions the fills gave a new name, in that order.
    std::vector<FRenameRecord> Renames;
    // The delegate types the Blueprint fills named, each with the signature function of the dispatcher it is of.
    std::map<std::wstring, std::shared_ptr<const IQCW_UObject>> DelegateTypeSignatures;
    // The same by signature function: the name each dispatcher was given.
    std::map<std::shared_ptr<const IQCW_UObject>, std::wstring> DelegateTypeNamesBySignature;
    std::unique_ptr<Quorify::NativeClassModels> NativeClasses;
    std::unique_ptr<Quorify::NativeHeaderLookup> NativeHeaderLookup;
    // AnyComponentNamedApart, unset until asked after the last change.
    mutable std::optional<bool> ComponentsNamedApart;
    // The variable names of each construction script's nodes asked about since the last Clear.
    mutable std::map<std::shared_ptr<const IQCW_UObject>, std::unordered_set<std::wstring>> ConstructionScriptNodeNames;
};
} // namespace Quorify
