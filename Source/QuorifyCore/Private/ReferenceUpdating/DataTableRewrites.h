#pragma once

// The rewrites of a data table's rows that a reference update queues for the end of the run: the table is taken as
// CSV text, split into rows of cells by the host, rewritten for the native types, joined again and re-created from
// the new text. Every rewrite of one table in a run starts from the table's text as it was before the run first
// changed it and applies every rewrite queued for that table, so the rewrites compose in any order and a cell the
// editor lost in the meantime (a struct compiled with a member's new type) is taken back from that text. A
// re-creation the host reports problems for puts the table back as it was before the run and raises
// ReferenceUpdaterException naming the table, the problems and every cell the put-back could not restore.

#include "Host/QCW_Fwd.h"

#include <memory>
#include <string>

namespace Quorify
{
class ConversionContextManager;
struct QuorificationContext;

// A data table as it was before the run changed it: its row struct and its text.
struct FDataTableSnapshot
{
    std::shared_ptr<IQCW_UScriptStruct> RowStruct;
    std::wstring Text;
};
FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table);

// What one converted type asks of a table's rows.
struct FDataTableRewrite
{
    enum class EKind
    {
        // The row struct is the converted struct: the header's authored member names become the native names and
        // the table takes the replacement struct as its row struct.
        RowStruct,
        // The converted type is an enum: every value of it the rows hold (a column, an element of an array or a
        // set, a key or a value of a map, a member of a struct value, at any depth) is renamed by value.
        EnumValues,
        // The converted type is a struct that is not the row struct: every value of it the rows hold (a column, a
        // container element, a member of a struct value, at any depth) names the native members, and an
        // instanced-struct cell that holds it names the native struct and its members.
        StructValues,
    };

    EKind Kind = EKind::RowStruct;
    // The converted type: the user-defined row struct, enum or struct.
    std::shared_ptr<const IQCW_UObject> Referenced;
    std::shared_ptr<IQCW_UField> Replacement;
    // The run's registry (for the member names of a struct); it outlives the run's deferred actions.
    const ConversionContextManager* Manager = nullptr;
};

// Queues Rewrite of Table on the context, to run with the context's deferred actions. The first rewrite queued for a
// table in a run takes the table's snapshot; later ones for the same table (by host identity) share it.
void QueueDataTableRewrite(QuorificationContext& Context, const std::shared_ptr<IQCW_UDataTable>& Table,
                           FDataTableRewrite Rewrite);

// One CSV cell: unchanged unless it holds a comma, a double quote or a line break; then wrapped in double quotes with
// every double quote doubled.
std::wstring QuoteCsvField(const std::wstring& Field);
} // namespace Quorify
