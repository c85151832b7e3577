#pragma once

#include <cmath>

namespace Quorify
{
namespace ValueDetail
{
// A NaN difference counts as greater than any tolerance.
inline bool WithinTolerance(double Left, double Right, double Tolerance)
{
    return std::fabs(Left - Right) <= Tolerance;
}
} // namespace ValueDetail

// A location or a scale.
struct QRFY_FVector
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    bool Equals(const QRFY_FVector& Other, double Tolerance) const
    {
        return ValueDetail::WithinTolerance(X, Other.X, Tolerance) &&
               ValueDetail::WithinTolerance(Y, Other.Y, Tolerance) &&
               ValueDetail::WithinTolerance(Z, Other.Z, Tolerance);
    }
};

// A rotation as a quaternion, W last.
struct QRFY_FQuat
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 1.0;

    bool Equals(const QRFY_FQuat& Other, double Tolerance) const
    {
        return ValueDetail::WithinTolerance(X, Other.X, Tolerance) &&
               ValueDetail::WithinTolerance(Y, Other.Y, Tolerance) &&
               ValueDetail::WithinTolerance(Z, Other.Z, Tolerance) &&
               ValueDetail::WithinTolerance(W, Other.W, Tolerance);
    }
};

// A relative transform; default-constructed it is the identity.
struct QRFY_FTransform
{
    QRFY_FQuat Rotation{0.0, 0.0, 0.0, 1.0};
    QRFY_FVector Translation{0.0, 0.0, 0.0};
    QRFY_FVector Scale{1.0, 1.0, 1.0};

    bool Equals(const QRFY_FTransform& Other, double Tolerance) const
    {
        return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
               Scale.Equals(Other.Scale, Tolerance);
    }
};
} // namespace Quorify
