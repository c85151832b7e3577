#include "Contexts/DelegateBindingRules.h"

#include "Host/QCW_Flags.h"
#include "Host/QCW_Graph.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
namespace DelegateBindingRules
{
namespace
{
constexpr const wchar_t* TargetPinName = L"self";
constexpr const wchar_t* ExecPinCategory = L"exec";
constexpr const wchar_t* BeginPlayEvent = L"ReceiveBeginPlay";
// A call of a function with this metadata resumes later (a delay, a timer).
constexpr const wchar_t* LatentMetaData = L"Latent";

using FPinList = QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>>;

FPinList ExecPinsOf(const IQCW_UEdGraphNode& Node, int32_t Direction)
{
    FPinList Pins;
    Node.GetAllPins(Pins);
    FPinList Exec;
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        if (Pin && Pin->GetDirection() == Direction && Pin->GetPinType()->GetPinCategory() == ExecPinCategory)
        {
            Exec.Add(Pin);
        }
    }
    return Exec;
}

bool IsBeginPlay(const IQCW_UEdGraphNode& Node)
{
    const auto* Event = dynamic_cast<const IQCW_UK2Node_Event*>(&Node);
    return Event != nullptr && Event->GetFunctionName() == BeginPlayEvent;
}

// Execution entering the node always leaves it at once through its one output. An event or an entry has no way in
// (it starts a path of its own), a node with two outputs (a branch, a switch, a cast) chooses, a macro may hold
// execution back (a gate, an authority switch, a do-once), a latent call resumes later, and a call the editor cannot
// resolve is unknown.
bool AlwaysPassesExecutionOn(const IQCW_UEdGraphNode& Node)
{
    if (dynamic_cast<const IQCW_UK2Node_MacroInstance*>(&Node) != nullptr)
    {
        return false;
    }
    if (const auto* Call = dynamic_cast<const IQCW_UK2Node_CallFunction*>(&Node))
    {
        const std::shared_ptr<IQCW_UFunction> Target = Call->GetTargetFunction();
        if (!Target || Target->HasMetaData(LatentMetaData))
        {
            return false;
        }
    }
    return ExecPinsOf(Node, PinDirection::Input).Num() == 1 && ExecPinsOf(Node, PinDirection::Output).Num() == 1;
}

// A delegate of the Blueprint's class, by its member name.
struct FDispatcher
{
    const IQCW_UClass& OwnClass;
    std::wstring MemberName;
};

// The node calls, unbinds or clears the dispatcher (a binding of it is no use of it).
bool WorksOn(const IQCW_UEdGraphNode& Node, const FDispatcher& Dispatcher)
{
    const auto* DelegateNode = dynamic_cast<const IQCW_UK2Node_BaseMCDelegate*>(&Node);
    if (DelegateNode == nullptr || dynamic_cast<const IQCW_UK2Node_AddDelegate*>(&Node) != nullptr)
    {
        return false;
    }
    const std::shared_ptr<IQCW_FMemberReference> Reference = DelegateNode->GetDelegateReference();
    return Reference && Reference->GetMemberName() == Dispatcher.MemberName &&
           OwnerOf(*DelegateNode, Dispatcher.OwnClass, nullptr) == EDelegateOwner::OwnClass;
}

// The node works on the dispatcher, or calls a function whose graph has a node that does (through further calls at
// any depth). Each graph is searched once per walk: SearchedGraphs holds those searched before.
bool ReachesDispatcher(const IQCW_UEdGraphNode& Node, const FDispatcher& Dispatcher,
                       std::set<std::shared_ptr<IQCW_UEdGraph>>& SearchedGraphs)
{
    std::vector<std::shared_ptr<const IQCW_UEdGraphNode>> Work{Node.AsSharedConst()};
    while (!Work.empty())
    {
        const std::shared_ptr<const IQCW_UEdGraphNode> Current = Work.back();
        Work.pop_back();
        if (WorksOn(*Current, Dispatcher))
        {
            return true;
        }
        const auto* Call = dynamic_cast<const IQCW_UK2Node_CallFunction*>(Current.get());
        const std::shared_ptr<IQCW_UEdGraph> Called = Call ? Call->GetFunctionGraph() : nullptr;
        if (!Called || !SearchedGraphs.insert(Called).second)
        {
            continue;
        }
        QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
        Called->GetNodes(Nodes);
        for (const std::shared_ptr<IQCW_UEdGraphNode>& CalledNode : Nodes)
        {
            if (CalledNode)
            {
                Work.push_back(CalledNode);
            }
        }
    }
    return false;
}
} // namespace

EDelegateOwner OwnerOf(const IQCW_UK2Node_BaseMCDelegate& Node, const IQCW_UClass& OwnClass,
                       const IQCW_UClass* NativeClass)
{
    const std::shared_ptr<IQCW_FMemberReference> Reference = Node.GetDelegateReference();
    if (!Reference)
    {
        return EDelegateOwner::Other;
    }
    const std::shared_ptr<IQCW_UClass> Owner = Reference->GetMemberParentClass();
    if (!Owner)
    {
        return Reference->IsSelfContext() ? EDelegateOwner::OwnClass : EDelegateOwner::Other;
    }
    if (Owner->Equals(static_cast<const IQCW_UObject&>(OwnClass)))
    {
        return EDelegateOwner::OwnClass;
    }
    if (NativeClass != nullptr && Owner->Equals(static_cast<const IQCW_UObject&>(*NativeClass)))
    {
        return EDelegateOwner::NativeClass;
    }
    return EDelegateOwner::Other;
}

bool TargetsSelf(const IQCW_UEdGraphNode& Node)
{
    const std::shared_ptr<IQCW_UEdGraphPin> TargetPin = Node.FindPin(TargetPinName, PinDirection::Input);
    if (!TargetPin)
    {
        return true;
    }
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Linked;
    TargetPin->GetLinkedTo(Linked);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : Linked)
    {
        const std::shared_ptr<IQCW_UEdGraphNode> OtherNode = Other ? Other->GetOwningNode() : nullptr;
        if (!IsA<IQCW_UK2Node_Self>(OtherNode.get()))
        {
            return false;
        }
    }
    return true;
}

bool AlwaysRunsAtStart(const IQCW_UK2Node_BaseMCDelegate& Binding, const IQCW_UClass& OwnClass)
{
    const std::shared_ptr<IQCW_FMemberReference> Reference = Binding.GetDelegateReference();
    const FDispatcher Dispatcher{OwnClass, Reference ? Reference->GetMemberName() : std::wstring()};
    std::set<std::shared_ptr<IQCW_UEdGraph>> SearchedGraphs;
    // Backwards along execution links, each node once: a cycle ends where it began.
    const IQCW_UEdGraphNode& Node = Binding;
    std::set<std::shared_ptr<const IQCW_UEdGraphNode>> Visited{Node.AsSharedConst()};
    std::vector<std::shared_ptr<const IQCW_UEdGraphNode>> Work{Node.AsSharedConst()};
    bool bReachedBeginPlay = false;
    while (!Work.empty())
    {
        const std::shared_ptr<const IQCW_UEdGraphNode> Current = Work.back();
        Work.pop_back();
        for (const std::shared_ptr<IQCW_UEdGraphPin>& Input : ExecPinsOf(*Current, PinDirection::Input))
        {
            FPinList Linked;
            Input->GetLinkedTo(Linked);
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Other : Linked)
            {
                const std::shared_ptr<const IQCW_UEdGraphNode> Predecessor = Other ? Other->GetOwningNode() : nullptr;
                if (!Predecessor)
                {
                    return false;
                }
                if (IsBeginPlay(*Predecessor))
                {
                    bReachedBeginPlay = true;
                    continue;
                }
                if (!AlwaysPassesExecutionOn(*Predecessor) ||
                    ReachesDispatcher(*Predecessor, Dispatcher, SearchedGraphs))
                {
                    return false;
                }
                if (Visited.insert(Predecessor).second)
                {
                    Work.push_back(Predecessor);
                }
            }
        }
    }
    return bReachedBeginPlay;
}
} // namespace DelegateBindingRules
} // namespace Quorify
