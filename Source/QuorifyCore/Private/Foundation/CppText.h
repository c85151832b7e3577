#pragma once

// Asset text made safe for generated C++: string literals, metadata values and comments that no text of an asset can
// break out of. Every room that writes asset text into code (settings, contexts, code generation) takes it from here.

#include "QRFY_FString.h"

#include <string>

namespace Quorify::CppText
{
// --- String literals ------------------------------------------------------------------------------------------------

// Raw text for a C++ string literal (TEXT("..."), L"..."): QRFY_FString::ReplaceCharsWithEscapesInline on a copy
// (backslash, line feed, carriage return, tab, double quote and single quote get their backslash forms; other control
// characters stay as they are).
QRFY_FString StringLiteral(const QRFY_FString& Raw);

// Text escaped for the inside of a C++ string literal as default values are: backslash, double quote, tab, line feed
// and carriage return get their backslash forms, every other control character an octal escape.
QRFY_FString EscapeForStringLiteral(const QRFY_FString& Text);

// Text with every raw control character written as its escape (as EscapeForStringLiteral writes it) and everything
// else as it is, so that a literal keeps its quotes and escapes. A backslash right before a control character, which
// escapes nothing C++ knows, stands for itself.
QRFY_FString EscapeControlCharacters(const QRFY_FString& Text);

// True when Text is exactly one C++ string literal: it starts and ends with a double quote, every double quote
// between them is escaped, the closing one is not, and no control character (a line break, a NUL ...) stands in it
// raw.
bool IsCompleteStringLiteral(const std::wstring& Text);

// --- Metadata values ------------------------------------------------------------------------------------------------

// What becomes of the line breaks of a metadata value.
enum class EMetadataLineBreaks
{
    // Line feeds are removed; a carriage return is escaped with the rest (the contexts' metadata entries, display
    // names and enumerator texts).
    DropLineFeeds,
    // Carriage returns and line feeds are removed (node comments turned into tooltips).
    Drop,
    // Each line break (CR LF, CR or LF) becomes a blank, so that words stay apart (tooltips written by the emitters).
    Blank
};
// Raw text for a metadata value written between double quotes: its line breaks treated as asked, the rest escaped as
// StringLiteral escapes.
QRFY_FString MetadataValue(const QRFY_FString& Raw, EMetadataLineBreaks LineBreaks);

// --- Comments -------------------------------------------------------------------------------------------------------

// Text with every line break (CR LF, CR or LF) replaced by Replacement.
QRFY_FString ReplaceLineBreaks(const QRFY_FString& Text, const wchar_t* Replacement);
// "// " and the text, every line break continued by "// ", under the rule of RemoveLineSplices.
QRFY_FString LineComment(const QRFY_FString& Text);
// A line comment whose line ends in a backslash (blanks may follow it) would take the next line of code into the
// comment: such a trailing run of backslashes and blanks is cut from every line.
void RemoveLineSplices(std::wstring& Comment);
// Every "*/" of a block comment's text becomes "* /", so that the text cannot close the comment early.
void BreakBlockCommentEnds(QRFY_FString& Text);
} // namespace Quorify::CppText
