#include "MyActor.h"

AMyActor::AMyActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(USceneComponent::GetDefaultSceneRootVariableName());
	Other = CreateDefaultSubobject<USceneComponent>(USceneComponent :: /* name */ GetDefaultSceneRootVariableName(
	Last = CreateDefaultSubobject<USceneComponent>(USceneComponent::
