#pragma once

// Small text helpers shared by the emitters: comma lists, tooltip values and comments, access labels, code found in a
// text, and edits applied to a text at once. Asset text is made safe for code by CppText.

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <string>

namespace Quorify::CodeText
{
// A specifier or metadata list built the generator's way: every entry followed by ", ", the last two characters
// taken off when the list is closed.
class CommaList
{
public:
    CommaList& Add(const QRFY_FString& Entry);
    // Appends text as it is (for a part that brings its own ", ").
    CommaList& AddRaw(const QRFY_FString& Part);
    bool IsEmpty() const { return Text.IsEmpty(); }
    // The list without its last two characters.
    QRFY_FString Close() const;
    // The list with the tag specifier (the QuorifiedTag setting and ", ") appended, without its last two
    // characters: the tag is always the last entry.
    QRFY_FString CloseWithTag() const;

private:
    QRFY_FString Text;
};

// The value of a tooltip metadata entry: the text after the entry's first double quote without its last character
// (the closing quote); an entry without a double quote is the value itself. FunctionName (a qualified name) goes
// into the CodeBuilderException messages of the guarded string operations.
QRFY_FString ToolTipValue(const QRFY_FString& Entry, const wchar_t* FunctionName);

// The tooltip as a comment in the configured style (QuorifyCoreSettings::FormatToolTipComment at IndentLevel), which
// is safe for any text: raw line breaks become the comment's continuation lines, "*/" cannot end a block comment
// early, and no line of a line comment ends with a backslash that would pull the next line of code into it.
QRFY_FString ToolTipComment(const QRFY_FString& Text, int32_t IndentLevel);

// Replaces every Label (compared ignoring case) that starts a line with Replacement. Access labels are written at
// the start of their line; member text (comments, literals) that happens to hold a label's word is left alone.
void ReplaceLabels(QRFY_FString& Text, const wchar_t* Label, const QRFY_FString& Replacement);

// An edit of an existing text: Length characters at Offset become Replacement.
struct TextEdit
{
    int32_t Offset = 0;
    int32_t Length = 0;
    QRFY_FString Replacement;

    bool operator==(const TextEdit& Other) const
    {
        return Offset == Other.Offset && Length == Other.Length && Replacement.GetData() == Other.Replacement.GetData();
    }
};
// Text with every edit applied once. Offsets refer to the original text; insertions (Length 0) at one offset stand in
// the order of the list, before an edit that replaces text from there. Throws CodeBuilderException for an edit whose
// range does not lie inside the text and for edits whose ranges overlap.
QRFY_FString ApplyTextEdits(const QRFY_FString& Text, const QRFY_TArray<TextEdit>& Edits);
} // namespace Quorify::CodeText
