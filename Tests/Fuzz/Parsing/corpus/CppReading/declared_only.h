/*
 * Declares the actor's constructor without a body; only GetCount is defined inline.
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
	AMyActor();
	int32 GetCount() const
	{
		return Count;
	}
};
