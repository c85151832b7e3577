// The merge's plan as a value: the same readings of the files and the same emission give the same plan, planning
// changes neither the builder nor the files, and planning again over the applied texts finds nothing to do.
#include "CodeGen/MergePlan.h"
#include "CodeGen/RequorifyMergeText.h"

#include "CodeGenTestSupport.h"
#include "Parsing/CppFileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
using FFiles = std::vector<std::pair<std::wstring, std::wstring>>;

// A merge case: the files (name, text; the header first, then the source, then the module's others) and what the
// Blueprint adds.
struct FPlanCase
{
    // Name of the case, used as its test name and when printing it.
    const char* Name;
    // Inline files, left empty when ExpectedFiles names files to read instead.
    FFiles Files;
    // Changes the door's args before emission; null keeps DoorArgs as it is.
    std::function<void(CodeBuilder::ClassArgs&)> Arrange = nullptr;
    // The plan is refused.
    bool bRefused = false;
    // The header and the source are the expected files of this name, read when the case runs (they cannot be read
    // while the test's statics are made, before the core's allocator is set up).
    const char* ExpectedFiles = nullptr;
};

FFiles FilesOf(const FPlanCase& Case)
{
    if (!Case.ExpectedFiles)
    {
        return Case.Files;
    }
    const std::string Stem = Case.ExpectedFiles;
    return {{L"Door.h", ExpectedFile(Stem + ".h.txt")}, {L"Door.cpp", ExpectedFile(Stem + ".cpp.txt")}};
}

// gtest calls this to print a parameter, so failures show the case's name.
void PrintTo(const FPlanCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// The files of a case, each read anew.
struct FReadFiles
{
    // Each text and model is held by unique_ptr, so the pointers stored in Files stay valid while
    // the vectors grow. Each model is built over its held text, not over InFiles.
    explicit FReadFiles(const FFiles& InFiles)
    {
        for (const auto& [Name, Text] : InFiles)
        {
            Texts.push_back(std::make_unique<std::wstring>(Text));
            Models.push_back(std::make_unique<CppFileModel>(*Texts.back()));
            Files.push_back(FMergeFile{QRFY_FString(Name), Texts.back().get(), Models.back().get()});
        }
    }
    std::vector<std::unique_ptr<std::wstring>> Texts;
    std::vector<std::unique_ptr<CppFileModel>> Models;
    std::vector<FMergeFile> Files;
};

// The door merged into its class: a mesh root with a child, a function, a replicated property.
CodeBuilder::ClassArgs DoorArgs()
{
    CodeBuilder::ClassArgs Args = ActorClass(L"ADoor", L"MyGame");
    Args.IsRequorify = true;
    Args.ParentConstructorKind = 1;
    // Frame is the root (Parent None) and Leaf its child, and each component also gets a member
    // property of the same name.
    for (const wchar_t* Name : {L"Frame", L"Leaf"})
    {
        CodeBuilder::ComponentArgs& Component = Args.Components.AddDefaulted_GetRef();
        Component.VariableName = QRFY_FString(Name);
        Component.ComponentName = QRFY_FString(Name);
        Component.ComponentClass = QRFY_FString(L"UStaticMeshComponent");
        Component.IsSceneComponent = true;
        Component.Parent = QRFY_FString(Component.VariableName == L"Frame" ? L"None" : L"Frame");
        Component.Socket = QRFY_FString(L"None");
        CodeBuilder::PropertyArgs Member = Property(Name, L"TObjectPtr<UStaticMeshComponent>");
        Member.Dependencies.Add(Dependency(L"Engine", L"Components/StaticMeshComponent.h", L"UStaticMeshComponent",
                                           ETypeDependencyKind::Class));
        Args.Properties.Add(Member);
    }
    Args.Functions.Add(Function(L"Open", {L"BlueprintCallable"}));
    CodeBuilder::PropertyArgs Width = Property(L"Width", L"float", L"2.f");
    // Width is replicated; one case keeps a GetLifetimeReplicatedProps definition in a file of its
    // own.
    Width.IsReplicated = true;
    Args.Properties.Add(Width);
    return Args;
}

// The builder of the door's emission.
std::unique_ptr<CodeBuilder> Emit(const FPlanCase& Case)
{
    auto Builder = std::make_unique<CodeBuilder>();
    CodeBuilder::ClassArgs Args = DoorArgs();
    // Arrange runs before OwnerClass is set and before emission, so it can change any args, such
    // as a component's SubobjectName.
    if (Case.Arrange)
    {
        Case.Arrange(Args);
    }
    // OwnerClass points at the local Args, which lives until Class has run.
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    Builder->Class(Args);
    // Each call makes a new builder, so the second planning in the test starts from an emission of
    // its own.
    Builder->InitializeBoilerplate(BoilerplateOf(L"Door", L"Door"));
    return Builder;
}

// What the builder holds, to tell that planning left it as it was.
std::wstring StateOf(const CodeBuilder& Builder)
{
    // Concatenates the source, each emitted type's name and parts, and both include sets. Equal
    // results before and after planning show PlanMerge left the builder unchanged.
    std::wstring State = Builder.SourceCode.GetData();
    for (const auto& [Name, Type] : Builder.EmittedTypes)
    {
        State += Name.GetData() + Type.GetCode().GetData() + Type.ConstructorBody.GetData() +
                 Type.ReplicationBody.GetData() + Type.SourceDefinitions.GetData();
    }
    for (const std::set<QRFY_FString>* Includes : {&Builder.HeaderIncludes, &Builder.SourceIncludes})
    {
        for (const QRFY_FString& Include : *Includes)
        {
            State += Include.GetData();
        }
    }
    return State;
}

// The top of the door header. MixedLineEnds converts only this part to CRLF, cutting it off by its
// length.
const std::wstring Top = L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                         L"#include \"Door.generated.h\"\n\n";
// Wraps the members in the door's UCLASS with GENERATED_BODY, after Top.
std::wstring DoorClass(const std::wstring& Members)
{
    return Top + L"UCLASS()\nclass MYGAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\n" + Members + L"};\n";
}
// Building blocks: a public constructor declaration, the replication override's declaration, and
// an empty out-of-class constructor definition.
const std::wstring Declared = L"\npublic:\n\tADoor();\n";
const std::wstring Replication =
    L"\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n";
const std::wstring Defined = L"ADoor::ADoor()\n{\n}\n";

// Returns Text with each \n replaced by LineEnd, for the line-ending cases.
std::wstring With(const std::wstring& Text, const wchar_t* LineEnd)
{
    std::wstring Out;
    for (const wchar_t Character : Text)
    {
        Out += Character == L'\n' ? std::wstring(LineEnd) : std::wstring(1, Character);
    }
    return Out;
}

// The cases differ in where and how the constructor and other definitions already appear. Only
// DefaultedConstructor, with a defaulted constructor in the class, expects a refusal.
const std::vector<FPlanCase> PlanCases{
    {"ExistingDoor", {}, nullptr, false, "ExistingDoor"},
    {"ClassWithoutAConstructor", {{L"Door.h", DoorClass(L"")}, {L"Door.cpp", L"#include \"Door.h\"\n"}}},
    {"ConstructorInBothBranches",
     {{L"Door.h", DoorClass(Declared)},
      {L"Door.cpp", L"#include \"Door.h\"\n\n#if WITH_EDITOR\n" + Defined + L"#else\n" + Defined + L"#endif\n"}}},
    {"DelegatingConstructor",
     {{L"Door.h", DoorClass(L"\npublic:\n\tADoor();\n\tADoor(const FObjectInitializer& ObjectInitializer);\n")},
      {L"Door.cpp", L"#include \"Door.h\"\n\nADoor::ADoor() : ADoor(FObjectInitializer::Get())\n{\n}\n\n"
                    L"ADoor::ADoor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)\n{\n}\n"}}},
    {"ConstructorInTheClassBody",
     {{L"Door.h", DoorClass(L"\npublic:\n\tADoor()\n\t{\n\t}\n")}, {L"Door.cpp", L"#include \"Door.h\"\n"}}},
    {"InlineConstructorBelowTheClass",
     {{L"Door.h", DoorClass(Declared) + L"\ninline " + Defined}, {L"Door.cpp", L"#include \"Door.h\"\n"}}},
    {"DefinitionsInOtherFilesOfTheModule",
     {{L"Door.h", DoorClass(Declared + Replication)},
      {L"Door.cpp", L"#include \"Door.h\"\n"},
      {L"DoorConstruction.cpp", L"#include \"Door.h\"\n\n" + Defined},
      {L"DoorReplication.inl", L"void ADoor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                               L"const\n{\n\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n}\n"}}},
    {"SourceHoldingOnlyAComment", {{L"Door.h", DoorClass(L"")}, {L"Door.cpp", L"// Nothing here yet.\n"}}},
    {"CarriageReturnsAndLineFeeds",
     {{L"Door.h", With(DoorClass(Declared), L"\r\n")},
      {L"Door.cpp", With(L"#include \"Door.h\"\n\n" + Defined, L"\r\n")}}},
    {"CarriageReturnsAlone",
     {{L"Door.h", With(DoorClass(Declared), L"\r")}, {L"Door.cpp", With(L"#include \"Door.h\"\n\n" + Defined, L"\r")}}},
    {"MixedLineEnds",
     {{L"Door.h", With(Top, L"\r\n") + DoorClass(Declared).substr(Top.size())},
      {L"Door.cpp", L"#include \"Door.h\"\r\n\n" + Defined}}},
    {"ComponentNamedApart",
     {{L"Door.h", DoorClass(Declared)}, {L"Door.cpp", L"#include \"Door.h\"\n\n" + Defined}},
     [](CodeBuilder::ClassArgs& Args) { Args.Components[0].SubobjectName = QRFY_FString(L"Frame_DUPLICATE_0"); }},
    {"DefaultedConstructor",
     {{L"Door.h", DoorClass(L"\npublic:\n\tADoor() = default;\n")}, {L"Door.cpp", L"#include \"Door.h\"\n"}},
     nullptr,
     true},
};

// Runs the one test below once for each entry of PlanCases.
class MergePlanTest : public testing::TestWithParam<FPlanCase>
{
};

TEST_P(MergePlanTest, TheSameReadingsAndEmissionGiveOnePlanWhichAppliedTwiceChangesNothingTheSecondTime)
{
    const FPlanCase& Case = GetParam();
    const FFiles Files = FilesOf(Case);
    const std::unique_ptr<CodeBuilder> Builder = Emit(Case);
    // Taken before any planning, to compare with the state afterwards.
    const std::wstring Before = StateOf(*Builder);
    FReadFiles Read(Files);
    const FMergePlan Plan = PlanMerge(*Builder, Read.Files);
    // ASSERT stops the case when the refusal differs from what the case expects, and it prints the
    // refusal text.
    ASSERT_EQ(Plan.Refusal.IsEmpty(), !Case.bRefused) << WideToUtf8(Plan.Refusal.GetData());

    // Planned again, from the same readings and from readings made anew: the same value; the builder and the files are
    // as they were.
    EXPECT_TRUE(PlanMerge(*Builder, Read.Files) == Plan);
    FReadFiles ReadAgain(Files);
    // Fresh readings of the same texts must give an equal plan, so the plan depends on the texts
    // and not on the reading objects.
    EXPECT_TRUE(PlanMerge(*Builder, ReadAgain.Files) == Plan);
    EXPECT_EQ(StateOf(*Builder), Before);
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        // The read texts are compared with the case's texts to show that planning did not edit
        // them.
        EXPECT_EQ(*Read.Texts[File], Files[File].second);
    }
    if (Case.bRefused)
    {
        // A refused plan carries no edit in any file.
        for (const QRFY_TArray<CodeText::TextEdit>& Edits : Plan.Edits)
        {
            EXPECT_EQ(Edits.Num(), 0);
        }
        return;
    }
    // Edits to file 0, the header, are expected in every accepted case.
    EXPECT_TRUE(Plan.Changes(0)) << "the class gains its members";

    // Applied, and planned again over what it wrote: nothing is left to do.
    std::vector<std::pair<std::wstring, std::wstring>> Applied;
    for (std::size_t File = 0; File < Files.size(); ++File)
    {
        // AppliedText gives each file's text with the plan's edits applied.
        Applied.emplace_back(Files[File].first, AppliedText(Plan, Read.Files, File).GetData());
    }
    FReadFiles ReadApplied(Applied);
    // A fresh builder is planned over the applied texts, and it must find no refusal, no changes
    // and no includes left. Each text applied again must stay the same.
    const FMergePlan Again = PlanMerge(*Emit(Case), ReadApplied.Files);
    EXPECT_EQ(Again.Refusal.GetData(), std::wstring());
    for (std::size_t File = 0; File < Again.Edits.size(); ++File)
    {
        EXPECT_FALSE(Again.Changes(File)) << WideToUtf8(Applied[File].first) << " changes again:\n"
                                          << WideToUtf8(Applied[File].second);
    }
    EXPECT_TRUE(Again.Includes.empty());
    for (std::size_t File = 0; File < Applied.size(); ++File)
    {
        EXPECT_EQ(AppliedText(Again, ReadApplied.Files, File).GetData(), Applied[File].second);
    }
}

TEST(MergeText, AClassDefinedTwiceOrWithAHeadThatCannotBeReadIsToldByItsLines)
{
    const std::wstring Class = L"UCLASS()\nclass MYGAME_API AMyActor : public AActor\n{\n\tGENERATED_BODY()\n};\n";
    const struct
    {
        const wchar_t* Name;
        std::wstring Text;
        std::wstring Why;
    } Rows[] = {
        {L"once", L"#include \"MyActor.generated.h\"\n" + Class, L""},
        {L"once, and once disabled", L"#include \"MyActor.generated.h\"\n#if 0\n" + Class + L"#endif\n" + Class, L""},
        {L"in both branches",
         L"#include \"MyActor.generated.h\"\n#if WITH_EDITOR\n" + Class + L"#else\n" + Class + L"#endif\n",
         L"the class is defined more than once in Door.h, at lines 4 and 10"},
        {L"a macro after the name",
         L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor ACTOR_FINAL : public AActor\n"
         L"{\n};\n",
         L"the head of its definition at line 4 of Door.h could not be read"},
        {L"only mentioned",
         L"#include \"MyActor.generated.h\"\nclass AMyActor;\nclass AMyActor* Make();\n"
         L"inline class AMyActor* Find() { return nullptr; }\ntemplate <class AMyActor> void F(AMyActor A) {}\n",
         L"no definition of the class was found in Door.h"},
        {L"empty", L"", L"no definition of the class was found in Door.h"},
    };
    for (const auto& Row : Rows)
    {
        // The model is asked about AMyActor. NoClassBody returns empty when one live definition is
        // found and otherwise a reason that names the file.
        const CppFileModel Header(Row.Text, FCppFileQuestions{{L"AMyActor"}, {}, {}});
        EXPECT_EQ(RequorifyMergeText::NoClassBody(Header, QRFY_FString(L"AMyActor"), QRFY_FString(L"Door.h")).GetData(),
                  Row.Why)
            << WideToUtf8(Row.Name);
    }
}

// Each instance is named after its case's Name.
INSTANTIATE_TEST_SUITE_P(Files, MergePlanTest, testing::ValuesIn(PlanCases),
                         [](const testing::TestParamInfo<FPlanCase>& Info) { return std::string(Info.param.Name); });
} // namespace
