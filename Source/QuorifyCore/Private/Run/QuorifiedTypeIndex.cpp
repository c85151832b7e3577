/*
 * Looks up the host's native classes, enums and script structs by C++ name. Find asks the host
 * engine for one kind's list on its first call and keeps that kind's native types in its table by
 * name. Later calls answer from that table, and Reset replaces all three tables with new ones.
 * FindInList instead scans a list the caller already holds and leaves the tables alone.
 */
#include "Run/QuorifiedTypeIndex.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
std::wstring QuorifiedTypeIndex::CppNameOf(const IQCW_UStruct& Type)
{
    // A struct's C++ name is its prefix followed by its name: prefix "A" and name "Thing" give
    // "AThing". A null prefix counts as empty, which leaves the name alone.
    const wchar_t* Prefix = Type.GetPrefixCPP();
    return std::wstring(Prefix != nullptr ? Prefix : L"") + Type.GetName();
}

std::wstring QuorifiedTypeIndex::CppNameOf(const IQCW_UEnum& Type)
{
    // Enums take no prefix: the name as it stands is the key.
    return Type.GetName();
}

template <>
std::vector<std::shared_ptr<IQCW_UClass>> QuorifiedTypeIndex::ListHostTypes<IQCW_UClass>()
{
    return GetHostEngine()->GetAllBlueprintAssets(16, true);
}

template <>
std::vector<std::shared_ptr<IQCW_UEnum>> QuorifiedTypeIndex::ListHostTypes<IQCW_UEnum>()
{
    return GetHostEngine()->GetAllUserDefinedEnumAssets(16, true);
}

template <>
std::vector<std::shared_ptr<IQCW_UScriptStruct>> QuorifiedTypeIndex::ListHostTypes<IQCW_UScriptStruct>()
{
    return GetHostEngine()->GetAllUserDefinedStructAssets(16, true);
}

template <typename T>
std::shared_ptr<T> QuorifiedTypeIndex::FindInList(const std::vector<std::shared_ptr<T>>& Types,
                                                  const std::wstring& CppName)
{
    for (const std::shared_ptr<T>& Type : Types)
    {
        // Null and non-native entries are skipped. The first match in list order wins, and nullptr
        // comes back when nothing matches.
        if (Type && Type->IsNative() && CppNameOf(*Type) == CppName)
        {
            return Type;
        }
    }
    return nullptr;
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
    // A kind is listed once and not again until Reset, even when its list was empty. Types the
    // host adds afterwards are not found.
    if (!Table.bListed)
    {
        for (const std::shared_ptr<T>& Type : ListHostTypes<T>())
        {
            if (Type && Type->IsNative())
            {
                // try_emplace keeps the first type listed under a name, so a later type with the
                // same C++ name is dropped.
                Table.ByName.try_emplace(CppNameOf(*Type), Type);
            }
        }
        Table.bListed = true;
    }
    const auto Found = Table.ByName.find(CppName);
    return Found == Table.ByName.end() ? nullptr : Found->second;
}

void QuorifiedTypeIndex::Reset()
{
    // Each table is replaced by a new one, so the next Find of each kind lists it again.
    Classes = {};
    Enums = {};
    Structs = {};
}

// Find and FindInList are defined in this file only, so these explicit instantiations are the ones
// other files can link against.
template std::shared_ptr<IQCW_UClass> QuorifiedTypeIndex::Find<IQCW_UClass>(const std::wstring&);
template std::shared_ptr<IQCW_UEnum> QuorifiedTypeIndex::Find<IQCW_UEnum>(const std::wstring&);
template std::shared_ptr<IQCW_UScriptStruct> QuorifiedTypeIndex::Find<IQCW_UScriptStruct>(const std::wstring&);
template std::shared_ptr<IQCW_UClass> QuorifiedTypeIndex::FindInList(const std::vector<std::shared_ptr<IQCW_UClass>>&,
                                                                     const std::wstring&);
template std::shared_ptr<IQCW_UEnum> QuorifiedTypeIndex::FindInList(const std::vector<std::shared_ptr<IQCW_UEnum>>&,
                                                                    const std::wstring&);
template std::shared_ptr<IQCW_UScriptStruct>
QuorifiedTypeIndex::FindInList(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>&, const std::wstring&);
} // namespace Quorify
