#include "CodeGen/CodeText.h"

#include "Contexts/ContextHelpers.h"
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
// Every line break (CR LF, CR or LF) of Text replaced by Replacement.
QRFY_FString WithLineBreaksReplaced(const QRFY_FString& Text, const wchar_t* Replacement)
{
    QRFY_FString Out(Text);
    Out.ReplaceInline(L"\r\n", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\r", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\n", Replacement, ESearchCase::CaseSensitive);
    return Out;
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
    return GetCoreSettings()->FormatToolTipComment(Text, IndentLevel);
}

QRFY_FString LineComment(const QRFY_FString& Text)
{
    QRFY_FString Comment = QRFY_FString::Printf(L"// %s", *WithLineBreaksReplaced(Text, L"\n// "));
    RemoveLineSplices(Comment.GetData());
    return Comment;
}

void RemoveLineSplices(std::wstring& Comment)
{
    std::wstring Result;
    std::size_t Start = 0;
    while (true)
    {
        const std::size_t End = Comment.find(L'\n', Start);
        std::wstring Line = Comment.substr(Start, End == std::wstring::npos ? std::wstring::npos : End - Start);
        const std::size_t LastKept = Line.find_last_not_of(L" \t\\");
        const std::size_t RunStart = LastKept == std::wstring::npos ? 0 : LastKept + 1;
        if (Line.find(L'\\', RunStart) != std::wstring::npos)
        {
            Line.resize(RunStart);
        }
        Result += Line;
        if (End == std::wstring::npos)
        {
            break;
        }
        Result += L'\n';
        Start = End + 1;
    }
    Comment = std::move(Result);
}

QRFY_FString StringLiteral(const QRFY_FString& Raw)
{
    QRFY_FString Escaped(Raw);
    Escaped.ReplaceCharsWithEscapesInline();
    return Escaped;
}

QRFY_FString MetadataValue(const QRFY_FString& Raw)
{
    return ContextHelpers::EscapeMetadataValue(Raw.GetData());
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
