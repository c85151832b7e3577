#pragma once

// Stand-in for components with a transform, attached to each other.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"

class USceneComponent : public UActorComponent
{
public:
    USceneComponent();
    USceneComponent(const FObjectInitializer& ObjectInitializer);
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    void SetupAttachment(USceneComponent* Parent, FName SocketName = NAME_None);
    void SetRelativeTransform(const FTransform& NewTransform);
    void SetRelativeLocation(const FVector& NewLocation);
    void SetRelativeRotation(const FRotator& NewRotation);
    void SetRelativeScale3D(const FVector& NewScale);
    FVector GetComponentLocation() const;
};
