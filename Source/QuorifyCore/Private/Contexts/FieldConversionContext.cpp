// Filling a field's conversion context from a property: names, type text, specifiers, replication and default value.

#include "Contexts/FieldConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/DefaultValueRefusals.h"
#include "Contexts/MemberDefaults.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <utility>

namespace Quorify
{
namespace
{
// C++ forms of the engine's enums (IQCW_UEnum::GetCppForm).
constexpr uint8_t RegularEnumForm = 0;
constexpr uint8_t NamespacedEnumForm = 1;
} // namespace

// Out of line: the members hold a sequence of the derived parameter context.
FieldConversionContext::FieldConversionContext() = default;
FieldConversionContext::FieldConversionContext(const FieldConversionContext&) = default;
FieldConversionContext::FieldConversionContext(FieldConversionContext&&) noexcept = default;
FieldConversionContext& FieldConversionContext::operator=(const FieldConversionContext&) = default;
FieldConversionContext& FieldConversionContext::operator=(FieldConversionContext&&) noexcept = default;
FieldConversionContext::~FieldConversionContext() = default;

void FieldConversionContext::FillFrom(std::shared_ptr<const IQCW_FProperty> InProperty,
                                      const QRFY_FString& InDefaultValue, const IQCW_UObject& Owner)
{
    QuorifiedName = ContextHelpers::GetCppPropertyName(*InProperty, 0, false);
    if (QuorifiedName.IsEmpty())
    {
        ReportAndThrow<FieldConversionContextException>(L"Received empty Quorified type name for field, %s",
                                                        InProperty->GetName().c_str());
    }

    PropertyName = QRFY_FString(InProperty->GetName());
    AuthoredName = QRFY_FString(InProperty->GetAuthoredName());
    CppType = QRFY_FString(InProperty->GetCPPType(nullptr, 0));
    CppType.RemoveWhitespace();
    PropertySpecifiers = ContextHelpers::GetPropertySpecifiers(*InProperty, Owner, Manager);
    MetaSpecifiers = ContextHelpers::GetMetaDataSpecifiers(InProperty);

    // Recorded before the kind step: struct default formatting reads the raw text back by property.
    Manager->AddQuorifiedVariableName(PropertyName, QuorifiedName);
    Manager->SetPropertyDefaultValue(InProperty, InDefaultValue);

    QRFY_TArray<QRFY_FString> CategoryKey;
    CategoryKey.Add(QRFY_FString(L"Category"));
    ContextHelpers::MoveMetadataSpecifiers(CategoryKey, MetaSpecifiers, PropertySpecifiers);

    Property = InProperty;

    if (InProperty->HasAnyPropertyFlags(PropertyFlags::Net))
    {
        IsReplicated = true;
        ReplicationCondition = InProperty->GetBlueprintReplicationCondition();
        if (InProperty->HasAnyPropertyFlags(PropertyFlags::RepNotify))
        {
            RepNotifyFunctionName = ContextHelpers::EnsureUniqueCppIdentifier(
                QRFY_FString(InProperty->GetRepNotifyFunc()), false, nullptr, 0);
        }
    }

    DefaultValue = InDefaultValue;
    // A default text refused on the way is reported with the asset and the variable it belongs to.
    const std::shared_ptr<IQCW_UPackage> Package = Owner.GetPackage();
    const DefaultValueRefusals::FScope Refusals(Package ? Package->GetName() : Owner.GetName(), PropertyName.GetData());
    FillFromKind(Owner);
}

QRFY_FString FieldConversionContext::GetEnumCppType(std::shared_ptr<const IQCW_UEnum> Enum) const
{
    QRFY_FString EnumTypeName = Manager->GetQuorifiedTypeName(Enum);
    if (!Enum->IsNative())
    {
        return EnumTypeName;
    }
    switch (Enum->GetCppForm())
    {
    case RegularEnumForm:
        return QRFY_FString::Printf(L"TEnumAsByte<%s>", *EnumTypeName);
    case NamespacedEnumForm:
        return QRFY_FString::Printf(L"TEnumAsByte<%s::Type>", *EnumTypeName);
    default:
        return EnumTypeName;
    }
}

void FieldConversionContext::FillFromInterfaceProperty(FieldConversionContext& Field,
                                                       std::shared_ptr<const IQCW_FInterfaceProperty> InterfaceProperty,
                                                       const QRFY_FString& CompoundType)
{
    const std::shared_ptr<IQCW_UClass> InterfaceClass = InterfaceProperty->GetInterfaceClass();
    if (!InterfaceClass)
    {
        ReportAndThrow<FieldConversionContextException>(L"InterfaceProperty, %s returned a null interface class",
                                                        InterfaceProperty->GetName().c_str());
    }

    const bool bNative = InterfaceClass->IsNative();
    QRFY_FString InterfaceCPPName = bNative ? ContextHelpers::GetCppTypeName(InterfaceClass, 0, false)
                                            : Field.Manager->GetQuorifiedTypeName(InterfaceClass);
    // Members are typed with the interface's "I" class, not its "U" class.
    if (InterfaceCPPName[0] == L'U')
    {
        InterfaceCPPName[0] = L'I';
    }

    if (CompoundType.IsEmpty())
    {
        Field.CppType.Appendf(L"<%s>", *InterfaceCPPName);
    }
    else
    {
        QRFY_FString Inner;
        if (CompoundType.StartsWith(L"<", ESearchCase::CaseSensitive) &&
            CompoundType.EndsWith(L">", ESearchCase::CaseSensitive))
        {
            Inner = CompoundType.Mid(1, CompoundType.Len() - 2);
        }
        Inner.Appendf(L"<%s>", *InterfaceCPPName);
        Field.CppType.Appendf(L"<%s>", *Inner);
    }

    if (!bNative)
    {
        Field.CppType.ReplaceInline(L"_C*>", L"*>", ESearchCase::CaseSensitive);
        Field.CppType.ReplaceInline(L"_C>", L">", ESearchCase::CaseSensitive);
    }
}

void FieldConversionContext::AddTypeDependency(std::shared_ptr<IQCW_UField> Type, int32_t ContainerArgumentIndex)
{
    // A native type whose header is not found is kept so: the context that owns the member names it, with the member.
    TypeDependencies.AddDefaulted_GetRef().FillFrom(std::move(Type), ContainerArgumentIndex, true);
}

QRFY_FString FieldConversionContext::FormatDefault(std::shared_ptr<const IQCW_FProperty> First,
                                                   std::shared_ptr<const IQCW_FProperty> Second,
                                                   const ConversionContextManager* WithManager)
{
    try
    {
        return ContextHelpers::FormatDefaultValueFor(DefaultValue, Property, std::move(First), std::move(Second),
                                                     WithManager);
    }
    // A text the readers cannot take apart (or that runs past its own end) is one the user can fix in the editor: it
    // keeps only this field's asset from being converted. The user is told why in words of the text, never in the
    // reader's own (which the crash report and the log keep).
    catch (const UnreadableDefaultException& Failure)
    {
        UnreadableDefault.emplace(FUnreadableDefault{DefaultValue, Failure.Reason});
    }
    catch (const ContextHelperException&)
    {
        UnreadableDefault.emplace(FUnreadableDefault{DefaultValue, UnreadableDefaultText});
    }
    catch (const QRFY_FStringException&)
    {
        UnreadableDefault.emplace(FUnreadableDefault{DefaultValue, UnreadableDefaultText});
    }
    return QRFY_FString();
}

QRFY_FString FieldConversionContext::FormatPlainDefault()
{
    return FormatDefault(nullptr, nullptr, nullptr);
}
} // namespace Quorify
