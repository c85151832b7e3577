#include "Foundation/CppNames.h"

#include "Foundation/CachedCast.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_Objects.h"
#include "QuorifyCoreExceptions.h"

#include <set>
#include <string>

namespace Quorify
{
bool IsCppKeyword(std::wstring_view Word)
{
    // The keywords of C++20 and the alternative tokens: no identifier may spell one.
    static const std::set<std::wstring_view> Keywords{
        L"alignas",      L"alignof",      L"and",         L"and_eq",       L"asm",
        L"auto",         L"bitand",       L"bitor",       L"bool",         L"break",
        L"case",         L"catch",        L"char",        L"char8_t",      L"char16_t",
        L"char32_t",     L"class",        L"compl",       L"concept",      L"const",
        L"consteval",    L"constexpr",    L"constinit",   L"const_cast",   L"continue",
        L"co_await",     L"co_return",    L"co_yield",    L"decltype",     L"default",
        L"delete",       L"do",           L"double",      L"dynamic_cast", L"else",
        L"enum",         L"explicit",     L"export",      L"extern",       L"false",
        L"float",        L"for",          L"friend",      L"goto",         L"if",
        L"inline",       L"int",          L"long",        L"mutable",      L"namespace",
        L"new",          L"noexcept",     L"not",         L"not_eq",       L"nullptr",
        L"operator",     L"or",           L"or_eq",       L"private",      L"protected",
        L"public",       L"register",     L"reinterpret_cast", L"requires", L"return",
        L"short",        L"signed",       L"sizeof",      L"static",       L"static_assert",
        L"static_cast",  L"struct",       L"switch",      L"template",     L"this",
        L"thread_local", L"throw",        L"true",        L"try",          L"typedef",
        L"typeid",       L"typename",     L"union",       L"unsigned",     L"using",
        L"virtual",      L"void",         L"volatile",    L"wchar_t",      L"while",
        L"xor",          L"xor_eq"};
    return Keywords.contains(Word);
}

const wchar_t* WhyNotCppIdentifier(std::wstring_view Text)
{
    if (Text.empty())
    {
        return L"it is empty";
    }
    for (const wchar_t Character : Text)
    {
        if (!IsCppIdentifierChar(Character))
        {
            return L"it may hold only ASCII letters, digits and underscores";
        }
    }
    if (Text[0] >= L'0' && Text[0] <= L'9')
    {
        return L"it cannot start with a digit";
    }
    if (IsCppKeyword(Text))
    {
        return L"it is a C++ keyword";
    }
    return nullptr;
}
const wchar_t* WhyNotFileName(std::wstring_view Text)
{
    for (const wchar_t Character : Text)
    {
        if (Character == L'"' || Character < 0x20 || Character == 0x7F)
        {
            return L"it holds a double quote or a control character";
        }
    }
    return nullptr;
}

QRFY_FString FilterCppIdentifierChars(const QRFY_FString& Name)
{
    std::wstring Filtered;
    for (const wchar_t Character : Name.GetData())
    {
        if (IsCppIdentifierChar(Character))
        {
            Filtered.push_back(Character);
        }
    }
    return QRFY_FString(std::move(Filtered));
}

void RemoveTrailingPf(QRFY_FString& Name)
{
    if (Name.EndsWith(L"__pf", ESearchCase::IgnoreCase))
    {
        Name.LeftChopInline(4);
    }
}

bool GetEngineCppTypeName(const std::shared_ptr<IQCW_UObject>& Object, bool InterfacePrefixI, QRFY_FString& OutName)
{
    QRFY_FString CppName;
    const std::shared_ptr<IQCW_UClass> AsClass = CachedPointerCast<IQCW_UClass>(Object);
    const std::shared_ptr<IQCW_UScriptStruct> AsScriptStruct = CachedPointerCast<IQCW_UScriptStruct>(Object);
    if (AsClass || AsScriptStruct)
    {
        if (AsClass && AsClass->IsInterface())
        {
            if (!AsClass->IsChildOfInterface())
            {
                ReportAndThrow<StructConversionContextException>(
                    L"Name generation was passed an interface that is not a proper child");
            }
            // Interfaces are neither cached nor numbered, so that the "I" and "U" types match each other exactly;
            // their names are still filtered to identifier characters.
            QRFY_FString InterfaceName = FilterCppIdentifierChars(QRFY_FString(AsClass->GetName()));
            if (InterfaceName.IsEmpty())
            {
                InterfaceName = QRFY_FString(InvalidCppIdentifierBase);
            }
            CppName = QRFY_FString::Printf(L"%s%s", InterfacePrefixI ? L"I" : L"U", *InterfaceName);
        }
        else
        {
            const std::shared_ptr<IQCW_UStruct> AsStruct = CachedPointerCast<IQCW_UStruct>(Object);
            if (!AsStruct)
            {
                ReportAndThrow<StructConversionContextException>(
                    L"Name generation was passed a struct that is not a proper child");
            }
            if (!AsStruct->IsNative())
            {
                return false;
            }
            // The struct's type prefix and its name; a host without a prefix text gives the name alone.
            const wchar_t* Prefix = AsStruct->GetPrefixCPP();
            CppName = QRFY_FString::Printf(L"%s%s", Prefix ? Prefix : L"", AsStruct->GetName().c_str());
        }
    }
    else if (Object->IsNative())
    {
        CppName = QRFY_FString(Object->GetName());
    }
    else
    {
        return false;
    }
    RemoveTrailingPf(CppName);
    OutName = std::move(CppName);
    return true;
}
} // namespace Quorify
