// Searching native header text: a class's body, whole words outside comments, line numbers and member declarations.

#include "Parsing/NativeHeaderText.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/ParserBase.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>

namespace Quorify
{
bool FindClassBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                   int32_t& BodyStart, int32_t& BodyEnd)
{
    BodyStart = -1;
    BodyEnd = -1;
    const QRFY_FString Module = ModuleName.ToUpper();
    const QRFY_FString Forms[] = {
        QRFY_FString::Printf(L"class %s:", *ClassName),
        QRFY_FString::Printf(L"class %s :", *ClassName),
        QRFY_FString::Printf(L"class %s_API %s:", *Module, *ClassName),
        QRFY_FString::Printf(L"class %s_API %s :", *Module, *ClassName),
    };
    const std::wstring& Data = Text.GetData();
    std::size_t Position = std::wstring::npos;
    for (const QRFY_FString& Form : Forms)
    {
        Position = Data.find(Form.GetData());
        if (Position != std::wstring::npos)
        {
            break;
        }
    }
    if (Position == std::wstring::npos)
    {
        return false;
    }
    const std::size_t Opening = Data.find(L'{', Position);
    if (Opening == std::wstring::npos)
    {
        return false;
    }
    BodyStart = static_cast<int32_t>(Opening);
    BodyEnd = ParserBase::FindMatchingClosingCharIn(Data, BodyStart, L'{', L'}');
    return BodyEnd != -1;
}

int32_t FindWholeWord(const QRFY_FString& Text, const QRFY_FString& Word, int32_t From)
{
    const std::wstring& Data = Text.GetData();
    const std::wstring& Wanted = Word.GetData();
    if (Wanted.empty())
    {
        return -1;
    }
    std::size_t Position = Data.find(Wanted, static_cast<std::size_t>(std::max(From, 0)));
    while (Position != std::wstring::npos)
    {
        const std::size_t After = Position + Wanted.size();
        const bool bStartsWord = Position == 0 || !IsCppIdentifierChar(Data[Position - 1]);
        const bool bEndsWord = After >= Data.size() || !IsCppIdentifierChar(Data[After]);
        if (bStartsWord && bEndsWord)
        {
            return static_cast<int32_t>(Position);
        }
        Position = Data.find(Wanted, Position + 1);
    }
    return -1;
}

bool IsInsideComment(const QRFY_FString& Text, int32_t Index)
{
    const std::wstring& Data = Text.GetData();
    if (Index < 0 || static_cast<std::size_t>(Index) >= Data.size())
    {
        return false;
    }
    // A line comment begun earlier on the same line.
    for (std::size_t Back = static_cast<std::size_t>(Index) + 1; Back-- > 0;)
    {
        if (Data[Back] == L'\n')
        {
            break;
        }
        if (Data[Back] == L'/' && Back + 1 < Data.size() && Data[Back + 1] == L'/')
        {
            return true;
        }
    }
    // Block comments counted from the start of the text.
    int64_t OpenBlocks = 0;
    std::size_t Cursor = 0;
    while (Cursor < static_cast<std::size_t>(Index))
    {
        const bool bHasNext = Cursor + 1 < Data.size();
        if (bHasNext && Data[Cursor] == L'/' && Data[Cursor + 1] == L'*')
        {
            ++OpenBlocks;
            Cursor += 2;
        }
        else if (bHasNext && Data[Cursor] == L'*' && Data[Cursor + 1] == L'/')
        {
            if (OpenBlocks > 0)
            {
                --OpenBlocks;
            }
            Cursor += 2;
        }
        else
        {
            ++Cursor;
        }
    }
    return OpenBlocks > 0;
}

bool CommentTracker::IsInsideComment(int32_t Index)
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= Text.size())
    {
        return false;
    }
    const std::size_t Target = static_cast<std::size_t>(Index);
    for (; LineCursor <= Target; ++LineCursor)
    {
        if (Text[LineCursor] == L'\n')
        {
            FirstSlashesOnLine = std::wstring::npos;
        }
        else if (FirstSlashesOnLine == std::wstring::npos && Text[LineCursor] == L'/' &&
                 LineCursor + 1 < Text.size() && Text[LineCursor + 1] == L'/')
        {
            FirstSlashesOnLine = LineCursor;
        }
    }
    if (FirstSlashesOnLine != std::wstring::npos)
    {
        return true;
    }
    while (BlockCursor < Target)
    {
        const bool bHasNext = BlockCursor + 1 < Text.size();
        if (bHasNext && Text[BlockCursor] == L'/' && Text[BlockCursor + 1] == L'*')
        {
            ++OpenBlocks;
            BlockCursor += 2;
        }
        else if (bHasNext && Text[BlockCursor] == L'*' && Text[BlockCursor + 1] == L'/')
        {
            if (OpenBlocks > 0)
            {
                --OpenBlocks;
            }
            BlockCursor += 2;
        }
        else
        {
            ++BlockCursor;
        }
    }
    return OpenBlocks > 0;
}

int32_t GetLineNumber(const QRFY_FString& Text, int32_t Index)
{
    const std::wstring& Data = Text.GetData();
    const std::size_t End = std::min(static_cast<std::size_t>(std::max(Index, 0)), Data.size());
    return 1 + static_cast<int32_t>(std::count(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(End), L'\n'));
}

namespace
{
// Whether the declaration that holds Position (from the end of the statement or block before it, no further back
// than BodyStart) is one that an earlier run generated: its text, reflection macro included, holds the tag.
bool IsEarlierOutput(const std::wstring& Data, int32_t BodyStart, int32_t Position)
{
    std::size_t Start = static_cast<std::size_t>(Position);
    while (Start > static_cast<std::size_t>(BodyStart) + 1 && Data[Start - 1] != L';' && Data[Start - 1] != L'{' &&
           Data[Start - 1] != L'}')
    {
        --Start;
    }
    return HoldsQuorifiedDeclaration(Data.substr(Start, static_cast<std::size_t>(Position) - Start));
}

// The body FindMemberDeclarationIn searches: the class's definition, else FindClassBody's.
bool FindMemberBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                    int32_t& BodyStart, int32_t& BodyEnd)
{
    FTypeDefinition Definition;
    if (FindTypeDefinition(Text.GetData(), ClassName.GetData(), ETypeKeyword::ClassOrStruct, Definition) &&
        Definition.BodyClose != std::wstring::npos)
    {
        BodyStart = static_cast<int32_t>(Definition.BodyOpen);
        BodyEnd = static_cast<int32_t>(Definition.BodyClose);
        return true;
    }
    return FindClassBody(Text, ClassName, ModuleName, BodyStart, BodyEnd);
}

// Whether the character at At marks a use of the name before it (blanks skipped) as Use counts it.
bool IsMemberMark(const std::wstring& Data, int32_t At, EMemberUse Use)
{
    const wchar_t Mark = Data[static_cast<std::size_t>(At)];
    if (Mark == L'(')
    {
        return true;
    }
    if (Use == EMemberUse::Function)
    {
        return false;
    }
    const bool bDoubleColon = Mark == L':' && static_cast<std::size_t>(At) + 1 < Data.size() &&
                              Data[static_cast<std::size_t>(At) + 1] == L':';
    return Mark == L';' || Mark == L'=' || Mark == L'{' || Mark == L'[' || (Mark == L':' && !bDoubleColon);
}
} // namespace

MemberNameIndex::MemberNameIndex(const QRFY_FString& InText, const QRFY_FString& InClassName,
                                 const QRFY_FString& InModuleName)
    : Text(InText), ClassName(InClassName), ModuleName(InModuleName)
{
    int32_t BodyStart = -1;
    int32_t BodyEnd = -1;
    if (!FindMemberBody(Text, ClassName, ModuleName, BodyStart, BodyEnd))
    {
        return;
    }
    // Every whole word of the body, in order, as FindWholeWord meets them.
    const std::wstring& Data = Text.GetData();
    CommentTracker Comments(Data);
    int32_t Position = BodyStart;
    while (Position < BodyEnd)
    {
        if (!IsCppIdentifierChar(Data[static_cast<std::size_t>(Position)]))
        {
            ++Position;
            continue;
        }
        int32_t End = Position;
        while (static_cast<std::size_t>(End) < Data.size() && IsCppIdentifierChar(Data[static_cast<std::size_t>(End)]))
        {
            ++End;
        }
        const int32_t Start = Position;
        Position = End;
        if (Comments.IsInsideComment(Start))
        {
            continue;
        }
        int32_t Next = End;
        while (Next < BodyEnd && IsBlankCharacter(Data[static_cast<std::size_t>(Next)]))
        {
            ++Next;
        }
        if (Next >= BodyEnd)
        {
            continue;
        }
        std::array<int32_t, 3>* Uses = nullptr;
        for (const EMemberUse Use : {EMemberUse::Function, EMemberUse::AnyMember, EMemberUse::HandWrittenMember})
        {
            const std::size_t Slot = static_cast<std::size_t>(Use);
            if (!IsMemberMark(Data, Next, Use))
            {
                continue;
            }
            if (Uses == nullptr)
            {
                Uses = &FirstUses
                            .try_emplace(
                                Data.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start)),
                                std::array<int32_t, 3>{-1, -1, -1})
                            .first->second;
            }
            if ((*Uses)[Slot] == -1 &&
                (Use != EMemberUse::HandWrittenMember || !IsEarlierOutput(Data, BodyStart, Start)))
            {
                (*Uses)[Slot] = Start;
            }
        }
    }
}

int32_t MemberNameIndex::Find(const QRFY_FString& Name, EMemberUse Use) const
{
    const std::wstring& Wanted = Name.GetData();
    if (Wanted.empty() || !std::all_of(Wanted.begin(), Wanted.end(), IsCppIdentifierChar))
    {
        // Not one word: asked of the text as it is.
        return FindMemberDeclarationIn(Text, ClassName, ModuleName, Name, Use);
    }
    const auto Found = FirstUses.find(Wanted);
    return Found == FirstUses.end() ? -1 : Found->second[static_cast<std::size_t>(Use)];
}

int32_t FindMemberDeclarationIn(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                                const QRFY_FString& FunctionName, EMemberUse Use)
{
    int32_t BodyStart = -1;
    int32_t BodyEnd = -1;
    if (!FindMemberBody(Text, ClassName, ModuleName, BodyStart, BodyEnd))
    {
        return -1;
    }
    const auto IsMark = [Use, &Text](int32_t At) { return IsMemberMark(Text.GetData(), At, Use); };
    // Candidates come in ascending order, so one tracker answers the comment test for all of
    // them in a single pass over the text.
    const std::wstring& Data = Text.GetData();
    CommentTracker Comments(Data);
    int32_t From = BodyStart;
    while (true)
    {
        const int32_t Position = FindWholeWord(Text, FunctionName, From);
        if (Position < 0 || Position >= BodyEnd)
        {
            return -1;
        }
        if (!Comments.IsInsideComment(Position))
        {
            int32_t Next = Position + FunctionName.Len();
            while (Next < BodyEnd && IsBlankCharacter(Data[static_cast<std::size_t>(Next)]))
            {
                ++Next;
            }
            if (Next < BodyEnd && IsMark(Next) &&
                (Use != EMemberUse::HandWrittenMember || !IsEarlierOutput(Data, BodyStart, Position)))
            {
                return Position;
            }
        }
        From = Position + 1;
    }
}
} // namespace Quorify
