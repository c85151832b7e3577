// The core's formatting settings, the texts derived from them, tooltip comments and the tag that marks generated code.

#include "Settings/QuorifyCoreSettings.h"

#include "Foundation/CppNames.h"
#include "Foundation/CppText.h"
#include "Foundation/ReportAndThrow.h"
#include "QuorifyCoreExceptions.h"

#include <algorithm>

namespace Quorify
{
namespace
{
// Count copies of Unit; none for a count of zero or less.
QRFY_FString Repeat(const wchar_t* Unit, int32_t Count)
{
    QRFY_FString Text;
    for (int32_t Index = 0; Index < Count; ++Index)
    {
        Text.Append(Unit);
    }
    return Text;
}

int32_t ClampNegative(int32_t Value)
{
    return Value < 0 ? 0 : Value;
}
} // namespace

QuorifyCoreSettings::QuorifyCoreSettings()
    : DeclareDelegatesInClass(false), IndentWithSpaces(false), IndentSpaceCount(4), NewLinesBetweenTypes(1),
      NewLinesBetweenFunctionsAndProperties(1), NewLinesBetweenProperties(0), NewLinesBetweenFunctions(0),
      NewLinesBeforeAccessSpecifiers(1), EqualSpaceCount(1), InitializeEmptyDefaults(true), ToolTipCommentStyle(2),
      QuorifiedTag(L"QUORIFIED"), QuorifiedTags{L"QUORIFIED"}, GenerateProjectFiles(true)
{
    // Run the stored defaults through their setters so that every derived text exists before first use. The
    // list settings start empty and need no setter.
    SetDeclareDelegatesInClass(DeclareDelegatesInClass);
    SetIndentWithSpaces(IndentWithSpaces);
    SetIndentSpaceCount(IndentSpaceCount);
    SetNewLinesBetweenTypes(NewLinesBetweenTypes);
    SetNewLinesBetweenFunctionsAndProperties(NewLinesBetweenFunctionsAndProperties);
    SetNewLinesBetweenProperties(NewLinesBetweenProperties);
    SetNewLinesBetweenFunctions(NewLinesBetweenFunctions);
    SetNewLinesBeforeAccessSpecifiers(NewLinesBeforeAccessSpecifiers);
    SetEqualSpaceCount(EqualSpaceCount);
    SetInitializeEmptyDefaults(InitializeEmptyDefaults);
    SetToolTipCommentStyle(ToolTipCommentStyle);
    SetQuorifiedTag(QuorifiedTag);
    SetQuorifiedTags(std::vector<std::wstring>(QuorifiedTags));
    SetUnreadStringSetting(UnreadStringSetting);
    SetGenerateProjectFiles(GenerateProjectFiles);
}

void QuorifyCoreSettings::ResetForTests()
{
    *this = QuorifyCoreSettings();
}

void QuorifyCoreSettings::SetDeclareDelegatesInClass(bool Value)
{
    DeclareDelegatesInClass = Value;
}

void QuorifyCoreSettings::SetIndentWithSpaces(bool Value)
{
    IndentWithSpaces = Value;
    if (IndentWithSpaces)
    {
        SetIndentSpaceCount(IndentSpaceCount);
    }
    else
    {
        Indentation = L"\t";
    }
}

void QuorifyCoreSettings::SetIndentSpaceCount(int32_t Value)
{
    IndentSpaceCount = ClampNegative(Value);
    // With tabs the count is only kept for when spaces are switched on.
    if (IndentWithSpaces)
    {
        Indentation = Repeat(L" ", IndentSpaceCount);
    }
}

void QuorifyCoreSettings::SetNewLinesBetweenTypes(int32_t Value)
{
    // Stored as given; a negative count simply gives no line feeds.
    NewLinesBetweenTypes = Value;
    NewLinesBetweenTypes_Str = Repeat(L"\n", NewLinesBetweenTypes);
}

void QuorifyCoreSettings::SetNewLinesBetweenFunctionsAndProperties(int32_t Value)
{
    NewLinesBetweenFunctionsAndProperties = ClampNegative(Value);
    NewLinesBetweenFunctionsAndProperties_Str = Repeat(L"\n", NewLinesBetweenFunctionsAndProperties);
}

void QuorifyCoreSettings::SetNewLinesBetweenProperties(int32_t Value)
{
    NewLinesBetweenProperties = ClampNegative(Value);
    NewLinesBetweenProperties_Str = Repeat(L"\n", NewLinesBetweenProperties);
}

void QuorifyCoreSettings::SetNewLinesBetweenFunctions(int32_t Value)
{
    NewLinesBetweenFunctions = ClampNegative(Value);
    NewLinesBetweenFunctions_Str = Repeat(L"\n", NewLinesBetweenFunctions);
}

void QuorifyCoreSettings::SetNewLinesBeforeAccessSpecifiers(int32_t Value)
{
    NewLinesBeforeAccessSpecifiers = ClampNegative(Value);
    NewLinesBeforeAccessSpecifiers_Str = Repeat(L"\n", NewLinesBeforeAccessSpecifiers);
}

void QuorifyCoreSettings::SetEqualSpaceCount(int32_t Value)
{
    EqualSpaceCount = ClampNegative(Value);
    EqualSpaces = Repeat(L" ", EqualSpaceCount);
}

void QuorifyCoreSettings::SetNamePrefixesToRemove(const std::vector<std::wstring>& Value)
{
    NamePrefixesToRemove = Value;
}

void QuorifyCoreSettings::SetInitializeEmptyDefaults(bool Value)
{
    InitializeEmptyDefaults = Value;
}

void QuorifyCoreSettings::SetToolTipCommentStyle(uint8_t Value)
{
    // Any value is kept; an unknown style fails only when a comment is made.
    ToolTipCommentStyle = Value;
}

void QuorifyCoreSettings::SetQuorifiedTag(const std::wstring& Value)
{
    QuorifiedTag = Value;
}

void QuorifyCoreSettings::SetQuorifiedTags(const std::vector<std::wstring>& Value)
{
    QuorifiedTags = Value;
}

void QuorifyCoreSettings::SetUnreadStringSetting(const std::wstring& Value)
{
    UnreadStringSetting = Value;
}

void QuorifyCoreSettings::SetDefaultValueStructs(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value)
{
    DefaultValueStructs = Value;
}

void QuorifyCoreSettings::SetDefaultValueStructs2(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value)
{
    DefaultValueStructs2 = Value;
}

void QuorifyCoreSettings::SetGenerateProjectFiles(bool Value)
{
    GenerateProjectFiles = Value;
}

QRFY_FString QuorifyCoreSettings::FormatToolTipComment(QRFY_FString Text, int32_t IndentLevel) const
{
    QRFY_FString Indents;
    for (int32_t Level = 0; Level < IndentLevel; ++Level)
    {
        Indents.Append(Indentation);
    }

    // Tooltips arrive with escaped quotes; a comment needs none.
    Text.ReplaceInline(L"\\'", L"'", ESearchCase::CaseSensitive);
    Text.ReplaceInline(L"\\\"", L"\"", ESearchCase::CaseSensitive);
    // A raw line break would end a line comment and put the rest of the text into the code: it continues the
    // comment like the escaped form does, in every style.
    Text = CppText::ReplaceLineBreaks(Text, L"\\r");

    // A line break inside the text is written as a backslash and the letter r.
    const auto BreakLines = [&Text](const QRFY_FString& Continuation) {
        Text.ReplaceInline(L"\\r", *Continuation, ESearchCase::IgnoreCase);
    };

    switch (ToolTipCommentStyle)
    {
    case 0:
        return QRFY_FString();
    case 1:
    {
        BreakLines(QRFY_FString::Printf(L"\n%s// ", *Indents));
        QRFY_FString Comment = QRFY_FString::Printf(L"// %s", *Text);
        CppText::RemoveLineSplices(Comment.GetData());
        return Comment;
    }
    case 2:
        CppText::BreakBlockCommentEnds(Text);
        BreakLines(QRFY_FString::Printf(L"\n%s ", *Indents));
        return QRFY_FString::Printf(L"/* %s */", *Text);
    case 3:
        CppText::BreakBlockCommentEnds(Text);
        BreakLines(QRFY_FString::Printf(L"\n%s * ", *Indents));
        return QRFY_FString::Printf(L"/*\n%s * %s\n%s */", *Indents, *Text, *Indents);
    default:
        ReportAndThrow<QuorifyCoreSettingsException>(L"Invalid ToolTipCommentStyle");
    }
}

QuorifyCoreSettings* GetCoreSettings()
{
    static QuorifyCoreSettings Settings;
    return &Settings;
}

const std::vector<std::wstring>& GetQuorifiedTagList()
{
    return GetCoreSettings()->GetQuorifiedTags();
}

QRFY_FString GetQuorifiedTagSpecifier(bool WithComma)
{
    QRFY_FString Specifier(GetCoreSettings()->GetQuorifiedTag());
    if (WithComma)
    {
        Specifier.Append(L", ");
    }
    return Specifier;
}

bool HoldsQuorifiedDeclaration(const std::wstring& Text)
{
    const auto HoldsWord = [&Text](const std::wstring& Word) {
        if (Word.empty())
        {
            return false;
        }
        for (std::size_t At = Text.find(Word); At != std::wstring::npos; At = Text.find(Word, At + 1))
        {
            const std::size_t End = At + Word.size();
            if ((At == 0 || !IsCppIdentifierChar(Text[At - 1])) &&
                (End == Text.size() || !IsCppIdentifierChar(Text[End])))
            {
                return true;
            }
        }
        return false;
    };
    const std::vector<std::wstring>& Further = GetQuorifiedTagList();
    return HoldsWord(GetCoreSettings()->GetQuorifiedTag()) || std::any_of(Further.begin(), Further.end(), HoldsWord);
}
} // namespace Quorify
