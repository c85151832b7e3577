// Text pieces of generated code: comma lists, tooltip comments, and finding types and members in code to edit it.

#include "CodeGen/CodeText.h"

#include "Foundation/CaseFold.h"
#include "Foundation/ReportAndThrow.h"
#include "Parsing/CppTypeScan.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace Quorify::CodeText
{
namespace
{
// Callers pass a Position below Text.size(), so the unsigned subtraction cannot wrap; the check
// keeps the loop from reading past the end when fewer characters remain than Word has.
bool MatchesIgnoringCase(const std::wstring& Text, std::size_t Position, const std::wstring& Word)
{
    if (Text.size() - Position < Word.size())
    {
        return false;
    }
    for (std::size_t Offset = 0; Offset < Word.size(); ++Offset)
    {
        if (FoldCase(Text[Position + Offset]) != FoldCase(Word[Offset]))
        {
            return false;
        }
    }
    return true;
}
} // namespace

CommaList& CommaList::Add(const QRFY_FString& Entry)
{
    // Every entry carries its own trailing ", " so that Close can always strip exactly two
    // characters from the end.
    Text.Append(Entry).Append(L", ");
    return *this;
}

CommaList& CommaList::AddRaw(const QRFY_FString& Part)
{
    Text.Append(Part);
    return *this;
}

QRFY_FString CommaList::Close() const
{
    // The chop is capped at the length, so an empty list closes to an empty string; for example,
    // "A, B, " becomes "A, B".
    return Text.LeftChop(std::min<int32_t>(2, Text.Len()));
}

QRFY_FString CommaList::CloseWithTag() const
{
    // The list is copied first, so this list stays open for more entries; the tag's own ", " is
    // what Close removes.
    CommaList Tagged(*this);
    Tagged.AddRaw(GetQuorifiedTagSpecifier(true));
    return Tagged.Close();
}

QRFY_FString ToolTipValue(const QRFY_FString& Entry, const wchar_t* FunctionName)
{
    // For example, ToolTip="Hi" has its quote at index 8: chopping 9 characters from the left
    // leaves Hi", and chopping the last character leaves Hi.
    const int32_t Quote = Entry.Find(L"\"", ESearchCase::CaseSensitive, ESearchDir::FromStart, 0);
    if (Quote == -1)
    {
        return Entry;
    }
    return WrapStringFailures<CodeBuilderException>(L"String operation failed", FunctionName, [&] {
        QRFY_FString Value(Entry);
        if (Value.Len() < Quote + 1)
        {
            ReportAndThrow<CodeBuilderException>(L"Invalid index for RightChopInline in %s", FunctionName);
        }
        Value.RightChopInline(Quote + 1);
        // This throws for an entry whose only quote is its last character, because nothing is left
        // after it to chop.
        if (Value.Len() < 1)
        {
            ReportAndThrow<CodeBuilderException>(L"String too short for LeftChopInline in %s", FunctionName);
        }
        Value.LeftChopInline(1);
        return Value;
    });
}

QRFY_FString ToolTipComment(const QRFY_FString& Text, int32_t IndentLevel)
{
    return GetCoreSettings()->FormatToolTipComment(Text, IndentLevel);
}

void ReplaceLabels(QRFY_FString& Text, const wchar_t* Label, const QRFY_FString& Replacement)
{
    const std::wstring& Data = Text.GetData();
    const std::wstring Word(Label);
    // An empty label would match at every line start without advancing Position, so the loop would
    // never end.
    if (Word.empty())
    {
        return;
    }
    std::wstring Out;
    Out.reserve(Data.size());
    std::size_t Position = 0;
    while (Position < Data.size())
    {
        const bool AtLineStart = Position == 0 || Data[Position - 1] == L'\n';
        if (AtLineStart && MatchesIgnoringCase(Data, Position, Word))
        {
            Out.append(Replacement.GetData());
            // The output is built apart from Data, so Replacement text is never searched for the
            // label again.
            Position += Word.size();
            continue;
        }
        Out.push_back(Data[Position]);
        ++Position;
    }
    Text = QRFY_FString(std::move(Out));
}

QRFY_FString ApplyTextEdits(const QRFY_FString& Text, const QRFY_TArray<TextEdit>& Edits)
{
    // A stable sort keeps insertions at one offset in their list order.
    QRFY_TArray<TextEdit> Ordered(Edits);
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](const TextEdit& Left, const TextEdit& Right) { return Left.Offset < Right.Offset; });
    // An edit outside the text, or edits whose ranges overlap, would lose text. Insertions (length 0) at one place
    // keep their order; any edit may follow one there.
    const int64_t Size = Text.Len();
    // An edit may start exactly where the previous one ended. An insertion at 5 followed by a
    // replacement of 5..8 passes, but a replacement of 3..7 followed by an insertion at 6 throws.
    int64_t PreviousEnd = 0;
    for (const TextEdit& Edit : Ordered)
    {
        const int64_t End = static_cast<int64_t>(Edit.Offset) + Edit.Length;
        if (Edit.Offset < 0 || Edit.Length < 0 || End > Size)
        {
            ReportAndThrow<CodeBuilderException>(L"Text edit at %d (length %d) lies outside the text of length %d",
                                                 Edit.Offset, Edit.Length, static_cast<int32_t>(Size));
        }
        if (Edit.Offset < PreviousEnd)
        {
            ReportAndThrow<CodeBuilderException>(L"Text edit at %d (length %d) overlaps another edit", Edit.Offset,
                                                 Edit.Length);
        }
        PreviousEnd = End;
    }
    std::wstring Out = Text.GetData();
    // Edits are applied from the highest offset down, so the offsets still to be applied point
    // into untouched original text. At one offset, later list entries go in first, so earlier ones
    // end up in front of them.
    for (auto Edit = Ordered.end(); Edit != Ordered.begin();)
    {
        --Edit;
        Out.replace(static_cast<std::size_t>(Edit->Offset), static_cast<std::size_t>(Edit->Length),
                    Edit->Replacement.GetData());
    }
    return QRFY_FString(std::move(Out));
}
} // namespace Quorify::CodeText
