#pragma once

// The rewrites of a data table's rows that a reference update queues for the end of the run: the table is taken as
// CSV text, split into rows of cells by the host, rewritten for the native type, joined again and re-created from the
// new text. Each rewrite starts from the table as it is when the rewrite runs, so several rewrites of one table in a
// run compose in any order. A re-creation the host reports problems for puts the table back as it was before the run
// and raises ReferenceUpdaterException naming the table, the problems and every cell the put-back could not restore.

#include "Host/QCW_Fwd.h"

#include <memory>
#include <string>

namespace Quorify
{
class ConversionContextManager;

// A data table as it was before the run changed it: its row struct and its text. Every rewrite of a table is queued
// before any of them runs, so each takes this when it is queued.
struct FDataTableSnapshot
{
    std::shared_ptr<IQCW_UScriptStruct> RowStruct;
    std::wstring Text;
};
FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table);

// The row struct is the converted struct: the header's authored member names become the native names and the table
// takes the replacement struct as its row struct.
void RewriteTableForRowStruct(const std::shared_ptr<IQCW_UDataTable>& Table,
                              const std::shared_ptr<IQCW_UUserDefinedStruct>& RowStruct,
                              const std::shared_ptr<IQCW_UField>& ReplacementType,
                              const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine,
                              const FDataTableSnapshot& Before);

// The converted type is an enum of the row struct: cells of the columns the table's row struct types with the
// replacement enum are renamed by value, from what they held before the run.
void RewriteTableEnumValues(const std::shared_ptr<IQCW_UDataTable>& Table,
                            const std::shared_ptr<const IQCW_UUserDefinedEnum>& ReferencedEnum,
                            const std::shared_ptr<IQCW_UEnum>& ReplacementEnum, IQCW_OstrelEngine* Engine,
                            const FDataTableSnapshot& Before);

// The converted struct is stored in instanced-struct cells: its path and its member names become the native ones.
void RewriteInstancedStructColumns(const std::shared_ptr<IQCW_UDataTable>& Table,
                                   const std::shared_ptr<const IQCW_UUserDefinedStruct>& ReferencedStruct,
                                   const std::shared_ptr<IQCW_UField>& ReplacementType,
                                   const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine,
                                   const FDataTableSnapshot& Before);

// One CSV cell: unchanged unless it holds a comma, a double quote or a line break; then wrapped in double quotes with
// every double quote doubled.
std::wstring QuoteCsvField(const std::wstring& Field);
} // namespace Quorify
