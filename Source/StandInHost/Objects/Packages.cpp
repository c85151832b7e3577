#include "StandInHost/Objects/Packages.h"

namespace StandIn
{
namespace
{
// The metadata store of a package; it keeps no state of its own.
struct PackageMetaDataRecord : EngineObject
{
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override
    {
        return std::make_shared<PackageMetaData>(Self);
    }
};
} // namespace

void MarkPackageDirtyOf(const std::shared_ptr<EngineObject>& Record)
{
    if (const auto Package = std::dynamic_pointer_cast<PackageRecord>(OutermostOf(Record)))
    {
        Package->bDirty = true;
    }
}

std::shared_ptr<Quorify::IQCW_UObject> PackageRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Package>(Self);
}

std::shared_ptr<Quorify::IQCW_UMetaData> Package::GetMetaData() const
{
    // Every call stands for the same store: the record carries the store's fixed id.
    auto Store = std::make_shared<PackageMetaDataRecord>();
    Store->Id = RecordAs<PackageRecord>().MetaDataId;
    Store->Name = L"PackageMetaData";
    Store->Outer = GetRecord();
    return WrapAs<Quorify::IQCW_UMetaData>(std::shared_ptr<EngineObject>(Store));
}

std::wstring PackageMetaData::GetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object,
                                       const std::wstring& Key) const
{
    const EngineObject* Record = Object ? RecordOf(*Object) : nullptr;
    if (Record == nullptr || !GetRecord()->Outer || Record->Outermost().Id != GetRecord()->Outer->Id)
    {
        return std::wstring();
    }
    const auto Found = Record->MetaData.find(Key);
    return Found == Record->MetaData.end() ? std::wstring() : Found->second;
}
} // namespace StandIn
