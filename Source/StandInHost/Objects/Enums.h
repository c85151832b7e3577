#pragma once

// Enums, native and user-defined, with their records and wrappers.

#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StandIn
{
struct EnumRecord : EngineObject
{
    struct Entry
    {
        // The short name, without the enum's name.
        std::wstring Name;
        int64_t Value = 0;
        // What the user sees; empty shows the short name.
        std::wstring DisplayName;
    };

    // 0 plain, 1 in a namespace, 2 enum class; forms 1 and 2 qualify the full names with the enum's name.
    uint8_t CppForm = 2;
    bool bUserDefined = false;
    // The flag QueryEnumFlag reports.
    bool bEnumFlag = false;
    // The enumerators without the one past the largest value, which the engine adds as "<Enum>_MAX".
    std::vector<Entry> Entries;

    int32_t Count() const { return static_cast<int32_t>(Entries.size()) + 1; }
    // The short name, value and display name at Index; the last index is the "_MAX" entry.
    Entry At(int32_t Index) const;
    std::wstring FullName(const std::wstring& ShortName) const;
    // The index of the entry whose short or full name is Name (ignoring case), or -1.
    int32_t IndexOf(const std::wstring& EntryName) const;
    // The same, also accepting an entry's display name.
    int32_t IndexOfNameOrDisplayName(const std::wstring& EntryName) const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

template <typename Base>
class EnumWrapper : public FieldWrapper<Base>
{
public:
    using FieldWrapper<Base>::FieldWrapper;

    std::wstring GetAuthoredNameStringByIndex(int32_t Index) const override;
    uint8_t GetCppForm() const override { return Enum().CppForm; }
    // Flag 4 also accepts display names.
    int32_t GetIndexByNameString(const std::wstring& Name, int32_t Flags) const override
    {
        return (Flags & 4) != 0 ? Enum().IndexOfNameOrDisplayName(Name) : Enum().IndexOf(Name);
    }
    std::wstring GetNameByIndex(int32_t Index) const override;
    std::wstring GetNameStringByValue(int64_t Value) const override;
    int64_t GetValueByIndex(int32_t Index) const override;
    int64_t GetValueByNameString(const std::wstring& Name, int32_t) const override
    {
        const int32_t Index = Enum().IndexOf(Name);
        return Index == -1 ? -1 : Enum().At(Index).Value;
    }
    int32_t NumEnums() const override { return Enum().Count(); }
    // Whether the enum's flag is in the state asked about.
    bool QueryEnumFlag(bool bValue) const override { return Enum().bEnumFlag == bValue; }

protected:
    const EnumRecord& Enum() const { return this->template RecordAs<EnumRecord>(); }
};

bool IsEnumIndex(const EnumRecord& Enum, int32_t Index);

template <typename Base>
std::wstring EnumWrapper<Base>::GetAuthoredNameStringByIndex(int32_t Index) const
{
    if (!IsEnumIndex(Enum(), Index))
    {
        return std::wstring();
    }
    const EnumRecord::Entry Entry = Enum().At(Index);
    return Entry.DisplayName.empty() ? Entry.Name : Entry.DisplayName;
}

template <typename Base>
std::wstring EnumWrapper<Base>::GetNameByIndex(int32_t Index) const
{
    return IsEnumIndex(Enum(), Index) ? Enum().FullName(Enum().At(Index).Name) : std::wstring(L"None");
}

template <typename Base>
std::wstring EnumWrapper<Base>::GetNameStringByValue(int64_t Value) const
{
    for (int32_t Index = 0; Index < Enum().Count(); ++Index)
    {
        if (Enum().At(Index).Value == Value)
        {
            return Enum().At(Index).Name;
        }
    }
    return std::wstring();
}

template <typename Base>
int64_t EnumWrapper<Base>::GetValueByIndex(int32_t Index) const
{
    return IsEnumIndex(Enum(), Index) ? Enum().At(Index).Value : -1;
}

class Enum final : public EnumWrapper<DefaultUEnum>
{
public:
    using EnumWrapper::EnumWrapper;
};

class UserDefinedEnum final : public EnumWrapper<DefaultUUserDefinedEnum>
{
public:
    using EnumWrapper::EnumWrapper;
};
} // namespace StandIn
