#pragma once

// Stand-in for components of actors.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class AActor;

class UActorComponent : public UObject
{
public:
    UActorComponent();
    UActorComponent(const FObjectInitializer& ObjectInitializer);
    AActor* GetOwner() const;
    virtual void BeginPlay();
    void Activate(bool bReset = false);
    void Deactivate();
};
