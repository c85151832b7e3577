// Reads and extends arbitrary build-rules texts. Reading must end and raise nothing but the
// parser's own exception; an addition must only insert, must never write a name that is not a
// plain identifier, and must not add again what it added once.
#include "FuzzChecks.h"
#include "HostAllocation.h"

#include "Parsing/BuildCsParsingHelper.h"
#include "QuorifyDiagnosticExceptions.h"
#include "TextConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

bool Lists(const std::wstring& Text, const QRFY_FString& Name)
{
    BuildCsParsingHelper Helper = Make(Text);
    QRFY_TArray<QRFY_FString> Public;
    QRFY_TArray<QRFY_FString> Private;
    QRFY_TArray<QRFY_FString> PublicPaths;
    QRFY_TArray<QRFY_FString> PrivatePaths;
    try
    {
        Helper.ParseModuleLists(Public, Private, PublicPaths, PrivatePaths);
    }
    catch (const BuildCsParsingHelperException&)
    {
        return false;
    }
    return Public.Contains(Name) || Private.Contains(Name);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::wstring Text = Utf8ToWide(std::string(reinterpret_cast<const char*>(Data), Size));
    const bool bListsJson = Lists(Text, QRFY_FString(L"Json"));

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
        FuzzChecks::Require(bAdded || Once == Text, "a failed addition changed the text");
        FuzzChecks::Require(ListKind != 7 || !bAdded, "an unknown list kind was accepted");
        if (bListsJson)
        {
            FuzzChecks::Require(Once == Text, "a listed module was added again");
        }
        if (bAdded && Once != Text && Lists(Once, QRFY_FString(L"Json")))
        {
            BuildCsParsingHelper Again = Make(Once);
            FuzzChecks::Require(Again.AddModules(ToAdd, ListKind), "the second addition failed");
            FuzzChecks::Require(Again.Content.GetData() == Once, "adding twice differs from adding once");
        }
    }
    return 0;
}
