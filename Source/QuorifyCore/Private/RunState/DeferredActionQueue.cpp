// The run's actions deferred to its end, with the plans they carry indexed by kind and asset.

#include "RunState/DeferredActionQueue.h"

#include "Host/QCW_Objects.h"

#include <utility>

namespace Quorify
{
void DeferredActionQueue::Add(std::function<void()> Action)
{
    Actions.Add(std::move(Action));
}

void DeferredActionQueue::AddIndexed(std::type_index Kind, const std::shared_ptr<const IQCW_UObject>& Asset,
                                     std::shared_ptr<void> Plan, std::function<void()> Action)
{
    Plans[Kind].try_emplace(Asset, std::move(Plan));
    Add(std::move(Action));
}

std::shared_ptr<void> DeferredActionQueue::FindIndexed(std::type_index Kind,
                                                       const std::shared_ptr<const IQCW_UObject>& Asset) const
{
    const auto OfKind = Plans.find(Kind);
    if (OfKind == Plans.end())
    {
        return nullptr;
    }
    const auto Found = OfKind->second.find(Asset);
    return Found != OfKind->second.end() ? Found->second : nullptr;
}

void DeferredActionQueue::RunAll()
{
    // An action may queue further actions: each runs, in queue order, before the queue is emptied. The action is
    // copied first, as queueing may move the list.
    for (int64_t Index = 0; Index < Actions.Num(); ++Index)
    {
        const std::function<void()> Action = Actions[static_cast<int32_t>(Index)];
        if (Action)
        {
            Action();
        }
    }
    Empty();
}

void DeferredActionQueue::Empty()
{
    Actions.Empty();
    Plans.clear();
}
} // namespace Quorify
