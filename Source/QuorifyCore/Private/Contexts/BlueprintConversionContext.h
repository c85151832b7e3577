#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Contexts/ComponentConversionContext.h"
#include "Contexts/ConversionContextRecords.h"
#include "Contexts/FieldConversionContext.h"
#include "Contexts/FunctionConversionContext.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Host/QCW_Fwd.h"
#include "Parsing/ConstructorInfo.h"
#include "Parsing/NativeHeaderText.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorify
{
class NativeClassModel;
// One Blueprint class, written as a native C++ class: the names of the class and its parent, the parent's header
// and constructor, implemented interfaces, specifiers, metadata, tooltip, components, variables, functions and
// delegate bindings.
struct BlueprintConversionContext : BaseConversionContext
{
    BlueprintConversionContext();
    BlueprintConversionContext(const BlueprintConversionContext&) = delete;
    BlueprintConversionContext& operator=(const BlueprintConversionContext&) = delete;
    ~BlueprintConversionContext() override;

    // Fills the context from the Blueprint; Manager must be set. Throws BlueprintConversionContextException (or
    // lets the exceptions of what it calls pass); the context is then partly filled.
    void FillFromBlueprint(const IQCW_UBlueprint& InBlueprint);
    // Gives back what only the emission of the class's code reads, once it is emitted: the specifiers and metadata of
    // the class, its members and their parameters, the members' default texts and the types they depend on. The
    // names, types and signatures the later stages read stay.
    void ForgetEmittedText();

    // The name of the default subobject the native class creates for the construction-script component of that name
    // (the Blueprint's own, else one of an ancestor the run converts too): ComponentConversionContext::SubobjectName.
    // Null when none of them has a component of that name.
    const QRFY_FString* SubobjectNameOf(const QRFY_FString& ComponentName) const;

    // The function the Blueprint declares under that name (its Blueprint name), the variable of that Blueprint name,
    // the variable of that C++ name; the first in the list, or null. Answered from indexes of the members by name,
    // made on the first question after the fill and again when a list changed length since.
    const FunctionConversionContext* FunctionNamed(const std::wstring& Name) const;
    const FieldConversionContext* VariableNamed(const std::wstring& Name) const;
    const FieldConversionContext* VariableWithNativeName(const std::wstring& Name) const;
    // Whether a converted ancestor's context has a variable of that C++ name (its components among them). Answered
    // from one set of the ancestors' names per context, made on the first question from the parent's set and the
    // parent's own names once the parent's fill is done: a question looks at the ancestors whose names hash alike.
    bool InheritsVariableWithNativeName(const std::wstring& Name) const;
    // One name of that set: its hash and the ancestor whose variable has it (one entry per ancestor and hash).
    struct FInheritedName
    {
        uint64_t Hash = 0;
        const BlueprintConversionContext* Owner = nullptr;
    };

    // Appends the class specifiers the Blueprint's own settings ask for: "Const", "Abstract" and the hidden
    // categories.
    static void AddClassSpecifiers(std::shared_ptr<const IQCW_UBlueprint> InBlueprint,
                                   QRFY_TArray<QRFY_FString>& Specifiers);

    // C++ type name of the generated class, as the context manager assigns it.
    QRFY_FString TypeName;
    // C++ type name of the generated class's parent.
    QRFY_FString ParentTypeName;
    // The generated class's "ToolTip" metadata.
    QRFY_FString ToolTip;
    // Dependency on the parent class; its HeaderPath is the header the constructor check reads.
    TypeDependencyInfo ParentDependency;
    QRFY_TArray<ImplementedInterfaceConversionContext> ImplementedInterfaces;
    QRFY_TArray<QRFY_FString> ClassSpecifiers;
    QRFY_TArray<QRFY_FString> MetaSpecifiers;
    // Components of the construction script, in walk order.
    QRFY_TArray<ComponentConversionContext> Components;
    QRFY_TArray<FunctionConversionContext> Functions;
    QRFY_TArray<FieldConversionContext> Variables;
    // Delegate properties of the class bound to one of its functions.
    QRFY_TArray<DelegateBind> DelegateBinds;
    // The Blueprint that filled the context; set as the fill's last step.
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
    // Merged into the native parent an earlier run generated; set by the run after the fill.
    bool IsRequorify = false;
    // What the parent's header declares as the class's constructor.
    ConstructorInfo ParentConstructorInfo;
    // For a parent an earlier run generated, into which the Blueprint may be merged: the constructor form (Kind) that
    // the header of that parent's own native parent declares, which a constructor the merge adds calls; 0 otherwise.
    int32_t ParentBaseConstructorKind = 0;
    // What the macros the parent's body uses declare beyond its text (a constructor, macros defined nowhere), which a
    // merge into the parent reads.
    FClassMacros ParentMacros;
    // Why the Blueprint cannot be converted; empty when it can.
    std::wstring ConversionError;

private:
    // Positions in a member list ordered by a name of the member, equal names in list order; empty until made.
    struct FMembersByName
    {
        std::vector<int32_t> Positions;
        int64_t Indexed = -1;
    };

    // The phases of the fill, in their order; each writes the fields it names.
    // ParentTypeName, ParentDependency, ParentConstructorInfo, ParentBaseConstructorKind, ConversionError.
    void FillParent(const IQCW_UBlueprintGeneratedClass& GeneratedClass);
    void CheckParentConstructor(const IQCW_UClass& Parent, const NativeClassModel& ParentModel);
    // Why the Blueprint cannot be converted when its native parent's header cannot be read: where it was looked for.
    std::wstring UnreadableParentHeaderMessage(const IQCW_UClass& Parent,
                                               const IQCW_UBlueprintGeneratedClass& Class) const;
    void FillImplementedInterfaces(const IQCW_UBlueprintGeneratedClass& GeneratedClass);
    // ClassSpecifiers and MetaSpecifiers.
    void FillSpecifiers(const IQCW_UBlueprint& InBlueprint, const IQCW_UBlueprintGeneratedClass& GeneratedClass);
    // Components (BlueprintConversionContext_Components.cpp): the construction script's components and the
    // default root; the variable names of nodes that become no component go to PropertyIgnoreList.
    void FillComponents(const IQCW_UBlueprintGeneratedClass& GeneratedClass,
                        QRFY_TArray<QRFY_FString>& PropertyIgnoreList);
    // Variables (BlueprintConversionContext_Variables.cpp).
    void FillVariables(const IQCW_UBlueprint& InBlueprint,
                       const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass,
                       const QRFY_TArray<QRFY_FString>& PropertyIgnoreList);
    // ConversionError, for a dispatcher with more parameters than a native delegate takes.
    void CheckDispatcherParameterCounts();
    // ConversionError, for each variable whose default text cannot be read: the variable, the text and why.
    void CheckVariableDefaults(const IQCW_UBlueprint& InBlueprint);
    // ConversionError, for each native type of an implemented interface, a component, a variable or a function's
    // parameter whose header is not found: the type, the member and where the header was looked for.
    void CheckMemberTypeHeaders(const IQCW_UBlueprint& InBlueprint);
    // Functions, events and delegate bindings (BlueprintConversionContext_Functions.cpp).
    void FillFunctions(const IQCW_UBlueprint& InBlueprint, const IQCW_UBlueprintGeneratedClass& GeneratedClass);

    // The C++ names of the converted ancestors' variables, sorted by hash, made on the first question; null while a
    // converted ancestor's fill is not done.
    const std::vector<FInheritedName>* InheritedVariableNames() const;

    mutable std::optional<std::vector<FInheritedName>> InheritedNames;
    mutable FMembersByName FunctionsByName;
    mutable FMembersByName VariablesByName;
    mutable FMembersByName VariablesByNativeName;
};
} // namespace Quorify
