#pragma once
#include "CoreMinimal.h"
#include "MyActor.generated.h"

class UStaticMesh;

UCLASS()
class MYGAME_API AMyActor : public AActor, public IUsable
{
	GENERATED_BODY()
public:
	AMyActor()
	{
		Root = CreateDefaultSubobject<USceneComponent>(USceneComponent::GetDefaultSceneRootVariableName());
	}
	DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);
};

inline void AMyActor::Open()
{
}
