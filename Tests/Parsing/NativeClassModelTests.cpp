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
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Every test starts from a project given Game, the module whose Source/Game folder the tests write
// to, and from a fresh set of models, so no read counted here comes from an earlier test.
class NativeClassModelTest : public ProjectFixture
{
protected:
    NativeClassModelTest() : ProjectFixture("Game") {}

    // Counts the recorded reads of one path. The tests expect 1 where a file must be read once
    // however many steps ask, and 0 where it must not be read yet.
    std::size_t ReadsOf(const std::wstring& Path) const
    {
        return static_cast<std::size_t>(std::count(Scene.Files.Reads.begin(), Scene.Files.Reads.end(), Path));
    }

    // Models are made up front by MakeModels or on demand by ModelOf and are kept here, so asking
    // ModelOf again returns the same model.
    NativeClassModels Classes{GetHostEngine()};
};

// DOOR_STAT pastes Get onto its first argument, so DOOR_STAT(Health, 100.f) declares float Health
// and GetHealth(). DOOR_ARMOR takes no arguments and declares Armor.
const std::string DoorStats = "#pragma once\n\n#define DOOR_STAT(Name, Default) \\\n\tfloat Name = Default; \\\n"
                              "\tfloat Get##Name() const { return Name; }\n#define DOOR_ARMOR float Armor = 1.f;\n";
} // namespace

TEST_F(NativeClassModelTest, EachFileIsReadOnceWhateverStepAsks)
{
    // Door.cpp and DoorNet.cpp define ADoor members, while Gate.cpp defines only an AGate member.
    // All three files and the header must be read exactly once, but only the files that hold ADoor
    // definitions join the model's file list, with the header first.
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
    // The results of these calls are not checked. The calls are made so that each kind of question
    // has touched the files before the reads are counted.
    Model->Subobjects();
    NativeHeaderLookup Lookup(Classes);
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    Lookup.FindNativeParentHeader(*Blueprint.GeneratedClass().Get(), QRFY_FString(L"Missing"));
    // Asking the shared file cache for Door.cpp's model must reuse the text that was already read.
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
    // Gate.cpp is left out: it was read but defines nothing of ADoor.
    EXPECT_EQ(Files, (std::vector<std::wstring>{HeaderPathOf(L"Door"), Source, Replication}));
}

// Both constructors under #if WITH_EDITOR and #else are kept, each carrying as Branch the offset
// of the directive that opens its branch. The copy constructor outside any branch carries npos.
// The offsets are found in the wide text, the form CppFileModel takes.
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
    // A definition's File indexes the model's file list, and that entry's parsed text is where the
    // role is read. The first constructor makes the object; the copy constructor delegates through
    // : ADoor().
    const CppFileModel& Source = *Model.Files()[Constructors[0].File].Model;
    EXPECT_EQ(ConstructorRoleOf(Source.Text(), Constructors[0].Definition->Site, L"ADoor"), EConstructorRole::Makes);
    EXPECT_EQ(ConstructorRoleOf(Source.Text(), Constructors[2].Definition->Site, L"ADoor"),
              EConstructorRole::Delegates);
}

// The role follows the parameters and the initializer list. Calling the class's own constructor,
// by name or as ThisClass, even after a comment or with braces, delegates. A copy, move or
// FVTableHelper parameter is special. A Super call or plain member initializers still make.
// ADoorFrame is a different type, so the class name must match whole, and a reference to
// ADoorFrame makes.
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
        // Each row holds exactly one ADoor definition, and its Site is where ConstructorRoleOf
        // starts reading.
        const std::vector<FMemberDefinition> Found = FindMemberDefinitions(Row.Text, FTypeNames{L"ADoor"});
        ASSERT_EQ(Found.size(), 1u) << WideToUtf8(Row.Text);
        EXPECT_EQ(ConstructorRoleOf(Row.Text, Found[0].Site, L"ADoor"), Row.Role) << WideToUtf8(Row.Text);
    }
}

TEST_F(NativeClassModelTest, MembersAMacroOfTheBodyDeclaresAreTaken)
{
    // What the macro's definition, in a header the class's header includes, declares once expanded; an argument counts
    // only where the definition declares it, so a macro defined nowhere gives none and stays unknown. The engine's
    // reflection, class-body and delegate macros are read as the header tool reads them.
    Write("Source/Game/Public/DoorStats.h", DoorStats);
    StandIn::ClassRef Door = NativeClassWithHeader(
        L"Door", Build.Actor(),
        "public:\n\tDOOR_STAT(Health, 100.f)\n\tDOOR_ARMOR\n"
        "\tUPROPERTY(EditAnywhere, Category = Doors)\n\tint32 Count = 0;\n\tUNKNOWN_MACRO(Speed)\n"
        "\tDECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnKnock, float, Strength);\n",
        {"DoorStats.h"});
    const NativeClassModel& Model = *Classes.ModelOf(*Door.Get());
    // Health and the pasted GetHealth come from DOOR_STAT, Armor from DOOR_ARMOR, and Count from
    // plain text after UPROPERTY. Not taken are Speed, which is only an argument of a macro
    // defined nowhere, UPROPERTY's specifiers, the delegate's parameter name Strength, and
    // Default, a parameter name inside DOOR_STAT's own definition.
    const struct
    {
        const wchar_t* Name;
        EMemberUse Use;
        bool bTaken;
    } Rows[] = {
        {L"Health", EMemberUse::Variable, true},       {L"Health", EMemberUse::HandWrittenMember, true},
        {L"GetHealth", EMemberUse::Function, true},    {L"Armor", EMemberUse::Variable, true},
        {L"Speed", EMemberUse::AnyMember, false},      {L"Count", EMemberUse::Variable, true},
        {L"EditAnywhere", EMemberUse::AnyMember, false}, {L"Category", EMemberUse::AnyMember, false},
        {L"Doors", EMemberUse::AnyMember, false},      {L"Strength", EMemberUse::AnyMember, false},
        {L"Default", EMemberUse::AnyMember, false},
    };
    for (const auto& Row : Rows)
    {
        // Find returns -1 when no member of that name fits the use.
        EXPECT_EQ(Model.Members().Find(QRFY_FString(Row.Name), Row.Use) != -1, Row.bTaken) << WideToUtf8(Row.Name);
    }
    ASSERT_EQ(Model.Macros().Unknown.size(), 1u);
    EXPECT_EQ(Model.Macros().Unknown.front(), (std::pair<std::wstring, int32_t>{L"UNKNOWN_MACRO", 14}));
    // The lookup the contexts' renames ask names the line of the macro.
    NativeHeaderLookup Lookup(Classes);
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    const std::optional<NativeClassInfo> Health =
        Lookup.FindNativeParentHeader(*Blueprint.GeneratedClass().Get(), QRFY_FString(L"GetHealth"));
    ASSERT_TRUE(Health.has_value());
    // GetHealth is placed on the DOOR_STAT line, 10, in the class's header, not in DoorStats.h
    // where the getter is written.
    EXPECT_EQ(Health->Position, 10);
}

namespace
{
// A class body read through the preprocessor: the module's headers it is given (below Source/Game), the includes of
// the class's header, and what the model makes of it.
struct FReadingCase
{
    // This is also the test's name through the instantiation's name generator, so it must be
    // unique and made only of letters, digits and underscores.
    const char* Name;
    // Paths below Source/Game with their text, written before the class.
    std::vector<std::pair<std::string, std::string>> Files;
    // Headers the class's header includes; a name that no written file gives, such as
    // DoorMissing.h, is found nowhere.
    std::vector<std::string> Includes;
    std::string Body;
    // Members taken (as a function or a variable, as the row says) and names not taken.
    std::vector<std::pair<std::wstring, EMemberUse>> Taken;
    // Names that must match no member of any kind.
    std::vector<std::wstring> Free;
    // The macros that stay unknown, and the constructor a macro declares (its macro; empty for none).
    std::vector<std::wstring> Unknown = {};
    std::wstring ConstructorMacro = {};
    // The class's name without its prefix ("Door").
    std::wstring ClassName = L"Door";
};

// The build rules of module Game, which depends on the engine's gameplay abilities too.
const std::string RulesWithAbilities =
    "using OstrelBuildTool;\n\npublic class Game : ModuleRules\n{\n\tpublic Game(ReadOnlyTargetRules Target) : "
    "base(Target)\n\t{\n\t\tPublicDependencyModuleNames.AddRange(new string[] { \"Core\", \"CoreUObject\", \"Engine\", "
    "\"GameplayAbilities\" });\n\t}\n}\n";
// A project macro that expands to four engine GAMEPLAYATTRIBUTE macros reached through
// AttributeSet.h. The row using it also writes RulesWithAbilities, which names GameplayAbilities
// among Game's dependencies.
const std::string AttributeAccessors =
    "#pragma once\n#include \"AttributeSet.h\"\n\n#define ATTRIBUTE_ACCESSORS(ClassName, PropertyName) \\\n"
    "\tGAMEPLAYATTRIBUTE_PROPERTY_GETTER(ClassName, PropertyName) \\\n\tGAMEPLAYATTRIBUTE_VALUE_GETTER(PropertyName) \\\n"
    "\tGAMEPLAYATTRIBUTE_VALUE_SETTER(PropertyName) \\\n\tGAMEPLAYATTRIBUTE_VALUE_INITTER(PropertyName)\n";

const std::vector<FReadingCase> ReadingCases{
    {"NestedProjectMacros",
     {{"Public/DoorVitals.h", "#pragma once\n#define DOOR_VITALS_INNER() float Health = 100.f;\n"
                              "#define DOOR_VITALS() DOOR_VITALS_INNER()\n"}},
     {"DoorVitals.h"}, "public:\n\tDOOR_VITALS()\n", {{L"Health", EMemberUse::Variable}}, {L"DOOR_VITALS_INNER"}},
    {"EngineAttributeAccessorsInAProjectMacro",
     {{"Game.build.cs", RulesWithAbilities}, {"Public/DoorAttributes.h", AttributeAccessors}},
     {"CoreMinimal.h", "DoorAttributes.h"},
     "public:\n\tUPROPERTY()\n\tFGameplayAttributeData Stamina;\n\tATTRIBUTE_ACCESSORS(ADoor, Stamina)\n",
     {{L"SetStamina", EMemberUse::Function}, {L"GetStamina", EMemberUse::Function},
      {L"InitStamina", EMemberUse::Function}, {L"GetStaminaAttribute", EMemberUse::Function},
      {L"Stamina", EMemberUse::Variable}},
     {L"ADoor", L"PropertyName"}},
    {"UndefinedAndDefinedAgain",
     {{"Public/DoorExtra.h", "#pragma once\n#define DOOR_EXTRA() float Old = 1.f;\n#undef DOOR_EXTRA\n"
                             "#define DOOR_EXTRA() float Armor = 1.f;\n"}},
     {"DoorExtra.h"}, "public:\n\tDOOR_EXTRA()\n", {{L"Armor", EMemberUse::Variable}}, {L"Old"}},
    {"DefinedPerBuildEditorLast",
     {{"Public/DoorTools.h", "#pragma once\n#if !WITH_EDITOR\n#define DOOR_TOOLS()\n#else\n"
                             "#define DOOR_TOOLS() float Health = 100.f;\n#endif\n"}},
     {"DoorTools.h"}, "public:\n\tDOOR_TOOLS()\n", {{L"Health", EMemberUse::Variable}}, {}},
    {"DefinedPerBuildGameLast",
     {{"Public/DoorTools.h", "#pragma once\n#if WITH_EDITOR\n#define DOOR_TOOLS()\n#else\n"
                             "#define DOOR_TOOLS() float Health = 100.f;\n#endif\n"}},
     {"DoorTools.h"}, "public:\n\tDOOR_TOOLS()\n", {{L"Health", EMemberUse::Variable}}, {}},
    {"StaleHeaderNothingIncludes",
     {{"Public/AStaleVitals.h", "#pragma once\n#define DOOR_VITALS() float Health = 100.f;\n"},
      {"Public/DoorVitals.h", "#pragma once\n#define DOOR_VITALS() float Armor = 1.f;\n"}},
     {"DoorVitals.h"}, "public:\n\tDOOR_VITALS()\n", {{L"Armor", EMemberUse::Variable}}, {L"Health"}},
    {"VariadicArgumentsOfADeclarationAndOfNames",
     {{"Public/DoorProperties.h",
       "#pragma once\n#define DOOR_PROPERTY(Category, ...) UPROPERTY(EditAnywhere, Category = Category) __VA_ARGS__;\n"
       "#define DOOR_STATS(...) float __VA_ARGS__;\n"}},
     {"DoorProperties.h"}, "public:\n\tDOOR_PROPERTY(Door, float Health = 100.f)\n\tDOOR_STATS(Armor, Speed)\n",
     {{L"Health", EMemberUse::Variable}, {L"Armor", EMemberUse::Variable}, {L"Speed", EMemberUse::Variable}},
     {L"Category", L"EditAnywhere", L"__VA_ARGS__"}},
    {"TestMacroOfAFriend",
     {{"Public/DoorTesting.h", "#pragma once\n#define FRIEND_TEST(Suite, Name) friend class Suite##_##Name##_Test\n"}},
     {"DoorTesting.h"}, "\tFRIEND_TEST(DoorTests, Open);\npublic:\n\tfloat Width;\n", {{L"Width", EMemberUse::Variable}},
     {L"Open", L"DoorTests", L"DoorTests_Open_Test"}},
    {"EngineDeprecationAndPragmasAroundAMember",
     {},
     {"CoreMinimal.h"},
     "public:\n\tPRAGMA_PUSH_SHADOW_WARNINGS_OFF\n\tUE_DEPRECATED(5.1, \"Use Width\")\n\tUPROPERTY()\n"
     "\tfloat OldWidth = 1.f;\n\tPRAGMA_POP_SHADOW_WARNINGS_OFF\n",
     {{L"OldWidth", EMemberUse::Variable}},
     {L"_Pragma", L"deprecated"}},
    {"SpecifiersOfTheHeaderToolInFunctionHeads",
     {},
     {},
     "public:\n\tUFUNCTION(BlueprintCallable)\n\tstatic UPARAM(DisplayName = \"Angle\") float OpenAngle(UPARAM(ref) float& "
     "Speed);\n\tUFUNCTION(BlueprintCallable)\n\tvirtual UPARAM(DisplayName = \"Shut\") bool Shut();\n",
     {{L"OpenAngle", EMemberUse::Function}, {L"Shut", EMemberUse::Function}},
     {L"UPARAM", L"Speed"}},
    {"HeadChosenPerBuildOverOneBody",
     {},
     {},
     "public:\n#if WITH_EDITOR\n\tvoid ShutInEditor(float Speed)\n#else\n\tvoid Shut()\n#endif\n\t{\n\t}\n\tfloat Width;\n",
     {{L"ShutInEditor", EMemberUse::Function}, {L"Shut", EMemberUse::Function}, {L"Width", EMemberUse::Variable}},
     {L"Speed"}},
    {"ClassNamedInCapitals",
     {},
     {},
     "public:\n\tANPC(const FObjectInitializer& ObjectInitializer);\n\t~ANPC();\n\tANPC* Next;\n\tfloat Mood;\n",
     {{L"Mood", EMemberUse::Variable}, {L"Next", EMemberUse::Variable}, {L"ANPC", EMemberUse::Function}},
     {},
     {},
     L"",
     L"NPC"},
    {"MacroDefinedNowhere",
     {},
     {"DoorMissing.h"},
     "public:\n\tfloat Width;\n\tMISSING_VITALS(Health)\n",
     {{L"Width", EMemberUse::Variable}},
     {L"Health"},
     {L"MISSING_VITALS"}},
    {"UnknownMacrosGoingOnIntoDeclarations",
     {},
     {},
     "public:\n\tOLD_API_NOTE(5.1, \"Use Width\")\n\tUPROPERTY()\n\tfloat Old;\n\tDOOR_INLINE float Get() const;\n"
     "\tDOOR_NOTE\n\tfloat Width;\n",
     {{L"Old", EMemberUse::Variable}, {L"Get", EMemberUse::Function}, {L"Width", EMemberUse::Variable}},
     {L"OLD_API_NOTE", L"DOOR_INLINE", L"DOOR_NOTE"}},
    {"ConstructorAMacroOfAMacroDeclares",
     {{"Public/DoorBody.h", "#pragma once\n#define DOOR_CONSTRUCTOR(Class) public: Class(const FObjectInitializer& Init);\n"
                            "#define DOOR_BODY(Class) DOOR_CONSTRUCTOR(Class) float Width;\n"}},
     {"DoorBody.h"},
     "\tDOOR_BODY(ADoor)\n",
     {{L"Width", EMemberUse::Variable}},
     {},
     {},
     L"DOOR_BODY"},
};

// Google Test finds this overload to print a case by its name in failure messages instead of
// dumping its bytes.
void PrintTo(const FReadingCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class MacroReadingTest : public NativeClassModelTest, public testing::WithParamInterface<FReadingCase>
{
};
} // namespace

TEST_P(MacroReadingTest, TheClassBodyIsReadAsTheCompilerReadsItsMacros)
{
    const FReadingCase& Case = GetParam();
    for (const auto& [Path, Text] : Case.Files)
    {
        Write("Source/Game/" + Path, Text);
    }
    // The class's header is written after the case's files, so the includes it names can already
    // be found.
    StandIn::ClassRef Class = NativeClassWithHeader(Case.ClassName, Build.Actor(), Case.Body, Case.Includes);
    const NativeClassModel& Model = *Classes.ModelOf(*Class.Get());
    for (const auto& [Name, Use] : Case.Taken)
    {
        EXPECT_NE(Model.Members().Find(QRFY_FString(Name), Use), -1) << WideToUtf8(Name) << " is not taken";
    }
    for (const std::wstring& Name : Case.Free)
    {
        EXPECT_EQ(Model.Members().Find(QRFY_FString(Name), EMemberUse::AnyMember), -1) << WideToUtf8(Name) << " is taken";
    }
    // Only the macro names are compared; their lines are checked in other tests.
    std::vector<std::wstring> Unknown;
    for (const auto& [Name, Line] : Model.Macros().Unknown)
    {
        Unknown.push_back(Name);
    }
    EXPECT_EQ(Unknown, Case.Unknown);
    // Only the MacroDefinedNowhere row expects an unknown macro, so the expected text about
    // DoorMissing.h and the modules searched applies to that row alone.
    if (!Case.Unknown.empty())
    {
        // Where it was looked for, with the include that was found nowhere.
        EXPECT_NE(Model.Macros().WhereLooked.find(L"\"DoorMissing.h\" (included by " + HeaderPathOf(Case.ClassName)),
                  std::wstring::npos)
            << WideToUtf8(Model.Macros().WhereLooked);
        EXPECT_NE(Model.Macros().WhereLooked.find(L"modules Game, Core, CoreUObject and Engine"), std::wstring::npos)
            << WideToUtf8(Model.Macros().WhereLooked);
    }
    // Every row but the last expects no constructor macro. The last expects DOOR_BODY, the macro
    // used in the body, rather than DOOR_CONSTRUCTOR inside it.
    EXPECT_EQ(Model.Macros().ConstructorMacro, Case.ConstructorMacro);
    if (!Case.ConstructorMacro.empty())
    {
        EXPECT_EQ(Model.Constructor().Kind, 2);
        EXPECT_EQ(Model.Constructor().Access, 0);
        // The constructor is placed on the body's first line, 9, where DOOR_BODY stands, not where
        // DOOR_CONSTRUCTOR is defined.
        EXPECT_EQ(Model.Macros().ConstructorLine, 9);
    }
    // ANPC declares its FObjectInitializer constructor in plain text and is expected to show the
    // same Kind as the macro's constructor; the class name without its prefix is NPC, so the
    // constructor is matched as ANPC.
    if (Case.ClassName == L"NPC")
    {
        EXPECT_EQ(Model.Constructor().Kind, 2);
    }
}

// The name generator turns each row's Name into the test's name.
INSTANTIATE_TEST_SUITE_P(Rows, MacroReadingTest, testing::ValuesIn(ReadingCases),
                         [](const testing::TestParamInfo<FReadingCase>& Info) { return std::string(Info.param.Name); });

TEST_F(NativeClassModelTest, AMemberOfABaseThroughTwoMacroLevelsOrAMacroOfItsIncludesIsTakenForItsChildren)
{
    // The base's macro expands to another, which declares the member; the header's include defines a macro the
    // child's member would stand for. The lookup the contexts' renames ask finds both.
    Write("Source/Game/Public/LampStats.h", "#pragma once\n#define DECLARE_BRIGHTNESS float Brightness = 1.f;\n"
                                           "#define LAMP_STATS DECLARE_BRIGHTNESS\n#define MAX_GLOW 4.f\n"
                                           "#define GONE 1\n#undef GONE\n");
    StandIn::ClassRef Lamp =
        NativeClassWithHeader(L"Lamp", Build.Actor(), "public:\n\tLAMP_STATS\n\tfloat Glow = MAX_GLOW;\n", {"LampStats.h"});
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Lamp", Lamp);
    NativeHeaderLookup Lookup(Classes);
    const std::optional<NativeClassInfo> Brightness =
        Lookup.FindNativeParentHeader(*Child.GeneratedClass().Get(), QRFY_FString(L"Brightness"),
                                      EMemberUse::HandWrittenMember);
    ASSERT_TRUE(Brightness.has_value());
    EXPECT_EQ(Brightness->ClassName, QRFY_FString(L"ALamp"));
    EXPECT_EQ(Brightness->Position, 10) << "the line of the macro's use";
    // FindNativeMacro answers for macros of the header's include. MAX_GLOW and LAMP_STATS are
    // defined, GONE is removed again by #undef, and Glow is a member, not a macro.
    EXPECT_TRUE(Lookup.FindNativeMacro(*Child.GeneratedClass().Get(), QRFY_FString(L"MAX_GLOW")).has_value());
    EXPECT_TRUE(Lookup.FindNativeMacro(*Child.GeneratedClass().Get(), QRFY_FString(L"LAMP_STATS")).has_value());
    EXPECT_FALSE(Lookup.FindNativeMacro(*Child.GeneratedClass().Get(), QRFY_FString(L"GONE")).has_value());
    EXPECT_FALSE(Lookup.FindNativeMacro(*Child.GeneratedClass().Get(), QRFY_FString(L"Glow")).has_value());
}

TEST_F(NativeClassModelTest, AClassWhoseBodyUsesNoMacroIsNotReadThroughThePreprocessor)
{
    // Its members are what its text declares; the files its header includes are read only for a name a "#define" of
    // them may give.
    Write("Source/Game/Public/DoorLimits.h", "#pragma once\n#define MAX_OPEN_ANGLE 90.f\n");
    StandIn::ClassRef Door = NativeClassWithHeader(L"Door", Build.Actor(), "public:\n\tfloat Width;\n", {"DoorLimits.h"});
    const NativeClassModel& Model = *Classes.ModelOf(*Door.Get());
    EXPECT_NE(Model.Members().Find(QRFY_FString(L"Width"), EMemberUse::Variable), -1);
    EXPECT_TRUE(Model.Macros().Unknown.empty());
    // The include is not read while the model is built, because the body has no macro to expand.
    // Only a DefinesMacro question reads it, and once covers both questions.
    EXPECT_EQ(ReadsOf(ProjectPath("Source/Game/Public/DoorLimits.h")), 0u);
    EXPECT_FALSE(Model.DefinesMacro(L"Width"));
    EXPECT_TRUE(Model.DefinesMacro(L"MAX_OPEN_ANGLE"));
    EXPECT_EQ(ReadsOf(ProjectPath("Source/Game/Public/DoorLimits.h")), 1u);
}

TEST(MacroUse, OnlyTheMacrosTheEnginesHeaderToolReadsAreLeftAsWritten)
{
    const struct
    {
        const wchar_t* Name;
        bool bLeft;
    } Rows[] = {
        {L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam", true}, {L"DECLARE_DELEGATE", true},
        {L"DECLARE_DELEGATE_RetVal_TwoParams", true},            {L"DECLARE_EVENT_ThreeParams", true},
        {L"DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE_NineParams", true}, {L"GENERATED_BODY", true},
        {L"UPARAM", true},                                       {L"PRAGMA_DISABLE_DEPRECATION_WARNINGS", false},
        {L"UE_DEPRECATED", false},                               {L"DECLARE_DOOR_VITALS", false},
        {L"DECLARE_DELEGATE_VITALS", false},                     {L"DECLARE_DOOR_CLASS", false},
        {L"SHARED_VITALS", false},
    };
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(IsReadByTheHeaderTool(Row.Name), Row.bLeft) << WideToUtf8(Row.Name);
    }
}

TEST(CppFileModel, LinesEndAsTheirNeighboursAndACarriageReturnAloneEndsALine)
{
    // The text mixes \r\n, \n and a lone \r. The comment line must end at its \r, or class ADoor
    // on the next line would be read as part of the comment.
    const std::wstring Text = L"#pragma once\r\n#include \"Door.generated.h\"\r\n\n// The door.\rclass ADoor\r{\r};\r";
    const CppFileModel Model(Text, FCppFileQuestions{{L"ADoor"}, {}, {}});
    ASSERT_NE(Model.ClassBodyOf(L"ADoor"), nullptr) << "a carriage return alone ends a line, and the comment on it";
    EXPECT_EQ(Model.Original(), Text);
    // Text() keeps the original's size, so an offset found in either text points to the same place
    // in both.
    EXPECT_EQ(Model.Text().size(), Text.size());
    EXPECT_EQ(Model.LineAt(Text.find(L"class")), 5);
    // LineEnd is \r\n even though a lone \r ends four lines against two.
    EXPECT_EQ(Model.LineEnd(), L"\r\n");
    EXPECT_EQ(Model.LineEndAt(0), L"\r\n");
    // One past the first \n of \n\n is the empty third line, which ends with \n.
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
    // Two holds and one let-go leave the header held, so its text stays available without a second
    // read.
    Files.Hold(Header);
    Files.Hold(Header);
    Files.LetGo(Header);
    EXPECT_TRUE(Model.HasHeader());
    const std::wstring* Text = Files.Text(Header);
    ASSERT_NE(Text, nullptr);
    EXPECT_NE(Text->find(L"class GAME_API ADoor"), std::wstring::npos);
    Files.LetGo(Header);
    // The last let-go drops the text and the model's file list, and the header no longer counts as
    // present.
    EXPECT_FALSE(Model.HasHeader());
    EXPECT_TRUE(Model.Files().empty());
    // Text() served the held text, so the first read stays the only one.
    EXPECT_EQ(ReadsOf(Header), 1u);
}
