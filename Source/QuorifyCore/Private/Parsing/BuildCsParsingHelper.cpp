// Reading the module lists of a build-rules file and adding modules to them, touching only code, never comments.

#include "Parsing/BuildCsParsingHelper.h"

#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CodeScan.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
constexpr const wchar_t* ParseDependenciesName = L"Quorify::BuildCsParsingHelper::ParseDependencies";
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

void LogWarning(const QRFY_FString& Message, int32_t Line)
{
    if (IQCW_OstrelEngine* Engine = GetHostEngine())
    {
        Engine->Log(1, 3, Message.GetData(), L"" __FILE__, Line);
    }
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
    const std::wstring& Data = Content.GetData();
    const std::size_t Size = Data.size();
    HeadIndex = 0;
    // Every whole word of the code (not of comments, strings or preprocessor lines) is compared
    // with the list names.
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
        QRFY_TArray<QRFY_FString>* List = EqualsIgnoringCase(Word, PrivateModulesList) ? &PrivateModules
                                          : EqualsIgnoringCase(Word, PublicModulesList) ? &PublicModules
                                          : EqualsIgnoringCase(Word, PrivatePathsList)  ? &PrivatePaths
                                          : EqualsIgnoringCase(Word, PublicPathsList)   ? &PublicPaths
                                                                                        : nullptr;
        if (List == nullptr)
        {
            Cursor.Restart(WordEnd);
            continue;
        }
        HeadIndex = static_cast<int32_t>(WordEnd) - 1;
        ParseDependencies(*List);
        // The statement's reader leaves the head on a code position past the list name.
        Cursor.Restart(static_cast<std::size_t>(HeadIndex));
    }
    return bHasText;
}

void BuildCsParsingHelper::ParseDependencies(QRFY_TArray<QRFY_FString>& List)
{
    EatWhitespace();
    AdvanceReadHead();
    if (GetCurrentChar() != L'.')
    {
        Fail(L"Expected '.' character not found in ", ParseDependenciesName);
    }
    EatWhitespace();
    AdvanceReadHead();
    EatWhitespace();

    // "Remove" takes an entry off the list (a rule that drops a module under a condition): it adds none, and the
    // statement is passed over as it is.
    if (SkipsRemoveCall())
    {
        return;
    }

    // The method name is read until it spells "Add" or the text ends; a longer name can never
    // become "Add", so only its first characters are kept.
    std::wstring MethodName;
    int64_t MethodLength = 0;
    do
    {
        if (HeadIndex >= ContentLength)
        {
            Fail(L"Parser head index exceeded content length in ", ParseDependenciesName);
        }
        if (++MethodLength <= 3)
        {
            MethodName.push_back(GetCurrentChar());
        }
        AdvanceReadHead();
    } while (!(MethodLength == 3 && MethodName == L"Add") && HeadIndex < ContentLength);
    if (!(MethodLength == 3 && MethodName == L"Add"))
    {
        Fail(L"Failed to find 'Add' substring in ", ParseDependenciesName);
    }
    if (GetCurrentChar() == L'R')
    {
        ParseDependencyList(L'{', L'}', List);
    }
    else
    {
        ParseDependencyList(L'(', L')', List);
    }
}

void BuildCsParsingHelper::ParseDependencyList(wchar_t Open, wchar_t Close, QRFY_TArray<QRFY_FString>& List)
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
    }
    ReadEntries(EntriesStart, EntriesEnd, List);
}

bool BuildCsParsingHelper::SkipsRemoveCall()
{
    static constexpr std::wstring_view Remove = L"Remove";
    const std::wstring& Data = Content.GetData();
    const std::size_t Start = std::min(static_cast<std::size_t>(std::max(HeadIndex, 0)), Data.size());
    const std::size_t End = Start + Remove.size();
    if (Data.compare(Start, Remove.size(), Remove) != 0 || (End < Data.size() && IsCppIdentifierChar(Data[End])))
    {
        return false;
    }
    const std::size_t Open = SkipTrivia(Data, End, Data.size());
    if (Open >= Data.size() || Data[Open] != L'(')
    {
        return false;
    }
    HeadIndex = static_cast<int32_t>(CallEnd(Open));
    return true;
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

void BuildCsParsingHelper::ReadEntries(std::size_t Start, std::size_t End, QRFY_TArray<QRFY_FString>& List)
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
            ReadEntry(EntryStart, Position, List);
            EntryStart = Position + 1;
        }
    }
    ReadEntry(EntryStart, End, List);
}

void BuildCsParsingHelper::ReadEntry(std::size_t Start, std::size_t End, QRFY_TArray<QRFY_FString>& List)
{
    // An entry that is one plain string literal, with only blanks and comments around it, is
    // read; any other expression (a call, a variable, an interpolated string) is not a name.
    const std::wstring& Data = Content.GetData();
    const std::size_t First = SkipTrivia(Data, Start, End);
    if (First >= End || !StartsCSharpStringLiteral(Data, First))
    {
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
        List.Add(QRFY_FString(std::move(Literal.Value)));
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

    // The constructor and the end of its body, found in code only: a brace or the constructor's
    // text inside a comment or a string does not count.
    const std::wstring& Data = Content.GetData();
    std::size_t BodyStart = std::wstring::npos;
    std::size_t BodyEnd = std::wstring::npos;
    if (!FindConstructorBody(BodyStart, BodyEnd))
    {
        return false;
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

    // What the file lists already.
    QRFY_TArray<QRFY_FString> Listed;
    if (!ReadListedModulesQuietly(Listed))
    {
        return false;
    }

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

bool BuildCsParsingHelper::ReadListedModulesQuietly(QRFY_TArray<QRFY_FString>& Listed)
{
    // The text is read once more by this helper, quietly, and the head is put back afterwards.
    QRFY_TArray<QRFY_FString> PrivateModules;
    QRFY_TArray<QRFY_FString> PublicPaths;
    QRFY_TArray<QRFY_FString> PrivatePaths;
    const int32_t SavedHead = HeadIndex;
    bQuietFailures = true;
    bool bReadable = true;
    try
    {
        ParseModuleLists(Listed, PrivateModules, PublicPaths, PrivatePaths);
    }
    catch (const QuietParseFailure&)
    {
        bReadable = false;
    }
    bQuietFailures = false;
    HeadIndex = SavedHead;
    Listed.Append(PrivateModules);
    return bReadable;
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
    std::size_t BodyStart = std::wstring::npos;
    std::size_t BodyEnd = std::wstring::npos;
    if (!FindConstructorBody(BodyStart, BodyEnd))
    {
        return QRFY_FString(L"the body of its constructor could not be read");
    }
    QRFY_TArray<QRFY_FString> Listed;
    if (!ReadListedModulesQuietly(Listed))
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
