// The index of a record list: records by object path and by owner.

#include "ValuePass/ObjectRecords.h"

namespace Quorify
{
QRFY_FString FObjectRecordIndex::WithoutTemplateSuffix(const QRFY_FString& Name)
{
    return Name.Replace(L"_GEN_VARIABLE", L"", ESearchCase::IgnoreCase);
}

void FObjectRecordIndex::Update(const QRFY_TArray<FObjectRecord>& Records)
{
    // A list shorter than what was taken in is another list: it is taken in from its start.
    if (Records.Num() < Indexed)
    {
        *this = FObjectRecordIndex();
    }
    for (; Indexed < Records.Num(); ++Indexed)
    {
        const FObjectRecord& Record = Records[Indexed];
        if (Record.OwnerIndex < 0)
        {
            FirstByPath.try_emplace(Record.ObjectPath, Indexed);
        }
        else
        {
            ByOwner[Record.OwnerIndex].push_back(FComponentRecord{Indexed, WithoutTemplateSuffix(Record.ObjectName)});
        }
    }
}

int32_t FObjectRecordIndex::FindByPath(const QRFY_FString& Path) const
{
    const auto Found = FirstByPath.find(Path);
    return Found != FirstByPath.end() ? Found->second : -1;
}

const std::vector<FObjectRecordIndex::FComponentRecord>& FObjectRecordIndex::ComponentsOf(int32_t Owner) const
{
    static const std::vector<FComponentRecord> None;
    const auto Found = ByOwner.find(Owner);
    return Found != ByOwner.end() ? Found->second : None;
}
} // namespace Quorify
