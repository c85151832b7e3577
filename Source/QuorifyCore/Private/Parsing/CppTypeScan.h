#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorify
{
// The keywords a type definition may start with.
enum class ETypeKeyword : uint8_t
{
    ClassOrStruct,
    Class,
    Struct,
    // "enum", "enum class" or "enum struct".
    Enum
};

// Where a type is defined in C++ text. Positions index the text; npos where there is nothing.
struct FTypeDefinition
{
    // The keyword that starts the definition.
    std::size_t Keyword = std::wstring::npos;
    // The "{" of its body and the "}" that closes it (npos when the braces do not balance).
    std::size_t BodyOpen = std::wstring::npos;
    std::size_t BodyClose = std::wstring::npos;
};

// The first definition of the type Name (exact case) in Text: the keyword, at most one word before the name (an
// export macro such as "GAME_API"), the name, an optional "final", then a base clause (":", not "::") or the body's
// "{". Only code counts (not comments, literals or preprocessor lines), and only at namespace scope: a keyword
// inside parentheses (a macro's or a function's arguments) or inside any body other than a namespace's or a linkage
// block's is passed over, and so are forward declarations, elaborated type names ("class ADoor* Door"), template
// parameters ("template <class ADoor>") and a qualified name ("class ADoor::FInner"). False when there is none.
// One pass over the text.
bool FindTypeDefinition(const std::wstring& Text, const std::wstring& Name, ETypeKeyword Keyword, FTypeDefinition& Out);
} // namespace Quorify
