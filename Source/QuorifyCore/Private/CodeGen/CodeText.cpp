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

std::wstring MaskCommentsAndLiterals(const std::wstring& Text)
{
    std::wstring Masked(Text);
    const auto Blank = [&Masked](std::size_t At) {
        if (Masked[At] != L'\n')
        {
            Masked[At] = L' ';
        }
    };
    std::size_t Index = 0;
    while (Index < Text.size())
    {
        if (Text.compare(Index, 2, L"//") == 0)
        {
            while (Index < Text.size() && Text[Index] != L'\n')
            {
                Blank(Index++);
            }
        }
        else if (Text.compare(Index, 2, L"/*") == 0)
        {
            const std::size_t End = Text.find(L"*/", Index + 2);
            const std::size_t Stop = End == std::wstring::npos ? Text.size() : End + 2;
            while (Index < Stop)
            {
                Blank(Index++);
            }
        }
        else if (Text[Index] == L'"' || Text[Index] == L'\'')
        {
            const wchar_t Quote = Text[Index];
            Blank(Index++);
            while (Index < Text.size() && Text[Index] != Quote && Text[Index] != L'\n')
            {
                if (Text[Index] == L'\\' && Index + 1 < Text.size())
                {
                    Blank(Index++);
                }
                Blank(Index++);
            }
            if (Index < Text.size() && Text[Index] == Quote)
            {
                Blank(Index++);
            }
        }
        else
        {
            ++Index;
        }
    }
    return Masked;
}

bool FindTypeBody(const std::wstring& Code, const wchar_t* Keyword, const std::wstring& Name, int32_t& Open,
                  int32_t& Close)
{
    const std::wstring_view KeywordText(Keyword);
    const ETypeKeyword Kind = KeywordText.starts_with(L"enum") ? ETypeKeyword::Enum
                              : KeywordText == L"struct"      ? ETypeKeyword::Struct
                              : KeywordText == L"class"       ? ETypeKeyword::Class
                                                              : ETypeKeyword::ClassOrStruct;
    FTypeDefinition Definition;
    if (!FindTypeDefinition(Code, Name, Kind, Definition) || Definition.BodyClose == std::wstring::npos)
    {
        return false;
    }
    Open = static_cast<int32_t>(Definition.BodyOpen);
    Close = static_cast<int32_t>(Definition.BodyClose);
    return true;
}

QRFY_FString ApplyTextEdits(const QRFY_FString& Text, const QRFY_TArray<TextEdit>& Edits)
{
    QRFY_TArray<TextEdit> Ordered(Edits);
    std::stable_sort(Ordered.begin(), Ordered.end(),
                     [](const TextEdit& Left, const TextEdit& Right) { return Left.Offset < Right.Offset; });
    // An edit outside the text, or edits whose ranges overlap, would lose text. Insertions (length 0) at one place
    // keep their order; any edit may follow one there.
    const int64_t Size = Text.Len();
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
    for (auto Edit = Ordered.end(); Edit != Ordered.begin();)
    {
        --Edit;
        Out.replace(static_cast<std::size_t>(Edit->Offset), static_cast<std::size_t>(Edit->Length),
                    Edit->Replacement.GetData());
    }
    return QRFY_FString(std::move(Out));
}
} // namespace Quorify::CodeText
