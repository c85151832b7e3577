// Reads and extends arbitrary build-rules texts. Reading must end and raise nothing but the
// parser's own exception; an addition must only insert, must never write a name that is not a
// plain identifier, must end its lines as the text's lines end, must be read back as exactly the
// entry it adds, listed for every build, and must not add again what the text lists for every build.
#include "FuzzChecks.h"
#include "HostAllocation.h"

#include "Parsing/BuildCsParsingHelper.h"
#include "Parsing/CodeScan.h"
#include "QuorifyDiagnosticExceptions.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace Quorify;

namespace
{
BuildCsParsingHelper Make(const std::wstring& Text)
{
    // No host: the module name is set directly, and nothing is logged or reported.
    BuildCsParsingHelper Helper(QRFY_FString(L"MyGame.Build.cs"), QRFY_FString(Text));
    Helper.ModuleName = QRFY_FString(L"MyGame");
    return Helper;
}

QRFY_TArray<QRFY_FString> Names(std::initializer_list<const wchar_t*> Texts)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const wchar_t* Text : Texts)
    {
        Out.Add(QRFY_FString(Text));
    }
    return Out;
}

std::size_t Count(const std::wstring& Text, const std::wstring& Part)
{
    std::size_t Found = 0;
    for (std::size_t At = Text.find(Part); At != std::wstring::npos; At = Text.find(Part, At + 1))
    {
        ++Found;
    }
    return Found;
}

// The four lists read from a text, each sorted; bRead is false when the reading failed.
struct Reading
{
    bool bRead = false;
    std::vector<std::wstring> Lists[4];
};

Reading Read(const std::wstring& Text)
{
    BuildCsParsingHelper Helper = Make(Text);
    QRFY_TArray<QRFY_FString> Found[4];
    Reading Out;
    try
    {
        Helper.ParseModuleLists(Found[0], Found[1], Found[2], Found[3]);
    }
    catch (const BuildCsParsingHelperException&)
    {
        return Out;
    }
    Out.bRead = true;
    for (int32_t List = 0; List < 4; ++List)
    {
        Out.Lists[List] = Found[List].ToStdVector();
        std::sort(Out.Lists[List].begin(), Out.Lists[List].end());
    }
    return Out;
}

// Whether every bracket of the code closes with its own kind, in order (no preprocessor
// conditions, which may hold brackets for one branch only), and the module's constructor stands
// inside one brace only, its class's.
bool IsWellBracketed(const std::wstring& Text)
{
    const std::size_t Constructor = Make(Text).FindConstructor().Start;
    std::vector<wchar_t> Open;
    CodeCursor Cursor(Text, ECodeLanguage::CSharp);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos; Position = Cursor.Next())
    {
        if (Position == Constructor && Open != std::vector<wchar_t>{L'}'})
        {
            return false;
        }
        if (Cursor.PassedDirective() != EDirective::None && Cursor.PassedDirective() != EDirective::Other)
        {
            return false;
        }
        const wchar_t Character = Text[Position];
        const std::wstring_view Openers = L"([{";
        const std::wstring_view Closers = L")]}";
        if (Openers.find(Character) != std::wstring_view::npos)
        {
            Open.push_back(Closers[Openers.find(Character)]);
        }
        else if (Closers.find(Character) != std::wstring_view::npos)
        {
            if (Open.empty() || Open.back() != Character)
            {
                return false;
            }
            Open.pop_back();
        }
    }
    return Open.empty();
}

// Whether the text has line ends and every one of them is a carriage return and a line feed.
bool EndsEveryLineWithCrLf(const std::wstring& Text)
{
    for (std::size_t LineFeed = 0; LineFeed < Text.size(); ++LineFeed)
    {
        if (Text[LineFeed] == L'\n' && (LineFeed == 0 || Text[LineFeed - 1] != L'\r'))
        {
            return false;
        }
    }
    return Text.find(L'\n') != std::wstring::npos;
}

// Whether a dependency list of the reading holds Name.
bool Lists(const Reading& Found, const std::wstring& Name)
{
    for (int32_t List = 0; List < 2; ++List)
    {
        if (std::find(Found.Lists[List].begin(), Found.Lists[List].end(), Name) != Found.Lists[List].end())
        {
            return true;
        }
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::wstring Text = Utf8ToWide(std::string(reinterpret_cast<const char*>(Data), Size));
    const Reading Before = Read(Text);
    const bool bListsJson = Before.bRead && Lists(Before, L"Json");

    const QRFY_TArray<QRFY_FString> ToAdd = Names({L"Json", L"Bad\" }); Run(\"x", L"MyGame"});
    for (const int32_t ListKind : {0, 1, 7})
    {
        BuildCsParsingHelper Helper = Make(Text);
        const bool bAdded = Helper.AddModules(ToAdd, ListKind);
        const std::wstring Once = Helper.Content.GetData();
        FuzzChecks::Require(Helper.ContentLength == Helper.Content.Len(), "content length out of step");
        FuzzChecks::Require(FuzzChecks::IsPureInsertion(Text, Once), "the edit is not an insertion");
        FuzzChecks::Require(Once.size() - Text.size() <= 200, "more than one block inserted");
        FuzzChecks::Require(Count(Once, L"Run(\"x") == Count(Text, L"Run(\"x"), "a hostile name was written");
        // The added lines end as the text's lines do.
        FuzzChecks::Require(Text.find(L'\n') == std::wstring::npos || Count(Text, L"\r") != 0 ||
                                Count(Once, L"\r") == 0,
                            "carriage returns written into a text without them");
        FuzzChecks::Require(!EndsEveryLineWithCrLf(Text) || EndsEveryLineWithCrLf(Once),
                            "a bare line feed written into a text of carriage-return line feeds");
        FuzzChecks::Require(bAdded || Once == Text, "a failed addition changed the text");
        FuzzChecks::Require(ListKind != 7 || !bAdded, "an unknown list kind was accepted");
        FuzzChecks::Require(!bAdded || Helper.HasConstructor(), "added without the module's constructor");
        FuzzChecks::Require(ListKind == 7 || bAdded == Make(Text).WhyModulesCannotBeAdded().IsEmpty(),
                            "the reason a text takes no modules disagrees with the addition");
        if (bListsJson)
        {
            FuzzChecks::Require(Once == Text, "a listed module was added again");
        }
        if (bAdded && Once != Text && Before.bRead && IsWellBracketed(Text))
        {
            // In a text whose brackets close around a constructor in its class, the inserted
            // statement is read as one more entry of its list, and nothing else read from the
            // text changes.
            Reading Expected = Before;
            std::vector<std::wstring>& Extended = Expected.Lists[ListKind];
            Extended.insert(std::upper_bound(Extended.begin(), Extended.end(), L"Json"), L"Json");
            const Reading After = Read(Once);
            FuzzChecks::Require(After.bRead, "the extended text cannot be read");
            for (int32_t List = 0; List < 4; ++List)
            {
                FuzzChecks::Require(After.Lists[List] == Expected.Lists[List], "the added block is not read as added");
            }
        }
        if (bAdded && Once != Text)
        {
            // What was added holds for every build: the extended text lists it so.
            const Reading After = Read(Once);
            FuzzChecks::Require(After.bRead && Lists(After, L"Json"), "an added module is not listed for every build");
        }
        if (bAdded && Once != Text && Lists(Read(Once), L"Json"))
        {
            BuildCsParsingHelper Again = Make(Once);
            FuzzChecks::Require(Again.AddModules(ToAdd, ListKind), "the second addition failed");
            FuzzChecks::Require(Again.Content.GetData() == Once, "adding twice differs from adding once");
        }
    }
    return 0;
}
