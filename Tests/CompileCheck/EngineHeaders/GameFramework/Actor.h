#pragma once

// Stand-in for actors: objects placed in a level, with a root component.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UActorComponent;
class USceneComponent;

class AActor : public UObject
{
public:
    AActor();
    AActor(const FObjectInitializer& ObjectInitializer);

    virtual void BeginPlay();
    virtual void EndPlay(uint8 EndPlayReason);
    virtual void Tick(float DeltaSeconds);
    virtual void OnConstruction(const FTransform& Transform);
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    bool SetRootComponent(USceneComponent* NewRootComponent);
    USceneComponent* GetRootComponent() const;
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;

    // Blueprint-implementable events of every actor.
    void ReceiveBeginPlay();
    void ReceiveTick(float DeltaSeconds);
};
