#pragma once

// The argument records of the code builder's emitters: plain records that the code emission stage fills from the
// conversion contexts and the emitters only read. Every field starts empty, false or 0.

#include "Contexts/ConversionContextRecords.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "QRFY_Values.h"

#include <cstdint>
#include <optional>

namespace Quorify
{
// What the top of a generated header and source needs.
struct HeaderBoilerplateArgs
{
    // The node's output file name; the generated-header include is formed from it.
    QRFY_FString FileName;
    // The path by which the source includes the header.
    QRFY_FString IncludePath;
    // The host project's notice, written as a comment at the top of both files; empty for none.
    QRFY_FString Notice;
};

// One type an emitted declaration needs.
struct ParameterDependency
{
    // The module that holds the type; added to the output's modules.
    QRFY_FString ModuleName;
    // The header to include; empty when the type is generated into the file being built.
    QRFY_FString IncludePath;
    // The type's record, for its forward declaration and kind.
    TypeDependencyInfo TypeInfo;
};

// One output file pair (header and source) being built. Only the emitters' argument records are declared so far.
class CodeBuilder
{
public:
    struct FunctionParameterArgs;
    struct FunctionArgs;
    struct ClassArgs;
    struct InterfaceArgs;

    // One delegate type.
    struct DelegateArgs
    {
        QRFY_FString Name;
        QRFY_TArray<QRFY_FString> Metadata;
        QRFY_TArray<FunctionParameterArgs> Parameters;
    };

    // One member variable.
    struct PropertyArgs
    {
        QRFY_FString Name;
        QRFY_FString CppType;
        // Empty for none.
        QRFY_FString DefaultValue;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<QRFY_FString> Metadata;
        // Private in its Blueprint: declared in the protected section.
        bool IsPrivate = false;
        QRFY_TArray<ParameterDependency> Dependencies;
        // Present for a delegate-typed property; the delegate type is declared from it.
        std::optional<DelegateArgs> Delegate;
        bool IsReplicated = false;
        QRFY_FString RepNotifyFunction;
        // 0 for none.
        int32_t ReplicationCondition = 0;
    };

    // One parameter or return value; of the property part only the name, type, default, specifiers and metadata
    // are used.
    struct FunctionParameterArgs : PropertyArgs
    {
        bool IsConst = false;
        bool IsReference = false;
        QRFY_TArray<ParameterDependency> ParameterDependencies;
        // Joined into "UPARAM(...)".
        QRFY_TArray<QRFY_FString> UParamSpecifiers;
    };

    // One function.
    struct FunctionArgs
    {
        QRFY_FString Name;
        // The function kind of the context; 2 is an interface implementation.
        int32_t Kind = 0;
        QRFY_TArray<FunctionParameterArgs> Parameters;
        std::optional<FunctionParameterArgs> ReturnValue;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<QRFY_FString> Metadata;
        // Parameter names for "AutoCreateRefTerm".
        QRFY_TArray<QRFY_FString> AutoCreateRefTermNames;
        // 0 public, 1 protected, 2 private.
        uint8_t Access = 0;
        // The record that holds the function, when it is a class or an interface; not owned.
        ClassArgs* OwnerClass = nullptr;
        InterfaceArgs* OwnerInterface = nullptr;
        // A "_Deprecated" copy made by the class emitter.
        bool IsDeprecatedCopy = false;
        bool IsNetFunction = false;
        bool HasValidation = false;
        // A component event is bound to the function.
        bool IsBoundToComponentEvent = false;
    };

    // One implemented interface of a class.
    struct ImplementedInterface
    {
        // The name written in the base list.
        QRFY_FString Name;
        ParameterDependency Dependency;
    };

    // A component's event bound to a function of the class.
    struct ComponentDelegateBinding
    {
        QRFY_FString DelegateName;
        // An element of the class's Functions; not owned.
        FunctionArgs* Function = nullptr;
    };

    // One component of the class; its first seven fields mirror the component context.
    struct ComponentArgs
    {
        QRFY_FString VariableName;
        // The subobject name.
        QRFY_FString ComponentName;
        QRFY_FString ComponentClass;
        bool IsSceneComponent = false;
        // The parent expression; "None" for the root component.
        QRFY_FString Parent;
        // "None" for none.
        QRFY_FString Socket;
        QRFY_FTransform RelativeTransform;
        QRFY_TArray<ComponentDelegateBinding> Bindings;
    };

    // A delegate property of the class whose event is bound to one of its functions; both point into the same
    // ClassArgs.
    struct DelegateBinding
    {
        PropertyArgs* Property = nullptr;
        FunctionArgs* Function = nullptr;
    };

    // One Blueprint class.
    struct ClassArgs
    {
        QRFY_FString ClassName;
        QRFY_FString ParentClassName;
        ParameterDependency ParentDependency;
        QRFY_FString Tooltip;
        // The output's module and the path of its build-rules file.
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<ImplementedInterface> Interfaces;
        QRFY_TArray<QRFY_FString> Metadata;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<FunctionArgs> Functions;
        QRFY_TArray<PropertyArgs> Properties;
        QRFY_TArray<ComponentArgs> Components;
        QRFY_TArray<DelegateBinding> DelegateBindings;
        // Merged into an existing native class.
        bool IsRequorify = false;
        // The constructor form of the parent's header; 2 takes an FObjectInitializer.
        int32_t ParentConstructorKind = 0;
    };

    struct InterfaceArgs
    {
        QRFY_FString Name;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<FunctionArgs> Functions;
    };

    struct EnumArgs
    {
        QRFY_FString Name;
        QRFY_TArray<EnumValueInfo> Values;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<QRFY_FString> Metadata;
    };

    struct StructArgs
    {
        QRFY_FString Name;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<PropertyArgs> Properties;
        // The parent struct's C++ name ("FTableRowBase" for a data-table row struct); empty for none.
        QRFY_FString ParentName;
        ParameterDependency ParentDependency;
    };
};
} // namespace Quorify
