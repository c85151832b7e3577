/*
 * Declares the actor with a defaulted noexcept constructor and a deleted initializer constructor,
 * all inside an #ifndef block spanning the header.
 */
#pragma once
#ifndef MYACTOR_H
#include "CoreMinimal.h"
#if WITH_EDITOR
#include "Editor.h"
class UStaticMesh;
#endif
#include "MyActor.generated.h"
class UStaticMesh;

UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()
	friend class UStaticMesh;
public:
	AMyActor() noexcept = default;
	AMyActor(const FObjectInitializer&) = delete;
	UPROPERTY()
	float Tick = 0.f;
	void Close();
};
#endif
