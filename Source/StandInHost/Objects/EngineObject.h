#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace StandIn
{
// The stand-in's own record of one engine object. Wrappers handed to the core point at
// a record; several wrappers can share one record and then stand for the same object.
struct EngineObject
{
    uint64_t Id = 0;
    std::wstring Name;
    std::shared_ptr<EngineObject> Outer;
    int32_t Flags = 0;
    std::map<std::wstring, std::wstring> MetaData;

    // "/Game/Folder/Package.Name" for an object whose outer is a package, nested with ":" below.
    std::wstring PathName() const;
};

// Creates records with ascending ids.
std::shared_ptr<EngineObject> MakeEngineObject(std::wstring Name, std::shared_ptr<EngineObject> Outer = nullptr);
} // namespace StandIn
