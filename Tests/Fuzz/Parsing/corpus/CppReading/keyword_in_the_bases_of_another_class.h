/*
 * Holds several AMyActor heads whose bases change with WITH_EDITOR, UE_BUILD_SHIPPING and
 * WITH_DOORS, beside FOther heads with their own conditional bases.
 */
#pragma once

#include "CoreMinimal.h"
#include "MyActor.generated.h"

UCLASS()
#if WITH_EDITOR
class MYGAME_API AMyAnce

#include "CoreMinimal.h"
#include "MyActor.generated.h"

UCLASS()
#if WITH_EDITOR
class MYGAME_API AMyActor : public AActor, public IEditorOnly // the editor's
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
#if 0
	: public FOld
#else
	: public FNew
#endif
#ifdef WITH_DOORS
	, public IDoor
#endifctor : public AActor, public IEditorOnly // the editor's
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

// The #if 0 branch is never taken, so FNew is the base; IDoor is added only when WITH_DOORS is
// defined.
class FOther
#if 0
	: public FOld
#else
	: public FNew
#endif
#ifdef WITH_DOORS
	, public IDoor
#endif
{
};
