// Finding where a type is defined in C++ text: its head, its body and the namespaces around it.

#include "Parsing/CppTypeScan.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"
#include "Parsing/NamespaceScopes.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Quorify
{
namespace
{
// Where the scan stands in a possible definition.
enum class EHead : uint8_t
{
    None,
    // Past the keyword, a macro's arguments or an attribute: a macro, an attribute or the name comes next.
    AfterKeyword,
    // Past one word that is not the name: its arguments, another macro, an attribute or the name comes next.
    AfterMacro,
    // Past the name (and any "final"): ":" or "{" makes it a definition. Anything else goes on as after a macro, so
    // that how a head is read never hangs on which names are looked for.
    AfterName,
    // In the base clause: the body's "{" ends it.
    InBases,
    // In the base clause of a type not looked for (a word that may be its name, then ":"): as in InBases, its words
    // begin no head up to its "{", so that what is found of one name does not hang on the other names looked for.
    InOtherBases
};

bool Accepts(ETypeKeyword Keyword, std::wstring_view Word)
{
    switch (Keyword)
    {
    case ETypeKeyword::ClassOrStruct:
        return Word == L"class" || Word == L"struct";
    case ETypeKeyword::Class:
        return Word == L"class";
    case ETypeKeyword::Struct:
        return Word == L"struct";
    case ETypeKeyword::Enum:
        return Word == L"enum";
    case ETypeKeyword::Any:
        return Word == L"class" || Word == L"struct" || Word == L"enum";
    }
    return false;
}

// A head read loosely, for a head that names the type but is no definition the strict reading takes.
struct FLooseHead
{
    bool bActive = false;
    std::size_t Keyword = NotFound;
    int64_t Parentheses = 0;
    // The names read in the head, each as a type's name and not a function's or a pointer's.
    std::vector<std::wstring_view> Names;
    // The last name was the last word read: what follows it decides.
    bool bJustAfterName = false;
    bool bInBases = false;
};

// One pass over Text that reports each definition of a type named in Names (OnDefinition, with the name) and each
// head that names one but cannot be read (OnUnreadable, with the keyword's position and the name); either callback
// returns true to stop the pass. bWithBodies: each definition's BodyClose is searched (else left npos), which takes a
// walk over the body.
template <typename FOnDefinition, typename FOnUnreadable>
void ScanTypeHeads(const std::wstring& Text, const FTypeNames& Names, ETypeKeyword Keyword, bool bWithBodies,
                   FOnDefinition&& OnDefinition, FOnUnreadable&& OnUnreadable)
{
    if (Names.empty())
    {
        return;
    }
    const std::wstring_view View(Text);
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    NamespaceTracker Scopes;
    // The previous token was the word "enum": a "class" or "struct" right after it names an enum.
    bool bAfterEnum = false;
    EHead Head = EHead::None;
    FTypeDefinition Current;
    FLooseHead Loose;
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        Scopes.OnDirective(Cursor.PassedDirective());
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
        const bool bAtNamespaceScope = Scopes.AtNamespaceScope();
        if (IsCppIdentifierChar(Character))
        {
            if (Position > 0 && IsCppIdentifierChar(Text[Position - 1]))
            {
                // Inside a word already read.
                continue;
            }
            std::size_t End = Position;
            while (End < Text.size() && IsCppIdentifierChar(Text[End]))
            {
                ++End;
            }
            const std::wstring_view Word = View.substr(Position, End - Position);
            const bool bWasAfterEnum = bAfterEnum;
            bAfterEnum = Word == L"enum";
            const bool bIsName = Names.contains(Word);
            if (Loose.bActive)
            {
                const bool bQualified = Position >= 2 && Text[Position - 1] == L':' && Text[Position - 2] == L':';
                Loose.bJustAfterName =
                    bIsName && !bQualified && !Loose.bInBases && Scopes.ParenthesisDepth() == Loose.Parentheses;
                if (Loose.bJustAfterName)
                {
                    Loose.Names.push_back(Word);
                }
            }
            Scopes.OnWord(Word);
            if (Head == EHead::InBases || Head == EHead::InOtherBases)
            {
                continue;
            }
            if (Word == L"class" || Word == L"struct" || Word == L"enum")
            {
                if (bWasAfterEnum)
                {
                    // "enum class": the keyword goes on for an enum, and ends any other search.
                    const bool bEnumHead = Keyword == ETypeKeyword::Enum ||
                                           (Keyword == ETypeKeyword::Any && Current.Keyword != NotFound &&
                                            Text.compare(Current.Keyword, 4, L"enum") == 0);
                    Head = Head == EHead::AfterKeyword && bEnumHead ? Head : EHead::None;
                    Loose.bActive = false;
                }
                else if (Accepts(Keyword, Word) && bAtNamespaceScope)
                {
                    Head = EHead::AfterKeyword;
                    Current = FTypeDefinition();
                    Current.Keyword = Position;
                    if (Word != L"enum")
                    {
                        Loose = FLooseHead{true, Position, Scopes.ParenthesisDepth(), {}, false, false};
                    }
                }
                else
                {
                    Head = EHead::None;
                }
                continue;
            }
            switch (Head)
            {
            case EHead::AfterKeyword:
            case EHead::AfterMacro:
            case EHead::AfterName:
                if (Head == EHead::AfterName && Word == L"final")
                {
                    break;
                }
                Head = bIsName                                  ? EHead::AfterName
                       : Character >= L'0' && Character <= L'9' ? EHead::None
                                                                : EHead::AfterMacro;
                if (bIsName)
                {
                    Current.Name = Position;
                }
                break;
            default:
                break;
            }
            continue;
        }

        bAfterEnum = false;
        const bool bDoubleColon = Character == L':' && Position + 1 < Text.size() && Text[Position + 1] == L':';
        if (bDoubleColon)
        {
            Scopes.OnDoubleColon();
        }
        if (Loose.bActive)
        {
            const bool bAtHeadLevel = Scopes.ParenthesisDepth() == Loose.Parentheses;
            if (Loose.bJustAfterName &&
                (Character == L'*' || Character == L'&' || bDoubleColon || (Character == L'(' && !Loose.bInBases)))
            {
                // A pointer, a reference, a qualified name or a function: no head of the type.
                Loose.Names.pop_back();
            }
            Loose.bJustAfterName = false;
            if (bAtHeadLevel && Character == L':' && !bDoubleColon && Position > 0 && Text[Position - 1] != L':')
            {
                Loose.bInBases = true;
            }
            // A statement's end, or the end of a template parameter ("template <class ADoor>").
            if (bAtHeadLevel && (Character == L';' || Character == L'}' || Character == L'=' ||
                                 (!Loose.bInBases && (Character == L'>' || Character == L','))))
            {
                Loose.bActive = false;
            }
        }

        // A macro's arguments and attributes in the head are passed over whole.
        const bool bAttribute = Character == L'[' && Position + 1 < Text.size() && Text[Position + 1] == L'[';
        const bool bInHead = Head == EHead::AfterKeyword || Head == EHead::AfterMacro || Head == EHead::AfterName;
        if (bInHead && (bAttribute || (Character == L'(' && Head != EHead::AfterKeyword)))
        {
            const wchar_t Close = Character == L'(' ? L')' : L']';
            const std::size_t Closing = FindMatchingInCode(Text, Position, Character, Close, ECodeLanguage::Cpp);
            if (Closing != NotFound)
            {
                Head = EHead::AfterKeyword;
                Cursor.Restart(Closing + 1);
                continue;
            }
        }

        const bool bDefinition = Character == L'{' && (Head == EHead::AfterName || Head == EHead::InBases);
        std::wstring_view Defined;
        if (bDefinition)
        {
            const std::size_t NameEnd =
                std::find_if_not(Text.begin() + static_cast<std::ptrdiff_t>(Current.Name), Text.end(),
                                 IsCppIdentifierChar) -
                Text.begin();
            Defined = View.substr(Current.Name, NameEnd - Current.Name);
        }
        if (Character == L'{' && Loose.bActive && Scopes.ParenthesisDepth() == Loose.Parentheses)
        {
            // Every other name the head reads as a type's cannot be read from it.
            Loose.bActive = false;
            for (const std::wstring_view Name : Loose.Names)
            {
                if (Name != Defined && OnUnreadable(Name, Loose.Keyword))
                {
                    return;
                }
            }
        }
        if (bDefinition)
        {
            Current.BodyOpen = Position;
            Current.BodyClose = bWithBodies ? FindMatchingBraceInCode(Text, Position, ECodeLanguage::Cpp) : NotFound;
            Current.Namespaces = Scopes.Namespaces();
            Loose.bActive = false;
            if (OnDefinition(Defined, Current))
            {
                return;
            }
        }
        const bool bInBases = Head == EHead::InBases || Head == EHead::InOtherBases;
        if (Head == EHead::AfterName && Character == L':' && !bDoubleColon)
        {
            Head = EHead::InBases;
            Current.BaseColon = Position;
        }
        else if (Head == EHead::AfterMacro && Character == L':' && !bDoubleColon)
        {
            Head = EHead::InOtherBases;
        }
        else if (!bInBases || Character == L';' || Character == L'}' || Character == L'{')
        {
            Head = EHead::None;
        }

        Scopes.OnCharacter(Character);
        if (bDoubleColon)
        {
            // The second colon is part of the same token.
            Cursor.Next();
        }
    }
}
} // namespace

bool FindTypeDefinition(const std::wstring& Text, const std::wstring& Name, ETypeKeyword Keyword, FTypeDefinition& Out)
{
    Out = FTypeDefinition();
    bool bFound = false;
    ScanTypeHeads(
        Text, FTypeNames{Name}, Keyword, true,
        [&](std::wstring_view, const FTypeDefinition& Definition) {
            Out = Definition;
            bFound = true;
            return true;
        },
        [](std::wstring_view, std::size_t) { return false; });
    return bFound;
}

std::map<std::wstring, FTypeDefinitions, std::less<>> FindTypeDefinitionsOf(const std::wstring& Text,
                                                                           const FTypeNames& Names)
{
    std::map<std::wstring, FTypeDefinitions, std::less<>> Found;
    ScanTypeHeads(
        Text, Names, ETypeKeyword::Any, true,
        [&](std::wstring_view Name, const FTypeDefinition& Definition) {
            FTypeDefinitions& Of = Found[std::wstring(Name)];
            const bool bEnum = Text.compare(Definition.Keyword, 4, L"enum") == 0;
            std::vector<FTypeDefinition>& List = bEnum ? Of.Enums : Of.Classes;
            if (List.size() < 2)
            {
                List.push_back(Definition);
            }
            return false;
        },
        [&](std::wstring_view Name, std::size_t KeywordAt) {
            FTypeDefinitions& Of = Found[std::wstring(Name)];
            Of.UnreadableHead = std::min(Of.UnreadableHead, KeywordAt);
            return false;
        });
    return Found;
}

namespace
{
// The argument of a delegate or event declaration macro that names the type, when one starts at At (a position in
// code): its position and length; Length is 0 when no such macro starts there. Calls with a growing At share
// NextComma, the first "," at or after the position it was last looked for from, so that a text of many macros is read
// once.
void DeclaredByMacroAt(const std::wstring& Text, std::size_t At, std::size_t& NameAt, std::size_t& Length,
                       std::size_t& NextComma)
{
    Length = 0;
    if (Text.compare(At, 8, L"DECLARE_") != 0 || (At > 0 && IsCppIdentifierChar(Text[At - 1])))
    {
        return;
    }
    std::size_t End = At;
    while (End < Text.size() && IsCppIdentifierChar(Text[End]))
    {
        ++End;
    }
    const std::wstring_view Macro(Text.data() + At, End - At);
    const bool bEvent = Macro.find(L"_EVENT") != std::wstring_view::npos;
    if (!bEvent && Macro.find(L"DELEGATE") == std::wstring_view::npos)
    {
        return;
    }
    std::size_t Argument = SkipTrivia(Text, End, Text.size());
    if (Argument >= Text.size() || Text[Argument] != L'(')
    {
        return;
    }
    ++Argument;
    // An event macro names its owner first, a delegate macro with a return value its return type.
    if (bEvent || Macro.find(L"_RetVal") != std::wstring_view::npos)
    {
        if (NextComma < Argument)
        {
            NextComma = Text.find(L',', Argument);
        }
        Argument = NextComma;
        if (Argument == NotFound)
        {
            return;
        }
        ++Argument;
    }
    NameAt = SkipTrivia(Text, Argument, Text.size());
    std::size_t NameEnd = NameAt;
    while (NameEnd < Text.size() && IsCppIdentifierChar(Text[NameEnd]))
    {
        ++NameEnd;
    }
    Length = NameEnd - NameAt;
}
} // namespace

bool DeclaresDelegateType(const std::wstring& Text, const std::wstring& Name)
{
    if (Name.empty() || Text.find(Name) == NotFound)
    {
        return false;
    }
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    std::size_t NextComma = 0;
    for (std::size_t At = Cursor.Next(); At != NotFound; At = Cursor.Next())
    {
        std::size_t NameAt = 0;
        std::size_t Length = 0;
        DeclaredByMacroAt(Text, At, NameAt, Length, NextComma);
        if (Length == Name.size() && Text.compare(NameAt, Length, Name) == 0)
        {
            return true;
        }
    }
    return false;
}

bool DeclaresTypeName(const std::wstring& Text, const std::wstring& Name)
{
    if (Name.empty() || Text.find(Name) == NotFound)
    {
        return false;
    }
    FTypeDefinition Definition;
    return FindTypeDefinition(Text, Name, ETypeKeyword::ClassOrStruct, Definition) ||
           FindTypeDefinition(Text, Name, ETypeKeyword::Enum, Definition) || DeclaresDelegateType(Text, Name);
}

std::wstring FindMemberTypeName(const std::wstring& Text, const FTypeDefinition& Definition,
                                const std::wstring& MemberName)
{
    if (MemberName.empty() || Definition.BodyOpen == NotFound || Definition.BodyClose == NotFound)
    {
        return std::wstring();
    }
    // Depth inside the body: 0 is the body itself, where members are declared.
    int64_t Depth = 0;
    CodeCursor Cursor(Text, ECodeLanguage::Cpp, Definition.BodyOpen + 1);
    for (std::size_t At = Cursor.Next(); At != NotFound && At < Definition.BodyClose; At = Cursor.Next())
    {
        const wchar_t Character = Text[At];
        if (Character == L'(' || Character == L'[' || Character == L'{')
        {
            ++Depth;
            continue;
        }
        if (Character == L')' || Character == L']' || Character == L'}')
        {
            --Depth;
            continue;
        }
        const std::size_t End = At + MemberName.size();
        if (Depth != 0 || (At > 0 && IsCppIdentifierChar(Text[At - 1])) ||
            Text.compare(At, MemberName.size(), MemberName) != 0 ||
            (End < Text.size() && IsCppIdentifierChar(Text[End])))
        {
            continue;
        }
        const std::size_t After = SkipTrivia(Text, End, Definition.BodyClose);
        const wchar_t Next = After < Definition.BodyClose ? Text[After] : L'\0';
        if (Next != L';' && Next != L'=' && Next != L'{')
        {
            continue;
        }
        // The word right before the name, past blanks only: "FOnOpened OnOpened;".
        std::size_t TypeEnd = At;
        while (TypeEnd > Definition.BodyOpen && IsBlankCharacter(Text[TypeEnd - 1]))
        {
            --TypeEnd;
        }
        std::size_t TypeStart = TypeEnd;
        while (TypeStart > Definition.BodyOpen && IsCppIdentifierChar(Text[TypeStart - 1]))
        {
            --TypeStart;
        }
        if (TypeStart == TypeEnd || TypeEnd == At || (Text[TypeStart] >= L'0' && Text[TypeStart] <= L'9'))
        {
            return std::wstring();
        }
        return Text.substr(TypeStart, TypeEnd - TypeStart);
    }
    return std::wstring();
}
} // namespace Quorify
