/*
 * Provides the helpers shared by every asset: mapping a host wrapper back to its record, handing
 * out the asset's class, renaming and re-parenting a record, and choosing the wrapper class of a
 * generic asset from its kind.
 */
#include "StandInHost/Objects/Assets.h"

#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/Types.h"

namespace StandIn
{
namespace
{
class DataAsset final : public AssetWrapper<DefaultUDataAsset>
{
public:
    using AssetWrapper::AssetWrapper;
};

class BehaviorTree final : public AssetWrapper<DefaultUBehaviorTree>
{
public:
    using AssetWrapper::AssetWrapper;
};

class ObjectRedirector final : public AssetWrapper<DefaultUObjectRedirector>
{
public:
    using AssetWrapper::AssetWrapper;
};

class OtherAsset final : public AssetWrapper<DefaultUObject>
{
public:
    using AssetWrapper::AssetWrapper;
};
} // namespace

std::shared_ptr<EngineObject> SharedRecordOf(const Quorify::IQCW_UObject& Wrapper)
{
    // Wrappers that are not this host's Objects give an empty record.
    const auto* Own = dynamic_cast<const Object*>(&Wrapper);
    return Own ? Own->GetRecord() : nullptr;
}

std::shared_ptr<Quorify::IQCW_UClass> AssetClassOf(const AssetRecord& Asset)
{
    return WrapAs<Quorify::IQCW_UClass>(Asset.Class);
}

bool RenameRecord(const std::shared_ptr<EngineObject>& Record, const wchar_t* NewName,
                  const Quorify::IQCW_UObject* NewOuter, uint32_t Flags)
{
    // A null name or outer leaves that part unchanged.
    if (NewName != nullptr)
    {
        Record->Name = NewName;
    }
    if (NewOuter != nullptr)
    {
        Record->Outer = SharedRecordOf(*NewOuter);
    }
    // The log line is written after the change, so both the name and the path show the new state;
    // renaming always reports success.
    LogEdit(L"Rename:" + Record->Name + L"->" + Record->PathName() + L"=" + std::to_wstring(Flags));
    return true;
}

std::shared_ptr<Quorify::IQCW_UObject> GenericAssetRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    switch (Kind)
    {
    case EAssetKind::DataAsset: return std::make_shared<DataAsset>(Self);
    case EAssetKind::BehaviorTree: return std::make_shared<BehaviorTree>(Self);
    case EAssetKind::Redirector: return std::make_shared<ObjectRedirector>(Self);
    // Other, and any value outside the listed kinds, falls through to the plain object wrapper.
    case EAssetKind::Other: break;
    }
    return std::make_shared<OtherAsset>(Self);
}
} // namespace StandIn
