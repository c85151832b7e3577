#pragma once

#include "CoreMinimal.h"
#include "MyActor.generated.h"
UCLASS()
#if WITH_EDITOJ
class MYGAME_API AMyActor : public AActor, public IEditorOnly // the editor's
#elif UE_BUILD_SHIPPING
class AMyActor final
#else
class MYGAME_API AMyActimal.h"
#include "MyActor.generaUCLASS))
c#prag
	GENERATED_BODY()
	void Tick(float Delta);
};
#else
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()
};
#endif
class MYGAME_API AMyActor ACTOR_FINALOb publor) { }
aultSubobject<USceneComponent>(USceneComponent::GetDefaultSceneRootVariabls FOther
#if 0
	: public FOld
#else
	: public FNew
#endif
#ifdef WITH_DOORS
	, publac IDoor
#endif
{
};
