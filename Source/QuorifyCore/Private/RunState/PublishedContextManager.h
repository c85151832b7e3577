#pragma once

namespace Quorify
{
class ConversionContextManager;

// The context manager of the core, published by PreQuorify once it has collected a tree; null until then and
// again once that core is destroyed. The pin-link code reads it.
extern ConversionContextManager* GConversionContextManager;
} // namespace Quorify
