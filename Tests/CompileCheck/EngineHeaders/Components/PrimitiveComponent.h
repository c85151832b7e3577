/*
 * Declares three collision delegate types and a scene component subclass that exposes one of each
 * as a public field, alongside virtual members for materials, physics and collision settings. The
 * delegate macros expand to classes derived from TQRFYDynamicMulticastDelegate that keep only the
 * parameter types. That template requires each parameter type to be complete, which is why
 * FHitResult comes from its own header while AActor and the other pointer types stay
 * forward-declared.
 */
#pragma once

// Stand-in for components that render or collide, with their collision events and the virtual members they override.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/HitResult.h"

class AActor;
class APawn;
// Forward-declared ahead of its definition below because the delegate macros name
// UPrimitiveComponent* before the class exists.
class UPrimitiveComponent;
class UMaterialInterface;
class FPrimitiveSceneProxy;
struct FBodyInstance;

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

    // A handler bound with AddDynamic must be a member function taking exactly
    // (UPrimitiveComponent*, AActor*, UPrimitiveComponent*, FVector, const FHitResult&); taking
    // the hit by value instead does not match.
    FComponentHitSignature OnComponentHit;
    FComponentBeginOverlapSignature OnComponentBeginOverlap;
    FComponentEndOverlapSignature OnComponentEndOverlap;

    virtual FPrimitiveSceneProxy* CreateSceneProxy();
    virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
    virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
    virtual int32 GetNumMaterials() const;
    virtual void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials, bool bGetDebugMaterials = false) const;
    virtual void SetSimulatePhysics(bool bSimulate);
    // NAME_None becomes an FName through FName's implicit EName constructor, which is what lets
    // these BoneName defaults compile.
    virtual bool IsSimulatingPhysics(FName BoneName = NAME_None) const;
    virtual void AddImpulse(FVector Impulse, FName BoneName = NAME_None, bool bVelChange = false);
    virtual void AddForce(FVector Force, FName BoneName = NAME_None, bool bAccelChange = false);
    virtual void SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
    virtual void SetEnableGravity(bool bGravityEnabled);
    virtual bool IsGravityEnabled() const;
    virtual void SetCollisionEnabled(uint8 NewType);
    virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
    virtual void SetCollisionObjectType(uint8 Channel);
    virtual void SetCollisionResponseToChannel(uint8 Channel, uint8 NewResponse);
    virtual void OnComponentCollisionSettingsChanged(bool bUpdateOverlaps = true);
    virtual bool CanCharacterStepUp(APawn* Pawn) const;
    virtual FBodyInstance* GetBodyInstance(FName BoneName = NAME_None, bool bGetWelded = true, int32 Index = -1) const;
    virtual void WakeAllRigidBodies();
    virtual void PutAllRigidBodiesToSleep();
};
