#include "MyActor.h"

AMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, Modes({EMode::A})
#if WITH_EDITORONLY_DATA
	, EditorIcon{nullptr}
#endif
{
	/* keep { */
	bTicks = true;
}

void AMyActor::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
}
