#pragma once

// Blueprint assets: the editor object that generates a Blueprint class.

#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <memory>

namespace StandIn
{
struct ClassRecord;

// A Blueprint asset; it lives in the same package as the class it generates.
struct BlueprintRecord : EngineObject
{
    std::weak_ptr<ClassRecord> GeneratedClass;
    // The editor's Blueprint type: 0 a normal Blueprint, 5 a function library.
    int32_t BlueprintType = 0;
    // The editor's compile status: 2 failed to compile, 3 up to date.
    uint8_t Status = 3;
    bool bGenerateAbstractClass = false;
    bool bGenerateConstClass = false;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class Blueprint final : public ObjectWrapper<DefaultUBlueprint>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetGeneratedClass() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetParentClass() const override;
    int32_t GetBlueprintType() const override { return RecordAs<BlueprintRecord>().BlueprintType; }
    uint8_t GetStatus() const override { return RecordAs<BlueprintRecord>().Status; }
    bool GetGenerateAbstractClass() const override { return RecordAs<BlueprintRecord>().bGenerateAbstractClass; }
    bool GetGenerateConstClass() const override { return RecordAs<BlueprintRecord>().bGenerateConstClass; }
};
} // namespace StandIn
