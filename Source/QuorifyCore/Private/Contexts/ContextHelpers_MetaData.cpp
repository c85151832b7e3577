// Turning host metadata into specifiers: renamed and refused keys, moved specifiers, GUID suffixes and escaped values.

#include "Contexts/ContextHelpers.h"

#include "Foundation/CppText.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <string>

namespace Quorify
{
namespace
{
// Length of the editor's GUID suffix of a struct member, and of that suffix with its underscore.
constexpr int32_t GuidLength = 32;
// With its underscore the suffix is 33 characters; ChopGuidInline uses the two lengths together.
constexpr int32_t GuidSuffixLength = GuidLength + 1;

// These four keys are the range keys. IsMetaDataValueValid keeps their values only when IsNumeric
// accepts them.
bool IsRangeKey(const std::wstring& Key)
{
    return Key == L"UIMin" || Key == L"UIMax" || Key == L"ClampMin" || Key == L"ClampMax";
}

// Keys are written into the generated macro as they are: only a plain name (identifier characters, and "." as in
// an enumerator's "Red.ToolTip") cannot close the macro's parentheses or quotes, or start a comment.
bool IsPlainMetaDataKey(const std::wstring& Key)
{
    // An empty key is refused, so every specifier that is built starts with at least one
    // character.
    if (Key.empty())
    {
        return false;
    }
    for (const wchar_t Character : Key)
    {
        // Any other character makes the whole entry be dropped. For example, "Red.ToolTip" passes,
        // while "A B" or "A=B" does not.
        if (!ContextHelpers::IsValidCppIdentifierChar(Character) && Character != L'.')
        {
            return false;
        }
    }
    return true;
}
} // namespace

QRFY_TArray<QRFY_FString> ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_FProperty> Property)
{
    // A null property yields an empty map and so no specifiers. With no owner given, no key is
    // refused as a parameter default.
    return GetMetaDataSpecifiers(Property ? Property->GetMetaDataMap() : FMetaDataMap(), nullptr);
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject> Object)
{
    const FMetaDataMap MetaData = GSharedHostEngine->GetMetaDataMap(Object);
    // The map is read on the line above, before Object is moved into the call, so the lookup still
    // sees the object.
    return GetMetaDataSpecifiers(MetaData, std::move(Object));
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetMetaDataSpecifiers(const FMetaDataMap& MetaData,
                                                                std::shared_ptr<const IQCW_UObject> Owner)
{
    QRFY_TArray<QRFY_FString> MetaDataStrings;
    for (const auto& [Key, Value] : MetaData)
    {
        // The engine renames some keys; "None" means the key stays.
        QRFY_FString CurrentKey(Key);
        const std::wstring NewKey = GSharedHostEngine->NormalizeMetaDataKey(Key);
        if (NewKey != GNoneName)
        {
            CurrentKey = QRFY_FString(NewKey);
        }

        // Both tests see the renamed key, so a key that is refused or a range key counts under its
        // new name.
        if (!IsMetaDataAllowed(CurrentKey, Owner) || !IsMetaDataValueValid(CurrentKey, Value))
        {
            continue;
        }
        if (!IsPlainMetaDataKey(CurrentKey.GetData()))
        {
            continue;
        }
        if (CurrentKey.GetData() == L"HideCategories")
        {
            continue;
        }
        // An empty value makes the key a bare flag specifier. The Tooltip and Category test
        // compares the key as it was read, before any renaming.
        if (Value.empty())
        {
            if (Key != L"Tooltip" && Key != L"Category")
            {
                MetaDataStrings.Add(CurrentKey);
            }
            continue;
        }
        // A non-empty value becomes Key="Value" after escaping, with line feeds dropped. For
        // example, ClampMin with value 10 gives ClampMin="10".
        const QRFY_FString Escaped =
            CppText::MetadataValue(QRFY_FString(Value), CppText::EMetadataLineBreaks::DropLineFeeds);
        MetaDataStrings.Add(QRFY_FString::Printf(L"%s=\"%s\"", *CurrentKey, *Escaped));
    }
    MetaDataStrings.RemoveAll([](const QRFY_FString& Entry) { return Entry.IsEmpty(); });
    return MetaDataStrings;
}

bool ContextHelpers::IsMetaDataAllowed(const QRFY_FString& Key, std::shared_ptr<const IQCW_UObject> Owner)
{
    // These two keys are refused whatever the owner is.
    if (Key.GetData() == L"ModuleRelativePath" || Key.GetData() == L"MakeStructureDefaultValue")
    {
        return false;
    }
    // A function's metadata also holds the defaults of its parameters, keyed by parameter name.
    if (const auto Function = std::dynamic_pointer_cast<const IQCW_UFunction>(Owner))
    {
        // The key is looked up as a property of the function. Only a property carrying the Parm
        // flag marks the key as a parameter default.
        const std::shared_ptr<IQCW_FProperty> Parameter = Function->FindPropertyByName(Key.GetData());
        if (Parameter && Parameter->HasAnyPropertyFlags(PropertyFlags::Parm))
        {
            return false;
        }
    }
    return true;
}

bool ContextHelpers::IsMetaDataValueValid(const std::wstring& Key, const std::wstring& Value)
{
    // Keys other than range keys accept any value, including an empty one.
    return IsRangeKey(Key) ? IsNumeric(Value) : true;
}

bool ContextHelpers::IsNumeric(const std::wstring& Text)
{
    if (Text.empty())
    {
        return false;
    }
    for (const wchar_t Character : Text)
    {
        // Only the digits 0 to 9 pass. A ClampMin of "-1" or "0.5" is therefore invalid, and that
        // entry is left out.
        if (Character < L'0' || Character > L'9')
        {
            return false;
        }
    }
    return true;
}

void ContextHelpers::MoveMetadataSpecifiers(const QRFY_TArray<QRFY_FString>& Keys, QRFY_TArray<QRFY_FString>& MetaData,
                                            QRFY_TArray<QRFY_FString>& Specifiers)
{
    // Keys are handled in order, and matching is a case-insensitive prefix test. So key "Foo"
    // matches both "Foo=\"1\"" and "foobar".
    for (int32_t KeyIndex = 0; KeyIndex < Keys.Num(); ++KeyIndex)
    {
        const QRFY_FString& Key = Keys[KeyIndex];
        const auto StartsWithKey = [&Key](const QRFY_FString& Entry) {
            return Entry.StartsWith(Key, ESearchCase::IgnoreCase);
        };
        if (const QRFY_FString* First = MetaData.FindByPredicate(StartsWithKey))
        {
            // Only the first match is copied into Specifiers. It is copied before RemoveAll runs,
            // because First points into MetaData, and every later match is simply discarded.
            Specifiers.Add(*First);
        }
        MetaData.RemoveAll(StartsWithKey);
    }
}

void ContextHelpers::ChopGuidInline(QRFY_FString& Name)
{
    // Names of 32 characters or fewer cannot carry the suffix and stay as they are.
    if (Name.Len() <= GuidLength)
    {
        return;
    }
    Name.LeftChopInline(GuidSuffixLength);
    // After the suffix is removed, the text up to the last remaining underscore is kept. For
    // example, "Speed_2" followed by "_" and 32 characters is 40 long, is chopped to "Speed_2",
    // and ends as "Speed". With no underscore, the chopped text stays.
    const int32_t LastUnderscore = Name.Find(L"_", ESearchCase::CaseSensitive, ESearchDir::FromEnd, Name.Len());
    if (LastUnderscore != -1)
    {
        Name.LeftInline(LastUnderscore);
    }
}

QRFY_FString ContextHelpers::ReplaceCharsWithEscapes(const std::wstring& Text)
{
    return CppText::StringLiteral(QRFY_FString(Text));
}
} // namespace Quorify
