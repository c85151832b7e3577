// Recording the pin links of Blueprints and keeping the records current while passes change the graphs.

#include "Utilities/PinLinkTracker.h"

#include "Host/QCW_All.h"
#include "Utilities/BlueprintUtilities.h"

#include <map>
#include <string>
#include <variant>

namespace Quorify
{
namespace
{
// The node the record stands for is the given node (a record without node matches none).
bool IsNode(const std::shared_ptr<IQCW_UEdGraphNode>& RecordNode, const IQCW_UEdGraphNode& Node)
{
    // Compares through the node's Equals rather than by handle address.
    return RecordNode && RecordNode->Equals(static_cast<const IQCW_UObject&>(Node));
}

// Appends to the container instead of replacing it, so a node the walk meets twice has its pin
// records added a second time.
void RecordNodePins(NodeConnectionContainer& Container, const IQCW_UEdGraphNode& Node)
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
    Node.GetAllPins(Pins);
    Container.Pins.Reserve(Container.Pins.Num() + Pins.Num());
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
    {
        // An unconnected "self" pin says nothing worth restoring.
        if (!Pin->HasAnyConnections() && Pin->GetPinName() == L"self")
        {
            continue;
        }
        Container.Pins.Add(PinConnectionInfo(*Pin, true));
    }

    QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinsAgain;
    Node.GetAllPins(PinsAgain);
    for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsAgain)
    {
        // Only top-level split pins are listed: the SplitPinInfo constructor records nested split
        // sub-pins itself.
        if (Pin->GetParentPin() || Pin->GetSubPins().empty())
        {
            continue;
        }
        // Entries are matched by live pin handle, so a second visit of the node adds no second
        // entry for the same split pin.
        const bool bKnown = Container.SplitPins.ContainsByPredicate(
            [&](const NodeConnectionContainer::SplitPinInfo& Entry) { return Entry.Pin == Pin; });
        if (!bKnown)
        {
            Container.SplitPins.Add(NodeConnectionContainer::SplitPinInfo(*Pin));
        }
    }
}

// Recurses because split pin entries nest to any depth, and each entry keeps its own owning-node
// handle.
void ReplaceNodeIn(QRFY_TArray<NodeConnectionContainer::SplitPinInfo>& SplitPins, const IQCW_UEdGraphNode& OldNode,
                   IQCW_UEdGraphNode& NewNode)
{
    for (NodeConnectionContainer::SplitPinInfo& Entry : SplitPins)
    {
        if (IsNode(Entry.PinInfo.OwningNode, OldNode))
        {
            Entry.PinInfo.OwningNode = NewNode.AsShared();
        }
        ReplaceNodeIn(Entry.SubSplitPins, OldNode, NewNode);
    }
}
} // namespace

int64_t PinLinkTracker::FindContainerIndex(const IQCW_UBlueprint& Blueprint)
{
    const std::shared_ptr<const IQCW_UBlueprint> Self = Blueprint.AsShared<const IQCW_UBlueprint>();
    // A stale index entry makes the first attempt rebuild the index and look up once more. If the
    // second attempt also fails, the result is -1.
    for (int Attempt = 0; Attempt < 2; ++Attempt)
    {
        // Fewer containers than have been indexed means entries were removed and positions may
        // have shifted, so indexing starts over.
        if (IndexedContainers > Blueprints.Num())
        {
            ContainerPositions.clear();
            IndexedContainers = 0;
        }
        // Indexing resumes from IndexedContainers, so only containers appended since the last call
        // are added. For example, with 3 indexed and 5 present, positions 3 and 4 are added.
        for (; IndexedContainers < Blueprints.Num(); ++IndexedContainers)
        {
            // The first container of a Blueprint counts, as in a search of the list.
            ContainerPositions.emplace(Blueprints[static_cast<int32_t>(IndexedContainers)].Blueprint,
                                       IndexedContainers);
        }
        // The map orders handles by the address they hold, so it finds only a handle holding the
        // same address as the one recorded.
        const auto Found = ContainerPositions.find(Self);
        if (Found == ContainerPositions.end())
        {
            return -1;
        }
        // The stored position is checked against the list itself, because a list that changed
        // without getting shorter than the indexed count leaves entries that point at the wrong
        // container.
        if (Blueprints[static_cast<int32_t>(Found->second)].Blueprint->Equals(static_cast<const IQCW_UObject&>(Blueprint)))
        {
            return Found->second;
        }
        // The list changed under the index: it is made anew.
        ContainerPositions.clear();
        IndexedContainers = 0;
    }
    return -1;
}

BPConnectionContainer* PinLinkTracker::FindContainer(const IQCW_UBlueprint& Blueprint)
{
    const int64_t Index = FindContainerIndex(Blueprint);
    return Index < 0 ? nullptr : &Blueprints[static_cast<int32_t>(Index)];
}

void PinLinkTracker::RecordBlueprint(const IQCW_UBlueprint& Blueprint)
{
    // Recording the same Blueprint again does nothing, so its records stay as they were at the
    // first recording.
    if (FindContainerIndex(Blueprint) >= 0)
    {
        return;
    }
    // The position is kept, not a reference, and each visited node re-fetches the Nodes list
    // through it.
    const int64_t ContainerIndex = Blueprints.Add(BPConnectionContainer(Blueprint));
    // Where each node's container stands: a node met twice adds to its one container.
    std::map<std::shared_ptr<const IQCW_UEdGraphNode>, int32_t> Positions;
    BlueprintUtilities::ForEachNode(Blueprint, [&](const std::shared_ptr<IQCW_UEdGraphNode>& Node) {
        // The container list may not grow while a node is recorded: the reference stays valid.
        QRFY_TArray<NodeConnectionContainer>& Containers = Blueprints[static_cast<int32_t>(ContainerIndex)].Nodes;
        // emplace inserts only when the node is absent, and the value is the position its
        // container is about to take. For example, a third distinct node gets 2, while a repeat
        // visit to the first node reuses 0.
        const auto [Position, bNew] =
            Positions.emplace(std::shared_ptr<const IQCW_UEdGraphNode>(Node), static_cast<int32_t>(Containers.Num()));
        if (bNew)
        {
            Containers.Add(NodeConnectionContainer(*Node));
        }
        RecordNodePins(Containers[Position->second], *Node);
    });
    // The records are kept for the whole run: the room the node list grew into beyond its nodes is given back.
    Blueprints[static_cast<int32_t>(ContainerIndex)].Nodes.Shrink();
}

void PinLinkTracker::NotifyNodeDestroyed(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node)
{
    BPConnectionContainer* Container = FindContainer(Blueprint);
    if (Container == nullptr)
    {
        return;
    }
    // Removes the destroyed node's own container first, then prunes the records of every remaining
    // container.
    for (const NodeConnectionContainer& NodeContainer : Container->Nodes)
    {
        if (NodeContainer.Node->Equals(static_cast<const IQCW_UObject&>(Node)))
        {
            Container->Nodes.Remove(NodeContainer);
            // The loop stops right after Remove because the list it iterates has just changed.
            break;
        }
    }
    for (NodeConnectionContainer& NodeContainer : Container->Nodes)
    {
        // Records and links to drop are collected first and removed after each loop, so the lists
        // are not changed while they are being iterated.
        QRFY_TArray<PinConnectionInfo> RecordsToRemove;
        for (PinConnectionInfo& Record : NodeContainer.Pins)
        {
            // A record owned by the destroyed node is dropped whole, so its links need no separate
            // pass.
            if (IsNode(Record.OwningNode, Node))
            {
                RecordsToRemove.Add(Record);
                continue;
            }
            QRFY_TArray<LinkedToPinInfo> LinksToRemove;
            for (const LinkedToPinInfo& Link : Record.LinkedTo)
            {
                if (IsNode(Link.OwningNode, Node))
                {
                    LinksToRemove.Add(Link);
                }
            }
            for (const LinkedToPinInfo& Link : LinksToRemove)
            {
                Record.LinkedTo.Remove(Link);
            }
        }
        for (const PinConnectionInfo& Record : RecordsToRemove)
        {
            NodeContainer.Pins.Remove(Record);
        }
    }
}

void PinLinkTracker::NotifyNodeReplaced(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& OldNode,
                                        IQCW_UEdGraphNode& NewNode)
{
    BPConnectionContainer* Container = FindContainer(Blueprint);
    if (Container == nullptr)
    {
        return;
    }
    // Only node handles are repointed; names, types and defaults stay as recorded.
    for (NodeConnectionContainer& NodeContainer : Container->Nodes)
    {
        if (NodeContainer.Node->Equals(static_cast<const IQCW_UObject&>(OldNode)))
        {
            // Later lookups by Equals, such as NotifyNodeDestroyed's, then find this container
            // under the new node.
            NodeContainer.Node = NewNode.AsShared();
        }
        for (PinConnectionInfo& Record : NodeContainer.Pins)
        {
            if (IsNode(Record.OwningNode, OldNode))
            {
                Record.OwningNode = NewNode.AsShared();
            }
            for (LinkedToPinInfo& Link : Record.LinkedTo)
            {
                if (IsNode(Link.OwningNode, OldNode))
                {
                    Link.OwningNode = NewNode.AsShared();
                }
            }
        }
        // Split pin entries hold their own owning-node handles, so they are repointed separately,
        // at every nesting level.
        ReplaceNodeIn(NodeContainer.SplitPins, OldNode, NewNode);
    }
}

void PinLinkTracker::NotifyPinLinksBroken(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                                          const QRFY_FString& PinName)
{
    BPConnectionContainer* Container = FindContainer(Blueprint);
    if (Container == nullptr)
    {
        return;
    }
    const std::wstring Name = PinName.GetData();
    for (NodeConnectionContainer& NodeContainer : Container->Nodes)
    {
        for (PinConnectionInfo& Record : NodeContainer.Pins)
        {
            // The named pin's own record loses all its links, while any other record loses only
            // the link ends at that pin. For example, with A.Out linked to B.In, breaking B's "In"
            // empties B.In's record and removes the B.In end from A.Out's record. Direction takes
            // no part here.
            if (IsNode(Record.OwningNode, Node) && Record.PinName.GetData() == Name)
            {
                Record.LinkedTo.Empty();
                continue;
            }
            Record.LinkedTo.RemoveAll([&](const LinkedToPinInfo& Link) {
                return IsNode(Link.OwningNode, Node) && Link.PinName.GetData() == Name;
            });
        }
    }
}

void PinLinkTracker::NotifyPinNameChanged(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                                          const QRFY_FString& OldName, const QRFY_FString& NewName)
{
    if (BPConnectionContainer* Container = FindContainer(Blueprint))
    {
        // The single rename is wrapped in a one-entry map so that it shares RenameRecordedPins
        // with the renames gathered when pins are re-split.
        RenameRecordedPins(*Container, Node, FPinRenames{{OldName.GetData(), NewName.GetData()}});
    }
}

void PinLinkTracker::RenameRecordedPins(BPConnectionContainer& Blueprint, const IQCW_UEdGraphNode& Node,
                                        const FPinRenames& Renames)
{
    // Names not in the map stay unchanged. Each name is looked up once, so renames do not chain:
    // with A to B and B to C, A becomes B.
    const auto Rename = [&Renames](PooledName& Name) {
        const auto Found = Renames.find(Name.GetData());
        if (Found != Renames.end())
        {
            Name = Found->second;
        }
    };
    for (NodeConnectionContainer& NodeContainer : Blueprint.Nodes)
    {
        for (PinConnectionInfo& Record : NodeContainer.Pins)
        {
            // A record of the node's own pin has its own name renamed; in every other record, only
            // the link ends on the node are renamed.
            if (IsNode(Record.OwningNode, Node))
            {
                Rename(Record.PinName);
                continue;
            }
            for (LinkedToPinInfo& Link : Record.LinkedTo)
            {
                if (IsNode(Link.OwningNode, Node))
                {
                    Rename(Link.PinName);
                }
            }
        }
    }
}

void PinLinkTracker::NotifyPinDefaultChanged(const IQCW_UBlueprint& Blueprint, const IQCW_UEdGraphNode& Node,
                                             const IQCW_UEdGraphPin& Pin)
{
    BPConnectionContainer* Container = FindContainer(Blueprint);
    if (Container == nullptr)
    {
        return;
    }
    const QRFY_FString PinName(Pin.GetPinName());
    // Name and direction together pick the record, so an input and an output with the same name
    // are told apart.
    const int32_t Direction = Pin.GetDirection();
    for (NodeConnectionContainer& NodeContainer : Container->Nodes)
    {
        for (PinConnectionInfo& Record : NodeContainer.Pins)
        {
            // Records whose default is an object, or whose text came from the pin's text default,
            // are left as they are; only a plain string default is overwritten.
            if (IsNode(Record.OwningNode, Node) && Record.PinName == PinName && Record.Direction == Direction &&
                !Record.bDefaultValueIsText && std::holds_alternative<QRFY_FString>(Record.DefaultValue))
            {
                // The value is read from the live pin when notified, so a later change needs
                // another call to be recorded.
                Record.DefaultValue = QRFY_FString(Pin.GetDefaultValue());
            }
        }
    }
}
} // namespace Quorify
