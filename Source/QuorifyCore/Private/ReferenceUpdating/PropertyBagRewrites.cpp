// Re-pointing the values a state tree's property bags hold of converted enums and structs.

#include "ReferenceUpdating/PropertyBagRewrites.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "ValuePass/ValueTextRewriter.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// An entry of a bag that has a value type (an enum, a struct or a class): its name and that type.
using FTypedEntries = std::vector<std::pair<std::wstring, std::shared_ptr<IQCW_UObject>>>;

FTypedEntries TypedEntriesOf(const IQCW_FInstancedPropertyBag& Bag)
{
    FTypedEntries Entries;
    for (const std::shared_ptr<IQCW_UObject>& Type : Bag.GetPropertyValueTypes())
    {
        for (const std::wstring& Name : Bag.GetPropertyNamesOfType(Type))
        {
            Entries.emplace_back(Name, Type);
        }
    }
    return Entries;
}

// The bag values of one state tree in a run: the tree, every typed entry's text as it was before the run first
// changed its bag (by the bag's place in the tree's visit order, then by entry name), and every converted type's
// rewrite met since, in the run's order.
struct FPropertyBagValuePlan
{
    std::shared_ptr<IQCW_UStateTree> StateTree;
    std::map<std::size_t, std::map<std::wstring, std::wstring>> Before;
    std::vector<FValueTypeRewrite> Rewrites;
};

// Writes every kept value whose type may hold a converted type, re-pointed for all of them and read by the entry's
// type as it is now, where it differs from the bag's value.
void WriteBack(IQCW_OstrelEngine& Engine, const FPropertyBagValuePlan& Plan)
{
    FValueTextRewriter Values(Engine, Plan.Rewrites);
    std::size_t BagIndex = 0;
    Plan.StateTree->VisitPropertyBags([&](IQCW_FInstancedPropertyBag& Bag) {
        const auto Kept = Plan.Before.find(BagIndex++);
        if (Kept == Plan.Before.end())
        {
            return;
        }
        for (const auto& [Name, Type] : TypedEntriesOf(Bag))
        {
            const auto Text = Kept->second.find(Name);
            if (Text == Kept->second.end() || !Values.MayChange(Type))
            {
                continue;
            }
            const std::wstring NewText = Values.Rewrite(Bag.GetContainerType(Name), Type, Text->second);
            std::wstring Current;
            Bag.GetValueText(Current, Name);
            if (NewText != Current)
            {
                Bag.SetValueFromText(Name, NewText);
            }
        }
    });
}

// The write-back as the deferred action that runs it; the queue finds the tree's plan by the tree.
struct FPropertyBagValueAction
{
    std::shared_ptr<FPropertyBagValuePlan> Plan;
    IQCW_OstrelEngine* Engine = nullptr;

    void operator()() const { WriteBack(*Engine, *Plan); }
};
} // namespace

void UpdatePropertyBags(QuorificationContext& Context, const std::shared_ptr<IQCW_UStateTree>& StateTree,
                        const std::shared_ptr<const IQCW_UObject>& ReferencedObject,
                        const std::shared_ptr<IQCW_UObject>& ReplacementObject,
                        const std::optional<FValueTypeRewrite>& ValueRewrite)
{
    std::shared_ptr<FPropertyBagValuePlan> Plan = Context.DeferredActions.FindPlan<FPropertyBagValuePlan>(StateTree);
    std::optional<FValueTextRewriter> Values;
    if (ValueRewrite)
    {
        Values.emplace(*Context.Engine, std::vector<FValueTypeRewrite>{*ValueRewrite});
    }
    std::size_t BagIndex = 0;
    StateTree->VisitPropertyBags([&](IQCW_FInstancedPropertyBag& Bag) {
        const std::size_t ThisBag = BagIndex++;
        // A bag is kept before its first change: the earlier updates of the run changed none of its values.
        const FTypedEntries Entries = Values ? TypedEntriesOf(Bag) : FTypedEntries();
        const bool bMayChange = std::any_of(Entries.begin(), Entries.end(),
                                            [&](const auto& Entry) { return Values->MayChange(Entry.second); });
        if (bMayChange && !(Plan && Plan->Before.contains(ThisBag)))
        {
            if (!Plan)
            {
                Plan = std::make_shared<FPropertyBagValuePlan>(FPropertyBagValuePlan{StateTree, {}, {}});
                Context.DeferredActions.AddWithPlan(StateTree, Plan,
                                                    FPropertyBagValueAction{Plan, Context.Engine.get()});
            }
            std::map<std::wstring, std::wstring>& Kept = Plan->Before[ThisBag];
            for (const auto& Entry : Entries)
            {
                Bag.GetValueText(Kept[Entry.first], Entry.first);
            }
        }
        for (const std::shared_ptr<IQCW_UObject>& ValueType : Bag.GetPropertyValueTypes())
        {
            if (ValueType == ReferencedObject)
            {
                Bag.ReplaceValueType(ReferencedObject, ReplacementObject);
            }
        }
    });
    if (Plan && ValueRewrite)
    {
        Plan->Rewrites.push_back(*ValueRewrite);
    }
}
} // namespace Quorify
