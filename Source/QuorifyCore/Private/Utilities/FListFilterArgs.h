/*
 * Bundles a bit set of EFlags with an optional property predicate. Has tests one bit of Flags, and
 * CanCopyProperty lets every property through unless a predicate is set and rejects it.
 */
#pragma once

// Options of recording and copying property values.

#include <cstdint>
#include <functional>

namespace Quorify
{
class IQCW_FProperty;
class IQCW_UObject;

struct FListFilterArgs
{
    // Each flag is a single bit, so flags combine by OR. For example, Flags = 0x02 | 0x08 = 0x0A
    // makes Has(NotifyEdits) and Has(EditableOnly) true and every other Has false.
    enum EFlags : int32_t
    {
        PreviewOnly = 0x01,
        NotifyEdits = 0x02,
        NotifyMove = 0x04,
        EditableOnly = 0x08,
        PropagateToInstances = 0x10,
        SkipReadOnly = 0x20,
        SkipInstanceOnly = 0x40
    };
    using FPropertyFilter = std::function<bool(const IQCW_FProperty& Property, const IQCW_UObject& Object)>;

    int32_t Flags = 0;
    // Empty: every property may be copied.
    FPropertyFilter PropertyFilter;

    bool Has(EFlags Flag) const { return (Flags & Flag) != 0; }
    bool CanCopyProperty(const IQCW_FProperty& Property, const IQCW_UObject& Object) const
    {
        return !PropertyFilter || PropertyFilter(Property, Object);
    }
};
} // namespace Quorify
