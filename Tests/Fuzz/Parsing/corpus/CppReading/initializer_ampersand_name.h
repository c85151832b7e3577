/*
 * Declares an explicit initializer constructor with the ampersand attached to the parameter name.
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
	explicit AMyActor(const FObjectInitializer &Init) : Super(Init) {}
};
