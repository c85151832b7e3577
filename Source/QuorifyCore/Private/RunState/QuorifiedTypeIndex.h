#pragma once

#include "Host/QCW_Fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorify
{
// The host's native types of one kind (IQCW_UClass, IQCW_UEnum, IQCW_UScriptStruct) by C++ name (prefix and name;
// an enum's name alone), listed from the host once and then answered from the index: a run looks up each converted
// type more than once after compiling, and listing every type of the project for each lookup costs the project's
// size every time. For each name the first native type in the host's order is kept, as a walk of the list finds it.
// Reset when the host's types may have changed (a new run, a rescan after compiling).
class QuorifiedTypeIndex
{
public:
    QuorifiedTypeIndex();

    template <typename T>
    std::shared_ptr<T> Find(const std::wstring& CppName);
    // Forgets every listing and takes a new generation.
    void Reset();

    // The index's generation: a number no index of the process had before, taken anew by every reset. What is worked
    // out from the types the index finds (the run's value rewrites) is kept under it, and worked out again once the
    // generation changes.
    uint64_t Generation() const { return CurrentGeneration; }

    // What Find lists: the host's types of the kind.
    template <typename T>
    static std::vector<std::shared_ptr<T>> ListHostTypes();

private:
    template <typename T>
    struct FTable
    {
        bool bListed = false;
        std::unordered_map<std::wstring, std::shared_ptr<T>> ByName;
    };
    template <typename T>
    FTable<T>& TableOf();

    FTable<IQCW_UClass> Classes;
    FTable<IQCW_UEnum> Enums;
    FTable<IQCW_UScriptStruct> Structs;
    uint64_t CurrentGeneration;
};
} // namespace Quorify
