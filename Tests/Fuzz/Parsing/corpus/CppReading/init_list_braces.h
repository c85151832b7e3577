/*
 * Declares the actor with an initializer list mixing braces inside parentheses and a braced member
 * initializer.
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
	AMyActor()
		: Modes({EMode::A, EMode::B})
		, Bounds{0, 0, 10, 10}
	{
		bTicks = true;
	}

	void Tick(float DeltaTime) { Elapsed += DeltaTime; }
};
