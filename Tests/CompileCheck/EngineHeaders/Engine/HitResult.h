#pragma once

// Stand-in for the result of a trace or a hit.

#include "CoreMinimal.h"

class AActor;
class UPrimitiveComponent;

struct FHitResult
{
    FHitResult();
    FVector ImpactPoint;
    FVector ImpactNormal;
    FName BoneName;
    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;
};
