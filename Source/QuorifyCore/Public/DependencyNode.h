#pragma once

#include "FConversionSettings.h"
#include "Host/QCW_Fwd.h"
#include "NodeErrorStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
class IConversionContextManager;
class DependencyTypeNames;

// Kind of asset a dependency node stands for.
enum class EDependencyType : uint8_t
{
    // An IQCW_UBlueprint.
    Blueprint = 0,
    // An IQCW_UUserDefinedStruct.
    UserDefinedStruct = 1,
    // An IQCW_UUserDefinedEnum.
    UserDefinedEnum = 2,
    // An IQCW_UClass: the generated class of a Blueprint interface, or a native class.
    Class = 3
};

// One node of the dependency tree that PreQuorify hands to the host: one asset to convert, its output settings,
// its readiness and the assets it references. Nodes are only ever created as shared objects. The host is compiled
// against this declaration: the fields keep their order.
struct DependencyNode : public std::enable_shared_from_this<DependencyNode>
{
    // One referenced asset and the property through which the reference is made.
    struct ReferenceInfo
    {
        // Builds Description from the property ("BP_Owner -> Property", or "Class -> Function -> Parameter" for a
        // function parameter); the engine handle is not kept.
        ReferenceInfo(std::shared_ptr<IQCW_OstrelEngine> Engine, std::shared_ptr<DependencyNode> InNode,
                      std::shared_ptr<const IQCW_UPropertyWrapper> InProperty);
        ReferenceInfo(std::shared_ptr<DependencyNode> InNode, std::shared_ptr<const IQCW_UPropertyWrapper> InProperty,
                      std::wstring InDescription);

        // The referenced (child) node.
        std::shared_ptr<DependencyNode> Node;
        // The referencing property; may be empty.
        std::shared_ptr<const IQCW_UPropertyWrapper> Property;
        // The host's text naming the referencing property; empty when Property is empty.
        std::wstring Description;
    };

    DependencyNode();
    // Releases the children one after another, not nested: a chain of nodes as long as the project's longest chain of
    // references is freed at the stack depth of one node.
    ~DependencyNode();

    // Object holds an object.
    bool IsValid() const;
    NodeErrorStatus IsReadyForOutput() const;
    // Runs the readiness checks in their fixed order; writes ErrorStatus and the settings' StatusMessage.
    NodeErrorStatus UpdateReadyState();
    NodeErrorStatus SetReadyForOutput(NodeErrorStatus Status);

    // Adds a child node for the object, referenced through Property (may be empty); returns the child.
    std::shared_ptr<DependencyNode> AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine, IQCW_UBlueprint& Asset,
                                                  std::shared_ptr<const IQCW_UPropertyWrapper> Property);
    std::shared_ptr<DependencyNode> AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine, IQCW_UClass& Asset,
                                                  std::shared_ptr<const IQCW_UPropertyWrapper> Property);
    std::shared_ptr<DependencyNode> AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                  IQCW_UUserDefinedEnum& Asset,
                                                  std::shared_ptr<const IQCW_UPropertyWrapper> Property);
    std::shared_ptr<DependencyNode> AddDependency(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                  IQCW_UUserDefinedStruct& Asset,
                                                  std::shared_ptr<const IQCW_UPropertyWrapper> Property);

    // The top of the first-parent chain.
    DependencyNode* GetRootNode();
    // Replaces Out with the other nodes of the tree whose type name clashes with this node's, each once, from the
    // tree's index of type names: a node the host renamed is seen once the core has looked at it since (its own
    // search or readiness update, a walk of the tree).
    void FindNodesWithConflictingTypeName(std::vector<std::shared_ptr<DependencyNode>>& Out);
    // False only for a Blueprint function library.
    bool IsConvertibleBlueprint() const;
    bool ShouldConvert() const;

    // The nodes that added this one; the first is followed towards the root.
    std::vector<std::shared_ptr<DependencyNode>> Parents;
    // One entry per AddDependency call, in call order.
    std::vector<ReferenceInfo> Children;
    EDependencyType DependencyType = EDependencyType::Blueprint;
    // The asset; empty when a stale asset could not be reloaded.
    std::shared_ptr<IQCW_UObject> Object;
    // Package name of the asset.
    std::wstring Name;
    FConversionSettings ConversionSettings;
    // The Blueprint is merged into the native parent class an earlier run generated.
    bool IsRequorify = false;
    // For a Requorify node: the native parent's header and the source file found for it; each empty when it could
    // not be found.
    std::wstring NativeHeaderPath;
    std::wstring NativeSourcePath;
    // The user-defined struct is the row struct of a data table.
    bool IsDataTableRowStruct = false;
    // The core's context manager, not owned; the checks that need it are skipped while it is null.
    IConversionContextManager* ContextManager = nullptr;
    NodeErrorStatus ErrorStatus = NodeErrorStatus::Warning;
    std::shared_ptr<IQCW_OstrelEngine> Engine;

private:
    friend class DependencyTypeNames;

    std::shared_ptr<DependencyNode> AddDependencyOfKind(std::shared_ptr<IQCW_OstrelEngine> InEngine,
                                                        IQCW_UObject& Asset,
                                                        std::shared_ptr<const IQCW_UPropertyWrapper> Property,
                                                        EDependencyType Kind);

    // The index of the tree's type names, shared by its nodes; made by the first clash search.
    std::shared_ptr<DependencyTypeNames> TypeNames;
};
} // namespace Quorify
