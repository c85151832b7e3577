#pragma once

#include "Host/QCW_Fwd.h"
#include "Host/QCW_Handles.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Quorify
{
// The actions a run defers to its end, in the order they were queued. Some actions carry a plan: the work of one
// asset that every later update of the asset adds to (a Blueprint's values, a state tree's bag values, a data
// table's rows). A plan is found by its kind and asset in one step, for as long as an action that carries it is
// queued: the actions and the index of their plans change only together, here.
class DeferredActionQueue
{
public:
    // Queues the action after those queued so far.
    void Add(std::function<void()> Action);
    // Queues the action, which carries Plan, the plan of its kind for Asset: FindPlan finds it until the queue is
    // emptied. Where a queued action carries a plan of the kind for the asset already, that one stays the one found.
    template <typename TPlan>
    void AddWithPlan(const std::shared_ptr<const IQCW_UObject>& Asset, std::shared_ptr<TPlan> Plan,
                     std::function<void()> Action)
    {
        AddIndexed(typeid(TPlan), Asset, std::move(Plan), std::move(Action));
    }
    // The plan of the kind that a queued action carries for Asset (by the host's identity); null when none does.
    template <typename TPlan>
    std::shared_ptr<TPlan> FindPlan(const std::shared_ptr<const IQCW_UObject>& Asset) const
    {
        return std::static_pointer_cast<TPlan>(FindIndexed(typeid(TPlan), Asset));
    }

    int64_t Num() const { return Actions.Num(); }
    bool IsEmpty() const { return Actions.IsEmpty(); }
    // Runs every action in queue order, those that the actions queue meanwhile included, then empties the queue.
    void RunAll();
    // Drops every action with its plan.
    void Empty();

private:
    void AddIndexed(std::type_index Kind, const std::shared_ptr<const IQCW_UObject>& Asset, std::shared_ptr<void> Plan,
                    std::function<void()> Action);
    std::shared_ptr<void> FindIndexed(std::type_index Kind, const std::shared_ptr<const IQCW_UObject>& Asset) const;

    QRFY_TArray<std::function<void()>> Actions;
    // The plans the queued actions carry, by kind and then by asset.
    std::map<std::type_index, std::map<std::shared_ptr<const IQCW_UObject>, std::shared_ptr<void>>> Plans;
};
} // namespace Quorify
