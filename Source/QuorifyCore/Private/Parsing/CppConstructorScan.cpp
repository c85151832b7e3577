// Finding a class's constructor in C++ text, its declaration's access, its definition's body, and its parameter kind.

#include "Parsing/CppConstructorScan.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/ModuleGlobals.h"
#include "Parsing/CodeScan.h"
#include "Parsing/NamespaceScopes.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace Quorify
{
namespace
{
bool StartsWord(const std::wstring& Text, std::size_t Position)
{
    return IsCppIdentifierChar(Text[Position]) && !(Text[Position] >= L'0' && Text[Position] <= L'9') &&
           (Position == 0 || !IsCppIdentifierChar(Text[Position - 1]));
}

std::size_t WordEnd(const std::wstring& Text, std::size_t Start)
{
    std::size_t End = Start;
    while (End < Text.size() && IsCppIdentifierChar(Text[End]))
    {
        ++End;
    }
    return End;
}

// The access a label at the word [Start, End) gives ("public:" or "public :", ignoring case,
// not "public::"), or -1.
int32_t AccessLabel(const std::wstring& Text, std::size_t Start, std::size_t End)
{
    static constexpr std::array<std::wstring_view, 3> Labels = {L"public", L"protected", L"private"};
    std::size_t Colon = End;
    if (Colon < Text.size() && Text[Colon] == L' ')
    {
        ++Colon;
    }
    if (Colon >= Text.size() || Text[Colon] != L':' || (Colon + 1 < Text.size() && Text[Colon + 1] == L':'))
    {
        return -1;
    }
    const std::wstring_view Word = std::wstring_view(Text).substr(Start, End - Start);
    for (std::size_t Access = 0; Access < Labels.size(); ++Access)
    {
        if (EqualsIgnoringCase(Word, Labels[Access]))
        {
            return static_cast<int32_t>(Access);
        }
    }
    return -1;
}

// The "{" of the body that follows a constructor's parameter list (From is just past its ")"),
// passing over a member initializer list, whose entries may be brace initializers and may sit in
// "#if" regions; npos when a ";", "=" or "}" says there is no body here, or Limit is reached.
// StoppedAt receives where the search ended.
std::size_t FindBodyAfterParameters(const std::wstring& Text, std::size_t From, std::size_t Limit,
                                    std::size_t& StoppedAt)
{
    StoppedAt = NotFound;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, From);
    bool bInitializers = false;
    wchar_t Last = L')';
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < Limit; Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        if (Character == L';' || Character == L'=' || Character == L'}')
        {
            StoppedAt = Position;
            return NotFound;
        }
        if (Character == L':' && Position + 1 < Text.size() && Text[Position + 1] == L':')
        {
            // A qualified name ("Super::Super"), not the start of the initializer list.
            Cursor.Next();
        }
        else if (Character == L':')
        {
            bInitializers = true;
        }
        else if (Character == L'(' || Character == L'[' ||
                 (Character == L'{' && bInitializers && (IsCppIdentifierChar(Last) || Last == L'>')))
        {
            // Arguments, or a member's brace initializer ("Modes{...}", "Base<T>{...}").
            const wchar_t Close = Character == L'(' ? L')' : Character == L'[' ? L']' : L'}';
            const std::size_t Closing = FindMatchingInCode(Text, Position, Character, Close, ECodeLanguage::Cpp, Limit);
            if (Closing == NotFound)
            {
                // The rest of the text is inside the bracket.
                StoppedAt = NotFound;
                return NotFound;
            }
            StoppedAt = Closing;
            Cursor.Restart(Closing + 1);
            Last = Close;
            continue;
        }
        else if (Character == L'{')
        {
            StoppedAt = Position;
            return Position;
        }
        Last = Character;
        StoppedAt = Position;
    }
    return NotFound;
}

// Completes Out from its ParametersOpen: the parameters' end, and the body up to Limit. The
// result is where the search ended: npos when the parameters do not close.
std::size_t CompleteSite(const std::wstring& Text, std::size_t Limit, FConstructorSite& Out)
{
    const std::size_t Closing = FindMatchingInCode(Text, Out.ParametersOpen, L'(', L')', ECodeLanguage::Cpp, Limit);
    Out.ParametersClose = Closing == NotFound ? std::min(Limit, Text.size()) : Closing;
    std::size_t StoppedAt = Closing;
    Out.BodyOpen = Closing == NotFound ? NotFound : FindBodyAfterParameters(Text, Closing + 1, Limit, StoppedAt);
    Out.BodyClose =
        Out.BodyOpen == NotFound ? NotFound : FindMatchingBraceInCode(Text, Out.BodyOpen, ECodeLanguage::Cpp, Limit);
    return Closing == NotFound ? NotFound : std::max(StoppedAt, Closing);
}

// The "{" of the body that follows a member function's parameter list (From is just past its ")"): only what a
// member function's declarator may carry stands between: qualifiers ("const", "override", "&"), "noexcept" with its
// arguments ("noexcept(...)"), a macro (with or without arguments) and a trailing return type
// ("-> int", "-> TArray<int32>", "-> decltype(...)"). npos when anything else comes first, or Limit is reached.
std::size_t FunctionBodyAfterParameters(const std::wstring& Text, std::size_t From, std::size_t Limit)
{
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, From);
    // After "->": the return type's words, scopes, template arguments and pointers.
    bool bReturnType = false;
    // The last code character that was no blank: arguments follow only a word.
    wchar_t Last = L')';
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < Limit; Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        if (Character == L'{')
        {
            return Position;
        }
        const wchar_t Before = Last;
        Last = Character;
        if (Character == L'&' || (bReturnType && (Character == L'*' || Character == L':')))
        {
            continue;
        }
        if (IsCppIdentifierChar(Character))
        {
            // A qualifier, a macro or a word of the return type.
            continue;
        }
        if (Character == L'-' && !bReturnType && Position + 1 < Limit && Text[Position + 1] == L'>')
        {
            bReturnType = true;
            Cursor.Next();
            Last = L'>';
            continue;
        }
        const bool bArguments = Character == L'(' && IsCppIdentifierChar(Before);
        const bool bTemplateArguments = Character == L'<' && bReturnType && IsCppIdentifierChar(Before);
        if (bArguments || bTemplateArguments)
        {
            // A macro's or "noexcept"'s arguments, "decltype(...)", or the template arguments of the return type.
            const std::size_t Closing =
                FindMatchingInCode(Text, Position, Character, bArguments ? L')' : L'>', ECodeLanguage::Cpp, Limit);
            if (Closing == NotFound)
            {
                return NotFound;
            }
            Cursor.Restart(Closing + 1);
            Last = Text[Closing];
            continue;
        }
        return NotFound;
    }
    return NotFound;
}

// Completes Out from its ParametersOpen for a member function: the parameters' end, and the body up to Limit.
// False when the parameters do not close (nothing after them can be a definition).
bool CompleteFunctionSite(const std::wstring& Text, std::size_t Limit, FConstructorSite& Out)
{
    const std::size_t Closing = FindMatchingInCode(Text, Out.ParametersOpen, L'(', L')', ECodeLanguage::Cpp, Limit);
    if (Closing == NotFound)
    {
        return false;
    }
    Out.ParametersClose = Closing;
    Out.BodyOpen = FunctionBodyAfterParameters(Text, Closing + 1, Limit);
    Out.BodyClose =
        Out.BodyOpen == NotFound ? NotFound : FindMatchingBraceInCode(Text, Out.BodyOpen, ECodeLanguage::Cpp, Limit);
    return true;
}

// Whether the text right after a whole word at End is blanks and "(" (before Limit); Parenthesis receives it.
bool CalledOrDeclaredAt(const std::wstring& Text, std::size_t End, std::size_t Limit, std::size_t& Parenthesis)
{
    Parenthesis = SkipTrivia(Text, End, Limit);
    return Parenthesis < Limit && Parenthesis < Text.size() && Text[Parenthesis] == L'(';
}

bool IsWholeWordAt(const std::wstring& Text, std::size_t Position, std::size_t Length)
{
    const std::size_t After = Position + Length;
    return !(Position > 0 && IsCppIdentifierChar(Text[Position - 1])) &&
           !(After < Text.size() && IsCppIdentifierChar(Text[After]));
}

// The first definition of a function called Name (a name followed by "("
// and, after the parameters, a body) from From up to Limit (npos: the end of the text). Declarations and calls are
// passed over; parameters that never close end the search, as nothing after them can be a definition.
bool FindFunctionDefinitionNamed(const std::wstring& Text, const std::wstring& Name, std::size_t From,
                                 std::size_t Limit, FConstructorSite& Out)
{
    // The next mention of the name from From, and where it ends.
    std::size_t NameEnd = NotFound;
    const auto Next = [&] {
        for (std::size_t Found = FindInCode(Text, Name, ECodeLanguage::Cpp, From, false); Found != NotFound;
             Found = FindInCode(Text, Name, ECodeLanguage::Cpp, Found + 1, false))
        {
            if (IsWholeWordAt(Text, Found, Name.size()))
            {
                NameEnd = Found + Name.size();
                return Found;
            }
        }
        return NotFound;
    };
    for (std::size_t Found = Next(); Found != NotFound && Found < Limit; Found = Next())
    {
        From = Found + 1;
        std::size_t Parenthesis = NotFound;
        if (!CalledOrDeclaredAt(Text, NameEnd, Limit, Parenthesis))
        {
            continue;
        }
        Out.ParametersOpen = Parenthesis;
        if (!CompleteFunctionSite(Text, Limit, Out))
        {
            Out = FConstructorSite();
            return false;
        }
        if (Out.BodyOpen != NotFound)
        {
            return true;
        }
        From = Out.ParametersClose + 1;
        Out = FConstructorSite();
    }
    return false;
}

// The first position at or after From that is neither blank nor in a comment.
std::size_t SkipBlanksAndComments(const std::wstring& Text, std::size_t From)
{
    std::size_t Index = From;
    while (Index < Text.size())
    {
        if (IsBlankCharacter(Text[Index]))
        {
            ++Index;
            continue;
        }
        const std::size_t AfterComment = CommentEnd(Text, Index);
        if (AfterComment == Index)
        {
            break;
        }
        Index = AfterComment;
    }
    return Index;
}

// Whether Wanted stands at Position (exact case, or ignoring it).
bool WordAt(const std::wstring& Text, std::size_t Position, const std::wstring& Wanted, bool bIgnoreCase)
{
    const std::wstring_view Have = std::wstring_view(Text).substr(std::min(Position, Text.size()), Wanted.size());
    return (bIgnoreCase ? EqualsIgnoringCase(Have, Wanted) : Have == Wanted) &&
           IsWholeWordAt(Text, Position, Wanted.size());
}

// Whether one parameter, given by its words (without "const", "class", "struct", "volatile")
// and its other characters, is a reference to an FObjectInitializer.
bool IsObjectInitializerParameter(const std::wstring& Text, std::size_t FirstWordStart, std::size_t FirstWordEnd,
                                  int32_t Words, int32_t Ampersands, int32_t OtherCharacters)
{
    return Words >= 1 && Words <= 2 && Ampersands == 1 && OtherCharacters == 0 &&
           EqualsIgnoringCase(std::wstring_view(Text).substr(FirstWordStart, FirstWordEnd - FirstWordStart),
                              L"FObjectInitializer");
}

// A word at the top level of a class body from Position: an access label, the class-body macros, or the class's name
// before "(", which declares a constructor (not after "~": a destructor). Access follows what it says.
void ReadTopLevelWord(const std::wstring& Text, std::size_t Position, std::size_t BodyEnd,
                      const std::wstring& ClassName, bool bIsStruct, wchar_t Last, int32_t& Access,
                      std::vector<FConstructorSite>& Found)
{
    const std::size_t End = WordEnd(Text, Position);
    const std::wstring_view Word = std::wstring_view(Text).substr(Position, End - Position);
    std::size_t Next = End;
    while (Next < BodyEnd && (Text[Next] == L' ' || Text[Next] == L'\t'))
    {
        ++Next;
    }
    const bool bCalled = Next < BodyEnd && Text[Next] == L'(';
    if (const int32_t Label = AccessLabel(Text, Position, End); Label != -1)
    {
        Access = Label;
    }
    else if (Word == L"GENERATED_BODY" && bCalled)
    {
        // The class-body macro leaves the access in effect before it; with no label above it, that is the body's
        // default.
        Access = Access == 3 ? (bIsStruct ? 0 : 2) : Access;
    }
    else if (Word == L"GENERATED_UCLASS_BODY" && bCalled)
    {
        // The macro declares "<Class>(const FObjectInitializer& ObjectInitializer)" in a public section.
        FConstructorSite& Site = Found.emplace_back();
        Site.Access = 0;
        Site.bDeclaredByClassMacro = true;
        Site.ParametersOpen = Next;
        const std::size_t Closing = FindMatchingInCode(Text, Next, L'(', L')', ECodeLanguage::Cpp, BodyEnd);
        Site.ParametersClose = Closing == NotFound ? std::min(BodyEnd, Text.size()) : Closing;
    }
    else if (Last != L'~' && bCalled && EqualsIgnoringCase(Word, ClassName))
    {
        FConstructorSite& Site = Found.emplace_back();
        Site.Access = Access;
        Site.ParametersOpen = Next;
        CompleteSite(Text, BodyEnd, Site);
    }
}
} // namespace

std::vector<FConstructorSite> FindConstructorsInClassBody(const std::wstring& Text, std::size_t BodyStart,
                                                         std::size_t BodyEnd, const std::wstring& ClassName,
                                                         bool bIsStruct, std::size_t Limit)
{
    std::vector<FConstructorSite> Found;
    if (ClassName.empty() || BodyStart >= BodyEnd)
    {
        return Found;
    }
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, BodyStart + 1);
    BranchAwareDepth Braces;
    int64_t Parentheses = 0;
    int32_t Access = 3;
    // The last character of code at the top level that is not blank.
    wchar_t Last = L'{';
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < BodyEnd && Found.size() < Limit;
         Position = Cursor.Next())
    {
        Braces.OnDirective(Cursor.PassedDirective());
        const wchar_t Character = Text[Position];
        const bool bWasTopLevel = Braces.Depth == 0 && Parentheses == 0;
        if (Character == L'{')
        {
            ++Braces.Depth;
        }
        else if (Character == L'}')
        {
            --Braces.Depth;
        }
        else if (Character == L'(' && Braces.Depth == 0)
        {
            ++Parentheses;
        }
        else if (Character == L')' && Braces.Depth == 0 && Parentheses > 0)
        {
            --Parentheses;
        }
        const bool bTopLevel = Braces.Depth == 0 && Parentheses == 0;
        if (!(bWasTopLevel || bTopLevel) || IsBlankCharacter(Character))
        {
            continue;
        }
        if (StartsWord(Text, Position))
        {
            ReadTopLevelWord(Text, Position, BodyEnd, ClassName, bIsStruct, Last, Access, Found);
        }
        Last = Character;
    }
    return Found;
}

bool FindConstructorInClassBody(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                                const std::wstring& ClassName, FConstructorSite& Out, bool bIsStruct)
{
    const std::vector<FConstructorSite> Found =
        FindConstructorsInClassBody(Text, BodyStart, BodyEnd, ClassName, bIsStruct, 1);
    Out = Found.empty() ? FConstructorSite() : Found.front();
    return !Found.empty();
}

EConstructorRole ConstructorRoleOf(const std::wstring& Text, const FConstructorSite& Site,
                                   const std::wstring& ClassName)
{
    if (Site.bDeclaredByClassMacro || Site.ParametersOpen == NotFound || Site.ParametersClose == NotFound ||
        Site.ParametersClose >= Text.size())
    {
        return EConstructorRole::Makes;
    }
    // A delegating constructor names its class (or the engine's "ThisClass") as its only initializer.
    const std::size_t Limit = Site.BodyOpen == NotFound ? Text.size() : Site.BodyOpen;
    const std::size_t Colon = SkipTrivia(Text, Site.ParametersClose + 1, Limit);
    if (Colon < Limit && Text[Colon] == L':' && !(Colon + 1 < Text.size() && Text[Colon + 1] == L':'))
    {
        const std::size_t Start = SkipTrivia(Text, Colon + 1, Limit);
        const std::size_t End = Start < Limit ? WordEnd(Text, Start) : Start;
        const std::wstring_view Word = std::wstring_view(Text).substr(Start, End - Start);
        const std::size_t Open = SkipTrivia(Text, End, Limit);
        if ((Word == ClassName || Word == L"ThisClass") && Open < Limit && (Text[Open] == L'(' || Text[Open] == L'{'))
        {
            return EConstructorRole::Delegates;
        }
    }
    // A copy or move constructor ("const ADoor&", "ADoor&&") or the engine's vtable helper constructor makes no object
    // of its own: its first word names its class, or the helper.
    std::size_t First = SkipTrivia(Text, Site.ParametersOpen + 1, Site.ParametersClose);
    while (First < Site.ParametersClose && StartsWord(Text, First))
    {
        const std::size_t End = WordEnd(Text, First);
        const std::wstring_view Word = std::wstring_view(Text).substr(First, End - First);
        if (Word == L"const" || Word == L"volatile" || Word == L"class")
        {
            First = SkipTrivia(Text, End, Site.ParametersClose);
            continue;
        }
        if (Word == ClassName || Word == L"FVTableHelper")
        {
            return EConstructorRole::Special;
        }
        break;
    }
    return EConstructorRole::Makes;
}

std::size_t FindQualifiedName(const std::wstring& Text, const std::wstring& Scope, const std::wstring& Name,
                              std::size_t From, std::size_t& NameEnd, bool bIgnoreCase)
{
    NameEnd = NotFound;
    if (Scope.empty() || Name.empty())
    {
        return NotFound;
    }
    for (std::size_t Found = FindInCode(Text, Scope, ECodeLanguage::Cpp, From, bIgnoreCase); Found != NotFound;
         Found = FindInCode(Text, Scope, ECodeLanguage::Cpp, Found + 1, bIgnoreCase))
    {
        if (!IsWholeWordAt(Text, Found, Scope.size()))
        {
            continue;
        }
        const std::size_t Colons = SkipBlanksAndComments(Text, Found + Scope.size());
        if (Text.compare(Colons, 2, L"::") != 0)
        {
            continue;
        }
        const std::size_t NameStart = SkipBlanksAndComments(Text, Colons + 2);
        if (WordAt(Text, NameStart, Name, bIgnoreCase))
        {
            NameEnd = NameStart + Name.size();
            return Found;
        }
    }
    return NotFound;
}


std::vector<FMemberDefinition> FindMemberDefinitions(const std::wstring& Text, const FTypeNames& Scopes)
{
    std::vector<FMemberDefinition> Found;
    if (Scopes.empty())
    {
        return Found;
    }
    const std::wstring_view View(Text);
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    NamespaceTracker Namespaces;
    // The qualified name read last at namespace scope ("Legacy", "ADoor", "Open"), and whether "::" followed it.
    std::vector<std::wstring_view> Chain;
    bool bAfterColons = false;
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        Namespaces.OnDirective(Cursor.PassedDirective());
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        const bool bAtNamespaceScope = Namespaces.AtNamespaceScope();
        if (IsCppIdentifierChar(Character))
        {
            if (Position > 0 && IsCppIdentifierChar(Text[Position - 1]))
            {
                continue;
            }
            const std::wstring_view Word = View.substr(Position, WordEnd(Text, Position) - Position);
            Namespaces.OnWord(Word);
            if (!bAfterColons)
            {
                Chain.clear();
            }
            Chain.push_back(Word);
            bAfterColons = false;
            continue;
        }
        const bool bDoubleColon = Character == L':' && Position + 1 < Text.size() && Text[Position + 1] == L':';
        if (bDoubleColon)
        {
            Namespaces.OnDoubleColon();
        }
        if (bDoubleColon && !bAfterColons)
        {
            // The second colon is part of the same token.
            Cursor.Next();
            bAfterColons = true;
            continue;
        }
        if (Character == L'(' && bAtNamespaceScope && !bAfterColons && Chain.size() >= 2 &&
            Scopes.contains(Chain[Chain.size() - 2]))
        {
            // "<Scopes>::<Class>::<Member>(": a definition when a body follows the parameters.
            FMemberDefinition Definition;
            Definition.Scope = Chain[Chain.size() - 2];
            Definition.Name = Chain.back();
            Definition.Site.ParametersOpen = Position;
            std::size_t Resume = NotFound;
            if (Definition.Scope == Definition.Name)
            {
                Resume = CompleteSite(Text, NotFound, Definition.Site);
            }
            else if (CompleteFunctionSite(Text, NotFound, Definition.Site))
            {
                Resume = Definition.Site.ParametersClose;
            }
            if (Definition.Site.BodyOpen != NotFound)
            {
                Definition.Namespaces = Namespaces.Namespaces();
                for (std::size_t Index = 0; Index + 2 < Chain.size(); ++Index)
                {
                    Definition.Namespaces.emplace_back(Chain[Index]);
                }
                // The body is no namespace scope: the walk goes on after it.
                Resume = Definition.Site.BodyClose;
                Found.push_back(std::move(Definition));
            }
            Chain.clear();
            if (Resume == NotFound || Resume >= Text.size())
            {
                break;
            }
            Cursor.Restart(Resume + 1);
            Namespaces.EndHead();
            continue;
        }
        Chain.clear();
        bAfterColons = false;
        Namespaces.OnCharacter(Character);
    }
    return Found;
}

bool FindFunctionDefinitionInClassBody(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                                       const std::wstring& FunctionName, FConstructorSite& Out)
{
    Out = FConstructorSite();
    if (FunctionName.empty() || BodyStart >= BodyEnd)
    {
        return false;
    }
    return FindFunctionDefinitionNamed(Text, FunctionName, BodyStart + 1, BodyEnd, Out);
}

namespace
{
// Whether Word names a call that creates a default subobject: "Create...DefaultSubobject".
bool CreatesDefaultSubobject(std::wstring_view Word)
{
    return Word.starts_with(L"Create") && Word.ends_with(L"DefaultSubobject");
}

// The text between the quotes of the string literal that stands alone (past blanks and comments) from Start up to End,
// inside "TEXT(...)" or "FName(...)" or bare, with any encoding prefix; false when the range holds anything else.
bool ReadNameLiteral(const std::wstring& Text, std::size_t Start, std::size_t End, std::wstring& Name)
{
    std::size_t Index = SkipBlanksAndComments(Text, Start);
    std::size_t Wrappers = 0;
    while (Index < End && StartsWord(Text, Index))
    {
        const std::size_t WordStop = WordEnd(Text, Index);
        const std::wstring_view Word = std::wstring_view(Text).substr(Index, WordStop - Index);
        if (WordStop < End && Text[WordStop] == L'"' && (Word == L"L" || Word == L"u8" || Word == L"u" || Word == L"U"))
        {
            Index = WordStop;
            break;
        }
        const std::size_t Open = SkipBlanksAndComments(Text, WordStop);
        if ((Word != L"TEXT" && Word != L"FName") || Open >= End || Text[Open] != L'(')
        {
            return false;
        }
        ++Wrappers;
        Index = SkipBlanksAndComments(Text, Open + 1);
    }
    if (Index >= End || Text[Index] != L'"')
    {
        return false;
    }
    const std::size_t Closing = Text.find(L'"', Index + 1);
    if (Closing == NotFound || Closing >= End || Text.find(L'\\', Index + 1) < Closing ||
        Text.find(L'\n', Index + 1) < Closing)
    {
        return false;
    }
    Name = Text.substr(Index + 1, Closing - Index - 1);
    Index = Closing + 1;
    for (; Wrappers > 0; --Wrappers)
    {
        Index = SkipBlanksAndComments(Text, Index);
        if (Index >= End || Text[Index] != L')')
        {
            return false;
        }
        ++Index;
    }
    return SkipBlanksAndComments(Text, Index) >= End;
}
// The range as an identifier, qualified or not, past blanks and comments ("ItemName", "AItemActor :: ItemName" read as
// "AItemActor::ItemName"); false for anything else.
bool ReadNameIdentifier(const std::wstring& Text, std::size_t Start, std::size_t End, std::wstring& Identifier)
{
    Identifier.clear();
    std::size_t Index = SkipBlanksAndComments(Text, Start);
    while (Index < End && StartsWord(Text, Index))
    {
        const std::size_t Stop = WordEnd(Text, Index);
        Identifier.append(Text, Index, Stop - Index);
        Index = SkipBlanksAndComments(Text, Stop);
        if (Index >= End)
        {
            return true;
        }
        if (Index + 1 >= End || Text[Index] != L':' || Text[Index + 1] != L':')
        {
            break;
        }
        Identifier.append(L"::");
        Index = SkipBlanksAndComments(Text, Index + 2);
    }
    Identifier.clear();
    return false;
}

// The name of a class as the engine names it, when the range holds only "UType::StaticClass()->GetFName()" past blanks
// and comments: the class's C++ name without its prefix letter ("ArrowComponent").
bool ReadClassName(const std::wstring& Text, std::size_t Start, std::size_t End, std::wstring& Name)
{
    std::size_t Index = SkipBlanksAndComments(Text, Start);
    if (Index >= End || !StartsWord(Text, Index))
    {
        return false;
    }
    const std::size_t ClassEnd = WordEnd(Text, Index);
    const std::wstring Class = Text.substr(Index, ClassEnd - Index);
    Index = SkipBlanksAndComments(Text, ClassEnd);
    for (const wchar_t* Token : {L"::", L"StaticClass", L"(", L")", L"->", L"GetFName", L"(", L")"})
    {
        const std::wstring_view Wanted(Token);
        if (Index + Wanted.size() > End || Text.compare(Index, Wanted.size(), Wanted) != 0 ||
            (IsCppIdentifierChar(Wanted.front()) && !IsWholeWordAt(Text, Index, Wanted.size())))
        {
            return false;
        }
        Index = SkipBlanksAndComments(Text, Index + Wanted.size());
    }
    if (Index < End || Class.size() < 2 || !(Class[1] >= L'A' && Class[1] <= L'Z'))
    {
        return false;
    }
    Name = Class.substr(1);
    return true;
}

// Whether the range holds only the scene component's call for the engine's fixed name of a default scene root
// ("USceneComponent::GetDefaultSceneRootVariableName()"), past blanks and comments: the subobject is named
// "DefaultSceneRoot" then.
bool IsDefaultSceneRootName(const std::wstring& Text, std::size_t Start, std::size_t End)
{
    std::size_t Index = SkipBlanksAndComments(Text, Start);
    for (const wchar_t* Token : {L"USceneComponent", L"::", L"GetDefaultSceneRootVariableName", L"(", L")"})
    {
        const std::wstring_view Wanted(Token);
        const bool bWord = IsCppIdentifierChar(Wanted.front());
        if (Index + Wanted.size() > End || Text.compare(Index, Wanted.size(), Wanted) != 0 ||
            (bWord && !IsWholeWordAt(Text, Index, Wanted.size())))
        {
            return false;
        }
        Index = SkipBlanksAndComments(Text, Index + Wanted.size());
    }
    return Index >= End;
}
} // namespace

std::vector<FSubobjectCreation> SubobjectsCreatedIn(const std::wstring& Text, std::size_t BodyOpen,
                                                    std::size_t BodyClose)
{
    std::vector<FSubobjectCreation> Created;
    if (BodyOpen == NotFound || BodyClose == NotFound || BodyOpen >= BodyClose || BodyClose > Text.size())
    {
        return Created;
    }
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, BodyOpen + 1);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < BodyClose; Position = Cursor.Next())
    {
        if (!StartsWord(Text, Position))
        {
            continue;
        }
        const std::size_t End = WordEnd(Text, Position);
        if (!CreatesDefaultSubobject(std::wstring_view(Text).substr(Position, End - Position)))
        {
            continue;
        }
        // The call's template arguments, then its arguments.
        std::size_t Open = SkipTrivia(Text, End, BodyClose);
        if (Open < BodyClose && Text[Open] == L'<')
        {
            const std::size_t Closing = FindMatchingInCode(Text, Open, L'<', L'>', ECodeLanguage::Cpp, BodyClose);
            Open = Closing == NotFound ? BodyClose : SkipTrivia(Text, Closing + 1, BodyClose);
        }
        if (Open >= BodyClose || Text[Open] != L'(')
        {
            continue;
        }
        const std::size_t Closing = FindMatchingInCode(Text, Open, L'(', L')', ECodeLanguage::Cpp, BodyClose);
        if (Closing == NotFound)
        {
            break;
        }
        // The arguments, split at the commas outside brackets; the name is the first, or the second after "this".
        std::vector<std::pair<std::size_t, std::size_t>> Arguments;
        std::size_t ArgumentStart = Open + 1;
        int64_t Depth = 0;
        CodeCursor Inside(Text, ECodeLanguage::Cpp, Open + 1);
        for (std::size_t At = Inside.Next(); At != NotFound && At < Closing; At = Inside.Next())
        {
            const wchar_t Character = Text[At];
            if (Character == L'(' || Character == L'[' || Character == L'{')
            {
                ++Depth;
            }
            else if (Character == L')' || Character == L']' || Character == L'}')
            {
                --Depth;
            }
            else if (Character == L',' && Depth == 0)
            {
                Arguments.emplace_back(ArgumentStart, At);
                ArgumentStart = At + 1;
            }
        }
        Arguments.emplace_back(ArgumentStart, Closing);
        std::size_t NameArgument = 0;
        if (Arguments.size() > 1)
        {
            const std::size_t First = SkipBlanksAndComments(Text, Arguments[0].first);
            if (WordAt(Text, First, L"this", false) && SkipBlanksAndComments(Text, First + 4) >= Arguments[0].second)
            {
                NameArgument = 1;
            }
        }
        FSubobjectCreation& Creation = Created.emplace_back();
        Creation.Call = Position;
        if (IsDefaultSceneRootName(Text, Arguments[NameArgument].first, Arguments[NameArgument].second))
        {
            Creation.Name = GDefaultSceneRootName;
        }
        else if (!ReadNameLiteral(Text, Arguments[NameArgument].first, Arguments[NameArgument].second, Creation.Name) &&
                 !ReadClassName(Text, Arguments[NameArgument].first, Arguments[NameArgument].second, Creation.Name))
        {
            Creation.Name.clear();
            ReadNameIdentifier(Text, Arguments[NameArgument].first, Arguments[NameArgument].second,
                               Creation.Identifier);
        }
        Cursor.Restart(Closing + 1);
    }
    return Created;
}

namespace
{
// The literals of the definitions "FName [const] [Qualifier::]Name" followed by their initializer ("(...)", "{...}" or
// "= ...;") in code between From and To, added to Literals (bOther set for one without one literal): qualified by
// Qualifier, or, with bUnqualified, not qualified at all.
void ReadFNameDefinitions(const std::wstring& Text, std::size_t From, std::size_t To, const std::wstring& Qualifier,
                          bool bUnqualified, const std::wstring& Name, std::set<std::wstring>& Literals, bool& bOther)
{
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, From);
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < To; Position = Cursor.Next())
    {
        if (!StartsWord(Text, Position))
        {
            continue;
        }
        const std::size_t TypeEnd = WordEnd(Text, Position);
        Cursor.Restart(TypeEnd);
        if (std::wstring_view(Text).substr(Position, TypeEnd - Position) != L"FName")
        {
            continue;
        }
        std::size_t At = SkipBlanksAndComments(Text, TypeEnd);
        if (WordAt(Text, At, L"const", false))
        {
            At = SkipBlanksAndComments(Text, At + 5);
        }
        bool bQualified = false;
        if (!Qualifier.empty() && WordAt(Text, At, Qualifier, false))
        {
            const std::size_t AfterQualifier = SkipBlanksAndComments(Text, At + Qualifier.size());
            if (Text.compare(AfterQualifier, 2, L"::") != 0)
            {
                continue;
            }
            At = SkipBlanksAndComments(Text, AfterQualifier + 2);
            bQualified = true;
        }
        if ((!bQualified && !bUnqualified) || !WordAt(Text, At, Name, false))
        {
            continue;
        }
        const std::size_t Mark = SkipBlanksAndComments(Text, At + Name.size());
        if (Mark >= Text.size() || (Text[Mark] != L'(' && Text[Mark] != L'{' && Text[Mark] != L'='))
        {
            // A declaration ("static const FName ItemName;"), or another use of the word.
            continue;
        }
        const std::size_t Start = Mark + 1;
        const std::size_t Stop =
            Text[Mark] == L'=' ? FindInCode(Text, L";", ECodeLanguage::Cpp, Start, false)
                               : FindMatchingInCode(Text, Mark, Text[Mark], Text[Mark] == L'(' ? L')' : L'}',
                                                    ECodeLanguage::Cpp, Text.size());
        std::wstring Literal;
        if (Stop != NotFound && ReadNameLiteral(Text, Start, Stop, Literal))
        {
            Literals.insert(Literal);
        }
        else
        {
            bOther = true;
        }
    }
}

// The blocks of code that "namespace Name {" opens in Text, a nested "namespace Outer::Name {" among them: from each
// "{" to its "}" (the end of the text when it is not closed).
std::vector<std::pair<std::size_t, std::size_t>> NamespaceBlocks(const std::wstring& Text, const std::wstring& Name)
{
    std::vector<std::pair<std::size_t, std::size_t>> Blocks;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        if (!StartsWord(Text, Position) || !WordAt(Text, Position, L"namespace", false))
        {
            continue;
        }
        // The namespace's name, qualified or not, up to its "{".
        std::size_t At = SkipBlanksAndComments(Text, Position + 9);
        std::wstring Last;
        while (At < Text.size() && StartsWord(Text, At))
        {
            const std::size_t Stop = WordEnd(Text, At);
            Last = Text.substr(At, Stop - At);
            At = SkipBlanksAndComments(Text, Stop);
            if (Text.compare(At, 2, L"::") != 0)
            {
                break;
            }
            At = SkipBlanksAndComments(Text, At + 2);
        }
        Cursor.Restart(std::max(At, Position + 9));
        if (Last != Name || At >= Text.size() || Text[At] != L'{')
        {
            continue;
        }
        const std::size_t Close = FindMatchingInCode(Text, At, L'{', L'}', ECodeLanguage::Cpp, Text.size());
        Blocks.emplace_back(At, Close == NotFound ? Text.size() : Close);
    }
    return Blocks;
}
} // namespace

void FNameConstantDefinitions(const std::wstring& Text, const std::wstring& Class, const std::wstring& Identifier,
                              std::set<std::wstring>& Literals, bool& bOther)
{
    // The name the creation gives, and what it qualifies it with: its class (or ThisClass), a namespace, or nothing.
    const std::size_t Colons = Identifier.rfind(L"::");
    const std::wstring Name = Colons == NotFound ? Identifier : Identifier.substr(Colons + 2);
    const std::wstring Scope = Colons == NotFound ? std::wstring() : Identifier.substr(0, Colons);
    if (Name.empty())
    {
        return;
    }
    if (Scope.empty() || Scope == Class || Scope == L"ThisClass")
    {
        // A static member of the class ("const FName ADoor::HingeName(...)"), or a constant of the file.
        ReadFNameDefinitions(Text, 0, Text.size(), Class, true, Name, Literals, bOther);
        return;
    }
    // A constant of a namespace: defined qualified by it anywhere, or inside a block of it.
    const std::size_t InnerColons = Scope.rfind(L"::");
    const std::wstring Namespace = InnerColons == NotFound ? Scope : Scope.substr(InnerColons + 2);
    ReadFNameDefinitions(Text, 0, Text.size(), Namespace, false, Name, Literals, bOther);
    for (const auto& [Open, Close] : NamespaceBlocks(Text, Namespace))
    {
        ReadFNameDefinitions(Text, Open + 1, Close, std::wstring(), true, Name, Literals, bOther);
    }
}

EBodilessForm BodilessFormOf(const std::wstring& Text, const FConstructorSite& Site)
{
    if (Site.bDeclaredByClassMacro || Site.ParametersClose >= Text.size())
    {
        return EBodilessForm::Declared;
    }
    // The first code after the parameters that is no blank and no qualifier tells.
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, Site.ParametersClose + 1);
    bool bAssigned = false;
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        if (!bAssigned && Character == L'=')
        {
            bAssigned = true;
            continue;
        }
        if (bAssigned && StartsWord(Text, Position))
        {
            const std::wstring_view Word = std::wstring_view(Text).substr(Position, WordEnd(Text, Position) - Position);
            return Word == L"default"  ? EBodilessForm::Defaulted
                   : Word == L"delete" ? EBodilessForm::Deleted
                                       : EBodilessForm::Declared;
        }
        if (bAssigned || !IsCppIdentifierChar(Character))
        {
            return EBodilessForm::Declared;
        }
    }
    return EBodilessForm::Declared;
}

int32_t ConstructorKindOf(const std::wstring& Text, const FConstructorSite& Site)
{
    if (Site.bDeclaredByClassMacro)
    {
        return 2;
    }
    if (Site.ParametersOpen == NotFound || Site.ParametersClose == NotFound)
    {
        return 1;
    }
    // Each parameter, up to a comma outside brackets, is told by its words and other characters;
    // a default argument after "=" does not count.
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, Site.ParametersOpen + 1);
    int64_t Depth = 0;
    bool bInDefault = false;
    int32_t Words = 0;
    int32_t Ampersands = 0;
    int32_t Others = 0;
    std::size_t FirstWordStart = 0;
    std::size_t FirstWordEnd = 0;
    bool bFound = false;
    const auto FinishParameter = [&] {
        bFound = bFound || IsObjectInitializerParameter(Text, FirstWordStart, FirstWordEnd, Words, Ampersands, Others);
        bInDefault = false;
        Words = 0;
        Ampersands = 0;
        Others = 0;
    };
    for (std::size_t Position = Cursor.Next(); Position != NotFound && Position < Site.ParametersClose;
         Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        const bool bOpens =
            Character == L'(' || Character == L'[' || Character == L'{' || (!bInDefault && Character == L'<');
        const bool bCloses =
            Character == L')' || Character == L']' || Character == L'}' || (!bInDefault && Character == L'>');
        if (Character == L',' && Depth == 0)
        {
            FinishParameter();
        }
        else if (bOpens || bCloses)
        {
            Depth += bOpens ? 1 : -1;
            Others += bInDefault ? 0 : 1;
        }
        else if (bInDefault || Depth > 0)
        {
            // Inside a default argument or a bracket: already told by the brackets.
        }
        else if (Character == L'=')
        {
            bInDefault = true;
        }
        else if (StartsWord(Text, Position))
        {
            const std::size_t End = WordEnd(Text, Position);
            const std::wstring_view Word = std::wstring_view(Text).substr(Position, End - Position);
            if (Word != L"const" && Word != L"class" && Word != L"struct" && Word != L"volatile")
            {
                if (Words++ == 0)
                {
                    FirstWordStart = Position;
                    FirstWordEnd = End;
                }
            }
        }
        else if (Character == L'&')
        {
            ++Ampersands;
        }
        else if (!IsCppIdentifierChar(Character))
        {
            ++Others;
        }
    }
    FinishParameter();
    return bFound ? 2 : 1;
}
} // namespace Quorify
