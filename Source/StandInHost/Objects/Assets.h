#pragma once

// Assets of the editor that are instances of a class: their common record and wrapper, and the kinds the core only
// tells apart (data assets, behaviour trees, redirectors and assets of any other class). Data tables, blackboards,
// state trees, worlds and level sequences have records of their own (Objects/DataTables.h, Objects/AiAssets.h,
// Objects/LevelAssets.h) built on these.

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace StandIn
{
struct ClassRecord;

struct AssetRecord : EngineObject
{
    // The asset's class: an engine class ("DataTable", "World" ...) or, for a data asset, its own class.
    std::weak_ptr<ClassRecord> Class;
};

// The shared record behind a wrapper of this host, or empty for a foreign one.
std::shared_ptr<EngineObject> SharedRecordOf(const Quorify::IQCW_UObject& Wrapper);

// The asset's class as the host hands it out.
std::shared_ptr<Quorify::IQCW_UClass> AssetClassOf(const AssetRecord& Asset);

// Gives the record a new name (when NewName is set) and a new outer (when NewOuter is set); logged.
bool RenameRecord(const std::shared_ptr<EngineObject>& Record, const wchar_t* NewName,
                  const Quorify::IQCW_UObject* NewOuter, uint32_t Flags);

// What every asset models: its class, and moving it to another outer (as a recreation moves the old object out of
// the way).
template <typename Base>
class AssetWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override
    {
        return AssetClassOf(this->template RecordAs<AssetRecord>());
    }
    bool Rename(const wchar_t* NewName, std::shared_ptr<Quorify::IQCW_UObject> NewOuter,
                Quorify::ERenameFlags Flags) override
    {
        return RenameRecord(this->GetRecord(), NewName, NewOuter.get(), static_cast<uint32_t>(Flags));
    }
};

enum class EAssetKind
{
    DataAsset,
    BehaviorTree,
    Redirector,
    // An asset of a class the core has no kind for.
    Other
};

// A data asset, a behaviour tree, a redirector or an asset of another class. References lists the objects the asset
// refers to (a redirector: the object it leads to); the asset registry counts it as a referencer of their packages.
struct GenericAssetRecord : AssetRecord
{
    EAssetKind Kind = EAssetKind::Other;
    std::vector<std::weak_ptr<EngineObject>> References;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};
} // namespace StandIn
