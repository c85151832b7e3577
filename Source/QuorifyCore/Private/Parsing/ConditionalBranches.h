#pragma once

#include "Parsing/CodeScan.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// The branches of the conditional regions of C++ text (or C#, whose build-rules files have them too), read in one pass:
// an "#if" (or "#ifdef", "#ifndef") begins one, which the next "#elif" or "#else" of its region ends, beginning the
// next, and its "#endif" ends the last. In C++ a branch that "#if 0" disables is no code: neither it nor an include in
// it counts. Code that stands in a branch is compiled only where that branch is taken; an "#include" inside
// "#if WITH_EDITOR" holds for the editor's build alone.
class ConditionalBranches
{
public:
    explicit ConditionalBranches(const std::wstring& Text, ECodeLanguage Language = ECodeLanguage::Cpp);

    // Whether what stands at Position is compiled wherever Place is: it lies in no branch, or in a branch that holds
    // Place as well.
    bool HoldsAt(std::size_t Position, std::size_t Place) const;
    // Whether what stands at Position lies in no branch: it is compiled wherever the text is.
    bool HoldsEverywhere(std::size_t Position) const { return BranchAt(Position) == std::wstring::npos; }

    // The paths of the "#include" lines before Place that hold at Place, as written between their quotes or angle
    // brackets.
    std::set<std::wstring> IncludesHoldingAt(std::size_t Place) const;

    // The "#" of the directive that begins the innermost branch holding Position ("#if WITH_EDITOR", "#else"); npos
    // when Position lies in no branch.
    std::size_t BranchDirectiveAt(std::size_t Position) const;
    // The "#" of the "#if" that begins the region of the innermost branch holding Position (an "#else" branch's
    // region included); npos when Position lies in no branch.
    std::size_t RegionDirectiveAt(std::size_t Position) const;

private:
    struct FBranch
    {
        // After the directive that begins it, up to the "#" of the one that ends it (npos while none does).
        std::size_t Start = 0;
        std::size_t End = std::wstring::npos;
        // The branch it lies in, or npos.
        std::size_t Parent = std::wstring::npos;
        // The "#" of the directive that begins it.
        std::size_t Directive = std::wstring::npos;
        // The "#" of the "#if" that begins its region.
        std::size_t RegionDirective = std::wstring::npos;
    };
    struct FInclude
    {
        std::size_t Hash = 0;
        // The innermost branch around it, or npos.
        std::size_t Branch = std::wstring::npos;
        std::wstring Path;
    };

    // Reads the directive whose "#" is at Hash and whose line ends at LineEnd into the branches and includes; Open
    // holds the branches open before it, innermost last.
    void OnDirective(const std::wstring& Text, std::size_t Hash, std::size_t LineEnd, EDirective Kind,
                     std::vector<std::size_t>& Open);
    // A stretch of the text from a directive that opens or ends a branch up to the next: the innermost branch there.
    struct FSegment
    {
        std::size_t Start = 0;
        std::size_t Branch = std::wstring::npos;
    };

    // The innermost branch that holds Position, or npos (a search among the segments).
    std::size_t BranchAt(std::size_t Position) const;
    bool Holds(std::size_t Branch, std::size_t Place) const;

    // In the order of their starts.
    std::vector<FBranch> Branches;
    std::vector<FInclude> Includes;
    std::vector<FSegment> Segments;
};
} // namespace Quorify
