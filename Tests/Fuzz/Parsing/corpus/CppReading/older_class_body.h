/*
 * Declares the actor with GENERATED_UCLASS_BODY and an inline replication override, then defines
 * Refresh outside the class.
 */
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_UCLASS_BODY()

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
	{
		Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	}
};

inline void AMyActor::Refresh() { AMyActor::GetLifetimeReplicatedProps(Props); }
