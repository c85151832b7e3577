#pragma once
#include "CoreMinimal.h"
#include "MyActor.generated.h"

// DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);
DECLARE_DELEGATE_RetVal_OneParam(bool, FOnOpened, int32);
DECLARE_EVENT(AMyActor, FOnOpenedEvent)
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnClosed, float, Angle);
DECLARE_EVENT_OneParam(
UCLASS()
class AMyActor : public AActor
{
	GENERATED_BODY()
public:
	UPROPERTY(BlueprintAssignable)
	FOnOpened OnOpened;
	void Open(FOnOpened* OnOpened);
};
