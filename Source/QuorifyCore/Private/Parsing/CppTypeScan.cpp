#include "Parsing/CppTypeScan.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"

#include <string_view>
#include <vector>

namespace Quorify
{
namespace
{
constexpr std::size_t NotFound = std::wstring::npos;

// Where the scan stands in a possible definition.
enum class EHead : uint8_t
{
    None,
    // Past the keyword: an export macro or the name comes next.
    AfterKeyword,
    // Past one word that is not the name: the name comes next.
    AfterMacro,
    // Past the name (and any "final"): ":" or "{" makes it a definition.
    AfterName,
    // In the base clause: the body's "{" ends it.
    InBases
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
    }
    return false;
}

// For each brace depth, whether every brace that encloses it opens a namespace or a linkage block: only there is a
// definition at namespace scope. Depths are those of a BranchAwareDepth, which a conditional region may set back to
// a depth seen before; the entries then answer as that depth was last entered.
class ScopeDepths
{
public:
    bool IsNamespaceScope(int64_t Depth) const
    {
        if (Depth <= 0)
        {
            return true;
        }
        const std::size_t Index = static_cast<std::size_t>(Depth);
        return Index < NamespaceOnly.size() && NamespaceOnly[Index] != 0;
    }

    // A "{" opened at Depth (before counting it).
    void Open(int64_t Depth, bool bOpensNamespace)
    {
        const std::size_t Inner = static_cast<std::size_t>(Depth < 0 ? 0 : Depth) + 1;
        if (Inner >= NamespaceOnly.size())
        {
            NamespaceOnly.resize(Inner + 1, 0);
        }
        NamespaceOnly[Inner] = IsNamespaceScope(Depth) && bOpensNamespace ? 1 : 0;
    }

private:
    std::vector<uint8_t> NamespaceOnly = std::vector<uint8_t>(1, 1);
};
} // namespace

bool FindTypeDefinition(const std::wstring& Text, const std::wstring& Name, ETypeKeyword Keyword, FTypeDefinition& Out)
{
    Out = FTypeDefinition();
    if (Name.empty())
    {
        return false;
    }
    const std::wstring_view View(Text);
    CodeCursor Cursor(Text, ECodeLanguage::Cpp);
    BranchAwareDepth Braces;
    BranchAwareDepth Parentheses;
    ScopeDepths Scopes;
    // "namespace" or "extern" was read since the last statement or block began: the next "{" opens a scope.
    bool bScopeHead = false;
    // The previous token was the word "enum": a "class" or "struct" right after it names an enum.
    bool bAfterEnum = false;
    EHead Head = EHead::None;
    std::size_t KeywordAt = NotFound;
    for (std::size_t Position = Cursor.Next(); Position != NotFound; Position = Cursor.Next())
    {
        const EDirective Directive = Cursor.PassedDirective();
        Braces.OnDirective(Directive);
        Parentheses.OnDirective(Directive);
        const wchar_t Character = Text[Position];
        if (IsBlankCharacter(Character))
        {
            continue;
        }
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
            if (Word == L"namespace" || Word == L"extern")
            {
                bScopeHead = true;
            }
            if (Head == EHead::InBases)
            {
                continue;
            }
            const bool bAtNamespaceScope = Parentheses.Depth <= 0 && Scopes.IsNamespaceScope(Braces.Depth);
            if (Word == L"class" || Word == L"struct" || Word == L"enum")
            {
                if (bWasAfterEnum)
                {
                    // "enum class": the keyword goes on for an enum, and ends any other search.
                    Head = Head == EHead::AfterKeyword && Keyword == ETypeKeyword::Enum ? Head : EHead::None;
                }
                else if (Accepts(Keyword, Word) && bAtNamespaceScope)
                {
                    Head = EHead::AfterKeyword;
                    KeywordAt = Position;
                }
                else
                {
                    Head = EHead::None;
                }
                continue;
            }
            const bool bIsName = Word == Name;
            switch (Head)
            {
            case EHead::AfterKeyword:
                Head = bIsName ? EHead::AfterName : Character >= L'0' && Character <= L'9' ? EHead::None : EHead::AfterMacro;
                break;
            case EHead::AfterMacro:
                Head = bIsName ? EHead::AfterName : EHead::None;
                break;
            case EHead::AfterName:
                Head = Word == L"final" ? EHead::AfterName : EHead::None;
                break;
            default:
                break;
            }
            continue;
        }

        bAfterEnum = false;
        if (Character == L'{' && (Head == EHead::AfterName || Head == EHead::InBases))
        {
            Out.Keyword = KeywordAt;
            Out.BodyOpen = Position;
            Out.BodyClose = FindMatchingBraceInCode(Text, Position, ECodeLanguage::Cpp);
            return true;
        }
        if (Head == EHead::AfterName && Character == L':' &&
            !(Position + 1 < Text.size() && Text[Position + 1] == L':'))
        {
            Head = EHead::InBases;
        }
        else if (Head != EHead::InBases || Character == L';' || Character == L'}')
        {
            Head = EHead::None;
        }

        if (Character == L'{')
        {
            Scopes.Open(Braces.Depth, bScopeHead);
            Braces.OnBracket(Character);
        }
        else if (Character == L'}')
        {
            Braces.OnBracket(Character);
        }
        else if (Character == L'(' || Character == L')')
        {
            Parentheses.OnBracket(Character);
        }
        if (Character == L'{' || Character == L'}' || Character == L';' || Character == L'(' || Character == L')' ||
            Character == L'=')
        {
            bScopeHead = false;
        }
    }
    return false;
}
} // namespace Quorify
