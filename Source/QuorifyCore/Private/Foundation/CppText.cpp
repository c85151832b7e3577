// Making text safe in generated C++: string literal escapes, metadata values, line comments and block comment ends.

#include "Foundation/CppText.h"

#include <cstddef>
#include <cstdio>

namespace Quorify
{
namespace
{
// One search text and its replacement, applied as a table by ReplaceCharsWithEscapesInline.
struct EscapePair
{
    const wchar_t* From;
    const wchar_t* To;
};

bool IsControlCharacter(wchar_t Character)
{
    // Only C0 codes 0 to 0x1F and DEL count; a negative wide character, possible where wchar_t is
    // signed, is no control character here.
    return (Character >= 0 && Character < 0x20) || Character == 0x7F;
}

// The escape of one control character: tab, line feed and carriage return by name, any other in octal.
void AppendControlEscape(std::wstring& Out, wchar_t Character)
{
    switch (Character)
    {
    case L'\t':
        Out += L"\\t";
        break;
    case L'\n':
        Out += L"\\n";
        break;
    case L'\r':
        Out += L"\\r";
        break;
    default:
    {
        // Three octal digits always end the escape, whatever character follows.
        wchar_t Octal[5] = {};
        // Reached only for control characters, at most 0x7F (octal 177), so a backslash, three
        // digits and the terminator fit in five: 0x1B gives "\033".
        std::swprintf(Octal, 5, L"\\%03o", static_cast<unsigned>(Character));
        Out += Octal;
    }
    }
}
} // namespace

void QRFY_FString::ReplaceCharsWithEscapesInline()
{
    // The backslash goes first, so the backslashes the later pairs insert are not doubled again.
    static const EscapePair Pairs[] = {
        {L"\\", L"\\\\"}, {L"\n", L"\\n"}, {L"\r", L"\\r"}, {L"\t", L"\\t"}, {L"\"", L"\\\""}, {L"'", L"\\'"},
    };
    for (const EscapePair& Pair : Pairs)
    {
        ReplaceInline(Pair.From, Pair.To, ESearchCase::CaseSensitive);
    }
}

namespace CppText
{
QRFY_FString StringLiteral(const QRFY_FString& Raw)
{
    QRFY_FString Escaped(Raw);
    // Escapes a copy, so the caller's text is left as it was.
    Escaped.ReplaceCharsWithEscapesInline();
    return Escaped;
}

QRFY_FString EscapeForStringLiteral(const QRFY_FString& Text)
{
    std::wstring Escaped;
    // Room for the text unchanged; escapes only make it longer.
    Escaped.reserve(Text.GetData().size());
    for (const wchar_t Character : Text.GetData())
    {
        if (Character == L'\\')
        {
            Escaped += L"\\\\";
        }
        else if (Character == L'"')
        {
            Escaped += L"\\\"";
        }
        else if (IsControlCharacter(Character))
        {
            // Unlike StringLiteral, a single quote is kept as it is and every other control
            // character gets an octal escape: 0x01 becomes \001.
            AppendControlEscape(Escaped, Character);
        }
        else
        {
            Escaped.push_back(Character);
        }
    }
    return QRFY_FString(std::move(Escaped));
}

QRFY_FString EscapeControlCharacters(const QRFY_FString& Text)
{
    const std::wstring& Data = Text.GetData();
    std::wstring Escaped;
    Escaped.reserve(Data.size());
    for (std::size_t Index = 0; Index < Data.size(); ++Index)
    {
        const wchar_t Character = Data[Index];
        if (Character == L'\\')
        {
            const bool bEscapesNext = Index + 1 < Data.size() && !IsControlCharacter(Data[Index + 1]);
            Escaped += bEscapesNext ? std::wstring{Character, Data[++Index]} : std::wstring(L"\\\\");
        }
        else if (IsControlCharacter(Character))
        {
            AppendControlEscape(Escaped, Character);
        }
        else
        {
            Escaped.push_back(Character);
        }
    }
    return QRFY_FString(std::move(Escaped));
}

bool IsCompleteStringLiteral(const std::wstring& Text)
{
    // With fewer than two characters, one quote cannot be both the opening and the closing.
    if (Text.size() < 2 || Text.front() != L'"' || Text.back() != L'"')
    {
        return false;
    }
    const std::size_t Closing = Text.size() - 1;
    for (std::size_t Index = 1; Index < Closing; ++Index)
    {
        const wchar_t Character = Text[Index];
        if (Character == L'"' || IsControlCharacter(Character))
        {
            return false;
        }
        if (Character == L'\\')
        {
            // The escaped character must lie inside; a backslash right before the closing quote escapes it.
            if (Index + 1 >= Closing || IsControlCharacter(Text[Index + 1]))
            {
                return false;
            }
            // Skips the escaped character, so an escaped quote or backslash is not tested again:
            // "a\"b" passes, while "a\" fails at the check above.
            ++Index;
        }
    }
    return true;
}

QRFY_FString MetadataValue(const QRFY_FString& Raw, EMetadataLineBreaks LineBreaks)
{
    switch (LineBreaks)
    {
    case EMetadataLineBreaks::DropLineFeeds:
    {
        // Only LF is removed; a CR stays and StringLiteral turns it into \r.
        std::wstring OneLine = Raw.GetData();
        std::erase(OneLine, L'\n');
        return StringLiteral(QRFY_FString(std::move(OneLine)));
    }
    case EMetadataLineBreaks::Drop:
    {
        std::wstring OneLine = Raw.GetData();
        std::erase(OneLine, L'\r');
        std::erase(OneLine, L'\n');
        return StringLiteral(QRFY_FString(std::move(OneLine)));
    }
    // Blank, and any value outside the three, takes the shared path below.
    case EMetadataLineBreaks::Blank:
        break;
    }
    return StringLiteral(ReplaceLineBreaks(Raw, L" "));
}

QRFY_FString ReplaceLineBreaks(const QRFY_FString& Text, const wchar_t* Replacement)
{
    QRFY_FString Out(Text);
    // CR LF collapses first so that it gives one replacement, not two; a lone CR follows.
    // "a\r\nb\rc" with a blank gives "a b c".
    Out.ReplaceInline(L"\r\n", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\r", L"\n", ESearchCase::CaseSensitive);
    Out.ReplaceInline(L"\n", Replacement, ESearchCase::CaseSensitive);
    return Out;
}

QRFY_FString LineComment(const QRFY_FString& Text)
{
    // The format puts "// " before the first line and the replacement before every later one:
    // "x\ny" gives "// x\n// y".
    QRFY_FString Comment = QRFY_FString::Printf(L"// %s", *ReplaceLineBreaks(Text, L"\n// "));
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
        // The last line has no LF after it, so none is added and the count of lines stays the
        // same.
        if (End == std::wstring::npos)
        {
            break;
        }
        Result += L'\n';
        Start = End + 1;
    }
    Comment = std::move(Result);
}

void BreakBlockCommentEnds(QRFY_FString& Text)
{
    Text.ReplaceInline(L"*/", L"* /", ESearchCase::CaseSensitive);
}
} // namespace CppText
} // namespace Quorify
