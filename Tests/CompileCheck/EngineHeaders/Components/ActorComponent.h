/*
 * Declares the component base, derived from UObject, whose virtual members are the play, tick,
 * registration, activation and replication hooks a component subclass overrides, plus a
 * non-virtual GetOwner that returns the owning AActor through a forward declaration.
 */
#pragma once

// Stand-in for components of actors, with the virtual members components override.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class AActor;
struct FActorComponentTickFunction;

class UActorComponent : public UObject
{
public:
    UActorComponent();
    UActorComponent(const FObjectInitializer& ObjectInitializer);
    AActor* GetOwner() const;

    virtual void BeginPlay();
    // The end-of-play reason here and the tick type in TickComponent are plain uint8, so an
    // override must take uint8 rather than an enum.
    virtual void EndPlay(uint8 EndPlayReason);
    virtual void TickComponent(float DeltaTime, uint8 TickType, FActorComponentTickFunction* ThisTickFunction);
    virtual void InitializeComponent();
    virtual void UninitializeComponent();
    virtual void OnRegister();
    virtual void OnUnregister();
    virtual void OnComponentCreated();
    virtual void OnComponentDestroyed(bool bDestroyingHierarchy);
    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    virtual void SetActive(bool bNewActive, bool bReset = false);
    virtual void ToggleActive();
    virtual void SetAutoActivate(bool bNewAutoActivate);
    virtual void SetComponentTickEnabled(bool bEnabled);
    virtual void RegisterComponentTickFunctions(bool bRegister);
    virtual void DestroyComponent(bool bPromoteChildren = false);
    virtual void ReadyForReplication();
    virtual void OnRep_IsActive();
};
