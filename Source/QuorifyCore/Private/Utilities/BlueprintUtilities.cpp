// Refreshing and re-parenting a Blueprint through the host, and visiting the assets that refer to an asset.

#include "Utilities/BlueprintUtilities.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"


namespace Quorify
{
namespace
{

// Reports and throws a BlueprintUtilitiesException and never returns, so callers need no code
// after it.
[[noreturn]] void ThrowNoGeneratedClass()
{
    ReportAndThrow<BlueprintUtilitiesException>(L"%s", L"No generated class for BP");
}

// Sets the orphan-pin-saving switch on every node of every graph the Blueprint lists.
// ReparentBlueprint turns it on before the parent changes and off again only after the last
// refresh.
void SetOrphanPinSavingDisabled(IQCW_UBlueprint& Blueprint, bool bDisable)
{
    BlueprintUtilities::ForEachNode(Blueprint, [bDisable](const std::shared_ptr<IQCW_UEdGraphNode>& Node) {
        Node->SetDisableOrphanPinSaving(bDisable);
    });
}

// Used when the parent allows a construction script. If the Blueprint has no real one, a new
// script is built for its generated class with an empty name and flagged Transactional. With no
// generated class it throws before anything is created.
void EnsureConstructionScript(IQCW_UBlueprint& Blueprint)
{
    if (!BlueprintUtilities::IsScriptObject(Blueprint.GetSimpleConstructionScript()))
    {
        if (!Blueprint.GetGeneratedClass())
        {
            ThrowNoGeneratedClass();
        }
        Blueprint.SetSimpleConstructionScript(
            GetHostEngine()->CreateConstructionScript(Blueprint.GetGeneratedClass(), std::wstring()));
        Blueprint.GetSimpleConstructionScript()->SetFlags(ObjectFlags::Transactional);
    }
    // Only a script that is there can be validated.
    const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript = Blueprint.GetSimpleConstructionScript();
    if (BlueprintUtilities::IsScriptObject(ConstructionScript))
    {
        ConstructionScript->ValidateNodes();
    }
}

// Used when the parent allows no construction script. Only when a script pointer is present are
// the variable nodes named after each of its nodes removed, the script detached and the Blueprint
// marked modified. The user construction script graph is removed whenever the host finds one,
// whether or not there was a script.
void DropConstructionScripts(IQCW_UBlueprint& Blueprint, const std::shared_ptr<IQCW_UBlueprint>& BlueprintPtr)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript = Blueprint.GetSimpleConstructionScript())
    {
        for (const std::shared_ptr<IQCW_USCS_Node>& SCS_Node : ConstructionScript->GetAllNodes())
        {
            // Null entries in the script's node list are skipped.
            if (SCS_Node)
            {
                Engine.RemoveVariableNodes(BlueprintPtr, SCS_Node->GetVariableName());
            }
        }
        // Detached only after the loop, because the loop reads the variable names from the
        // script's nodes.
        Blueprint.SetSimpleConstructionScript(nullptr);
        Engine.MarkBlueprintModified(BlueprintPtr);
    }
    if (const std::shared_ptr<IQCW_UEdGraph> ExistingUCS = Engine.FindUserConstructionScript(BlueprintPtr))
    {
        ExistingUCS->RemoveFromBlueprint(true);
    }
}
} // namespace

// Collects the host's list of graphs, then hands it to the list overload.
void BlueprintUtilities::ForEachNode(const IQCW_UBlueprint& Blueprint, const FNodeVisitor& Visitor)
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint.GetAllGraphs(Graphs);
    ForEachNode(Graphs, Visitor);
}

void BlueprintUtilities::ForEachNode(const QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>>& Graphs,
                                     const FNodeVisitor& Visitor)
{
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Graph->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& Node : Nodes)
        {
            Visitor(Node);
        }
    }
}

// A Blueprint referencer is returned as it is. A world leads through its level subobject to that
// level's script Blueprint. Any other object, or a world without a level, gives null.
std::shared_ptr<IQCW_UBlueprint> BlueprintUtilities::BlueprintOfReferencer(
    const std::shared_ptr<IQCW_UObject>& Referencer)
{
    if (auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Referencer))
    {
        return Blueprint;
    }
    const auto World = std::dynamic_pointer_cast<IQCW_UWorld>(Referencer);
    const std::shared_ptr<IQCW_ULevel> Level = World ? World->GetWorldSubobject() : nullptr;
    return Level ? Level->GetLevelScriptBlueprint() : nullptr;
}

// An empty pointer gives false without calling Equals. Otherwise the wrapper must not compare
// equal to an empty object pointer.
bool BlueprintUtilities::IsScriptObject(const std::shared_ptr<IQCW_USimpleConstructionScript>& ConstructionScript)
{
    return ConstructionScript && !ConstructionScript->Equals(std::shared_ptr<const IQCW_UObject>());
}

// Keeps the host's order: begin and prepare, then the construction scripts are brought in line,
// then the five final steps. If EnsureConstructionScript throws, none of the final steps run.
void BlueprintUtilities::RefreshBlueprint(IQCW_UBlueprint& Blueprint)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    const std::shared_ptr<IQCW_UBlueprint> BlueprintPtr = Blueprint.AsShared<IQCW_UBlueprint>();
    Engine.BlueprintRefreshBegin(BlueprintPtr);
    Engine.BlueprintRefreshPrepare(BlueprintPtr);
    if (Engine.CanHaveConstructionScript(BlueprintPtr))
    {
        EnsureConstructionScript(Blueprint);
    }
    else
    {
        DropConstructionScripts(Blueprint, BlueprintPtr);
    }
    Engine.BlueprintRefreshFinal1(BlueprintPtr);
    Engine.BlueprintRefreshFinal2(BlueprintPtr);
    Engine.BlueprintRefreshFinal3(BlueprintPtr);
    Engine.BlueprintRefreshFinal4(BlueprintPtr);
    Engine.BlueprintRefreshFinal5(BlueprintPtr);
}

void BlueprintUtilities::ReparentBlueprint(IQCW_UBlueprint& Blueprint, IQCW_UClass& NewParent)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    const std::shared_ptr<IQCW_UBlueprint> BlueprintPtr = Blueprint.AsShared<IQCW_UBlueprint>();
    // Modify(true) is called on the Blueprint, its script and each non-null script node before the
    // parent class is set.
    Blueprint.Modify(true);
    if (const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript = Blueprint.GetSimpleConstructionScript())
    {
        ConstructionScript->Modify(true);
        for (const std::shared_ptr<IQCW_USCS_Node>& SCS_Node : ConstructionScript->GetAllNodes())
        {
            if (SCS_Node)
            {
                SCS_Node->Modify(true);
            }
        }
    }
    Blueprint.SetParentClass(NewParent.AsShared<IQCW_UClass>());
    SetOrphanPinSavingDisabled(Blueprint, true);
    // The first refresh runs against the new parent, before the nodes are reconstructed and
    // refreshed.
    RefreshBlueprint(Blueprint);
    Engine.ReconstructBlueprintNodes(BlueprintPtr);
    Engine.RefreshBlueprintNodes(BlueprintPtr);
    // The super struct is pointed at NewParent only when the generated class is a
    // Blueprint-generated class, and this happens before compiling with the Reparent option.
    if (const std::shared_ptr<IQCW_UBlueprintGeneratedClass> GeneratedClass =
            std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Blueprint.GetGeneratedClass()))
    {
        GeneratedClass->SetSuperStruct(NewParent.AsShared<IQCW_UStruct>());
    }
    Engine.CompileBlueprint(Blueprint.AsShared<IQCW_UBlueprint>(), CompileOptions::Reparent);
    // Refreshed again after the compile, and only then is orphan-pin saving turned back on.
    RefreshBlueprint(Blueprint);
    SetOrphanPinSavingDisabled(Blueprint, false);
}

// The host is asked by the path name of the asset's package, so Asset must be non-null and have a
// package. Null referencers are dropped before the visitor sees them.
void BlueprintUtilities::GatherReferencers(std::shared_ptr<IQCW_UObject> Asset, FReferencerVisitor Visitor)
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Referencers;
    GetHostEngine()->GetAssetReferencers(Asset->GetPackage()->GetPathName(), Referencers);
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        if (Referencer)
        {
            Visitor(Referencer);
        }
    }
}
} // namespace Quorify
