#pragma once

// A merge into existing files as a value: what it does to each file, worked out once from the files' readings and from
// what the emitters made of the contexts, and applied once.

#include "CodeGen/CodeBuilder.h"
#include "CodeGen/CodeText.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class CppFileModel;

// One file a merge reads and may edit: how a refusal names it, its text, and its reading, which the plan asks what it
// needs of the types and classes it writes (CppFileModel::Ask).
struct FMergeFile
{
    QRFY_FString Where;
    const std::wstring* Text = nullptr;
    CppFileModel* Model = nullptr;
};

// What a merge does to its files: the header, the source, then the other files of the module that define members of
// the classes it writes. Every change is an edit of one file (offset, length, text) of the text as it was read; the
// names of the subobjects its code creates are those the contexts chose, and the includes each file gains are among
// its edits.
struct FMergePlan
{
    // Why the files refuse the merge ("Cannot merge into <Class>: ..."); empty when they take it. A refused plan holds
    // no edits.
    QRFY_FString Refusal;
    // The edits of each file, by its index.
    std::vector<QRFY_TArray<CodeText::TextEdit>> Edits;
    // The includes each file gains, by its index.
    std::map<std::size_t, std::set<QRFY_FString>> Includes;
    // The default subobjects the merged code creates: each member, with the name its string literal gives it.
    std::map<QRFY_FString, QRFY_FString> Subobjects;

    bool operator==(const FMergePlan& Other) const;
    // The plan changes the file.
    bool Changes(std::size_t File) const { return File < Edits.size() && Edits[File].Num() > 0; }
};

// The plan of merging what Emitted holds into Files (the header and the source at least; texts and readings set). It
// reads Emitted and the files' texts and changes neither: the same readings and the same emission give the same plan.
FMergePlan PlanMerge(const CodeBuilder& Emitted, const std::vector<FMergeFile>& Files);

// The text of one file with the plan's edits applied, each inserted line ending as the lines around it end.
QRFY_FString AppliedText(const FMergePlan& Plan, const std::vector<FMergeFile>& Files, std::size_t File);
} // namespace Quorify
