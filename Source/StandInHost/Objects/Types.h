#pragma once

// Types with members: classes (native and Blueprint-generated), script structs (native and user-defined) and
// functions, with their records and wrappers.

#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct PropertyRecord;
struct FunctionRecord;
struct ConstructionScriptRecord;

// A type with members.
struct StructRecord : EngineObject
{
    std::shared_ptr<StructRecord> Super;
    // The C++ type prefix; empty takes the super type's, and a root type the kind's default.
    std::wstring PrefixCPP;
    // Own members in declaration order.
    std::vector<std::shared_ptr<PropertyRecord>> Properties;
    // The type gets a default value in generated code only when the settings list it.
    bool bRequiresListedDefault = false;

    // The prefix the host reports.
    const wchar_t* EffectivePrefix() const;
    // The member of that name, own ones first, then the super types'; names compare ignoring case.
    std::shared_ptr<PropertyRecord> FindProperty(const std::wstring& PropertyName) const;

protected:
    virtual const wchar_t* DefaultPrefix() const { return L"F"; }
};

struct ClassRecord : StructRecord
{
    // Class flags; a native class also reports 0x80.
    uint32_t ClassFlags = 0;
    bool bBlueprintGenerated = false;
    // The engine's root classes of interfaces and of components, which its class tests ask for.
    bool bInterfaceRoot = false;
    bool bComponentRoot = false;
    std::vector<std::weak_ptr<FunctionRecord>> Functions;
    // The construction script of a Blueprint-generated class, if any.
    std::weak_ptr<ConstructionScriptRecord> ConstructionScript;
    // The Blueprint that generates the class, if any.
    std::weak_ptr<EngineObject> GeneratedBy;
    // An object reference of this class can be left without initialiser in generated code.
    bool bPropertyDefaultSupported = true;
    // The editor has no default object for the class (as while the class is being compiled).
    bool bNoDefaultObject = false;

    // The class default object "Default__<Name>", made on first request; empty with bNoDefaultObject.
    std::shared_ptr<EngineObject> DefaultObject() const;

    uint32_t EffectiveClassFlags() const { return ClassFlags | (bNative ? 0x80u : 0u); }
    // True for Other itself and each of its descendants.
    bool IsChildOf(const EngineObject& Other) const;
    bool DerivesFromInterfaceRoot() const;
    bool DerivesFromComponentRoot() const;
    std::shared_ptr<FunctionRecord> FindFunction(const std::wstring& FunctionName, bool IncludeSuper) const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;

protected:
    const wchar_t* DefaultPrefix() const override { return L"U"; }

private:
    mutable std::shared_ptr<EngineObject> DefaultObjectRecord;
};

struct FunctionRecord : StructRecord
{
    uint32_t FunctionFlags = 0;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

struct ScriptStructRecord : StructRecord
{
    // Made in the editor; its members carry the editor's GUID-suffixed names.
    bool bUserDefined = false;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// A new wrapper for a property record (Objects/Properties.h).
std::shared_ptr<Quorify::IQCW_FProperty> WrapProperty(const std::shared_ptr<PropertyRecord>& Record);

// Members, prefix and super type.
template <typename Base>
class StructWrapper : public FieldWrapper<Base>
{
public:
    using FieldWrapper<Base>::FieldWrapper;

    std::shared_ptr<Quorify::IQCW_FProperty> FindPropertyByName(const std::wstring& Name) const override
    {
        return WrapProperty(this->template RecordAs<StructRecord>().FindProperty(Name));
    }
    const wchar_t* GetPrefixCPP() const override { return this->template RecordAs<StructRecord>().EffectivePrefix(); }
    std::shared_ptr<Quorify::IQCW_UStruct> GetSuperStruct() const override
    {
        return WrapAs<Quorify::IQCW_UStruct>(this->template RecordAs<StructRecord>().Super);
    }
    bool RequiresListedDefault() const override
    {
        return this->template RecordAs<StructRecord>().bRequiresListedDefault;
    }
};

// Class flags, the class chain and the class's functions.
template <typename Base>
class ClassWrapper : public StructWrapper<Base>
{
public:
    using StructWrapper<Base>::StructWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetSuperClass() const override
    {
        return WrapAs<Quorify::IQCW_UClass>(ClassData().Super);
    }
    bool HasAllClassFlags(uint32_t Flags) const override
    {
        return (ClassData().EffectiveClassFlags() & Flags) == Flags;
    }
    bool HasAnyClassFlags(uint32_t Flags) const override { return (ClassData().EffectiveClassFlags() & Flags) != 0; }
    bool IsChildOf(std::shared_ptr<const Quorify::IQCW_UClass> Other) const override
    {
        const EngineObject* OtherRecord = Other ? RecordOf(*Other) : nullptr;
        return OtherRecord != nullptr && ClassData().IsChildOf(*OtherRecord);
    }
    bool IsInterface() const override { return (ClassData().EffectiveClassFlags() & 0x4000u) != 0; }
    std::shared_ptr<Quorify::IQCW_UObject> GetDefaultObject() const override
    {
        return Wrap(ClassData().DefaultObject());
    }
    bool IsChildOfInterface() const override { return ClassData().DerivesFromInterfaceRoot(); }
    // Component classes get the construction-script specifiers.
    bool TestForPropertySpecifiers() const override { return ClassData().DerivesFromComponentRoot(); }
    std::shared_ptr<Quorify::IQCW_UFunction> FindFunctionByName(const std::wstring& Name,
                                                                int32_t IncludeSuper) const override
    {
        return WrapAs<Quorify::IQCW_UFunction>(ClassData().FindFunction(Name, IncludeSuper != 0));
    }
    void GetFunctionNames(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutNames) const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetClassGeneratedBy() const override
    {
        return Wrap(ClassData().GeneratedBy.lock());
    }

protected:
    const ClassRecord& ClassData() const { return this->template RecordAs<ClassRecord>(); }
};

void AppendFunctionNames(const ClassRecord& Class, Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutNames);

template <typename Base>
void ClassWrapper<Base>::GetFunctionNames(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutNames) const
{
    AppendFunctionNames(ClassData(), OutNames);
}

class Class final : public ClassWrapper<DefaultUClass>
{
public:
    using ClassWrapper::ClassWrapper;
};

class BlueprintGeneratedClass final : public ClassWrapper<DefaultUBlueprintGeneratedClass>
{
public:
    using ClassWrapper::ClassWrapper;

    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
};

class Function final : public StructWrapper<DefaultUFunction>
{
public:
    using StructWrapper::StructWrapper;

    uint32_t GetFunctionFlags() const override { return RecordAs<FunctionRecord>().FunctionFlags; }
    bool HasAllFunctionFlags(Quorify::EFunctionFlags Flags) const override;
    bool HasAnyFunctionFlags(Quorify::EFunctionFlags Flags) const override;
};

class ScriptStruct final : public StructWrapper<DefaultUScriptStruct>
{
public:
    using StructWrapper::StructWrapper;
};

class UserDefinedStruct final : public StructWrapper<DefaultUUserDefinedStruct>
{
public:
    using StructWrapper::StructWrapper;
};
} // namespace StandIn
