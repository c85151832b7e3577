// Rewriting a data table's rows for the converted types: its row struct and every enum and struct value it holds.

#include "ReferenceUpdating/DataTableRewrites.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"
#include "RunState/QuorificationContext.h"
#include "ValuePass/ValueTextRewriter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
using FRows = std::vector<std::vector<std::wstring>>;

std::wstring JoinRows(const FRows& Rows)
{
    std::wstring Text;
    for (std::size_t Row = 0; Row < Rows.size(); ++Row)
    {
        if (Row > 0)
        {
            Text += L'\n';
        }
        for (std::size_t Cell = 0; Cell < Rows[Row].size(); ++Cell)
        {
            if (Cell > 0)
            {
                Text += L',';
            }
            Text += QuoteCsvField(Rows[Row][Cell]);
        }
    }
    return Text;
}

// The index of the first header cell equal to Name, or -1.
int32_t HeaderIndexOf(const FRows& Rows, const std::wstring& Name)
{
    if (Rows.empty())
    {
        return -1;
    }
    const auto Found = std::find(Rows[0].begin(), Rows[0].end(), Name);
    return Found == Rows[0].end() ? -1 : static_cast<int32_t>(Found - Rows[0].begin());
}

// Each problem text followed by a line break.
std::wstring ProblemLines(const QRFY_TArray<QRFY_FString>& Problems)
{
    std::wstring Lines;
    for (const QRFY_FString& Problem : Problems)
    {
        Lines += Problem.GetData() + L"\n";
    }
    return Lines;
}

// The cells of the Before text that the After text no longer holds, named by row and column: the first column is the
// row's name, every other column is found by its header. A row that is gone is named as a whole.
std::vector<std::wstring> LostCells(IQCW_OstrelEngine& Engine, const std::wstring& Before, const std::wstring& After)
{
    const FRows BeforeRows = Engine.GetDataTableRows(Before);
    const FRows AfterRows = Engine.GetDataTableRows(After);
    std::vector<std::wstring> Lost;
    if (BeforeRows.empty())
    {
        return Lost;
    }
    const std::vector<std::wstring>& Header = BeforeRows[0];
    for (std::size_t Row = 1; Row < BeforeRows.size(); ++Row)
    {
        const std::vector<std::wstring>& Cells = BeforeRows[Row];
        if (Cells.empty())
        {
            continue;
        }
        const auto Kept = std::find_if(AfterRows.begin() + (AfterRows.empty() ? 0 : 1), AfterRows.end(),
                                       [&](const std::vector<std::wstring>& Candidate) {
                                           return !Candidate.empty() && Candidate[0] == Cells[0];
                                       });
        if (Kept == AfterRows.end())
        {
            Lost.push_back(L"row '" + Cells[0] + L"' (the whole row)");
            continue;
        }
        for (std::size_t Column = 1; Column < Cells.size() && Column < Header.size(); ++Column)
        {
            const int32_t KeptColumn = HeaderIndexOf(AfterRows, Header[Column]);
            const bool bKept = KeptColumn != -1 && static_cast<std::size_t>(KeptColumn) < Kept->size() &&
                               (*Kept)[static_cast<std::size_t>(KeptColumn)] == Cells[Column];
            if (!bKept)
            {
                Lost.push_back(L"row '" + Cells[0] + L"' column '" + Header[Column] + L"' (was '" + Cells[Column] +
                               L"')");
            }
        }
    }
    return Lost;
}

// Re-creates the table as it was before the run and says how that went: which problems the host reported and which
// cells it could not take back.
std::wstring PutBack(IQCW_OstrelEngine& Engine, IQCW_UDataTable& Table, const FDataTableSnapshot& Before)
{
    Table.ClearRows();
    if (!(Table.GetRowStruct() == Before.RowStruct))
    {
        Table.SetRowStruct(Before.RowStruct);
    }
    QRFY_TArray<QRFY_FString> Problems;
    Table.CreateTableFromCsvText(Problems, Before.Text);
    const std::vector<std::wstring> Lost = LostCells(Engine, Before.Text, Table.GetTableAsString());
    const std::wstring Name = Table.GetPathName();
    if (Problems.IsEmpty() && Lost.empty())
    {
        return L"The data table " + Name + L" was put back as it was before the run.";
    }
    std::wstring Report;
    if (!Problems.IsEmpty())
    {
        Report += L"Putting the data table " + Name + L" back as it was before the run returned errors too, " +
                  ProblemLines(Problems);
    }
    if (!Lost.empty())
    {
        Report += L"These cells of the data table " + Name + L" lost what they held before the run: ";
        for (std::size_t Index = 0; Index < Lost.size(); ++Index)
        {
            Report += (Index == 0 ? L"" : L", ") + Lost[Index];
        }
        Report += L".";
    }
    return Report;
}

// The common end of every rewrite: the table is emptied, given NewRowStruct when there is one, and re-created from
// the rows. When the host reports problems, the table is put back as it was before the run and the problems of both
// re-creations are raised, with every cell the put-back lost.
void WriteBack(IQCW_OstrelEngine& Engine, const std::shared_ptr<IQCW_UDataTable>& Table, const FRows& Rows,
               const std::shared_ptr<IQCW_UScriptStruct>* NewRowStruct, const FDataTableSnapshot& Before)
{
    const std::wstring NewCsvContent = JoinRows(Rows);
    Table->ClearRows();
    if (NewRowStruct != nullptr)
    {
        Table->SetRowStruct(*NewRowStruct);
    }
    QRFY_TArray<QRFY_FString> Errors;
    Table->CreateTableFromCsvText(Errors, NewCsvContent);
    if (!Errors.IsEmpty())
    {
        const std::wstring Message =
            L"Creating a data table returned errors, " + ProblemLines(Errors) + PutBack(Engine, *Table, Before);
        ReportAndThrow<ReferenceUpdaterException>(L"%s", Message.c_str());
    }
    Table->MarkPackageDirty();
    Engine.MarkDataTableModified(Table);
}

// The rewrites of one table in a run: the table, its snapshot taken when the first of them was queued, and every
// rewrite queued for it, in queue order.
struct FDataTableRewritePlan
{
    std::shared_ptr<IQCW_UDataTable> Table;
    FDataTableSnapshot Before;
    std::vector<FValueTypeRewrite> Rewrites;
};

// The struct context of a row-struct rewrite's struct, or null.
const StructConversionContext* RowStructContextOf(const FValueTypeRewrite& Rewrite)
{
    const auto RowStruct = std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Rewrite.Referenced);
    return RowStruct && Rewrite.Manager ? Rewrite.Manager->GetContextForStruct(*RowStruct) : nullptr;
}

// Runs the rewrite at Index of the plan. Whichever rewrite of a table runs, it builds the rows from the snapshot with
// every rewrite of the plan applied, so a cell another rewrite owns is right even before that rewrite has run, and
// a cell the editor lost since the snapshot is taken back. It re-creates the table when it has anything to change:
// the row struct always; an enum or struct when a column's type holds its native type (or an instanced-struct cell
// holds the converted struct).
void RunRewrite(IQCW_OstrelEngine& Engine, const FDataTableRewritePlan& Plan, std::size_t Index)
{
    using EKind = FValueTypeRewrite::EKind;
    const FValueTypeRewrite& Own = Plan.Rewrites[Index];
    // The row struct's rewrite gives the header's names and the row struct the rows are written for.
    const auto RowRewrite =
        std::find_if(Plan.Rewrites.begin(), Plan.Rewrites.end(),
                     [](const FValueTypeRewrite& Rewrite) { return Rewrite.Kind == EKind::RowStruct; });
    const StructConversionContext* RowContext =
        RowRewrite == Plan.Rewrites.end() ? nullptr : RowStructContextOf(*RowRewrite);
    if (Own.Kind == EKind::RowStruct && RowContext == nullptr)
    {
        ReportAndThrow<ReferenceUpdaterException>(L"Can't find manager for row struct, %s",
                                                  Own.Referenced->GetName().c_str());
    }
    const std::shared_ptr<IQCW_UScriptStruct> NativeRowStruct =
        RowContext ? std::dynamic_pointer_cast<IQCW_UScriptStruct>(RowRewrite->Replacement) : nullptr;
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = RowContext ? NativeRowStruct : Plan.Table->GetRowStruct();

    FRows Rows = Engine.GetDataTableRows(Plan.Before.Text);
    if (Own.Kind != EKind::RowStruct && (!RowStruct || Rows.empty()))
    {
        return;
    }
    if (RowContext != nullptr && !Rows.empty())
    {
        for (std::wstring& Cell : Rows[0])
        {
            const FieldConversionContext* Field = RowContext->Fields.FindByPredicate(
                [&Cell](const FieldConversionContext& Candidate) { return Candidate.AuthoredName.GetData() == Cell; });
            if (Field != nullptr)
            {
                Cell = Field->QuorifiedName.GetData();
            }
        }
    }

    FValueTextRewriter Values(Engine, Plan.Rewrites);
    bool bOwnsCells = false;
    if (RowStruct && !Rows.empty())
    {
        // The member each column holds, for the columns whose values may change; a later member of the same name
        // takes the column.
        std::vector<std::shared_ptr<IQCW_FProperty>> Columns(Rows[0].size());
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(RowStruct, FieldListFlags::AllMembers))
        {
            const int32_t Column = HeaderIndexOf(Rows, Property->GetAuthoredName());
            if (Column > 0 && Values.MayChange(*Property))
            {
                Columns[static_cast<std::size_t>(Column)] = Property;
                bOwnsCells = bOwnsCells || Values.Holds(*Property, Index);
            }
        }
        for (std::size_t Row = 1; Row < Rows.size(); ++Row)
        {
            for (std::size_t Column = 1; Column < Rows[Row].size() && Column < Columns.size(); ++Column)
            {
                if (Columns[Column])
                {
                    Rows[Row][Column] = Values.Rewrite(*Columns[Column], Rows[Row][Column]);
                }
            }
        }
        bOwnsCells = bOwnsCells || Values.Changed(Index);
    }
    if (Own.Kind != EKind::RowStruct && !bOwnsCells)
    {
        return;
    }
    WriteBack(Engine, Plan.Table, Rows, RowContext ? &NativeRowStruct : nullptr, Plan.Before);
}

// One rewrite of a plan, as the deferred action that runs it; the queue finds a table's plan by the table.
struct FDataTableRewriteAction
{
    std::shared_ptr<FDataTableRewritePlan> Plan;
    std::size_t Index = 0;
    IQCW_OstrelEngine* Engine = nullptr;

    void operator()() const { RunRewrite(*Engine, *Plan, Index); }
};
} // namespace

FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table)
{
    return FDataTableSnapshot{Table.GetRowStruct(), Table.GetTableAsString()};
}

void QueueDataTableRewrite(QuorificationContext& Context, const std::shared_ptr<IQCW_UDataTable>& Table,
                           FValueTypeRewrite Rewrite)
{
    std::shared_ptr<FDataTableRewritePlan> Plan = Context.DeferredActions.FindPlan<FDataTableRewritePlan>(Table);
    if (!Plan)
    {
        Plan = std::make_shared<FDataTableRewritePlan>(FDataTableRewritePlan{Table, TakeDataTableSnapshot(*Table), {}});
    }
    Plan->Rewrites.push_back(std::move(Rewrite));
    Context.DeferredActions.AddWithPlan(Table, Plan,
                                        FDataTableRewriteAction{Plan, Plan->Rewrites.size() - 1, Context.Engine.get()});
}

std::wstring QuoteCsvField(const std::wstring& Field)
{
    if (Field.find_first_of(L",\"\n\r") == std::wstring::npos)
    {
        return Field;
    }
    std::wstring Quoted = L"\"";
    for (const wchar_t Character : Field)
    {
        Quoted += Character;
        if (Character == L'"')
        {
            Quoted += L'"';
        }
    }
    return Quoted + L"\"";
}
} // namespace Quorify
