// Refreshing and re-parenting a Blueprint through the host, and visiting the assets that refer to an asset.

#include "Utilities/BlueprintUtilities.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

#include <vector>

namespace Quorify
{
namespace
{

[[noreturn]] void ThrowNoGeneratedClass()
{
    ReportAndThrow<BlueprintUtilitiesException>(L"%s", L"No generated class for BP");
}

void SetOrphanPinSavingDisabled(IQCW_UBlueprint& Blueprint, bool bDisable)
{
    BlueprintUtilities::ForEachNode(Blueprint, [bDisable](const std::shared_ptr<IQCW_UEdGraphNode>& Node) {
        Node->SetDisableOrphanPinSaving(bDisable);
    });
}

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

void DropConstructionScripts(IQCW_UBlueprint& Blueprint, const std::shared_ptr<IQCW_UBlueprint>& BlueprintPtr)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (const std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript = Blueprint.GetSimpleConstructionScript())
    {
        for (const std::shared_ptr<IQCW_USCS_Node>& SCS_Node : ConstructionScript->GetAllNodes())
        {
            if (SCS_Node)
            {
                Engine.RemoveVariableNodes(BlueprintPtr, SCS_Node->GetVariableName());
            }
        }
        Blueprint.SetSimpleConstructionScript(nullptr);
        Engine.MarkBlueprintModified(BlueprintPtr);
    }
    if (const std::shared_ptr<IQCW_UEdGraph> ExistingUCS = Engine.FindUserConstructionScript(BlueprintPtr))
    {
        ExistingUCS->RemoveFromBlueprint(true);
    }
}
} // namespace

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

void BlueprintUtilities::ForEachDescendant(const std::shared_ptr<IQCW_UBlueprint>& Blueprint,
                                           const FBlueprintVisitor& Visitor)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    // The children of each Blueprint on the path from Blueprint down, with the next one to visit.
    struct FLevel
    {
        QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>> Children;
        int32_t Next = 0;
    };
    const auto ChildrenOf = [&Engine](const std::shared_ptr<IQCW_UBlueprint>& Parent,
                                      QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>>& OutChildren) {
        if (const std::shared_ptr<IQCW_UPackage> Package = Parent->GetPackage())
        {
            LoadReferencersNotLoaded(Engine, Package->GetPathName());
        }
        return Engine.GetChildNodes(Parent, OutChildren);
    };
    std::vector<FLevel> Path(1);
    if (!ChildrenOf(Blueprint, Path.back().Children))
    {
        return;
    }
    while (!Path.empty())
    {
        FLevel& Level = Path.back();
        if (Level.Next >= Level.Children.Num())
        {
            Path.pop_back();
            continue;
        }
        const std::shared_ptr<IQCW_UBlueprint> Child = Level.Children[Level.Next++];
        if (!Child)
        {
            continue;
        }
        Visitor(Child);
        FLevel Below;
        if (ChildrenOf(Child, Below.Children))
        {
            Path.push_back(std::move(Below));
        }
    }
}

bool BlueprintUtilities::IsScriptObject(const std::shared_ptr<IQCW_USimpleConstructionScript>& ConstructionScript)
{
    return ConstructionScript && !ConstructionScript->Equals(std::shared_ptr<const IQCW_UObject>());
}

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
    RefreshBlueprint(Blueprint);
    Engine.ReconstructBlueprintNodes(BlueprintPtr);
    Engine.RefreshBlueprintNodes(BlueprintPtr);
    if (const std::shared_ptr<IQCW_UBlueprintGeneratedClass> GeneratedClass =
            std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Blueprint.GetGeneratedClass()))
    {
        GeneratedClass->SetSuperStruct(NewParent.AsShared<IQCW_UStruct>());
    }
    Engine.CompileBlueprint(Blueprint.AsShared<IQCW_UBlueprint>(), CompileOptions::Reparent);
    RefreshBlueprint(Blueprint);
    SetOrphanPinSavingDisabled(Blueprint, false);
}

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
