#pragma once

// The values a state tree's property bags hold of converted enums and structs. An entry whose value type is the
// converted type takes the native type at once, and the editor reads its value again in that type; an entry of a
// struct that holds the converted type is read again when that struct is compiled at the end of the run. So the
// values are kept as they were before the run first changed the tree's bags, and written back at the end of the run,
// with every converted type of the run re-pointed (enumerators by value, a converted struct's members by their native
// names, in an array or a set and inside struct values, at any depth).

#include "Host/QCW_Fwd.h"
#include "ValuePass/ValueTypeRewrite.h"

#include <memory>
#include <optional>

namespace Quorify
{
struct QuorificationContext;

// Visits the state tree's property bags for one converted type: entries of the referenced type take the replacement
// type. ValueRewrite is what the converted type asks of values (none for a class); the first update that meets an
// entry whose values may hold it keeps the bag's values and queues their write-back on the context, and every later
// one adds its own rewrite to it.
void UpdatePropertyBags(QuorificationContext& Context, const std::shared_ptr<IQCW_UStateTree>& StateTree,
                        const std::shared_ptr<const IQCW_UObject>& ReferencedObject,
                        const std::shared_ptr<IQCW_UObject>& ReplacementObject,
                        const std::optional<FValueTypeRewrite>& ValueRewrite);
} // namespace Quorify
