#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Quorify
{
// How the code of a build-rules constructor's body runs, read in one pass over the body (as C#): which statements
// stand in the body's own sequence, so that they run whenever the body does; which code runs in the body's order when
// it runs (not inside a lambda, an anonymous method or a local function, which may run at any time); where the body
// can return before its end; and whether its last code ends a statement, so that a statement added before its closing
// brace stands on its own. Inside a conditional region the first branch tells what stays open after the region, as
// the brace matching of the body does; which branch code stands in is not looked at here.
class BuildCsBodyFlow
{
public:
    // BodyStart and BodyEnd are the body's braces, at code positions of Text.
    BuildCsBodyFlow(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd);

    // Whether a statement that starts with the word at Position stands in the body's own sequence: directly in the
    // body (in no block, loop, "if" or "else" without braces, label, lambda or expression), after no "return" of the
    // body.
    bool IsInSequence(std::size_t Position) const;
    // Whether the word at Position is code of the body that runs in its order: in the body, not in a lambda, an
    // anonymous method, a local function or an initializer.
    bool RunsInOrder(std::size_t Position) const;
    // The first "return" of the body itself (not of a lambda or a local function in it), or npos.
    std::size_t FirstReturn() const { return Return; }
    // Whether the body's last code before its closing brace ends a statement (a ";", a block's closing brace, or
    // nothing after the body's own opening brace) with nothing left open.
    bool EndsAStatement() const { return bEndsAStatement; }

private:
    // The starts of words, in text order.
    std::vector<std::size_t> SequenceWords;
    std::vector<std::size_t> OrderedWords;
    std::size_t Return = std::wstring::npos;
    bool bEndsAStatement = false;
};
} // namespace Quorify
