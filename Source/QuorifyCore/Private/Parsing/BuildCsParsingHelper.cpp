#include "Parsing/BuildCsParsingHelper.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CSharpCodeScan.h"
#include "Parsing/CaseFolding.h"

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

// A quiet reading keeps the last QuietTranscriptKept characters of its transcript (more than the
// longest list name) once it holds more than QuietTranscriptLimit.
constexpr std::size_t QuietTranscriptLimit = 4096;
constexpr std::size_t QuietTranscriptKept = 64;

// Room kept in the text for the blocks AddModules inserts, so that a large file's buffer is not
// reallocated for them.
constexpr std::size_t InsertionRoom = 1024;

constexpr std::wstring_view PrivateModulesList = L"PrivateDependencyModuleNames";
constexpr std::wstring_view PublicModulesList = L"PublicDependencyModuleNames";
constexpr std::wstring_view PrivatePathsList = L"PrivateIncludePaths";
constexpr std::wstring_view PublicPathsList = L"PublicIncludePaths";

// Whether Text ends with Suffix, ignoring case (character by character, as the string type
// compares). Compared from the last character, which tells most positions apart at once.
bool EndsWithIgnoringCase(const std::wstring& Text, std::wstring_view Suffix)
{
    if (Suffix.size() > Text.size())
    {
        return false;
    }
    const std::size_t Offset = Text.size() - Suffix.size();
    for (std::size_t Index = Suffix.size(); Index-- > 0;)
    {
        if (FoldCase(Text[Offset + Index]) != FoldCase(Suffix[Index]))
        {
            return false;
        }
    }
    return true;
}

bool IsIdentifierCharacter(wchar_t Character)
{
    return (Character >= L'a' && Character <= L'z') || (Character >= L'A' && Character <= L'Z') ||
           (Character >= L'0' && Character <= L'9') || Character == L'_';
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
    HeadIndex = 0;
    std::wstring& Transcript = ReadText.GetData();
    if (!bQuietFailures)
    {
        // The transcript grows by about one character per character read.
        Transcript.reserve(Transcript.size() + static_cast<std::size_t>(ContentLength) + 1);
    }
    while (HeadIndex < ContentLength)
    {
        EatWhitespace();
        const int32_t Comment = EatComment();
        if (Comment == 0)
        {
            // The head is on the first character after the comment: read it in the next pass.
            continue;
        }
        if (Comment == 1)
        {
            break;
        }
        EatWhitespace();
        EatComment();
        ReadText.AppendChar(GetCurrentChar());
        const std::wstring& Read = ReadText.GetData();
        if (IsListNameAtHead(Read, PrivateModulesList))
        {
            ParseDependencies(PrivateModules);
        }
        else if (IsListNameAtHead(Read, PublicModulesList))
        {
            ParseDependencies(PublicModules);
        }
        else if (IsListNameAtHead(Read, PrivatePathsList))
        {
            ParseDependencies(PrivatePaths);
        }
        else if (IsListNameAtHead(Read, PublicPathsList))
        {
            ParseDependencies(PublicPaths);
        }
        ++HeadIndex;
        if (bQuietFailures && Transcript.size() > QuietTranscriptLimit)
        {
            // A quiet reading only asks which list name the transcript ends with: its tail is
            // enough, and the whole transcript of a large file is not kept.
            Transcript.erase(0, Transcript.size() - QuietTranscriptKept);
        }
    }
    return bHasText;
}

bool BuildCsParsingHelper::IsListNameAtHead(const std::wstring& Read, std::wstring_view ListName) const
{
    if (!EndsWithIgnoringCase(Read, ListName))
    {
        return false;
    }
    // The name ends under the head. It counts only as a whole word of the text: the end of a
    // longer identifier such as "bLegacyPublicIncludePaths" is another variable.
    const int64_t Start = static_cast<int64_t>(HeadIndex) + 1 - static_cast<int64_t>(ListName.size());
    if (Start < 0)
    {
        return true;
    }
    const std::wstring& Data = Content.GetData();
    if (!EndsWithIgnoringCase(Data.substr(static_cast<std::size_t>(Start), ListName.size()), ListName))
    {
        return true;
    }
    return Start == 0 || !IsIdentifierCharacter(Data[static_cast<std::size_t>(Start) - 1]);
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
    EatUntilChar(Open);
    AdvanceReadHead();
    EatWhitespaceAndComments();
    while (GetCurrentChar() != Close && GetCurrentChar() != L'\0')
    {
        EatWhitespaceAndComments();
        EatUntilChar(L'"');
        AdvanceReadHead();
        QRFY_FString Entry;
        while (true)
        {
            if (HeadIndex >= ContentLength)
            {
                Fail(L"Parser head index exceeded content length in ", ParseDependencyListName);
            }
            const wchar_t Character = GetCurrentChar();
            if (Character == L'"' || Character == L'\0')
            {
                break;
            }
            Entry.AppendChar(Character);
            AdvanceReadHead();
        }
        List.Add(std::move(Entry));
        AdvanceReadHead();
        if (GetCurrentChar() == L',')
        {
            AdvanceReadHead();
        }
        EatWhitespaceAndComments();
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
        if (!IsIdentifierCharacter(Character))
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
    const QRFY_FString FormattedConstructor =
        QRFY_FString::Printf(L"public %s(ReadOnlyTargetRules Target)", *ModuleName);
    const std::size_t Constructor = FindInCode(Data, FormattedConstructor.GetData());
    if (Constructor == std::wstring::npos)
    {
        return false;
    }
    const std::size_t BodyEnd = FindMatchingBraceInCode(Data, Constructor);
    if (BodyEnd == std::wstring::npos || Data[BodyEnd] != L'}')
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

    // What the file lists already. The text is read once more by this helper, quietly, and the
    // head and transcript are put back afterwards.
    QRFY_TArray<QRFY_FString> Listed;
    {
        QRFY_TArray<QRFY_FString> PrivateModules;
        QRFY_TArray<QRFY_FString> PublicPaths;
        QRFY_TArray<QRFY_FString> PrivatePaths;
        const int32_t SavedHead = HeadIndex;
        QRFY_FString SavedReadText = std::move(ReadText);
        ReadText = QRFY_FString();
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
        ReadText = std::move(SavedReadText);
        if (!bReadable)
        {
            return false;
        }
        Listed.Append(PrivateModules);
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
    QRFY_FString FormattedModuleArray =
        QRFY_FString::Printf(L"\t\t%s\r\n\t\t%s.AddRange(new string[] { %s } );\r\n", AddedModulesMarker,
                             ModuleArrayToUse, *CommaSeparatedModuleNames);

    // Before the indentation of a closing brace that stands on its own line, so the block gets
    // lines of its own; after a line end, right before the brace; after code on the brace's
    // line (a compact body such as "{}"), on a new line before the brace.
    std::size_t InsertAt = BodyEnd;
    const wchar_t Before = Data[BodyEnd - 1];
    if (Before == L' ' || Before == L'\t')
    {
        InsertAt = BodyEnd - 1;
    }
    else if (Before != L'\n')
    {
        FormattedModuleArray = QRFY_FString(L"\r\n") + FormattedModuleArray;
    }
    // Exactly the room needed: the string's own growth would double a large file's buffer.
    Content.GetData().reserve(Content.GetData().size() + FormattedModuleArray.GetData().size());
    Content.InsertAt(static_cast<int32_t>(InsertAt), FormattedModuleArray);
    ContentLength = Content.Len();
    return true;
}

bool BuildCsParsingHelper::WriteFile(const QRFY_FString& Path)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (Engine == nullptr)
    {
        return false;
    }
    Engine->CheckOutOrAddFiles(std::vector<std::wstring>{Path.GetData()});
    return Engine->SaveStringToFile(Content.GetData(), Path.GetData());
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
