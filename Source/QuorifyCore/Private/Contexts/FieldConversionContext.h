#pragma once

#include "Contexts/BaseConversionContext.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>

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
    // Rebuilds CppType once the run has resolved the type dependencies that were unresolved at fill time.
    virtual void ResolveTypeText();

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
    bool IsMulticastDelegate = false;
    // Metadata entries of the multicast delegate's signature function.
    QRFY_TArray<QRFY_FString> SignatureMetaSpecifiers;
    // One parameter context per property of the multicast delegate's signature.
    QRFY_TArray<FunctionParameterConversionContext> SignatureParameters;
    bool IsReplicated = false;
    // C++ identifier of the replication-notify function; empty when there is none.
    QRFY_FString RepNotifyFunctionName;
    // The host's replication condition, unchanged.
    int32_t ReplicationCondition = 0;
    // The host's name of the property.
    QRFY_FString PropertyName;
    // The host's authored name of the property.
    QRFY_FString AuthoredName;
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

    bool IsConst = false;
    bool IsReference = false;
    bool IsConstFixed = false;
    bool IsReferenceFixed = false;
    QRFY_TArray<QRFY_FString> ParamSpecifiers;
    QRFY_FString DisplayName;
};
} // namespace Quorify
