#pragma once

#include "QRFY_FString.h"
#include "QRFY_Values.h"

#include <cstdint>

namespace Quorify
{
// Turns -0.0 into +0.0 (by adding 0.0); every other value stays as it is.
void StripNegativeZero(double& Value);
// The value printed with "%f" (negative zero folded), trailing zeros removed down to
// MinFractionalDigits fractional digits: 100 -> "100.0" with 1, 1 -> "1." with 0.
QRFY_FString SanitizeFloat(double Value, int32_t MinFractionalDigits);
// "X, Y, Z", each component by SanitizeFloat.
QRFY_FString SanitizeVector(const QRFY_FVector& Vector, int32_t MinFractionalDigits);
// "X, Y, Z, W", each component by SanitizeFloat.
QRFY_FString SanitizeQuat(const QRFY_FQuat& Quat, int32_t MinFractionalDigits);
} // namespace Quorify
