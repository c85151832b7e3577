/*
 * Gives packages their wrapper, their engine class and a metadata store, and marks a package dirty
 * when something inside it changes. The metadata store is a fresh record made on each GetMetaData
 * call. It carries the package's MetaDataId and has the package as its outer, and it finds its
 * package through that outer. The store reads and writes the MetaData map kept on each object, but
 * only for objects whose outermost record has the same id as the store's package.
 */
#include "StandInHost/Objects/Packages.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <stdexcept>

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
    // Only a PackageRecord outermost is marked; anything else leaves the call without effect.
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
    // Wrappers compare by record id, so stores made by separate calls compare equal because they
    // all carry MetaDataId.
    Store->Id = RecordAs<PackageRecord>().MetaDataId;
    Store->Name = L"PackageMetaData";
    Store->Outer = GetRecord();
    return WrapAs<Quorify::IQCW_UMetaData>(std::shared_ptr<EngineObject>(Store));
}

std::shared_ptr<Quorify::IQCW_UClass> Package::GetClass() const
{
    // Without a current scenario there is no class to build, and the result is empty.
    Scenario* Current = Engine::Get().CurrentScenario();
    return Current != nullptr
               ? AssetBuilder(*Current).EngineClass(L"Package", Builder(*Current).Object(), L"CoreUObject").Get()
               : nullptr;
}

bool PackageMetaData::Holds(const EngineObject* Record) const
{
    // Compares ids rather than addresses, which matches a package reached through a different
    // record of the same id. A store without an outer holds nothing.
    return Record != nullptr && GetRecord()->Outer && Record->Outermost().Id == GetRecord()->Outer->Id;
}

std::wstring PackageMetaData::GetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object,
                                       const std::wstring& Key) const
{
    // A foreign wrapper gives no record, so Holds is false and the value is empty.
    const EngineObject* Record = Object ? RecordOf(*Object) : nullptr;
    if (!Holds(Record))
    {
        return std::wstring();
    }
    const auto Found = Record->MetaData.find(Key);
    return Found == Record->MetaData.end() ? std::wstring() : Found->second;
}

void PackageMetaData::SetValue(std::shared_ptr<const Quorify::IQCW_UObject> Object, const std::wstring& Key,
                               const std::wstring& Value)
{
    const std::shared_ptr<EngineObject> Record = Object ? SharedRecordOf(*Object) : nullptr;
    if (!Holds(Record.get()))
    {
        // Writing is stricter than reading: an object outside the package throws instead of being
        // ignored.
        throw std::logic_error("stand-in editor: metadata of an object outside the store's package");
    }
    Record->MetaData[Key] = Value;
    LogEdit(L"SetMetaData:" + Record->Name + L"." + Key + L"=" + Value);
}
} // namespace StandIn
