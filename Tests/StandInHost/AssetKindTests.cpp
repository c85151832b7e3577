#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/AssetRegistry.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/CsvText.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "StandInHost/Objects/Wrapping.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_All.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using Texts = std::vector<std::wstring>;

// Gives each fixture test a fresh Scenario. Build and Assets are declared after it, so by member
// order they are constructed over the already-built Scenario.
class StandInAssets : public testing::Test
{
protected:
    // Collects the names of the objects the engine reports as referencing the package path, in the
    // engine's order; the expected lists below depend on that order.
    Texts ReferencerNames(const std::wstring& PackagePath)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
        StandIn::Engine::Get().GetAssetReferencers(PackagePath, Referencers);
        Texts Names;
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
        {
            Names.push_back(Referencer->GetName());
        }
        return Names;
    }
    // Copies the problem texts an import fills in into plain strings so that whole lists compare
    // with EXPECT_EQ.
    static Texts Problems(const QRFY_TArray<QRFY_FString>& List)
    {
        Texts Out;
        for (const QRFY_FString& Problem : List)
        {
            Out.push_back(Problem.GetData());
        }
        return Out;
    }

    StandIn::Scenario Scenario;
    StandIn::Builder Build{Scenario};
    StandIn::AssetBuilder Assets{Scenario};
};
} // namespace

TEST(StandInCsv, CellsAreSplitAndWrittenWithTheirQuoting)
{
    // Quoted cells keep commas, doubled quotes and newlines; CR LF ends a row like LF. Blank lines
    // are skipped, but empty cells at the end of a row are kept. Empty text gives no rows. Each
    // case is also written and split again to show the round trip loses nothing.
    const std::pair<std::wstring, StandIn::CsvRows> Cases[] = {
        {L"a,b\nc,d\n", {{L"a", L"b"}, {L"c", L"d"}}},
        {L"a,b\r\nc,d", {{L"a", L"b"}, {L"c", L"d"}}},
        {L"\"a,b\",\"say \"\"hi\"\"\"\n", {{L"a,b", L"say \"hi\""}}},
        {L"x,\"two\nlines\",y\n", {{L"x", L"two\nlines", L"y"}}},
        {L"\n\na,,\n\n", {{L"a", L"", L""}}},
        {L"", {}},
    };
    for (const auto& [Text, Rows] : Cases)
    {
        EXPECT_EQ(StandIn::SplitCsvText(Text), Rows) << Text;
        EXPECT_EQ(StandIn::SplitCsvText(StandIn::WriteCsvText(Rows)), Rows);
    }
    // A cell is quoted only when it needs it: an inner space does not force quoting, a leading
    // space or a quote does, and each quote inside is doubled.
    EXPECT_EQ(StandIn::WriteCsvText({{L"a b", L" padded", L"x\"y"}}), L"a b,\" padded\",\"x\"\"y\"\n");
}

TEST_F(StandInAssets, ATableExportsAuthoredNamesAndImportsWhatItCan)
{
    // The first enumerator has Calm as its display name, which the import below does not accept in
    // place of its name.
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0", L"Calm").Entry(L"NewEnumerator1");
    StandIn::StructRef Row = Build.UserStruct(L"S_Row");
    Row.Property(EPropertyKind::Int, L"Count").Default(L"1");
    Row.Property(EPropertyKind::Byte, L"Mood").Of(Mood).Default(L"NewEnumerator0");
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Rows", Row);
    Table.Row(L"A", {{L"Count", L"2"}, {L"Mood", L"NewEnumerator1"}}).Row(L"B, the second", {});
    const std::shared_ptr<IQCW_UDataTable> Wrapped = Table.Get();
    // Export writes a --- header and then one line per row. Row B's name holds a comma and is
    // quoted, and its empty field map leaves the struct defaults 1 and NewEnumerator0 in its
    // cells.
    EXPECT_EQ(Wrapped->GetTableAsString(), L"---,Count,Mood\nA,2,NewEnumerator1\n\"B, the second\",1,NewEnumerator0\n");

    // One problem per column that names no member and per enum cell that names no enumerator; the rest is read. A
    // column may also name a member by its decorated name.
    QRFY_TArray<QRFY_FString> Found;
    Wrapped->ClearRows();
    Wrapped->CreateTableFromCsvText(
        Found, L"---," + Row.Record()->Properties[0]->Name + L",Mood,Colour\nC,5,Calm\nD,6,NewEnumerator0\nD,7,x\n");
    EXPECT_EQ(Problems(Found), (Texts{L"Column 'Colour' names no member of S_Row.",
                                      L"Row 'C': 'Calm' is no value of Mood (column Mood).",
                                      L"Row name 'D' is used twice."}));
    EXPECT_EQ(Wrapped->GetTableAsString(), L"---,Count,Mood\nC,5,NewEnumerator0\nD,6,NewEnumerator0\n");

    // Clearing the row struct empties the export, and a later import reports only the missing
    // struct, without reading any row.
    Wrapped->SetRowStruct(nullptr);
    EXPECT_EQ(Wrapped->GetTableAsString(), L"");
    QRFY_TArray<QRFY_FString> NoStruct;
    Wrapped->CreateTableFromCsvText(NoStruct, L"---\nA\n");
    EXPECT_EQ(Problems(NoStruct), Texts{L"The table has no row struct."});
}

TEST_F(StandInAssets, ATableReadsContainerAndStructCellsInTheirMembersTypes)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::StructRef Inner = Build.UserStruct(L"S_Inner");
    // Record()->Name is the member's stored name, which the struct texts below must use to name
    // members.
    const std::wstring Count = Inner.Property(EPropertyKind::Int, L"Count").Record()->Name;
    const std::wstring InnerMood = Inner.Property(EPropertyKind::Byte, L"Mood").Of(Mood).Record()->Name;
    const std::wstring Note = Inner.Property(EPropertyKind::Str, L"Note").Record()->Name;
    StandIn::StructRef Row = Build.UserStruct(L"S_Row");
    Row.Property(EPropertyKind::Array, L"Moods").Element(EPropertyKind::Byte).Of(Mood);
    StandIn::PropertyRef ByName = Row.Property(EPropertyKind::Map, L"By Name");
    ByName.Element(EPropertyKind::Name);
    ByName.Value(EPropertyKind::Byte).Of(Mood);
    // The inner struct's default "()" is what a refused or empty struct cell falls back to.
    Row.Property(EPropertyKind::Struct, L"Inner").Of(Inner).Default(L"()");
    const std::shared_ptr<IQCW_UDataTable> Table = Assets.DataTable(L"DT_Rows", Row).Get();

    // An element, key or value that names no enumerator refuses its cell, which holds its default; a struct value
    // keeps the members the struct has and whose value it can read, without a problem for the others (a string's
    // commas, parentheses and "=" are no members).
    const StandIn::CsvRows Written = {
        {L"---", L"Moods", L"By Name", L"Inner"},
        {L"A", L"(NewEnumerator1,NewEnumerator0)", L"((x, NewEnumerator1))",
         L"(" + Count + L"=2,Gone=3," + InnerMood + L"=Sleepy," + Note + L"=\"a,b=(" + Count + L"=4)\")"},
        {L"B", L"(NewEnumerator1,Sleepy)", L"((y, Sleepy))", L"(" + InnerMood + L"=NewEnumerator1)"},
    };
    QRFY_TArray<QRFY_FString> Found;
    Table->CreateTableFromCsvText(Found, StandIn::WriteCsvText(Written));
    // Only the array and map cells of row B report a problem. Row A's struct cell drops Gone and
    // the mood Sleepy without one.
    EXPECT_EQ(Problems(Found), (Texts{L"Row 'B': 'Sleepy' is no value of Mood (column Moods).",
                                      L"Row 'B': 'Sleepy' is no value of Mood (column By Name)."}));
    // The refused container cells of row B export as empty. Row A's Note keeps its quoted text,
    // whose commas, "=" and parentheses were not parsed as members.
    EXPECT_EQ(StandIn::SplitCsvText(Table->GetTableAsString()),
              (StandIn::CsvRows{{L"---", L"Moods", L"By Name", L"Inner"},
                                {L"A", L"(NewEnumerator1,NewEnumerator0)", L"((x, NewEnumerator1))",
                                 L"(" + Count + L"=2," + Note + L"=\"a,b=(" + Count + L"=4)\")"},
                                {L"B", L"", L"", L"(" + InnerMood + L"=NewEnumerator1)"}}));
}

TEST_F(StandInAssets, AStateTreeBagReadsEachValueInItsEntrysTypeWhenSetRetypedOrItsStructCompiles)
{
    using EContainer = EPropertyBagContainerType;
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::EnumRef Native = Build.NativeEnum(L"EMood").Entry(L"Calm").Entry(L"Angry");
    StandIn::StructRef Inner = Build.UserStruct(L"S_Inner");
    const std::wstring InnerMood = Inner.Property(EPropertyKind::Byte, L"Mood").Of(Mood).Record()->Name;
    const std::wstring Count = Inner.Property(EPropertyKind::Int, L"Count").Record()->Name;
    StandIn::StructRef Outer = Build.UserStruct(L"S_Outer");
    const std::wstring OuterInner = Outer.Property(EPropertyKind::Struct, L"Inner").Of(Inner).Record()->Name;
    StandIn::StateTreeRef Tree = Assets.StateTree(L"ST_Guard");
    Tree.Parameter(L"Moods", Mood.Record(), L"(NewEnumerator1)", EContainer::Set)
        .Parameter(L"Mood", Mood.Record(), L"NewEnumerator0")
        .Parameter(L"Outer", Outer.Record(),
                   L"(" + OuterInner + L"=(" + InnerMood + L"=NewEnumerator1," + Count + L"=2))");
    // A reference into the first bag of the tree record, so it shows each change made through the
    // InstancedPropertyBag wrapper below.
    const std::vector<StandIn::PropertyBagEntry>& Entries = Tree.Record()->Bags[0]->Entries;
    StandIn::InstancedPropertyBag Bag(Tree.Record()->Bags[0]);
    EXPECT_EQ(Bag.GetContainerType(L"Moods"), EContainer::Set);
    EXPECT_EQ(Bag.GetContainerType(L"Mood"), EContainer::None);
    // A name the bag has no entry for reports no container rather than failing.
    EXPECT_EQ(Bag.GetContainerType(L"Missing"), EContainer::None);

    // A set with an element the enum lacks is refused as a whole; the entry keeps its value.
    Bag.SetValueFromText(L"Moods", L"(NewEnumerator0,Sleepy)");
    EXPECT_EQ(Entries[0].ValueText, L"(NewEnumerator1)");
    Bag.SetValueFromText(L"Moods", L"(NewEnumerator0)");
    EXPECT_EQ(Entries[0].ValueText, L"(NewEnumerator0)");

    // Retyped entries are read again in the new enum, which names its enumerators otherwise.
    Bag.ReplaceValueType(Mood.Get(), Native.Get());
    // Both entries held NewEnumerator names, which EMood lacks, so the set entry and the single
    // entry both go empty.
    EXPECT_EQ(Entries[0].ValueText, L"");
    EXPECT_EQ(Entries[1].ValueText, L"");
    Bag.SetValueFromText(L"Mood", L"Angry");
    EXPECT_EQ(Entries[1].ValueText, L"Angry");

    // A struct the entry's struct holds is compiled with a member of the new enum: the member is lost.
    const auto InnerStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Inner.Get());
    std::dynamic_pointer_cast<IQCW_UUserDefinedStructEditorData>(InnerStruct->GetEditorData())
        ->GetVariablesDescriptions()[0]
        ->SetSubCategoryObject(Native.Get());
    // The editor-data change takes effect only at this hand-back. The bag entry holds S_Outer,
    // which holds S_Inner, and it is read again at that depth.
    StandIn::Engine::Get().FinalizeTouchedAsset(InnerStruct);
    EXPECT_EQ(Entries[2].ValueText, L"(" + OuterInner + L"=(" + Count + L"=2))");
    // A member the struct lacks is dropped without a word.
    Bag.SetValueFromText(L"Outer", L"(" + OuterInner + L"=(Gone=1," + InnerMood + L"=Calm))");
    // Calm now reads, because after the compile the inner mood member is of EMood.
    EXPECT_EQ(Entries[2].ValueText, L"(" + OuterInner + L"=(" + InnerMood + L"=Calm))");
}

TEST_F(StandInAssets, ABlueprintsObjectsReadTheirValuesAgainWhenItCompilesOrAStructItUsesCompiles)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::EnumRef Native = Build.NativeEnum(L"EMood").Entry(L"Calm").Entry(L"Angry");
    StandIn::StructRef Inner = Build.UserStruct(L"S_Inner");
    const std::wstring InnerMood = Inner.Property(EPropertyKind::Byte, L"Mood").Of(Mood).Record()->Name;
    const std::wstring Count = Inner.Property(EPropertyKind::Int, L"Count").Record()->Name;
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    StandIn::PropertyRef MoodVariable = Guard.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::PropertyRef InnerVariable = Guard.Variable(EPropertyKind::Struct, L"Inner").Of(Inner);
    // The class default object, which SetPropertyValueText writes into directly and later reads
    // show.
    const std::shared_ptr<IQCW_UObject> DefaultObject = Guard.GeneratedClass().Get()->GetDefaultObject();
    StandIn::InstanceBuilder Instances(Scenario);
    StandIn::InstanceRef Placed = Instances.Object(L"Guard1", Guard.GeneratedClass());
    Instances.Archetype(Placed, Guard.GeneratedClass());
    StandIn::SetPropertyValueText(*MoodVariable.Record(), *DefaultObject, L"NewEnumerator1");
    const std::wstring InnerText = L"(" + InnerMood + L"=NewEnumerator1," + Count + L"=2)";
    Placed.Set(InnerVariable, InnerText);

    // What the types can read stays as it is.
    StandIn::Engine::Get().CompileBlueprint(Guard.Get(), CompileOptions::SkipGarbageCollection);
    EXPECT_EQ(StandIn::PropertyValueText(*MoodVariable.Record(), DefaultObject.get()), L"NewEnumerator1");
    EXPECT_EQ(Placed.Value(InnerVariable), InnerText);

    // The variable takes the new enum, which names its enumerators otherwise: the compile loses the value, and the
    // default object holds the member's default again.
    Guard.Get()->GetNewVariables()[0]->GetVarType()->SetPinSubCategoryObject(Native.Get());
    StandIn::Engine::Get().CompileBlueprint(Guard.Get(), CompileOptions::SkipGarbageCollection);
    // No own value left: the compile could not read NewEnumerator1 in EMood, so the default object
    // falls back to the member's default.
    EXPECT_EQ(StandIn::OwnPropertyValueText(*MoodVariable.Record(), DefaultObject.get()), nullptr);

    // Beside it: a Blueprint that holds the struct in a member's struct, a child of the Blueprint, and one that only
    // refers to the Blueprint's class and keeps a value its enum cannot read.
    StandIn::StructRef Outer = Build.UserStruct(L"S_Outer");
    const std::wstring OuterInner = Outer.Property(EPropertyKind::Struct, L"Inner").Of(Inner).Record()->Name;
    StandIn::BlueprintRef Holder = Build.Blueprint(L"BP_Holder", Build.Actor());
    StandIn::PropertyRef OuterVariable = Holder.Variable(EPropertyKind::Array, L"Outers");
    OuterVariable.Element(EPropertyKind::Struct).Of(Outer);
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_GuardChild", Guard.GeneratedClass());
    StandIn::BlueprintRef Watcher = Build.Blueprint(L"BP_Watcher", Build.Actor());
    // Watcher names Guard's class only through an object variable, so it does not hold S_Inner and
    // the struct compile below leaves it alone.
    Watcher.Variable(EPropertyKind::Object, L"Watched").Of(Guard.GeneratedClass());
    StandIn::PropertyRef WatcherMood = Watcher.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::InstanceRef Held = Instances.Object(L"Holder1", Holder.GeneratedClass());
    StandIn::InstanceRef ChildPlaced = Instances.Object(L"GuardChild1", Child.GeneratedClass());
    StandIn::InstanceRef Watching = Instances.Object(L"Watcher1", Watcher.GeneratedClass());
    Held.Set(OuterVariable, L"((" + OuterInner + L"=" + InnerText + L"))");
    ChildPlaced.Set(InnerVariable, InnerText);
    // Sleepy is no enumerator of Mood, yet it is written as raw text; it stays only because
    // nothing re-reads this object.
    Watching.Set(WatcherMood, L"Sleepy");

    // The struct the other variable holds is compiled with a member of the new enum: the values of every class that
    // holds it, at any depth, lose it.
    const auto InnerStruct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Inner.Get());
    std::dynamic_pointer_cast<IQCW_UUserDefinedStructEditorData>(InnerStruct->GetEditorData())
        ->GetVariablesDescriptions()[0]
        ->SetSubCategoryObject(Native.Get());
    StandIn::Engine::Get().FinalizeTouchedAsset(InnerStruct);
    // Each holder loses the mood, now of EMood, which cannot read NewEnumerator1, and keeps Count
    // 2: the placed guard, the holder's array two struct levels down, and the child Blueprint's
    // object.
    EXPECT_EQ(Placed.Value(InnerVariable), L"(" + Count + L"=2)");
    EXPECT_EQ(Held.Value(OuterVariable), L"((" + OuterInner + L"=(" + Count + L"=2)))");
    EXPECT_EQ(ChildPlaced.Value(InnerVariable), L"(" + Count + L"=2)");
    EXPECT_EQ(Watching.Value(WatcherMood), L"Sleepy") << "a class that refers to a user of the struct holds none";
}

// A compile re-instances the objects of the compiled class and of its subclasses (their default objects, the objects
// made from them, their data assets), never those of its parent: once the member's type names its enumerators
// otherwise, the value is lost where they hold it and kept where the parent's objects do, until the parent compiles.
TEST_F(StandInAssets, ACompileReadsAgainTheValuesOfTheObjectsOfItsClassAndItsSubclassesOnly)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::EnumRef Native = Build.NativeEnum(L"EMood").Entry(L"Calm").Entry(L"Angry");
    // The item derives from the data asset base, so data assets can be made from it and from its
    // subclasses.
    StandIn::BlueprintRef Item = Build.Blueprint(L"BP_Item", Assets.DataAssetBase());
    StandIn::PropertyRef MoodVariable = Item.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::BlueprintRef Sword = Build.Blueprint(L"BP_Sword", Item.GeneratedClass());
    StandIn::BlueprintRef Blade = Build.Blueprint(L"BP_Blade", Sword.GeneratedClass());
    StandIn::InstanceBuilder Instances(Scenario);
    StandIn::InstanceRef Made = Instances.Object(L"Blade1", Blade.GeneratedClass());
    Instances.Archetype(Made, Blade.GeneratedClass());
    // Six holders at three depths: Item's default object; Sword's default object and a data asset;
    // and Blade's default object, a made object and a data asset. Each gets NewEnumerator1 below.
    const std::vector<std::shared_ptr<IQCW_UObject>> Holders{
        Item.GeneratedClass().Get()->GetDefaultObject(),  Sword.GeneratedClass().Get()->GetDefaultObject(),
        StandIn::Wrap(Assets.DataAsset(L"DA_Sword", Sword.GeneratedClass())),
        Blade.GeneratedClass().Get()->GetDefaultObject(), Made.Get(),
        StandIn::Wrap(Assets.DataAsset(L"DA_Blade", Blade.GeneratedClass()))};
    for (const std::shared_ptr<IQCW_UObject>& Holder : Holders)
    {
        StandIn::SetPropertyValueText(*MoodVariable.Record(), *Holder, L"NewEnumerator1");
    }
    const auto Keeping = [&] {
        Texts Names;
        for (const std::shared_ptr<IQCW_UObject>& Holder : Holders)
        {
            // A holder counts as keeping only if it still holds its own text in the member, not a
            // fallback to the default.
            if (StandIn::OwnPropertyValueText(*MoodVariable.Record(), Holder.get()) != nullptr)
            {
                Names.push_back(Holder->GetName());
            }
        }
        return Names;
    };
    // Retyping the variable on BP_Item changes no value by itself; values are re-read only when a
    // compile runs.
    Item.Get()->GetNewVariables()[0]->GetVarType()->SetPinSubCategoryObject(Native.Get());

    StandIn::Engine::Get().CompileBlueprint(Sword.Get(), CompileOptions::SkipGarbageCollection);
    // Compiling the middle Blueprint drops the value from Sword's and Blade's holders, and only
    // Item's default object still holds it.
    EXPECT_EQ(Keeping(), Texts{L"Default__BP_Item_C"});
    StandIn::Engine::Get().CompileBlueprint(Item.Get(), CompileOptions::SkipGarbageCollection);
    // Compiling the parent then drops the last one, so no holder keeps a value.
    EXPECT_EQ(Keeping(), Texts{});
}

TEST_F(StandInAssets, ACompileKeepsOneMemberOfANameTheInheritedOneWithTheValuesObjectsHeldInTheVariable)
{
    // The guard's parent is to declare its mood and count (the mood of a native enum) but not its label.
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::EnumRef NativeMood = Build.NativeEnum(L"EMood").Entry(L"Calm").Entry(L"Angry");
    StandIn::ClassRef NativeGuard = Build.NativeClass(L"Guard", Build.Actor());
    // The native Mood is of EMood with Calm as its default, which is where the Blueprint's
    // unreadable NewEnumerator1 ends up.
    NativeGuard.Property(EPropertyKind::Enum, L"Mood").Of(NativeMood).Default(L"Calm");
    // The native member is named count in lower case, so the Blueprint's Count merges with it only
    // because the names match ignoring case.
    NativeGuard.Property(EPropertyKind::Int, L"count").Default(L"1");
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    StandIn::PropertyRef MoodVariable = Guard.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::PropertyRef CountVariable = Guard.Variable(EPropertyKind::Int, L"Count");
    StandIn::PropertyRef LabelVariable = Guard.Variable(EPropertyKind::Str, L"Label");
    const std::shared_ptr<IQCW_UObject> DefaultObject = Guard.GeneratedClass().Get()->GetDefaultObject();
    // The default object's 3 is carried into the native count by the compile.
    StandIn::SetPropertyValueText(*CountVariable.Record(), *DefaultObject, L"3");
    StandIn::InstanceBuilder Instances(Scenario);
    StandIn::InstanceRef Placed = Instances.Object(L"Guard1", Guard.GeneratedClass());
    Instances.Archetype(Placed, Guard.GeneratedClass());
    Placed.Set(MoodVariable, L"NewEnumerator1").Set(CountVariable, L"5").Set(LabelVariable, L"\"Gate\"");
    // The other guard already holds a count of its own in the parent's member.
    StandIn::InstanceRef Other = Instances.Object(L"Guard2", Guard.GeneratedClass());
    Instances.Archetype(Other, Guard.GeneratedClass());
    Other.Set(CountVariable, L"7");
    // Guard2 also holds 9 directly in the native count member; after the compile that own value
    // wins over the 7 it held in the Blueprint variable.
    Other.Set(StandIn::PropertyRef(Scenario.Objects, NativeGuard.Record()->FindProperty(L"count")), L"9");
    StandIn::NodeRef GetCount = Guard.EventGraph().VariableGet(L"Count");
    // Lists every member of the guard class, inherited ones included, as native or Blueprint,
    // name=exported value, sorted so that the member order does not matter.
    const auto Members = [&](const std::shared_ptr<IQCW_UObject>& Object) {
        Texts Found;
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             StandIn::Engine::Get().GetProperties(Guard.GeneratedClass().Get(), FieldListFlags::IncludeSuper))
        {
            std::wstring Text;
            Property->ExportText_InContainer(Text, Object, 0);
            Found.push_back((Property->IsNative() ? L"native " : L"Blueprint ") + Property->GetName() + L"=" + Text);
        }
        std::sort(Found.begin(), Found.end());
        return Found;
    };

    // Re-parented, the Blueprint keeps both until it compiles.
    Guard.Get()->SetParentClass(NativeGuard.Get());
    // Before the compile the Blueprint still lists all three variables, the ones that clash with
    // the parent's members included.
    EXPECT_EQ(Guard.Get()->GetNewVariables().size(), 3u);
    StandIn::Engine::Get().CompileBlueprint(Guard.Get(), CompileOptions::SkipGarbageCollection);

    // The parent's members take the place of the variables of their names (which ignore case); each value passes
    // to the parent's member and is read in its type, unless the object holds a value of its own there.
    ASSERT_EQ(Guard.Get()->GetNewVariables().size(), 1u);
    EXPECT_EQ(Guard.Get()->GetNewVariables()[0]->GetVarName(), L"Label");
    // Mood is Calm because EMood cannot read NewEnumerator1 and the native default shows. Count 5
    // passed over, and Label stays a Blueprint member.
    EXPECT_EQ(Members(Placed.Get()), (Texts{L"Blueprint Label=\"Gate\"", L"native Mood=Calm", L"native count=5"}));
    // Guard2 had no label, so it exports empty, and its count is its own native 9.
    EXPECT_EQ(Members(Other.Get()), (Texts{L"Blueprint Label=", L"native Mood=Calm", L"native count=9"}));
    EXPECT_EQ(Members(DefaultObject), (Texts{L"Blueprint Label=", L"native Mood=Calm", L"native count=3"}));
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(GetCount.Get());
    // The getter node made before the compile must still be a variable node that resolves to some
    // member.
    ASSERT_TRUE(Node && Node->GetPropertyForVariable());
    EXPECT_TRUE(Node->GetPropertyForVariable()->IsNative()) << "a node of the variable reads the parent's member";
}

TEST_F(StandInAssets, RemovingAVariableTakesItsMemberWithTheValuesObjectsHeldInItAndLeavesItsNodesUnresolved)
{
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    StandIn::PropertyRef CountVariable = Guard.Variable(EPropertyKind::Int, L"Guard Count");
    StandIn::PropertyRef LabelVariable = Guard.Variable(EPropertyKind::Str, L"Label");
    const std::shared_ptr<IQCW_UObject> DefaultObject = Guard.GeneratedClass().Get()->GetDefaultObject();
    StandIn::SetPropertyValueText(*CountVariable.Record(), *DefaultObject, L"3");
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_GateGuard", Guard.GeneratedClass());
    const std::shared_ptr<IQCW_UObject> ChildDefaults = Gate.GeneratedClass().Get()->GetDefaultObject();
    StandIn::SetPropertyValueText(*CountVariable.Record(), *ChildDefaults, L"4");
    StandIn::InstanceBuilder Instances(Scenario);
    StandIn::InstanceRef Placed = Instances.Object(L"Guard1", Guard.GeneratedClass());
    Instances.Archetype(Placed, Guard.GeneratedClass());
    Placed.Set(CountVariable, L"5").Set(LabelVariable, L"\"Gate\"");
    StandIn::NodeRef GetCount = Guard.EventGraph().VariableGet(L"Guard Count");
    GetCount.Pin(L"Guard Count").LinkTo(Guard.EventGraph().Node(L"Use").In(L"In"));

    // A name the Blueprint has no variable of changes nothing; the editor finds a variable ignoring case.
    StandIn::Engine::Get().RemoveMemberVariable(Guard.Get(), L"Count");
    // The miss leaves both variables in place: names are matched ignoring case, and "Count" is not
    // "Guard Count".
    EXPECT_EQ(Guard.Get()->GetNewVariables().size(), 2u);
    StandIn::Engine::Get().RemoveMemberVariable(Guard.Get(), L"guard count");

    ASSERT_EQ(Guard.Get()->GetNewVariables().size(), 1u);
    EXPECT_EQ(Guard.Get()->GetNewVariables()[0]->GetVarName(), L"Label");
    EXPECT_FALSE(Guard.GeneratedClass().Get()->FindPropertyByName(L"Guard Count"));
    // The editor log records both calls with the name as passed, the call that matched nothing
    // included.
    EXPECT_EQ(Scenario.Editing.LogOf(L"RemoveMemberVariable"),
              (Texts{L"RemoveMemberVariable:BP_Guard=Count", L"RemoveMemberVariable:BP_Guard=guard count"}));
    // The node stays with its links, naming a member that no longer resolves.
    const auto Node = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(GetCount.Get());
    ASSERT_TRUE(Node);
    EXPECT_FALSE(Node->GetPropertyForVariable());
    // LinksOf lists the graph's links as text; the link from the getter's pin to Use.In survives
    // the removal.
    EXPECT_EQ(StandIn::LinksOf(*Guard.Record()), Texts{L"EventGraph: GetGuard Count.Guard Count -> Use.In"});
    // What the objects held in it went with it; their other values stay.
    for (const std::shared_ptr<IQCW_UObject>& Object : {Placed.Get(), DefaultObject, ChildDefaults})
    {
        // The loop covers the placed object, the guard's default object and the child's default
        // object, which held 4.
        EXPECT_EQ(StandIn::OwnPropertyValueText(*CountVariable.Record(), Object.get()), nullptr) << Object->GetName();
    }
    // The label value on the placed object stays where it was.
    EXPECT_EQ(Placed.Value(LabelVariable), L"\"Gate\"");
}

TEST_F(StandInAssets, ReferencersComeFromTheModelledDataAndTheScriptEachOnce)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    StandIn::StructRef Listed = Build.UserStruct(L"S_Listed");
    Listed.Property(EPropertyKind::Map, L"ByName").Element(EPropertyKind::Name);
    // Rebuilds a reference to the map member from its record in order to give the map a value type
    // of Mood.
    StandIn::PropertyRef(Scenario.Objects, Listed.Record()->Properties[0]).Value(EPropertyKind::Byte).Of(Mood);
    StandIn::StructRef Plain = Build.UserStruct(L"S_Plain");
    Plain.Property(EPropertyKind::Int, L"Count");
    Assets.DataTable(L"DT_Listed", Listed);
    Assets.DataTable(L"DT_Plain", Plain).Row(L"A", {{L"Count", L"1"}});
    StandIn::StructRef Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
    StandIn::StructRef Holder = Build.UserStruct(L"S_Holder");
    Holder.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
    Assets.DataTable(L"DT_Payloads", Holder).Row(L"A", {{L"Payload", L"/Game/S_Plain.S_Plain(Count=2)"}});
    Assets.Blackboard(L"BB_Guard").EnumKey(L"Mood", Mood);
    Assets.StateTree(L"ST_Guard").Parameter(L"Mood", Mood.Record(), L"NewEnumerator0");
    const std::shared_ptr<StandIn::GenericAssetRecord> Sound =
        Assets.OtherAsset(L"S_Hum", Assets.EngineClass(L"SoundWave", Build.Object(), L"Engine"), {Mood.Record()});
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    // Adds a Blueprint and the sound asset by hand as referencers of Mood, on top of what the
    // modelled data yields. The sound is also tied to Mood by its own record list.
    Scenario.Editor.AssetReferencers[L"/Game/Mood"] = {Guard.Record(), Sound};

    // S_Hum is named both ways but listed once. DT_Listed reaches Mood only through S_Listed, so
    // it appears under S_Listed instead. DT_Payloads names S_Plain only inside an instanced struct
    // cell.
    EXPECT_EQ(ReferencerNames(L"/Game/Mood"), (Texts{L"S_Listed", L"BB_Guard", L"ST_Guard", L"S_Hum", L"BP_Guard"}));
    EXPECT_EQ(ReferencerNames(L"/Game/S_Listed"), Texts{L"DT_Listed"});
    EXPECT_EQ(ReferencerNames(L"/Game/S_Plain"), (Texts{L"DT_Plain", L"DT_Payloads"}));
    // ReferencerQueries logs each package path asked about, in order, one entry per query made
    // above.
    EXPECT_EQ(Scenario.Assets.ReferencerQueries, (Texts{L"/Game/Mood", L"/Game/S_Listed", L"/Game/S_Plain"}));
}

// A value refers to the struct an instanced struct in it names wherever the value holds it: as a member's default, an
// element, a map's value, or a member of another instanced value; a string that only reads like one names nothing.
TEST_F(StandInAssets, AStructHeldAsAnInstancedStructAtAnyDepthOfAValueIsReferenced)
{
    StandIn::StructRef Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
    StandIn::StructRef Plain = Build.UserStruct(L"S_Plain");
    const std::wstring Count = Plain.Property(EPropertyKind::Int, L"Count").Record()->Name;
    StandIn::StructRef Mount = Build.UserStruct(L"S_Mount");
    const std::wstring Fitting = Mount.Property(EPropertyKind::Struct, L"Fitting").Of(Instanced).Record()->Name;
    const std::wstring Note = Mount.Property(EPropertyKind::Str, L"Note").Record()->Name;
    StandIn::StructRef Cells = Build.UserStruct(L"S_Cells");
    Cells.Property(EPropertyKind::Array, L"List").Element(EPropertyKind::Struct).Of(Instanced);
    StandIn::PropertyRef ByName = Cells.Property(EPropertyKind::Map, L"ByName");
    ByName.Element(EPropertyKind::Name);
    ByName.Value(EPropertyKind::Struct).Of(Instanced);
    Cells.Property(EPropertyKind::Struct, L"Mounted").Of(Instanced);
    const std::wstring PlainValue = L"/Game/S_Plain.S_Plain(" + Count + L"=2)";
    // S_Rest names S_Plain only through a member's default value.
    Build.UserStruct(L"S_Rest").Property(EPropertyKind::Struct, L"Fitting").Of(Instanced).Default(PlainValue);
    Assets.DataTable(L"DT_List", Cells).Row(L"A", {{L"List", L"(" + PlainValue + L")"}});
    Assets.DataTable(L"DT_Map", Cells).Row(L"A", {{L"ByName", L"((Left, " + PlainValue + L"))"}});
    Assets.DataTable(L"DT_Nested", Cells)
        .Row(L"A", {{L"Mounted", L"/Game/S_Mount.S_Mount(" + Fitting + L"=" + PlainValue + L")"}});
    Assets.DataTable(L"DT_Note", Cells)
        .Row(L"A", {{L"Mounted", L"/Game/S_Mount.S_Mount(" + Note + L"=\"" + PlainValue + L"\")"}});
    Assets.StateTree(L"ST_List")
        .Parameter(L"List", Instanced.Record(), L"(" + PlainValue + L")", EPropertyBagContainerType::Array);
    Build.Blueprint(L"BP_List", Build.Actor())
        .Variable(EPropertyKind::Array, L"List", L"(" + PlainValue + L")")
        .Element(EPropertyKind::Struct)
        .Of(Instanced);

    EXPECT_EQ(ReferencerNames(L"/Game/S_Plain"),
              (Texts{L"S_Rest", L"DT_List", L"DT_Map", L"DT_Nested", L"ST_List", L"BP_List"}));
    // DT_Nested and DT_Note both name S_Mount as the instanced type, but only DT_Nested also names
    // S_Plain, inside its Fitting member; DT_Note's copy sits in a string.
    EXPECT_EQ(ReferencerNames(L"/Game/S_Mount"), (Texts{L"DT_Nested", L"DT_Note"}));
}

TEST_F(StandInAssets, ABlueprintRefersToWhatItsClassAndItsGraphsName)
{
    using StandIn::PinTypes;
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    StandIn::StructRef Loot = Build.UserStruct(L"S_Loot");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
    // One Blueprint per way of naming a type: its parent, a variable, a parameter, a node, a pin type, a pin default.
    Build.Blueprint(L"BP_Child", Door.GeneratedClass());
    Build.Blueprint(L"BP_Holder", Build.Actor()).Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    StandIn::BlueprintRef Taker = Build.Blueprint(L"BP_Taker", Build.Actor());
    Taker.GeneratedClass().Function(L"Take").Param(EPropertyKind::Struct, L"Loot").Of(Loot);
    StandIn::BlueprintRef Switcher = Build.Blueprint(L"BP_Switcher", Build.Actor());
    Switcher.EventGraph().EnumNode(L"Switch", StandIn::ENodeKind::SwitchEnum, Mood);
    StandIn::BlueprintRef Caller = Build.Blueprint(L"BP_Caller", Build.Actor());
    Caller.EventGraph().Call(L"OpenIt", Open);
    StandIn::BlueprintRef Dropper = Build.Blueprint(L"BP_Dropper", Build.Actor());
    Dropper.EventGraph().Node(L"Drop").In(L"Loot", PinTypes::Of(L"struct", Loot));
    StandIn::BlueprintRef Spawner = Build.Blueprint(L"BP_Spawner", Build.Actor());
    // The pin's type is only the actor class; the door is named through the pin's default object,
    // and that still counts as a reference.
    Spawner.EventGraph().Node(L"Spawn").In(L"Class", PinTypes::Of(L"class", Build.Actor())).DefaultObject(
        Door.GeneratedClass().Record());

    // Order follows creation: the child names the door as parent, the caller calls its function,
    // and the spawner names it in a pin default. Mood is named by a variable and by a switch node,
    // and S_Loot by a parameter and a pin type.
    EXPECT_EQ(ReferencerNames(L"/Game/BP_Door"), (Texts{L"BP_Child", L"BP_Caller", L"BP_Spawner"}));
    EXPECT_EQ(ReferencerNames(L"/Game/Mood"), (Texts{L"BP_Holder", L"BP_Switcher"}));
    EXPECT_EQ(ReferencerNames(L"/Game/S_Loot"), (Texts{L"BP_Taker", L"BP_Dropper"}));
}

// A level refers to the classes of the actors it places: while it is loaded by its world, and once it is saved and
// closed by its package, from what its file names. Loading it makes its actors anew and reads each saved value into
// the member of that name its class has now, in that member's type: a value no member can read is lost.
TEST_F(StandInAssets, ALevelSavedAndClosedIsListedByItsPackageAndLoadsItsValuesIntoItsClassesAsTheyAreNow)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
    StandIn::EnumRef Native = Build.NativeEnum(L"EMood").Entry(L"Calm").Entry(L"Angry");
    StandIn::BlueprintRef Guard = Build.Blueprint(L"BP_Guard", Build.Actor());
    const StandIn::PropertyRef MoodVariable = Guard.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
    const StandIn::PropertyRef Speed = Guard.Variable(EPropertyKind::Float, L"Walk Speed");
    const StandIn::PropertyRef Health = Guard.Variable(EPropertyKind::Float, L"Health");
    const std::shared_ptr<StandIn::WorldRecord> Keep = Assets.World(L"Keep");
    StandIn::InstanceBuilder Instances(Scenario);
    StandIn::InstanceRef Placed = Instances.ActorIn(Keep, L"Guard1", Guard.GeneratedClass());
    Placed.Set(MoodVariable, L"NewEnumerator1").Set(Speed, L"2.500000").Set(Health, L"80.000000");
    // While it is loaded, the level's world is listed by its name Keep.
    EXPECT_EQ(ReferencerNames(L"/Game/BP_Guard"), Texts{L"Keep"});

    // Saving writes Content/Keep.umap under the project root; unloading drops the live actor,
    // after which the package object is the referencer.
    StandIn::SavePackage(Scenario, L"/Game/Keep");
    StandIn::UnloadPackage(Scenario, L"/Game/Keep");
    EXPECT_TRUE(std::filesystem::exists(Scenario.Project.Root() / "Content/Keep.umap"));
    EXPECT_FALSE(StandIn::Engine::Get().IsValid(Placed.Get()));
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Closed;
    StandIn::Engine::Get().GetAssetReferencers(L"/Game/BP_Guard", Closed);
    ASSERT_EQ(Closed.Num(), 1);
    EXPECT_TRUE(IsA<IQCW_UPackage>(Closed[0].get()));
    // The closed level is listed by its package's path, not by a world name.
    EXPECT_EQ(Closed[0]->GetName(), L"/Game/Keep");

    // While the level is closed the mood takes the native enum, and the speed goes.
    Guard.Get()->GetNewVariables()[0]->GetVarType()->SetPinSubCategoryObject(Native.Get());
    // The record-level removal returns true when it found and removed the variable.
    ASSERT_TRUE(StandIn::RemoveMemberVariable(*Guard.Record(), L"Walk Speed"));
    // Loads the package, then finds the new world and Guard1 by name under the world record's
    // outer. The actor must be a new object, not the one dropped by the unload.
    const auto LoadedGuard = [&] {
        EXPECT_TRUE(StandIn::Engine::Get().LoadPackage(L"/Game/Keep"));
        const std::shared_ptr<StandIn::EngineObject> World =
            Scenario.Objects.FindLiveByName(Keep->Outer.get(), L"Keep");
        const std::shared_ptr<StandIn::EngineObject> Actor =
            World ? Scenario.Objects.FindLiveByName(World.get(), L"Guard1") : nullptr;
        EXPECT_TRUE(Actor && Actor != Placed.Record());
        return StandIn::Wrap(Actor);
    };
    std::shared_ptr<IQCW_UObject> Loaded = LoadedGuard();
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(ReferencerNames(L"/Game/BP_Guard"), Texts{L"Keep"});
    // Health's 80 is read back, and Mood's NewEnumerator1 is lost because EMood cannot read it.
    // Walk Speed's saved value has no member to go into.
    EXPECT_EQ(StandIn::PropertyValueText(*Health.Record(), Loaded.get()), L"80.000000");
    EXPECT_EQ(StandIn::OwnPropertyValueText(*MoodVariable.Record(), Loaded.get()), nullptr);
    EXPECT_FALSE(Guard.GeneratedClass().Record()->FindProperty(L"Walk Speed"));

    // What the class can read comes back after a save and a load; a destroyed actor is no reference.
    StandIn::SetPropertyValueText(*MoodVariable.Record(), *Loaded, L"Angry");
    StandIn::SavePackage(Scenario, L"/Game/Keep");
    StandIn::UnloadPackage(Scenario, L"/Game/Keep");
    Loaded = LoadedGuard();
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(StandIn::PropertyValueText(*MoodVariable.Record(), Loaded.get()), L"Angry");
    // LoadedPackages logs each load, and this is the second load of the same package.
    EXPECT_EQ(Scenario.Assets.LoadedPackages, (Texts{L"/Game/Keep", L"/Game/Keep"}));
    std::dynamic_pointer_cast<IQCW_AActor>(Loaded)->Destroy();
    // Destroying the only placed guard leaves the class with no referencer, although the level is
    // still loaded.
    EXPECT_EQ(ReferencerNames(L"/Game/BP_Guard"), Texts{});
}

// A Blueprint the editor has not loaded: its package refers to its parent's, so the registry lists it among the
// parent's referencers, as its package; nothing of it exists, so the child query does not see it. Loading it reads what
// was saved against the classes as they are now: a node of a variable its parent lost keeps its link and resolves to
// nothing. A level's script Blueprint is part of the level: its world lists what it names, and it is saved and loaded
// with it.
TEST_F(StandInAssets, ABlueprintSavedAndClosedIsListedByItsPackageAndLoadsItsGraphsAgainstItsClassesAsTheyAreNow)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    Door.Variable(EPropertyKind::Float, L"Open Speed");
    StandIn::BlueprintRef Front = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::GraphRef Events = Front.EventGraph();
    Events.VariableGet(L"Open Speed")
        .Pin(L"Open Speed")
        .LinkTo(Events.Node(L"Show").In(L"Value", StandIn::PinTypes::Of(L"real")));
    const std::shared_ptr<StandIn::WorldRecord> Keep = Assets.World(L"Keep");
    // The level script Blueprint belongs to the level and names the front door's class through a
    // variable, so Keep refers to BP_FrontDoor.
    StandIn::BlueprintRef Script = Assets.LevelScript(Keep, Build.Actor());
    Script.Variable(EPropertyKind::Object, L"Front").Of(Front.GeneratedClass());
    EXPECT_EQ(ReferencerNames(L"/Game/BP_Door"), Texts{L"BP_FrontDoor"});
    EXPECT_EQ(ReferencerNames(L"/Game/BP_FrontDoor"), Texts{L"Keep"});

    StandIn::SavePackage(Scenario, L"/Game/Keep");
    StandIn::UnloadPackage(Scenario, L"/Game/Keep");
    // The level is saved and closed first, then the child, so both are closed when the parent
    // loses its variable.
    StandIn::SavePackage(Scenario, L"/Game/BP_FrontDoor");
    StandIn::UnloadPackage(Scenario, L"/Game/BP_FrontDoor");
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Closed;
    StandIn::Engine::Get().GetAssetReferencers(L"/Game/BP_Door", Closed);
    ASSERT_EQ(Closed.Num(), 1);
    EXPECT_TRUE(IsA<IQCW_UPackage>(Closed[0].get()));
    QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> Children;
    StandIn::Engine::Get().GetChildNodes(Door.Get(), Children);
    // GetChildNodes sees only loaded Blueprints, so the closed child yields none.
    EXPECT_EQ(Children.Num(), 0);

    // The parent loses the variable while the child is closed. Loading the level loads the child it imports first.
    ASSERT_TRUE(StandIn::RemoveMemberVariable(*Door.Record(), L"Open Speed"));
    ASSERT_TRUE(StandIn::Engine::Get().LoadPackage(L"/Game/Keep"));
    // The level imports BP_FrontDoor, so that package loads before the level's own.
    EXPECT_EQ(Scenario.Assets.LoadedPackages, (Texts{L"/Game/BP_FrontDoor", L"/Game/Keep"}));
    StandIn::Engine::Get().GetChildNodes(Door.Get(), Children);
    ASSERT_EQ(Children.Num(), 1);
    // The loaded child is a new record, not the one the unload dropped.
    EXPECT_NE(StandIn::RecordOf(*Children[0]), Front.Record().get());
    const auto Loaded = std::static_pointer_cast<StandIn::BlueprintRecord>(StandIn::SharedRecordOf(*Children[0]));
    std::vector<std::wstring> Pins;
    // Gathers each pin as Node.Pin, marked "(orphaned)" if flagged, with its first link's label.
    // Both ends show the link kept, and neither pin is orphaned.
    for (const std::shared_ptr<StandIn::NodeRecord>& Node : Loaded->AllNodes())
    {
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
        {
            Pins.push_back(Pin->Label() + (Pin->bOrphaned ? L" (orphaned)" : L"") +
                           (Pin->LinkedTo.empty() ? L"" : L" -> " + Pin->LinkedTo[0].lock()->Label()));
        }
    }
    EXPECT_EQ(Pins, (Texts{L"GetOpen Speed.Open Speed -> Show.Value", L"Show.Value -> GetOpen Speed.Open Speed"}));
    const auto Get = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(StandIn::Wrap(Loaded->AllNodes().at(0)));
    EXPECT_FALSE(Get->GetPropertyForVariable());
    // The getter resolves to no member, and its pin's type falls back to the wildcard category.
    EXPECT_EQ(Loaded->AllNodes().at(0)->FindPin(L"Open Speed")->Type->Category, L"wildcard");
    const auto World = std::dynamic_pointer_cast<StandIn::WorldRecord>(Scenario.Objects.FindByPath(L"/Game/Keep.Keep"));
    // The world found by path must be a new record, not the one Assets.World made.
    ASSERT_TRUE(World && World != Keep);
    const std::shared_ptr<StandIn::BlueprintRecord> LoadedScript =
        World->PersistentLevel.lock()->LevelScriptBlueprint.lock();
    ASSERT_TRUE(LoadedScript);
    EXPECT_EQ(LoadedScript->PathName(), L"/Game/Keep.Keep:PersistentLevel:Keep");
    // The reloaded script Blueprint sits under the level, and its Front variable points at the
    // reloaded child's generated class, not the closed one.
    EXPECT_EQ(LoadedScript->NewVariables.at(0)->Property.lock()->TypeObject.lock(), Loaded->GeneratedClass.lock());
    EXPECT_EQ(ReferencerNames(L"/Game/BP_FrontDoor"), Texts{L"Keep"});
}

// The asset registry answers from its index; after each kind of change to the model (a reference re-pointed, a node
// removed, an object renamed or moved, a package renamed, a world or a placed actor moved, a placed actor destroyed, a
// level saved and closed, an asset made) it answers what a walk of every object answers, and an object below a renamed
// one is found by its new path.
TEST(StandInReferenceIndex, FollowsEveryChangeOfTheModel)
{
    using StandIn::PinTypes;
    // Each case builds its own scene so that edits do not pile up. The constructor sets up the
    // references listed in Before: Mood from a variable and a switch node, S_Loot from a pin type,
    // S_Plain from a table cell, and the door from its child.
    struct FScene
    {
        StandIn::Scenario Scenario;
        StandIn::Builder Build{Scenario};
        StandIn::AssetBuilder Assets{Scenario};
        StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
        StandIn::StructRef Loot = Build.UserStruct(L"S_Loot");
        StandIn::StructRef Other = Build.UserStruct(L"S_Other");
        StandIn::StructRef Plain = Build.UserStruct(L"S_Plain");
        StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
        StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Child", Door.GeneratedClass());
        StandIn::BlueprintRef Holder = Build.Blueprint(L"BP_Holder", Build.Actor());
        StandIn::BlueprintRef Switcher = Build.Blueprint(L"BP_Switcher", Build.Actor());
        StandIn::BlueprintRef Dropper = Build.Blueprint(L"BP_Dropper", Build.Actor());
        std::shared_ptr<IQCW_UEdGraphNode> Switch;
        std::shared_ptr<IQCW_UEdGraphNode> Drop;

        FScene()
        {
            Holder.Variable(EPropertyKind::Byte, L"Mood").Of(Mood);
            Switch = StandIn::WrapAs<IQCW_UEdGraphNode>(std::static_pointer_cast<StandIn::EngineObject>(
                Switcher.EventGraph().EnumNode(L"Switch", StandIn::ENodeKind::SwitchEnum, Mood).Record()));
            StandIn::NodeRef DropNode = Dropper.EventGraph().Node(L"Drop");
            DropNode.In(L"Loot", PinTypes::Of(L"struct", Loot));
            Drop = StandIn::WrapAs<IQCW_UEdGraphNode>(std::static_pointer_cast<StandIn::EngineObject>(DropNode.Record()));
            StandIn::StructRef Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
            StandIn::StructRef Cell = Build.UserStruct(L"S_Cell");
            Cell.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
            Assets.DataTable(L"DT_Payloads", Cell).Row(L"A", {{L"Payload", L"/Game/S_Plain.S_Plain()"}});
            // Set only after everything above is built, so the construction steps run with the
            // setting as the Scenario made it.
            Scenario.References.bCheckAgainstWalk = false;
        }
    };
    // The paths asked about after each change. /Game/BP_Gate and /Engine/Transient are included so
    // that references moved there show up, and the old paths are still asked to show they empty.
    const Texts Paths = {L"/Game/Mood", L"/Game/S_Loot", L"/Game/S_Other", L"/Game/S_Plain", L"/Game/BP_Door",
                         L"/Game/BP_Gate", L"/Engine/Transient"};
    const std::map<std::wstring, Texts> Before = {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
                                                  {L"/Game/S_Loot", {L"BP_Dropper"}},
                                                  {L"/Game/S_Plain", {L"DT_Payloads"}},
                                                  {L"/Game/BP_Door", {L"BP_Child"}}};
    struct FCase
    {
        const char* Change;
        std::function<void(FScene&)> Edit;
        std::map<std::wstring, Texts> After;
        // An object whose path the change renamed.
        std::function<std::shared_ptr<StandIn::EngineObject>(FScene&)> Renamed;
    };
    const FCase Cases[] = {
        {"a pin type re-pointed",
         [](FScene& Scene) {
             // The Drop node's Loot pin is re-pointed from S_Loot to S_Other, so the dropper moves
             // from one path's list to the other's.
             Scene.Drop->FindPin(L"Loot", 2)
                 ->GetPinType()
                 ->SetPinSubCategoryObject(Scene.Other.Get());
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Other", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         {}},
        {"a parent re-pointed",
         [](FScene& Scene) { Scene.Child.Get()->SetParentClass(Scene.Build.Actor().Get()); },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}}},
         {}},
        {"a node removed",
         [](FScene& Scene) { Scene.Switch->DestroyNode(); },
         {{L"/Game/Mood", {L"BP_Holder"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         {}},
        {"a struct a cell names renamed",
         [](FScene& Scene) { Scene.Plain.Get()->Rename(L"S_Renamed", nullptr, ERenameFlags::None); },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         [](FScene& Scene) { return std::shared_ptr<StandIn::EngineObject>(Scene.Plain.Record()); }},
        {"an enum moved to another package",
         [](FScene& Scene) {
             // Moved under the transient package, the enum's referencers are listed under
             // /Engine/Transient and no longer under /Game/Mood.
             Scene.Mood.Get()->Rename(nullptr, StandIn::Engine::Get().GetTransientPackage(), ERenameFlags::None);
         },
         {{L"/Engine/Transient", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         [](FScene& Scene) { return std::shared_ptr<StandIn::EngineObject>(Scene.Mood.Record()); }},
        {"a package renamed",
         [](FScene& Scene) { Scene.Door.Get()->GetPackage()->Rename(L"/Game/BP_Gate", nullptr, ERenameFlags::None); },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Gate", {L"BP_Child"}}},
         [](FScene& Scene) { return std::shared_ptr<StandIn::EngineObject>(Scene.Door.GeneratedClass().Record()); }},
        // A world the editor makes for its own work, in its transient package, is no asset until it is moved into
        // a package of its own.
        {"a world the editor made moved into a package",
         [](FScene& Scene) {
             IQCW_OstrelEngine& Editor = StandIn::Engine::Get();
             const std::shared_ptr<IQCW_UWorld> Preview =
                 Editor.CreateWorld(7, false, L"Preview", Editor.GetTransientPackage(), true, 5);
             StandIn::InstanceBuilder(Scene.Scenario)
                 .ActorIn(StandIn::SharedRecordOf(*Preview), L"PreviewDoor", Scene.Door.GeneratedClass());
             EXPECT_EQ(Scene.Scenario.References.ReferencingAssets(Scene.Scenario.Objects, L"/Game/BP_Door").size(), 1u);
             // Moving the world into W_Preview makes it an asset, listed under its name Preview.
             Preview->Rename(nullptr, Scene.Build.Package(L"/Game/W_Preview").Get(), ERenameFlags::None);
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child", L"Preview"}}},
         {}},
        {"a placed actor moved to another level",
         [](FScene& Scene) {
             const std::shared_ptr<StandIn::WorldRecord> Keep = Scene.Assets.World(L"W_Keep");
             const std::shared_ptr<StandIn::WorldRecord> Tower = Scene.Assets.World(L"W_Tower");
             const StandIn::InstanceRef Placed =
                 StandIn::InstanceBuilder(Scene.Scenario).ActorIn(Keep, L"KeepDoor", Scene.Door.GeneratedClass());
             // The actor placed in W_Keep adds a second referencer. After the move only W_Tower is
             // listed besides the child, and W_Keep drops out.
             EXPECT_EQ(Scene.Scenario.References.ReferencingAssets(Scene.Scenario.Objects, L"/Game/BP_Door").size(), 2u);
             Placed.Get()->Rename(nullptr, StandIn::Wrap(Tower), ERenameFlags::None);
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child", L"W_Tower"}}},
         {}},
        {"a placed actor destroyed",
         [](FScene& Scene) {
             const StandIn::InstanceRef Placed = StandIn::InstanceBuilder(Scene.Scenario)
                                                     .ActorIn(Scene.Assets.World(L"W_Keep"), L"KeepDoor",
                                                              Scene.Door.GeneratedClass());
             EXPECT_EQ(Scene.Scenario.References.ReferencingAssets(Scene.Scenario.Objects, L"/Game/BP_Door").size(), 2u);
             // Destroying the actor takes W_Keep off the list, leaving the child alone.
             std::dynamic_pointer_cast<IQCW_AActor>(Placed.Get())->Destroy();
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         {}},
        // A level saved and closed is listed by its package, which the editor has not loaded.
        {"a level saved and closed",
         [](FScene& Scene) {
             StandIn::InstanceBuilder(Scene.Scenario)
                 .ActorIn(Scene.Assets.World(L"W_Keep"), L"KeepDoor", Scene.Door.GeneratedClass());
             EXPECT_EQ(Scene.Scenario.References.ReferencingAssets(Scene.Scenario.Objects, L"/Game/BP_Door").size(), 2u);
             StandIn::SavePackage(Scene.Scenario, L"/Game/W_Keep");
             // After the save and unload, the level is listed by its package path rather than by
             // its world's name.
             StandIn::UnloadPackage(Scene.Scenario, L"/Game/W_Keep");
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child", L"/Game/W_Keep"}}},
         {}},
        {"an asset made",
         [](FScene& Scene) {
             // A Blueprint made after the index was built is picked up, and it goes last in Mood's
             // list.
             Scene.Build.Blueprint(L"BP_Late", Scene.Build.Actor()).Variable(EPropertyKind::Byte, L"Mood").Of(Scene.Mood);
         },
         {{L"/Game/Mood", {L"BP_Holder", L"BP_Switcher", L"BP_Late"}},
          {L"/Game/S_Loot", {L"BP_Dropper"}},
          {L"/Game/S_Plain", {L"DT_Payloads"}},
          {L"/Game/BP_Door", {L"BP_Child"}}},
         {}},
    };
    // For each path, asks both the index and a walk of every object and expects the same names in
    // the same order. It keeps only the non-empty answers so that they compare with the expected
    // maps.
    const auto Answers = [&Paths](FScene& Scene) {
        std::map<std::wstring, Texts> Found;
        for (const std::wstring& Path : Paths)
        {
            Texts Indexed;
            for (const std::shared_ptr<StandIn::EngineObject>& Asset :
                 Scene.Scenario.References.ReferencingAssets(Scene.Scenario.Objects, Path))
            {
                Indexed.push_back(Asset->Name);
            }
            Texts Walked;
            for (const std::shared_ptr<StandIn::EngineObject>& Asset :
                 StandIn::ReferencingAssets(Scene.Scenario.Objects, Path))
            {
                Walked.push_back(Asset->Name);
            }
            EXPECT_EQ(Indexed, Walked) << Path;
            if (!Indexed.empty())
            {
                Found[Path] = Indexed;
            }
        }
        return Found;
    };
    for (const FCase& Case : Cases)
    {
        FScene Scene;
        EXPECT_EQ(Answers(Scene), Before) << Case.Change;
        // The renamed object and its old path are taken before the edit. Afterwards the new path
        // must find that same object, and the old one must find nothing.
        const std::shared_ptr<StandIn::EngineObject> Renamed = Case.Renamed ? Case.Renamed(Scene) : nullptr;
        const std::wstring OldPath = Renamed ? Renamed->PathName() : std::wstring();
        Case.Edit(Scene);
        EXPECT_EQ(Answers(Scene), Case.After) << Case.Change;
        if (Renamed)
        {
            EXPECT_EQ(Scene.Scenario.Objects.FindByPath(Renamed->PathName()), Renamed) << Case.Change;
            EXPECT_EQ(Scene.Scenario.Objects.FindByPath(OldPath), nullptr) << Case.Change;
        }
    }
}

TEST_F(StandInAssets, StructDescriptionEditsWaitForTheStructToBeHandedBack)
{
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    StandIn::EnumRef Native = Build.NativeEnum(L"EMood").Entry(L"Calm");
    StandIn::StructRef Row = Build.UserStruct(L"S_Row");
    Row.Property(EPropertyKind::Array, L"Moods").Element(EPropertyKind::Byte).Of(Mood);
    const auto Struct = std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Row.Get());
    const auto EditorData = std::dynamic_pointer_cast<IQCW_UUserDefinedStructEditorData>(Struct->GetEditorData());
    const std::shared_ptr<IQCW_FStructVariableDescription> Moods = EditorData->GetVariablesDescriptions()[0];
    ASSERT_TRUE(Moods->GetSubCategoryObject() == Mood.Get());

    Moods->SetSubCategoryObject(Native.Get());
    Moods->SetDefaultValue(L"(Calm)");
    // Description edits show at once through the editor data.
    EXPECT_TRUE(EditorData->GetVariablesDescriptions()[0]->GetSubCategoryObject() == Native.Get());
    EXPECT_EQ(EditorData->GetVariablesDescriptions()[0]->GetDefaultValue(), L"(Calm)");
    const std::shared_ptr<StandIn::PropertyRecord>& Member = Row.Record()->Properties[0];
    // The member record still has the old enum until the struct is handed back.
    EXPECT_EQ(Member->Inner->TypeObject.lock(), Mood.Record());
    // A table that holds the struct inside its row struct's member.
    StandIn::StructRef Outer = Build.UserStruct(L"S_Outer");
    const std::shared_ptr<StandIn::PropertyRecord> OuterRow = Outer.Property(EPropertyKind::Struct, L"Row")
                                                                  .Of(Row)
                                                                  .Default(L"(" + Member->Name + L"=(NewEnumerator0))")
                                                                  .Record();
    Outer.Property(EPropertyKind::Int, L"Count");
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Outer", Outer);
    Table.Row(L"A", {{L"Row", L"(" + Member->Name + L"=(NewEnumerator0))"}, {L"Count", L"2"}});

    // The hand-back applies the description edits to the member records and re-reads every value
    // that holds the struct.
    StandIn::Engine::Get().FinalizeTouchedAsset(Struct);
    EXPECT_EQ(Member->Inner->TypeObject.lock(), Native.Record());
    EXPECT_EQ(Member->DefaultText, L"(Calm)");
    // DefaultInstanceValue is the value the struct's default instance holds, here read from the
    // new default text.
    EXPECT_EQ(StandIn::DefaultInstanceValue(*Row.Record(), *Member), L"(Calm)");
    // The table and the struct that use it are read again in the new types: the member whose enumerator the new enum
    // lacks is gone; the struct's default text stays as it was written.
    EXPECT_EQ(Table.Get()->GetTableAsString(), L"---,Row,Count\nA,(),2\n");
    EXPECT_EQ(StandIn::DefaultInstanceValue(*Outer.Record(), *OuterRow), L"()");
    EXPECT_EQ(OuterRow->DefaultText, L"(" + Member->Name + L"=(NewEnumerator0))");

    // A map member's value type is described apart from its key's, and waits for the compile too.
    StandIn::PropertyRef ByName = Row.Property(EPropertyKind::Map, L"By Name");
    ByName.Element(EPropertyKind::Name);
    ByName.Value(EPropertyKind::Byte).Of(Mood);
    ByName.Default(L"((Left, NewEnumerator0))");
    const std::shared_ptr<IQCW_FStructVariableDescription> ByNameDescription =
        EditorData->GetVariablesDescriptions()[1];
    // For the map, the key's SubCategoryObject is empty and the value's enum sits in
    // ValueSubCategoryObject. The array member's description has no value type at all.
    EXPECT_FALSE(ByNameDescription->GetSubCategoryObject());
    ASSERT_TRUE(ByNameDescription->GetValueSubCategoryObject() == Mood.Get());
    EXPECT_FALSE(Moods->GetValueSubCategoryObject());
    ByNameDescription->SetValueSubCategoryObject(Native.Get());
    EXPECT_TRUE(ByNameDescription->GetValueSubCategoryObject() == Native.Get());
    // The value type on the record still waits for the hand-back, like the array's element type
    // above.
    EXPECT_EQ(ByName.Record()->Value->TypeObject.lock(), Mood.Record());
    StandIn::Engine::Get().FinalizeTouchedAsset(Struct);
    EXPECT_EQ(ByName.Record()->Value->TypeObject.lock(), Native.Record());
    // A default the new type cannot read is dropped from the default instance.
    EXPECT_EQ(StandIn::DefaultInstanceValue(*Row.Record(), *ByName.Record()), L"");
    // The default text is kept as written, although the default instance could not read it.
    EXPECT_EQ(ByName.Record()->DefaultText, L"((Left, NewEnumerator0))");
}
