/*
 * Declares an actor whose inline constructor holds braces inside a line comment, a string, a
 * character literal and a raw string.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()

protected:
	struct FSlot
	{
	public:
		int32 Index = 0;
	};

	AMyActor()
	{
		// Mirrors the old layout: {
		Label = TEXT("}");
		Open = '{';
		Limit = 1'000'000;
		Pattern = R"re(^\{"?[a-z]+\}$)re";
	}
};
