#include "MyActor.h"

AMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
#if WITH_EDITORONLY_DATA
	, EditorIcon{nullptr}
#endif // WITH_EDITORONLY_DATA
	, Modes({EMode::A})
{
	/* keep { */
	bTicks = true;
}

void AMyActor::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
}
