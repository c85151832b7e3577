#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
struct FValueRewriteTypes;

// The host's native types of one kind (IQCW_UClass, IQCW_UEnum, IQCW_UScriptStruct) by C++ name (prefix and name;
// an enum's name alone), listed from the host once and then answered from the index: a run looks up each converted
// type more than once after compiling, and listing every type of the project for each lookup costs the project's
// size every time. For each name the first native type in the host's order is kept, as a walk of the list finds it.
// Reset when the host's types may have changed (a new run, a rescan after compiling).
class QuorifiedTypeIndex
{
public:
    template <typename T>
    std::shared_ptr<T> Find(const std::wstring& CppName);
    void Reset();

    // The rewrites of the values of the run's converted enums and structs (those that Manager knows and this index
    // finds native types for), made by Make on the first call for Manager and kept until the index is reset: every
    // Blueprint of the run asks for them, and making them walks every converted type.
    using FMakeValueRewriteTypes = std::function<std::shared_ptr<const FValueRewriteTypes>()>;
    std::shared_ptr<const FValueRewriteTypes> ValueRewriteTypes(const ConversionContextManager& Manager,
                                                                const FMakeValueRewriteTypes& Make);

    // What FindQuorifiedType walks: the host's types of the kind.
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
    const ConversionContextManager* ValueRewriteManager = nullptr;
    std::shared_ptr<const FValueRewriteTypes> ValueRewrites;
};

// The native type of the kind (IQCW_UClass, IQCW_UEnum or IQCW_UScriptStruct) whose C++ name (prefix and name; an
// enum's name alone) equals CppName exactly, among the host's types listed afresh; null when none is native and
// matches.
template <typename T>
std::shared_ptr<T> FindQuorifiedType(const QRFY_FString& CppName);
} // namespace Quorify
