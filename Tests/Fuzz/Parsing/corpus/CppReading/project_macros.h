/*
 * Declares the actor largely through macros, of which only DECLARE_ACTOR_CLASS is defined in this
 * header.
 */
#pragma once
#include "CoreMinimal.h"
#include "SharedMacros.h"
#include "MyActor.generated.h"

/* Expands to a public constructor declaration taking FObjectInitializer for the class name passed
   in. */
#define DECLARE_ACTOR_CLASS(ClassName) public: ClassName(const FObjectInitializer& ObjectInitializer);

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()
	DECLARE_ACTOR_CLASS(AMyActor)
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnKnock, float, Strength);
	SHARED_VITALS()
	FORCEINLINE float Width() const { return 2.f; }
	PRAGMA_DISABLE_DEPRECATION_WARNINGS
	DECLARE_ACTOR_VITALS(Health, 100.f)
};
