#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Foundation/BoxedOptional.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
struct FunctionParameterConversionContext;

// One member property of a generated type (a Blueprint variable or a struct member): its C++ name and type text,
// specifiers, metadata, default initialiser, replication and the types it depends on. The parameter context
// extends it; both fill and rebuild their type text through the virtual operations.
struct FieldConversionContext : BaseConversionContext
{
    FieldConversionContext();
    FieldConversionContext(const FieldConversionContext& Other);
    FieldConversionContext(FieldConversionContext&& Other) noexcept;
    FieldConversionContext& operator=(const FieldConversionContext& Other);
    FieldConversionContext& operator=(FieldConversionContext&& Other) noexcept;
    ~FieldConversionContext() override;

    // Fills the context from the property; DefaultValue is the host's exported default text, Owner the object
    // that declares the property.
    virtual void FillFrom(std::shared_ptr<const IQCW_FProperty> InProperty, const QRFY_FString& InDefaultValue,
                          const IQCW_UObject& Owner);
    // Rebuilds CppType from TypeDependencies once the run has resolved the dependencies that were unresolved at
    // fill time (container types are rebuilt whole, a wrapped type keeps its wrapper).
    virtual void ResolveTypeText();

    // The C++ type text of a byte property that holds the enum ("TEnumAsByte<E>" for the engine's old enums).
    QRFY_FString GetEnumCppType(std::shared_ptr<const IQCW_UEnum> Enum) const;
    // Appends the interface part to Field's CppType: "<IName>" alone, or wrapped into CompoundType (a container's
    // extended type text such as "<FName,TScriptInterface>") when that is given.
    static void FillFromInterfaceProperty(FieldConversionContext& Field,
                                          std::shared_ptr<const IQCW_FInterfaceProperty> InterfaceProperty,
                                          const QRFY_FString& CompoundType);

    // The flags and numbers first: they take the room the base leaves after its own (contexts are many).
    bool IsMulticastDelegate = false;
    bool IsReplicated = false;
    // The host's replication condition, unchanged.
    int32_t ReplicationCondition = 0;
    // C++ identifier of the member.
    QRFY_FString QuorifiedName;
    // C++ type text of the member.
    QRFY_FString CppType;
    // Before the fill the host's default text; after it the C++ initialiser (empty: none).
    QRFY_FString DefaultValue;
    QRFY_TArray<QRFY_FString> PropertySpecifiers;
    QRFY_TArray<QRFY_FString> MetaSpecifiers;
    std::shared_ptr<const IQCW_FProperty> Property;
    // The types the member's type names, in the order the fill adds them.
    QRFY_TArray<TypeDependencyInfo> TypeDependencies;
    // Metadata entries of the multicast delegate's signature function.
    QRFY_TArray<QRFY_FString> SignatureMetaSpecifiers;
    // One parameter context per property of the multicast delegate's signature.
    QRFY_TArray<FunctionParameterConversionContext> SignatureParameters;
    // C++ identifier of the replication-notify function; empty when there is none.
    QRFY_FString RepNotifyFunctionName;
    // The host's name of the property.
    QRFY_FString PropertyName;
    // The host's authored name of the property.
    QRFY_FString AuthoredName;
    // The host's default text when it cannot be read, and why in the user's words (none when it was read): the field then has no
    // initialiser, and the context that owns it names it so that its asset is not converted. Boxed: contexts are many,
    // and few have one.
    struct FUnreadableDefault
    {
        QRFY_FString Text;
        std::wstring Cause;
    };
    BoxedOptional<FUnreadableDefault> UnreadableDefault;

private:
    // The kind step of the fill, by kind of property (FieldConversionContext_Kinds.cpp and
    // FieldConversionContext_Containers.cpp).
    void FillFromKind(const IQCW_UObject& Owner);
    void FillFromEnumProperty(const IQCW_FEnumProperty& EnumProperty);
    void FillFromMulticastDelegate(const IQCW_FMulticastDelegateProperty& Delegate, const IQCW_UObject& Owner);
    void FillFromNumeric();
    void FillFromByteEnum(const std::shared_ptr<IQCW_UEnum>& Enum);
    void FillFromObjectReference(const IQCW_FObjectPropertyBase& Reference, const IQCW_UObject& Owner);
    void FillFromArray(const IQCW_FArrayProperty& Array);
    void FillFromMap(const IQCW_FMapProperty& Map);
    void FillFromSet(const IQCW_FSetProperty& Set);
    // Appends a record for the type with that container argument index (1: the value of a map); a native type whose
    // header is not found is recorded so (TypeDependencyInfo::HeaderNotFound), not refused.
    void AddTypeDependency(std::shared_ptr<IQCW_UField> Type, int32_t ContainerArgumentIndex);
    // The default text formatted for the property (ContextHelpers::FormatDefaultValueFor with these inner properties
    // and manager); a text that cannot be read gives no initialiser and is kept in UnreadableDefault.
    QRFY_FString FormatDefault(std::shared_ptr<const IQCW_FProperty> First,
                               std::shared_ptr<const IQCW_FProperty> Second,
                               const ConversionContextManager* WithManager);
    // The default text formatted for the property alone, without a manager.
    QRFY_FString FormatPlainDefault();
};

// One parameter or return value of a function, or one parameter of a delegate signature.
struct FunctionParameterConversionContext : FieldConversionContext
{
    FunctionParameterConversionContext();
    FunctionParameterConversionContext(const FunctionParameterConversionContext& Other);
    FunctionParameterConversionContext(FunctionParameterConversionContext&& Other) noexcept;
    FunctionParameterConversionContext& operator=(const FunctionParameterConversionContext& Other);
    FunctionParameterConversionContext& operator=(FunctionParameterConversionContext&& Other) noexcept;
    ~FunctionParameterConversionContext() override;

    void FillFrom(std::shared_ptr<const IQCW_FProperty> InProperty, const QRFY_FString& InDefaultValue,
                  const IQCW_UObject& Owner) override;
    void ResolveTypeText() override;

    // Rewrites TObjectPtr wrappers to raw pointers when the property, or an element, key or value of it, is an
    // object reference; true when it did.
    bool ReplaceObjectPtrs(std::shared_ptr<const IQCW_FProperty> InProperty);
    // Every "TObjectPtr<T>" in CppType becomes "T*"; true when CppType held one.
    bool ReplaceObjectPtrsInCppType();

    bool IsConst = false;
    bool IsReference = false;
    bool IsConstFixed = false;
    bool IsReferenceFixed = false;
    QRFY_TArray<QRFY_FString> ParamSpecifiers;
    QRFY_FString DisplayName;
};
} // namespace Quorify
