#include "ReferenceUpdating/ReferenceUpdatingFixture.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/PackageFiles.h"

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class ReferenceUpdaterTest : public ReferenceUpdatingFixture
{
protected:
    // The updater keeps plain pointers to the two types: the caller holds the handles.
    std::unique_ptr<ReferenceUpdater> MakeUpdater(const std::shared_ptr<IQCW_UField>& Referenced,
                                                  const std::shared_ptr<IQCW_UField>& Replacement)
    {
        return std::make_unique<ReferenceUpdater>(Context, Referenced.get(), Replacement.get(), &Manager, Tracker);
    }
    static Texts NamesOf(const QRFY_TArray<std::shared_ptr<IQCW_UObject>>& Objects)
    {
        Texts Names;
        for (const std::shared_ptr<IQCW_UObject>& Object : Objects)
        {
            Names.push_back(Object ? Object->GetName() : L"(empty)");
        }
        return Names;
    }
    static std::wstring PackagePathOf(const StandIn::EnumRef& Enum) { return Enum.Record()->Outermost().PathName(); }
};
} // namespace

TEST_F(ReferenceUpdaterTest, TypesThatCannotBePairedAreRefusedBeforeTheHostIsAsked)
{
    const std::shared_ptr<IQCW_UField> Mood = Field(Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Get());
    const std::shared_ptr<IQCW_UField> Native = Field(Build.NativeEnum(L"EMood").Entry(L"Calm").Get());
    // Another handle to the same enum is another object: only the very same pointer is a mismatch.
    const std::shared_ptr<IQCW_UField> MoodAgain = Field(Mood->AsShared());
    struct Case
    {
        const IQCW_UField* Referenced;
        IQCW_UField* Replacement;
        const wchar_t* Message;
    };
    for (const Case& Each : {Case{Mood.get(), Mood.get(), L"Referenced type/replacement type mismatch"},
                             Case{nullptr, Native.get(), L"Referenced type is unsupported type"},
                             Case{Mood.get(), nullptr, L"Replacement type is unsupported type"}})
    {
        EXPECT_EQ(ErrorMessageOf<ReferenceUpdaterException>([&] {
                      ReferenceUpdater Updater(Context, Each.Referenced, Each.Replacement, &Manager, Tracker);
                  }),
                  Each.Message);
    }
    EXPECT_TRUE(Scene.Assets.ReferencerQueries.empty());

    // An enum may be replaced by a class: each type only has to be a class, a struct or an enum.
    const std::shared_ptr<IQCW_UField> Class = Field(Build.NativeClass(L"MoodHolder", Build.Object()).Get());
    EXPECT_NO_THROW(MakeUpdater(MoodAgain, Class));
    EXPECT_EQ(Scene.Assets.ReferencerQueries, Texts{L"/Game/Mood"});
}

TEST_F(ReferenceUpdaterTest, ReferencersAreCollectedThroughChainsOfStructsEachOnce)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    // A uses the enum; B uses A; C uses B and A; D uses the enum and E, which holds D again.
    StandIn::StructRef A = Build.UserStruct(L"S_A");
    A.Property(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::StructRef B = Build.UserStruct(L"S_B");
    B.Property(EPropertyKind::Struct, L"A").Of(A);
    StandIn::StructRef C = Build.UserStruct(L"S_C");
    C.Property(EPropertyKind::Struct, L"B").Of(B);
    C.Property(EPropertyKind::Struct, L"A").Of(A);
    StandIn::StructRef D = Build.UserStruct(L"S_D");
    D.Property(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::StructRef E = Build.UserStruct(L"S_E");
    D.Property(EPropertyKind::Struct, L"E").Of(E);
    E.Property(EPropertyKind::Array, L"Ds").Element(EPropertyKind::Struct).Of(D);
    Assets.DataTable(L"DT_C", C);
    Assets.Blackboard(L"BB_Guard").EnumKey(L"Mood", Mood);
    const std::shared_ptr<IQCW_UField> Native = Field(Build.NativeEnum(L"EMood").Entry(L"Calm").Get());

    const std::shared_ptr<IQCW_UField> Referenced = Field(Mood.Get());
    const std::unique_ptr<ReferenceUpdater> Updater = MakeUpdater(Referenced, Native);

    EXPECT_EQ(NamesOf(Updater->GetReferencers()),
              (Texts{L"S_A", L"S_D", L"BB_Guard", L"S_B", L"S_C", L"S_E", L"DT_C"}));
    EXPECT_EQ(Scene.Assets.ReferencerQueries,
              (Texts{L"/Game/Mood", L"/Game/S_A", L"/Game/S_D", L"/Game/S_B", L"/Game/S_C", L"/Game/S_E"}));

    // Within a run every package is asked once: another updater reads what the first one's listing found.
    Scene.Assets.ReferencerQueries.clear();
    const std::shared_ptr<IQCW_UField> CycleStart = Field(D.Get());
    const std::shared_ptr<IQCW_UField> NativeD = Field(Build.NativeStruct(L"D").Get());
    EXPECT_EQ(NamesOf(MakeUpdater(CycleStart, NativeD)->GetReferencers()), (Texts{L"S_E", L"S_D"}));
    EXPECT_TRUE(Scene.Assets.ReferencerQueries.empty());

    // A struct in a cycle, in another run: the walk comes back to the struct itself, whose package was asked first.
    QuorificationContext NextRun;
    NextRun.Engine = Context.Engine;
    const ReferenceUpdater CycleUpdater(NextRun, CycleStart.get(), NativeD.get(), &Manager, Tracker);
    EXPECT_EQ(NamesOf(CycleUpdater.GetReferencers()), (Texts{L"S_E", L"S_D"}));
    EXPECT_EQ(Scene.Assets.ReferencerQueries, (Texts{L"/Game/S_D", L"/Game/S_E"}));
}

TEST_F(ReferenceUpdaterTest, EveryReferencerIsUpdatedAndOnlyValidOnesAreMarkedAndListed)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    StandIn::StructRef Loot = Build.UserStruct(L"S_Loot");
    Loot.Property(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    StandIn::BlueprintRef Stale = Build.Blueprint(L"BP_Stale", Build.Actor()).ObjectFlags(ObjectFlags::Garbage);
    const StandIn::ClassRef TextureClass = Assets.EngineClass(L"Texture2D", Build.Object(), L"Engine");
    Assets.OtherAsset(L"T_Mood", TextureClass, {Mood.Record()});
    auto& Scripted = Scene.Editor.AssetReferencers[PackagePathOf(Mood)];
    Scripted = {Guard.Record(), nullptr, Stale.Record()};
    const std::shared_ptr<IQCW_UField> Native = Field(Build.NativeEnum(L"EMood").Entry(L"Calm").Get());

    const std::shared_ptr<IQCW_UField> Referenced = Field(Mood.Get());
    const std::unique_ptr<ReferenceUpdater> Updater = MakeUpdater(Referenced, Native);
    std::set<ObjectMessage, ObjectMessageLess> Modified;
    FRecreatedObjects Recreated;
    Updater->UpdateReferences(Modified, Unreplaced, Recreated);
    // No data asset of the type is made anew.
    EXPECT_TRUE(Recreated.empty());

    // The struct was updated (queued for the host), the other asset's class reported, both Blueprints handed to
    // the Blueprint branch and kept for recompiling.
    ASSERT_EQ(Context.Assets.Num(), 1);
    EXPECT_EQ(Context.Assets[0]->GetName(), L"S_Loot");
    EXPECT_EQ(Unreplaced, std::set<std::wstring>{L"Texture2D"});
    Texts Updated;
    for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : Updater->GetUpdatedBlueprints())
    {
        Updated.push_back(Blueprint->GetName());
    }
    EXPECT_EQ(Updated, (Texts{L"BP_Guard", L"BP_Stale"}));
    EXPECT_EQ(Edits(L"CompileBlueprint:"),
              (Texts{L"CompileBlueprint:BP_Guard=0x20", L"CompileBlueprint:BP_Guard=0x20",
                     L"CompileBlueprint:BP_Stale=0x20", L"CompileBlueprint:BP_Stale=0x20"}));

    // The stale Blueprint is neither marked dirty nor listed.
    Texts Listed;
    for (const ObjectMessage& Package : Modified)
    {
        Listed.push_back(Package.Object->GetPathName());
    }
    EXPECT_EQ(Listed, (Texts{L"/Game/S_Loot", L"/Game/BP_Guard", L"/Game/T_Mood"}));
    EXPECT_TRUE(IsDirty(Loot.Record()));
    EXPECT_TRUE(IsDirty(Guard.Record()));
    EXPECT_FALSE(IsDirty(Stale.Record()));
}

// A level that places the type and is not open: the editor lists it by its package, and the updater has it loaded
// before it collects the level, so that the level is updated, marked and listed as an open one is.
TEST_F(ReferenceUpdaterTest, AReferencingLevelThatIsNotOpenIsLoadedBeforeItIsUpdated)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::InstanceBuilder(Scene).ActorIn(Assets.World(L"Castle"), L"CastleDoor", Door.GeneratedClass());
    StandIn::SavePackage(Scene, L"/Game/Castle");
    StandIn::UnloadPackage(Scene, L"/Game/Castle");
    const std::shared_ptr<IQCW_UField> Native = Field(Build.NativeClass(L"Door", Build.Actor()).Get());

    const std::shared_ptr<IQCW_UField> Referenced = Field(Door.GeneratedClass().Get());
    const std::unique_ptr<ReferenceUpdater> Updater = MakeUpdater(Referenced, Native);
    std::set<ObjectMessage, ObjectMessageLess> Modified;
    FRecreatedObjects Recreated;
    Updater->UpdateReferences(Modified, Unreplaced, Recreated);
    // No data asset of the type is made anew.
    EXPECT_TRUE(Recreated.empty());

    EXPECT_EQ(Scene.Assets.LoadedPackages, Texts{L"/Game/Castle"});
    EXPECT_EQ(NamesOf(Updater->GetReferencers()), Texts{L"Castle"});
    EXPECT_TRUE(Unreplaced.empty());
    ASSERT_EQ(Modified.size(), 1u);
    EXPECT_EQ(Modified.begin()->Object->GetName(), L"/Game/Castle");
}

TEST_F(ReferenceUpdaterTest, ConfigurationValuesNamingTheTypeAreFoundExactly)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    const std::wstring DoorPath = Door.GeneratedClass().Get()->GetPathName();
    ASSERT_EQ(DoorPath, L"/Game/BP_Door.BP_Door_C");
    Write("Config/DefaultGame.ini");

    StandIn::ClassRef Settings = Build.NativeClass(L"DoorSettings", Build.Object()).Config(L"Game");
    Settings.Property(EPropertyKind::SoftClass, L"DefaultDoor").Flags(PropertyFlags::Config).Default(DoorPath);
    Settings.Property(EPropertyKind::SoftObject, L"LowerCase")
        .Flags(PropertyFlags::Config)
        .Default(L"/game/bp_door.bp_door_c");
    Settings.Property(EPropertyKind::SoftObject, L"NotConfig").Default(DoorPath);
    Settings.Property(EPropertyKind::Str, L"PlainText").Flags(PropertyFlags::Config).Default(DoorPath);
    Settings.Property(EPropertyKind::SoftObject, L"BackDoor").Flags(PropertyFlags::Config).Default(DoorPath);
    // A configuration class without a configuration name, and one whose file is not a default one.
    Build.NativeClass(L"Nameless", Build.Object()).Config(L"")
        .Property(EPropertyKind::SoftObject, L"Door").Flags(PropertyFlags::Config).Default(DoorPath);
    Build.NativeClass(L"EditorPrefs", Build.Object()).Config(L"EditorPerProjectUserSettings")
        .Property(EPropertyKind::SoftObject, L"LastDoor").Flags(PropertyFlags::Config).Default(DoorPath);
    // Not a configuration class at all.
    Build.NativeClass(L"Plain", Build.Object())
        .Property(EPropertyKind::SoftObject, L"Door").Flags(PropertyFlags::Config).Default(DoorPath);

    const std::shared_ptr<IQCW_UField> Native = Field(Build.NativeClass(L"Door", Build.Actor()).Get());
    const std::shared_ptr<IQCW_UField> Referenced = Field(Door.GeneratedClass().Get());
    const std::unique_ptr<ReferenceUpdater> Updater = MakeUpdater(Referenced, Native);
    Texts Found;
    for (const IniReference& Reference : Updater->GetIniReferences())
    {
        Found.push_back(Reference.IniName + L"|" + Reference.ClassPath + L"|" + Reference.PropertyName);
    }
    EXPECT_EQ(Found, (Texts{L"DefaultGame|/Script/Game.DoorSettings|DefaultDoor",
                            L"DefaultGame|/Script/Game.DoorSettings|BackDoor",
                            L"EditorPerProjectUserSettings|/Script/Game.EditorPrefs|LastDoor"}));
}
