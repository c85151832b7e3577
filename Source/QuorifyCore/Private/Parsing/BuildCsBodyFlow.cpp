// How the code of a build-rules constructor's body runs: its own sequence of statements, what runs in its order, and
// where it can return early.

#include "Parsing/BuildCsBodyFlow.h"

#include "Foundation/CppNames.h"
#include "Parsing/CodeScan.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Quorify
{
namespace
{
// What the walk passed last, as far as it tells what comes next.
enum class EToken : uint8_t
{
    BodyStart,
    Semicolon,
    OpenBrace,
    CloseBrace,
    CloseParenthesis,
    Arrow,
    Colon,
    Word,
    Other
};

// A bracket open in the body; the body's own brace is the first.
struct FFrame
{
    wchar_t Closer = L'}';
    // A brace whose code runs at another time than where it stands: a lambda's, an anonymous method's, a local
    // function's, an initializer's.
    bool bDeferred = false;
    // For "(": the word right before it ("if" in "if (").
    std::wstring_view Head;
};

struct FWalkState
{
    std::vector<FFrame> Frames;
    // The frame count where each lambda with an expression body (no brace after its "=>") began, innermost last.
    std::vector<std::size_t> ExpressionLambdas;
    std::size_t DeferredFrames = 0;
    EToken Last = EToken::BodyStart;
    std::wstring_view LastWord;
    // The Head of the "(" that the last ")" closed.
    std::wstring_view ClosedHead;

    bool InOrder() const { return DeferredFrames == 0 && ExpressionLambdas.empty(); }
};

// A conditional region open in the walk: the first branch tells what is open after it.
struct FRegion
{
    FWalkState AtStart;
    FWalkState AfterFirstBranch;
    bool bPastFirstBranch = false;
};

bool IsOneOf(std::wstring_view Word, std::initializer_list<std::wstring_view> Words)
{
    return std::find(Words.begin(), Words.end(), Word) != Words.end();
}

// Whether the code of a "{" that follows what the walk passed last runs at another time than where it stands.
bool BraceDefers(const FWalkState& State)
{
    switch (State.Last)
    {
    case EToken::BodyStart:
    case EToken::Semicolon:
    case EToken::OpenBrace:
    case EToken::CloseBrace:
    case EToken::Colon:
        // A block of its own, or a case's.
        return false;
    case EToken::CloseParenthesis:
        // "if (...) {" runs in place; "Local() {", "delegate (...) {" and "new T(...) {" do not.
        return !IsOneOf(State.ClosedHead,
                        {L"if", L"while", L"for", L"foreach", L"switch", L"using", L"lock", L"fixed", L"catch"});
    case EToken::Word:
        // "else {" runs in place; "delegate {" and "new T {" do not.
        return !IsOneOf(State.LastWord,
                        {L"else", L"do", L"try", L"catch", L"finally", L"checked", L"unchecked", L"unsafe"});
    default:
        // A lambda's body, an initializer.
        return true;
    }
}

void EndExpressionLambdas(FWalkState& State, std::size_t FrameCount)
{
    while (!State.ExpressionLambdas.empty() && State.ExpressionLambdas.back() >= FrameCount)
    {
        State.ExpressionLambdas.pop_back();
    }
}

void OnDirective(EDirective Directive, FWalkState& State, std::vector<FRegion>& Regions)
{
    switch (Directive)
    {
    case EDirective::If:
        Regions.push_back(FRegion{State, {}, false});
        break;
    case EDirective::Else:
        if (!Regions.empty())
        {
            FRegion& Region = Regions.back();
            if (!Region.bPastFirstBranch)
            {
                Region.AfterFirstBranch = State;
                Region.bPastFirstBranch = true;
            }
            State = Region.AtStart;
        }
        break;
    case EDirective::EndIf:
        if (!Regions.empty())
        {
            if (Regions.back().bPastFirstBranch)
            {
                State = Regions.back().AfterFirstBranch;
            }
            Regions.pop_back();
        }
        break;
    default:
        break;
    }
}

void OnPunctuation(const std::wstring& Text, std::size_t Position, std::size_t BodyEnd, FWalkState& State,
                   CodeCursor& Cursor)
{
    const wchar_t Character = Text[Position];
    switch (Character)
    {
    case L'(':
    case L'[':
        State.Frames.push_back(FFrame{Character == L'(' ? L')' : L']', false,
                                      State.Last == EToken::Word ? State.LastWord : std::wstring_view()});
        State.Last = EToken::Other;
        return;
    case L'{':
    {
        const bool bDeferred = BraceDefers(State);
        State.Frames.push_back(FFrame{L'}', bDeferred, {}});
        State.DeferredFrames += bDeferred ? 1 : 0;
        State.Last = EToken::OpenBrace;
        return;
    }
    case L')':
    case L']':
    case L'}':
        // A closer that matches no open bracket is passed over: the body then ends with something left open.
        if (State.Frames.size() > 1 && State.Frames.back().Closer == Character)
        {
            const FFrame Closed = State.Frames.back();
            State.Frames.pop_back();
            State.DeferredFrames -= Closed.bDeferred ? 1 : 0;
            EndExpressionLambdas(State, State.Frames.size() + 1);
            State.ClosedHead = Closed.Head;
        }
        State.Last = Character == L')'   ? EToken::CloseParenthesis
                     : Character == L'}' ? EToken::CloseBrace
                                         : EToken::Other;
        return;
    case L';':
    case L',':
        EndExpressionLambdas(State, State.Frames.size());
        State.Last = Character == L';' ? EToken::Semicolon : EToken::Other;
        return;
    case L':':
        State.Last = EToken::Colon;
        return;
    case L'=':
        if (Position + 1 < BodyEnd && Text[Position + 1] == L'>')
        {
            // A lambda: its body is a block, or an expression up to the end of the argument or statement.
            const std::size_t Next = SkipTrivia(Text, Position + 2, BodyEnd);
            if (Next >= BodyEnd || Text[Next] != L'{')
            {
                State.ExpressionLambdas.push_back(State.Frames.size());
            }
            State.Last = EToken::Arrow;
            Cursor.Restart(Position + 2);
            return;
        }
        State.Last = EToken::Other;
        return;
    default:
        State.Last = EToken::Other;
        return;
    }
}
} // namespace

BuildCsBodyFlow::BuildCsBodyFlow(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd)
{
    if (BodyStart >= BodyEnd || BodyEnd >= Text.size())
    {
        return;
    }
    FWalkState State;
    State.Frames.push_back(FFrame{});
    std::vector<FRegion> Regions;
    CodeCursor Cursor(Text, ECodeLanguage::CSharp, BodyStart);
    for (std::size_t Position = Cursor.Next(); Position != std::wstring::npos && Position < BodyEnd;
         Position = Cursor.Next())
    {
        OnDirective(Cursor.PassedDirective(), State, Regions);
        const wchar_t Character = Text[Position];
        if (Position == BodyStart || IsBlankCharacter(Character))
        {
            continue;
        }
        if (!IsCppIdentifierChar(Character))
        {
            OnPunctuation(Text, Position, BodyEnd, State, Cursor);
            continue;
        }
        std::size_t WordEnd = Position;
        while (WordEnd < BodyEnd && IsCppIdentifierChar(Text[WordEnd]))
        {
            ++WordEnd;
        }
        const std::wstring_view Word = std::wstring_view(Text).substr(Position, WordEnd - Position);
        if (State.InOrder())
        {
            OrderedWords.push_back(Position);
            const bool bStatementStart =
                State.Last == EToken::BodyStart || State.Last == EToken::Semicolon || State.Last == EToken::CloseBrace;
            if (State.Frames.size() == 1 && bStatementStart && Return == std::wstring::npos)
            {
                SequenceWords.push_back(Position);
            }
            if (Word == L"return" && Return == std::wstring::npos)
            {
                Return = Position;
            }
        }
        State.Last = EToken::Word;
        State.LastWord = Word;
        Cursor.Restart(WordEnd);
    }
    bEndsAStatement =
        State.Frames.size() == 1 && State.ExpressionLambdas.empty() &&
        (State.Last == EToken::BodyStart || State.Last == EToken::Semicolon || State.Last == EToken::CloseBrace);
}

bool BuildCsBodyFlow::IsInSequence(std::size_t Position) const
{
    return std::binary_search(SequenceWords.begin(), SequenceWords.end(), Position);
}

bool BuildCsBodyFlow::RunsInOrder(std::size_t Position) const
{
    return std::binary_search(OrderedWords.begin(), OrderedWords.end(), Position);
}
} // namespace Quorify
