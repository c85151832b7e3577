/*
 * Tests how the reference updater rewrites each asset kind that uses a converted user enum, user
 * struct or Blueprint class. Each case builds its assets and calls Update, mostly through
 * UpdateMood or UpdateItem, which pair a user type with its native replacement. Work the updater
 * queues in Context.DeferredActions runs only at Complete, so a case can check twice: once right
 * after its update and once after the end. The first test runs every case's action before any
 * check, as one run would. Later tests cover the order of state-tree visits, how two rewrites of
 * one table compose, refused cells, and data-asset recreation.
 */
#include "ReferenceUpdating/ReferenceUpdatingFixture.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "ValuePass/FamilyWalk.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// The project of every case: a user enum and its native replacement (which lacks the enum's last value and names
// its enumerators otherwise), and a user struct with its native replacement.
class AssetUpdateTest : public ReferenceUpdatingFixture
{
protected:
    AssetUpdateTest()
    {
        // Entries pair an internal name with an authored name. The value remap goes by position:
        // NewEnumerator1 has value 1, so it becomes Furious, and NewEnumerator0 becomes Relaxed.
        Mood = Build.UserEnum(L"Mood")
                   .Entry(L"NewEnumerator0", L"Calm")
                   .Entry(L"NewEnumerator1", L"Angry")
                   .Entry(L"NewEnumerator2", L"Sleepy");
        // The native values are 0, 1 and 5, so NewEnumerator2 (value 2) has no counterpart.
        // Defaults and cells holding it keep their old text (see the Fallback check) or are
        // refused by the editor (see the refused-cell test).
        NativeMood = Build.NativeEnum(L"EMood").Entry(L"Relaxed", 0).Entry(L"Furious", 1).Entry(L"Grumpy", 5);
        Item = Build.UserStruct(L"S_Item");
        Item.Property(EPropertyKind::Int, L"Count").Default(L"1");
        // The authored name has a space, and the native member drops it. The table header and
        // instanced-struct cells must show SellLabel after the run.
        Item.Property(EPropertyKind::Str, L"Sell Label");
        NativeItem = Build.NativeStruct(L"Item");
        NativeItem.Property(EPropertyKind::Int, L"Count");
        NativeItem.Property(EPropertyKind::Str, L"SellLabel");
        FillStruct(Item);
    }

    // Every enum case goes through this one pairing, so the assets built with Mood are all updated
    // against the same native enum.
    void UpdateMood(const std::shared_ptr<IQCW_UObject>& Asset)
    {
        Update(Asset, Field(Mood.Get()), Field(NativeMood.Get()));
    }
    void UpdateItem(const std::shared_ptr<IQCW_UObject>& Asset)
    {
        Update(Asset, Field(Item.Get()), Field(NativeItem.Get()));
    }
    // Index is the member's position in declaration order and must be below the member count,
    // since operator[] does not check it. Tests read the stored Name rather than writing Count,
    // because the user struct's stored member name need not be its authored one.
    static std::shared_ptr<StandIn::PropertyRecord> Member(const StandIn::StructRef& Struct, std::size_t Index)
    {
        return Struct.Record()->Properties[Index];
    }
    // The table's text after the run, as the editor exports it.
    static std::wstring TableText(const StandIn::DataTableRef& Table) { return Table.Get()->GetTableAsString(); }

    // Each reference starts empty and is set in the constructor body. Scene belongs to the base
    // fixture and already exists when these members are built.
    StandIn::EnumRef Mood{Scene.Objects, nullptr};
    StandIn::EnumRef NativeMood{Scene.Objects, nullptr};
    StandIn::StructRef Item{Scene.Objects, nullptr};
    StandIn::StructRef NativeItem{Scene.Objects, nullptr};
};

// One asset kind: what the test builds and updates, what holds right after the update, and what holds after the
// end of the run.
struct KindCase
{
    // Shown through SCOPED_TRACE, so a failing expectation names its case.
    const wchar_t* Kind;
    std::function<void()> Act;
    // Either check may be null; the loops below skip a null check. Every case supplies Act.
    std::function<void()> CheckBeforeEnd;
    std::function<void()> CheckAfterEnd;
};
} // namespace

TEST_F(AssetUpdateTest, EveryAssetKindIsUpdatedByItsKind)
{
    // An engine class that has no update branch, used by the last case so that its assets are
    // reported as unreplaced.
    const StandIn::ClassRef Texture = Assets.EngineClass(L"Texture2D", Build.Object(), L"Engine");
    StandIn::StructRef Holder = Build.UserStruct(L"S_Holder");
    StandIn::StructRef Unrelated = Build.UserStruct(L"S_Unrelated");
    StandIn::StructRef Mispaired = Build.UserStruct(L"S_Mispaired");
    StandIn::DataTableRef Items = Assets.DataTable(L"DT_Items", Item);
    StandIn::StructRef Moody = Build.UserStruct(L"S_Moody");
    StandIn::DataTableRef Moods = Assets.DataTable(L"DT_Moods", Moody);
    // Empty until the instanced-struct case's Act sets it. Its after-end check can read it only
    // because every Act runs before any check.
    StandIn::DataTableRef Drops{Scene.Objects, nullptr};
    StandIn::DataTableRef Loose = Assets.DataTable(L"DT_Loose", Item);
    StandIn::BlackboardRef Blackboard = Assets.Blackboard(L"BB_Guard");
    StandIn::StateTreeRef MoodTree = Assets.StateTree(L"ST_Mood");
    StandIn::StateTreeRef ItemTree = Assets.StateTree(L"ST_Item");
    StandIn::BlueprintRef LootData = Build.Blueprint(L"BP_LootData", Assets.DataAssetBase());
    StandIn::BlueprintRef Refused = Build.Blueprint(L"BP_Refused", Assets.DataAssetBase());
    const StandIn::ClassRef NativeLootData = Build.NativeClass(L"LootData", Assets.DataAssetBase());
    // These are set inside Act lambdas and read in later checks, so they live here and are
    // captured by reference.
    std::shared_ptr<StandIn::GenericAssetRecord> DataAsset;
    std::shared_ptr<StandIn::GenericAssetRecord> RefusedAsset;
    StandIn::StateTreeRef DataUser = Assets.StateTree(L"ST_DataUser");
    std::shared_ptr<StandIn::PropertyRecord> LevelMood;
    std::shared_ptr<StandIn::PropertyRecord> DirectorMood;

    const std::vector<KindCase> Cases = {
        {L"user struct: members retyped, enum defaults remapped by value, an unknown default kept",
         [&] {
             // Current's default NewEnumerator1 maps by value to Furious. Fallback's
             // NewEnumerator2 has no native value, so after the end it still reads NewEnumerator2.
             Holder.Property(EPropertyKind::Byte, L"Current").Of(Mood).Default(L"NewEnumerator1");
             Holder.Property(EPropertyKind::Byte, L"Fallback").Of(Mood).Default(L"NewEnumerator2");
             Holder.Property(EPropertyKind::Int, L"Count").Default(L"3");
             Unrelated.Property(EPropertyKind::Int, L"Count");
             UpdateMood(Holder.Get());
             // Unrelated has no member of the enum, yet the checks expect it to be queued and
             // finalized like Holder.
             UpdateMood(Unrelated.Get());
             // A replacement that is no enum retypes the member but leaves its default alone.
             Mispaired.Property(EPropertyKind::Byte, L"Current").Of(Mood).Default(L"NewEnumerator1");
             // The replacement here is the native struct, which has no enumerators to map the
             // default onto.
             Update(Mispaired.Get(), Field(Mood.Get()), Field(NativeItem.Get()));
         },
         [&] {
             // The descriptions changed; the members wait for the struct to be compiled when it is handed back.
             EXPECT_EQ(Member(Holder, 0)->TypeObject.lock(), Mood.Record());
             // Context.Assets holds what the run hands back. Both structs must be in it before the
             // end, since their members are compiled only then.
             Texts Queued;
             for (const std::shared_ptr<IQCW_UObject>& Asset : Context.Assets)
             {
                 Queued.push_back(Asset->GetName());
             }
             EXPECT_THAT(Queued, testing::IsSupersetOf({L"S_Holder", L"S_Unrelated"}));
         },
         [&] {
             // After Complete, both enum members point at the native enum. Only Current's default
             // changed, because only it had a native value.
             EXPECT_EQ(Member(Holder, 0)->TypeObject.lock(), NativeMood.Record());
             EXPECT_EQ(Member(Holder, 0)->DefaultText, L"Furious");
             EXPECT_EQ(Member(Holder, 1)->TypeObject.lock(), NativeMood.Record());
             EXPECT_EQ(Member(Holder, 1)->DefaultText, L"NewEnumerator2");
             EXPECT_EQ(Member(Holder, 2)->DefaultText, L"3");
             EXPECT_EQ(Member(Mispaired, 0)->TypeObject.lock(), NativeItem.Record());
             EXPECT_EQ(Member(Mispaired, 0)->DefaultText, L"NewEnumerator1");
             EXPECT_THAT(Scene.Editor.FinalizedAssets,
                         testing::IsSupersetOf({L"/Game/S_Holder.S_Holder", L"/Game/S_Unrelated.S_Unrelated"}));
         }},
        {L"data table of the converted row struct: header renamed, native row struct set after the rows were cleared",
         [&] {
             // The column uses the authored member name. After the run the header must show the
             // native member names.
             Items.Row(L"Sword", {{L"Count", L"3"}, {L"Sell Label", L"Sharp"}});
             UpdateItem(Items.Get());
         },
         [&] { EXPECT_TRUE(Edits(L"ClearRows:DT_Items").empty()); },
         [&] {
             EXPECT_EQ(TableText(Items), L"---,Count,SellLabel\nSword,3,Sharp\n");
             EXPECT_EQ(Items.Get()->GetRowStruct()->GetName(), L"Item");
             // Exactly one clear, logged only at the end. The order check below needs the clear to
             // come before the row struct changes.
             EXPECT_EQ(Edits(L"ClearRows:DT_Items").size(), 1u);
             const Texts Log = Edits(L"");
             const auto Cleared = std::find(Log.begin(), Log.end(), L"ClearRows:DT_Items");
             const auto Retyped = std::find(Log.begin(), Log.end(), L"SetRowStruct:DT_Items=/Script/Game.Item");
             EXPECT_LT(Cleared, Retyped);
         }},
        {L"data table of an enum member: cells remapped by name, then by authored name",
         [&] {
             Moody.Property(EPropertyKind::Byte, L"Mood").Of(Mood);
             // A's NewEnumerator1 maps by name to Furious. B's Calm is the authored name of
             // NewEnumerator0, so it becomes Relaxed. C's Grumpy is already a native enumerator
             // and is kept.
             Moods.Row(L"A", {{L"Mood", L"NewEnumerator1"}})
                 .Row(L"B", {{L"Mood", L"Calm"}})
                 .Row(L"C", {{L"Mood", L"Grumpy"}});
             // As the updater meets both: the row struct uses the enum, and the table uses the row struct.
             UpdateMood(Moody.Get());
             // The table is updated after its row struct, the order the updater meets them in a
             // run.
             UpdateMood(Moods.Get());
         },
         nullptr,
         [&] { EXPECT_EQ(TableText(Moods), L"---,Mood\nA,Furious\nB,Relaxed\nC,Grumpy\n"); }},
        {L"data table with instanced-struct cells: the struct path and its member names become the native ones",
         [&] {
             const StandIn::StructRef Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
             StandIn::StructRef Drop = Build.UserStruct(L"S_Drop");
             Drop.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
             // Drop's only member holds instanced structs, so cells carry a struct path followed
             // by member assignments.
             Drops = Assets.DataTable(L"DT_Drops", Drop);
             const std::wstring Count = Member(Item, 0)->Name;
             const std::wstring Label = Member(Item, 1)->Name;
             // Row A names the converted struct and must gain its native path and member names.
             // The embedded "x, y" stays quoted, and CSV doubles its quotes in the expected text.
             // Row B names another struct and must come out unchanged.
             Drops.Row(L"A", {{L"Payload", L"/Game/S_Item.S_Item(" + Count + L"=3," + Label + L"=\"x, y\")"}})
                 .Row(L"B", {{L"Payload", L"/Game/S_Other.S_Other(" + Count + L"=4)"}});
             UpdateItem(Drops.Get());
             // Cells of other structs only: nothing to write back.
             StandIn::DataTableRef Others = Assets.DataTable(L"DT_Others", Drop);
             Others.Row(L"A", {{L"Payload", L"/Game/S_Other.S_Other(" + Count + L"=4)"}});
             // Every cell here names S_Other, so the updater writes no rows back and logs no
             // clear.
             UpdateItem(Others.Get());
         },
         nullptr,
         [&] {
             const std::wstring Other = L"/Game/S_Other.S_Other(" + Member(Item, 0)->Name + L"=4)";
             EXPECT_TRUE(Edits(L"ClearRows:DT_Others").empty());
             EXPECT_EQ(TableText(Drops),
                       L"---,Payload\nA,\"/Script/Game.Item(Count=3,SellLabel=\"\"x, y\"\")\"\nB," + Other + L"\n");
         }},
        {L"data table without a row struct, or for a Blueprint class: nothing queued",
         [&] {
             // Without a row struct there are no columns to rewrite.
             Loose.Record()->RowStruct.reset();
             UpdateItem(Loose.Get());
             // A Blueprint class pair gives this table nothing to rewrite, so the queued count
             // stays the same.
             Update(Items.Get(), Field(LootData.GeneratedClass().Get()), Field(NativeLootData.Get()));
         },
         nullptr,
         [&] { EXPECT_TRUE(Edits(L"ClearRows:DT_Loose").empty()); }},
        {L"blackboard: enum keys take the native enum",
         [&] {
             // Target is an object key and must keep no enum type. Only the enum key is retyped.
             Blackboard.ObjectKey(L"Target").EnumKey(L"Mood", Mood);
             UpdateMood(Blackboard.Get());
         },
         [&] {
             EXPECT_EQ(Blackboard.KeyType(L"Mood")->EnumName, L"EMood");
             EXPECT_EQ(Blackboard.KeyType(L"Mood")->EnumType.lock(), NativeMood.Record());
             EXPECT_FALSE(Blackboard.KeyType(L"Target")->EnumType.lock());
             EXPECT_TRUE(IsDirty(Blackboard.Record()));
         },
         nullptr},
        {L"state tree of the enum: bag types, object references and paths at once; bag values by value, after the "
         L"editor read them in the new type, and the finishing call at the end",
         [&] {
             // Current has an old enumerator name, Unset is empty, and Count has no type object,
             // so only the first two follow the enum. Of the two paths, only Health_0_ABC has a
             // quorified name registered below; Unknown stays as it is.
             MoodTree.Parameter(L"Current", Mood.Record(), L"NewEnumerator1")
                 .Parameter(L"Unset", Mood.Record(), L"")
                 .Parameter(L"Count", nullptr, L"3")
                 .ObjectReference(Mood.Record())
                 .PropertyPath(L"Health_0_ABC")
                 .PropertyPath(L"Unknown");
             Manager.AddQuorifiedVariableName(QRFY_FString(L"Health_0_ABC"), QRFY_FString(L"Health"));
             UpdateMood(MoodTree.Get());
         },
         [&] {
             // Bag values are remapped only at the end. Before that, Current is empty because the
             // editor read its old name in the new type.
             const auto& Bag = MoodTree.Record()->Bags[0]->Entries;
             // The native enum has no enumerator of the old name: the editor lost the value until the end of the run.
             EXPECT_EQ(Bag[0].ValueText, L"");
             EXPECT_EQ(Bag[0].ValueType.lock(), NativeMood.Record());
             EXPECT_EQ(Bag[1].ValueType.lock(), NativeMood.Record());
             EXPECT_EQ(MoodTree.Record()->ObjectReferences[0].lock(), NativeMood.Record());
             EXPECT_EQ(MoodTree.Record()->PropertyPaths, (Texts{L"Health", L"Unknown"}));
             EXPECT_EQ(MoodTree.Record()->Finalizations, 0);
             EXPECT_TRUE(IsDirty(MoodTree.Record()));
         },
         [&] {
             const auto& Bag = MoodTree.Record()->Bags[0]->Entries;
             // Current goes by value to Furious, Unset stays empty, and the untyped Count keeps 3.
             // The finishing call runs exactly once.
             EXPECT_EQ(Bag[0].ValueText, L"Furious");
             EXPECT_EQ(Bag[1].ValueText, L"");
             EXPECT_EQ(Bag[2].ValueText, L"3");
             EXPECT_EQ(MoodTree.Record()->Finalizations, 1);
         }},
        {L"state tree of the struct: struct references and bag types follow; bag values name the native members",
         [&] {
             StandIn::StructRef Other = Build.UserStruct(L"S_Other");
             // The bag value names the user struct's stored member name, and after the end it must
             // read (Count=3).
             ItemTree.Parameter(L"Loot", Item.Record(), L"(" + Member(Item, 0)->Name + L"=3)")
                 .StructReference(Item)
                 .StructReference(Other)
                 .InstanceStructReference(Item);
             UpdateItem(ItemTree.Get());
         },
         [&] {
             const StandIn::StateTreeRecord& Tree = *ItemTree.Record();
             EXPECT_EQ(Tree.Bags[0]->Entries[0].ValueType.lock(), NativeItem.Record());
             EXPECT_EQ(Tree.StructReferences[0].lock(), NativeItem.Record());
             // S_Other is not converted, so its reference stays on the user struct.
             EXPECT_EQ(Tree.StructReferences[1].lock()->Name, L"S_Other");
             EXPECT_EQ(Tree.InstanceStructReferences[0].lock(), NativeItem.Record());
         },
         [&] { EXPECT_EQ(ItemTree.Record()->Bags[0]->Entries[0].ValueText, L"(Count=3)"); }},
        {L"data asset of the Blueprint class: recreated as the native class, references handed over",
         [&] {
             DataAsset = Assets.DataAsset(L"DA_Loot", LootData.GeneratedClass());
             // These flags must carry over unchanged to the recreated object.
             DataAsset->Flags = 0x9;
             DataUser.ObjectReference(DataAsset);
             RefusedAsset = Assets.DataAsset(L"DA_Refused", Refused.GeneratedClass());
             // The editor refuses to replace assets of this Blueprint, so DA_Refused must stay
             // valid at its old path.
             Scene.Assets.RefusedAssetReplacements.insert(Refused.Record()->Id);
             Update(Wrap(DataAsset), Field(LootData.GeneratedClass().Get()), Field(NativeLootData.Get()));
             Update(Wrap(RefusedAsset), Field(Refused.GeneratedClass().Get()), Field(NativeLootData.Get()));
             // A data asset of another class is left alone, and so is one whose replacement is no class.
             UpdateMood(Wrap(Assets.DataAsset(L"DA_Other", LootData.GeneratedClass())));
             Update(Wrap(Assets.DataAsset(L"DA_NoClass", LootData.GeneratedClass())),
                    Field(LootData.GeneratedClass().Get()), Field(NativeItem.Get()));
         },
         [&] {
             const std::shared_ptr<StandIn::EngineObject> Recreated =
                 Scene.Objects.FindByPath(L"/Game/DA_Loot.DA_Loot");
             ASSERT_TRUE(Recreated);
             // The same path now holds a new object of the native class, and the old object is no
             // longer valid.
             EXPECT_NE(Recreated, DataAsset);
             EXPECT_EQ(Wrap(Recreated)->GetClass()->GetName(), L"LootData");
             EXPECT_EQ(Recreated->Flags, 0x9);
             EXPECT_FALSE(Context.Engine->IsValid(Wrap(DataAsset)));
             EXPECT_EQ(DataUser.Record()->ObjectReferences[0].lock(), Recreated);
             EXPECT_TRUE(IsDirty(Recreated));
             // The old asset first leaves its path for the transient package, the new object is
             // created at the freed path, and the old one is then merged into it.
             EXPECT_EQ(Edits(L"Rename:"), Texts{L"Rename:DA_Loot->/Engine/Transient.DA_Loot=20"});
             EXPECT_EQ(Edits(L"NewObject:"), Texts{L"NewObject:/Game/DA_Loot.DA_Loot=LootData"});
             EXPECT_EQ(Edits(L"ConsolidateObjects:"),
                       Texts{L"ConsolidateObjects:/Game/DA_Loot.DA_Loot<-/Engine/Transient.DA_Loot"});
             EXPECT_TRUE(Context.Engine->IsValid(Wrap(RefusedAsset)));
             EXPECT_EQ(RefusedAsset->PathName(), L"/Game/DA_Refused.DA_Refused");
         },
         nullptr},
        {L"world and level sequence: their Blueprints reach the Blueprint branch",
         [&] {
             // Only W_Map and LS_Intro lead to a Blueprint with a Mood variable. W_NoLevel loses
             // its persistent level, so its level script is never reached, and the compile log
             // names only two Blueprints.
             const std::shared_ptr<StandIn::WorldRecord> Map = Assets.World(L"W_Map");
             StandIn::BlueprintRef LevelScript = Assets.LevelScript(Map, Build.Actor());
             StandIn::BlueprintRef Director = Build.Blueprint(L"BP_Director", Build.Object());
             LevelMood = LevelScript.Variable(EPropertyKind::Byte, L"Mood").Of(Mood).Record();
             DirectorMood = Director.Variable(EPropertyKind::Byte, L"Mood").Of(Mood).Record();
             UpdateMood(Wrap(Map));
             UpdateMood(Wrap(Assets.World(L"W_Empty")));
             const std::shared_ptr<StandIn::WorldRecord> NoLevel = Assets.World(L"W_NoLevel");
             Assets.LevelScript(NoLevel, Build.Actor()).Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
             NoLevel->PersistentLevel.reset();
             UpdateMood(Wrap(NoLevel));
             UpdateMood(Wrap(Assets.LevelSequence(L"LS_Intro", &Director)));
             UpdateMood(Wrap(Assets.LevelSequence(L"LS_Plain")));
         },
         [&] {
             // Each Blueprint was updated once (compiled twice by its update) and its variable now holds the
             // native enum.
             EXPECT_EQ(Edits(L"CompileBlueprint:"),
                       (Texts{L"CompileBlueprint:W_Map=0x20", L"CompileBlueprint:W_Map=0x20",
                              L"CompileBlueprint:BP_Director=0x20", L"CompileBlueprint:BP_Director=0x20"}));
             EXPECT_EQ(LevelMood->TypeObject.lock(), NativeMood.Record());
             EXPECT_EQ(DirectorMood->TypeObject.lock(), NativeMood.Record());
         },
         nullptr},
        {L"behaviour tree and redirector: left alone and not reported; an unknown class reported once",
         [&] {
             // Only the two texture assets are reported, and their class appears once because
             // Unreplaced is a set of class names.
             UpdateMood(Wrap(Assets.BehaviorTree(L"BT_Guard")));
             UpdateMood(Wrap(Assets.Redirector(L"BB_Old", Blackboard.Record())));
             UpdateMood(Wrap(Assets.OtherAsset(L"T_One", Texture)));
             UpdateMood(Wrap(Assets.OtherAsset(L"T_Two", Texture)));
         },
         [&] { EXPECT_EQ(Unreplaced, std::set<std::wstring>{L"Texture2D"}); },
         nullptr},
    };

    // As in a run: every asset is updated, then the queued work of all of them runs at the end.
    for (const KindCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Kind);
        // Every Act runs before any check, so a before-end check sees the state after all cases'
        // updates, not only its own.
        Case.Act();
    }
    // Four table rewrites, and two state trees' bag values and finishing calls.
    EXPECT_EQ(Context.DeferredActions.Num(), 8);
    for (const KindCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Kind);
        if (Case.CheckBeforeEnd)
        {
            Case.CheckBeforeEnd();
        }
    }
    // Runs every deferred action queued by all cases.
    Complete();
    for (const KindCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Kind);
        if (Case.CheckAfterEnd)
        {
            Case.CheckAfterEnd();
        }
    }
    // Only tables whose rewrite went through are listed, in the order their cases queued them.
    // DT_Others and DT_Loose are absent.
    EXPECT_EQ(Scene.Assets.ModifiedDataTables, (Texts{L"/Game/DT_Items.DT_Items", L"/Game/DT_Moods.DT_Moods",
                                                      L"/Game/DT_Drops.DT_Drops"}));
}

TEST_F(AssetUpdateTest, StateTreeVisitsRunInOrder)
{
    StandIn::StateTreeRef Tree = Assets.StateTree(L"ST_Guard");
    UpdateMood(Tree.Get());
    // All five visits run during the update in this fixed order. The finishing call waits for
    // Complete.
    EXPECT_EQ(Edits(L""), (Texts{L"VisitPropertyBags:ST_Guard", L"VisitStructReferences:ST_Guard",
                                 L"VisitInstanceStructReferences:ST_Guard", L"VisitObjectReferences:ST_Guard",
                                 L"RemapPropertyPaths:ST_Guard"}));
    Complete();
    EXPECT_EQ(Edits(L"FinalizeReferenceUpdate:"), Texts{L"FinalizeReferenceUpdate:ST_Guard"});
}

namespace
{
// Tables whose row struct (not converted) has a column of the converted enum, a column of instanced structs that may
// hold the converted struct, and a plain column.
class TableRewritesTest : public AssetUpdateTest
{
protected:
    // Stock itself is not converted. Its Mood member is retyped only by UpdateMood(Stock), and its
    // compile happens when the struct is handed back.
    TableRewritesTest()
    {
        const StandIn::StructRef Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
        Stock = Build.UserStruct(L"S_Stock");
        Stock.Property(EPropertyKind::Byte, L"Mood").Of(Mood).Default(L"NewEnumerator0");
        Stock.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
        Stock.Property(EPropertyKind::Str, L"Note");
    }

    // Row A is the same in every table. SecondMood sets row B's Mood, so a test can give it a name
    // the native enum lacks. Row B leaves Note empty.
    StandIn::DataTableRef StockTable(const std::wstring& Name, const std::wstring& SecondMood)
    {
        StandIn::DataTableRef Table = Assets.DataTable(Name, Stock);
        const std::wstring Count = Member(Item, 0)->Name;
        Table.Row(L"A", {{L"Mood", L"NewEnumerator1"},
                         {L"Payload", L"/Game/S_Item.S_Item(" + Count + L"=3)"},
                         {L"Note", L"keep, this"}})
            .Row(L"B", {{L"Mood", SecondMood}, {L"Payload", L"/Game/S_Other.S_Other(" + Count + L"=4)"}});
        return Table;
    }

    StandIn::StructRef Stock{Scene.Objects, nullptr};
};
} // namespace

TEST_F(TableRewritesTest, EnumAndInstancedStructRewritesOfOneTableComposeInEitherOrder)
{
    StandIn::DataTableRef EnumFirst = StockTable(L"DT_EnumFirst", L"NewEnumerator0");
    StandIn::DataTableRef StructFirst = StockTable(L"DT_StructFirst", L"NewEnumerator0");

    // As one run meets the types: the row struct's member is retyped by the enum's update and compiled when the
    // struct is handed back; each table gets one rewrite per type, queued in the order the run met the types.
    UpdateMood(Stock.Get());
    // EnumFirst gets the enum rewrite, then the struct rewrite. StructFirst gets them in the
    // opposite order, and both must end with the same text.
    UpdateMood(EnumFirst.Get());
    UpdateItem(EnumFirst.Get());
    UpdateItem(StructFirst.Get());
    UpdateMood(StructFirst.Get());
    Complete();

    // Row A's NewEnumerator1 becomes Furious, and row B's NewEnumerator0 becomes Relaxed. Note
    // stays quoted because it holds a comma, row B's empty Note stays empty, and only row A's
    // payload takes the native path.
    const std::wstring Other = L"/Game/S_Other.S_Other(" + Member(Item, 0)->Name + L"=4)";
    const std::wstring Expected = L"---,Mood,Payload,Note\nA,Furious,/Script/Game.Item(Count=3),\"keep, this\"\nB,"
                                  L"Relaxed," + Other + L",\n";
    EXPECT_EQ(TableText(EnumFirst), Expected);
    EXPECT_EQ(TableText(StructFirst), Expected);
}

TEST_F(TableRewritesTest, AnEnumCellTheEditorRefusesAfterTheRetypeIsNamedWithEveryCellThePutBackLost)
{
    // The native enum has no value for NewEnumerator2: its cell keeps the name the retyped column no longer takes.
    StandIn::DataTableRef Table = StockTable(L"DT_Refused", L"NewEnumerator2");
    const std::wstring Before = TableText(Table);
    // The struct rewrite is queued before the enum retype. At the end it writes the enum cells
    // back under the retyped column, which refuses both old names.
    UpdateItem(Table.Get());
    UpdateMood(Stock.Get());
    UpdateMood(Table.Get());

    EXPECT_EQ(ErrorMessageOf<ReferenceUpdaterException>([&] { Complete(); }),
              L"Creating a data table returned errors, Row 'B': 'NewEnumerator2' is no value of EMood (column "
              L"Mood).\n"
              L"Putting the data table /Game/DT_Refused.DT_Refused back as it was before the run returned errors too, "
              L"Row 'A': 'NewEnumerator1' is no value of EMood (column Mood).\n"
              L"Row 'B': 'NewEnumerator2' is no value of EMood (column Mood).\n"
              L"These cells of the data table /Game/DT_Refused.DT_Refused lost what they held before the run: row "
              L"'A' column 'Mood' (was 'NewEnumerator1'), row 'B' column 'Mood' (was 'NewEnumerator2').");
    // Every other cell holds what it held before the run; the named cells hold their member's default.
    std::wstring Expected = Before;
    // Each refused name occurs once in Before, row A's and row B's Mood, and each is replaced by
    // the default NewEnumerator0 read in the native enum. Every other cell, including row A's user
    // struct payload, stays as before.
    for (const std::wstring Refused : {L"NewEnumerator1", L"NewEnumerator2"})
    {
        Expected.replace(Expected.find(Refused), Refused.size(), L"Relaxed");
    }
    EXPECT_EQ(TableText(Table), Expected);
    EXPECT_TRUE(Scene.Assets.ModifiedDataTables.empty())
        << "the first rewrite to run writes the enum cells too, so none goes through";
}

TEST_F(AssetUpdateTest, ARecreatedDataAssetTakesOverItsReferencesBeforeTheOldOneIsMergedIntoIt)
{
    // An editor whose consolidation leaves the references to the merged object where they are.
    Scene.Assets.bConsolidationRepointsReferences = false;
    StandIn::BlueprintRef LootData = Build.Blueprint(L"BP_LootData", Assets.DataAssetBase());
    const StandIn::ClassRef NativeLootData = Build.NativeClass(L"LootData", Assets.DataAssetBase());
    const std::shared_ptr<StandIn::GenericAssetRecord> DataAsset =
        Assets.DataAsset(L"DA_Loot", LootData.GeneratedClass());
    StandIn::StateTreeRef User = Assets.StateTree(L"ST_User");
    User.ObjectReference(DataAsset);
    // The run's walk listed the data asset among what refers to its class's Blueprint.
    ASSERT_EQ(FamilyWalk::ReferencersOf(Context, LootData.Get()).Num(), 1);

    Update(Wrap(DataAsset), Field(LootData.GeneratedClass().Get()), Field(NativeLootData.Get()));

    const std::shared_ptr<StandIn::EngineObject> Recreated = Scene.Objects.FindByPath(L"/Game/DA_Loot.DA_Loot");
    ASSERT_TRUE(Recreated);
    EXPECT_EQ(User.Record()->ObjectReferences[0].lock(), Recreated);
    // A later update of the run that reads that list reaches the new object.
    const QRFY_TArray<std::shared_ptr<IQCW_UObject>> Listed = FamilyWalk::ReferencersOf(Context, LootData.Get());
    ASSERT_EQ(Listed.Num(), 1);
    EXPECT_EQ(StandIn::SharedRecordOf(*Listed[0]), Recreated);
    EXPECT_EQ(Edits(L"ReplaceObjectReferences:"),
              Texts{L"ReplaceObjectReferences:/Engine/Transient.DA_Loot->/Game/DA_Loot.DA_Loot"});
}
