#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quorify
{
class IQCW_UObject;
}

namespace StandIn
{
// The stand-in's own record of one engine object. Wrappers handed to the core point at a record; several wrappers
// can share one record and then stand for the same object. Records of typed objects (classes, structs, enums,
// packages ...) derive from this one.
//
// Ownership: an object's Outer and its super type are held strongly (they point up and never form a cycle);
// references down or across (a class to its functions, a property to its type) are weak, and the scenario's
// object registry keeps every record of a test alive.
struct EngineObject
{
    virtual ~EngineObject() = default;

    uint64_t Id = 0;
    std::wstring Name;
    std::shared_ptr<EngineObject> Outer;
    int32_t Flags = 0;
    // The object's metadata pairs, as its package's metadata store keeps them.
    std::map<std::wstring, std::wstring> MetaData;
    // Native objects come from the engine's or the project's C++ code; the others are assets.
    bool bNative = false;
    // The registry's touch mark this object was last noted under (ObjectRegistry::NoteTouched).
    mutable uint64_t TouchMark = 0;
    // The mark of the last walk of the object query index that reached it (ObjectQueryIndex::ObjectsOfFamily).
    mutable uint64_t WalkMark = 0;

    // "/Game/Folder/Package.Name" for an object whose outer is a package, nested with ":" below.
    std::wstring PathName() const;
    // The outermost object: the package the object lives in (the object itself for a package).
    const EngineObject& Outermost() const;

    // A new wrapper of the right kind for this record (Self); see Objects/Wrapping.h.
    virtual std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const;
};

// The id of the next record; ids ascend in creation order.
uint64_t NextObjectId();

// Creates a record of type R with the next id.
template <typename R>
std::shared_ptr<R> MakeRecord(std::wstring Name, std::shared_ptr<EngineObject> Outer = nullptr)
{
    auto Record = std::make_shared<R>();
    Record->Id = NextObjectId();
    Record->Name = std::move(Name);
    Record->Outer = std::move(Outer);
    return Record;
}

// Creates records with ascending ids.
std::shared_ptr<EngineObject> MakeEngineObject(std::wstring Name, std::shared_ptr<EngineObject> Outer = nullptr);
} // namespace StandIn
