#pragma once

// Wrappers over the stand-in's records. Every host operation that returns an object hands out a new wrapper
// (Wrap), so the core sees several wrapper objects per engine object, as with the editor; identity comes from the
// record. The mixins below model what every object and every field has; the concrete wrappers of each family
// (Objects/Types.h, Objects/Enums.h, ...) derive from them over the StandIn::Default* classes.

#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/EngineObject.h"

#include "Host/QCW_CachedCast.h"
#include "QRFY_TArray.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// A new wrapper for the record, or empty for an empty record.
std::shared_ptr<Quorify::IQCW_UObject> Wrap(const std::shared_ptr<EngineObject>& Record);

// A new wrapper for the record as interface I, or empty when the object is not of that kind.
template <typename I>
std::shared_ptr<I> WrapAs(const std::shared_ptr<EngineObject>& Record)
{
    return Quorify::CachedPointerCast<I>(Wrap(Record));
}

template <typename I, typename R>
std::shared_ptr<I> WrapAs(const std::weak_ptr<R>& Record)
{
    return WrapAs<I>(std::static_pointer_cast<EngineObject>(Record.lock()));
}

// The outermost record above Record (Record itself when it has no outer).
std::shared_ptr<EngineObject> OutermostOf(const std::shared_ptr<EngineObject>& Record);

// The typed record behind a wrapper of this host, or null.
template <typename R>
const R* TypedRecordOf(const Quorify::IQCW_UObject& Wrapper)
{
    return dynamic_cast<const R*>(RecordOf(Wrapper));
}

// Marks the package Record lives in as changed (Objects/Packages.cpp).
void MarkPackageDirtyOf(const std::shared_ptr<EngineObject>& Record);
// Archetypes as the editor relates objects (Editor/Instances.cpp). An instance's archetype is the one it was made
// from, else its class's default object; a class default object's is its super class's default object.
std::shared_ptr<EngineObject> ArchetypeOf(const EngineObject& Object);
// Every live object whose chain of archetypes reaches Archetype, in creation order.
std::vector<std::shared_ptr<EngineObject>> ArchetypeInstancesOf(const EngineObject& Archetype);
// An actor's components made from the default subobjects of its class, in order; none for other objects.
std::vector<std::shared_ptr<EngineObject>> DefaultSubobjectsOf(const EngineObject& Object);

// Logs "<Edit>:<Object>.<Property><Suffix>" (Editor/Instances.cpp).
void LogPropertyEdit(const std::wstring& Edit, const EngineObject& Object,
                     const std::shared_ptr<const Quorify::IQCW_FProperty>& Property, const std::wstring& Suffix = L"");

// Text equality as the engine's names compare: ignoring case.
bool NamesEqual(const std::wstring& Left, const std::wstring& Right);

// What every object models: outer, package, flags and nativeness.
template <typename Base>
class ObjectWrapper : public Base
{
public:
    using Base::Base;

    std::shared_ptr<Quorify::IQCW_UObject> GetOuter() const override { return Wrap(this->GetRecord()->Outer); }
    std::shared_ptr<Quorify::IQCW_UPackage> GetPackage() const override
    {
        return WrapAs<Quorify::IQCW_UPackage>(OutermostOf(this->GetRecord()));
    }
    int32_t GetFlags() const override { return this->GetRecord()->Flags; }
    bool HasAnyFlags(int32_t Mask) const override { return (this->GetRecord()->Flags & Mask) != 0; }
    bool IsNative() const override { return this->GetRecord()->bNative; }
    // Every object keeps its own metadata pairs.
    std::shared_ptr<Quorify::IQCW_UObject> GetMetaDataSource() const override { return Wrap(this->GetRecord()); }
    // Edits every object takes (Editor/EditorState.h logs them).
    // Logged by name; a call that is not to mark the object dirty says so.
    bool Modify(bool bAlwaysMarkDirty) override
    {
        LogEdit(L"Modify:" + this->GetRecord()->Name + (bAlwaysMarkDirty ? L"" : L"=false"));
        return true;
    }
    void SetFlags(int32_t Flags) override
    {
        this->GetRecord()->Flags |= Flags;
        LogEdit(L"SetFlags:" + this->GetRecord()->Name + L"=" + std::to_wstring(Flags));
    }
    void PostEditChange() override { LogEdit(L"PostEditChange:" + this->GetRecord()->Name); }
    void MarkPackageDirty() override { MarkPackageDirtyOf(this->GetRecord()); }
    bool Rename(const wchar_t* NewName, std::shared_ptr<Quorify::IQCW_UObject> NewOuter,
                Quorify::ERenameFlags Flags) override
    {
        return RenameRecord(this->GetRecord(), NewName, NewOuter.get(), static_cast<uint32_t>(Flags));
    }
    bool TestObjectFlags(int32_t Mask) const override { return (this->GetRecord()->Flags & Mask) != 0; }
    void PreEditChange(std::shared_ptr<const Quorify::IQCW_FProperty> Property) override
    {
        LogPropertyEdit(L"PreEditChange", *this->GetRecord(), Property);
    }
    void PostEditChangeProperty(std::shared_ptr<const Quorify::IQCW_FProperty> Property, int32_t ChangeType) override
    {
        LogPropertyEdit(L"PostEditChangeProperty", *this->GetRecord(), Property, L"=" + std::to_wstring(ChangeType));
    }
    std::shared_ptr<Quorify::IQCW_UObject> GetArchetype() const override
    {
        return Wrap(ArchetypeOf(*this->GetRecord()));
    }
    void GetArchetypeInstances(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutInstances) const override
    {
        OutInstances.Empty();
        for (const std::shared_ptr<EngineObject>& Instance : ArchetypeInstancesOf(*this->GetRecord()))
        {
            OutInstances.Add(Wrap(Instance));
        }
    }
    void GetDefaultSubobjects(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutSubobjects) const override
    {
        for (const std::shared_ptr<EngineObject>& Subobject : DefaultSubobjectsOf(*this->GetRecord()))
        {
            OutSubobjects.Add(Wrap(Subobject));
        }
    }

protected:
    template <typename R>
    const R& RecordAs() const
    {
        return static_cast<const R&>(*this->GetRecord());
    }
};

// What every type and member with metadata models: its metadata and the class it belongs to.
template <typename Base>
class FieldWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    bool HasMetaData(const std::wstring& Key) const override { return this->GetRecord()->MetaData.contains(Key); }
    std::wstring GetMetaData(const std::wstring& Key) const override
    {
        const auto Found = this->GetRecord()->MetaData.find(Key);
        return Found == this->GetRecord()->MetaData.end() ? std::wstring() : Found->second;
    }
    // As the engine reads flags from metadata: the text "true" in any case.
    bool GetBoolMetaData(const std::wstring& Key) const override { return NamesEqual(GetMetaData(Key), L"true"); }
    std::shared_ptr<Quorify::IQCW_UClass> GetOwnerClass() const override;
};

// The nearest class at or above Record in its outer chain, or empty.
std::shared_ptr<Quorify::IQCW_UClass> OwnerClassOf(const std::shared_ptr<EngineObject>& Record);

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> FieldWrapper<Base>::GetOwnerClass() const
{
    return OwnerClassOf(this->GetRecord());
}
} // namespace StandIn
