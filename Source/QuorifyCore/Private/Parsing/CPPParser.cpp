#include "Parsing/CPPParser.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CaseFolding.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Quorify
{
namespace
{
constexpr const wchar_t* GeneratedInclude = L".generated.h\"";
constexpr const wchar_t* ObjectInitializerParameter = L"const FObjectInitializer& ObjectInitializer";
constexpr const wchar_t* Blanks = L" \t\n\r";

wchar_t Lower(wchar_t Character)
{
    return FoldCase(Character);
}

std::wstring Lowered(std::wstring_view Text)
{
    std::wstring Out(Text);
    for (wchar_t& Character : Out)
    {
        Character = Lower(Character);
    }
    return Out;
}

// Whether Text contains Wanted, ignoring case, folding the text as it goes (no lowered copy of a
// large text is made).
bool ContainsIgnoringCase(const std::wstring& Text, std::wstring_view Wanted)
{
    const std::wstring LowerWanted = Lowered(Wanted);
    if (LowerWanted.empty())
    {
        return true;
    }
    if (LowerWanted.size() > Text.size())
    {
        return false;
    }
    const std::size_t Last = Text.size() - LowerWanted.size();
    for (std::size_t Position = 0; Position <= Last; ++Position)
    {
        if (Lower(Text[Position]) != LowerWanted[0])
        {
            continue;
        }
        std::size_t Offset = 1;
        while (Offset < LowerWanted.size() && Lower(Text[Position + Offset]) == LowerWanted[Offset])
        {
            ++Offset;
        }
        if (Offset == LowerWanted.size())
        {
            return true;
        }
    }
    return false;
}

// Whether Data holds LowerPrefix (lower-cased) at Position, ignoring case, without reaching End.
bool StartsWithIgnoreCaseAt(const std::wstring& Data, int32_t Position, int32_t End, std::wstring_view LowerPrefix)
{
    if (Position < 0 || static_cast<int64_t>(Position) + static_cast<int64_t>(LowerPrefix.size()) > End)
    {
        return false;
    }
    for (std::size_t Offset = 0; Offset < LowerPrefix.size(); ++Offset)
    {
        if (Lower(Data[static_cast<std::size_t>(Position) + Offset]) != LowerPrefix[Offset])
        {
            return false;
        }
    }
    return true;
}

// The characters of Data in [From, To), clamped to the text.
QRFY_FString Slice(const std::wstring& Data, int32_t From, int32_t To)
{
    const std::size_t Size = Data.size();
    const std::size_t Begin = std::min(static_cast<std::size_t>(std::max(From, 0)), Size);
    const std::size_t End = std::min(static_cast<std::size_t>(std::max(To, 0)), Size);
    return End > Begin ? QRFY_FString(Data.substr(Begin, End - Begin)) : QRFY_FString();
}

int32_t KindOfParameters(const QRFY_FString& ParameterBlock)
{
    return ParameterBlock.Contains(ObjectInitializerParameter, ESearchCase::IgnoreCase) ? 2 : 1;
}

// An access label at Position: 0 public, 1 protected, 2 private, -1 none. Every label begins
// with "p", so one comparison rules out most positions.
int32_t AccessLabelAt(const std::wstring& Data, int32_t Position, int32_t End)
{
    static constexpr std::wstring_view Labels[3][2] = {
        {L"public:", L"public :"}, {L"protected:", L"protected :"}, {L"private:", L"private :"}};
    if (Position < 0 || Position >= End || Lower(Data[static_cast<std::size_t>(Position)]) != L'p')
    {
        return -1;
    }
    for (int32_t Access = 0; Access < 3; ++Access)
    {
        for (const std::wstring_view Label : Labels[Access])
        {
            if (StartsWithIgnoreCaseAt(Data, Position, End, Label))
            {
                return Access;
            }
        }
    }
    return -1;
}

// "\r\n" for a text that uses carriage-return line feeds, "\n" otherwise.
const wchar_t* LineEndOf(const QRFY_FString& Text)
{
    return Text.GetData().find(L"\r\n") != std::wstring::npos ? L"\r\n" : L"\n";
}
} // namespace

CPPParser::CPPParser(const QRFY_FString& InContent, const QRFY_FString& InClassName, const QRFY_FString& InModuleName)
    : ParserBase(InContent), ClassName(InClassName), ModuleName(InModuleName)
{
    SkipComments = 1;
    bRecordReadText = false;
}

CPPParser::~CPPParser() = default;

void CPPParser::Rewind()
{
    ResetReadHead();
    // The steps skip the comments they land on; this skips those the text starts with.
    EatCommentsAtHead();
}

bool CPPParser::IsHeader() const
{
    return ContainsIgnoringCase(Content.GetData(), GeneratedInclude);
}

int32_t CPPParser::LocateClassBody(int32_t MessageNumber)
{
    const QRFY_FString NoAPINoSpace = QRFY_FString::Printf(L"class %s:", *ClassName);
    const QRFY_FString NoAPIWithSpace = NoAPINoSpace.Replace(L":", L" :", ESearchCase::CaseSensitive);
    const QRFY_FString WithAPINoSpace = QRFY_FString::Printf(L"class %s_API %s:", *ModuleName.ToUpper(), *ClassName);
    const QRFY_FString WithAPIWithSpace = WithAPINoSpace.Replace(L":", L" :", ESearchCase::CaseSensitive);
    for (const QRFY_FString* Form : {&NoAPINoSpace, &NoAPIWithSpace, &WithAPINoSpace, &WithAPIWithSpace})
    {
        if (!ContainsIgnoringCase(Content.GetData(), Form->GetData()))
        {
            continue;
        }
        AdvanceReadHeadUntilString(*Form);
        if (HeadIndex >= ContentLength)
        {
            ReportAndThrow<CPPParserException>(L"(%d) Could not find class declaration", MessageNumber);
        }
        break;
    }
    // Without any declaration form the search goes on from the start: the first brace block
    // is taken as the class body.
    AdvanceReadHeadUntilChar(L'{');
    return FindMatchingClosingChar(HeadIndex, L'{', L'}');
}

ConstructorInfo CPPParser::FindConstructorDefinition()
{
    ConstructorInfo Result;
    AdvanceReadHeadUntilString(QRFY_FString::Printf(L"%s::%s(", *ClassName, *ClassName));
    if (HeadIndex >= ContentLength)
    {
        return Result;
    }
    const int32_t Start = HeadIndex;
    AdvanceReadHeadUntilChar(L'{');
    const QRFY_FString ParameterBlock = Slice(Content.GetData(), Start, HeadIndex).TrimStartAndEnd(Blanks);
    if (FindMatchingClosingChar(HeadIndex, L'{', L'}') == -1)
    {
        return Result;
    }
    Result.Kind = KindOfParameters(ParameterBlock);
    return Result;
}

ConstructorInfo CPPParser::FindConstructor()
{
    ConstructorInfo Result;
    if (Content.IsEmpty())
    {
        return Result;
    }
    Rewind();
    if (!IsHeader())
    {
        return FindConstructorDefinition();
    }

    const int32_t ClassEnd = LocateClassBody(2);
    if (ClassEnd == -1)
    {
        return Result;
    }
    const std::wstring& Data = Content.GetData();
    const std::wstring LowerName = Lowered(ClassName.GetData());
    int32_t CurrentAccess = 3;
    while (HeadIndex < ClassEnd)
    {
        while (HeadIndex < ClassEnd && IsWhitespace(GetCurrentChar()))
        {
            AdvanceReadHead();
        }
        if (HeadIndex >= ClassEnd)
        {
            break;
        }
        // Labels and the class name are compared in place against the rest of the body.
        const int32_t Label = AccessLabelAt(Data, HeadIndex, ClassEnd);
        if (Label != -1)
        {
            CurrentAccess = Label;
            AdvanceReadHeadUntilChar(L':');
            AdvanceReadHead();
            continue;
        }
        if (StartsWithIgnoreCaseAt(Data, HeadIndex, ClassEnd, LowerName))
        {
            int32_t Next = HeadIndex + ClassName.Len();
            while (Next < ClassEnd && (Data[static_cast<std::size_t>(Next)] == L' ' ||
                                       Data[static_cast<std::size_t>(Next)] == L'\t'))
            {
                ++Next;
            }
            if (Next < ClassEnd && Data[static_cast<std::size_t>(Next)] == L'(')
            {
                Result.Access = CurrentAccess;
                HeadIndex = Next;
                AdvanceReadHead();
                const int32_t Start = HeadIndex;
                int32_t Depth = 1;
                while (HeadIndex < ClassEnd)
                {
                    const wchar_t Character = GetCurrentChar();
                    if (Character == L'(')
                    {
                        ++Depth;
                    }
                    else if (Character == L')')
                    {
                        --Depth;
                    }
                    if (Depth == 0)
                    {
                        break;
                    }
                    AdvanceReadHead();
                }
                const QRFY_FString ParameterBlock = Slice(Data, Start, HeadIndex).TrimStartAndEnd(Blanks);
                Result.Kind = KindOfParameters(ParameterBlock);
                return Result;
            }
        }
        AdvanceReadHead();
    }
    return ConstructorInfo();
}

int32_t CPPParser::GetConstructorKind()
{
    if (Content.IsEmpty())
    {
        return 0;
    }
    Rewind();
    if (!IsHeader())
    {
        return FindConstructorDefinition().Kind;
    }
    const int32_t ClassEnd = LocateClassBody(1);
    AdvanceReadHeadUntilString(ClassName);
    if (HeadIndex >= ClassEnd)
    {
        return 0;
    }
    AdvanceReadHeadUntilChar(L'(');
    const int32_t Start = HeadIndex;
    AdvanceReadHeadUntilChar(L')');
    return KindOfParameters(Slice(Content.GetData(), Start, HeadIndex).TrimStartAndEnd(Blanks));
}

bool CPPParser::HasGetLifetimeReplicatedProps()
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    if (!IsHeader())
    {
        return ContainsIgnoringCase(Content.GetData(),
                                    QRFY_FString::Printf(L"%s::GetLifetimeReplicatedProps", *ClassName).GetData());
    }
    AdvanceReadHeadUntilString(ClassName);
    AdvanceReadHeadUntilChar(L'{');
    const int32_t ClassEnd = FindMatchingClosingChar(HeadIndex, L'{', L'}');
    if (ClassEnd == -1)
    {
        return false;
    }
    AdvanceReadHeadUntilString(QRFY_FString(L"GetLifetimeReplicatedProps"));
    return HeadIndex < ClassEnd;
}

bool CPPParser::Contains(const QRFY_FString& Text)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    AdvanceReadHeadUntilString(Text);
    return HeadIndex < ContentLength;
}

bool CPPParser::InsertBefore(int32_t Index, const QRFY_FString& Code)
{
    if (Index == -1)
    {
        return false;
    }
    HeadIndex = Index;
    InsertAtHeadIndex(Code);
    return true;
}

void CPPParser::InsertAtLineStart(const QRFY_FString& Code)
{
    if (HeadIndex >= ContentLength)
    {
        HeadIndex = ContentLength;
        const std::wstring& Data = Content.GetData();
        if (!Data.empty() && Data.back() != L'\n')
        {
            InsertAtHeadIndex(QRFY_FString(LineEndOf(Content)));
        }
    }
    InsertAtHeadIndex(Code);
}

bool CPPParser::AddCodeToConstructor(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    if (IsHeader())
    {
        const int32_t ClassEnd = LocateClassBody(0);
        AdvanceReadHeadUntilString(ClassName);
        if (HeadIndex >= ClassEnd)
        {
            return false;
        }
    }
    else
    {
        AdvanceReadHeadUntilString(QRFY_FString::Printf(L"%s::%s", *ClassName, *ClassName));
    }
    AdvanceReadHeadUntilChar(L'{');
    return InsertBefore(FindMatchingClosingChar(HeadIndex, L'{', L'}'), Code);
}

bool CPPParser::AddCodeToGetLifetimeReplicatedProps(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    if (IsHeader())
    {
        AdvanceReadHeadUntilString(QRFY_FString(L" GetLifetimeReplicatedProps"));
    }
    else
    {
        AdvanceReadHeadUntilString(QRFY_FString::Printf(L"%s::GetLifetimeReplicatedProps", *ClassName));
    }
    AdvanceReadHeadUntilChar(L'{');
    return InsertBefore(FindMatchingClosingChar(HeadIndex, L'{', L'}'), Code);
}

bool CPPParser::AddCodeToClassBody(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    AdvanceReadHeadUntilString(ClassName);
    AdvanceReadHeadUntilChar(L'{');
    return InsertBefore(FindMatchingClosingChar(HeadIndex, L'{', L'}'), Code);
}

bool CPPParser::AddCodeAfterGeneratedInclude(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    AdvanceReadHeadUntilString(QRFY_FString(GeneratedInclude));
    if (HeadIndex >= ContentLength || HeadIndex == 0)
    {
        return false;
    }
    AdvanceReadHeadUntilChar(L'\n');
    if (HeadIndex < ContentLength)
    {
        AdvanceReadHead();
    }
    InsertAtLineStart(Code);
    return true;
}

bool CPPParser::AddCodeAfterLastGeneratedInclude(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        AppendContent(Code);
        return true;
    }
    ResetReadHead();
    // The last generated-header include that ends its line (line feed, carriage return and
    // line feed, or the end of the text); position 0 is never taken.
    const std::wstring& Data = Content.GetData();
    const std::wstring_view Include(GeneratedInclude);
    std::size_t Found = Data.rfind(Include);
    while (Found != std::wstring::npos && Found > 0)
    {
        const std::size_t After = Found + Include.size();
        if (After == Data.size())
        {
            HeadIndex = static_cast<int32_t>(After);
            InsertAtLineStart(Code);
            return true;
        }
        if (Data[After] == L'\n' || (Data[After] == L'\r' && After + 1 < Data.size() && Data[After + 1] == L'\n'))
        {
            HeadIndex = static_cast<int32_t>(After + (Data[After] == L'\n' ? 1 : 2));
            InsertAtLineStart(Code);
            return true;
        }
        Found = Data.rfind(Include, Found - 1);
    }
    return false;
}

bool CPPParser::AddIncludes(const QRFY_FString& Code, int32_t FileKind)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    Rewind();
    if (FileKind == 0)
    {
        EatUntilString(QRFY_FString(L".generated.h"));
        if (HeadIndex >= ContentLength || HeadIndex == 0)
        {
            return false;
        }
    }
    else
    {
        EatUntilString(QRFY_FString(L"::"));
    }
    MoveReadHeadBackUntilChar(L'#', 0);
    if (HeadIndex <= ContentLength - 8 && Content.GetData()[static_cast<std::size_t>(HeadIndex) + 1] != L'i')
    {
        return false;
    }
    if (FileKind == 1)
    {
        AdvanceReadHeadUntilChar(L'\n');
        if (HeadIndex < ContentLength)
        {
            AdvanceReadHead();
        }
        InsertAtLineStart(Code);
        return true;
    }
    InsertAtHeadIndex(Code);
    return true;
}

bool CPPParser::AddCodeAtEnd(const QRFY_FString& Code)
{
    if (Content.IsEmpty())
    {
        return false;
    }
    ResetReadHead();
    AppendContent(Code);
    return true;
}

bool CPPParser::WriteFile(const QRFY_FString& Path)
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
