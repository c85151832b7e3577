/*
 * Declares the transform-carrying component between UActorComponent and UPrimitiveComponent:
 * non-virtual setters and attachment calls, and virtual hooks for transform updates, attachment
 * changes, visibility, bounds, sockets and replication. FAttachmentTransformRules comes complete
 * from Engine/EngineTypes.h, so a caller can name its prebuilt static rule sets directly, while
 * detachment rules, bounds and socket descriptions stay forward-declared.
 */
#pragma once

// Stand-in for components with a transform, attached to each other, with the virtual members they override.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"

struct FBoxSphereBounds;
struct FComponentSocketDescription;
struct FDetachmentTransformRules;

class USceneComponent : public UActorComponent
{
public:
    USceneComponent();
    USceneComponent(const FObjectInitializer& ObjectInitializer);
    // SocketName defaults to NAME_None through FName's implicit EName constructor, so a
    // two-argument call compiles without naming a socket.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void SetupAttachment(USceneComponent* Parent, FName SocketName = NAME_None);
    void SetRelativeTransform(const FTransform& NewTransform);
    void SetRelativeLocation(const FVector& NewLocation);
    void SetRelativeRotation(const FRotator& NewRotation);
    void SetRelativeScale3D(const FVector& NewScale);
    FVector GetComponentLocation() const;
    // The name the engine gives a default scene root.
    static FName GetDefaultSceneRootVariableName();

    // The transform flags and teleport type are plain uint8 here, so overrides must take uint8 for
    // both.
    virtual void OnUpdateTransform(uint8 UpdateTransformFlags, uint8 Teleport);
    virtual void OnAttachmentChanged();
    virtual void OnChildAttached(USceneComponent* ChildComponent);
    virtual void OnChildDetached(USceneComponent* ChildComponent);
    virtual void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    virtual void OnVisibilityChanged();
    virtual void OnHiddenInGameChanged();
    virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
    virtual void UpdateBounds();
    virtual FTransform GetSocketTransform(FName InSocketName, uint8 TransformSpace = 0) const;
    virtual bool DoesSocketExist(FName InSocketName) const;
    virtual bool HasAnySockets() const;
    virtual void QuerySupportedSockets(TArray<FComponentSocketDescription>& OutSockets) const;
    virtual FVector GetComponentVelocity() const;
    virtual bool IsWorldGeometry() const;
    virtual uint8 GetCollisionEnabled() const;
    virtual void OnRep_Transform();
    virtual void OnRep_AttachParent();
    virtual void OnRep_AttachChildren();
    virtual void OnRep_Visibility(bool OldValue);
};
