#pragma once

// Makes one converted Blueprint use the native class generated for it. The run creates one post-processor per
// converted Blueprint and calls ProcessReparenting at once: it records the pins that must survive the change of
// parent, prepares a temporary world, removes the construction-script components and implemented interfaces the
// native class now provides, and re-parents the Blueprint. Once the generated code is compiled the run calls Process:
// the graph passes and the world torn down. The values of the objects of its class and its descendants' are the run's
// to keep (ValuePass/KeptValues.h): recorded before the run's first change, put back at its end.

#include "Host/QCW_Handles.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "RunState/RunServices.h"
#include "ValuePass/UObjectUtilities.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Quorify
{
class IQCW_OstrelEngine;
class PinLinkTracker;
struct BlueprintConversionContext;
struct FieldConversionContext;
struct FunctionConversionContext;
struct QuorificationContext;

// One default value of a function-result pin, kept across the node's rebuild.
struct SavedPinValue
{
    std::wstring PinName;
    // The value was the pin's default text rather than its default value.
    bool bIsTextValue = false;
    // The default value or text, or the default object.
    std::variant<std::wstring, std::shared_ptr<IQCW_UObject>> Value;
};

class BlueprintPostProcessor final : public IRunPostProcessor
{
public:
    // What the result callback is told: Success (0), or any other value for a failure.
    using EResult = EPostProcessResult;

    // Context and BlueprintContext must outlive the post-processor; the context's engine serves every host call.
    BlueprintPostProcessor(QuorificationContext* InContext, std::shared_ptr<IQCW_UBlueprint> InBlueprint,
                           const BlueprintConversionContext* InBlueprintContext,
                           std::shared_ptr<PinLinkTracker> InTracker);
    BlueprintPostProcessor(const BlueprintPostProcessor&) = delete;
    BlueprintPostProcessor& operator=(const BlueprintPostProcessor&) = delete;
    ~BlueprintPostProcessor() override;

    std::shared_ptr<IQCW_UBlueprint> GetBlueprint() const override { return Blueprint; }

    // Finds the native class, records every pin, prepares the world and the graphs and
    // re-parents the Blueprint (a Requorify Blueprint keeps its parent). Throws BlueprintPostProcessorException
    // "Failed to find quorified UClass for %s" before changing anything when the native class is not found.
    void ProcessReparenting() override;
    // The main passes, in their fixed order; OnResult (when set) hears Success once every step has run. Failures
    // leave as exceptions and the callback is then not called.
    void Process(FResultCallback OnResult) override;

    // State the passes share, for the run and the tests.
    const std::shared_ptr<IQCW_UClass>& GetQuorifiedClass() const { return QuorifiedClass; }
    const QRFY_TArray<std::shared_ptr<IQCW_UObject>>& GetDefaultSubobjects() const { return DefaultSubobjects; }
    // The descendants the main pass looks at for components attached to one the native class creates under another
    // name, once the re-parenting prepared the Blueprint's world (an animation Blueprint's has none).
    QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> GetChildBlueprints() const;
    const std::shared_ptr<IQCW_UWorld>& GetPostProcessWorld() const { return PostProcessWorld; }
    const std::map<std::wstring, std::shared_ptr<IQCW_UBlueprint>>& GetComponentBlueprints() const
    {
        return ComponentBlueprints;
    }

private:
    // Main entry (BlueprintPostProcessor.cpp).
    // True when QuorifiedClass is set; a class found by an earlier call stays when none matches now. The run's plan
    // tells it (looked up anew once the compile is done).
    bool FindQuorifiedClass();
    // The Blueprint's relative in the run's plan: its descendants and placed objects as the run's walk found them
    // before anything changed (walked now when the post-processor runs outside a run).
    int32_t Family() const;
    // True while the re-parenting (or the main pass) of Other, a Blueprint the run converts, is still to come: that
    // step then does again, for Other's descendants, what this one would do for them now.
    bool ReparentingToCome(const IQCW_UBlueprint& Other) const;
    bool PostProcessingToCome(const IQCW_UBlueprint& Other) const;
    // The graph passes in their order, with a compile and a rebuild of every node between them.
    void FixUpGraphs();
    void FixUpVariableNodes();
    // Instances of the native class get their empty component references back from their default subobjects.
    void FixUpArchetypeInstances();
    bool ReachedLater(const IQCW_UObject& Instance, const std::shared_ptr<IQCW_UClass>& OwnClass) const;
    void CallPreReparent();
    // Re-points the Blueprint's references from its own generated class to the native class. Waits for the
    // reference updater's asset entry: until it is wired in, the Blueprint keeps these references.
    void UpdateOwnReferences();

    // Function graphs (BlueprintPostProcessor_Functions.cpp): each function the native class declares is
    // implemented as its "_Deprecated" version, renamed parameters keep their links and result defaults survive;
    // calls of the Blueprint's functions go to the native functions.
    void MakeBPFunctionsImplementDeprecatedNativeVersion();
    // Rebuilds the variable node and links its value pin to each of the pins.
    void RelinkVariableNode(std::shared_ptr<IQCW_UK2Node_Variable> VariableNode,
                            const QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>& Pins);

    // Events (BlueprintPostProcessor_Events.cpp): custom and component-bound events whose "_Deprecated" function
    // the native class declares become event nodes that override it; a custom event left to the Blueprint that is
    // named like an interface event of the native class becomes that interface's event again.
    void ReplaceCustomEventNodes();
    void ReplaceComponentBoundEventNodes();
    // Places an event node overriding FunctionName of MemberParent (the native class, or an interface it
    // implements) beside the old node, with its position, presentation and links; the caller destroys the old node.
    // With NotifyTracker the tracker's records follow the new node, and the pins of the parameters Context (the
    // event's function context, or none) renames follow their C++ names.
    void ReplaceEventNode(IQCW_UK2Node& Node, const QRFY_FString& FunctionName,
                          const std::shared_ptr<IQCW_UClass>& MemberParent, bool NotifyTracker,
                          const FunctionConversionContext* Context);

    // Delegate bindings (BlueprintPostProcessor_Delegates.cpp).
    // Bindings of the Blueprint's own delegates that the native class now declares go, with the execution flow
    // closed around them: the native constructor binds them instead.
    void RemoveAddDelegateNodes();
    // The delegate inputs of every node (bindings, unbindings, calls and any other that takes a delegate) that end at
    // a replaced event or at a create-delegate node name the native function.
    void UpdateExternalAddDelegateNodes();
    // One delegate input of Node: fed by an event that now overrides a "_Deprecated" function, it takes a new
    // create-delegate node of the native function; fed by a create-delegate node of a converted function, that node
    // names the function's C++ name.
    void RepointDelegateInput(const std::shared_ptr<IQCW_UEdGraphPin>& DelegatePin, const IQCW_UEdGraphNode& Node);
    // The field context of the Blueprint's own multicast delegate that the node binds or calls, when the native
    // class declares that delegate now: the node names it in the Blueprint's class (or, once re-pointed, in the
    // native class under its C++ name). Null for a delegate another class declares, and for a node without a
    // signature.
    const FieldConversionContext* NativeOwnDelegateOf(const IQCW_UK2Node_BaseMCDelegate& Node) const;
    // The Blueprint's conversion context recorded the node's binding, so the native constructor makes it.
    bool IsBoundNatively(const std::shared_ptr<IQCW_UK2Node_AddDelegate>& Node) const;

    // Calls (BlueprintPostProcessor_Calls.cpp): calls of "_Deprecated" functions go to the native functions.
    void ReplaceCallsToDeprecatedNodes();
    // True for a function of a class whose direct parent is the native class; false without an owner class.
    bool IsFunctionOfQuorifiedChildClass(const std::shared_ptr<IQCW_UFunction>& Function) const;

    // Re-parenting (BlueprintPostProcessor_Reparenting.cpp).
    // Multicast-delegate nodes of the Blueprint's own delegates that the native class now declares name them in
    // the native class; every other delegate node keeps the class that declares its delegate.
    void FixUpDelegateReferences();
    // Removes each Blueprint variable whose value the native class now holds, whatever its C++ name: after the run
    // the Blueprint and its native class share one variable per value. Its nodes then name a member that no longer
    // resolves, until the variable-node fix-up re-points them; its values were recorded before.
    void RemoveVariablesTheNativeClassTakes();

    // The temporary world and the construction script (BlueprintPostProcessor_World.cpp).
    void CreatePostProcessWorld();
    // Takes the node out of its construction script and moves its template and their instances out of the way.
    void RemoveComponentNode(std::shared_ptr<IQCW_USCS_Node> Node);

    // Implemented interfaces (BlueprintPostProcessor_Interfaces.cpp).
    void RemoveImplementedInterfaces(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& Graphs);

    // Components (BlueprintPostProcessor_Components.cpp).
    void FixUpComponents();
    // Names each root component of a child Blueprint that is attached to a component of this Blueprint which the
    // native class creates under another name: the editor would attach it to whatever has the old name (a subobject
    // the class's own code creates), and no host call attaches a node to a native component.
    void NoteChildComponentsOnRenamedComponents();

    IQCW_OstrelEngine& Engine() const;
    bool IsAnimBlueprint() const;
    // The default object of the Blueprint's authoritative class, asked anew each time; empty when there is none.
    std::shared_ptr<IQCW_UObject> BlueprintDefaultObject() const;

    QuorificationContext* Context;
    std::shared_ptr<IQCW_UBlueprint> Blueprint;
    const BlueprintConversionContext* BlueprintContext;
    std::shared_ptr<PinLinkTracker> Tracker;
    std::shared_ptr<IQCW_UClass> QuorifiedClass;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> DefaultSubobjects;
    bool bWorldMade = false;
    std::shared_ptr<IQCW_UWorld> PostProcessWorld;
    // The member that holds a component whose class is a Blueprint of this run (its C++ name, as the native class's
    // subobject data names it), to that Blueprint.
    std::map<std::wstring, std::shared_ptr<IQCW_UBlueprint>> ComponentBlueprints;
};

namespace PostProcessDetail
{
// The authoritative class of the Blueprint's generated class, or empty.
std::shared_ptr<IQCW_UClass> AuthoritativeClassOf(const IQCW_UBlueprint& Blueprint);
// The class's default object (made when missing), or empty for an empty class.
std::shared_ptr<IQCW_UObject> DefaultObjectOf(const std::shared_ptr<IQCW_UClass>& Class);
// The class's default object brought up to date from its super class's default object; skipped when either is
// missing.
void UpdateFromSuperDefaultObject(const std::shared_ptr<IQCW_UClass>& Class);
// The first function context filled from the host function of that name, or null.
const FunctionConversionContext* FindFunctionContext(const BlueprintConversionContext& Context,
                                                     const std::wstring& HostName);
} // namespace PostProcessDetail
} // namespace Quorify
