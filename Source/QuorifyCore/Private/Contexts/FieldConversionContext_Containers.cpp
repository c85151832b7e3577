// The type text and type dependencies of array, map and set fields, from their element, key and value properties.

#include "Contexts/FieldConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <memory>
#include <string>

namespace Quorify
{
namespace
{
// The enum of a byte property that holds one, else empty.
std::shared_ptr<IQCW_UEnum> ByteEnumOf(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    // The cast yields null for every property that is not a byte property, so only a byte property
    // with an attached enum returns one; integers, structs and enum properties all give empty.
    const auto Byte = std::dynamic_pointer_cast<const IQCW_FByteProperty>(Property);
    return Byte ? Byte->GetEnum() : nullptr;
}

// A hard object reference; class references have their own type text.
bool IsHardObjectReference(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    // The second cast keeps class properties that also pass the object-property cast out of the
    // TObjectPtr path in FillFromArray.
    return std::dynamic_pointer_cast<const IQCW_FObjectProperty>(Property) &&
           !std::dynamic_pointer_cast<const IQCW_FClassProperty>(Property);
}

// The type text of a container's element, key or value: its generated name where the run converts the type.
QRFY_FString ElementCppType(const ConversionContextManager& Manager,
                            const std::shared_ptr<const IQCW_FProperty>& Element, QRFY_FString& OutExtendedCppType)
{
    // OutExtendedCppType receives the template-argument part of the element's text. The plain part
    // is then looked up in the manager, which gives the generated name for a converted type and
    // otherwise returns the text unchanged.
    const QRFY_FString TypeText =
        ContextHelpers::GetCppTypeNameFromProperty(Element, &OutExtendedCppType, 0, false, QRFY_FString());
    return Manager.GetQuorifiedTypeNameOrSelf(TypeText);
}
} // namespace

// CppType already holds the outer text set by FillFrom (such as "TArray"), and this step appends
// the "<...>" part. After that it strips the "_C" suffix of generated classes and records the
// element type as a dependency.
void FieldConversionContext::FillFromArray(const IQCW_FArrayProperty& Array)
{
    const std::shared_ptr<const IQCW_FProperty> Inner = Array.GetInner();
    if (!Inner)
    {
        ReportAndThrow<FieldConversionContextException>(L"ArrayProperty, %s returned a null inner property",
                                                        Array.GetName().c_str());
    }

    QRFY_FString InnerExtendedCppType;
    const QRFY_FString InnerCppType = ElementCppType(*Manager, Inner, InnerExtendedCppType);
    std::wstring ActualExtendedCppType;
    // The array's extended text is built from the mapped element text rather than the host's own,
    // so a converted element type appears under its generated name.
    Array.GetCPPTypeCustom(&ActualExtendedCppType, 0, InnerCppType, InnerExtendedCppType);

    // The element property and the manager go to the formatter so that element defaults are read
    // by element type. An unreadable text leaves DefaultValue empty and the type text is still
    // built.
    DefaultValue = FormatDefault(Inner, nullptr, Manager);

    if (const auto InnerInterface = std::dynamic_pointer_cast<const IQCW_FInterfaceProperty>(Inner))
    {
        // The extended text becomes CompoundType, so its outer brackets are stripped and
        // rewrapped: "<TScriptInterface>" gives "TScriptInterface<IMy>", appended as
        // "<TScriptInterface<IMy>>".
        FillFromInterfaceProperty(*this, InnerInterface, QRFY_FString(ActualExtendedCppType));
    }
    else if (const std::shared_ptr<IQCW_UEnum> Enum = ByteEnumOf(Inner))
    {
        CppType.Appendf(L"<%s>", *GetEnumCppType(Enum));
    }
    else if (IsHardObjectReference(Inner))
    {
        // LeftChop(1) drops the trailing "*" of the element's pointer text: "AActor*" becomes
        // "TObjectPtr<AActor>", which is appended as "<TObjectPtr<AActor>>".
        CppType.Appendf(L"<%s>", *QRFY_FString::Printf(L"TObjectPtr<%s>", *InnerCppType.LeftChop(1)));
    }
    else
    {
        CppType.Append(QRFY_FString(ActualExtendedCppType));
    }

    // Only the pointer form directly before ">" is rewritten: "<AMyBP_C*>" becomes "<AMyBP*>".
    if (!Inner->IsNative())
    {
        CppType.ReplaceInline(L"_C*>", L"*>", ESearchCase::CaseSensitive);
    }
    if (std::shared_ptr<IQCW_UField> TypeField = ContextHelpers::GetPropertyTypeField(*Inner))
    {
        AddTypeDependency(std::move(TypeField), 0);
    }
}

void FieldConversionContext::FillFromMap(const IQCW_FMapProperty& Map)
{
    const std::shared_ptr<const IQCW_FProperty> KeyProperty = Map.GetKeyProp();
    if (!KeyProperty)
    {
        ReportAndThrow<FieldConversionContextException>(L"MapProperty, %s returned a null key property",
                                                        Map.GetName().c_str());
    }
    const std::shared_ptr<const IQCW_FProperty> ValueProperty = Map.GetValueProp();
    if (!ValueProperty)
    {
        ReportAndThrow<FieldConversionContextException>(L"MapProperty, %s returned a null value property",
                                                        Map.GetName().c_str());
    }

    QRFY_FString KeyExtendedCppType;
    QRFY_FString KeyCppType = ElementCppType(*Manager, KeyProperty, KeyExtendedCppType);
    // If the manager maps the key text to empty, the host's own C++ type is used instead. Its call
    // also writes the extended text straight into KeyExtendedCppType.
    if (KeyCppType.IsEmpty())
    {
        KeyCppType = QRFY_FString(KeyProperty->GetCPPType(&KeyExtendedCppType.GetData(), 0));
    }
    QRFY_FString ValueExtendedCppType;
    QRFY_FString ValueCppType = ElementCppType(*Manager, ValueProperty, ValueExtendedCppType);
    if (ValueCppType.IsEmpty())
    {
        ValueCppType = QRFY_FString(ValueProperty->GetCPPType(&ValueExtendedCppType.GetData(), 0));
    }

    std::wstring ActualExtendedCppType;
    Map.GetCPPTypeCustom(&ActualExtendedCppType, 0, KeyCppType, KeyExtendedCppType, ValueCppType,
                         ValueExtendedCppType);

    // The key goes in as the first inner property and the value as the second, so the formatter
    // can read each half of a map entry by its own type.
    DefaultValue = FormatDefault(KeyProperty, ValueProperty, Manager);

    const std::shared_ptr<IQCW_UEnum> KeyEnum = ByteEnumOf(KeyProperty);
    const std::shared_ptr<IQCW_UEnum> ValueEnum = ByteEnumOf(ValueProperty);
    // A value interface takes precedence over byte enums. The comma spacing turns
    // "<FName,TScriptInterface<IX>>" into "<FName, TScriptInterface<IX>>".
    if (const auto ValueInterface = std::dynamic_pointer_cast<const IQCW_FInterfaceProperty>(ValueProperty))
    {
        FillFromInterfaceProperty(*this, ValueInterface, QRFY_FString(ActualExtendedCppType));
        CppType.ReplaceInline(L",", L", ", ESearchCase::IgnoreCase);
    }
    else if (KeyEnum || ValueEnum)
    {
        // Here the text is rebuilt from the plain key and value texts rather than the extended
        // one; for example an FName key with an old-style value enum gives "<FName,
        // TEnumAsByte<EOld>>".
        CppType.Appendf(L"<%s, %s>", *(KeyEnum ? GetEnumCppType(KeyEnum) : KeyCppType),
                        *(ValueEnum ? GetEnumCppType(ValueEnum) : ValueCppType));
    }
    else
    {
        QRFY_FString Extended(ActualExtendedCppType);
        Extended.ReplaceInline(L",", L", ", ESearchCase::IgnoreCase);
        CppType.Append(Extended);
    }

    // The key is followed by a comma, so its pattern ends in ","; the comma-space rewrite above
    // leaves "_C*," intact.
    if (!KeyProperty->IsNative())
    {
        CppType.ReplaceInline(L"_C*,", L"*,", ESearchCase::CaseSensitive);
    }
    if (!ValueProperty->IsNative())
    {
        CppType.ReplaceInline(L"_C*>", L"*>", ESearchCase::CaseSensitive);
    }
    // Argument index 0 marks the key's type and 1 the value's, so the two dependency records stay
    // distinguishable.
    if (std::shared_ptr<IQCW_UField> KeyField = ContextHelpers::GetPropertyTypeField(*KeyProperty))
    {
        AddTypeDependency(std::move(KeyField), 0);
    }
    if (std::shared_ptr<IQCW_UField> ValueField = ContextHelpers::GetPropertyTypeField(*ValueProperty))
    {
        AddTypeDependency(std::move(ValueField), 1);
    }
}

void FieldConversionContext::FillFromSet(const IQCW_FSetProperty& Set)
{
    const std::shared_ptr<const IQCW_FProperty> Element = Set.GetElementProp();
    if (!Element)
    {
        ReportAndThrow<FieldConversionContextException>(L"SetProperty, %s returned a null element property",
                                                        Set.GetName().c_str());
    }

    QRFY_FString InnerExtendedCppType;
    const QRFY_FString InnerCppType = ElementCppType(*Manager, Element, InnerExtendedCppType);
    // A set of byte enums is written from GetEnumCppType; every other element kind uses the set's
    // extended text.
    if (const std::shared_ptr<IQCW_UEnum> Enum = ByteEnumOf(Element))
    {
        CppType.Appendf(L"<%s>", *GetEnumCppType(Enum));
    }
    else
    {
        std::wstring ActualExtendedCppType;
        Set.GetCPPTypeCustom(&ActualExtendedCppType, 0, InnerCppType, InnerExtendedCppType);
        CppType.Append(QRFY_FString(ActualExtendedCppType));
    }

    DefaultValue = FormatDefault(Element, nullptr, Manager);

    if (!Element->IsNative())
    {
        CppType.ReplaceInline(L"_C*>", L"*>", ESearchCase::CaseSensitive);
    }
    if (std::shared_ptr<IQCW_UField> TypeField = ContextHelpers::GetPropertyTypeField(*Element))
    {
        AddTypeDependency(std::move(TypeField), 0);
    }
}
} // namespace Quorify
