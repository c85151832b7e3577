// One model per native class the run touches: its header found once, its files read once whatever asks, every
// definition of each member with its branch, and the members the macros of its body declare.
#include "Support/ProjectFixture.h"

#include "Foundation/ModuleGlobals.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/NativeClassModel.h"
#include "Parsing/NativeHeaderLookup.h"
#include "StandInHost/Builders/Builder.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
class NativeClassModelTest : public ProjectFixture
{
protected:
    NativeClassModelTest() : ProjectFixture("Game") {}

    std::size_t ReadsOf(const std::wstring& Path) const
    {
        return static_cast<std::size_t>(std::count(Scene.Files.Reads.begin(), Scene.Files.Reads.end(), Path));
    }

    NativeClassModels Classes{GetHostEngine()};
};

const std::string DoorStats = "#pragma once\n\n#define DOOR_STAT(Name, Default) \\\n\tfloat Name = Default; \\\n"
                              "\tfloat Get##Name() const { return Name; }\n#define DOOR_ARMOR float Armor = 1.f;\n";
} // namespace

TEST_F(NativeClassModelTest, EachFileIsReadOnceWhateverStepAsks)
{
    StandIn::ClassRef Door = NativeClassWithHeader(L"Door", Build.Actor(), "public:\n\tADoor();\n");
    const std::wstring Source = Write("Source/Game/Private/Door.cpp", "#include \"Door.h\"\n\nADoor::ADoor()\n{\n}\n");
    const std::wstring Replication =
        Write("Source/Game/Private/DoorNet.cpp", "#include \"Door.h\"\n\nvoid ADoor::GetLifetimeReplicatedProps("
                                                 "TArray<FLifetimeProperty>& Out) const\n{\n}\n");
    const std::wstring Other = Write("Source/Game/Private/Gate.cpp", "void AGate::Open()\n{\n}\n");

    Classes.MakeModels({Door.Get()});
    const NativeClassModel* Model = Classes.ModelOf(*Door.Get());
    ASSERT_NE(Model, nullptr);
    ASSERT_TRUE(Model->HasHeader());
    EXPECT_EQ(Model->HeaderPath, HeaderPathOf(L"Door"));
    EXPECT_EQ(Model->CppName.GetData(), std::wstring(L"ADoor"));
    EXPECT_TRUE(Model->bInProject);
    // Every step asks: the context's constructor check, the member lookup, the definitions, the subobjects, and the
    // merge's reading of the source.
    EXPECT_EQ(Model->Constructor().Kind, 1);
    EXPECT_EQ(Model->DefinitionsOf(L"ADoor").size(), 1u);
    EXPECT_EQ(Model->DefinitionsOf(L"GetLifetimeReplicatedProps").size(), 1u);
    Model->Subobjects();
    NativeHeaderLookup Lookup(Classes);
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    Lookup.FindNativeParentHeader(*Blueprint.GeneratedClass().Get(), QRFY_FString(L"Missing"));
    Classes.Files().Model(Source, {});
    EXPECT_EQ(Classes.ModelOf(*Door.Get()), Model);

    for (const std::wstring& Path : {HeaderPathOf(L"Door"), Source, Replication, Other})
    {
        EXPECT_EQ(ReadsOf(Path), 1u) << WideToUtf8(Path);
    }
    std::vector<std::wstring> Files;
    for (const NativeClassModel::FFile& File : Model->Files())
    {
        Files.push_back(File.Path);
    }
    EXPECT_EQ(Files, (std::vector<std::wstring>{HeaderPathOf(L"Door"), Source, Replication}));
}

TEST_F(NativeClassModelTest, EveryDefinitionOfAMemberIsReadWithTheBranchItStandsIn)
{
    StandIn::ClassRef Door =
        NativeClassWithHeader(L"Door", Build.Actor(), "public:\n\tADoor();\n\tADoor(const ADoor&);\n");
    const std::string Text =
        "#include \"Door.h\"\n\n#if WITH_EDITOR\nADoor::ADoor()\n{\n}\n#else\nADoor::ADoor()\n{\n}\n"
        "#endif\n\nADoor::ADoor(const ADoor& Other) : ADoor()\n{\n}\n";
    Write("Source/Game/Private/Door.cpp", Text);

    const NativeClassModel& Model = *Classes.ModelOf(*Door.Get());
    const std::vector<FNativeDefinition> Constructors = Model.DefinitionsOf(L"ADoor");
    ASSERT_EQ(Constructors.size(), 3u);
    const std::wstring Wide = Utf8ToWide(Text);
    EXPECT_EQ(Constructors[0].Definition->Branch, Wide.find(L"#if WITH_EDITOR"));
    EXPECT_EQ(Constructors[1].Definition->Branch, Wide.find(L"#else"));
    EXPECT_EQ(Constructors[2].Definition->Branch, std::wstring::npos);
    const CppFileModel& Source = *Model.Files()[Constructors[0].File].Model;
    EXPECT_EQ(ConstructorRoleOf(Source.Text(), Constructors[0].Definition->Site, L"ADoor"), EConstructorRole::Makes);
    EXPECT_EQ(ConstructorRoleOf(Source.Text(), Constructors[2].Definition->Site, L"ADoor"),
              EConstructorRole::Delegates);
}

TEST(ConstructorRole, ADelegatingCopyingOrHelperConstructorMakesNoObjectOfItsOwn)
{
    const struct
    {
        std::wstring Text;
        EConstructorRole Role;
    } Rows[] = {
        {L"ADoor::ADoor(const FObjectInitializer& Init) : Super(Init)\n{\n}", EConstructorRole::Makes},
        {L"ADoor::ADoor() : Bar(1), Baz{2}\n{\n}", EConstructorRole::Makes},
        {L"ADoor::ADoor() : ADoor(FObjectInitializer::Get())\n{\n}", EConstructorRole::Delegates},
        {L"ADoor::ADoor() /* init */ : ThisClass{FObjectInitializer::Get()}\n{\n}", EConstructorRole::Delegates},
        {L"ADoor::ADoor(const ADoor& Other)\n{\n}", EConstructorRole::Special},
        {L"ADoor::ADoor(ADoor&& Other) noexcept\n{\n}", EConstructorRole::Special},
        {L"ADoor::ADoor(FVTableHelper& Helper) : Super(Helper)\n{\n}", EConstructorRole::Special},
        {L"ADoor::ADoor(const ADoorFrame& Frame)\n{\n}", EConstructorRole::Makes},
    };
    for (const auto& Row : Rows)
    {
        const std::vector<FMemberDefinition> Found = FindMemberDefinitions(Row.Text, FTypeNames{L"ADoor"});
        ASSERT_EQ(Found.size(), 1u) << WideToUtf8(Row.Text);
        EXPECT_EQ(ConstructorRoleOf(Row.Text, Found[0].Site, L"ADoor"), Row.Role) << WideToUtf8(Row.Text);
    }
}

TEST_F(NativeClassModelTest, MembersAMacroOfTheBodyDeclaresAreTaken)
{
    // By a name that stands as an argument, or by what the macro's definition in the module declares once expanded;
    // the engine's reflection, class-body and delegate macros declare none by their arguments.
    Write("Source/Game/Public/DoorStats.h", DoorStats);
    StandIn::ClassRef Door = NativeClassWithHeader(
        L"Door", Build.Actor(),
        "public:\n\tDOOR_STAT(Health, 100.f)\n\tDOOR_ARMOR\n\tUNKNOWN_MACRO(Speed)\n"
        "\tUPROPERTY(EditAnywhere, Category = Doors)\n\tint32 Count = 0;\n"
        "\tDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnKnock, float, Strength);\n",
        {"DoorStats.h"});
    const NativeClassModel& Model = *Classes.ModelOf(*Door.Get());
    const struct
    {
        const wchar_t* Name;
        EMemberUse Use;
        bool bTaken;
    } Rows[] = {
        {L"Health", EMemberUse::Variable, true},       {L"Health", EMemberUse::HandWrittenMember, true},
        {L"GetHealth", EMemberUse::Function, true},    {L"Armor", EMemberUse::Variable, true},
        {L"Speed", EMemberUse::Variable, true},        {L"Speed", EMemberUse::Function, true},
        {L"Count", EMemberUse::Variable, true},        {L"EditAnywhere", EMemberUse::AnyMember, false},
        {L"Category", EMemberUse::AnyMember, false},   {L"Doors", EMemberUse::AnyMember, false},
        {L"Strength", EMemberUse::AnyMember, false},   {L"Name", EMemberUse::AnyMember, false},
        {L"Default", EMemberUse::AnyMember, false},
    };
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(Model.Members().Find(QRFY_FString(Row.Name), Row.Use) != -1, Row.bTaken) << WideToUtf8(Row.Name);
    }
    // The lookup the contexts' renames ask names the line of the macro.
    NativeHeaderLookup Lookup(Classes);
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    const std::optional<NativeClassInfo> Health =
        Lookup.FindNativeParentHeader(*Blueprint.GeneratedClass().Get(), QRFY_FString(L"GetHealth"));
    ASSERT_TRUE(Health.has_value());
    EXPECT_EQ(Health->Position, 10);
}

TEST(MacroUse, OnlyTheEnginesOwnMacrosArePassedOverAsDeclaringNoMember)
{
    const struct
    {
        const wchar_t* Name;
        bool bPassedOver;
    } Rows[] = {
        {L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam", true}, {L"DECLARE_DELEGATE", true},
        {L"DECLARE_DELEGATE_RetVal_TwoParams", true},            {L"DECLARE_EVENT_ThreeParams", true},
        {L"DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_NineParams", true}, {L"GENERATED_BODY", true},
        {L"PRAGMA_DISABLE_DEPRECATION_WARNINGS", true},          {L"DECLARE_DOOR_VITALS", false},
        {L"DECLARE_DELEGATE_VITALS", false},                     {L"DECLARE_DOOR_CLASS", false},
        {L"SHARED_VITALS", false},
    };
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(DeclaresNoMember(Row.Name), Row.bPassedOver) << WideToUtf8(Row.Name);
    }
}

TEST(CppFileModel, LinesEndAsTheirNeighboursAndACarriageReturnAloneEndsALine)
{
    const std::wstring Text = L"#pragma once\r\n#include \"Door.generated.h\"\r\n\n// The door.\rclass ADoor\r{\r};\r";
    const CppFileModel Model(Text, FCppFileQuestions{{L"ADoor"}, {}, {}});
    ASSERT_NE(Model.ClassBodyOf(L"ADoor"), nullptr) << "a carriage return alone ends a line, and the comment on it";
    EXPECT_EQ(Model.Original(), Text);
    EXPECT_EQ(Model.Text().size(), Text.size());
    EXPECT_EQ(Model.LineAt(Text.find(L"class")), 5);
    EXPECT_EQ(Model.LineEnd(), L"\r\n");
    EXPECT_EQ(Model.LineEndAt(0), L"\r\n");
    EXPECT_EQ(Model.LineEndAt(Text.find(L"\n\n//") + 1), L"\n");
    EXPECT_EQ(Model.LineEndAt(Text.find(L"class")), L"\r");
    EXPECT_EQ(Model.LineEndAt(Text.size()), L"\r") << "past the last line, the line before";
}

TEST_F(NativeClassModelTest, AFileIsLetGoOnlyOnceNothingHoldsIt)
{
    // Two merges hold a file; the first done lets go of nothing yet, the second of its text and reading, and the model
    // that read it holds it no more.
    StandIn::ClassRef Door = NativeClassWithHeader(L"Door", Build.Actor(), "public:\n\tADoor();\n");
    const std::wstring Header = HeaderPathOf(L"Door");
    const NativeClassModel& Model = *Classes.ModelOf(*Door.Get());
    ASSERT_TRUE(Model.HasHeader());
    NativeCodeFiles& Files = Classes.Files();
    Files.Hold(Header);
    Files.Hold(Header);
    Files.LetGo(Header);
    EXPECT_TRUE(Model.HasHeader());
    const std::wstring* Text = Files.Text(Header);
    ASSERT_NE(Text, nullptr);
    EXPECT_NE(Text->find(L"class GAME_API ADoor"), std::wstring::npos);
    Files.LetGo(Header);
    EXPECT_FALSE(Model.HasHeader());
    EXPECT_TRUE(Model.Files().empty());
    EXPECT_EQ(ReadsOf(Header), 1u);
}
