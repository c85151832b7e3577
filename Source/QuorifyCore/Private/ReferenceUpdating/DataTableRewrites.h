#pragma once

// The rewrites of a data table's rows that a reference update queues for the end of the run: the table is taken as
// CSV text, split into rows of cells by the host, rewritten for the native types, joined again and re-created from
// the new text. Every rewrite of one table in a run starts from the table's text as it was before the run first
// changed it and applies every rewrite queued for that table, so the rewrites compose in any order and a cell the
// editor lost in the meantime (a struct compiled with a member's new type) is taken back from that text. A
// re-creation the host reports problems for puts the table back as it was before the run and raises
// ReferenceUpdaterException naming the table, the problems and every cell the put-back could not restore.

#include "Host/QCW_Fwd.h"
#include "ValuePass/ValueTypeRewrite.h"

#include <memory>
#include <string>

namespace Quorify
{
struct QuorificationContext;

// A data table as it was before the run changed it: its row struct and its text.
struct FDataTableSnapshot
{
    std::shared_ptr<IQCW_UScriptStruct> RowStruct;
    std::wstring Text;
};
FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table);

// Queues Rewrite of Table on the context, to run with the context's deferred actions. The first rewrite queued for a
// table in a run takes the table's snapshot; later ones for the same table (by host identity) share it.
void QueueDataTableRewrite(QuorificationContext& Context, const std::shared_ptr<IQCW_UDataTable>& Table,
                           FValueTypeRewrite Rewrite);

// One CSV cell: unchanged unless it holds a comma, a double quote or a line break; then wrapped in double quotes with
// every double quote doubled.
std::wstring QuoteCsvField(const std::wstring& Field);
} // namespace Quorify
