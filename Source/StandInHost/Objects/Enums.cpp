/*
 * Looks up an enum record's entries by index, short or full name, or display name. Every name
 * lookup goes through At, so the engine's trailing _MAX entry, which is not stored in Entries, is
 * found like any other entry.
 */
#include "StandInHost/Objects/Enums.h"

#include <algorithm>

namespace StandIn
{
EnumRecord::Entry EnumRecord::At(int32_t Index) const
{
    if (Index < static_cast<int32_t>(Entries.size()))
    {
        return Entries[static_cast<std::size_t>(Index)];
    }
    // Past the stored entries, a _MAX entry one above the largest value is made up. For example,
    // values 0, 5 and 2 in MyEnum give MyEnum_MAX = 6, and an enum with no entries gives 0.
    int64_t Largest = -1;
    for (const Entry& Each : Entries)
    {
        Largest = std::max(Largest, Each.Value);
    }
    return Entry{Name + L"_MAX", Largest + 1, std::wstring()};
}

std::wstring EnumRecord::FullName(const std::wstring& ShortName) const
{
    // Form 0 returns the short name as it is; forms 1 and 2 give, for example, MyEnum::Red.
    return CppForm == 0 ? ShortName : Name + L"::" + ShortName;
}

int32_t EnumRecord::IndexOf(const std::wstring& EntryName) const
{
    for (int32_t Index = 0; Index < Count(); ++Index)
    {
        const std::wstring Short = At(Index).Name;
        if (NamesEqual(Short, EntryName) || NamesEqual(FullName(Short), EntryName))
        {
            return Index;
        }
    }
    return -1;
}

int32_t EnumRecord::IndexOfNameOrDisplayName(const std::wstring& EntryName) const
{
    const int32_t ByName = IndexOf(EntryName);
    if (ByName != -1)
    {
        return ByName;
    }
    // Display names are tried only when no short or full name matched, and entries with an empty
    // display name are skipped.
    for (std::size_t Index = 0; Index < Entries.size(); ++Index)
    {
        if (!Entries[Index].DisplayName.empty() && NamesEqual(Entries[Index].DisplayName, EntryName))
        {
            return static_cast<int32_t>(Index);
        }
    }
    return -1;
}

bool IsEnumIndex(const EnumRecord& Enum, int32_t Index)
{
    return Index >= 0 && Index < Enum.Count();
}

std::shared_ptr<Quorify::IQCW_UObject> EnumRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    if (bUserDefined)
    {
        return std::make_shared<UserDefinedEnum>(Self);
    }
    return std::make_shared<Enum>(Self);
}
} // namespace StandIn
