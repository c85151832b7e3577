/*
 * Declares ANPC, which uses its own name as constructor, destructor, pointer member and reference
 * type, then AMyActor deriving from it.
 */
#pragma once
#include "MyActor.generated.h"

UCLASS()
class MYGAME_API ANPC : public AActor
{
	GENERATED_BODY()
public:
	ANPC(const FObjectInitializer& ObjectInitializer);
	~ANPC();
	ANPC* Next;
	ANPC& operator=(const ANPC& Other);
};

UCLASS()
class MYGAME_API AMyActor : public ANPC
{
	GENERATED_BODY()
	ANPC(const FObjectInitializer& Init);
	AMyActor(const FObjectInitializer& Init) : ANPC(Init) {}
};
