/*
 * Declares the three attachment rules and a rule set built from one rule plus a weld flag, with
 * four prebuilt sets to pass to attach calls.
 */
#pragma once

// Stand-in for the engine's attachment rules.

#include "CoreMinimal.h"

enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget
};

struct FAttachmentTransformRules
{
    FAttachmentTransformRules(EAttachmentRule Rule, bool bWeldSimulatedBodies);
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};
