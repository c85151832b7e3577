#pragma once

#include <cstdint>

namespace Quorify
{
// Readiness of one node of the dependency tree, as the host shows it.
enum class NodeErrorStatus : uint8_t
{
    // The node can be converted; the message is empty unless the host wrote one.
    Ready = 0,
    // The node can be converted, but the user is to confirm; the message says why.
    Warning = 1,
    // The node cannot be converted; the message says why.
    Error = 2
};
} // namespace Quorify
