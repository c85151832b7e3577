#pragma once

#include "QRFY_FString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorify
{
// A text cursor over the whole content of one source file held in memory: a read head that
// moves forward (or explicitly backward) over characters, strings, whitespace and comments,
// bracket matching, and insertion at the head. It reads no file; WriteFile saves the content.
//
// The head never moves backward by itself: every forward operation ends at or after where it
// started, and a comment without its terminator runs to the end of the text, so no input can
// make a scan loop forever.
class ParserBase
{
public:
    explicit ParserBase(const QRFY_FString& InContent);
    ParserBase(const ParserBase&) = default;
    ParserBase(ParserBase&&) noexcept = default;
    ParserBase& operator=(const ParserBase&) = default;
    ParserBase& operator=(ParserBase&&) noexcept = default;
    virtual ~ParserBase();

    // One step forward; records the character now under the head (0 past the end) in ReadText
    // and, when SkipComments is 1, jumps over the comments that start there (one after another:
    // a comment line right after another is skipped too).
    void AdvanceReadHead();
    // Count steps at once; records the Count characters from the new head (a head at or past
    // the end makes the string class fail).
    void AdvanceReadHead(int32_t Count);
    // Steps until the character under the head is Character or the head reaches the end.
    void AdvanceReadHeadUntilChar(wchar_t Character);
    // Steps until Text matches at the head (the head on its first character) or the head
    // reaches ContentLength (not found).
    void AdvanceReadHeadUntilString(const QRFY_FString& Text);
    // As the two above, without recording; with SkipComments 1, comments are jumped over
    // before each test.
    void EatUntilChar(wchar_t Character);
    void EatUntilString(const QRFY_FString& Text);
    // Skips one comment starting under the head. 0: skipped; 1: the head is on a "/" that is
    // the last character; 2: no comment starts here (head unchanged).
    int32_t EatComment();
    // Skips every comment that starts under the head, one after another.
    void EatCommentsAtHead();
    void EatWhitespace();
    void EatWhitespaceAndComments();
    // Index of the Close that balances the Opens counted from Start, or -1. Does not move the
    // head; brackets in comments and literals count like any other.
    int32_t FindMatchingClosingChar(int32_t Start, wchar_t Open, wchar_t Close) const;
    // The same count over any text.
    static int32_t FindMatchingClosingCharIn(const std::wstring& Text, int32_t Start, wchar_t Open, wchar_t Close);
    // The character under the head, or 0 when the head is outside the text.
    wchar_t GetCurrentChar() const
    {
        const std::wstring& Data = Content.GetData();
        return static_cast<uint32_t>(HeadIndex) < Data.size() ? Data[static_cast<std::size_t>(HeadIndex)] : L'\0';
    }
    // Inserts Text at the head and leaves the head just after it.
    void InsertAtHeadIndex(const QRFY_FString& Text);
    static bool IsWhitespace(wchar_t Character)
    {
        return Character == L' ' || Character == L'\t' || Character == L'\n' || Character == L'\r';
    }
    // Backward scans; Placement 1 moves the head just after what was found. They return the
    // final head; 0 means nothing was found (position 0 itself is never compared by the string
    // form).
    int32_t MoveReadHeadBackUntilChar(wchar_t Character, int32_t Placement);
    int32_t MoveReadHeadBackUntilString(const QRFY_FString& Text, int32_t Placement);
    void AppendContent(const QRFY_FString& Text);
    void ResetReadHead();
    // Tells source control about Path, then writes Content to it through the host. False for
    // an empty text (nothing is done), no host or a failed write.
    bool WriteFile(const QRFY_FString& Path);

    // The text being read and edited.
    QRFY_FString Content;
    // Transcript of what the head has passed (see AdvanceReadHead); emptied by ResetReadHead.
    QRFY_FString ReadText;
    int32_t ContentLength = 0;
    int32_t HeadIndex = 0;
    // 1: head steps jump over comments.
    int32_t SkipComments = 0;

protected:
    // Copies the content with room for ExtraCapacity more characters, for a parser that will
    // insert into it.
    ParserBase(const QRFY_FString& InContent, std::size_t ExtraCapacity);

    // Whether head steps record into ReadText. A parser that never reads its transcript turns it
    // off, so that scanning a large text does not build a second copy of it.
    bool bRecordReadText = true;

    // Whether Text occurs in Content exactly at Position.
    bool MatchesAt(int64_t Position, const QRFY_FString& Text) const;
};
} // namespace Quorify
