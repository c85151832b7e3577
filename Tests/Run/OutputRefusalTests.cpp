// Output names and folders that would write anywhere but a file of the output's own module: the node is not ready,
// a run refuses the tree before anything is written, and emission refuses such an output again on its own.
#include "Run/RunFixture.h"
#include "Support/TestFiles.h"

#include "Host/QCW_All.h"
#include "StandInHost/ProjectFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
const std::wstring Refused = L"Quorification canceled, these assets cannot be converted as they are set up:\n";
// What a folder or file that leaves its module tells the user to do.
const std::wstring InsideTheModule = L". Choose a folder inside the module itself.";

// A door on the sample pawn, to be generated as ADoor into Door.h in the module's public folder.
class OutputTest : public RunFixture
{
public:
    // Door gets a variable and a function so it has members to generate, and Content is made up
    // front: the link cases point into it, and the emission test checks that it stays empty.
    OutputTest()
    {
        Door.Variable(EPropertyKind::Float, L"Width", L"2.0");
        Door.FunctionGraph(Door.GeneratedClass().Function(L"Open"));
        MakeFolder("Content");
    }

    // Every case starts from the same output, ADoor in Door.h in the placed folder. The returned
    // root node is the one whose settings the cases then change before they check readiness.
    DependencyNode& Prepare()
    {
        DependencyNode& Node = *Collect(Door.Get()).Root;
        PlaceOutputs();
        Node.ConversionSettings.TypeName = L"Door";
        Node.ConversionSettings.OutputFileName = L"Door";
        CompileMakesNativeClasses();
        return Node;
    }

    using ProjectFixture::ProjectPath;
    using ProjectFixture::Write;

    // A path of the project with every link resolved, as the messages give where a folder leads.
    std::wstring Resolved(const std::string& Relative) const
    {
        // std::filesystem::canonical resolves only the project root, which must exist. Relative is
        // appended as written, so it must not itself pass through a link for the result to match
        // what the run reports.
        return Utf8ToWide((std::filesystem::canonical(Scene.Project.Root()) / Relative).string());
    }

    void Link(const std::string& Relative, const std::string& Target) const
    {
        // The link is made at Relative and points at Target, both under the project root.
        // create_symlink fails if something already lies at Relative.
        std::filesystem::create_symlink(Scene.Project.Root() / Target, Scene.Project.Root() / Relative);
    }

    // Moves a file of the project into a folder outside it and leaves a link to it in its place; returns where the
    // link leads, every link resolved.
    std::wstring MoveOutside(const std::string& Relative)
    {
        // Kept as a member so the folder the link points into outlives this call, for as long as
        // the test.
        Outside = std::make_unique<StandIn::ProjectFolder>("Outside");
        const std::filesystem::path Moved =
            Outside->WriteFile(std::filesystem::path(Relative).filename().string(), Scene.Project.ReadFile(Relative));
        // The file is removed before the link is made, because create_symlink refuses a path that
        // already exists.
        std::filesystem::remove(Scene.Project.Root() / Relative);
        std::filesystem::create_symlink(Moved, Scene.Project.Root() / Relative);
        // The target is given fully resolved, as the refusal message of the build rules case names
        // it.
        return Utf8ToWide(std::filesystem::canonical(Moved).string());
    }

    // A default member initializer, so Door exists on the fixture's Pawn before the constructor
    // body adds its members.
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    std::unique_ptr<StandIn::ProjectFolder> Outside;
};

// One way of making the output unsafe, paired with the exact message the node must then carry.
struct FOutputCase
{
    // Used both as the test's name and as what PrintTo prints.
    const char* Name;
    // Sets the node's output as the user would, plants what the case needs on disk; returns the node's message.
    std::function<std::wstring(OutputTest&, FConversionSettings&)> Arrange;
};

// Cases print as their names.
void PrintTo(const FOutputCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Runs TheNodeIsNotReadyAndARunChangesNoFile once for each entry of OutputCases.
class RefusedOutputTest : public OutputTest, public testing::WithParamInterface<FOutputCase>
{
};

// Sets the file name and builds its refusal. For example, Name "a/b" with Why "it holds a path
// separator" gives "Invalid output file name, a/b: it holds a path separator. Choose another file
// name."
std::wstring NameWith(FConversionSettings& Settings, const std::wstring& Name, const wchar_t* Why)
{
    Settings.OutputFileName = Name;
    return L"Invalid output file name, " + Name + L": " + Why + L". Choose another file name.";
}

// The "Why" parts shared by the Windows name cases. They have static storage, so the pointers
// captured by WindowsRefuses stay valid.
const wchar_t* const ReservedCharacter = L"it holds one of < > : | ? *, which Windows does not take in a file name";
const wchar_t* const DroppedAtTheEnd = L"it ends in a dot or a blank, which Windows drops from a file name";
const wchar_t* const DeviceName =
    L"Windows reserves it for a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9), also before an extension";

// Builds a case that only sets the name. Name is captured by value because the lambda outlives the
// argument.
std::function<std::wstring(OutputTest&, FConversionSettings&)> WindowsRefuses(std::wstring Name, const wchar_t* Why)
{
    return [Name, Why](OutputTest&, FConversionSettings& Settings) { return NameWith(Settings, Name, Why); };
}

// Every case here leaves the node in Error with the message its Arrange returns.
const std::vector<FOutputCase> OutputCases{
    {"ParentFolderInTheName",
     [](OutputTest&, FConversionSettings& Settings) {
         // The name also holds "..", but the expected message is the separator one, so the
         // separator is what gets reported for it.
         return NameWith(Settings, L"../../Evil", L"it holds a path separator");
     }},
    {"FolderInTheName",
     [](OutputTest&, FConversionSettings& Settings) {
         return NameWith(Settings, L"a/b", L"it holds a path separator");
     }},
    {"BackslashInTheName",
     [](OutputTest&, FConversionSettings& Settings) {
         return NameWith(Settings, L"a\\b", L"it holds a path separator");
     }},
    {"DotsInTheName",
     [](OutputTest&, FConversionSettings& Settings) { return NameWith(Settings, L"..", L"it holds \"..\""); }},
    // Names the editor's main platform cannot hold.
    {"ColonInTheName", WindowsRefuses(L"Door:Stream", ReservedCharacter)},
    {"LessThanInTheName", WindowsRefuses(L"<Door", ReservedCharacter)},
    {"GreaterThanInTheName", WindowsRefuses(L"Door>", ReservedCharacter)},
    {"PipeInTheName", WindowsRefuses(L"Door|Frame", ReservedCharacter)},
    {"QuestionMarkInTheName", WindowsRefuses(L"Door?", ReservedCharacter)},
    {"AsteriskInTheName", WindowsRefuses(L"Do*r", ReservedCharacter)},
    {"DotAtTheEndOfTheName", WindowsRefuses(L"Door.", DroppedAtTheEnd)},
    {"BlankAtTheEndOfTheName", WindowsRefuses(L"Door ", DroppedAtTheEnd)},
    {"DeviceName", WindowsRefuses(L"CON", DeviceName)},
    {"DeviceNameInLowerCase", WindowsRefuses(L"nul", DeviceName)},
    {"DeviceNameWithAnExtension", WindowsRefuses(L"Aux.Door", DeviceName)},
    {"DeviceNameWithBlanksBeforeItsExtension", WindowsRefuses(L"lpt9  .Door", DeviceName)},
    {"NumberedDeviceName", WindowsRefuses(L"COM1", DeviceName)},
    {"DeviceNameWithASuperscriptDigit", WindowsRefuses(L"Com\u00b2", DeviceName)},
    {"PrinterDeviceName", WindowsRefuses(L"PRN.h", DeviceName)},
    {"EmptyName",
     [](OutputTest&, FConversionSettings& Settings) {
         // An empty name has its own message, which asks for a name rather than for another one.
         Settings.OutputFileName.clear();
         return std::wstring(L"Invalid output file name, empty file name. Give the node a file name.");
     }},
    {"NameLongerThanTheFileSystemTakes",
     [](OutputTest&, FConversionSettings& Settings) {
         // The limit is 255 bytes minus the 12 of ".generated.h", so 243. 300 'D's are 300 bytes.
         return NameWith(Settings, std::wstring(300, L'D'),
                         L"it is longer than the file system takes: at most 243 bytes, as the engine adds "
                         L"\".generated.h\"");
     }},
    {"NameLongerInBytesThanInCharacters",
     [](OutputTest&, FConversionSettings& Settings) {
         // 122 'é' are only 122 characters but 244 bytes in UTF-8, one over the limit: the limit
         // counts bytes.
         return NameWith(Settings, std::wstring(122, L'\u00e9'),
                         L"it is longer than the file system takes: at most 243 bytes, as the engine adds "
                         L"\".generated.h\"");
     }},
    {"FolderThatLeavesTheModule",
     [](OutputTest& Test, FConversionSettings& Settings) {
         // ".." is collapsed before the module is looked for: the folder is Content, which no module holds.
         Settings.OutputDirectory = Test.ProjectPath("Source/Sample/Public/../../../Content");
         // The message quotes the folder as the user gave it, with its ".." left in. From Public,
         // the three ".." climb to the project root, so the folder resolves to Content.
         return L"Invalid output directory, output directory is not in any module: " + Settings.OutputDirectory +
                L". Choose a folder inside a code module of the project, below the folder that holds the module's "
                L"build rules (<Module>.build.cs).";
     }},
    {"FolderReachedThroughALink",
     [](OutputTest& Test, FConversionSettings& Settings) {
         // Doors looks like a folder of the module's Public, but it is a link to the project's
         // Content.
         Test.Link("Source/Sample/Public/Doors", "Content");
         // The directory is given through the link, and the message gives it back unresolved,
         // followed by where it leads.
         Settings.OutputDirectory = Test.ProjectPath("Source/Sample/Public/Doors");
         return L"Invalid output directory, " + Settings.OutputDirectory +
                L" leaves its module Sample once links and \"..\" are resolved: it is " + Test.Resolved("Content") +
                InsideTheModule;
     }},
    {"SourceFolderReachedThroughALink",
     [](OutputTest& Test, FConversionSettings&) {
         // The output directory stays as placed; only Private, where the source goes, is linked.
         // So the refusal names Door.cpp rather than a folder.
         Test.Link("Source/Sample/Private", "Content");
         return L"Invalid output file, " + Test.ProjectPath("Source/Sample/Private/Door.cpp") +
                L" leaves its module Sample once links and \"..\" are resolved: it is " +
                Test.Resolved("Content/Door.cpp") + InsideTheModule;
     }},
    {"BuildRulesLinkedOutsideTheProject",
     [](OutputTest& Test, FConversionSettings&) {
         // The message names the build rules file where the project expects it, and the resolved
         // file the link leads to.
         const std::wstring Outside = Test.MoveOutside("Source/Sample/Sample.build.cs");
         return L"Invalid build rules file, " + Test.ProjectPath("Source/Sample/Sample.build.cs") +
                L" is a symbolic link to " + Outside +
                L": the run adds the modules the generated code needs to it, and never writes through a link. Put the "
                L"file itself in the link's place, or choose a folder of another module.";
     }},
    {"LinkWhereTheHeaderGoes",
     [](OutputTest& Test, FConversionSettings&) {
         // Door.h becomes a link to a real header inside the module. Even a link that stays inside
         // the module is refused.
         Test.Write("Source/Sample/Public/Notes.h", "// Notes.\n");
         Test.Link("Source/Sample/Public/Door.h", "Source/Sample/Public/Notes.h");
         return L"Invalid output file, " + Test.ProjectPath("Source/Sample/Public/Door.h") +
                L" is a symbolic link, which the run never writes through. Remove the link, or choose another file "
                L"name.";
     }},
    {"HandWrittenHeaderWithoutASource",
     [](OutputTest& Test, FConversionSettings& Settings) {
         // The parent's header, as the sample lays it out: no source beside it to merge into.
         Settings.OutputFileName = L"SamplePawn";
         // SamplePawn.h exists with no source beside it, so the message names the header and the
         // unreadable source path.
         return L"Invalid output file name, SamplePawn: the existing header " +
                Test.ProjectPath("Source/Sample/Public/SamplePawn.h") +
                L" was not generated by Quorify, and it cannot be merged into as its source file " +
                Test.ProjectPath("Source/Sample/Private/SamplePawn.cpp") +
                L" cannot be read. Make the source file readable, or choose another file name.";
     }},
};

// Arrange runs after Prepare, so each case's settings override the prepared ones. The snapshot is
// taken after Arrange because the cases themselves plant links and files; only the run must change
// nothing.
TEST_P(RefusedOutputTest, TheNodeIsNotReadyAndARunChangesNoFile)
{
    DependencyNode& Node = Prepare();
    const std::wstring Message = GetParam().Arrange(*this, Node.ConversionSettings);
    EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Error);
    EXPECT_EQ(Node.ConversionSettings.StatusMessage, Message);
    const auto Before = SnapshotOfFolder(Scene.Project.Root());
    std::vector<Results> Reports;

    // The callback collects each report, so the test can check that the refusal is reported
    // exactly once and matches the returned result.
    const Results R = Core->Quorify([&](Results Reported) { Reports.push_back(Reported); });

    EXPECT_EQ(R.Code, 2u);
    EXPECT_EQ(R.Message, Refused + L"/Game/BP_Door: " + Message);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].Message, R.Message);
    // Nothing anywhere: no file written (outside the project neither), no backup session begun.
    EXPECT_EQ(SnapshotOfFolder(Scene.Project.Root()), Before);
    EXPECT_TRUE(Scene.Files.Written.empty());
    // A null backup manager shows that no backup session was begun.
    EXPECT_EQ(Core->GetFileBackupManager(), nullptr);
    EXPECT_FALSE(Core->IsQuorifying());
}

// Each instance is named after its case; the names hold only letters, which gtest accepts in test
// names.
INSTANTIATE_TEST_SUITE_P(Outputs, RefusedOutputTest, testing::ValuesIn(OutputCases),
                         [](const testing::TestParamInfo<FOutputCase>& Info) { return std::string(Info.param.Name); });

// Names that only look like what Windows refuses are its file names all the same.
TEST_F(OutputTest, NamesThatOnlyResembleWhatWindowsRefusesAreReady)
{
    // One node is reused, and each name replaces the last before readiness is checked again.
    DependencyNode& Node = Prepare();
    for (const wchar_t* Name : {L"CONSOLE", L"Con_Door", L"NULL", L"AUXDoor", L"COM10", L"LPT", L"Door.CON",
                                L"Door.h", L"Com\u00b4", L" Door", L".Door"})
    {
        Node.ConversionSettings.OutputFileName = Name;
        EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Ready)
            << WideToUtf8(Name) << ": " << WideToUtf8(Node.ConversionSettings.StatusMessage);
    }
}

// Two outputs whose names differ only in the case of their letters, of any script, are one file on a file system that
// ignores case: the run refuses them before it writes anything.
TEST_F(OutputTest, OutputsWhoseNamesDifferOnlyInCaseAreRefusedAsOneFile)
{
    // Door's object variable of Gate's class makes collecting Door bring in Gate as a second node.
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Pawn);
    Door.Variable(EPropertyKind::Object, L"Gate").Of(Gate.GeneratedClass());
    const std::pair<const wchar_t*, const wchar_t*> Names[] = {
        {L"Door", L"DOOR"},
        {L"T\u00fcr", L"T\u00dcR"},
        {L"\u03b8\u03cd\u03c1\u03b1", L"\u0398\u038e\u03a1\u0391"},
        {L"\u0434\u0432\u0435\u0440\u044c", L"\u0414\u0412\u0415\u0420\u042c"},
    };
    for (const auto& Pair : Names)
    {
        const std::wstring DoorFile = Pair.first;
        const std::wstring GateFile = Pair.second;
        SCOPED_TRACE(WideToUtf8(GateFile));
        // Each pair collects and places anew before renaming, so the names of one pair do not
        // carry into the next.
        ASSERT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        Core->ForEachDependencyNode([&](DependencyNode& Node) {
            // The node is told apart by its object, so Door gets the first name of the pair and
            // Gate the second.
            const bool bDoor = Node.Object == Door.Get();
            Node.ConversionSettings.TypeName = bDoor ? L"Door" : L"Gate";
            Node.ConversionSettings.OutputFileName = bDoor ? DoorFile : GateFile;
            // Each node is ready on its own: the clash shows only when the run compares the
            // outputs with each other.
            EXPECT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Ready)
                << WideToUtf8(Node.ConversionSettings.StatusMessage);
        });

        const Results R = Core->Quorify(nullptr);

        // The outputs are checked in the order of their paths, code unit by code unit: the capitals first.
        EXPECT_EQ(R.Code, 2u);
        // Gate's file comes first because capitals have lower code units. "DOOR.h" precedes
        // "Door.h", since 'O' is 0x4F and 'o' is 0x6F; likewise Θ (U+0398) precedes θ (U+03B8).
        EXPECT_EQ(R.Message,
                  L"Cannot write both " + ProjectPath("Source/Sample/Public/" + WideToUtf8(GateFile) + ".h") +
                      L" and " + ProjectPath("Source/Sample/Public/" + WideToUtf8(DoorFile) + ".h") +
                      L": their names differ only in the case of their letters, and a file system that "
                      L"ignores case, as the editor's do, holds them as one file. Give the outputs names "
                      L"that differ otherwise.");
        EXPECT_TRUE(Scene.Files.Written.empty());
    }
}

// What changes on disk between the readiness check and emission: emission refuses on its own, before any file is
// written.
TEST_F(OutputTest, EmissionRefusesAnOutputThatBecameUnsafeAfterTheCheck)
{
    // Folder is made and used as the output directory, Change alters it during emission, and
    // Message gives the refusal that change must produce.
    struct FChange
    {
        const char* Folder;
        std::function<void()> Change;
        std::function<std::wstring()> Message;
    };
    const std::vector<FChange> Changes{
        {"Source/Sample/Public/Doors",
         [this] {
             // The real folder just made is replaced by a link to Content, so a check done earlier
             // passed on a folder that no longer exists.
             std::filesystem::remove_all(Scene.Project.Root() / "Source/Sample/Public/Doors");
             Link("Source/Sample/Public/Doors", "Content");
         },
         [this] {
             return L"Invalid output directory, " + ProjectPath("Source/Sample/Public/Doors") +
                    L" leaves its module Sample once links and \"..\" are resolved: it is " + Resolved("Content") +
                    InsideTheModule;
         }},
        {"Source/Sample/Public/Gates",
         [this] { Write("Source/Sample/Public/Gates/Door.h", "// Written by hand.\n"); },
         [this] {
             // The hand-written header has no source beside it, so the merge cannot proceed.
             return L"Cannot merge into " + ProjectPath("Source/Sample/Public/Gates/Door.h") +
                    L": the header and its source file could not both be found and read";
         }},
    };
    for (const FChange& Each : Changes)
    {
        SCOPED_TRACE(Each.Folder);
        DependencyNode& Node = Prepare();
        // A fresh folder inside the module, so readiness passes before anything changes.
        Node.ConversionSettings.OutputDirectory = MakeFolder(Each.Folder);
        ASSERT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Ready) << WideToUtf8(Node.ConversionSettings.StatusMessage);
        // The change happens only once the progress text says code is being emitted, which is
        // after the readiness check of the run.
        Scene.Editor.WhileProgressFrame = [&](const std::wstring& Text) {
            if (Text == L"Emitting Code...")
            {
                Each.Change();
            }
        };

        const Results R = Core->Quorify(nullptr);

        EXPECT_EQ(R.Code, 2u);
        // Besides the cause, the message says where the run stopped and that every file was left
        // as it was.
        EXPECT_EQ(R.Message, Each.Message() + StopNote(L"BP_Door", L"emitting the code of BP_Door") +
                                 L"\n\nNothing was changed: every file is as it was before the run.");
        EXPECT_TRUE(Scene.Files.Written.empty());
        // Content empty shows that nothing was written through the link.
        EXPECT_TRUE(std::filesystem::is_empty(Scene.Project.Root() / "Content"));
        // Cleared so the hook does not fire in the next iteration or in later runs of this test.
        Scene.Editor.WhileProgressFrame = nullptr;
    }
    // The header planted by the second change survives the refused run unchanged.
    EXPECT_EQ(Scene.Project.ReadFile("Source/Sample/Public/Gates/Door.h"), "// Written by hand.\n");
}

TEST_F(OutputTest, TheLongestNameTheFileSystemTakesIsConvertedAndBackedUp)
{
    // Its ".generated.h" fills the file system's 255 bytes; the backup copies' names are shortened on their own (a
    // target that could not be backed up would fail the run).
    const std::wstring Longest(243, L'D');
    DependencyNode& Node = Prepare();
    Node.ConversionSettings.OutputFileName = Longest;
    ASSERT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Ready) << WideToUtf8(Node.ConversionSettings.StatusMessage);

    // Code 1 is a finished run, as opposed to the 2 of a refused one.
    ASSERT_EQ(Core->Quorify(nullptr).Code, 1u);

    const std::string Header = Scene.Project.ReadFile("Source/Sample/Public/" + WideToUtf8(Longest) + ".h");
    EXPECT_NE(Header.find("class SAMPLE_API ADoor"), std::string::npos);
}

TEST_F(OutputTest, AnExistingHeaderAndSourceAreStillMergedInto)
{
    // The header includes Door.generated.h and has a source beside it, unlike the SamplePawn case.
    const std::string Header = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\n"
                               "// Notes written by hand.\n";
    Write("Source/Sample/Public/Door.h", Header);
    Write("Source/Sample/Private/Door.cpp", "#include \"Door.h\"\n");
    DependencyNode& Node = Prepare();
    ASSERT_EQ(Node.UpdateReadyState(), NodeErrorStatus::Ready) << WideToUtf8(Node.ConversionSettings.StatusMessage);

    ASSERT_EQ(Core->Quorify(nullptr).Code, 1u);

    const std::string Merged = Scene.Project.ReadFile("Source/Sample/Public/Door.h");
    // The notes written by hand survive the merge, beside the generated class.
    EXPECT_NE(Merged.find("// Notes written by hand.\n"), std::string::npos) << Merged;
    EXPECT_NE(Merged.find("class SAMPLE_API ADoor : public ASamplePawn"), std::string::npos) << Merged;
}
} // namespace
