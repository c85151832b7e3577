#pragma once

#include "QRFY_FString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

// Text operations of the native header lookup on the whole text of a header.
namespace Quorify
{
// The body of the class declared as "class <Name>:", "class <Name> :", "class <MODULE>_API
// <Name>:" or "class <MODULE>_API <Name> :" (the first form that occurs, exact comparison):
// BodyStart is its first "{", BodyEnd the "}" that balances it (braces in comments and literals
// count). False when no form occurs, there is no "{" after it or the braces do not balance
// (BodyEnd -1).
bool FindClassBody(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                   int32_t& BodyStart, int32_t& BodyEnd);

// The first index at or after From where Word occurs with no identifier character (ASCII
// letter, digit, underscore) right before or after it; -1 when none or Word is empty.
int32_t FindWholeWord(const QRFY_FString& Text, const QRFY_FString& Word, int32_t From);

// Whether Index lies in a comment: a "//" earlier on its line (also inside a string literal), or
// more "/*" than "*/" counted from the start of the text ("/*" nests). False outside the text.
bool IsInsideComment(const QRFY_FString& Text, int32_t Index);

// 1 plus the number of line feeds before Index.
int32_t GetLineNumber(const QRFY_FString& Text, int32_t Index);

// Which uses of a name in a class body count as a member of that name.
enum class EMemberUse : uint8_t
{
    // The name followed by "(": a function (or a call of it).
    Function,
    // The name followed by "(", ";", "=", "{", "[" or a ":" that is not "::": a function or a variable of the
    // class, declared or used.
    AnyMember,
    // AnyMember, passing over the declarations an earlier run wrote (their reflection macro carries the tag of
    // generated code): the members the class's own authors wrote.
    HandWrittenMember
};

// Index of the first character of FunctionName used in the body of ClassName as Use says, followed by optional
// blanks and its mark, and not in a comment; -1 when none. The body is that of the class's definition
// (FindTypeDefinition: whatever its head holds, in live code), or, when that is not found, FindClassBody's.
int32_t FindMemberDeclarationIn(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName,
                                const QRFY_FString& FunctionName, EMemberUse Use = EMemberUse::Function);

// The answers of FindMemberDeclarationIn for one class body of one text, for every name at once: one pass over the
// body, after which each question is a lookup. The text must outlive the index.
class MemberNameIndex
{
public:
    MemberNameIndex(const QRFY_FString& Text, const QRFY_FString& ClassName, const QRFY_FString& ModuleName);

    // FindMemberDeclarationIn(Text, ClassName, ModuleName, Name, Use).
    int32_t Find(const QRFY_FString& Name, EMemberUse Use) const;

private:
    const QRFY_FString& Text;
    QRFY_FString ClassName;
    QRFY_FString ModuleName;
    // Each word of the body with its first use of each kind (by EMemberUse), -1 for none.
    std::unordered_map<std::wstring, std::array<int32_t, 3>> FirstUses;
};

// IsInsideComment for a series of non-decreasing indexes over one text, in time linear in the
// text for the whole series. Same answers as IsInsideComment.
class CommentTracker
{
public:
    explicit CommentTracker(const std::wstring& InText) : Text(InText) {}

    bool IsInsideComment(int32_t Index);

private:
    const std::wstring& Text;
    // Line scan: every character up to LineCursor (exclusive) has been seen.
    std::size_t LineCursor = 0;
    std::size_t FirstSlashesOnLine = std::wstring::npos;
    // Block comment count up to BlockCursor.
    std::size_t BlockCursor = 0;
    int64_t OpenBlocks = 0;
};
} // namespace Quorify
