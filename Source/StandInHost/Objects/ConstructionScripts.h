#pragma once

// Construction scripts of Blueprint classes and their component nodes.

#include "StandInHost/Objects/Wrapping.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;

struct ConstructionScriptNodeRecord : EngineObject
{
    // The component's variable name in the Blueprint.
    std::wstring VariableName;
    std::weak_ptr<ClassRecord> ComponentClass;
    std::vector<std::weak_ptr<ConstructionScriptNodeRecord>> Children;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// Outer: the Blueprint-generated class.
struct ConstructionScriptRecord : EngineObject
{
    std::vector<std::weak_ptr<ConstructionScriptNodeRecord>> RootNodes;

    // Every node, depth first in order.
    std::vector<std::shared_ptr<ConstructionScriptNodeRecord>> AllNodes() const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class ConstructionScript final : public ObjectWrapper<DefaultUSimpleConstructionScript>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetAllNodes() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetRootNodes() const override;
};

class ConstructionScriptNode final : public ObjectWrapper<DefaultUSCS_Node>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetChildNodes() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetComponentClass() const override;
    std::wstring GetVariableName() const override { return RecordAs<ConstructionScriptNodeRecord>().VariableName; }
};
} // namespace StandIn
