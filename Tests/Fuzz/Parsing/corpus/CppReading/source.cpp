/*
 * Defines the initializer constructor, which enables ticking, and the replication method, which
 * forwards to Super.
 */
#include "MyActor.h"
#include "Net/UnrealNetwork.h"

AMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true; /* { */
}

void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
