#pragma once

#include "QRFY_FString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

// Text operations of the native header lookup on the whole text of a header.
namespace Quorify
{
// The body of the class declared as "class <Name>:", "class <Name> :", "class <MODULE>_API
// <Name>:" or "class <MODULE>_API <Name> :" (the first form that occurs, exact comparison):
// BodyStart is its first "{", BodyEnd the "}" that balances it (braces in comments and literals
// count). False when no form occurs, there is no "{" after it or the braces do not balance
// (BodyEnd -1).
bool FindClassBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                   int32_t& BodyStart, int32_t& BodyEnd);

// Which declarations of a name in a class body count as a member of that name. Only what the body declares at its own
// level is read: every declarator of a member declaration ("int32 Rows, Columns;", "float Width = 2.f;", "FInner {",
// "uint8 bOn : 1;"), a function's name before its parameters, a nested type's name. Nothing inside brackets counts
// (parameters, function bodies, the specifier and metadata lists of reflection macros, attributes, template
// arguments), nor initializers, comments, literals or preprocessor lines, nor a macro that opens a statement
// ("UPROPERTY(...)", "GENERATED_BODY()").
enum class EMemberUse : uint8_t
{
    // A function (or constructor) declared or defined in the body.
    Function,
    // Any member: a function, a variable or a nested type.
    AnyMember,
    // AnyMember, passing over the declarations an earlier run wrote (their reflection macro carries the tag of
    // generated code): the members the class's own authors wrote.
    HandWrittenMember,
    // A member that is no function: a variable or a nested type.
    Variable
};

// A macro a file defines ("#define DOOR_STAT(Name, Default) float Name = Default;"): its parameters (none for an
// object-like macro) and its replacement text, continuation lines joined.
struct FMacroDefinition
{
    std::wstring Name;
    bool bFunctionLike = false;
    std::vector<std::wstring> Parameters;
    std::wstring Body;
};

// A macro that a class body uses where a member declaration stands ("DOOR_STAT(Health, 100.f)"), other than the
// engine's macros that declare no member (the reflection macros, "GENERATED_BODY()", deprecation and delegate
// declarations): its name, its arguments as written (blanks around them taken off) and where its name stands.
struct FMacroUse
{
    std::wstring Name;
    std::vector<std::wstring> Arguments;
    std::size_t Position = 0;
    // It stands as a declaration of its own (a function-like macro, or an object-like one that ends its statement),
    // not as a specifier of the declaration that follows it ("FORCEINLINE float Width() const;").
    bool bStandsAlone = false;
    // Some argument is a plain name, which counts as a member the macro may declare.
    bool bGivesNames = false;
};

// What the macros a class body uses declare beyond what its own text shows, as a merge into the class needs it.
struct FClassMacros
{
    // The constructor a macro declares when the body declares none itself: the macro, the line of its use, the
    // constructor's kind (2 takes the object initializer, 1 not; 0 when no macro declares one), and whether the macro
    // gives it a body too (or defaults or deletes it), so that no other body can take code.
    std::wstring ConstructorMacro;
    int32_t ConstructorLine = 0;
    int32_t ConstructorKind = 0;
    bool bConstructorBody = false;
    // Each macro that stands as a declaration, is given no name, and is defined nowhere the lookup reaches (the header,
    // the files it includes, the class's module), with the line of its use: what it declares is not known.
    std::vector<std::pair<std::wstring, int32_t>> Unknown;
};

// Whether a macro that stands where a member declaration would declares no member by its arguments: the engine's
// reflection, class-body, deprecation and pragma macros, and its delegate and event declaration families
// ("DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam"), which declare a type the index of delegate types reads. A project's
// own "DECLARE_..." macro is none of them.
bool DeclaresNoMember(std::wstring_view Name);

// The replacement text of a use of a macro: each parameter replaced by its argument, "##" joining what stands around
// it, "#" before a parameter making it a string literal.
std::wstring ExpandMacro(const FMacroDefinition& Definition, const std::vector<std::wstring>& Arguments);

// Which declarations of each name a class body holds, read in one pass over the body, in time linear in it, after
// which each question is a lookup. The body is that of the class's definition (FindTypeDefinition: whatever its head
// holds, in live code), or, when that is not found, FindClassBody's.
//
// A macro the body uses where a member declaration stands may declare members the text does not show: each name that
// stands as a whole argument of such a macro counts as a member it may declare (a function and a variable, written by
// the class's authors), and so does each member the macro's definition declares once expanded (ExpandMacros).
class MemberNameIndex
{
public:
    MemberNameIndex(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName);
    // The body that runs from BodyStart (its "{") to BodyEnd (its "}") in Text.
    MemberNameIndex(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd);
    MemberNameIndex() = default;

    // The index of the first character of the first declaration of Name that Use counts; -1 when none.
    int32_t Find(const QRFY_FString& Name, EMemberUse Use) const;

    // The macros the body uses where member declarations stand, in text order.
    const std::vector<FMacroUse>& MacroUses() const { return Macros; }
    // Adds the members each used macro that Definition knows declares once expanded, at the position of its use.
    template <typename FDefinitionOf>
    void ExpandMacros(FDefinitionOf&& Definition)
    {
        for (const FMacroUse& Use : Macros)
        {
            if (const FMacroDefinition* Found = Definition(Use.Name))
            {
                AddDeclaredBy(*Found, Use);
            }
        }
    }

private:
    void Index(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd);
    // Notes Name as declared at Position, as a function or not, by the class's authors or not.
    void Note(const std::wstring& Name, int32_t Position, bool bFunction, bool bHandWritten);
    void AddDeclaredBy(const FMacroDefinition& Definition, const FMacroUse& Use);

    // Each name the body declares with its first declaration of each kind (by EMemberUse), -1 for none.
    std::unordered_map<std::wstring, std::array<int32_t, 4>> FirstUses;
    std::vector<FMacroUse> Macros;
};
} // namespace Quorify
