/*
 * Converts between CSV text and rows of cells. SplitCsvText walks the text with one position that
 * it shares with ReadCell. ReadCell consumes one cell and stops on the character that ends it, so
 * the outer loop decides whether a comma continues the row or a line break ends it. WriteCsvText
 * quotes only the cells that NeedsQuotes flags, doubling any quotes inside them.
 */
#include "StandInHost/Objects/CsvText.h"

namespace StandIn
{
namespace
{
bool NeedsQuotes(const std::wstring& Cell)
{
    // Spaces at either end also force quotes; ReadCell keeps such spaces whether or not the cell
    // is quoted.
    return Cell.find_first_of(L",\"\r\n") != std::wstring::npos ||
           (!Cell.empty() && (Cell.front() == L' ' || Cell.back() == L' '));
}

// Reads one cell starting at Position; leaves Position on the separator or line break that ends it.
std::wstring ReadCell(const std::wstring& Text, std::size_t& Position)
{
    std::wstring Cell;
    if (Position < Text.size() && Text[Position] == L'"')
    {
        ++Position;
        while (Position < Text.size())
        {
            // Inside quotes, commas and line breaks are plain characters.
            if (Text[Position] != L'"')
            {
                Cell += Text[Position++];
            }
            else if (Position + 1 < Text.size() && Text[Position + 1] == L'"')
            {
                // A doubled quote stands for one quote: "a""b" reads as a"b.
                Cell += L'"';
                Position += 2;
            }
            else
            {
                // A single quote closes the quoted part; anything after it is still appended by
                // the loop below.
                ++Position;
                break;
            }
        }
    }
    // Text after a closing quote, or an unquoted cell, runs to the next separator.
    while (Position < Text.size() && Text[Position] != L',' && Text[Position] != L'\n' && Text[Position] != L'\r')
    {
        // Example: "ab"c,d gives abc as the first cell, with Position left on the comma.
        Cell += Text[Position++];
    }
    return Cell;
}
} // namespace

CsvRows SplitCsvText(const std::wstring& Text)
{
    CsvRows Rows;
    std::size_t Position = 0;
    while (Position < Text.size())
    {
        // Line breaks between rows are skipped, so "\r\n" and blank lines make no empty rows.
        if (Text[Position] == L'\n' || Text[Position] == L'\r')
        {
            ++Position;
            continue;
        }
        std::vector<std::wstring>& Row = Rows.emplace_back();
        while (true)
        {
            // A line "," gives two empty cells, and a trailing comma gives a trailing empty cell.
            Row.push_back(ReadCell(Text, Position));
            if (Position < Text.size() && Text[Position] == L',')
            {
                ++Position;
                continue;
            }
            break;
        }
    }
    return Rows;
}

std::wstring WriteCsvText(const CsvRows& Rows)
{
    std::wstring Text;
    for (const std::vector<std::wstring>& Row : Rows)
    {
        for (std::size_t Index = 0; Index < Row.size(); ++Index)
        {
            if (Index > 0)
            {
                Text += L',';
            }
            if (!NeedsQuotes(Row[Index]))
            {
                Text += Row[Index];
                continue;
            }
            Text += L'"';
            for (const wchar_t Character : Row[Index])
            {
                // Example: the cell say "hi" is written as "say ""hi""".
                Text += Character == L'"' ? std::wstring(L"\"\"") : std::wstring(1, Character);
            }
            Text += L'"';
        }
        // A row with no cells, or with a single empty cell, writes a bare line break, which
        // SplitCsvText skips on reading.
        Text += L'\n';
    }
    return Text;
}
} // namespace StandIn
