// The reference update of a Blueprint as a whole: its entry, its working state, and the changes to the Blueprint
// before its nodes are visited (implemented interfaces, variable nodes, variable types).

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/PinTypeRetargeting.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Quorify
{
namespace
{
// The C++ name identifier generation made for a member name, else the name without white space.
std::wstring NativeMemberName(const std::wstring& MemberName)
{
    QRFY_FString Name;
    if (!FindCachedUniqueName(MemberName, Name))
    {
        Name = QRFY_FString(MemberName);
        Name.RemoveWhitespace();
    }
    return Name.GetData();
}

// The node's pins are rebuilt for its new reference without keeping pins the reference no longer has.
void RebuildWithoutOrphans(IQCW_UEdGraphNode& Node)
{
    // Orphan pin saving is off only for this rebuild and is turned back on right after. Pins the
    // new reference no longer has are dropped instead of kept as orphans, and later rebuilds of
    // the node behave as usual.
    Node.SetDisableOrphanPinSaving(true);
    Node.ReconstructNode();
    Node.SetDisableOrphanPinSaving(false);
}
} // namespace

void BlueprintReferenceUpdate::UpdateBlueprint(QuorificationContext& Context, IQCW_UBlueprint& Blueprint,
                                               const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType,
                                               const ConversionContextManager& Manager, PinLinkTracker& Tracker,
                                               std::set<std::wstring>& UnreplacedTypes)
{
    // The steps run in a fixed order. Class-level changes come first, so interface entries and
    // variable types are already retargeted when each node is visited. Finish comes last and works
    // from the records and queues gathered after UpdateClassLevel clears them.
    BlueprintReferenceUpdate Update(Context, Blueprint, ReferencedType, ReplacementType, Manager, Tracker,
                                    UnreplacedTypes);
    Update.UpdateClassLevel();
    Update.UpdateNodes();
    Update.Finish();
}

BlueprintReferenceUpdate::BlueprintReferenceUpdate(QuorificationContext& InContext, IQCW_UBlueprint& InBlueprint,
                                                   const IQCW_UField& InReferencedType, IQCW_UField& InReplacementType,
                                                   const ConversionContextManager& InManager, PinLinkTracker& InTracker,
                                                   std::set<std::wstring>& InUnreplacedTypes)
    : Context(InContext), Engine(InContext.Engine), ReferencedType(InReferencedType),
      ReplacementType(InReplacementType), Manager(InManager), Tracker(InTracker),
      UnreplacedTypes(InUnreplacedTypes), BP(InBlueprint.AsShared()),
      ValueRewrite(ValueRewriteOf(static_cast<const IQCW_UObject&>(InReferencedType).AsSharedConst(),
                                  InReplacementType.AsShared(), InManager))
{
    // Values is set up only when ValueRewriteOf produced a rewrite for this pair of types;
    // otherwise it stays empty.
    if (ValueRewrite)
    {
        Values.emplace(*Engine, std::vector<FValueTypeRewrite>{*ValueRewrite});
    }
    // A context is looked up only when the referenced type is a class generated by a Blueprint.
    // For an enum, a struct or a native class, ReferencedContext keeps its default.
    const auto* ReferencedClass = dynamic_cast<const IQCW_UClass*>(&InReferencedType);
    const std::shared_ptr<IQCW_UObject> Generator = ReferencedClass ? ReferencedClass->GetClassGeneratedBy() : nullptr;
    if (const auto ReferencedBlueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Generator))
    {
        ReferencedContext = Manager.GetContextForBlueprint(*ReferencedBlueprint);
    }
}

void BlueprintReferenceUpdate::ThrowMissingDefaultObject() const
{
    // ReportAndThrow reports the message with this Blueprint's name and throws
    // ReferenceUpdaterException, so callers do not continue past this point.
    ReportAndThrow<ReferenceUpdaterException>(L"Can't get CDO for %s", BP->GetName().c_str());
}

bool BlueprintReferenceUpdate::IsReferencedObject(const std::shared_ptr<const IQCW_UObject>& Object) const
{
    // Identity is by shared pointer, so only the referenced type object itself matches, and a null
    // object never does.
    return Object && Object == ReferencedType.AsSharedConst();
}

bool BlueprintReferenceUpdate::IsReplacementObject(const std::shared_ptr<const IQCW_UObject>& Object) const
{
    // This is the same null-safe pointer identity test as IsReferencedObject, made against the
    // replacement type.
    return Object && Object == static_cast<const IQCW_UObject&>(ReplacementType).AsSharedConst();
}

void BlueprintReferenceUpdate::UpdateClassLevel()
{
    // Implemented interfaces: the entry, its function graphs and the interface's events name the native interface.
    BP->GetAllGraphs(Graphs);
    // Any referenced class gives a non-null InterfacePtr. The flag test below narrows the
    // interface work to interface classes, while Graphs is gathered in every case.
    InterfacePtr = std::dynamic_pointer_cast<const IQCW_UClass>(ReferencedType.AsSharedConst());
    if (InterfacePtr && InterfacePtr->HasAnyClassFlags(ClassFlags::Interface))
    {
        for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& ImplementedInterface : BP->GetImplementedInterfaces())
        {
            // Only entries of the referenced interface are changed; entries for any other
            // interface keep their class.
            if (!(ImplementedInterface->GetInterfaceClass() == InterfacePtr))
            {
                continue;
            }
            const auto ReplacementInterface = std::dynamic_pointer_cast<IQCW_UClass>(ReplacementType.AsShared());
            // Without a native interface the entry would lose its interface: it is left as it is.
            if (!ReplacementInterface)
            {
                continue;
            }
            // The entry names the native interface before its graphs are visited. Each function
            // graph is then renamed to the function's C++ name, and its terminator nodes are
            // pointed at that member of the native interface and rebuilt.
            ImplementedInterface->SetInterfaceClass(ReplacementInterface);
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> InterfaceGraphs;
            ImplementedInterface->GetGraphs(InterfaceGraphs);
            for (const std::shared_ptr<IQCW_UEdGraph>& Graph : InterfaceGraphs)
            {
                QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
                Graph->GetNodes(Nodes);
                for (const std::shared_ptr<IQCW_UEdGraphNode>& Each : Nodes)
                {
                    const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Each);
                    if (!Terminator)
                    {
                        continue;
                    }
                    const std::shared_ptr<IQCW_FMemberReference> FunctionReference = Terminator->GetFunctionReference();
                    const std::wstring FunctionName = NativeMemberName(FunctionReference->GetMemberName());
                    // The graph is renamed before the reference changes, so the graph and the
                    // member it implements end up under the same name.
                    Engine->RenameGraph(Graph, FunctionName);
                    FunctionReference->SetExternalMember(FunctionName, ReplacementInterface);
                    RebuildWithoutOrphans(*Terminator);
                }
                // The graph is notified once, after every terminator in it has been rebuilt.
                Graph->NotifyGraphChanged();
            }
            // Events implementing the interface can sit in any of the Blueprint's graphs, not only
            // in the entry's own graphs, so every graph is searched.
            for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
            {
                QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
                Graph->GetNodes(Nodes);
                for (const std::shared_ptr<IQCW_UEdGraphNode>& Each : Nodes)
                {
                    const auto Event = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Each);
                    const std::shared_ptr<IQCW_FMemberReference> EventReference =
                        Event ? Event->GetEventReference() : nullptr;
                    // Only events whose reference names the referenced interface as its parent
                    // class are retargeted; every other event is skipped.
                    if (!EventReference || !(EventReference->GetMemberParentClass() == InterfacePtr))
                    {
                        continue;
                    }
                    EventReference->SetExternalMember(NativeMemberName(EventReference->GetMemberName()),
                                                      ReplacementInterface);
                    RebuildWithoutOrphans(*Event);
                }
            }
            // The Blueprint's nodes are refreshed once per matching entry, after its function
            // graphs and events have been retargeted.
            Engine->RefreshBlueprintNodes(BP);
        }
    }

    BlueprintGraphUtilities::FixUpVariableNodes(*BP, Manager, Context.Plan);

    // The values its objects hold are the run's to keep: recorded before its first change, put back at its end
    // (KeptValues.h), once every member type is as the run leaves it.
    const std::shared_ptr<IQCW_UClass> GeneratedClass = BP->GetGeneratedClass();
    // A Blueprint without a generated class or a default object stops the update here with an
    // exception, before any variable type is touched.
    if (!GeneratedClass || !GeneratedClass->GetDefaultObject())
    {
        ThrowMissingDefaultObject();
    }

    // Each member variable's type is passed through UpdatePinType with the referenced and
    // replacement types.
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : BP->GetNewVariables())
    {
        UpdatePinType(*Variable->GetVarType(), ReferencedType, ReplacementType);
    }

    // These records and queues, together with the deferral flag, are cleared at the end of the
    // class-level step. Node visits and Finish therefore start from empty state for this
    // Blueprint.
    NodesToRefresh = {};
    PinConnectionInfos = {};
    MacroNodesToReconnect = {};
    CallFunctionNodesToReconnect = {};
    bStructNodeDeferred = false;
}
} // namespace Quorify
