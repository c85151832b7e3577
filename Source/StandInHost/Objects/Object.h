#pragma once

#include "StandInHost/Objects/EngineObject.h"

#include "Host/QCW_Objects.h"

namespace StandIn
{
// Base of every stand-in object wrapper: identity and order come from the record it wraps,
// never from the wrapper's address.
class Object : public virtual Quorify::IQCW_UObject, public std::enable_shared_from_this<Object>
{
public:
    explicit Object(std::shared_ptr<EngineObject> InRecord)
        : Record(std::move(InRecord)), RecordId(Record ? Record->Id : 0)
    {
    }

    // The record; reaching it notes its package as touched in the registry (the asset registry then looks at the
    // package's assets again before it answers).
    const std::shared_ptr<EngineObject>& GetRecord() const;

    std::wstring GetName() const override { return Record->Name; }
    std::wstring GetPathName() const override { return Record->PathName(); }
    bool Equals(std::shared_ptr<const Quorify::IQCW_UObject> Other) const override;
    bool Equals(const Quorify::IQCW_UObject& Other) const override;
    bool IsLessThan(const Quorify::IQCW_UObject& Other) const override;
    std::shared_ptr<const Quorify::IQCW_UObject> AsSharedConst() const override;
    std::shared_ptr<Quorify::IQCW_UObject> AsShared() override;

private:
    std::shared_ptr<EngineObject> Record;
    // The record's id (fixed when the record is made), kept here so that comparing two handles reads the handles
    // only, as comparing two object pointers would.
    uint64_t RecordId;
};

// The record behind any wrapper of this host, or null for a foreign wrapper.
const EngineObject* RecordOf(const Quorify::IQCW_UObject& Wrapper);
// The shared record behind a wrapper of this host, or empty for a foreign one.
std::shared_ptr<EngineObject> SharedRecordOf(const Quorify::IQCW_UObject& Wrapper);
// Gives the record a new name (when NewName is set) and a new outer (when NewOuter is set); logged.
bool RenameRecord(const std::shared_ptr<EngineObject>& Record, const wchar_t* NewName,
                  const Quorify::IQCW_UObject* NewOuter, uint32_t Flags);
} // namespace StandIn
