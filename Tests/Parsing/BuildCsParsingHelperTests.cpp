/*
 * Tests the reader and editor of a module's C# build rules. It covers how the module name comes
 * from the path, how the public and private module lists and include paths are read, how missing
 * modules are inserted into the constructor, how the helper says why a file cannot take them, and
 * how the result is written. Small helpers build rules texts, switch them to CRLF line ends and
 * wrap the helper's calls, and most tests run a table of rows in both line-end forms. Each edit
 * test compares the whole edited text with an expected one built from the same pieces, then reads
 * it back or adds again to show that a second addition changes nothing. The fixture's Scene holds
 * the project files, the source-control record and the log lines the later tests inspect.
 */
#include "HostFixture.h"

#include "Parsing/BuildCsParsingHelper.h"
#include "QuorifyDiagnosticExceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
// Every helper built here gets this path, so the module name read from it is MyGame, which matches
// the class and constructor that the Rules builder writes.
const std::wstring RulesPath = L"/Project/Source/MyGame/MyGame.Build.cs";

// Gathers the four out-parameters of ParseModuleLists in one value, with its return in bParsed.
// ParseFailure reuses it so that a caller can see what a failed read left behind.
struct Lists
{
    QRFY_TArray<QRFY_FString> PublicModules;
    QRFY_TArray<QRFY_FString> PrivateModules;
    QRFY_TArray<QRFY_FString> PublicPaths;
    QRFY_TArray<QRFY_FString> PrivatePaths;
    bool bParsed = false;
};

// Builds a fresh helper over the text and reads all four lists. Exceptions from the read are not
// caught here, so only texts expected to parse should come through this function.
Lists Parse(const std::wstring& Text)
{
    BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Text)};
    Lists Out;
    Out.bParsed = Helper.ParseModuleLists(Out.PublicModules, Out.PrivateModules, Out.PublicPaths, Out.PrivatePaths);
    return Out;
}

std::vector<std::wstring> Names(const QRFY_TArray<QRFY_FString>& List)
{
    // Converts to std::vector so that gtest can compare the lists and print them on a mismatch.
    return List.ToStdVector();
}

// Builds a name array in the given order. Order matters, because AddModules writes the names into
// its block in call order, as the block expectations show.
QRFY_TArray<QRFY_FString> Strings(std::initializer_list<const wchar_t*> Texts)
{
    QRFY_TArray<QRFY_FString> Out;
    for (const wchar_t* Text : Texts)
    {
        Out.Add(QRFY_FString(Text));
    }
    return Out;
}

// Inserts a carriage return before each line feed, so "a\nb" becomes "a\r\nb". The input must hold
// bare line feeds only, since an existing CRLF would turn into CR CR LF.
std::wstring WithCrLf(const std::wstring& Text)
{
    std::wstring Out;
    for (const wchar_t Character : Text)
    {
        if (Character == L'\n')
        {
            Out += L"\r";
        }
        Out.push_back(Character);
    }
    return Out;
}

// The rules file a new module gets, with the given constructor body lines and members of the class after it.
std::wstring Rules(const std::wstring& Body, const std::wstring& Members = {})
{
    // The class closes with a brace in column one and the constructor with a tab and a brace. So
    // the last "\t}" of a text built without Members is the constructor's end, and the row test
    // that inserts with rfind relies on that.
    return L"using OstrelBuildTool;\n\npublic class MyGame : ModuleRules\n{\n"
           L"\tpublic MyGame(ReadOnlyTargetRules Target) : base(Target)\n\t{\n" +
           Body + L"\t}\n" + Members + L"}\n";
}

// Lists Core, CoreUObject and Engine publicly for every build, so a later request for Core must
// add nothing.
const std::wstring DefaultBody =
    L"\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"CoreUObject\", \"Engine\" });\n";

// The block AddModules inserts, its lines ended as the file's are.
std::wstring Block(const wchar_t* List, const wchar_t* Names, const wchar_t* LineEnd = L"\n")
{
    // Gives the marker comment line, then the AddRange line, both indented with two tabs whatever
    // the file uses; note the blank before the closing parenthesis, which the helper's output must
    // match byte for byte. For example, Block(L"PrivateDependencyModuleNames", L"\"UMG\"") gives
    // "\t\t// Quorify: Automatically added modules\n\t\tPrivateDependencyModuleNames.AddRange(new
    // string[] { \"UMG\" } );\n".
    return std::wstring(L"\t\t// Quorify: Automatically added modules") + LineEnd + L"\t\t" + List +
           L".AddRange(new string[] { " + Names + L" } );" + LineEnd;
}

// The lines of a text, each with its own line end.
std::vector<std::wstring> LinesOf(const std::wstring& Text)
{
    std::vector<std::wstring> Lines;
    for (std::size_t Start = 0; Start < Text.size();)
    {
        const std::size_t LineFeed = Text.find(L'\n', Start);
        // Cuts just after each line feed, so a CR stays inside its line. A last line without a
        // line feed is kept as it is, and an empty text gives no lines.
        const std::size_t End = LineFeed == std::wstring::npos ? Text.size() : LineFeed + 1;
        Lines.push_back(Text.substr(Start, End - Start));
        Start = End;
    }
    return Lines;
}

std::wstring Added(const std::wstring& Text, const QRFY_TArray<QRFY_FString>& ModuleNames, int32_t ListKind,
                   bool* bResult = nullptr)
{
    // Runs AddModules on a fresh helper and returns the helper's content whether or not the call
    // succeeded, so a test can check that a failed call leaves the text unchanged. bResult
    // receives the return value only when a pointer is given.
    BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Text)};
    const bool bAdded = Helper.AddModules(ModuleNames, ListKind);
    if (bResult != nullptr)
    {
        *bResult = bAdded;
    }
    return Helper.Content.GetData();
}

std::wstring ParseFailure(const std::wstring& Text, Lists* Partial = nullptr)
{
    // Returns the message of a BuildCsParsingHelperException, or the marker "(no exception)" when
    // the read succeeds. Exceptions of other types pass through to the test. When Partial is
    // given, the lists are left there as they stand after the call, so a test can check what a
    // failed read kept.
    BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Text)};
    Lists Local;
    Lists& Out = Partial != nullptr ? *Partial : Local;
    try
    {
        Helper.ParseModuleLists(Out.PublicModules, Out.PrivateModules, Out.PublicPaths, Out.PrivatePaths);
    }
    catch (const BuildCsParsingHelperException& Error)
    {
        return Error.ToResults().Message;
    }
    return L"(no exception)";
}

// Adds nothing to HostFixture. TEST_F needs a named class to derive each test from.
class BuildCsTest : public HostFixture
{
};
} // namespace

TEST_F(BuildCsTest, ModuleNameComesFromTheFileName)
{
    struct Row
    {
        const wchar_t* Path;
        const wchar_t* Module;
    };
    // A trailing ".Build.cs" is dropped in any letter case, and so is a bare ".cs". Backslash
    // separators split the path as slashes do. "Plain.Target.cs" keeps "Plain.Target", because
    // only ".cs" matches there.
    const Row Rows[] = {
        {L"/Project/Source/MyGame/MyGame.Build.cs", L"MyGame"},
        {L"/Project/Source/MyGame/MyGame.build.CS", L"MyGame"},
        {L"C:\\Project\\Source\\Tools\\Tools.BUILD.cs", L"Tools"},
        {L"/Project/Source/Other/Other.cs", L"Other"},
        {L"Plain.Target.cs", L"Plain.Target"},
    };
    for (const Row& Each : Rows)
    {
        // The content is empty, so the name comes from the path alone.
        EXPECT_EQ(BuildCsParsingHelper(QRFY_FString(Each.Path), QRFY_FString(L"")).ModuleName.GetData(), Each.Module)
            << Each.Path;
    }
}

TEST_F(BuildCsTest, ParseModuleListsReadsTheFourListsWithEitherLineEnd)
{
    // The text mixes forms the reader must handle: a block comment inside a list, a trailing
    // comma, a whole-line comment hiding a call, a list spread over lines with a commented entry,
    // a trailing comment on another variable, and calls in column one. "Old", "Commented",
    // "AlsoCommented" and "MyGame/Old" sit in comments and must not be read.
    const std::wstring Text = Rules(
        L"\t\tPCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;\n"
        L"\t\tbLegacyPublicIncludePaths = false; // another variable, not the list\n"
        L"\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"CoreUObject\", /* \"Old\", */ "
        L"\"Engine\", });\n"
        L"\t\tPrivateDependencyModuleNames.Add(\"Slate\");\n"
        L"\t\t// PrivateDependencyModuleNames.Add(\"Commented\");\n"
        L"\t\tPublicIncludePaths.AddRange(new string[] {\n\t\t\t\"MyGame/Public\",\n\t\t\t// \"MyGame/Old\"\n\t\t});\n"
        L"\t\tPrivateIncludePaths.Add( \"MyGame/Private\" );\n"
        L"// note at the start of a line\n"
        L"// PublicDependencyModuleNames.Add(\"AlsoCommented\");\n"
        L"PrivateDependencyModuleNames.Add(\"Json\");\n");
    // Each variant is read by a fresh helper, so both line-end forms must give the same four
    // lists.
    for (const std::wstring& Variant : {Text, WithCrLf(Text)})
    {
        const Lists Read = Parse(Variant);
        EXPECT_TRUE(Read.bParsed);
        EXPECT_EQ(Names(Read.PublicModules), (std::vector<std::wstring>{L"Core", L"CoreUObject", L"Engine"}));
        EXPECT_EQ(Names(Read.PrivateModules), (std::vector<std::wstring>{L"Slate", L"Json"}));
        EXPECT_EQ(Names(Read.PublicPaths), (std::vector<std::wstring>{L"MyGame/Public"}));
        EXPECT_EQ(Names(Read.PrivatePaths), (std::vector<std::wstring>{L"MyGame/Private"}));
    }

    // An empty text returns false and lists nothing, yet a text of only a comment returns true
    // although it lists nothing either.
    const Lists Empty = Parse(L"");
    EXPECT_FALSE(Empty.bParsed);
    EXPECT_EQ(Empty.PublicModules.Num() + Empty.PrivateModules.Num(), 0);
    EXPECT_TRUE(Parse(L"// only a comment\n").bParsed);
}

TEST_F(BuildCsTest, ShapesOfRealProjectsReadAsCSharpAndAddOnlyWhatIsMissing)
{
    using TextList = std::vector<std::wstring>;
    struct Row
    {
        const wchar_t* Name;
        std::wstring Body;
        TextList Public;
        TextList Private;
        TextList PublicPaths;
        TextList PrivatePaths;
    };
    // Only plain string literals listed for every build are expected. Entries built with
    // Path.Combine or interpolation, entries added from array variables, and entries under if,
    // else or an #if branch are left out, as is an entry taken off by Remove; a #region does not
    // hide its entries. Verbatim strings keep their backslashes and turn a doubled quote into one.
    // A regular string turns an escaped backslash into one. The call written inside the
    // PublicDefinitions string is not read.
    const Row Rows[] = {
        {L"path entries built with a call",
         L"\t\tPublicIncludePaths.AddRange(new string[] { Path.Combine(ModuleDirectory, \"Public\") });\n"
         L"\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"UMG\" });\n"
         L"\t\tPrivateIncludePaths.Add(Path.Combine(ModuleDirectory, \"Private\"));\n"
         L"\t\tPrivateIncludePaths.AddRange(new string[] { \"MyGame/Private\", Path.Combine(ModuleDirectory, "
         L"\"Shared\", \"Private\"), });\n"
         L"\t\tPrivateDependencyModuleNames.AddRange(new string[] { \"Slate\" });\n",
         {L"Core", L"UMG"},
         {L"Slate"},
         {},
         {L"MyGame/Private"}},
        // What an "if" or "else" holds is listed for some builds only.
        {L"single Add calls in if blocks",
         L"\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"Engine\" });\n"
         L"\t\tif (Target.Type == TargetType.Editor)\n\t\t{\n"
         L"\t\t\tPrivateDependencyModuleNames.Add(\"EditorTools\");\n\t\t}\n"
         L"\t\telse if (bWithSockets) PrivateDependencyModuleNames.Add(\"Sockets\");\n"
         L"\t\tif (bWithTelemetry) { PublicDependencyModuleNames.Add(\"Http\"); }\n",
         {L"Core", L"Engine"},
         {},
         {},
         {}},
        {L"#if regions, with braces that differ between branches",
         L"#if WITH_NEW_INPUT\n\t\tPublicDependencyModuleNames.Add(\"InputSystem\");\n#else\n"
         L"\t\tPublicDependencyModuleNames.Add(\"Input\");\n#endif // WITH_NEW_INPUT\n"
         L"#if LEGACY_RULES\n\t\tif (Target.Type == TargetType.Editor) {\n#else\n"
         L"\t\tif (Target.Type == TargetType.Editor && !bNoTools) {\n#endif\n"
         L"\t\t\tPrivateDependencyModuleNames.Add(\"EditorTools\");\n\t\t}\n"
         L"\t\t# region Paths\n\t\tPublicIncludePaths.Add(\"MyGame/Public\");\n\t\t#endregion\n"
         L"\t\tPublicDependencyModuleNames.AddRange(new string[] {\n\t\t\t\"Core\",\n#if WITH_TELEMETRY\n"
         L"\t\t\t\"Http\",\n#endif\n\t\t});\n",
         {L"Core"},
         {},
         {L"MyGame/Public"},
         {}},
        {L"verbatim and escaped strings",
         L"\t\tPublicIncludePaths.Add(@\"C:\\Sdk\\Include\\\");\n"
         L"\t\tPublicDefinitions.Add(@\"GREETING=\"\"hi, PrivateDependencyModuleNames.Add(\"\"Fake\"\")\"\"\");\n"
         L"\t\tPrivateIncludePaths.AddRange(new string[] { \"Third\\\\Party\", @\"Quoted\"\"Dir\" });\n"
         L"\t\tPublicDefinitions.Add(\"DOCS=\\\"https://example.com\\\"\"); PrivateDependencyModuleNames.Add(\"Http\");\n"
         L"\t\tPublicDependencyModuleNames.AddRange(new string[] { $\"{ModuleName}Shared\", \"Core\" });\n",
         {L"Core"},
         {L"Http"},
         {L"C:\\Sdk\\Include\\"},
         {L"Third\\Party", L"Quoted\"Dir"}},
        {L"lists over several lines with trailing commas and comments",
         L"\t\tPublicDependencyModuleNames.AddRange(\n\t\t\tnew string[]\n\t\t\t{\n\t\t\t\t\"Core\",\n"
         L"\t\t\t\t\"Engine\", // rendering\n\t\t\t\t/* \"Legacy\", */\n\t\t\t\t\"Json\" /* parsing */ ,\n\t\t\t}\n"
         L"\t\t);\n"
         L"\t\tPrivateDependencyModuleNames.AddRange(new string[] { \"Slate\", \"SlateCore\", // ui\n\t\t});\n",
         {L"Core", L"Engine", L"Json"},
         {L"Slate", L"SlateCore"},
         {},
         {}},
        {L"a module taken off a list under a version condition",
         L"\t\tPrivateDependencyModuleNames.AddRange(new string[] { \"Slate\", \"SlateCore\" });\n"
         L"\t\tif (Target.Version.MajorVersion >= 5)\n\t\t{\n"
         L"\t\t\tPrivateDependencyModuleNames.Remove(\"SlateCore\");\n"
         L"\t\t\tPrivateDependencyModuleNames.Add(\"SlateNext\");\n\t\t}\n"
         L"\t\tPublicDependencyModuleNames.Remove ( /* old */ \"Legacy\" ) ;\n"
         L"\t\tPublicDependencyModuleNames.Add(\"Core\");\n",
         {L"Core"},
         {L"Slate"},
         {},
         {}},
        {L"new[], collection expressions and lists from variables",
         L"\t\tstring[] Shared = { \"NotAListEntry\" };\n"
         L"\t\tPublicDependencyModuleNames.AddRange(Shared);\n"
         L"\t\tPublicDependencyModuleNames.AddRange(new[] { \"Core\", \"Engine\" });\n"
         L"\t\tPrivateDependencyModuleNames.AddRange([\"Http\", \"Json\"]);\n"
         L"\t\tPrivateDependencyModuleNames.AddRange(new List<string> { \"Slate\" });\n",
         {L"Core", L"Engine"},
         {L"Http", L"Json", L"Slate"},
         {},
         {}},
    };
    for (const Row& Each : Rows)
    {
        // Each row is read and then edited, once with LF and once with CRLF line ends.
        for (const bool bCrLf : {false, true})
        {
            const std::wstring Original = bCrLf ? WithCrLf(Rules(Each.Body)) : Rules(Each.Body);
            const std::wstring Case = std::wstring(Each.Name) + (bCrLf ? L", CRLF" : L", LF");
            const Lists Read = Parse(Original);
            EXPECT_EQ(Names(Read.PublicModules), Each.Public) << Case;
            EXPECT_EQ(Names(Read.PrivateModules), Each.Private) << Case;
            EXPECT_EQ(Names(Read.PublicPaths), Each.PublicPaths) << Case;
            EXPECT_EQ(Names(Read.PrivatePaths), Each.PrivatePaths) << Case;

            // Every listed module asked for again, with one new one: only the new one is added, in
            // one block before the constructor's closing brace; the rest of the text is kept byte
            // for byte, and a second addition changes nothing.
            QRFY_TArray<QRFY_FString> Wanted;
            // Wanted holds every module the row lists for every build, plus Extra. So the expected
            // text differs from the original only by one private block that names Extra.
            for (const TextList* List : {&Each.Public, &Each.Private})
            {
                for (const std::wstring& Module : *List)
                {
                    Wanted.Add(QRFY_FString(Module));
                }
            }
            Wanted.Add(QRFY_FString(L"Extra"));
            std::wstring Expected = Original;
            // The block goes right before the constructor's closing "\t}", found with rfind. In
            // the CRLF variant the block's own lines end in CRLF too.
            Expected.insert(Expected.rfind(L"\t}"),
                            Block(L"PrivateDependencyModuleNames", L"\"Extra\"", bCrLf ? L"\r\n" : L"\n"));
            BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Original)};
            EXPECT_TRUE(Helper.AddModules(Wanted, 1)) << Case;
            EXPECT_EQ(Helper.Content.GetData(), Expected) << Case;
            // After the first call Extra is listed privately. Asking again for the private list or
            // the public list adds nothing and still returns true, and the last check shows the
            // same on a fresh helper over the expected text.
            EXPECT_TRUE(Helper.AddModules(Wanted, 1)) << Case;
            EXPECT_TRUE(Helper.AddModules(Wanted, 0)) << Case;
            EXPECT_EQ(Helper.Content.GetData(), Expected) << Case;
            EXPECT_EQ(Added(Expected, Wanted, 0), Expected) << Case;
        }
    }
}

// A module the rules name for some builds only (under a condition, in an "#if" branch, outside the constructor's own
// statements, or taken off again afterwards) is added at the end of the constructor, where it holds for every build:
// a second entry of a list is harmless. A module listed for every build is not added.
TEST_F(BuildCsTest, AModuleListedForSomeBuildsOnlyIsAddedForEveryBuild)
{
    // A class member method that removes UMG. Rows call it before or after the Add, to show that
    // the call's position decides whether UMG stays listed.
    const std::wstring DropWidgets =
        L"\tvoid DropWidgets()\n\t{\n\t\tPublicDependencyModuleNames.Remove(\"UMG\");\n\t}\n";
    // The block names the rows expect when UMG must be added to the public list.
    const wchar_t* const U = L"\"UMG\"";
    struct Row
    {
        const wchar_t* Name;
        std::wstring Body;
        std::wstring Members;
        // The names of the block added to the public list, or null for none.
        const wchar_t* Added;
    };
    // The rows before the blank line are uses the reader cannot prove hold for every build, and
    // each expects a public block naming UMG. That holds even when UMG is in both branches of an
    // #if, or on the private list under an if. The rows after the blank line list UMG for every
    // build, where nothing may be added. These are an unconditional Remove before the Add, a
    // Remove of another module or from the other list, and a return that sits only inside a
    // lambda. In the non-literal Remove row Core is added as well, because that Remove may take
    // Core off too.
    const Row Rows[] = {
        {L"in an editor-only block",
         L"\t\tif (Target.bBuildEditor)\n\t\t{\n\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t}\n", {}, U},
        {L"in an else branch without braces",
         L"\t\tif (Target.Type == TargetType.Server)\n\t\t\tbUseRTTI = true;\n\t\telse\n"
         L"\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n",
         {}, U},
        {L"under an if without braces",
         L"\t\tif (Target.bBuildEditor) PrivateDependencyModuleNames.Add(\"UMG\");\n", {}, U},
        {L"in an #if branch and in its #else",
         L"#if WITH_WIDGETS\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n#else\n"
         L"\t\tPrivateDependencyModuleNames.Add(\"UMG\");\n#endif\n",
         {}, U},
        {L"an entry in an #if branch of a list",
         L"\t\tPrivateDependencyModuleNames.AddRange(new string[] {\n\t\t\t\"Slate\",\n"
         L"#if WITH_WIDGETS\n\t\t\t\"UMG\",\n#endif\n\t\t});\n",
         {}, U},
        {L"in a switch",
         L"\t\tswitch (Target.Platform)\n\t\t{\n\t\t\tcase TargetPlatform.Win64:\n"
         L"\t\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t\t\tbreak;\n\t\t}\n",
         {}, U},
        {L"in a loop",
         L"\t\tfor (int Pass = 0; Pass < WidgetPasses; ++Pass)\n"
         L"\t\t{\n\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t}\n",
         {}, U},
        // A block of its own is read as any block: the module is added again.
        {L"in a block of its own", L"\t\t{\n\t\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t}\n", {}, U},
        {L"in a lambda", L"\t\tSystem.Action AddWidgets = () => PublicDependencyModuleNames.Add(\"UMG\");\n"
                         L"\t\tif (bWidgets) AddWidgets();\n",
         {}, U},
        {L"in a helper method", L"\t\tAddWidgets();\n",
         L"\tvoid AddWidgets()\n\t{\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t}\n", U},
        {L"in one side of a condition inside the argument",
         L"\t\tPublicDependencyModuleNames.AddRange(Target.bBuildEditor ? new string[] { \"UMG\" }\n"
         L"\t\t\t: new string[] { });\n",
         {}, U},
        {L"in the other side of a condition inside the argument",
         L"\t\tPublicDependencyModuleNames.AddRange(bNoWidgets ? System.Array.Empty<string>()\n"
         L"\t\t\t: new string[] { \"UMG\" });\n",
         {}, U},
        {L"added, then removed under a version #if",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n#if OE_5_0_OR_LATER\n"
         L"\t\tPublicDependencyModuleNames.Remove(\"UMG\");\n#endif\n",
         {}, U},
        {L"added, then removed in an if block",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n"
         L"\t\tif (!Target.bBuildEditor) { PublicDependencyModuleNames.Remove(\"UMG\"); }\n",
         {}, U},
        // That Remove may take any module off the list, the ones listed before it too.
        {L"added, then removed by a name that is no literal",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\tPublicDependencyModuleNames.Remove(WidgetModule);\n", {},
         L"\"Core\", \"UMG\""},
        {L"added, then removed by a helper method called after it",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\tDropWidgets();\n", DropWidgets, U},
        {L"removed by a lambda defined before it and called after it",
         L"\t\tSystem.Action Drop = () => PublicDependencyModuleNames.Remove(\"UMG\");\n"
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\tDrop();\n",
         {}, U},
        {L"added, then removed by a lambda called after it",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n"
         L"\t\tSystem.Action Drop = () => { PublicDependencyModuleNames.Remove(\"UMG\"); };\n\t\tDrop();\n",
         {}, U},

        {L"after an if block",
         L"\t\tif (Target.bBuildEditor) { bUseRTTI = true; }\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n", {},
         nullptr},
        {L"after a closed #if region",
         L"#if WITH_WIDGETS\n\t\tbUseRTTI = true;\n#endif\n\t\tPrivateDependencyModuleNames.Add(\"UMG\");\n", {},
         nullptr},
        {L"in a #region", L"\t\t#region Widgets\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\t#endregion\n", {},
         nullptr},
        {L"removed before it is added",
         L"\t\tPublicDependencyModuleNames.Remove(\"UMG\");\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n", {},
         nullptr},
        {L"removed under a condition before it is added",
         L"\t\tif (bNoWidgets) PublicDependencyModuleNames.Remove(\"UMG\");\n"
         L"\t\tPublicDependencyModuleNames.AddRange(new string[] { \"UMG\" });\n",
         {}, nullptr},
        {L"removed by a helper method called before it is added",
         L"\t\tDropWidgets();\n\t\tPublicDependencyModuleNames.Add(\"UMG\");\n", DropWidgets, nullptr},
        {L"another module removed, and this one off the other list",
         L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n\t\tPublicDependencyModuleNames.Remove(\"Slate\");\n"
         L"\t\tPrivateDependencyModuleNames.Remove(\"UMG\");\n",
         {}, nullptr},
        {L"a return in a lambda only",
         L"\t\tSystem.Func<bool> HasWidgets = () => { return true; };\n"
         L"\t\tPrivateDependencyModuleNames.Add(\"UMG\");\n",
         {}, nullptr},
    };
    for (const Row& Each : Rows)
    {
        for (const bool bCrLf : {false, true})
        {
            const auto Ended = [&](const std::wstring& Text) { return bCrLf ? WithCrLf(Text) : Text; };
            const std::wstring Case = std::wstring(Each.Name) + (bCrLf ? L", CRLF" : L", LF");
            // DefaultBody comes first, so Core is listed for every build before the row's own
            // statements. Members go after the constructor, inside the class.
            const std::wstring Original = Ended(Rules(DefaultBody + Each.Body, Each.Members));
            // The block is appended after the row's body, at the end of the constructor. Original
            // and Expected go through the same line-end switch, so the block's line ends match the
            // file's.
            const std::wstring Expected =
                Each.Added != nullptr
                    ? Ended(Rules(DefaultBody + Each.Body + Block(L"PublicDependencyModuleNames", Each.Added),
                                  Each.Members))
                    : Original;
            BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Original)};
            // Asks for Core and UMG on the public list. Core is never added, because DefaultBody
            // lists it unconditionally.
            EXPECT_TRUE(Helper.AddModules(Strings({L"Core", L"UMG"}), 0)) << Case;
            EXPECT_EQ(Helper.Content.GetData(), Expected) << Case;
            // Read again, the rules list the module for every build; adding it again changes nothing.
            const Lists Read = Parse(Expected);
            std::vector<std::wstring> Listed = Names(Read.PublicModules);
            const std::vector<std::wstring> Private = Names(Read.PrivateModules);
            Listed.insert(Listed.end(), Private.begin(), Private.end());
            EXPECT_EQ(std::count(Listed.begin(), Listed.end(), L"UMG"), 1) << Case;
            // With the block in place, asking for UMG again on either list leaves the text as it
            // is.
            EXPECT_EQ(Added(Expected, Strings({L"UMG"}), 0), Expected) << Case;
            EXPECT_EQ(Added(Expected, Strings({L"UMG"}), 1), Expected) << Case;
        }
    }
}

TEST_F(BuildCsTest, AListStatementWithAStringLeftOpenFails)
{
    // The expected message starts with the name of the method that ran past the end of the text.
    // ParseFailure runs a second time only to print the actual message when the check fails.
    EXPECT_TRUE(ParseFailure(L"\tPublicDependencyModuleNames.Add(\"Unterminated")
                    .starts_with(L"Parser head index exceeded content length in "
                                 L"Quorify::BuildCsParsingHelper::ParseDependencyList"))
        << ParseFailure(L"\tPublicDependencyModuleNames.Add(\"Unterminated");

    // A failure lists nothing: what a later statement takes off is not known.
    Lists Partial;
    // The public Add of "A" reads fine, but the private string is left open. The read must throw,
    // and Partial must end with no modules even though the public Add came first.
    EXPECT_NE(ParseFailure(Rules(L"\t\tPublicDependencyModuleNames.Add(\"A\");\n"
                                 L"\t\tPrivateDependencyModuleNames.Add(\"B);\n"),
                           &Partial),
              L"(no exception)");
    EXPECT_EQ(Partial.PublicModules.Num() + Partial.PrivateModules.Num(), 0);
}

TEST_F(BuildCsTest, AListHandedOnListsNothingAndMayTakeAnythingOff)
{
    // Uses the reader cannot follow: a helper method given the list, a local alias, a condition choosing the list, an
    // assignment, another method. Each lists nothing, and what its list held before it no longer counts as listed for
    // every build (the helper or the alias may take it off); the other list and what follows keep theirs.
    const std::wstring Listed = L"\t\tPublicDependencyModuleNames.Add(\"Slate\");\n"
                                L"\t\tPrivateDependencyModuleNames.Add(\"Json\");\n";
    // Listed puts Slate publicly and Json privately before each row's use, and After adds UMG
    // publicly after it. Each row says which of the three still count.
    const std::wstring After = L"\t\tPublicDependencyModuleNames.Add(\"UMG\");\n";
    struct Row
    {
        const wchar_t* Name;
        std::wstring Use;
        std::vector<std::wstring> Public;
        std::vector<std::wstring> Private;
    };
    // For example, in the "helper method" row the private list is handed to a call, so Json no
    // longer counts, while Slate and UMG stay public. The alias and Clear rows touch the public
    // list, so only Slate is lost there. The ternary and assignment rows reach the private list,
    // and the ternary also reaches the public one. The last row is an ordinary call with a comment
    // before the dot, so Niagara is read.
    const Row Rows[] = {
        {L"helper method", L"\t\tAddSharedModules(PrivateDependencyModuleNames);\n", {L"Slate", L"UMG"}, {}},
        {L"local alias", L"\t\tvar Deps = PublicDependencyModuleNames;\n\t\tDeps.Add(\"Niagara\");\n", {L"UMG"},
         {L"Json"}},
        {L"ternary target",
         L"\t\t(Target.bBuildEditor ? PublicDependencyModuleNames : PrivateDependencyModuleNames).Add(\"Niagara\");\n",
         {L"UMG"}, {}},
        {L"assignment", L"\t\tPrivateDependencyModuleNames = new List<string>();\n", {L"Slate", L"UMG"}, {}},
        {L"another method", L"\t\tPublicDependencyModuleNames.Clear();\n", {L"UMG"}, {L"Json"}},
        {L"in a helper method's body",
         L"\t\tAddShared();\n", {L"Slate", L"UMG"}, {}},
        // Blanks and comments before the dot are C#: the statement is read.
        {L"blank before the dot", L"\t\tPublicDependencyModuleNames /* widgets */ .Add(\"Niagara\");\n",
         {L"Niagara", L"Slate", L"UMG"}, {L"Json"}},
    };
    const std::wstring Helper =
        L"\tvoid AddShared()\n\t{\n\t\tvar Deps = PrivateDependencyModuleNames;\n\t\tDeps.Add(\"Niagara\");\n\t}\n";
    for (const Row& Each : Rows)
    {
        // Only the helper-body row gets the AddShared member. Its alias reaches the private list,
        // so Json is dropped, just as in the "helper method" row.
        const std::wstring Text =
            Rules(Listed + Each.Use + After, std::wstring(Each.Name) == L"in a helper method's body" ? Helper : L"");
        Lists Read;
        EXPECT_EQ(ParseFailure(Text, &Read), L"(no exception)") << Each.Name;
        // Public is sorted because the expected lists are given in sorted order. Private is
        // compared in read order.
        std::vector<std::wstring> Public = Read.PublicModules.ToStdVector();
        std::sort(Public.begin(), Public.end());
        EXPECT_EQ(Public, Each.Public) << Each.Name;
        EXPECT_EQ(Read.PrivateModules.ToStdVector(), Each.Private) << Each.Name;
        // The file takes modules: what it may not list is added again, every other byte kept.
        BuildCsParsingHelper Rules{QRFY_FString(RulesPath), QRFY_FString(Text)};
        // None of these uses stops the file from taking modules.
        EXPECT_TRUE(Rules.WhyModulesCannotBeAdded().IsEmpty()) << Each.Name;
        // Asks for Slate and Json on the private list. Whichever of them the row left uncertain is
        // added again, in one block.
        EXPECT_TRUE(Rules.AddModules(Strings({L"Slate", L"Json"}), 1)) << Each.Name;
        const std::wstring Edited = Rules.Content.GetData();
        // Close is the position just past After, the last statement of the body, so any block
        // lands there. Every byte before Close and every byte after it must be the original's.
        const std::size_t Close = Text.find(After) + After.size();
        EXPECT_EQ(Edited.substr(0, Close), Text.substr(0, Close)) << Each.Name;
        EXPECT_EQ(Edited.substr(Edited.size() - (Text.size() - Close)), Text.substr(Close)) << Each.Name;
    }
}

TEST_F(BuildCsTest, AddModulesWritesOneMarkedBlockPerList)
{
    const std::wstring Original = Rules(DefaultBody);
    const std::wstring Public = Added(Original, Strings({L"Slate", L"Json"}), 0);
    // Slate and Json are written in call order into one public block, right after DefaultBody.
    EXPECT_EQ(Public, Rules(DefaultBody + Block(L"PublicDependencyModuleNames", L"\"Slate\", \"Json\"")));

    BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Original)};
    EXPECT_TRUE(Helper.AddModules(Strings({L"Slate", L"Json"}), 0));
    // The private block comes after the public one, and both stand before the constructor's
    // closing brace.
    EXPECT_TRUE(Helper.AddModules(Strings({L"UMG"}), 1));
    const std::wstring Both = Helper.Content.GetData();
    EXPECT_EQ(Both, Rules(DefaultBody + Block(L"PublicDependencyModuleNames", L"\"Slate\", \"Json\"") +
                          Block(L"PrivateDependencyModuleNames", L"\"UMG\"")));

    // The read lists match the file.
    const Lists Read = Parse(Both);
    EXPECT_EQ(Names(Read.PublicModules),
              (std::vector<std::wstring>{L"Core", L"CoreUObject", L"Engine", L"Slate", L"Json"}));
    EXPECT_EQ(Names(Read.PrivateModules), (std::vector<std::wstring>{L"UMG"}));

    // Adding again, in one helper or in a fresh one, changes nothing.
    EXPECT_TRUE(Helper.AddModules(Strings({L"Json", L"Slate"}), 0));
    EXPECT_TRUE(Helper.AddModules(Strings({L"UMG"}), 1));
    EXPECT_EQ(Helper.Content.GetData(), Both);
    EXPECT_EQ(Added(Both, Strings({L"Slate", L"Json"}), 0), Both);
    EXPECT_EQ(Added(Both, Strings({L"UMG"}), 1), Both);
}

TEST_F(BuildCsTest, AddModulesLeavesOutNamesTheFileAlreadyHasOrMustNotGet)
{
    // Lists Core, CoreUObject and Engine publicly, and Slate privately.
    const std::wstring Original = Rules(DefaultBody + L"\t\tPrivateDependencyModuleNames.Add(\"Slate\");\n");
    struct Row
    {
        const wchar_t* Name;
        QRFY_TArray<QRFY_FString> ModuleNames;
        std::wstring Expected;
    };
    // An empty request, the module's own name and names already on either list all leave the text
    // as it was, yet return true. In the duplicate row Json is kept once, Core is dropped as
    // listed and MyGame is dropped as the module's own name. "mygame" is added, so the own-name
    // check here goes by exact letter case.
    const Row Rows[] = {
        {L"nothing", Strings({}), Original},
        {L"own name", Strings({L"MyGame"}), Original},
        {L"listed publicly or privately", Strings({L"Engine", L"Slate"}), Original},
        {L"duplicates in the call", Strings({L"Json", L"Core", L"Json", L"MyGame", L"mygame"}),
         Rules(DefaultBody + L"\t\tPrivateDependencyModuleNames.Add(\"Slate\");\n" +
               Block(L"PublicDependencyModuleNames", L"\"Json\", \"mygame\""))},
    };
    for (const Row& Each : Rows)
    {
        // bAdded starts false, so a true here can only come from AddModules.
        bool bAdded = false;
        EXPECT_EQ(Added(Original, Each.ModuleNames, 0, &bAdded), Each.Expected) << Each.Name;
        EXPECT_TRUE(bAdded) << Each.Name;
    }
    // None of these rows writes a log line.
    EXPECT_TRUE(Scene.Logs.empty());
}

TEST_F(BuildCsTest, ModuleNamesThatAreNotPlainIdentifiersAreSkippedWithAWarning)
{
    const std::wstring Original = Rules(DefaultBody);
    // Of these eight names only Json and Ok_2 hold nothing but letters, digits and underscores.
    // The other six are each skipped with one log line, in call order, so Logs[2] is the third
    // skipped name, "Two Words", after the quoted one and the empty one. The accented letter is
    // rejected as well.
    const QRFY_TArray<QRFY_FString> Hostile =
        Strings({L"Json", L"Evil\" }); System.Diagnostics.Process.Start(\"calc", L"", L"Two Words",
                 L"Caf\u00e9", L"Line\r\nBreak", L"A-B", L"Ok_2"});
    EXPECT_EQ(Added(Original, Hostile, 0), Rules(DefaultBody + Block(L"PublicDependencyModuleNames", L"\"Json\", \"Ok_2\"")));
    // ASSERT stops the test before Logs[2] is indexed if fewer lines were logged.
    ASSERT_EQ(Scene.Logs.size(), 6u);
    EXPECT_EQ(Scene.Logs[2].Message, L"Module name \"Two Words\" is not added to the build rules of MyGame: a module "
                                     L"name may hold only letters, digits and underscores");
    for (const StandIn::LogLine& Line : Scene.Logs)
    {
        // Every warning carries the same category and level values.
        EXPECT_EQ(Line.Category, 1);
        EXPECT_EQ(Line.Level, 3);
    }

    // bAdded starts true. A request whose only name is skipped leaves the text unchanged and still
    // returns true.
    bool bAdded = true;
    EXPECT_EQ(Added(Original, Strings({L"Bad Name"}), 0, &bAdded), Original);
    EXPECT_TRUE(bAdded);
}

TEST_F(BuildCsTest, AddModulesFindsTheConstructorBodyInAnyLayout)
{
    // The usual signature. The rows vary where the body's braces fall.
    const wchar_t* Declaration = L"\tpublic MyGame(ReadOnlyTargetRules Target) : base(Target)";
    const std::wstring Head = L"using OstrelBuildTool;\n\npublic class MyGame : ModuleRules\n{\n";
    const std::wstring Lf = Block(L"PublicDependencyModuleNames", L"\"Json\"");
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
        std::wstring Expected;
    };
    // Worked layouts: "{}" becomes "{\n" + block + "}", and " { PCHUsage = X; }" becomes " {
    // PCHUsage = X;\n" + block + " }", keeping the blank before the brace. A text with no line end
    // at all gets CRLF in the inserted lines. Braces in comments, strings and verbatim strings are
    // not counted. A commented-out signature is passed over. Alternative signatures in an #if are
    // accepted, because the body follows after #endif. The constructor's name and types match in
    // any letter case.
    const Row Rows[] = {
        {L"braces on their own lines, CRLF", WithCrLf(Rules(DefaultBody)),
         WithCrLf(Rules(DefaultBody + Lf))},
        {L"opening brace on the declaration line", Head + Declaration + L" {\n" + DefaultBody + L"\t}\n}\n",
         Head + Declaration + L" {\n" + DefaultBody + Lf + L"\t}\n}\n"},
        {L"empty body", Head + Declaration + L" {}\n}\n", Head + Declaration + L" {\n" + Lf + L"}\n}\n"},
        {L"body on one line", Head + Declaration + L" { PCHUsage = X; }\n}\n",
         Head + Declaration + L" { PCHUsage = X;\n" + Lf + L" }\n}\n"},
        {L"body on one line without blanks", Head + Declaration + L" {PCHUsage = X;}\n}\n",
         Head + Declaration + L" {PCHUsage = X;\n" + Lf + L"}\n}\n"},
        {L"body on one line, CRLF", WithCrLf(Head + Declaration + L" { PCHUsage = X; }\n}\n"),
         WithCrLf(Head + Declaration + L" { PCHUsage = X;\n" + Lf + L" }\n}\n")},
        {L"no line end anywhere", L"public class MyGame : ModuleRules {" + std::wstring(Declaration) + L" {}}",
         L"public class MyGame : ModuleRules {" + std::wstring(Declaration) + L" {\r\n" +
             Block(L"PublicDependencyModuleNames", L"\"Json\"", L"\r\n") + L"}}"},
        {L"closing brace in the first column", Head + Declaration + L"\n{\n" + DefaultBody + L"}\n}\n",
         Head + Declaration + L"\n{\n" + DefaultBody + Lf + L"}\n}\n"},
        {L"braces in comments and strings",
         Head + Declaration + L"\n\t{\n\t\t// keep { for later\n\t\tPublicDefinitions.Add(\"BRACE=}\");\n"
                              L"\t\t/* } */ PublicDefinitions.Add(@\"Q=\"\"}\"\"\");\n\t}\n}\n",
         Head + Declaration + L"\n\t{\n\t\t// keep { for later\n\t\tPublicDefinitions.Add(\"BRACE=}\");\n"
                              L"\t\t/* } */ PublicDefinitions.Add(@\"Q=\"\"}\"\"\");\n" +
             Lf + L"\t}\n}\n"},
        {L"a commented-out constructor first",
         Head + L"\t// public MyGame(ReadOnlyTargetRules Target) { }\n" + Declaration + L"\n\t{\n\t}\n}\n",
         Head + L"\t// public MyGame(ReadOnlyTargetRules Target) { }\n" + Declaration + L"\n\t{\n" + Lf +
             L"\t}\n}\n"},
        {L"signatures in an #if region",
         Head + L"#if WITH_FORWARDED_MODULE_RULES_CTOR\n" + Declaration + L"\n#else\n\tpublic MyGame(TargetInfo Target)\n"
                L"#endif\n\t{\n\t}\n}\n",
         Head + L"#if WITH_FORWARDED_MODULE_RULES_CTOR\n" + Declaration + L"\n#else\n\tpublic MyGame(TargetInfo Target)\n"
                L"#endif\n\t{\n" + Lf + L"\t}\n}\n"},
        {L"constructor written in other letter case", Head + L"\tpublic MYGAME(readonlytargetrules target)\n\t{\n\t}\n",
         Head + L"\tpublic MYGAME(readonlytargetrules target)\n\t{\n" + Lf + L"\t}\n"},
    };
    // The parameter may have any name, the rules type its older form or its namespace, and the words blanks and
    // comments between them.
    std::vector<Row> AllRows(std::begin(Rows), std::end(Rows));
    // Signatures with a parameter named otherwise, the older TargetInfo type, a
    // namespace-qualified type with blanks and an @ parameter name, and comments between the
    // words, one of them running to the end of its line.
    for (const wchar_t* Signature :
         {L"\tpublic MyGame(ReadOnlyTargetRules rules) : base(rules)",
          L"\tpublic MyGame(TargetInfo Target) : base(Target)",
          L"\tpublic MyGame ( OstrelBuildTool . ReadOnlyTargetRules @target ) : base(target)",
          L"\tpublic /* the rules */ MyGame(ReadOnlyTargetRules // read only\n\t\tInTarget) : base(InTarget)"})
    {
        AllRows.push_back({Signature, Head + Signature + L"\n\t{\n" + DefaultBody + L"\t}\n}\n",
                           Head + Signature + L"\n\t{\n" + DefaultBody + Lf + L"\t}\n}\n"});
    }
    // For each layout: the exact expected text, a true return, an empty reason, and Json as the
    // last entry on the public list read back.
    for (const Row& Each : AllRows)
    {
        bool bAdded = false;
        EXPECT_EQ(Added(Each.Text, Strings({L"Json"}), 0, &bAdded), Each.Expected) << Each.Name;
        EXPECT_TRUE(bAdded) << Each.Name;
        BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Each.Text)};
        EXPECT_EQ(Helper.WhyModulesCannotBeAdded().GetData(), L"") << Each.Name;
        const std::vector<std::wstring> Listed = Names(Parse(Each.Expected).PublicModules);
        ASSERT_FALSE(Listed.empty()) << Each.Name;
        EXPECT_EQ(Listed.back(), L"Json") << Each.Name;
    }
}

TEST_F(BuildCsTest, AddingModulesKeepsEveryLineOfAFileIndentedWithSpacesAndItsLineEnds)
{
    // Indented with four spaces, with a blank line inside the body.
    const std::wstring Spaced =
        L"using OstrelBuildTool;\n\npublic class MyGame : ModuleRules\n{\n"
        L"    public MyGame(ReadOnlyTargetRules Target) : base(Target)\n    {\n"
        L"        PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;\n\n"
        L"        PublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"CoreUObject\", \"Engine\" });\n"
        L"    }\n}\n";
    for (const bool bCrLf : {false, true})
    {
        const std::wstring Original = bCrLf ? WithCrLf(Spaced) : Spaced;
        const wchar_t* LineEnd = bCrLf ? L"\r\n" : L"\n";
        BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Original)};
        ASSERT_TRUE(Helper.AddModules(Strings({L"Json", L"Slate"}), 0));
        ASSERT_TRUE(Helper.AddModules(Strings({L"UMG"}), 1));
        const std::wstring Edited = Helper.Content.GetData();

        // The old lines, byte for byte and in order, with the two blocks right before the constructor's closing
        // brace's line.
        std::vector<std::wstring> Expected = LinesOf(Original);
        // The constructor's closing line is four spaces, a brace and the line end; the class's own
        // brace has no indent, so find hits the constructor's. The blocks keep their tab
        // indentation even in a file indented with spaces.
        const auto Brace = std::find(Expected.begin(), Expected.end(), std::wstring(L"    }") + LineEnd);
        ASSERT_NE(Brace, Expected.end());
        const std::vector<std::wstring> Blocks =
            LinesOf(Block(L"PublicDependencyModuleNames", L"\"Json\", \"Slate\"", LineEnd) +
                    Block(L"PrivateDependencyModuleNames", L"\"UMG\"", LineEnd));
        Expected.insert(Brace, Blocks.begin(), Blocks.end());
        EXPECT_EQ(LinesOf(Edited), Expected) << bCrLf;

        // Every line ends as the file's lines do.
        const std::size_t LineFeeds = static_cast<std::size_t>(std::count(Edited.begin(), Edited.end(), L'\n'));
        const std::size_t Returns = static_cast<std::size_t>(std::count(Edited.begin(), Edited.end(), L'\r'));
        EXPECT_EQ(Returns, bCrLf ? LineFeeds : 0u) << bCrLf;
        EXPECT_EQ(Names(Parse(Edited).PublicModules),
                  (std::vector<std::wstring>{L"Core", L"CoreUObject", L"Engine", L"Json", L"Slate"}));
    }
}

TEST_F(BuildCsTest, AddModulesWithoutAPlaceChangesNothing)
{
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
        int32_t ListKind;
        // What readiness and the run are told, where a row checks it.
        const wchar_t* Why = nullptr;
    };
    // Each row must leave the text as it was and return false. Signatures with another rules type,
    // a second parameter, no parameter name, a return type, a longer name or another class's name
    // do not count as the constructor, nor do signatures only in comments or strings. An unclosed
    // body, an expression-bodied constructor or empty text gives no place to insert.
    const Row Rows[] = {
        {L"no constructor", L"public class MyGame : ModuleRules\n{\n}\n", 0},
        {L"another rules type", L"\tpublic MyGame(TargetRules Target) : base(Target)\n\t{\n\t}\n", 0},
        {L"a second parameter", L"\tpublic MyGame(ReadOnlyTargetRules Target, bool bEditor)\n\t{\n\t}\n", 0},
        {L"no parameter name", L"\tpublic MyGame(ReadOnlyTargetRules)\n\t{\n\t}\n", 0},
        {L"a method of the module's name", L"\tpublic void MyGame(ReadOnlyTargetRules Target)\n\t{\n\t}\n", 0},
        {L"a longer name", L"\tpublic MyGameRules(ReadOnlyTargetRules Target)\n\t{\n\t}\n", 0},
        {L"another module's constructor",
         L"public class Other : ModuleRules\n{\n\tpublic Other(ReadOnlyTargetRules "
         L"Target) : base(Target)\n\t{\n\t}\n}\n",
         0},
        {L"constructor only in a comment", L"/* public MyGame(ReadOnlyTargetRules Target) { } */\n", 0},
        {L"constructor only in a string", L"var S = \"public MyGame(ReadOnlyTargetRules Target) { }\";\n", 1},
        {L"unclosed body", L"\tpublic MyGame(ReadOnlyTargetRules Target) : base(Target)\n\t{\n\t\tA();\n", 0},
        {L"no body after the signature",
         L"\tpublic MyGame(ReadOnlyTargetRules Target) => Setup();\n\tvoid Setup() { PCHUsage = X; }\n", 0},
        {L"unknown list kind", Rules(DefaultBody), 2},
        // Modules added at the end of these bodies would not hold for every build.
        {L"a return before the body's end",
         Rules(DefaultBody + L"\t\tif (Target.Type == TargetType.Server)\n\t\t{\n\t\t\treturn;\n\t\t}\n"), 0,
         L"its constructor can return before the end of its body (line 10), where modules are added, so that they "
         L"would not hold for every build"},
        {L"a body in an #if branch",
         L"public class MyGame : ModuleRules\n{\n#if OE_5_0_OR_LATER\n\tpublic MyGame(ReadOnlyTargetRules Target) : "
         L"base(Target)\n\t{\n\t}\n#else\n\tpublic MyGame(TargetInfo Target)\n\t{\n\t}\n#endif\n}\n",
         1,
         L"the body of its constructor stands in an \"#if\" branch, so that modules added there would hold for the "
         L"builds of that branch only"},
        {L"a last statement without its end", Rules(DefaultBody + L"\t\tif (bWidgets)\n"), 0,
         L"the last statement of its constructor's body is not complete"},
        {L"a list call that runs into the body",
         L"public class MyGame : ModuleRules\n{\n\tstring P = PublicIncludePaths.Add(\"A\"\n"
         L"\tpublic MyGame(ReadOnlyTargetRules Target)\n\t{\n\t}\n}\n",
         0, L"its module lists could not be read"},
        {L"unreadable list statement", Rules(DefaultBody + L"\t\tPublicDependencyModuleNames.Add(\"Json);\n"), 0},
        {L"empty text", L"", 0},
    };
    for (const Row& Each : Rows)
    {
        bool bAdded = true;
        // bAdded starts true, so the false the check expects must come from AddModules.
        EXPECT_EQ(Added(Each.Text, Strings({L"Json"}), Each.ListKind, &bAdded), Each.Text) << Each.Name;
        EXPECT_FALSE(bAdded) << Each.Name;
        // What readiness and the run are told: the file cannot take modules, but for a list kind no caller passes.
        BuildCsParsingHelper Helper{QRFY_FString(RulesPath), QRFY_FString(Each.Text)};
        // The reason is empty only for list kind 2. Every other row is a file that cannot take
        // modules, and the reason says so.
        EXPECT_EQ(Helper.WhyModulesCannotBeAdded().IsEmpty(), Each.ListKind == 2) << Each.Name;
        if (Each.Why != nullptr)
        {
            // Only the rows with a Why check the exact wording of the reason.
            EXPECT_EQ(Helper.WhyModulesCannotBeAdded().GetData(), Each.Why) << Each.Name;
        }
    }
}

TEST_F(BuildCsTest, WriteFileNotifiesSourceControlThenWrites)
{
    // Gives the full path under the fixture's project folder. The later Read uses the relative
    // form of the same file.
    const std::wstring Path = ProjectPath("Source/MyGame/MyGame.Build.cs");
    // A helper with empty content does not write, and source control is not told.
    BuildCsParsingHelper Empty{QRFY_FString(Path), QRFY_FString(L"")};
    EXPECT_FALSE(Empty.WriteFile(QRFY_FString(Path)));
    EXPECT_TRUE(Scene.Files.SourceControlCalls.empty());

    BuildCsParsingHelper Helper{QRFY_FString(Path), QRFY_FString(Rules(DefaultBody))};
    ASSERT_TRUE(Helper.AddModules(Strings({L"Json"}), 0));
    EXPECT_TRUE(Helper.WriteFile(QRFY_FString(Path)));
    // The write is announced to source control once, with just this path.
    EXPECT_EQ(Scene.Files.SourceControlCalls, (std::vector<std::vector<std::wstring>>{{Path}}));
    EXPECT_EQ(Read("Source/MyGame/MyGame.Build.cs"), Helper.Content.GetData());

    // After the path goes into FailingWrites, WriteFile returns false. The second source-control
    // call is still recorded, because the notice comes before the write.
    Scene.Files.FailingWrites.insert(Path);
    EXPECT_FALSE(Helper.WriteFile(QRFY_FString(Path)));
    EXPECT_EQ(Scene.Files.SourceControlCalls.size(), 2u) << "notified whether or not the write succeeds";
}

TEST_F(BuildCsTest, BuildCsHasIncludePathReadsTheFile)
{
    // Write stores the rules and returns its full path. MyGame is listed publicly, MyGame/Private
    // privately, and MyGame/Editor only under an if.
    const std::wstring Path =
        Write("Source/MyGame/MyGame.build.cs",
              Rules(L"\t\tPublicIncludePaths.Add(\"MyGame\");\n\t\tPrivateIncludePaths.AddRange(new string[] { "
                    L"\"MyGame/Private\" });\n"
                    L"\t\tif (Target.bBuildEditor) { PublicIncludePaths.Add(\"MyGame/Editor\"); }\n"));
    // A path on either include list counts.
    EXPECT_TRUE(BuildCsHasIncludePath(QRFY_FString(Path), QRFY_FString(L"MyGame")));
    EXPECT_TRUE(BuildCsHasIncludePath(QRFY_FString(Path), QRFY_FString(L"MyGame/Private")));
    // The path must match in letter case.
    EXPECT_FALSE(BuildCsHasIncludePath(QRFY_FString(Path), QRFY_FString(L"mygame")));
    // A path listed for some builds only is not one every build has.
    EXPECT_FALSE(BuildCsHasIncludePath(QRFY_FString(Path), QRFY_FString(L"MyGame/Editor")));
    // The conditional return ends the body early for some builds. So the path before the return is
    // listed for every build, and the one after it is not.
    const std::wstring Returning = Write(
        "Source/Returning/Returning.build.cs",
        L"public class Returning : ModuleRules\n{\n\tpublic Returning(ReadOnlyTargetRules Target) : base(Target)\n\t{\n"
        L"\t\tPublicIncludePaths.Add(\"Returning\");\n\t\tif (Target.Type == TargetType.Server) return;\n"
        L"\t\tPrivateIncludePaths.Add(\"Returning/Private\");\n\t}\n}\n");
    EXPECT_TRUE(BuildCsHasIncludePath(QRFY_FString(Returning), QRFY_FString(L"Returning")));
    EXPECT_FALSE(BuildCsHasIncludePath(QRFY_FString(Returning), QRFY_FString(L"Returning/Private")));
    // A file that does not exist gives false. So does a file whose read fails, once its path is in
    // FailingReads.
    EXPECT_FALSE(BuildCsHasIncludePath(QRFY_FString(ProjectPath("Source/None/None.build.cs")), QRFY_FString(L"MyGame")));
    Scene.Files.FailingReads.insert(Path);
    EXPECT_FALSE(BuildCsHasIncludePath(QRFY_FString(Path), QRFY_FString(L"MyGame")));
}
