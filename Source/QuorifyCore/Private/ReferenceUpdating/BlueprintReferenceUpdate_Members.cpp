// Members of converted Blueprints named by name: the converted ancestor that declares a member, create-delegate
// nodes that bind a function of an object by its name, spawn nodes that show an input per exposed variable of the
// class they spawn, and the report of a reference that cannot be re-pointed.

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/PinLinkTracker.h"

#include <map>
#include <utility>

namespace Quorify
{
namespace
{
// The class of the object a create-delegate node binds a function of: what is linked to its "self" pin, else the
// object running the graph.
std::shared_ptr<const IQCW_UClass> ScopeClassOf(const IQCW_UEdGraphNode& Node,
                                                const std::shared_ptr<IQCW_UClass>& BlueprintClass)
{
    const std::shared_ptr<IQCW_UEdGraphPin> SelfPin = Node.FindPin(L"self", PinDirection::Input);
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    if (SelfPin)
    {
        SelfPin->GetLinkedTo(Linked);
    }
    if (Linked.Num() == 0 || !Linked[0])
    {
        return BlueprintClass;
    }
    return CachedPointerCast<const IQCW_UClass>(
        std::shared_ptr<const IQCW_UObject>(Linked[0]->GetPinType()->GetPinSubCategoryObject()));
}
} // namespace

const BlueprintConversionContext* BlueprintReferenceUpdate::DeclaringContext(
    std::shared_ptr<const IQCW_UClass> Class, const std::function<bool(const BlueprintConversionContext&)>& Declares) const
{
    const BlueprintConversionContext* Declaring =
        Class ? Context.Plan.DeclaringContext(Manager, std::move(Class), Declares) : nullptr;
    // A member another converted Blueprint declares is that Blueprint's update's to re-point: it visits the node too.
    return Declaring != nullptr && Declaring == ReferencedContext ? Declaring : nullptr;
}

bool BlueprintReferenceUpdate::InFamily(const std::shared_ptr<const IQCW_UClass>& Class) const
{
    const auto ReferencedClass = CachedPointerCast<const IQCW_UClass>(ReferencedType.AsSharedConst());
    const auto ReplacementClass = CachedPointerCast<const IQCW_UClass>(
        static_cast<const IQCW_UObject&>(ReplacementType).AsSharedConst());
    if (!Class || !ReferencedClass)
    {
        return false;
    }
    // The class a merged Blueprint moves into is its parent, which its siblings derive from as well.
    const bool bReplaced = ReplacementClass && (ReferencedContext == nullptr || !ReferencedContext->IsRequorify);
    return Class->IsChildOf(ReferencedClass) || (bReplaced && Class->IsChildOf(ReplacementClass));
}

const FunctionConversionContext* BlueprintReferenceUpdate::ConvertedFunctionOf(
    const std::shared_ptr<const IQCW_UClass>& Class, const std::wstring& Name) const
{
    const BlueprintConversionContext* Declaring = DeclaringContext(
        Class, [&](const BlueprintConversionContext& Context) { return Context.FunctionNamed(Name) != nullptr; });
    return Declaring ? Declaring->FunctionNamed(Name) : nullptr;
}

const FieldConversionContext* BlueprintReferenceUpdate::ConvertedVariableOf(
    const std::shared_ptr<const IQCW_UClass>& Class, const std::wstring& Name) const
{
    const BlueprintConversionContext* Declaring = DeclaringContext(
        Class, [&](const BlueprintConversionContext& Context) { return Context.VariableNamed(Name) != nullptr; });
    return Declaring ? Declaring->VariableNamed(Name) : nullptr;
}

void BlueprintReferenceUpdate::FollowParameterRenames(const std::shared_ptr<IQCW_UEdGraphNode>& Target,
                                                      const std::vector<std::pair<std::wstring, std::wstring>>& Renames,
                                                      const std::shared_ptr<IQCW_UFunction>& Shown)
{
    if (!Target || !Shown)
    {
        return;
    }
    bool bRenamed = false;
    for (const auto& [OldName, NewName] : Renames)
    {
        // The records follow also where the node lost the old pin already: an earlier rebuild, against a chain the run
        // had re-parented past the converted class, found no such member.
        if (!Shown->FindPropertyByName(NewName) || Shown->FindPropertyByName(OldName))
        {
            continue;
        }
        Tracker.NotifyPinNameChanged(*BP, *Target, QRFY_FString(OldName), QRFY_FString(NewName));
        bRenamed = true;
    }
    if (!bRenamed)
    {
        return;
    }
    if (Target == Node)
    {
        NodeChanged = true;
    }
    else
    {
        NodesToRefresh.AddUnique(Target);
    }
}

const std::set<std::shared_ptr<IQCW_UEdGraph>>& BlueprintReferenceUpdate::FunctionGraphs()
{
    if (!FunctionGraphSet)
    {
        const std::vector<std::shared_ptr<IQCW_UEdGraph>> Listed = BP->GetFunctionGraphs();
        FunctionGraphSet.emplace(Listed.begin(), Listed.end());
    }
    return *FunctionGraphSet;
}

void BlueprintReferenceUpdate::ReportUnresolved(const std::wstring& MemberName) const
{
    UnreplacedTypes.insert(QRFY_FString::Printf(L"%s of %s in %s (node %s)", MemberName.c_str(),
                                                ReferencedType.GetName().c_str(), BP->GetPathName().c_str(),
                                                Node->GetName().c_str())
                               .GetData());
}

bool BlueprintReferenceUpdate::UpdateMemberNamingNode()
{
    if (const auto CreateDelegateNode = CachedPointerCast<IQCW_UK2Node_CreateDelegate>(Node))
    {
        UpdateCreateDelegateNode(*CreateDelegateNode);
        return true;
    }
    if (const auto SpawnNode = CachedPointerCast<IQCW_UK2Node_SpawnActorFromClass>(Node))
    {
        UpdateSpawnNode(*SpawnNode);
        return true;
    }
    return false;
}

void BlueprintReferenceUpdate::UpdateCreateDelegateNode(IQCW_UK2Node_CreateDelegate& CreateDelegateNode)
{
    const std::wstring FunctionName = CreateDelegateNode.GetFunctionName();
    const std::shared_ptr<const IQCW_UClass> Scope = ScopeClassOf(*Node, BP->GetGeneratedClass());
    const FunctionConversionContext* Function = FunctionName.empty() ? nullptr : ConvertedFunctionOf(Scope, FunctionName);
    if (Function == nullptr)
    {
        return;
    }
    // The event or function became (or implements) the native function of its C++ name, which a delegate binds, as
    // the converted Blueprint's own create-delegate nodes do.
    const std::wstring NativeName = Function->NativeName().GetData();
    const auto ReplacementClass = CachedPointerCast<IQCW_UClass>(ReplacementType.AsShared());
    if (!ReplacementClass || !ReplacementClass->FindFunctionByName(NativeName, FunctionSearch::IncludeSuper))
    {
        if (!Scope->FindFunctionByName(FunctionName, FunctionSearch::IncludeSuper))
        {
            ReportUnresolved(FunctionName);
        }
        return;
    }
    if (NativeName == FunctionName)
    {
        return;
    }
    CreateDelegateNode.SetFunction(NativeName);
    CreateDelegateNode.HandleAnyChange(true);
    Node->ReconstructNode();
}

void BlueprintReferenceUpdate::UpdateSpawnNode(IQCW_UK2Node_SpawnActorFromClass& SpawnNode)
{
    const std::shared_ptr<IQCW_UClass> Class = SpawnNode.GetClassToSpawn();
    // Each input named after a converted variable of the class is shown under the variable's C++ name once the node
    // is rebuilt for the class as it is now.
    std::map<std::wstring, std::wstring> Renames;
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node->GetAllPins(Pins);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        const std::wstring PinName = Pin && Pin->GetDirection() == PinDirection::Input ? Pin->GetPinName() : std::wstring();
        const FieldConversionContext* Variable = PinName.empty() ? nullptr : ConvertedVariableOf(Class, PinName);
        if (Variable != nullptr && Variable->QuorifiedName != QRFY_FString(PinName))
        {
            Renames.emplace(PinName, Variable->QuorifiedName.GetData());
        }
    }
    if (Renames.empty())
    {
        return;
    }
    // The link and the value of each renamed input go to the input of the C++ name; the run's records follow.
    ReferenceUpdater::RetargetNodeKeepingLinks(
        *Node, ReferencedType, ReplacementType, false,
        [this, &Renames](IQCW_UEdGraphNode& EditedNode, QRFY_TArray<PinConnectionInfo>& Inputs,
                         QRFY_TArray<PinConnectionInfo>&) {
            for (PinConnectionInfo& Record : Inputs)
            {
                const auto Renamed = Renames.find(Record.PinName.GetData());
                if (Renamed != Renames.end())
                {
                    Record.PinName = QRFY_FString(Renamed->second);
                    Tracker.NotifyPinNameChanged(*BP, EditedNode, QRFY_FString(Renamed->first), Record.PinName);
                }
            }
        });
    NodeChanged = true;
    for (const auto& [OldName, NewName] : Renames)
    {
        if (!Node->FindPin(NewName, PinDirection::Input))
        {
            ReportUnresolved(OldName);
        }
    }
}
} // namespace Quorify
