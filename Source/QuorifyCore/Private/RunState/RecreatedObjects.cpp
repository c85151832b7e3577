// The hand-over of the data assets a reference update made anew.

#include "RunState/RecreatedObjects.h"

#include "Host/IQCW_OstrelEngine.h"

namespace Quorify
{
void HandOverRecreated(IQCW_OstrelEngine& Engine, FRecreatedObjects& Recreated)
{
    if (Recreated.empty())
    {
        return;
    }
    const FRecreatedObjects Pairs = std::move(Recreated);
    Recreated.clear();
    Engine.ReplaceAndConsolidateObjects(Pairs);
}
} // namespace Quorify
