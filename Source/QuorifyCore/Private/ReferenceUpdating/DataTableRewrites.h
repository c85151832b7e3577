#pragma once

// The rewrites of a data table's rows that a reference update queues for the end of the run: the table is taken as
// CSV text, split into rows of cells by the host, rewritten for the native type, joined again and re-created from the
// new text. A re-creation the host reports problems for puts the table back as it was before the rewrite and raises
// ReferenceUpdaterException with the problems.

#include "Host/QCW_Fwd.h"

#include <memory>
#include <string>

namespace Quorify
{
class ConversionContextManager;

// The row struct is the converted struct: the header's authored member names become the native names and the table
// takes the replacement struct as its row struct.
void RewriteTableForRowStruct(const std::shared_ptr<IQCW_UDataTable>& Table,
                              const std::shared_ptr<IQCW_UUserDefinedStruct>& RowStruct,
                              const std::shared_ptr<IQCW_UField>& ReplacementType,
                              const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine);

// The converted type is an enum of the row struct: cells of the columns typed with the replacement enum are renamed
// by value. TableData is the table's text when the rewrite was queued.
void RewriteTableEnumValues(const std::shared_ptr<IQCW_UDataTable>& Table,
                            const std::shared_ptr<IQCW_UScriptStruct>& RowStruct,
                            const std::shared_ptr<const IQCW_UUserDefinedEnum>& ReferencedEnum,
                            const std::shared_ptr<IQCW_UEnum>& ReplacementEnum, IQCW_OstrelEngine* Engine,
                            const std::wstring& TableData);

// The converted struct is stored in instanced-struct cells: its path and its member names become the native ones.
void RewriteInstancedStructColumns(const std::shared_ptr<IQCW_UDataTable>& Table,
                                   const std::shared_ptr<const IQCW_UUserDefinedStruct>& ReferencedStruct,
                                   const std::shared_ptr<IQCW_UField>& ReplacementType,
                                   const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine);

// One CSV cell: unchanged unless it holds a comma, a double quote or a line break; then wrapped in double quotes with
// every double quote doubled.
std::wstring QuoteCsvField(const std::wstring& Field);
} // namespace Quorify
