#pragma once

// CSV text as the editor reads and writes data tables: cells separated by commas, rows by line breaks; a cell in
// double quotes may hold commas, line breaks and doubled double quotes.

#include <string>
#include <vector>

namespace StandIn
{
using CsvRows = std::vector<std::vector<std::wstring>>;

// The rows of the text, each a list of cells with their quoting removed. Rows end at "\n", "\r\n" or "\r" outside
// quotes; empty lines are skipped. An unterminated quote runs to the end of the text.
CsvRows SplitCsvText(const std::wstring& Text);

// The rows as CSV text: one line per row, "\n" after each; a cell is quoted when it holds a comma, a double quote
// or a line break, or starts or ends with a space.
std::wstring WriteCsvText(const CsvRows& Rows);
} // namespace StandIn
