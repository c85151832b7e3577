/*
 * Declares a protected default constructor used by the static Make factory, beside Spawn, which is
 * only declared.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()

public:
	static AMyActor* Spawn(UWorld* World, const FObjectInitializer& ObjectInitializer);
	static AMyActor* Make() { return new AMyActor(); }
protected:
	AMyActor()
	{
	}
};
