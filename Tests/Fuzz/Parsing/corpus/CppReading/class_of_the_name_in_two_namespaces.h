#pragma once

#include "CoreMinimal.h"
#include "ŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒŒendif
};
#elif false
class AMyActor { };
#endif

ncmesapae Game::Doors
{
namespace
{
UCLASS()
class UE_DEPRECATED(5.1, "Use (the new) actor") [[nodiscard]] alignas(16) MYGAME_API AMyActor final
	: public AActor // the actor
{
	GENERATED_BODY()

public:
	AMyActor();
	int32 Count() const { return Tick; }
	UPROPERTY(meta = (QUORIFIED))
	float Tick = 0.f;
};
}
} // namespace Game::Doors
