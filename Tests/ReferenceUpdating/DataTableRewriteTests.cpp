/*
 * Tests the rewriting of a data table when its row struct, or a type used in its columns, is
 * replaced by a native type. Update only queues the rewrite as a deferred action; Complete runs
 * it. The tests check CSV quoting of cells, a full rewrite that renames a header and keeps every
 * cell, a rollback with collected errors when the host rejects the new columns, an error when no
 * context exists for the row struct, and no rewrite at all when no column uses the type.
 */
#include "ReferenceUpdating/ReferenceUpdatingFixture.h"

#include "ReferenceUpdating/DataTableRewrites.h"
#include "StandInHost/Editor/EditorState.h"

#include <functional>
#include <utility>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// A table of loot rows whose row struct is converted to a native struct.
class DataTableRewriteTest : public ReferenceUpdatingFixture
{
protected:
    // "Shop Notes" carries a space that the native member drops. The Sword cells need quoting (a
    // comma, quotes, a newline), and Shield sets only Count, so its other cells stay empty.
    DataTableRewriteTest()
    {
        Loot = Build.UserStruct(L"S_Loot");
        Loot.Property(EPropertyKind::Int, L"Count");
        Loot.Property(EPropertyKind::Str, L"Label");
        Loot.Property(EPropertyKind::Str, L"Shop Notes");
        Table = Assets.DataTable(L"DT_Loot", Loot);
        Table
            .Row(L"Sword",
                 {{L"Count", L"3"}, {L"Label", L"Sharp, \"old\""}, {L"Shop Notes", L"First line\nsecond line"}})
            .Row(L"Shield", {{L"Count", L"1"}});
    }

    std::wstring ErrorOf(const std::function<void()>& Run)
    {
        return ErrorMessageOf<ReferenceUpdaterException>(Run);
    }
    // The table's rows as the host splits its text.
    std::vector<Texts> Rows() const
    {
        // The first row is the header, led by "---", followed by one row per table row.
        return Context.Engine->GetDataTableRows(Table.Get()->GetTableAsString());
    }

    // Both start as null references and are assigned in the constructor.
    StandIn::StructRef Loot{Scene.Objects, nullptr};
    StandIn::DataTableRef Table{Scene.Objects, nullptr};
};
} // namespace

TEST(QuoteCsvField, QuotesOnlyCellsThatWouldBreakTheRow)
{
    // Cells holding a comma, quote, newline or carriage return are wrapped in quotes, with inner
    // quotes doubled (say "hi" becomes "say ""hi"""). Plain and empty cells pass through
    // unchanged.
    const std::pair<const wchar_t*, const wchar_t*> Cases[] = {
        {L"abc", L"abc"},
        {L"", L""},
        {L"a,b", L"\"a,b\""},
        {L"say \"hi\"", L"\"say \"\"hi\"\"\""},
        {L"two\nlines", L"\"two\nlines\""},
        {L"carriage\rreturn", L"\"carriage\rreturn\""},
    };
    for (const auto& [Field, Quoted] : Cases)
    {
        EXPECT_EQ(QuoteCsvField(Field), Quoted) << Field;
    }
}

TEST_F(DataTableRewriteTest, TheRowStructRewriteKeepsEveryCellOfEveryRow)
{
    StandIn::StructRef Native = Build.NativeStruct(L"Loot");
    Native.Property(EPropertyKind::Int, L"Count");
    Native.Property(EPropertyKind::Str, L"Label");
    Native.Property(EPropertyKind::Str, L"ShopNotes");
    FillStruct(Loot, true);

    // Update only queues the rewrite; Complete runs the queued actions, and the checks below
    // follow it.
    Update(Table.Get(), Field(Loot.Get()), Field(Native.Get()));
    Complete();

    EXPECT_EQ(Table.Get()->GetRowStruct()->GetPathName(), L"/Script/Game.Loot");
    EXPECT_EQ(Rows(), (std::vector<Texts>{{L"---", L"Count", L"Label", L"ShopNotes"},
                                          {L"Sword", L"3", L"Sharp, \"old\"", L"First line\nsecond line"},
                                          {L"Shield", L"1", L"", L""}}));
    EXPECT_TRUE(IsDirty(Table.Record()));
    EXPECT_EQ(Scene.Assets.ModifiedDataTables, Texts{L"/Game/DT_Loot.DT_Loot"});
}

// Two columns name no member of the native struct. The host's errors are joined into one message,
// and the table must return to its old row struct and rows, neither dirty nor listed as modified.
TEST_F(DataTableRewriteTest, ATableTheHostCannotRecreateIsPutBackAndTheProblemsRaised)
{
    // The native struct lacks two of the members.
    StandIn::StructRef Native = Build.NativeStruct(L"Loot");
    Native.Property(EPropertyKind::Int, L"Count");
    FillStruct(Loot, true);
    const std::vector<Texts> Before = Rows();

    Update(Table.Get(), Field(Loot.Get()), Field(Native.Get()));
    EXPECT_EQ(ErrorOf([&] { Complete(); }),
              L"Creating a data table returned errors, Column 'Label' names no member of Loot.\n"
              L"Column 'ShopNotes' names no member of Loot.\n"
              L"The data table /Game/DT_Loot.DT_Loot was put back as it was before the run.");

    EXPECT_EQ(Table.Get()->GetRowStruct()->GetName(), L"S_Loot");
    EXPECT_EQ(Rows(), Before);
    EXPECT_FALSE(IsDirty(Table.Record()));
    EXPECT_TRUE(Scene.Assets.ModifiedDataTables.empty());
}

// Without FillStruct no context exists for S_Loot, so the rewrite fails before any rows are
// cleared.
TEST_F(DataTableRewriteTest, ARowStructWithoutAContextIsAnError)
{
    StandIn::StructRef Native = Build.NativeStruct(L"Loot");
    Update(Table.Get(), Field(Loot.Get()), Field(Native.Get()));
    EXPECT_EQ(ErrorOf([&] { Complete(); }), L"Can't find manager for row struct, S_Loot");
    EXPECT_TRUE(Edits(L"ClearRows:").empty());
}

TEST_F(DataTableRewriteTest, TablesWithoutColumnsOfTheTypeAreNotRecreated)
{
    // Neither an enum column of the converted enum nor an instanced-struct column: both rewrites stop early.
    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0");
    StandIn::EnumRef NativeMood = Build.NativeEnum(L"EMood").Entry(L"Calm");
    StandIn::StructRef Gem = Build.UserStruct(L"S_Gem");
    StandIn::StructRef NativeGem = Build.NativeStruct(L"Gem");
    FillStruct(Gem);

    Update(Table.Get(), Field(Mood.Get()), Field(NativeMood.Get()));
    Update(Table.Get(), Field(Gem.Get()), Field(NativeGem.Get()));
    // Each Update queues one action even though neither type is used by the table; both must
    // finish without clearing rows.
    ASSERT_EQ(Context.DeferredActions.Num(), 2);
    Complete();

    EXPECT_TRUE(Edits(L"ClearRows:").empty());
    EXPECT_TRUE(Scene.Assets.ModifiedDataTables.empty());
}
