/*
 * Declares the actor with an initializer constructor, a Tick override that is only declared, and
 * an inline replication override that forwards to Super.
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
	AMyActor(const FObjectInitializer& ObjectInitializer);

protected:
	virtual void Tick(float DeltaTime) override;
	// void Tick(float) is declared above
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
	{
		Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	}
};
