/*
 * Defines AMyActor in both branches of WITH_EDITOR and once more after them, then reuses the name
 * as a template parameter.
 */
#pragma once
#include "MyActor.generated.h"
#if WITH_EDITOR
class MYGAME_API AMyActor : public AActor, public IEditorOnly
{
	GENERATED_BODY()
	void Tick(float Delta);
};
#else
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()
};
#endif
class MYGAME_API AMyActor ACTOR_FINAL : public AActor { int32 Tick; };
template <class AMyActor> void Touch(AMyActor Actor) { }
