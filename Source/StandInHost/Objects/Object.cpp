/*
 * Links editor wrappers to the engine records they stand for, and renames records. Wrappers of
 * this host's Object type carry a record and a RecordId, while RecordOf and SharedRecordOf return
 * null for any other wrapper. Equality and ordering go by RecordId. Every GetRecord call notes the
 * record as touched. Renaming a function record advances a counter that MemberList indexes compare
 * against, so they rebuild themselves on their next lookup.
 */
#include "StandInHost/Objects/Object.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_CachedCast.h"

#include <string>

namespace StandIn
{
namespace
{
uint64_t FunctionRenames = 0;
} // namespace

uint64_t FunctionRenameCount()
{
    return FunctionRenames;
}

const EngineObject* RecordOf(const Quorify::IQCW_UObject& Wrapper)
{
    const auto* Own = Quorify::CachedCast<const Object>(&Wrapper);
    return Own ? Own->GetRecord().get() : nullptr;
}

std::shared_ptr<EngineObject> SharedRecordOf(const Quorify::IQCW_UObject& Wrapper)
{
    const auto* Own = Quorify::CachedCast<const Object>(&Wrapper);
    return Own ? Own->GetRecord() : nullptr;
}

const std::shared_ptr<EngineObject>& Object::GetRecord() const
{
    // A wrapper without a record returns the empty pointer and notes nothing.
    if (Record)
    {
        NoteObjectTouched(*Record);
    }
    return Record;
}

bool RenameRecord(const std::shared_ptr<EngineObject>& Record, const wchar_t* NewName,
                  const Quorify::IQCW_UObject* NewOuter, uint32_t Flags)
{
    if (NewName != nullptr)
    {
        Record->Name = NewName;
        // Only function renames are counted, because a MemberList index built before the count
        // changed is rebuilt on its next lookup.
        if (dynamic_cast<const FunctionRecord*>(Record.get()) != nullptr)
        {
            ++FunctionRenames;
        }
    }
    if (NewOuter != nullptr)
    {
        Record->Outer = SharedRecordOf(*NewOuter);
    }
    NoteObjectRenamed(*Record, NewOuter != nullptr);
    LogEdit(L"Rename:" + Record->Name + L"->" + Record->PathName() + L"=" + std::to_wstring(Flags));
    // Always reports success.
    return true;
}

bool Object::Equals(std::shared_ptr<const Quorify::IQCW_UObject> Other) const
{
    return Other && Equals(*Other);
}

bool Object::Equals(const Quorify::IQCW_UObject& Other) const
{
    const auto* Own = Quorify::CachedCast<const Object>(&Other);
    // Two wrappers without records are not equal, and neither is a wrapper without a record
    // compared with itself.
    return Own != nullptr && Own->Record && Record && Own->RecordId == RecordId;
}

bool Object::IsLessThan(const Quorify::IQCW_UObject& Other) const
{
    const auto* Own = Quorify::CachedCast<const Object>(&Other);
    // Returns false when either side lacks a record or Other is a foreign wrapper.
    return Own != nullptr && Own->Record && Record && RecordId < Own->RecordId;
}

std::shared_ptr<const Quorify::IQCW_UObject> Object::AsSharedConst() const
{
    // shared_from_this requires the wrapper to already be owned by a shared_ptr.
    return std::static_pointer_cast<const Quorify::IQCW_UObject>(shared_from_this());
}

std::shared_ptr<Quorify::IQCW_UObject> Object::AsShared()
{
    return std::static_pointer_cast<Quorify::IQCW_UObject>(shared_from_this());
}
} // namespace StandIn
