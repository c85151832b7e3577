/*
 * Checks the value types QRFY_FTransform, QRFY_FVector and QRFY_FQuat: the default transform's
 * components and tolerance-based Equals. Equality is expected component by component within a
 * tolerance the caller passes. A difference exactly equal to the tolerance still counts as equal,
 * NaN is never equal, and a negated quaternion counts as different although it is the same
 * rotation. Each transform case runs in both directions to show Equals is symmetric.
 */
#include "QRFY_Values.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Quorify;

namespace
{
// Most cases sit at half, once or twice this tolerance.
constexpr double Tolerance = 1e-4;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Starts from identity and changes only scale Z, so each case differs in a single component.
QRFY_FTransform Scaled(double Z)
{
    QRFY_FTransform Transform;
    Transform.Scale.Z = Z;
    return Transform;
}
} // namespace

TEST(QRFY_ValuesTest, TheDefaultTransformIsTheIdentity)
{
    const QRFY_FTransform Identity;
    EXPECT_EQ(Identity.Rotation.X, 0.0);
    EXPECT_EQ(Identity.Rotation.Y, 0.0);
    EXPECT_EQ(Identity.Rotation.Z, 0.0);
    EXPECT_EQ(Identity.Rotation.W, 1.0);
    EXPECT_EQ(Identity.Translation.X, 0.0);
    EXPECT_EQ(Identity.Translation.Y, 0.0);
    EXPECT_EQ(Identity.Translation.Z, 0.0);
    EXPECT_EQ(Identity.Scale.X, 1.0);
    EXPECT_EQ(Identity.Scale.Y, 1.0);
    EXPECT_EQ(Identity.Scale.Z, 1.0);
    // Even a zero tolerance passes, because every component matches exactly.
    EXPECT_TRUE(Identity.Equals(QRFY_FTransform(), 0.0));
}

TEST(QRFY_ValuesTest, TransformsAreEqualWithinTheCallersTolerance)
{
    struct Case
    {
        const char* Name;
        QRFY_FTransform Transform;
        bool bEqual;
    };
    QRFY_FTransform Flipped;
    Flipped.Rotation.W = -1.0; // the same rotation, but not the same components
    QRFY_FTransform AtTolerance;
    AtTolerance.Translation.Y = Tolerance; // a difference of exactly the tolerance
    QRFY_FTransform BeyondTolerance;
    // The difference has magnitude 2e-4 in the negative direction and is expected to be unequal,
    // like a positive one.
    BeyondTolerance.Translation.Y = -2 * Tolerance;
    QRFY_FTransform RotationNaN;
    RotationNaN.Rotation.X = NaN;
    QRFY_FTransform TranslationNaN;
    TranslationNaN.Translation.X = NaN;

    // 1.00005 is off by 5e-5, within the tolerance. 1.0002 and 0.9998 are off by 2e-4, beyond it
    // on either side.
    const Case Cases[] = {
        {"scale 1.00005", Scaled(1.00005), true},
        {"scale 1.0002", Scaled(1.0002), false},
        {"scale 0.9998", Scaled(0.9998), false},
        {"translation at the tolerance", AtTolerance, true},
        {"translation beyond the tolerance", BeyondTolerance, false},
        {"negated quaternion", Flipped, false},
        {"NaN rotation", RotationNaN, false},
        {"NaN translation", TranslationNaN, false},
        {"NaN scale", Scaled(NaN), false},
    };
    const QRFY_FTransform Identity;
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(Each.Transform.Equals(Identity, Tolerance), Each.bEqual) << Each.Name;
        EXPECT_EQ(Identity.Equals(Each.Transform, Tolerance), Each.bEqual) << Each.Name << " (reversed)";
    }
    EXPECT_FALSE(RotationNaN.Equals(RotationNaN, Tolerance)) << "NaN equals nothing, not even itself";
    // With 1e-3 as tolerance, the same 2e-4 scale difference is equal.
    EXPECT_TRUE(Scaled(1.0002).Equals(Identity, 1e-3)) << "the tolerance is the caller's";
}

TEST(QRFY_ValuesTest, VectorsAndQuaternionsCompareEveryComponent)
{
    const QRFY_FVector Vector{1.0, 2.0, 3.0};
    // Both components differ by 5e-5, under 1e-4. Each case after this moves one component by
    // 2e-4.
    EXPECT_TRUE(Vector.Equals(QRFY_FVector{1.00005, 1.99995, 3.0}, Tolerance));
    EXPECT_FALSE(Vector.Equals(QRFY_FVector{1.0, 2.0, 3.0002}, Tolerance));
    EXPECT_FALSE(Vector.Equals(QRFY_FVector{1.0, 2.0002, 3.0}, Tolerance));
    EXPECT_FALSE(Vector.Equals(QRFY_FVector{1.0002, 2.0, 3.0}, Tolerance));

    const QRFY_FQuat Quat{0.0, 0.0, 0.7071068, 0.7071068};
    // Every component lies within 1e-4. The largest difference is 5e-5 on X, and Z is off by about
    // 4.3e-5.
    EXPECT_TRUE(Quat.Equals(QRFY_FQuat{0.00005, 0.0, 0.70715, 0.7071}, Tolerance));
    // Only W differs, by about 2.3e-4.
    EXPECT_FALSE(Quat.Equals(QRFY_FQuat{0.0, 0.0, 0.7071068, 0.7073}, Tolerance));
    EXPECT_FALSE(Quat.Equals(QRFY_FQuat{0.0, 0.0002, 0.7071068, 0.7071068}, Tolerance));
}
