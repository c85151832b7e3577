#pragma once

#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Objects/EngineObject.h"

#include <map>
#include <memory>
#include <string>

namespace StandIn
{
// The stand-in's record of one class: the object record (name, package, metadata) and what makes
// it a class. Wrappers point at a record; the host hands out a fresh wrapper for every related
// class it is asked for.
struct ClassRecord
{
    std::shared_ptr<EngineObject> Object;
    // The C++ type-name prefix ("A", "U").
    std::wstring Prefix;
    std::shared_ptr<ClassRecord> Super;
    bool bNative = false;
};

// A class of the stand-in engine: name, prefix, super class, native flag and metadata.
class Class : public DefaultUClass
{
public:
    explicit Class(std::shared_ptr<ClassRecord> InClassRecord);

    const std::shared_ptr<ClassRecord>& GetClassRecord() const { return ClassData; }

    bool IsNative() const override;
    bool HasMetaData(const std::wstring& Key) const override;
    std::wstring GetMetaData(const std::wstring& Key) const override;
    bool GetBoolMetaData(const std::wstring& Key) const override;
    const wchar_t* GetPrefixCPP() const override;
    std::shared_ptr<Quorify::IQCW_UStruct> GetSuperStruct() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetSuperClass() const override;
    // 0x80 native.
    bool HasAnyClassFlags(uint32_t Flags) const override;

private:
    std::shared_ptr<ClassRecord> ClassData;
};

// A native class "/Script/<Module>.<Name>", e.g. NativeClass(L"Engine", L"Actor", L"A", Object,
// {{L"IncludePath", L"GameFramework/Actor.h"}}).
std::shared_ptr<Class> NativeClass(const std::wstring& Module, const std::wstring& Name, const std::wstring& Prefix,
                                   const std::shared_ptr<Class>& Super,
                                   std::map<std::wstring, std::wstring> MetaData = {});
// A Blueprint's generated class "<Package>.<Name>", e.g. BlueprintClass(L"/Game/BP_Door", L"BP_Door_C", Actor).
std::shared_ptr<Class> BlueprintClass(const std::wstring& Package, const std::wstring& Name,
                                      const std::shared_ptr<Class>& Super);
} // namespace StandIn
