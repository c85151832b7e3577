#pragma once

// Stand-in for components that render or collide, with their collision events.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/HitResult.h"

class AActor;
class UPrimitiveComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FComponentHitSignature, UPrimitiveComponent*, HitComponent, AActor*,
                                              OtherActor, UPrimitiveComponent*, OtherComp, FVector, NormalImpulse,
                                              const FHitResult&, Hit);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(FComponentBeginOverlapSignature, UPrimitiveComponent*, OverlappedComponent,
                                             AActor*, OtherActor, UPrimitiveComponent*, OtherComp, int32,
                                             OtherBodyIndex, bool, bFromSweep, const FHitResult&, SweepResult);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FComponentEndOverlapSignature, UPrimitiveComponent*, OverlappedComponent,
                                              AActor*, OtherActor, UPrimitiveComponent*, OtherComp, int32,
                                              OtherBodyIndex);

class UPrimitiveComponent : public USceneComponent
{
public:
    UPrimitiveComponent();
    UPrimitiveComponent(const FObjectInitializer& ObjectInitializer);

    FComponentHitSignature OnComponentHit;
    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentEndOverlapSignature OnComponentEndOverlap;

    void SetSimulatePhysics(bool bSimulate);
    void SetCollisionProfileName(FName InCollisionProfileName);
};
