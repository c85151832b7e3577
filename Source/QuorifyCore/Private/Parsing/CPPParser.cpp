// Reading and editing a class's C++ header or source: its body and constructor, and code added at the right places.

#include "Parsing/CPPParser.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/ReportAndThrow.h"
#include "Parsing/CodeScan.h"
#include "Parsing/ConditionalBranches.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppTypeScan.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Quorify
{
namespace
{
constexpr const wchar_t* GeneratedInclude = L".generated.h\"";
constexpr const wchar_t* ReplicationFunction = L"GetLifetimeReplicatedProps";

// Both sides of every case-insensitive comparison go through this one fold, so the wanted text and
// the searched text are folded the same way.
wchar_t Lower(wchar_t Character)
{
    return FoldCase(Character);
}

std::wstring Lowered(std::wstring_view Text)
{
    std::wstring Out(Text);
    for (wchar_t& Character : Out)
    {
        Character = Lower(Character);
    }
    return Out;
}

// Whether Text contains Wanted, ignoring case, folding the text as it goes (no lowered copy of a
// large text is made).
bool ContainsIgnoringCase(const std::wstring& Text, std::wstring_view Wanted)
{
    // Only the wanted text is folded up front; each character of Text is folded as it is compared.
    const std::wstring LowerWanted = Lowered(Wanted);
    // An empty wanted text matches any text, the empty one included.
    if (LowerWanted.empty())
    {
        return true;
    }
    // Rejecting a longer wanted text here keeps the unsigned subtraction below from wrapping.
    if (LowerWanted.size() > Text.size())
    {
        return false;
    }
    // Last start position that still leaves room for the whole wanted text: a Text of 10
    // characters and a wanted text of 3 give start positions 0 to 7.
    const std::size_t Last = Text.size() - LowerWanted.size();
    for (std::size_t Position = 0; Position <= Last; ++Position)
    {
        // Cheap rejection on the first character before the inner loop runs.
        if (Lower(Text[Position]) != LowerWanted[0])
        {
            continue;
        }
        std::size_t Offset = 1;
        // Position never exceeds Last, so Position + Offset stays inside Text.
        while (Offset < LowerWanted.size() && Lower(Text[Position + Offset]) == LowerWanted[Offset])
        {
            ++Offset;
        }
        if (Offset == LowerWanted.size())
        {
            return true;
        }
    }
    return false;
}

// "\r\n" for a text that uses carriage-return line feeds, "\n" otherwise.
const wchar_t* LineEndOf(const QRFY_FString& Text)
{
    // A single "\r\n" anywhere in the text is enough to choose carriage-return line feeds, even in
    // a text with mixed line ends.
    return Text.GetData().find(L"\r\n") != std::wstring::npos ? L"\r\n" : L"\n";
}

// The parser's read head over a text, stepping over the comments it lands on.
class FHead
{
public:
    // The head holds a reference to the text, which must outlive it, and it skips comments at
    // position 0 before the first read.
    explicit FHead(const std::wstring& InData) : Data(InData), Length(static_cast<int64_t>(InData.size()))
    {
        EatComments();
    }

    // Out of range reads give L'\0', so callers use Index against Length, not the character, to
    // tell that the head ran off the end.
    wchar_t Current() const { return Index >= 0 && Index < Length ? Data[static_cast<std::size_t>(Index)] : L'\0'; }
    // Each step lands past any comment that starts where it lands, so a search never matches
    // inside a comment.
    void Advance()
    {
        ++Index;
        EatComments();
    }
    // Stops on the first Character outside comments, or at Length when there is none.
    void AdvanceUntil(wchar_t Character)
    {
        while (Index < Length && Current() != Character)
        {
            Advance();
        }
    }
    // When fewer characters remain than the wanted text holds, the head jumps to Length, which
    // callers read as not found.
    void AdvanceUntil(std::wstring_view Wanted)
    {
        while (Index < Length)
        {
            if (Index + static_cast<int64_t>(Wanted.size()) > Length)
            {
                Index = Length;
                return;
            }
            if (Data.compare(static_cast<std::size_t>(Index), Wanted.size(), Wanted) == 0)
            {
                return;
            }
            Advance();
        }
    }
    // Steps back one character at a time without skipping comments; from the end it starts on the
    // last character, and it stops at 0 whether or not Character was found.
    void MoveBackUntil(wchar_t Character)
    {
        if (Index >= Length)
        {
            Index = std::max<int64_t>(Length - 1, 0);
        }
        while (Index > 0 && Current() != Character)
        {
            --Index;
        }
    }

    // Public so the free functions below can read Index and compare it with Length.
    const std::wstring& Data;
    const int64_t Length;
    int64_t Index = 0;

private:
    // Loops so that consecutive comments are all skipped; a "/" followed by anything other than
    // "/" or "*" is code and ends the loop.
    void EatComments()
    {
        while (Current() == L'/' && Index < Length - 1)
        {
            const std::size_t Next = static_cast<std::size_t>(Index) + 1;
            if (Data[Next] == L'/')
            {
                const std::size_t LineFeed = Data.find(L'\n', Next);
                // A line comment ends past its line feed; one on the last line without a line feed
                // runs to Length.
                Index = LineFeed == std::wstring::npos ? Length : static_cast<int64_t>(LineFeed + 1);
            }
            else if (Data[Next] == L'*')
            {
                const std::size_t Closing = Data.find(L"*/", Next);
                Index = Closing == std::wstring::npos ? Length : static_cast<int64_t>(Closing + 2);
            }
            else
            {
                return;
            }
        }
    }
};
} // namespace

// Finds the first ".generated.h" outside comments and returns the position of the "#" of its
// directive, so new includes can be put in front of it; npos when the name is absent or at
// position 0.
std::size_t HeaderIncludePlace(const std::wstring& Text)
{
    FHead Head(Text);
    Head.AdvanceUntil(std::wstring_view(L".generated.h"));
    if (Head.Index >= Head.Length || Head.Index == 0)
    {
        return std::wstring::npos;
    }
    Head.MoveBackUntil(L'#');
    if (Head.Index <= Head.Length - 8 && Text[static_cast<std::size_t>(Head.Index) + 1] != L'i')
    {
        return std::wstring::npos;
    }
    return static_cast<std::size_t>(Head.Index);
}

// Finds the first generated include outside comments and returns the start of the line after it,
// or Length when no line feed follows.
std::size_t LineAfterGeneratedInclude(const std::wstring& Text)
{
    FHead Head(Text);
    Head.AdvanceUntil(std::wstring_view(GeneratedInclude));
    if (Head.Index >= Head.Length || Head.Index == 0)
    {
        return std::wstring::npos;
    }
    Head.AdvanceUntil(L'\n');
    if (Head.Index < Head.Length)
    {
        // Advance also steps over comments that open the next line, so the returned position lies
        // after them.
        Head.Advance();
    }
    return static_cast<std::size_t>(Head.Index);
}

std::size_t LineAfterLastGeneratedInclude(const std::wstring& Text)
{
    // The last generated-header include that ends its line (line feed, carriage return and line feed, or the end of
    // the text); position 0 is never taken.
    const std::wstring_view Include(GeneratedInclude);
    // Unlike the head-based searches, this one works on the raw text, so comments are not skipped.
    std::size_t Found = Text.rfind(Include);
    while (Found != std::wstring::npos && Found > 0)
    {
        const std::size_t After = Found + Include.size();
        if (After == Text.size())
        {
            return After;
        }
        // An include followed by anything else on its line, such as a trailing comment, is passed
        // over in favour of an earlier one.
        if (Text[After] == L'\n' || (Text[After] == L'\r' && After + 1 < Text.size() && Text[After + 1] == L'\n'))
        {
            // Start of the next line: one past "\n", or two past "\r\n".
            return After + (Text[After] == L'\n' ? 1 : 2);
        }
        // Searches again for occurrences that start before the rejected one.
        Found = Text.rfind(Include, Found - 1);
    }
    return std::wstring::npos;
}

CPPParser::CPPParser(const QRFY_FString& InContent, const QRFY_FString& InClassName, const QRFY_FString& InModuleName)
    : ParserBase(InContent), ClassName(InClassName), ModuleName(InModuleName)
{
    SkipComments = 1;
    bRecordReadText = false;
}

CPPParser::~CPPParser() = default;

void CPPParser::Rewind()
{
    // Puts the read head back at position 0 before the comment skipping below.
    ResetReadHead();
    // The steps skip the comments they land on; this skips those the text starts with.
    EatCommentsAtHead();
}

bool CPPParser::IsHeader() const
{
    // The text counts as a header when the generated include appears anywhere in it, ignoring
    // case, comments and strings included.
    return ContainsIgnoringCase(Content.GetData(), GeneratedInclude);
}

bool CPPParser::FindClassDefinition(FTypeDefinition& Definition) const
{
    // A definition whose body never closes is treated as no definition at all.
    return FindTypeDefinition(Content.GetData(), ClassName.GetData(), ETypeKeyword::ClassOrStruct, Definition) &&
           Definition.BodyClose != std::wstring::npos;
}

bool CPPParser::HasClassDefinition() const
{
    FTypeDefinition Definition;
    return !Content.IsEmpty() && FindClassDefinition(Definition);
}

// Returns an empty string when exactly one closed definition exists, otherwise a sentence naming
// the problem and where it is.
QRFY_FString CPPParser::WhyNoClassBody(const QRFY_FString& Where) const
{
    const std::wstring& Data = Content.GetData();
    const std::vector<FTypeDefinition> Definitions =
        Content.IsEmpty() ? std::vector<FTypeDefinition>()
                          : FindTypeDefinitions(Data, ClassName.GetData(), ETypeKeyword::ClassOrStruct, 2);
    const auto LineOf = [&Data](std::size_t Position) {
        return 1 + static_cast<int32_t>(
                       std::count(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(Position), L'\n'));
    };
    // With two or more definitions, the first two are cited by line.
    if (Definitions.size() > 1)
    {
        return QRFY_FString::Printf(L"the class is defined more than once in %s, at lines %d and %d", *Where,
                                    LineOf(Definitions[0].Keyword), LineOf(Definitions[1].Keyword));
    }
    if (Definitions.size() == 1 && Definitions[0].BodyClose != std::wstring::npos)
    {
        return QRFY_FString();
    }
    // An unreadable head is looked for only when no definition was found; a single definition
    // whose body never closes falls through to the last message.
    const std::size_t Unreadable = Definitions.empty()
                                       ? FindUnreadableTypeHead(Data, ClassName.GetData(), ETypeKeyword::ClassOrStruct)
                                       : std::wstring::npos;
    if (Unreadable != std::wstring::npos)
    {
        return QRFY_FString::Printf(L"the head of its definition at line %d of %s could not be read",
                                    LineOf(Unreadable), *Where);
    }
    return QRFY_FString::Printf(L"no definition of the class was found in %s", *Where);
}

// True when Base appears as a whole identifier between the base colon and the opening brace of the
// class body, so "AActor" does not match inside "AActorBase".
bool CPPParser::NamesBase(const QRFY_FString& Base) const
{
    FTypeDefinition Definition;
    if (Content.IsEmpty() || Base.IsEmpty() || !FindClassDefinition(Definition) ||
        Definition.BaseColon == std::wstring::npos)
    {
        return false;
    }
    const std::wstring& Data = Content.GetData();
    const std::wstring& Wanted = Base.GetData();
    // npos compares greater than BodyOpen, so the loop also ends when nothing more is found.
    for (std::size_t Found = FindInCode(Data, Wanted, ECodeLanguage::Cpp, Definition.BaseColon, false);
         Found < Definition.BodyOpen; Found = FindInCode(Data, Wanted, ECodeLanguage::Cpp, Found + 1, false))
    {
        const std::size_t After = Found + Wanted.size();
        // Both neighbours must be non-identifier characters; the end of the text counts as a
        // boundary after the name.
        if (!IsCppIdentifierChar(Data[Found - 1]) && (After >= Data.size() || !IsCppIdentifierChar(Data[After])))
        {
            return true;
        }
    }
    return false;
}

bool CPPParser::HasBaseClause() const
{
    FTypeDefinition Definition;
    return !Content.IsEmpty() && FindClassDefinition(Definition) && Definition.BaseColon != std::wstring::npos;
}

// Namespaces around the class's closed definition; empty when it has none or the text is empty.
std::vector<std::wstring> CPPParser::ClassNamespaces() const
{
    FTypeDefinition Definition;
    if (Content.IsEmpty() || !FindClassDefinition(Definition))
    {
        return {};
    }
    return Definition.Namespaces;
}

// Leaves HeadIndex on the body's opening brace and returns its closing brace, or -1 when the body
// does not close.
int32_t CPPParser::LocateClassBody(int32_t MessageNumber, bool& bIsStruct)
{
    // The class's own definition, wherever its name is mentioned before it.
    bIsStruct = false;
    FTypeDefinition Definition;
    if (FindTypeDefinition(Content.GetData(), ClassName.GetData(), ETypeKeyword::ClassOrStruct, Definition))
    {
        // Compares the six characters at the keyword with "struct".
        bIsStruct = Content.GetData().compare(Definition.Keyword, 6, L"struct") == 0;
        HeadIndex = static_cast<int32_t>(Definition.BodyOpen);
        return Definition.BodyClose == std::wstring::npos ? -1 : static_cast<int32_t>(Definition.BodyClose);
    }
    // For class ADoor in module Game the forms are "class ADoor:", "class ADoor :", "class
    // GAME_API ADoor:" and "class GAME_API ADoor :", tried in that order.
    const QRFY_FString NoAPINoSpace = QRFY_FString::Printf(L"class %s:", *ClassName);
    const QRFY_FString NoAPIWithSpace = NoAPINoSpace.Replace(L":", L" :", ESearchCase::CaseSensitive);
    const QRFY_FString WithAPINoSpace = QRFY_FString::Printf(L"class %s_API %s:", *ModuleName.ToUpper(), *ClassName);
    const QRFY_FString WithAPIWithSpace = WithAPINoSpace.Replace(L":", L" :", ESearchCase::CaseSensitive);
    for (const QRFY_FString* Form : {&NoAPINoSpace, &NoAPIWithSpace, &WithAPINoSpace, &WithAPIWithSpace})
    {
        // The presence check ignores case; the first form present moves the head and ends the
        // loop.
        if (!ContainsIgnoringCase(Content.GetData(), Form->GetData()))
        {
            continue;
        }
        AdvanceReadHeadUntilString(*Form);
        if (HeadIndex >= ContentLength)
        {
            // Throws, so callers reaching this fallback can leave by exception as well as by
            // return value.
            ReportAndThrow<CPPParserException>(L"(%d) Could not find class declaration", MessageNumber);
        }
        break;
    }
    // Without any declaration form the search goes on from the start: the first brace block
    // is taken as the class body.
    AdvanceReadHeadUntilChar(L'{');
    return MatchingBrace(HeadIndex);
}

// A negative Open is clamped to 0, and an unmatched brace gives -1.
int32_t CPPParser::MatchingBrace(int32_t Open) const
{
    const std::size_t Closing =
        FindMatchingBraceInCode(Content.GetData(), static_cast<std::size_t>(std::max(Open, 0)), ECodeLanguage::Cpp);
    return Closing == std::wstring::npos ? -1 : static_cast<int32_t>(Closing);
}

// Sources look for an out-of-class constructor definition; headers look inside the class body
// found by LocateClassBody, which moves HeadIndex and can throw.
bool CPPParser::FindConstructorSite(int32_t MessageNumber, FConstructorSite& Site)
{
    const std::wstring& Data = Content.GetData();
    if (!IsHeader())
    {
        // A definition counts once its body closes.
        return FindConstructorDefinition(Data, ClassName.GetData(), Site) && Site.BodyClose != std::wstring::npos;
    }
    bool bIsStruct = false;
    const int32_t ClassEnd = LocateClassBody(MessageNumber, bIsStruct);
    if (ClassEnd == -1 ||
        !FindConstructorInClassBody(Data, static_cast<std::size_t>(HeadIndex), static_cast<std::size_t>(ClassEnd),
                                    ClassName.GetData(), Site, bIsStruct))
    {
        return false;
    }
    // On success the head is left on the close of the constructor's parameter list.
    HeadIndex = static_cast<int32_t>(Site.ParametersClose);
    return true;
}

// MessageNumber 2 is passed on only to the error LocateClassBody may throw.
ConstructorInfo CPPParser::FindConstructor()
{
    return FindConstructorReporting(2);
}

int32_t CPPParser::GetConstructorKind()
{
    return FindConstructorReporting(1).Kind;
}

ConstructorInfo CPPParser::FindConstructorReporting(int32_t MessageNumber)
{
    // A default ConstructorInfo is returned for an empty text or when no constructor is found.
    ConstructorInfo Result;
    if (Content.IsEmpty())
    {
        return Result;
    }
    Rewind();
    FConstructorSite Site;
    if (FindConstructorSite(MessageNumber, Site))
    {
        Result.Kind = ConstructorKindOf(Content.GetData(), Site);
        Result.Access = Site.Access;
    }
    return Result;
}

bool CPPParser::HasGetLifetimeReplicatedProps()
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    if (!IsHeader())
    {
        // The qualified name in code, as tokens ("ADoor ::GetLifetimeReplicatedProps" too).
        std::size_t NameEnd = 0;
        // In a source only the qualified name counts, as ClassName::GetLifetimeReplicatedProps.
        return FindQualifiedName(Content.GetData(), ClassName.GetData(), ReplicationFunction, 0, NameEnd, true) !=
               std::wstring::npos;
    }
    // Declared or defined in the class's own body.
    FTypeDefinition Definition;
    if (!FindClassDefinition(Definition))
    {
        return false;
    }
    const std::wstring& Data = Content.GetData();
    const std::size_t Found = FindInCode(Data, ReplicationFunction, ECodeLanguage::Cpp, Definition.BodyOpen, false);
    // npos is never less than BodyClose, so a miss gives false.
    return Found < Definition.BodyClose;
}

// Raw search through the base parser's head; as a side effect HeadIndex is left on the match or at
// the end.
bool CPPParser::Contains(const QRFY_FString& Text)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    AdvanceReadHeadUntilString(Text);
    return HeadIndex < ContentLength;
}

bool CPPParser::ContainsCode(const QRFY_FString& Text) const
{
    const std::wstring& Wanted = Text.GetData();
    // The wanted text is trimmed of blanks and line ends on both sides, so "  Foo();\n" is
    // searched as "Foo();"; a text of only blanks matches nothing.
    const std::size_t First = Wanted.find_first_not_of(L" \t\r\n");
    if (Content.IsEmpty() || First == std::wstring::npos)
    {
        return false;
    }
    const std::size_t Last = Wanted.find_last_not_of(L" \t\r\n");
    return FindInCode(Content.GetData(), Wanted.substr(First, Last + 1 - First), ECodeLanguage::Cpp, 0, false) !=
           std::wstring::npos;
}

bool CPPParser::DefinesFunction(const QRFY_FString& QualifiedName) const
{
    const std::wstring& Name = QualifiedName.GetData();
    // The name is split at its first "::": "ADoor::ADoor" is looked up as a constructor,
    // "ADoor::Tick" as a member function, and "A::B::C" as member "B::C" of "A".
    const std::size_t Colons = Name.find(L"::");
    if (Content.IsEmpty() || Colons == std::wstring::npos)
    {
        return false;
    }
    const std::wstring Scope = Name.substr(0, Colons);
    const std::wstring Member = Name.substr(Colons + 2);
    FConstructorSite Site;
    const bool bFound = Member == Scope ? FindConstructorDefinition(Content.GetData(), Scope, Site)
                                        : FindMemberFunctionDefinition(Content.GetData(), Scope, Member, Site);
    // A declaration without a body does not count as a definition.
    return bFound && Site.BodyOpen != std::wstring::npos;
}

EConstructorForm CPPParser::ConstructorForm(int32_t& Line)
{
    // Line is 1-based, from the constructor's opening parenthesis, and stays 0 when no constructor
    // is found.
    Line = 0;
    if (Content.IsEmpty())
    {
        return EConstructorForm::None;
    }
    Rewind();
    FConstructorSite Site;
    if (!FindConstructorSite(1, Site))
    {
        return EConstructorForm::None;
    }
    const std::wstring& Data = Content.GetData();
    const std::size_t At = std::min(Site.ParametersOpen, Data.size());
    Line = 1 + static_cast<int32_t>(std::count(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(At), L'\n'));
    if (Site.BodyOpen != std::wstring::npos)
    {
        // A body that never closes takes no code either.
        return Site.BodyClose != std::wstring::npos ? EConstructorForm::WithBody : EConstructorForm::Declared;
    }
    switch (BodilessFormOf(Data, Site))
    {
    case EBodilessForm::Defaulted:
        return EConstructorForm::Defaulted;
    case EBodilessForm::Deleted:
        return EConstructorForm::Deleted;
    default:
        return EConstructorForm::Declared;
    }
}

// Only -1 is rejected; any other index is used as the insertion point as given.
bool CPPParser::InsertBefore(int32_t Index, const QRFY_FString& Code)
{
    if (Index == -1)
    {
        return false;
    }
    HeadIndex = Index;
    InsertAtHeadIndex(Code);
    return true;
}

void CPPParser::InsertAtLineStart(const QRFY_FString& Code)
{
    // Past the end the head is clamped, and a text not ending in a line feed first gets one in its
    // own style, so the code starts a line of its own.
    if (HeadIndex >= ContentLength)
    {
        HeadIndex = ContentLength;
        const std::wstring& Data = Content.GetData();
        if (!Data.empty() && Data.back() != L'\n')
        {
            InsertAtHeadIndex(QRFY_FString(LineEndOf(Content)));
        }
    }
    InsertAtHeadIndex(Code);
}

bool CPPParser::AddCodeToConstructor(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    // Only into the constructor's own body: a constructor that is only declared here, or none,
    // leaves the text as it is.
    FConstructorSite Site;
    if (!FindConstructorSite(0, Site) || Site.BodyClose == std::wstring::npos)
    {
        return false;
    }
    // Inserting before the closing brace makes the code the last statements the constructor body
    // runs.
    return InsertBefore(static_cast<int32_t>(Site.BodyClose), Code);
}

bool CPPParser::FindReplicationSite(FConstructorSite& Site)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    // Only the body of the class's own GetLifetimeReplicatedProps: a declaration has none, and the next body in the
    // text belongs to another function.
    const std::wstring& Data = Content.GetData();
    FTypeDefinition Definition;
    // In a header the class body is searched first, then an out-of-class definition anywhere in
    // the header; a source has only the qualified definition.
    const bool bFound =
        IsHeader() ? FindClassDefinition(Definition) &&
                         (FindFunctionDefinitionInClassBody(Data, Definition.BodyOpen, Definition.BodyClose,
                                                            ReplicationFunction, Site) ||
                          FindMemberFunctionDefinition(Data, ClassName.GetData(), ReplicationFunction, Site))
                   : FindMemberFunctionDefinition(Data, ClassName.GetData(), ReplicationFunction, Site);
    return bFound && Site.BodyClose != std::wstring::npos;
}

bool CPPParser::AddCodeToGetLifetimeReplicatedProps(const QRFY_FString& Code)
{
    FConstructorSite Site;
    if (!FindReplicationSite(Site))
    {
        return false;
    }
    return InsertBefore(static_cast<int32_t>(Site.BodyClose), Code);
}

int32_t CPPParser::ReplicationBodyEnd()
{
    FConstructorSite Site;
    // -1 when no closed body of the function exists.
    return FindReplicationSite(Site) ? static_cast<int32_t>(Site.BodyClose) : -1;
}

int32_t CPPParser::ConstructorBodyEnd()
{
    if (Content.IsEmpty())
    {
        return -1;
    }
    Rewind();
    FConstructorSite Site;
    if (!FindConstructorSite(1, Site) || Site.BodyClose == std::wstring::npos)
    {
        return -1;
    }
    return static_cast<int32_t>(Site.BodyClose);
}

std::vector<FSubobjectCreation> CPPParser::ConstructorSubobjects()
{
    if (Content.IsEmpty())
    {
        return {};
    }
    Rewind();
    FConstructorSite Site;
    if (!FindConstructorSite(1, Site) || Site.BodyClose == std::wstring::npos)
    {
        return {};
    }
    // Creations are read only between the constructor body's braces.
    return SubobjectsCreatedIn(Content.GetData(), Site.BodyOpen, Site.BodyClose);
}

int32_t CPPParser::LineAt(std::size_t Position) const
{
    const std::wstring& Data = Content.GetData();
    const std::size_t At = std::min(Position, Data.size());
    return 1 + static_cast<int32_t>(std::count(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(At), L'\n'));
}

FIncludePlace CPPParser::SourcePlaces() const
{
    return LineAfterLeadingIncludes(Content.GetData());
}

bool CPPParser::AddCodeToClassBody(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    // The class's definition, not the first mention of its name (a delegate, a forward declaration, another
    // type's member); a text without it takes nothing.
    FTypeDefinition Definition;
    if (!FindClassDefinition(Definition))
    {
        return false;
    }
    // The closing brace is always known here, since FindClassDefinition accepts only closed
    // bodies.
    return InsertBefore(static_cast<int32_t>(Definition.BodyClose), Code);
}

bool CPPParser::AddCodeToClassHead(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    FTypeDefinition Definition;
    if (!FindClassDefinition(Definition))
    {
        return false;
    }
    // The last code character of the head: comments, blank lines and preprocessor lines before the body stay after
    // the inserted code.
    const std::wstring& Data = Content.GetData();
    std::size_t Last = Definition.Name;
    CodeCursor Cursor(Data, ECodeLanguage::Cpp, Definition.Name);
    // Npos ends the walk as well as reaching the body's opening brace.
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < Definition.BodyOpen;
         Position = Cursor.Next())
    {
        if (!IsBlankCharacter(Data[Position]))
        {
            Last = Position;
        }
    }
    // Inserting one past the last code character of the head, so for "class ADoor : public AActor"
    // the code follows "AActor" directly.
    return InsertBefore(static_cast<int32_t>(Last) + 1, Code);
}

int32_t CPPParser::LineAfterGeneratedInclude()
{
    const std::size_t Line = Quorify::LineAfterGeneratedInclude(Content.GetData());
    // -1 for an empty text or when no generated include is found.
    return Content.IsEmpty() || Line == std::wstring::npos ? -1 : static_cast<int32_t>(Line);
}

bool CPPParser::AddCodeAfterGeneratedInclude(const QRFY_FString& Code)
{
    const int32_t Line = LineAfterGeneratedInclude();
    if (Line == -1)
    {
        return false;
    }
    // The code goes at the start of the line after the include, on a new line when the include
    // ends the text.
    HeadIndex = Line;
    InsertAtLineStart(Code);
    return true;
}

bool CPPParser::AddCodeAfterLastGeneratedInclude(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        // An empty text takes the code as its whole content, which counts as success.
        AppendContent(Code);
        return true;
    }
    // No comment skipping is needed, since the position is computed from the raw text.
    ResetReadHead();
    const std::size_t Line = Quorify::LineAfterLastGeneratedInclude(Content.GetData());
    if (Line == std::wstring::npos)
    {
        return false;
    }
    HeadIndex = static_cast<int32_t>(Line);
    InsertAtLineStart(Code);
    return true;
}

bool CPPParser::DeclaresDelegateTypeInClass(const QRFY_FString& Name) const
{
    FCppFileQuestions Questions;
    // The model is asked only about this class; no class body found gives false.
    Questions.Types.insert(ClassName.GetData());
    const CppFileModel Model(Content.GetData(), Questions);
    const FCppClassBody* Body = Model.ClassBodyOf(ClassName.GetData());
    return Body != nullptr && Body->DelegateTypes.contains(Name.GetData());
}

bool CPPParser::DeclaresDelegateType(const QRFY_FString& Name) const
{
    return CppFileModel(Content.GetData(), FCppFileQuestions()).DeclaresDelegateType(Name.GetData());
}

// Headers give the position of the generated include's "#", so new includes go above it; any
// nonzero FileKind is treated as a source; -1 when no place exists.
int32_t CPPParser::IncludePlace(int32_t FileKind)
{
    if (Content.IsEmpty())
    {
        return -1;
    }
    Rewind();
    if (FileKind != 0)
    {
        // Below the includes the source starts with, whatever other directives stand between them and its code.
        const std::size_t Line = LineAfterLeadingIncludes(Content.GetData()).Line;
        return Line == std::wstring::npos ? -1 : static_cast<int32_t>(Line);
    }
    const std::size_t Place = HeaderIncludePlace(Content.GetData());
    return Place == std::wstring::npos ? -1 : static_cast<int32_t>(Place);
}

bool CPPParser::HasIncludePlace(int32_t FileKind)
{
    return IncludePlace(FileKind) != -1;
}

std::set<std::wstring> CPPParser::IncludesHoldingAtIncludePlace(int32_t FileKind)
{
    const int32_t Place = IncludePlace(FileKind);
    // Without a place, what holds at the end of the text.
    return ConditionalBranches(Content.GetData())
        .IncludesHoldingAt(Place == -1 ? Content.GetData().size() : static_cast<std::size_t>(Place));
}

bool CPPParser::HasForwardDeclaration(const QRFY_FString& Declaration)
{
    FCppFileQuestions Questions;
    Questions.ForwardDeclarations.insert(Declaration.GetData());
    return CppFileModel(Content.GetData(), Questions).HasForwardDeclaration(Declaration.GetData());
}

int32_t CPPParser::LineOfRegionHoldingFirstCode() const
{
    const std::size_t Region = SourcePlaces().Region;
    // 0 when there is no such region.
    return Region == std::wstring::npos ? 0 : LineAt(Region);
}

bool CPPParser::AddIncludes(const QRFY_FString& Code, int32_t FileKind)
{
    const int32_t Place = IncludePlace(FileKind);
    if (Place == -1)
    {
        return false;
    }
    HeadIndex = Place;
    // A source takes the code at a line start; a header inserts it directly in front of the "#" of
    // the generated include.
    if (FileKind != 0)
    {
        InsertAtLineStart(Code);
        return true;
    }
    InsertAtHeadIndex(Code);
    return true;
}

bool CPPParser::AddDefinitionsAtEnd(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    const FIncludePlace Places = SourcePlaces();
    // A region that splits the definitions makes the method refuse rather than choose a side.
    if (Places.AppendRegion != std::wstring::npos)
    {
        return false;
    }
    if (Places.AppendAt == std::wstring::npos)
    {
        // With no region to stay inside, the code is appended to the end of the text.
        return AddCodeAtEnd(Code);
    }
    // On lines of their own before the region's "#endif".
    QRFY_FString Lines = Code;
    if (!Lines.EndsWith(L"\n", ESearchCase::CaseSensitive))
    {
        Lines.Append(LineEndOf(Content));
    }
    return InsertBefore(static_cast<int32_t>(Places.AppendAt), Lines);
}

int32_t CPPParser::LineOfRegionSplittingDefinitions() const
{
    const std::size_t Region = SourcePlaces().AppendRegion;
    return Region == std::wstring::npos ? 0 : LineAt(Region);
}

bool CPPParser::AddCodeAtEnd(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    // Appends whatever the text ends with; unlike AddCodeAfterLastGeneratedInclude, an empty text
    // is refused.
    ResetReadHead();
    AppendContent(Code);
    return true;
}
} // namespace Quorify
