#pragma once

// The data assets a reference update made anew, and their hand-over to the editor.

#include "Host/QCW_Fwd.h"

#include <memory>
#include <utility>
#include <vector>

namespace Quorify
{
// Each old object with the new one made in its place, in the order made. Whoever runs the updates hands the references
// of all of them over at once (HandOverRecreated).
using FRecreatedObjects = std::vector<std::pair<std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>>>;

// Hands every old object's references to its new one and merges the old object into the new one, in one call to the
// editor (IQCW_OstrelEngine::ReplaceAndConsolidateObjects), whose re-pointing is a walk of every object it holds;
// nothing for none. Recreated is emptied first: a call that throws leaves nothing to hand over twice.
void HandOverRecreated(IQCW_OstrelEngine& Engine, FRecreatedObjects& Recreated);
} // namespace Quorify
