#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// The keywords a type definition may start with.
enum class ETypeKeyword : uint8_t
{
    ClassOrStruct,
    Class,
    Struct,
    // "enum", "enum class" or "enum struct".
    Enum,
    // Any of them.
    Any
};

// Where a type is defined in C++ text. Positions index the text; npos where there is nothing.
struct FTypeDefinition
{
    // The keyword that starts the definition.
    std::size_t Keyword = std::wstring::npos;
    // The type's name in its head.
    std::size_t Name = std::wstring::npos;
    // The ":" that begins its base clause; npos when it has none.
    std::size_t BaseColon = std::wstring::npos;
    // The "{" of its body and the "}" that closes it (npos when the braces do not balance).
    std::size_t BodyOpen = std::wstring::npos;
    std::size_t BodyClose = std::wstring::npos;
    // The namespaces around the definition, outermost first; an unnamed namespace is an empty name. Linkage blocks
    // ("extern \"C++\" {") are no namespaces and are not listed.
    std::vector<std::wstring> Namespaces;
};

// The first definition of the type Name (exact case) in Text: the keyword, then what a head may hold before the name
// (export and other macros, a macro with arguments such as a deprecation macro, "alignas(...)", attributes
// "[[...]]"), the name, an optional "final", then a base clause (":", not "::") or the body's "{". Only code counts
// (not comments, literals, preprocessor lines or branches that "#if 0" disables), and only at namespace scope: a
// keyword inside parentheses (a macro's or a function's arguments) or inside any body other than a namespace's or a
// linkage block's is passed over, and so are forward declarations, elaborated type names ("class ADoor* Door"),
// template parameters ("template <class ADoor>") and a qualified name ("class ADoor::FInner"). False when there is
// none. One pass over the text.
bool FindTypeDefinition(const std::wstring& Text, const std::wstring& Name, ETypeKeyword Keyword, FTypeDefinition& Out);

// Type names to look for, compared exactly.
using FTypeNames = std::set<std::wstring, std::less<>>;

// What FindTypeDefinitionsOf finds of one name: its first two class or struct definitions and its first two enum
// definitions, in text order, and the keyword of the first head that names it but cannot be read (npos for none;
// looked for in the whole text, whether or not a definition is found).
struct FTypeDefinitions
{
    std::vector<FTypeDefinition> Classes;
    std::vector<FTypeDefinition> Enums;
    std::size_t UnreadableHead = std::wstring::npos;
};

// The definitions of every type named in Names, in one pass over the text: each as FindTypeDefinition finds the first
// (ETypeKeyword::Any), and the keyword of the first head that names it but cannot be read: "class" or "struct" at
// namespace scope, with the name as a word outside brackets, not followed by "*", "&", "::" or a parameter list, ending
// at a "{" (before any ";"), though no definition can be read from it ("class GAME_API ADoor SOME_MACRO : public
// AActor {"). A name without any is not listed. What is found of a name does not hang on the other names looked for: a
// head is read alike whichever of its words they are (a keyword in any class's base clause begins no head, a word after
// a name goes on as after a macro), and every name a head reads as a type's, other than the one it defines, has an
// unreadable head there.
std::map<std::wstring, FTypeDefinitions, std::less<>> FindTypeDefinitionsOf(const std::wstring& Text,
                                                                           const FTypeNames& Names);

// True when the code of Text declares a delegate or event type named Name (exact case) with a declaration macro
// ("DECLARE_..._DELEGATE...(Name, ...)"; the second argument of a "_RetVal" delegate macro or of an event macro).
bool DeclaresDelegateType(const std::wstring& Text, const std::wstring& Name);

// True when the code of Text declares a type named Name (exact case): a class, struct or enum it defines
// (FindTypeDefinition), or a delegate or event type (DeclaresDelegateType). Forward declarations and other mentions
// do not count.
bool DeclaresTypeName(const std::wstring& Text, const std::wstring& Name);

// The type of the member variable MemberName that the body of Definition (found in Text) declares at its own level,
// when a plain name stands right before it ("FOnOpened OnOpened;"); empty when there is no such declaration.
std::wstring FindMemberTypeName(const std::wstring& Text, const FTypeDefinition& Definition,
                                const std::wstring& MemberName);
} // namespace Quorify
