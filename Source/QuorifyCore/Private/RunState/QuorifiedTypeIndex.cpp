// An index of the host's native types by C++ name, listed once per kind until reset (each reset a new generation).

#include "RunState/QuorifiedTypeIndex.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeTypes.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
namespace
{
// Generations are numbered across the process, so that two indexes (two runs' contexts) never share one.
uint64_t NextGeneration()
{
    // Shared by every index in the process: the first call returns 1, and each later call, from
    // whichever index, returns the next number.
    static uint64_t Last = 0;
    return ++Last;
}
} // namespace

// A new index takes a fresh generation at once, so it differs from every earlier index even before
// its first Reset.
QuorifiedTypeIndex::QuorifiedTypeIndex() : CurrentGeneration(NextGeneration())
{
}

template <>
std::vector<std::shared_ptr<IQCW_UClass>> QuorifiedTypeIndex::ListHostTypes<IQCW_UClass>()
{
    // Find keeps only the native entries of this list; null and non-native ones are skipped.
    return GetHostEngine()->GetAllBlueprintAssets(AssetListFlags::Standard, true);
}

template <>
std::vector<std::shared_ptr<IQCW_UEnum>> QuorifiedTypeIndex::ListHostTypes<IQCW_UEnum>()
{
    return GetHostEngine()->GetAllUserDefinedEnumAssets(AssetListFlags::Standard, true);
}

template <>
std::vector<std::shared_ptr<IQCW_UScriptStruct>> QuorifiedTypeIndex::ListHostTypes<IQCW_UScriptStruct>()
{
    return GetHostEngine()->GetAllUserDefinedStructAssets(AssetListFlags::Standard, true);
}

template <>
QuorifiedTypeIndex::FTable<IQCW_UClass>& QuorifiedTypeIndex::TableOf<IQCW_UClass>()
{
    return Classes;
}

template <>
QuorifiedTypeIndex::FTable<IQCW_UEnum>& QuorifiedTypeIndex::TableOf<IQCW_UEnum>()
{
    return Enums;
}

template <>
QuorifiedTypeIndex::FTable<IQCW_UScriptStruct>& QuorifiedTypeIndex::TableOf<IQCW_UScriptStruct>()
{
    return Structs;
}

template <typename T>
std::shared_ptr<T> QuorifiedTypeIndex::Find(const std::wstring& CppName)
{
    FTable<T>& Table = TableOf<T>();
    // The kind is listed on its first lookup only. bListed stays set even when the host returned
    // nothing, so an empty listing is not repeated until Reset.
    if (!Table.bListed)
    {
        for (const std::shared_ptr<T>& Type : ListHostTypes<T>())
        {
            if (Type && Type->IsNative())
            {
                // try_emplace keeps the first native type for a name. A later type with the same
                // C++ name is ignored.
                Table.ByName.try_emplace(CppNameOf(*Type), Type);
            }
        }
        Table.bListed = true;
    }
    const auto Found = Table.ByName.find(CppName);
    // An unknown name gives null without listing the host again.
    return Found == Table.ByName.end() ? nullptr : Found->second;
}

void QuorifiedTypeIndex::Reset()
{
    // Fresh tables clear bListed, so the next Find of each kind lists the host anew.
    Classes = {};
    Enums = {};
    Structs = {};
    // The new number makes anything kept under the old generation be worked out again.
    CurrentGeneration = NextGeneration();
}

// Find's body lives in this file, so only these three kinds can be looked up from elsewhere.
template std::shared_ptr<IQCW_UClass> QuorifiedTypeIndex::Find<IQCW_UClass>(const std::wstring&);
template std::shared_ptr<IQCW_UEnum> QuorifiedTypeIndex::Find<IQCW_UEnum>(const std::wstring&);
template std::shared_ptr<IQCW_UScriptStruct> QuorifiedTypeIndex::Find<IQCW_UScriptStruct>(const std::wstring&);

} // namespace Quorify
