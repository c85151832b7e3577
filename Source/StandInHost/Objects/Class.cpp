/*
 * Class answers the engine's class queries from a shared ClassRecord. Metadata comes from the
 * record's object map, and the native flag comes from bNative. The super chain is walked by
 * wrapping each Super record in a new Class. NativeClass and BlueprintClass build records whose
 * object sits under a package object, and a Blueprint class takes its super's prefix.
 */
#include "StandInHost/Objects/Class.h"

#include <cwctype>
#include <utility>

namespace StandIn
{
using namespace Quorify;

Class::Class(std::shared_ptr<ClassRecord> InClassRecord)
    : DefaultUClass(InClassRecord->Object), ClassData(std::move(InClassRecord))
{
}

bool Class::IsNative() const
{
    return ClassData->bNative;
}

bool Class::HasMetaData(const std::wstring& Key) const
{
    return ClassData->Object->MetaData.count(Key) != 0;
}

std::wstring Class::GetMetaData(const std::wstring& Key) const
{
    const auto Found = ClassData->Object->MetaData.find(Key);
    // A missing key yields an empty string, so only HasMetaData tells an absent key from an empty
    // value.
    return Found == ClassData->Object->MetaData.end() ? std::wstring() : Found->second;
}

bool Class::GetBoolMetaData(const std::wstring& Key) const
{
    std::wstring Value = GetMetaData(Key);
    // Lowercased before comparing, so "True" and "TRUE" count as true; any other value, a missing
    // key included, is false.
    for (wchar_t& Character : Value)
    {
        Character = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(Character)));
    }
    return Value == L"true";
}

const wchar_t* Class::GetPrefixCPP() const
{
    return ClassData->Prefix.c_str();
}

std::shared_ptr<IQCW_UStruct> Class::GetSuperStruct() const
{
    return GetSuperClass();
}

std::shared_ptr<IQCW_UClass> Class::GetSuperClass() const
{
    if (!ClassData->Super)
    {
        return nullptr;
    }
    // Each call wraps the super record in a new Class, so two calls give distinct wrappers over
    // one record.
    return std::make_shared<Class>(ClassData->Super);
}

bool Class::HasAnyClassFlags(uint32_t Flags) const
{
    // Only bit 0x80 is modelled: a mask without it is false even for a native class.
    return (Flags & 0x80u) != 0 && ClassData->bNative;
}

std::shared_ptr<Class> NativeClass(const std::wstring& Module, const std::wstring& Name, const std::wstring& Prefix,
                                   const std::shared_ptr<Class>& Super, std::map<std::wstring, std::wstring> MetaData)
{
    auto Record = std::make_shared<ClassRecord>();
    // The class object's outer is a package object named "/Script/<Module>".
    Record->Object = MakeEngineObject(Name, MakeEngineObject(L"/Script/" + Module));
    Record->Object->MetaData = std::move(MetaData);
    Record->Prefix = Prefix;
    Record->Super = Super ? Super->GetClassRecord() : nullptr;
    Record->bNative = true;
    return std::make_shared<Class>(std::move(Record));
}

std::shared_ptr<Class> BlueprintClass(const std::wstring& Package, const std::wstring& Name,
                                      const std::shared_ptr<Class>& Super)
{
    auto Record = std::make_shared<ClassRecord>();
    Record->Object = MakeEngineObject(Name, MakeEngineObject(Package));
    // A class under a super with prefix "A" gets "A"; a class with no super gets "U".
    Record->Prefix = Super ? Super->GetClassRecord()->Prefix : L"U";
    Record->Super = Super ? Super->GetClassRecord() : nullptr;
    return std::make_shared<Class>(std::move(Record));
}
} // namespace StandIn
