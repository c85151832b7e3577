#pragma once

#include "QRFY_FString.h"

#include <cstdint>

namespace Quorify
{
// A native ancestor class that declares a member: found by NativeHeaderLookup.
struct NativeClassInfo
{
    // The ancestor's C++ name, its prefix followed by its name.
    QRFY_FString ClassName;
    // Full path of the ancestor's header.
    QRFY_FString HeaderPath;
    // 1-based line of the member's declaration in that header.
    int32_t Position = 0;
};
} // namespace Quorify
