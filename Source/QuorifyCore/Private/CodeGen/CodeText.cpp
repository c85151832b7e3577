#include "CodeGen/CodeText.h"

#include "Foundation/ReportAndThrow.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <string>

namespace Quorify::CodeText
{
namespace
{
// The two-character sequence FormatToolTipComment turns into a continuation line.
constexpr const wchar_t* ToolTipLineBreak = L"\\r";

constexpr uint8_t LineCommentStyle = 1;
constexpr uint8_t BlockCommentStyle = 2;
constexpr uint8_t StarredCommentStyle = 3;

// Every line break (CR LF, CR or LF) of Text replaced by Replacement.
QRFY_FString WithLineBreaksReplaced(const QRFY_FString& Text, const wchar_t* Replacement)
{
    QRFY_FString Out(Text);
    Out.ReplaceInline(L"\r\n", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\r", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\n", Replacement, ESearchCase::CaseSensitive);
    return Out;
}

// A backslash at the end of a line (blanks after it count too) joins the next line to it, so a line comment
// ending that way would swallow the line of code below. Such backslashes, and the blanks around them, are dropped.
QRFY_FString WithoutLineSplices(const QRFY_FString& Comment)
{
    const std::wstring& Data = Comment.GetData();
    std::wstring Out;
    Out.reserve(Data.size());
    std::size_t LineStart = 0;
    while (LineStart <= Data.size())
    {
        const std::size_t LineEnd = std::min(Data.find(L'\n', LineStart), Data.size());
        std::size_t End = LineEnd;
        while (End > LineStart && (Data[End - 1] == L' ' || Data[End - 1] == L'\t'))
        {
            --End;
        }
        if (End > LineStart && Data[End - 1] == L'\\')
        {
            while (End > LineStart && (Data[End - 1] == L'\\' || Data[End - 1] == L' ' || Data[End - 1] == L'\t'))
            {
                --End;
            }
        }
        else
        {
            End = LineEnd;
        }
        Out.append(Data, LineStart, End - LineStart);
        if (LineEnd == Data.size())
        {
            break;
        }
        Out.push_back(L'\n');
        LineStart = LineEnd + 1;
    }
    return QRFY_FString(std::move(Out));
}

bool MatchesIgnoringCase(const std::wstring& Text, std::size_t Position, const std::wstring& Word)
{
    if (Text.size() - Position < Word.size())
    {
        return false;
    }
    for (std::size_t Offset = 0; Offset < Word.size(); ++Offset)
    {
        if (std::towlower(static_cast<wint_t>(Text[Position + Offset])) !=
            std::towlower(static_cast<wint_t>(Word[Offset])))
        {
            return false;
        }
    }
    return true;
}
} // namespace

CommaList& CommaList::Add(const QRFY_FString& Entry)
{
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
    return Text.LeftChop(std::min<int32_t>(2, Text.Len()));
}

QRFY_FString CommaList::CloseWithTag() const
{
    CommaList Tagged(*this);
    Tagged.AddRaw(GetQuorifiedTagSpecifier(true));
    return Tagged.Close();
}

QRFY_FString ToolTipValue(const QRFY_FString& Entry, const wchar_t* FunctionName)
{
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
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const uint8_t Style = Settings->GetToolTipCommentStyle();
    QRFY_FString Prepared = WithLineBreaksReplaced(Text, ToolTipLineBreak);
    if (Style == BlockCommentStyle || Style == StarredCommentStyle)
    {
        Prepared.ReplaceInline(L"*/", L"* /", ESearchCase::CaseSensitive);
    }
    const QRFY_FString Comment = Settings->FormatToolTipComment(Prepared, IndentLevel);
    return Style == LineCommentStyle ? WithoutLineSplices(Comment) : Comment;
}

QRFY_FString LineComment(const QRFY_FString& Text)
{
    return WithoutLineSplices(QRFY_FString::Printf(L"// %s", *WithLineBreaksReplaced(Text, L"\n// ")));
}

QRFY_FString StringLiteral(const QRFY_FString& Raw)
{
    QRFY_FString Escaped(Raw);
    Escaped.ReplaceCharsWithEscapesInline();
    return Escaped;
}

QRFY_FString MetadataValue(const QRFY_FString& Raw)
{
    std::wstring SingleLine = Raw.GetData();
    std::erase(SingleLine, L'\n');
    return StringLiteral(QRFY_FString(std::move(SingleLine)));
}

void ReplaceLabels(QRFY_FString& Text, const wchar_t* Label, const QRFY_FString& Replacement)
{
    const std::wstring& Data = Text.GetData();
    const std::wstring Word(Label);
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
    QRFY_TArray<TextEdit> Ordered(Edits);
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](const TextEdit& Left, const TextEdit& Right) { return Left.Offset > Right.Offset; });
    std::wstring Out = Text.GetData();
    const int64_t Size = static_cast<int64_t>(Out.size());
    for (const TextEdit& Edit : Ordered)
    {
        if (Edit.Offset < 0 || Edit.Length < 0 || static_cast<int64_t>(Edit.Offset) + Edit.Length > Size)
        {
            continue;
        }
        Out.replace(static_cast<std::size_t>(Edit.Offset), static_cast<std::size_t>(Edit.Length),
                    Edit.Replacement.GetData());
    }
    return QRFY_FString(std::move(Out));
}
} // namespace Quorify::CodeText
