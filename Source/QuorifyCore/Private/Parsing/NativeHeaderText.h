#pragma once

#include "QRFY_FString.h"

#include <algorithm>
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

// A macro that a class body uses where a member declaration stands ("DOOR_STAT(Health, 100.f)", "DOOR_ARMOR"),
// other than the macros the engine's header tool reads (IsReadByTheHeaderTool): its name and where its name stands.
struct FMacroUse
{
    std::wstring Name;
    std::size_t Position = 0;
    // It stands as a declaration of its own: its statement ends after it (its ";", the body's end, an access label or
    // another such macro on a line of its own follow it). Otherwise it is a specifier of the declaration that goes on
    // after it ("UE_DEPRECATED(5.1, "...") float Width;", "FORCEINLINE float Width() const;").
    bool bStandsAlone = false;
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
    // Each macro that stands as a declaration and stays unknown once the header and what it includes are read (no
    // definition of it holds there in either build), with the line of its use: what it declares is not known.
    std::vector<std::pair<std::wstring, int32_t>> Unknown;
    // Where the definitions were looked for, and what was not found on the way, for the message about an unknown macro.
    std::wstring WhereLooked;
};

// Whether a macro is one the engine's header tool reads, which the preprocessor leaves as it is written: the reflection
// macros ("UPROPERTY", "UFUNCTION", "UPARAM", ...), the class-body macros ("GENERATED_BODY", ...), whose expansions the
// tool writes into each header's ".generated.h", and the delegate and event declaration families
// ("DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam"), which declare the one type their first argument names (the index of
// delegate types reads it). A project's own "DECLARE_..." macro is none of them.
bool IsReadByTheHeaderTool(std::wstring_view Name);

// Which declarations of each name a class body holds, read in one pass over the body, in time linear in it, after
// which each question is a lookup. The body is that of the class's definition (FindTypeDefinition: whatever its head
// holds, in live code), or, when that is not found, FindClassBody's. The class's own name before "(" (and after "~")
// is its constructor (destructor), whatever its case; another word spelled like a macro that opens a statement is a
// macro use (MacroUses), which declares what its definition declares once expanded (NativeClassModel reads that).
class MemberNameIndex
{
public:
    MemberNameIndex(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName);
    // The body of the class ClassName that runs from BodyStart (its "{") to BodyEnd (its "}") in Text.
    MemberNameIndex(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                    const std::wstring& ClassName = std::wstring());
    MemberNameIndex() = default;

    // The index of the first character of the first declaration of Name that Use counts; -1 when none.
    int32_t Find(const QRFY_FString& Name, EMemberUse Use) const;

    // The macros the body uses where member declarations stand, in text order.
    const std::vector<FMacroUse>& MacroUses() const { return Macros; }

    // Adds what Other declares and uses, each place of it given as PlaceOf gives it: the first declaration of each
    // kind is the one of either at the lower place.
    template <typename FPlaceOf>
    void Add(const MemberNameIndex& Other, FPlaceOf&& PlaceOf)
    {
        for (const auto& [Name, Uses] : Other.FirstUses)
        {
            std::array<int32_t, 4>& Mine =
                FirstUses.try_emplace(Name, std::array<int32_t, 4>{-1, -1, -1, -1}).first->second;
            for (std::size_t Kind = 0; Kind < Uses.size(); ++Kind)
            {
                if (Uses[Kind] != -1)
                {
                    const int32_t Place = static_cast<int32_t>(PlaceOf(static_cast<std::size_t>(Uses[Kind])));
                    Mine[Kind] = Mine[Kind] == -1 ? Place : std::min(Mine[Kind], Place);
                }
            }
        }
        for (const FMacroUse& Use : Other.Macros)
        {
            Macros.push_back(FMacroUse{Use.Name, PlaceOf(Use.Position), Use.bStandsAlone});
        }
    }

private:
    void Index(const std::wstring& Data, std::size_t BodyStart, std::size_t BodyEnd, std::wstring_view ClassName);
    // Notes Name as declared at Position, as a function or not, by the class's authors or not.
    void Note(const std::wstring& Name, int32_t Position, bool bFunction, bool bHandWritten);

    // Each name the body declares with its first declaration of each kind (by EMemberUse), -1 for none.
    std::unordered_map<std::wstring, std::array<int32_t, 4>> FirstUses;
    std::vector<FMacroUse> Macros;
};
} // namespace Quorify
