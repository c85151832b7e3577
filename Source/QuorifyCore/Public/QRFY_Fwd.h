#pragma once

// Forward declarations of the own string and array types, for headers that pass them by reference only.

namespace Quorify
{
struct QRFY_FString;
template <typename T>
class QRFY_TArray;
} // namespace Quorify
