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
    // The component object the node creates its component from (Objects/Components.h); may be missing.
    std::weak_ptr<EngineObject> ComponentTemplate;
    // A root node attached to a component of a parent class: that component's name, else "None".
    std::wstring ParentComponentOrVariableName = L"None";
    // That parent component belongs to the native class.
    bool bParentComponentNative = false;
    // The socket to attach to; "None" for none.
    std::wstring AttachToName = L"None";

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// Outer: the Blueprint-generated class.
struct ConstructionScriptRecord : EngineObject
{
    std::vector<std::weak_ptr<ConstructionScriptNodeRecord>> RootNodes;
    // The node of the scene root the editor adds while no other scene component is the root, if any.
    std::weak_ptr<ConstructionScriptNodeRecord> DefaultSceneRootNode;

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
    std::shared_ptr<Quorify::IQCW_USCS_Node> GetDefaultSceneRootNode() const override;
    // Editing (Editor/ConstructionScriptEditing.cpp).
    void ValidateNodes() override;
    void FindSCSNode(std::shared_ptr<Quorify::IQCW_USCS_Node>& OutNode, const std::wstring& VariableName) const override;
    // The Blueprint that generates the script's class.
    std::shared_ptr<Quorify::IQCW_UBlueprint> GetBlueprint() const override;
    // The node leaves the root list or its parent's children, taking its own children with it.
    void RemoveNode(std::shared_ptr<Quorify::IQCW_USCS_Node> Node) override;
};

class ConstructionScriptNode final : public ObjectWrapper<DefaultUSCS_Node>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetChildNodes() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetComponentClass() const override;
    std::wstring GetVariableName() const override { return RecordAs<ConstructionScriptNodeRecord>().VariableName; }
    std::shared_ptr<Quorify::IQCW_UObject> GetComponentTemplate() const override;
    std::wstring GetParentComponentOrVariableName() const override
    {
        return RecordAs<ConstructionScriptNodeRecord>().ParentComponentOrVariableName;
    }
    bool IsParentComponentNative() const override
    {
        return RecordAs<ConstructionScriptNodeRecord>().bParentComponentNative;
    }
    std::wstring GetAttachToName() const override { return RecordAs<ConstructionScriptNodeRecord>().AttachToName; }
    // The node's outer, when that is a construction script.
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSCS() const override;
    void NotifyRemoved() override;
};
} // namespace StandIn
