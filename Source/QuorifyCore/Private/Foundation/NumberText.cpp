// Numbers as text for generated code: floats without trailing zeros or negative zero, vectors and quaternions.

#include "NumberText.h"

#include <initializer_list>

namespace Quorify
{
namespace
{
// Joins the components with ", " between them, each formatted by SanitizeFloat with the same
// minimum. For example, (1, -0, 2.5) with minimum 1 gives "1.0, 0.0, 2.5".
QRFY_FString SanitizeComponents(std::initializer_list<double> Components, int32_t MinFractionalDigits)
{
    QRFY_FString Out;
    bool First = true;
    for (const double Component : Components)
    {
        if (!First)
        {
            Out.Append(L", ");
        }
        Out.Append(SanitizeFloat(Component, MinFractionalDigits));
        First = false;
    }
    return Out;
}
} // namespace

void StripNegativeZero(double& Value)
{
    // Under the default rounding, adding +0.0 turns -0.0 into +0.0 and leaves every other value as
    // it is, so no "-0" text is printed.
    Value += 0.0;
}

QRFY_FString SanitizeFloat(double Value, int32_t MinFractionalDigits)
{
    StripNegativeZero(Value);
    // "%f" always prints a fraction, which TrimTrailingZeros then shortens. For example, 1.0 with
    // minimum 1 prints "1.000000": its six zeros are cut down to one, giving "1.0".
    return QRFY_FString::Printf(L"%f", Value).TrimTrailingZeros(MinFractionalDigits);
}

QRFY_FString SanitizeVector(const QRFY_FVector& Vector, int32_t MinFractionalDigits)
{
    return SanitizeComponents({Vector.X, Vector.Y, Vector.Z}, MinFractionalDigits);
}

QRFY_FString SanitizeQuat(const QRFY_FQuat& Quat, int32_t MinFractionalDigits)
{
    return SanitizeComponents({Quat.X, Quat.Y, Quat.Z, Quat.W}, MinFractionalDigits);
}
} // namespace Quorify
