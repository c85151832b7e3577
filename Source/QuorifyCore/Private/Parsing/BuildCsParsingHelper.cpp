// Reading the module lists of a build-rules file and adding modules to them, touching only code, never comments.

#include "Parsing/BuildCsParsingHelper.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/BuildCsBodyFlow.h"
#include "Parsing/CodeScan.h"
#include "Parsing/ConditionalBranches.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
constexpr const wchar_t* ParseDependencyListName = L"Quorify::BuildCsParsingHelper::ParseDependencyList";
constexpr const wchar_t* AddedModulesMarker = L"// Quorify: Automatically added modules";

// Raised instead of the reported exception while a helper reads its lists quietly.
struct QuietParseFailure
{
};

// Room kept in the text for the blocks AddModules inserts, so that a large file's buffer is not
// reallocated for them.
constexpr std::size_t InsertionRoom = 1024;

constexpr std::wstring_view PrivateModulesList = L"PrivateDependencyModuleNames";
constexpr std::wstring_view PublicModulesList = L"PublicDependencyModuleNames";
constexpr std::wstring_view PrivatePathsList = L"PrivateIncludePaths";
constexpr std::wstring_view PublicPathsList = L"PublicIncludePaths";

// The line end of the text near Position: the one ending the line above Position's line, else the one ending
// Position's own line; "\r\n" for a text without any.
const wchar_t* LineEndNear(const std::wstring& Text, std::size_t Position)
{
    const auto At = [&](std::size_t LineFeed) { return LineFeed > 0 && Text[LineFeed - 1] == L'\r' ? L"\r\n" : L"\n"; };
    const std::size_t LineStart = Text.rfind(L'\n', Position);
    if (LineStart != std::wstring::npos)
    {
        return At(LineStart);
    }
    const std::size_t LineFeed = Text.find(L'\n', Position);
    return LineFeed != std::wstring::npos ? At(LineFeed) : L"\r\n";
}

// Whether the code between From and the opening bracket Opening of an "AddRange" argument makes that bracket the
// argument's own initializer: nothing (a collection expression), or "new" with a type ("new string[]", "new[]",
// "new List<string>()"), not an expression that holds it (a condition, a call).
bool IsInitializerHead(const std::wstring& Text, std::size_t From, std::size_t Opening)
{
    const std::size_t First = SkipTrivia(Text, From, Opening);
    if (First >= Opening)
    {
        return true;
    }
    if (Text.compare(First, 3, L"new") != 0 || (First + 3 < Opening && IsCppIdentifierChar(Text[First + 3])))
    {
        return false;
    }
    CodeCursor Cursor(Text, ECodeLanguage::CSharp, First + 3);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < Opening;
         Position = Cursor.Next())
    {
        const wchar_t Character = Text[Position];
        if (Character == L'(')
        {
            // Only the empty parentheses of a constructor call.
            const std::size_t Next = SkipTrivia(Text, Position + 1, Opening);
            if (Next >= Opening || Text[Next] != L')')
            {
                return false;
            }
            Cursor.Restart(Next + 1);
            continue;
        }
        if (!IsCppIdentifierChar(Character) && !IsBlankCharacter(Character) && Character != L'.' && Character != L'<' &&
            Character != L'>' && Character != L'[' && Character != L']')
        {
            return false;
        }
    }
    return true;
}

// The number of the line Position is on, from 1.
int32_t LineOf(const std::wstring& Text, std::size_t Position)
{
    return static_cast<int32_t>(std::count(Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(Position), L'\n')) +
           1;
}

void LogWarning(const QRFY_FString& Message, int32_t Line)
{
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 3, Message.GetData(), L"" __FILE__, Line);
    }
}
using FListStatement = BuildCsParsingHelper::FListStatement;

// The last code of the body between BodyStart and BodyEnd that may run other code (a call, an assignment, a
// condition): anything but the list statements whose arguments are literals only, and ";" and braces. 0 for none.
std::size_t LastCodeBesideListStatements(const std::wstring& Data, const std::vector<FListStatement>& Statements,
                                         std::size_t BodyStart, std::size_t BodyEnd)
{
    std::size_t Last = 0;
    auto Statement = Statements.begin();
    CodeCursor Cursor(Data, ECodeLanguage::CSharp, BodyStart);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < BodyEnd;
         Position = Cursor.Next())
    {
        while (Statement != Statements.end() && Statement->End < Position)
        {
            ++Statement;
        }
        if (Statement != Statements.end() && Statement->Start <= Position && Statement->bEntriesOnly &&
            Statement->bOnlyLiterals)
        {
            // A list statement of literals runs nothing else.
            Cursor.Restart(std::min(Statement->End + 1, BodyEnd));
            continue;
        }
        const wchar_t Character = Data[Position];
        if (Position != BodyStart && !IsBlankCharacter(Character) && Character != L';' && Character != L'{' &&
            Character != L'}')
        {
            Last = Position;
        }
    }
    return Last;
}

// Appends to Lists the entries the statements list for every target, in the constructor body between BodyStart and
// BodyEnd.
void AppendListedForEveryTarget(const std::wstring& Data, const std::vector<FListStatement>& Statements,
                                const ConditionalBranches& Branches, const BuildCsBodyFlow& Flow, std::size_t BodyStart,
                                std::size_t BodyEnd, QRFY_TArray<QRFY_FString> (&Lists)[4])
{
    // What the Removes of each list take off. One that runs in the body's order takes off what was added before it;
    // one in a lambda or a helper method may run wherever other code of the body runs. A position of 0 stands for
    // none: the body's code comes after its brace.
    struct FTakenOff
    {
        std::map<std::wstring, std::size_t> LastInOrder;
        std::size_t LastOfAnyInOrder = 0;
        std::set<std::wstring> AnyTime;
        bool bAnyAnyTime = false;
    };
    FTakenOff TakenOff[4];
    bool bAnyAnyTime = false;
    for (const FListStatement& Remove : Statements)
    {
        if (!Remove.bRemove)
        {
            continue;
        }
        FTakenOff& Taken = TakenOff[Remove.List];
        // A Remove of anything but one literal may take any entry.
        const bool bOneName = Remove.bOnlyLiterals && Remove.Entries.size() == 1;
        if (Flow.RunsInOrder(Remove.Start))
        {
            std::size_t& Last = bOneName ? Taken.LastInOrder[Remove.Entries[0].first] : Taken.LastOfAnyInOrder;
            Last = std::max(Last, Remove.Start);
            continue;
        }
        bAnyAnyTime = true;
        if (bOneName)
        {
            Taken.AnyTime.insert(Remove.Entries[0].first);
        }
        else
        {
            Taken.bAnyAnyTime = true;
        }
    }
    // Only a Remove that may run at any time asks what code runs after an entry.
    const std::size_t LastOtherCode =
        bAnyAnyTime ? LastCodeBesideListStatements(Data, Statements, BodyStart, BodyEnd) : 0;

    for (const FListStatement& Add : Statements)
    {
        if (Add.bRemove || !Add.bEntriesOnly || !Flow.IsInSequence(Add.Start))
        {
            continue;
        }
        const FTakenOff& Taken = TakenOff[Add.List];
        for (const auto& [Name, At] : Add.Entries)
        {
            const auto InOrder = Taken.LastInOrder.find(Name);
            const bool bTakenOff = Taken.LastOfAnyInOrder > Add.Start ||
                                   (InOrder != Taken.LastInOrder.end() && InOrder->second > Add.Start) ||
                                   (Add.Start < LastOtherCode && (Taken.bAnyAnyTime || Taken.AnyTime.count(Name) != 0));
            // An entry in an "#if" branch (its statement's or its own) holds for the builds of that branch only.
            if (!bTakenOff && Branches.HoldsAt(At, BodyStart))
            {
                Lists[Add.List].Add(QRFY_FString(Name));
            }
        }
    }
}

// Why a statement added before the closing brace of the body between BodyStart and BodyEnd would not run for every
// target the body runs for, or empty: the body runs up to its end, and the statement before it is whole.
QRFY_FString WhyNotAtTheEndOfTheBody(const std::wstring& Data, const ConditionalBranches& Branches,
                                     const BuildCsBodyFlow& Flow, std::size_t BodyStart, std::size_t BodyEnd)
{
    if (!Branches.HoldsEverywhere(BodyStart) || !Branches.HoldsEverywhere(BodyEnd))
    {
        return QRFY_FString(L"the body of its constructor stands in an \"#if\" branch, so that modules added there "
                            L"would hold for the builds of that branch only");
    }
    if (Flow.FirstReturn() != std::wstring::npos)
    {
        return QRFY_FString::Printf(L"its constructor can return before the end of its body (line %d), where "
                                    L"modules are added, so that they would not hold for every build",
                                    LineOf(Data, Flow.FirstReturn()));
    }
    if (!Flow.EndsAStatement())
    {
        return QRFY_FString(L"the last statement of its constructor's body is not complete");
    }
    return QRFY_FString();
}
} // namespace

BuildCsParsingHelper::BuildCsParsingHelper(const QRFY_FString& Path, const QRFY_FString& InContent)
    : ParserBase(InContent, InsertionRoom)
{
    // The lists are read from the text itself; no transcript of the head's steps is kept.
    bRecordReadText = false;
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        ModuleName = QRFY_FString(Engine->GetBaseFilename(Path.GetData(), true));
        if (ModuleName.EndsWith(L".Build", ESearchCase::IgnoreCase))
        {
            ModuleName.LeftChopInline(6);
        }
    }
}

BuildCsParsingHelper::~BuildCsParsingHelper() = default;

void BuildCsParsingHelper::Fail(const wchar_t* Phrase, const wchar_t* Operation)
{
    if (bQuietFailures)
    {
        throw QuietParseFailure();
    }
    ReportAndThrowDiagnostic<BuildCsParsingHelperException>(std::wstring(Phrase) + Operation, Content.GetData(),
                                                            std::wstring(Operation), HeadIndex);
}

bool BuildCsParsingHelper::ParseModuleLists(QRFY_TArray<QRFY_FString>& PublicModules,
                                            QRFY_TArray<QRFY_FString>& PrivateModules,
                                            QRFY_TArray<QRFY_FString>& PublicPaths,
                                            QRFY_TArray<QRFY_FString>& PrivatePaths)
{
    const bool bHasText = ContentLength > 0;
    FReading Reading;
    Read(Reading);
    PublicModules.Append(Reading.Lists[0]);
    PrivateModules.Append(Reading.Lists[1]);
    PublicPaths.Append(Reading.Lists[2]);
    PrivatePaths.Append(Reading.Lists[3]);
    return bHasText;
}

void BuildCsParsingHelper::Read(FReading& Out)
{
    const std::wstring& Data = Content.GetData();
    std::optional<ConditionalBranches> Branches;
    std::optional<BuildCsBodyFlow> Flow;
    if (FindConstructorBody(Out.BodyStart, Out.BodyEnd))
    {
        Branches.emplace(Data, ECodeLanguage::CSharp);
        Flow.emplace(Data, Out.BodyStart, Out.BodyEnd);
        Out.WhyNotAtTheEnd = WhyNotAtTheEndOfTheBody(Data, *Branches, *Flow, Out.BodyStart, Out.BodyEnd);
    }
    else
    {
        Out.BodyStart = std::wstring::npos;
        Out.BodyEnd = std::wstring::npos;
    }
    const std::vector<FListStatement> Statements = ReadListStatements();
    if (!Flow)
    {
        // Without the module's constructor nothing is listed for any target.
        return;
    }
    for (const FListStatement& Statement : Statements)
    {
        if (Statement.Start < Out.BodyEnd && Statement.End > Out.BodyStart &&
            !(Statement.Start > Out.BodyStart && Statement.End < Out.BodyEnd))
        {
            // A call that runs over a brace of the body (a text that is not C# there): what the body lists is not
            // known.
            Out.bCallOverTheBody = true;
            return;
        }
    }
    AppendListedForEveryTarget(Data, Statements, *Branches, *Flow, Out.BodyStart, Out.BodyEnd, Out.Lists);
}

std::vector<BuildCsParsingHelper::FListStatement> BuildCsParsingHelper::ReadListStatements()
{
    const std::wstring& Data = Content.GetData();
    const std::size_t Size = Data.size();
    HeadIndex = 0;
    // Every whole word of the code (not of comments, strings or preprocessor lines) is compared
    // with the list names.
    std::vector<FListStatement> Statements;
    CodeCursor Cursor(Data, ECodeLanguage::CSharp);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        if (!IsCppIdentifierChar(Data[Position]) || (Position > 0 && IsCppIdentifierChar(Data[Position - 1])))
        {
            continue;
        }
        std::size_t WordEnd = Position;
        while (WordEnd < Size && IsCppIdentifierChar(Data[WordEnd]))
        {
            ++WordEnd;
        }
        const std::wstring_view Word = std::wstring_view(Data).substr(Position, WordEnd - Position);
        const int32_t List = EqualsIgnoringCase(Word, PublicModulesList)    ? 0
                             : EqualsIgnoringCase(Word, PrivateModulesList) ? 1
                             : EqualsIgnoringCase(Word, PublicPathsList)    ? 2
                             : EqualsIgnoringCase(Word, PrivatePathsList)   ? 3
                                                                            : -1;
        if (List < 0)
        {
            Cursor.Restart(WordEnd);
            continue;
        }
        FListStatement Statement;
        Statement.List = List;
        Statement.Start = Position;
        HeadIndex = static_cast<int32_t>(WordEnd) - 1;
        ParseDependencies(Statement);
        Statement.End = static_cast<std::size_t>(HeadIndex);
        Statements.push_back(std::move(Statement));
        // The statement's reader leaves the head on a code position past the list name.
        Cursor.Restart(static_cast<std::size_t>(HeadIndex));
    }
    return Statements;
}

void BuildCsParsingHelper::ParseDependencies(FListStatement& Statement)
{
    const std::wstring& Data = Content.GetData();
    const std::size_t Size = Data.size();
    const std::size_t NameEnd = std::min(static_cast<std::size_t>(std::max(HeadIndex, 0)) + 1, Size);
    // A list handed on (to a helper method, a local alias, one side of a condition, an assignment) or given a method
    // the reader does not know: what it adds or takes off cannot be followed. It lists nothing, and may take off
    // anything, so that a module it concerns is added again at the end of the constructor, which is harmless.
    const auto Unfollowed = [&] {
        Statement.bRemove = true;
        Statement.bOnlyLiterals = false;
        Statement.bEntriesOnly = false;
        Statement.bUnfollowed = true;
        HeadIndex = static_cast<int32_t>(NameEnd);
    };
    // The list name, then ".", the method and its call; blanks and comments may stand between them.
    const std::size_t Dot = SkipTrivia(Data, NameEnd, Size);
    if (Dot >= Size || Data[Dot] != L'.')
    {
        Unfollowed();
        return;
    }
    const std::size_t Method = SkipTrivia(Data, Dot + 1, Size);
    std::size_t MethodEnd = Method;
    while (MethodEnd < Size && IsCppIdentifierChar(Data[MethodEnd]))
    {
        ++MethodEnd;
    }
    const std::wstring_view Name = std::wstring_view(Data).substr(Method, MethodEnd - Method);
    const std::size_t Call = SkipTrivia(Data, MethodEnd, Size);
    if (Call >= Size || Data[Call] != L'(' ||
        (Name != L"Add" && Name != L"AddUnique" && Name != L"AddRange" && Name != L"Remove"))
    {
        Unfollowed();
        return;
    }
    HeadIndex = static_cast<int32_t>(Method);
    // "Remove" takes an entry off the list (a rule that drops a module under a condition).
    Statement.bRemove = Name == L"Remove";
    if (Name == L"AddRange")
    {
        ParseDependencyList(L'{', L'}', Statement);
    }
    else
    {
        ParseDependencyList(L'(', L')', Statement);
    }
}

void BuildCsParsingHelper::ParseDependencyList(wchar_t Open, wchar_t Close, FListStatement& Statement)
{
    const std::wstring& Data = Content.GetData();
    const std::size_t Size = Data.size();

    // The call's arguments: the parentheses after the rest of the method name.
    std::size_t Head = std::min(static_cast<std::size_t>(HeadIndex), Size);
    while (Head < Size && IsCppIdentifierChar(Data[Head]))
    {
        ++Head;
    }
    Head = SkipTrivia(Data, Head, Size);
    HeadIndex = static_cast<int32_t>(Head);
    if (Head >= Size || Data[Head] != L'(')
    {
        // Not a call: nothing to read.
        return;
    }
    const std::size_t ArgumentsEnd = CallEnd(Head);
    // Whatever is read, the next statement is looked for after this one.
    HeadIndex = static_cast<int32_t>(ArgumentsEnd);

    // The entries: the arguments themselves, or the elements of the initializer (or of a
    // collection expression) among them. The reading never leaves the call.
    std::size_t EntriesStart = Head + 1;
    std::size_t EntriesEnd = ArgumentsEnd;
    bool bEntriesOnly = true;
    if (Open != L'(')
    {
        wchar_t Closing = Close;
        std::size_t Opening = FindInCode(Data, std::wstring(1, Open), ECodeLanguage::CSharp, Head + 1, false);
        if (Opening >= ArgumentsEnd)
        {
            Closing = L']';
            Opening = FindInCode(Data, L"[", ECodeLanguage::CSharp, Head + 1, false);
        }
        if (Opening >= ArgumentsEnd)
        {
            return;
        }
        EntriesStart = Opening + 1;
        EntriesEnd = std::min(
            FindMatchingInCode(Data, Opening, Data[Opening], Closing, ECodeLanguage::CSharp, ArgumentsEnd),
            ArgumentsEnd);
        bEntriesOnly = IsInitializerHead(Data, Head + 1, Opening) && EntriesEnd < ArgumentsEnd &&
                       SkipTrivia(Data, EntriesEnd + 1, ArgumentsEnd) >= ArgumentsEnd;
    }
    Statement.bEntriesOnly = bEntriesOnly;
    ReadEntries(EntriesStart, EntriesEnd, Statement);
}

std::size_t BuildCsParsingHelper::CallEnd(std::size_t OpeningParenthesis) const
{
    // The ")" that closes the call, or a ";" met while only the call's own parenthesis is open
    // (a call left unclosed); the end of the text when neither comes.
    const std::wstring& Data = Content.GetData();
    CodeCursor Cursor(Data, ECodeLanguage::CSharp, OpeningParenthesis);
    BranchAwareDepth Brackets;
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        Brackets.OnDirective(Cursor.PassedDirective());
        const wchar_t Character = Data[Position];
        Brackets.OnBracket(Character);
        if (Brackets.Depth <= 0 || (Character == L';' && Brackets.Depth == 1))
        {
            return Position;
        }
    }
    return Data.size();
}

void BuildCsParsingHelper::ReadEntries(std::size_t Start, std::size_t End, FListStatement& Statement)
{
    // Entries are separated by the commas outside any bracket.
    const std::wstring& Data = Content.GetData();
    CodeCursor Cursor(Data, ECodeLanguage::CSharp, Start);
    BranchAwareDepth Brackets;
    std::size_t EntryStart = Start;
    std::size_t Position = Cursor.Next();
    for (; Position != std::wstring::npos && Position < End; Position = Cursor.Next())
    {
        Brackets.OnDirective(Cursor.PassedDirective());
        const wchar_t Character = Data[Position];
        Brackets.OnBracket(Character);
        if (Character == L',' && Brackets.Depth == 0)
        {
            ReadEntry(EntryStart, Position, Statement);
            EntryStart = Position + 1;
        }
    }
    ReadEntry(EntryStart, End, Statement);
}

void BuildCsParsingHelper::ReadEntry(std::size_t Start, std::size_t End, FListStatement& Statement)
{
    // An entry that is one plain string literal, with only blanks and comments around it, is
    // read; any other expression (a call, a variable, an interpolated string) is not a name.
    const std::wstring& Data = Content.GetData();
    const std::size_t First = SkipTrivia(Data, Start, End);
    if (First >= End)
    {
        // Nothing, as after a trailing comma.
        return;
    }
    if (!StartsCSharpStringLiteral(Data, First))
    {
        Statement.bOnlyLiterals = false;
        return;
    }
    FStringLiteral Literal;
    ReadCSharpStringLiteral(Data, First, Literal);
    if (!Literal.bClosed)
    {
        HeadIndex = static_cast<int32_t>(Literal.End);
        Fail(L"Parser head index exceeded content length in ", ParseDependencyListName);
    }
    if (!Literal.bInterpolated && SkipTrivia(Data, Literal.End, End) >= End)
    {
        Statement.Entries.emplace_back(std::move(Literal.Value), First);
    }
    else
    {
        Statement.bOnlyLiterals = false;
    }
}

bool BuildCsParsingHelper::IsPlainModuleName(const QRFY_FString& Name)
{
    const std::wstring& Text = Name.GetData();
    if (Text.empty())
    {
        return false;
    }
    for (const wchar_t Character : Text)
    {
        if (!IsCppIdentifierChar(Character))
        {
            return false;
        }
    }
    return true;
}

bool BuildCsParsingHelper::AddModules(const QRFY_TArray<QRFY_FString>& ModuleNames, int32_t ListKind)
{
    if (ModuleNames.Num() == 0)
    {
        return true;
    }

    const wchar_t* ModuleArrayToUse = nullptr;
    if (ListKind == 0)
    {
        ModuleArrayToUse = L"PublicDependencyModuleNames";
    }
    else if (ListKind == 1)
    {
        ModuleArrayToUse = L"PrivateDependencyModuleNames";
    }
    else
    {
        return false;
    }

    // The constructor and the end of its body, found in code only (a brace or the constructor's text inside a comment
    // or a string does not count), and what the file lists for every target already.
    FReading Reading;
    if (!ReadQuietly(Reading) || Reading.BodyEnd == std::wstring::npos || !Reading.WhyNotAtTheEnd.IsEmpty())
    {
        return false;
    }
    const std::wstring& Data = Content.GetData();
    const std::size_t BodyEnd = Reading.BodyEnd;
    QRFY_TArray<QRFY_FString> Listed = Reading.Lists[0];
    Listed.Append(Reading.Lists[1]);

    QRFY_TArray<QRFY_FString> NamesToAdd;
    for (const QRFY_FString& Name : ModuleNames)
    {
        if (Name == ModuleName)
        {
            // A module never lists itself.
            continue;
        }
        if (!IsPlainModuleName(Name))
        {
            // The file is code that the build tool runs: a name is written only when it cannot
            // change that code.
            LogWarning(QRFY_FString::Printf(L"Module name \"%s\" is not added to the build rules of %s: a module "
                                            L"name may hold only letters, digits and underscores",
                                            *Name, *ModuleName),
                       __LINE__);
            continue;
        }
        if (Listed.Contains(Name) || NamesToAdd.Contains(Name))
        {
            continue;
        }
        NamesToAdd.Add(Name);
    }
    if (NamesToAdd.Num() == 0)
    {
        return true;
    }

    QRFY_FString CommaSeparatedModuleNames;
    for (const QRFY_FString& Name : NamesToAdd)
    {
        CommaSeparatedModuleNames.Appendf(L"\"%s\", ", *Name);
    }
    CommaSeparatedModuleNames.LeftChopInline(2);
    // The block's lines end as the file's lines around the closing brace do.
    const wchar_t* LineEnd = LineEndNear(Data, BodyEnd);
    QRFY_FString FormattedModuleArray =
        QRFY_FString::Printf(L"\t\t%s%s\t\t%s.AddRange(new string[] { %s } );%s", AddedModulesMarker, LineEnd,
                             ModuleArrayToUse, *CommaSeparatedModuleNames, LineEnd);

    // A closing brace that stands on its own line keeps that line whole: the block goes right before the line. After
    // code on the brace's line (a compact body such as "{}" or "{ A(); }") it goes on lines of its own before the
    // blanks and the brace, which then start the next line.
    std::size_t InsertAt = BodyEnd;
    while (InsertAt > 0 && (Data[InsertAt - 1] == L' ' || Data[InsertAt - 1] == L'\t'))
    {
        --InsertAt;
    }
    if (InsertAt > 0 && Data[InsertAt - 1] != L'\n')
    {
        FormattedModuleArray = QRFY_FString(LineEnd) + FormattedModuleArray;
    }
    // Exactly the room needed: the string's own growth would double a large file's buffer.
    Content.GetData().reserve(Content.GetData().size() + FormattedModuleArray.GetData().size());
    Content.InsertAt(static_cast<int32_t>(InsertAt), FormattedModuleArray);
    ContentLength = Content.Len();
    return true;
}

bool BuildCsParsingHelper::ReadQuietly(FReading& Out)
{
    // The text is read once more by this helper, quietly, and the head is put back afterwards.
    const int32_t SavedHead = HeadIndex;
    bQuietFailures = true;
    bool bReadable = true;
    try
    {
        Read(Out);
    }
    catch (const QuietParseFailure&)
    {
        bReadable = false;
    }
    bQuietFailures = false;
    HeadIndex = SavedHead;
    return bReadable && !Out.bCallOverTheBody;
}

bool BuildCsParsingHelper::ReadDependencyModulesQuietly(std::vector<std::wstring>& PublicModules,
                                                        std::vector<std::wstring>& PrivateModules)
{
    FReading Reading;
    if (!ReadQuietly(Reading))
    {
        return false;
    }
    for (const QRFY_FString& Module : Reading.Lists[0])
    {
        PublicModules.push_back(Module.GetData());
    }
    for (const QRFY_FString& Module : Reading.Lists[1])
    {
        PrivateModules.push_back(Module.GetData());
    }
    return true;
}

bool ReadDependencyModules(const QRFY_FString& Path, const QRFY_FString& Text, std::vector<std::wstring>& PublicModules,
                           std::vector<std::wstring>& PrivateModules)
{
    BuildCsParsingHelper Reader(Path, Text);
    return Reader.ReadDependencyModulesQuietly(PublicModules, PrivateModules);
}

QRFY_FString BuildCsParsingHelper::ExpectedConstructor() const
{
    return QRFY_FString::Printf(L"public %s(ReadOnlyTargetRules Target)", *ModuleName);
}

BuildCsParsingHelper::FConstructorSignature BuildCsParsingHelper::FindConstructor() const
{
    const std::wstring& Data = Content.GetData();
    const std::size_t Size = Data.size();
    // The whole word that starts at Start (a position in code), or an empty view.
    const auto WordAt = [&](std::size_t Start) {
        std::size_t End = Start;
        while (End < Size && IsCppIdentifierChar(Data[End]))
        {
            ++End;
        }
        return std::wstring_view(Data).substr(std::min(Start, Size), End - std::min(Start, Size));
    };
    // Past the word at Position when it is Wanted (ignoring case) and the text goes on, then past the trivia after
    // it; npos otherwise.
    const auto Expect = [&](std::size_t Position, std::wstring_view Wanted) {
        const std::wstring_view Word = WordAt(Position);
        return !Word.empty() && EqualsIgnoringCase(Word, Wanted) ? SkipTrivia(Data, Position + Word.size(), Size)
                                                                 : std::wstring::npos;
    };
    // Past the (possibly qualified) rules type at Position and the trivia after it, or npos.
    const auto ExpectRulesType = [&](std::size_t Position) {
        std::wstring_view Word = WordAt(Position);
        std::size_t After = SkipTrivia(Data, Position + Word.size(), Size);
        while (!Word.empty() && After < Size && Data[After] == L'.')
        {
            Position = SkipTrivia(Data, After + 1, Size);
            Word = WordAt(Position);
            After = SkipTrivia(Data, Position + Word.size(), Size);
        }
        const bool bRules = EqualsIgnoringCase(Word, L"ReadOnlyTargetRules") || EqualsIgnoringCase(Word, L"TargetInfo");
        return bRules ? After : std::wstring::npos;
    };
    CodeCursor Cursor(Data, ECodeLanguage::CSharp);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        if (!IsCppIdentifierChar(Data[Position]) || (Position > 0 && IsCppIdentifierChar(Data[Position - 1])))
        {
            continue;
        }
        std::size_t At = Expect(Position, L"public");
        if (At != std::wstring::npos)
        {
            At = Expect(At, ModuleName.GetData());
        }
        if (At != std::wstring::npos && At < Size && Data[At] == L'(')
        {
            At = ExpectRulesType(SkipTrivia(Data, At + 1, Size));
            // The parameter's name: any identifier, C#'s verbatim "@" allowed.
            if (At != std::wstring::npos && At < Size && Data[At] == L'@')
            {
                ++At;
            }
            const std::wstring_view Parameter = At != std::wstring::npos ? WordAt(At) : std::wstring_view();
            if (!Parameter.empty() && !(Parameter.front() >= L'0' && Parameter.front() <= L'9'))
            {
                At = SkipTrivia(Data, At + Parameter.size(), Size);
                if (At < Size && Data[At] == L')')
                {
                    return {Position, At + 1};
                }
            }
        }
        Cursor.Restart(Position + WordAt(Position).size());
    }
    return {};
}

bool BuildCsParsingHelper::FindConstructorBody(std::size_t& OutBodyStart, std::size_t& OutBodyEnd) const
{
    const FConstructorSignature Constructor = FindConstructor();
    OutBodyStart = Constructor.End == std::wstring::npos ? std::wstring::npos : ConstructorBodyStart(Constructor.End);
    OutBodyEnd = OutBodyStart == std::wstring::npos
                     ? std::wstring::npos
                     : FindMatchingBraceInCode(Content.GetData(), OutBodyStart, ECodeLanguage::CSharp);
    return OutBodyEnd != std::wstring::npos;
}

QRFY_FString BuildCsParsingHelper::WhyModulesCannotBeAdded()
{
    if (ContentLength <= 0)
    {
        return QRFY_FString(L"it is empty");
    }
    if (!HasConstructor())
    {
        return QRFY_FString::Printf(L"no constructor \"%s\" was found in it", *ExpectedConstructor());
    }
    FReading Reading;
    const bool bReadable = ReadQuietly(Reading);
    if (Reading.BodyEnd == std::wstring::npos)
    {
        return QRFY_FString(L"the body of its constructor could not be read");
    }
    if (!Reading.WhyNotAtTheEnd.IsEmpty())
    {
        return Reading.WhyNotAtTheEnd;
    }
    if (!bReadable)
    {
        return QRFY_FString(L"its module lists could not be read");
    }
    return QRFY_FString();
}

std::size_t BuildCsParsingHelper::ConstructorBodyStart(std::size_t SignatureEnd) const
{
    // The body's "{" follows the parameters, after an optional ": base(Target)"; a ";", "=" or
    // "}" first means the text has no body here (an expression body, or text that is not C#).
    // Lines of an "#else" branch between them (another signature) pass as code without those.
    const std::wstring& Data = Content.GetData();
    CodeCursor Cursor(Data, ECodeLanguage::CSharp, SignatureEnd);
    int64_t Parentheses = 0;
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        const wchar_t Character = Data[Position];
        if (Character == L'(')
        {
            ++Parentheses;
        }
        else if (Character == L')')
        {
            --Parentheses;
        }
        else if (Parentheses <= 0 && Character == L'{')
        {
            return Position;
        }
        else if (Parentheses <= 0 && (Character == L';' || Character == L'=' || Character == L'}'))
        {
            return std::wstring::npos;
        }
    }
    return std::wstring::npos;
}

bool BuildCsHasIncludePath(const QRFY_FString& BuildCsPath, const QRFY_FString& IncludePath)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    std::wstring BuildCsContents;
    if (Engine == nullptr || !Engine->LoadFileToString(BuildCsContents, BuildCsPath.GetData()))
    {
        return false;
    }
    BuildCsParsingHelper ParsingHelper(BuildCsPath, QRFY_FString(std::move(BuildCsContents)));
    QRFY_TArray<QRFY_FString> PublicModules;
    QRFY_TArray<QRFY_FString> PrivateModules;
    QRFY_TArray<QRFY_FString> PublicPaths;
    QRFY_TArray<QRFY_FString> PrivatePaths;
    ParsingHelper.ParseModuleLists(PublicModules, PrivateModules, PublicPaths, PrivatePaths);
    return PublicPaths.Contains(IncludePath) || PrivatePaths.Contains(IncludePath);
}
} // namespace Quorify
