/*
 * Builds the C++ spelling of a property record's type from its kind and the type objects it links
 * to weakly, such as "int32", "UTexture*" or "TSubclassOf<AActor>". Containers and interfaces
 * split their spelling into a base name, which is returned, and an extended part in angle
 * brackets, which goes to the caller's out string. Element texts come from calling
 * PropertyTypeText again on the inner records. The array, set and map GetCPPTypeCustom overrides
 * take element texts from the caller instead of reading them from the records.
 */
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

namespace StandIn
{
namespace
{
// "<prefix><name>" of a class or struct, empty for none.
std::wstring TypeName(const std::shared_ptr<EngineObject>& Type)
{
    // Any type that is not a struct record, such as an enum or an expired link, gives an empty
    // name.
    const auto* Struct = dynamic_cast<const StructRecord*>(Type.get());
    return Struct ? Struct->EffectivePrefix() + Struct->Name : std::wstring();
}

// The referenced class in a template ("TWeakObjectPtr<UTexture>"); empty when there is no class.
std::wstring Template(const wchar_t* Name, const std::shared_ptr<EngineObject>& Class)
{
    const std::wstring Argument = TypeName(Class);
    // With "TSoftObjectPtr" and a class whose name is "UTexture" after its prefix, the result is
    // "TSoftObjectPtr<UTexture>"; with no usable class, the result is empty rather than
    // "TSoftObjectPtr<>".
    return Argument.empty() ? std::wstring() : Name + (L"<" + Argument + L">");
}

// The element part of a container, with the element's own element part.
std::wstring ElementText(const std::shared_ptr<PropertyRecord>& Element)
{
    if (!Element)
    {
        return std::wstring();
    }
    std::wstring Extended;
    // A nested container keeps its brackets: an inner array of int32 gives "TArray" plus
    // "<int32>", so the element text is "TArray<int32>".
    return PropertyTypeText(*Element, &Extended) + Extended;
}

std::wstring ContainerText(const wchar_t* Name, std::wstring Extended, std::wstring* OutExtendedTypeText)
{
    // With no out string, the extended part is dropped and only the bare name, such as "TArray",
    // is returned.
    if (OutExtendedTypeText != nullptr)
    {
        *OutExtendedTypeText = std::move(Extended);
    }
    return Name;
}

std::wstring EnumText(const std::shared_ptr<EngineObject>& Type, bool bAsByte)
{
    const auto* Enum = dynamic_cast<const EnumRecord*>(Type.get());
    if (Enum == nullptr)
    {
        // A byte property with no enum is a plain "uint8"; an enum property with no enum is empty.
        return bAsByte ? L"uint8" : std::wstring();
    }
    // A byte property whose enum has CppForm 2, and every enum property, gives the enum's bare
    // name.
    if (!bAsByte || Enum->CppForm == 2)
    {
        return Enum->Name;
    }
    // CppForm 1 spells the type "TEnumAsByte<E::Type>"; any other form spells it "TEnumAsByte<E>".
    return L"TEnumAsByte<" + Enum->Name + (Enum->CppForm == 1 ? L"::Type>" : L">");
}

// Delegate types are named after their signature function ("OnHit__DelegateSignature" gives "FOnHit").
std::wstring DelegateText(const std::shared_ptr<EngineObject>& Signature)
{
    if (!Signature)
    {
        return std::wstring();
    }
    std::wstring Name = Signature->Name;
    const std::wstring Suffix = L"__DelegateSignature";
    // The suffix is stripped only when something is left: a name that is exactly
    // "__DelegateSignature" gives "F__DelegateSignature".
    if (Name.size() > Suffix.size() && Name.ends_with(Suffix))
    {
        Name.resize(Name.size() - Suffix.size());
    }
    return L"F" + Name;
}
} // namespace

std::wstring PropertyTypeText(const PropertyRecord& Record, std::wstring* OutExtendedTypeText)
{
    // An expired or empty type link gives a null Type, so every kind that needs a type then spells
    // as empty text.
    const std::shared_ptr<EngineObject> Type = Record.TypeObject.lock();
    switch (Record.Kind)
    {
    case EPropertyKind::Bool:
        return L"bool";
    case EPropertyKind::Byte:
        return EnumText(Type, true);
    case EPropertyKind::Int:
        return L"int32";
    case EPropertyKind::Int64:
        return L"int64";
    case EPropertyKind::Float:
        return L"float";
    case EPropertyKind::Double:
        return L"double";
    case EPropertyKind::Enum:
        return EnumText(Type, false);
    case EPropertyKind::Name:
        return L"FName";
    case EPropertyKind::Str:
        return L"FString";
    case EPropertyKind::Text:
        return L"FText";
    case EPropertyKind::Object: {
        const std::wstring Class = TypeName(Type);
        // No "*" is added to an empty class name, so an unknown class gives empty text rather than
        // "*".
        return Class.empty() ? Class : Class + L"*";
    }
    case EPropertyKind::Class: {
        const std::shared_ptr<EngineObject> MetaClass = Record.MetaClass.lock();
        // Without a meta class the type is a plain "UClass*"; a meta class that is not a struct
        // record gives empty text through Template.
        return MetaClass ? Template(L"TSubclassOf", MetaClass) : std::wstring(L"UClass*");
    }
    case EPropertyKind::WeakObject:
        return Template(L"TWeakObjectPtr", Type);
    case EPropertyKind::SoftObject:
        return Template(L"TSoftObjectPtr", Type);
    case EPropertyKind::SoftClass:
        return Template(L"TSoftClassPtr", Record.MetaClass.lock());
    case EPropertyKind::Interface:
        // As the engine: the interface's "I" class is the extended part.
        return Type ? ContainerText(L"TScriptInterface", L"<I" + Type->Name + L">", OutExtendedTypeText)
                    : std::wstring();
    case EPropertyKind::Struct:
        return TypeName(Type);
    case EPropertyKind::Delegate:
    case EPropertyKind::MulticastDelegate:
        return DelegateText(Type);
    case EPropertyKind::Array:
        // The element is spelled in full, with its own extended part, inside the brackets; a
        // missing Inner leaves "<>".
        return ContainerText(L"TArray", L"<" + ElementText(Record.Inner) + L">", OutExtendedTypeText);
    case EPropertyKind::Set:
        return ContainerText(L"TSet", L"<" + ElementText(Record.Inner) + L">", OutExtendedTypeText);
    case EPropertyKind::Map:
        // Inner is the key and Value is the value, for example "TMap" plus "<FName,int32>".
        return ContainerText(L"TMap", L"<" + ElementText(Record.Inner) + L"," + ElementText(Record.Value) + L">",
                             OutExtendedTypeText);
    }
    // A kind that none of the cases handles gives empty text.
    return std::wstring();
}
// Containers put the element texts the caller gives into their extended part.

std::wstring ArrayProperty::GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t,
                                             const std::wstring& InnerTypeText,
                                             const std::wstring& InnerExtendedTypeText) const
{
    // Unlike the record path, the inner text comes from the caller; for example "int32" with an
    // empty extended part gives "TArray" and "<int32>".
    return ContainerText(L"TArray", L"<" + InnerTypeText + InnerExtendedTypeText + L">", OutExtendedTypeText);
}

std::wstring SetProperty::GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t,
                                           const std::wstring& ElementTypeText,
                                           const std::wstring& ElementExtendedTypeText) const
{
    return ContainerText(L"TSet", L"<" + ElementTypeText + ElementExtendedTypeText + L">", OutExtendedTypeText);
}

std::wstring MapProperty::GetCPPTypeCustom(std::wstring* OutExtendedTypeText, uint32_t,
                                           const std::wstring& KeyTypeText, const std::wstring& KeyExtendedTypeText,
                                           const std::wstring& ValueTypeText,
                                           const std::wstring& ValueExtendedTypeText) const
{
    return ContainerText(L"TMap",
                         L"<" + KeyTypeText + KeyExtendedTypeText + L"," + ValueTypeText + ValueExtendedTypeText + L">",
                         OutExtendedTypeText);
}
} // namespace StandIn
