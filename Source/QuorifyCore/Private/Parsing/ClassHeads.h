#pragma once

#include "Parsing/ConditionalBranches.h"
#include "Parsing/CppTypeScan.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// A place where a class's head takes new bases, with what the head holds there in the builds that compile the place.
struct FBasePlace
{
    // Just after the last code character of the head: a new base goes here.
    std::size_t End = std::wstring::npos;
    // The head has a base clause there: a new base follows ", " (else it begins one, " : ").
    bool bHasBases = false;
    // The whole words of the base clause's code in every build that compiles the place.
    std::set<std::wstring> BaseWords;
    // Words of the base clause in some of those builds only, each with where it first stands: a base added at the
    // place would stand twice in those builds.
    std::map<std::wstring, std::size_t> PartlyNamed;
};

// Where the head of a class definition takes new bases so that every build's head gains them once.
struct FClassHeads
{
    // A head written once has one place. Heads chosen per build by conditional regions ("#if WITH_EDITOR" / "#else" /
    // "#endif" before the body's "{") have one at the end of each branch's head, or one place for all of them when
    // every build's head ends with code they share, or goes on from it with more bases (", public IEditorOnly" in
    // an "#if" after the shared base list).
    std::vector<FBasePlace> Places;
    // Without places: the head cannot be read for every build (a region nested in another, a branch without a head,
    // bases that begin in some builds only, too many builds to read); the "#" of the conditional directive where
    // it goes wrong, or the keyword of the head. npos otherwise.
    std::size_t Unreadable = std::wstring::npos;
};

// The places where the head of Definition (a class or struct FindTypeDefinition found in Text, with its body's "{")
// takes new bases, as each build reads the head: code between the conditional regions around the keyword that end
// before the "{" and the "{" itself. Branches are those of Text. Time linear in the head for at most 16 builds' heads;
// more are not read.
FClassHeads ReadClassHeads(const std::wstring& Text, const FTypeDefinition& Definition,
                           const ConditionalBranches& Branches);
} // namespace Quorify
