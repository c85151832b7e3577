/*
 * Declares the actor base derived from UObject: virtual hooks for lifecycle, ticking, damage,
 * overlap and hit notices, input, view targets, lifespan and replication, then non-virtual
 * root-component and location accessors and two Blueprint event calls. The types forward-declared
 * above are used only by pointer, by reference, or as by-value parameters, so these declarations
 * compile with them incomplete. An override body that uses FKey, FDamageEvent or FHitResult needs
 * that type complete.
 */
#pragma once

// Stand-in for actors: objects placed in a level, with a root component and the virtual members actors override.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UActorComponent;
class USceneComponent;
class UPrimitiveComponent;
class UDamageType;
class UActorChannel;
class AController;
class APlayerController;
class FActorTickFunction;
class IRepChangedPropertyTracker;
struct FDamageEvent;
struct FHitResult;
struct FKey;

class AActor : public UObject
{
public:
    AActor();
    AActor(const FObjectInitializer& ObjectInitializer);

    virtual void BeginPlay();
    virtual void EndPlay(uint8 EndPlayReason);
    virtual void Tick(float DeltaSeconds);
    virtual void TickActor(float DeltaTime, uint8 TickType, FActorTickFunction& ThisTickFunction);
    virtual void OnConstruction(const FTransform& Transform);
    virtual void PreInitializeComponents();
    virtual void PostInitializeComponents();
    virtual void PostActorCreated();
    virtual void PostRegisterAllComponents();
    virtual void PostUnregisterAllComponents();
    virtual void Destroyed();
    virtual void Reset();
    virtual float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator,
                             AActor* DamageCauser);
    virtual void NotifyActorBeginOverlap(AActor* OtherActor);
    virtual void NotifyActorEndOverlap(AActor* OtherActor);
    virtual void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved,
                           FVector HitLocation, FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit);
    virtual void NotifyActorBeginCursorOver();
    virtual void NotifyActorEndCursorOver();
    // FKey is taken by value while only forward-declared, so an override that defines a body needs
    // FKey's full definition included.
    virtual void NotifyActorOnClicked(FKey ButtonPressed);
    virtual void NotifyActorOnReleased(FKey ButtonReleased);
    virtual void SetActorHiddenInGame(bool bNewHidden);
    virtual void SetLifeSpan(float InLifespan);
    virtual float GetLifeSpan() const;
    virtual void LifeSpanExpired();
    virtual void FellOutOfWorld(const UDamageType& DamageType);
    virtual void OutsideWorldBounds();
    virtual void SetOwner(AActor* NewOwner);
    virtual bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false,
                            bool bNoCheck = false);
    virtual void EnableInput(APlayerController* PlayerController);
    virtual void DisableInput(APlayerController* PlayerController);
    virtual void BecomeViewTarget(APlayerController* PlayerController);
    virtual void EndViewTarget(APlayerController* PlayerController);
    virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    virtual void PostNetInit();
    virtual void PreReplication(IRepChangedPropertyTracker& ChangedPropertyTracker);
    virtual void TornOff();
    virtual void OnRep_Owner();
    virtual void OnRep_Instigator();
    virtual void OnRep_ReplicatedMovement();
    virtual void OnRep_AttachmentReplication();
    virtual bool IsNetRelevantFor(const AActor* RealViewer, const AActor* ViewTarget, const FVector& SrcLocation) const;
    virtual float GetNetPriority(const FVector& ViewPos, const FVector& ViewDir, AActor* Viewer, AActor* ViewTarget,
                                 UActorChannel* InChannel, float Time, bool bLowBandwidth);
    virtual bool ShouldTickIfViewportsOnly() const;
    virtual FString GetHumanReadableName() const;
    virtual void K2_DestroyActor();
    // The only member here marked override, so it compiles only if UObject declares a matching
    // virtual. DOREPLIFETIME expands to a call that names OutLifetimeProps, so an override must
    // keep that parameter name for the macro to compile in its body.
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    // Non-virtual, like the accessors after it, so subclasses cannot override these.
    bool SetRootComponent(USceneComponent* NewRootComponent);
    USceneComponent* GetRootComponent() const;
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;

    // Blueprint-implementable events of every actor.
    void ReceiveBeginPlay();
    // Plain non-virtual members: a subclass member of the same name hides them, and marking it
    // override fails to compile.
    void ReceiveTick(float DeltaSeconds);
};
