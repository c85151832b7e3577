// The read head over a text that the parsers share: advancing, skipping comments and blanks, inserting, writing out.

#include "Parsing/ParserBase.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Named once so that each diagnostic InsertAtHeadIndex raises carries the same operation name.
constexpr const wchar_t* InsertAtHeadIndexName = L"Quorify::ParserBase::InsertAtHeadIndex";

int32_t LengthOf(const QRFY_FString& Text)
{
    return Text.Len();
}
} // namespace

// ContentLength caches Content.Len(); each method that changes Content refreshes it, and the head
// loops compare against it.
ParserBase::ParserBase(const QRFY_FString& InContent) : Content(InContent), ContentLength(LengthOf(InContent))
{
}

// ContentLength is taken from InContent before copying, and the copy is built with room for
// ExtraCapacity more characters before being moved into Content.
ParserBase::ParserBase(const QRFY_FString& InContent, std::size_t ExtraCapacity) : ContentLength(LengthOf(InContent))
{
    std::wstring Copy;
    Copy.reserve(InContent.GetData().size() + ExtraCapacity);
    Copy = InContent.GetData();
    Content = QRFY_FString(std::move(Copy));
}

ParserBase::~ParserBase() = default;

// False for a negative Position or when Text would run past the end; e.g. Data "abc", Position 2,
// Text "cd": 2 + 2 > 3, so false.
bool ParserBase::MatchesAt(int64_t Position, const QRFY_FString& Text) const
{
    const std::wstring& Data = Content.GetData();
    const std::wstring& Wanted = Text.GetData();
    if (Position < 0 || Position + static_cast<int64_t>(Wanted.size()) > static_cast<int64_t>(Data.size()))
    {
        return false;
    }
    return Data.compare(static_cast<std::size_t>(Position), Wanted.size(), Wanted) == 0;
}

// The head moves first, so the character appended to ReadText is the one landed on; with
// SkipComments at 1, comments found at the new head are skipped without being recorded.
void ParserBase::AdvanceReadHead()
{
    ++HeadIndex;
    if (bRecordReadText)
    {
        ReadText.AppendChar(GetCurrentChar());
    }
    if (SkipComments == 1)
    {
        EatCommentsAtHead();
    }
}

// Moves by Count in one step; comment skipping then applies only at the place landed on.
void ParserBase::AdvanceReadHead(int32_t Count)
{
    HeadIndex += Count;
    const QRFY_FString Passed = Content.Mid(HeadIndex, Count);
    if (bRecordReadText)
    {
        ReadText += Passed;
    }
    if (SkipComments == 1)
    {
        EatCommentsAtHead();
    }
}

// Each step goes through AdvanceReadHead, so recording and comment skipping apply; stops on
// Character or at ContentLength.
void ParserBase::AdvanceReadHeadUntilChar(wchar_t Character)
{
    while (HeadIndex < ContentLength && GetCurrentChar() != Character)
    {
        AdvanceReadHead();
    }
}

// Stops at the first match, or sets the head to ContentLength once fewer characters remain than
// Text holds; e.g. length 10, Text length 3, head 8: 8 + 3 > 10, so head 10.
void ParserBase::AdvanceReadHeadUntilString(const QRFY_FString& Text)
{
    const int64_t Length = Text.Len();
    while (HeadIndex < ContentLength)
    {
        if (HeadIndex + Length > ContentLength)
        {
            // No match can follow.
            HeadIndex = ContentLength;
            return;
        }
        if (MatchesAt(HeadIndex, Text))
        {
            return;
        }
        AdvanceReadHead();
    }
}

// Unlike AdvanceReadHeadUntilChar, steps with a bare increment, so nothing is added to ReadText;
// with SkipComments at 1, comments are skipped before each test, so a Character inside a comment
// is never matched.
void ParserBase::EatUntilChar(wchar_t Character)
{
    while (true)
    {
        if (SkipComments == 1)
        {
            EatCommentsAtHead();
        }
        if (HeadIndex >= ContentLength || GetCurrentChar() == Character)
        {
            return;
        }
        ++HeadIndex;
    }
}

// The string counterpart of EatUntilChar: no recording, comments skipped before each comparison,
// head at ContentLength when no match can fit.
void ParserBase::EatUntilString(const QRFY_FString& Text)
{
    const int64_t Length = Text.Len();
    if (SkipComments == 1)
    {
        EatCommentsAtHead();
    }
    while (HeadIndex < ContentLength)
    {
        if (HeadIndex + Length > ContentLength)
        {
            HeadIndex = ContentLength;
            return;
        }
        if (MatchesAt(HeadIndex, Text))
        {
            return;
        }
        ++HeadIndex;
        if (SkipComments == 1)
        {
            EatCommentsAtHead();
        }
    }
}

// EatComment returns 0 only after consuming a comment, so back-to-back comments are all skipped;
// whitespace between them stops the loop.
void ParserBase::EatCommentsAtHead()
{
    // Each skipped comment moves the head forward by at least two characters (or to the end).
    while (EatComment() == 0)
    {
    }
}

// Returns 0 after moving the head past a comment, 1 when a "/" is the last character, 2 when no
// comment starts at the head.
int32_t ParserBase::EatComment()
{
    if (GetCurrentChar() != L'/')
    {
        return 2;
    }
    const std::wstring& Data = Content.GetData();
    const int64_t Length = static_cast<int64_t>(Data.size());
    if (HeadIndex >= Length - 1)
    {
        return 1;
    }
    const std::size_t Next = static_cast<std::size_t>(HeadIndex) + 1;
    if (Data[Next] == L'/')
    {
        // To the first character of the next line; a last line without a line feed is all
        // comment.
        const std::size_t LineFeed = Data.find(L'\n', Next);
        HeadIndex = LineFeed == std::wstring::npos ? static_cast<int32_t>(Length) : static_cast<int32_t>(LineFeed + 1);
        return 0;
    }
    if (Data[Next] == L'*')
    {
        // The search starts on the asterisk of the opening, so "/*/" is a whole comment; an
        // unclosed comment runs to the end of the text.
        const std::size_t Closing = Data.find(L"*/", Next);
        HeadIndex = Closing == std::wstring::npos ? static_cast<int32_t>(Length) : static_cast<int32_t>(Closing + 2);
        return 0;
    }
    return 2;
}

void ParserBase::EatWhitespace()
{
    while (HeadIndex < ContentLength && IsWhitespace(GetCurrentChar()))
    {
        ++HeadIndex;
    }
}

// After the first EatComment, whitespace means a comment was just left, so it steps on and loops;
// otherwise a second EatComment decides whether to go on (another comment) or stop (none); a "\0"
// at the head ends the walk.
void ParserBase::EatWhitespaceAndComments()
{
    while (true)
    {
        if (GetCurrentChar() == L'\0')
        {
            return;
        }
        EatWhitespace();
        if (GetCurrentChar() == L'\0')
        {
            return;
        }
        if (EatComment() == 1)
        {
            return;
        }
        if (IsWhitespace(GetCurrentChar()))
        {
            ++HeadIndex;
            continue;
        }
        if (EatComment() != 0)
        {
            return;
        }
    }
}

int32_t ParserBase::FindMatchingClosingChar(int32_t Start, wchar_t Open, wchar_t Close) const
{
    return FindMatchingClosingCharIn(Content.GetData(), Start, Open, Close);
}

// Counts Open and Close from Start (negative clamps to 0) and returns the first index where both
// counts are equal and non-zero, with no regard to comments or literals; e.g. "(a(b))" from 0
// gives 5. -1 when they never balance.
int32_t ParserBase::FindMatchingClosingCharIn(const std::wstring& Data, int32_t Start, wchar_t Open, wchar_t Close)
{
    int64_t Opens = 0;
    int64_t Closes = 0;
    for (std::size_t Index = static_cast<std::size_t>(std::max(Start, 0)); Index < Data.size(); ++Index)
    {
        const wchar_t Character = Data[Index];
        if (Character == Open)
        {
            ++Opens;
        }
        else if (Character == Close)
        {
            ++Closes;
        }
        if (Opens == Closes && Opens > 0)
        {
            return static_cast<int32_t>(Index);
        }
    }
    return -1;
}

// A head past ContentLength, or a failing insert, is raised as ParserBaseException; afterwards the
// head moves past the inserted text so it stays on the character it was on, and the text is always
// appended to ReadText.
void ParserBase::InsertAtHeadIndex(const QRFY_FString& Text)
{
    if (HeadIndex > ContentLength)
    {
        ReportAndThrowDiagnostic<ParserBaseException>(
            std::wstring(L"HeadIndex exceeds content length in ") + InsertAtHeadIndexName, Content.GetData(), HeadIndex,
            ContentLength, std::wstring(InsertAtHeadIndexName));
    }
    try
    {
        Content.InsertAt(HeadIndex, Text);
    }
    catch (const QRFY_FStringException& Failure)
    {
        ReportAndThrowDiagnostic<ParserBaseException>(std::wstring(L"String insertion failed in ") +
                                                          InsertAtHeadIndexName + L": " + Failure.GetOperation(),
                                                      Content.GetData(), HeadIndex, ContentLength,
                                                      std::wstring(InsertAtHeadIndexName));
    }
    ContentLength = Content.Len();
    HeadIndex += Text.Len();
    ReadText += Text;
}

// Clamps the head to the last character, walks back to Character or to 0; Placement 1 puts the
// head one past where it stopped, even when it stopped at 0 without a match.
int32_t ParserBase::MoveReadHeadBackUntilChar(wchar_t Character, int32_t Placement)
{
    if (HeadIndex >= ContentLength)
    {
        HeadIndex = std::max(ContentLength - 1, 0);
    }
    while (HeadIndex > 0 && GetCurrentChar() != Character)
    {
        --HeadIndex;
    }
    if (Placement == 1)
    {
        ++HeadIndex;
    }
    return HeadIndex;
}

// Positions where Text would not fit before the end are passed over; Placement 1 moves the head to
// just after a found match.
int32_t ParserBase::MoveReadHeadBackUntilString(const QRFY_FString& Text, int32_t Placement)
{
    const int64_t Length = Text.Len();
    bool bFound = false;
    while (HeadIndex > 0)
    {
        if (HeadIndex + Length > ContentLength)
        {
            --HeadIndex;
            continue;
        }
        if (MatchesAt(HeadIndex, Text))
        {
            bFound = true;
            break;
        }
        --HeadIndex;
    }
    if (bFound && Placement == 1)
    {
        if (HeadIndex + Length > ContentLength)
        {
            ReportAndThrowDiagnostic<ParserBaseException>(
                L"Cannot move to end position - would exceed content bounds", std::wstring(), -1, -1, std::wstring());
        }
        HeadIndex += static_cast<int32_t>(Length);
    }
    return HeadIndex;
}

// Keeps ContentLength in step with Content and records the appended text in ReadText.
void ParserBase::AppendContent(const QRFY_FString& Text)
{
    Content += Text;
    ContentLength = Content.Len();
    ReadText += Text;
}

void ParserBase::ResetReadHead()
{
    HeadIndex = 0;
    ReadText.Empty();
}

// False for empty content or when no host engine is available; otherwise the host is asked to
// check out or add the path, and the save's result is returned.
bool ParserBase::WriteFile(const QRFY_FString& Path)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    IQCW_OstrelEngine* Engine = GetHostEngine();
    if (Engine == nullptr)
    {
        return false;
    }
    Engine->CheckOutOrAddFiles(std::vector<std::wstring>{Path.GetData()});
    return Engine->SaveStringToFile(Content.GetData(), Path.GetData());
}
} // namespace Quorify
