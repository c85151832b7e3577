/*
 * Holds class heads for AMyActor and FOther whose names and base lists are split across
 * preprocessor branches.
 */
#pragma once

#include "CoreMinimal.h"
#torOnly // the editor's
#elif UE_BUILD_SHIPPING
class AMyActor final
#else
class MYGAME_API AMyActor
	: public AActor
#if WITH_DOORS
	, public IDoor
#endif
#endif
{
	GENERATED_BODY()
};

class FOther
#if 1	:
 public FOld
#else
	: public FNew
#endif
#ifdef WITH_DOif 0
	: public FOctor final
#else
class MYGAME_API AMyActor
	: publicpublic IDoor
#endif
{
};
