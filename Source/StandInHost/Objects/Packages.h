#pragma once

// Packages and their metadata stores.

#include "StandInHost/Objects/Wrapping.h"

#include <filesystem>

namespace StandIn
{
// A package: the outermost object of every asset and native type. Objects keep their own metadata pairs; the
// package's metadata store reads those of the objects inside it.
struct PackageRecord : EngineObject
{
    // The id of the package's metadata store, an object of its own.
    uint64_t MetaDataId = 0;
    // Changed since it was last saved (an object inside it was marked dirty).
    bool bDirty = false;
    // Its objects are in memory. A package that is not loaded holds none; its saved file is what loading reads
    // (Editor/PackageFiles.h).
    bool bLoaded = true;
    // Where it was last saved; empty for a package never saved.
    std::filesystem::path SavedFile;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class Package final : public ObjectWrapper<DefaultUPackage>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UMetaData> GetMetaData() const override;
    // The engine's class of packages.
    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override;
};

// The metadata store of a package (its outer).
class PackageMetaData final : public ObjectWrapper<DefaultUMetaData>
{
public:
    using ObjectWrapper::ObjectWrapper;

    // The object's value for Key, when the object lives in this store's package; empty otherwise.
    std::wstring GetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object, const std::wstring& Key) const override;
    // Sets the object's value for Key; the object must live in this store's package.
    void SetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object, const std::wstring& Key,
                  const std::wstring& Value) override;

private:
    bool Holds(const EngineObject* Record) const;
};
} // namespace StandIn
