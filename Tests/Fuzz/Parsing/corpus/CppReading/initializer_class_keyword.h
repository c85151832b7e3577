/*
 * Declares a protected constructor whose parameter type carries the class keyword, next to
 * BeginPlay.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()

protected:
	AMyActor(const class FObjectInitializer& ObjectInitializer);
	virtual void BeginPlay() override;
};
