#include "Foundation/CppNames.h"

#include <set>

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
        const bool Valid = (Character >= L'0' && Character <= L'9') || (Character >= L'A' && Character <= L'Z') ||
                           (Character >= L'a' && Character <= L'z') || Character == L'_';
        if (!Valid)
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
} // namespace Quorify
