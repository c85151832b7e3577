/*
 * Defines the constructor inside a WITH_EDITOR region running to the end, creating subobjects
 * three ways.
 */
#include "MyActor.h"
#if WITH_EDITOR
#include "Editor.h"

AMyActor::AMyActor()
{
	Arrow = CreateDefaultSubobject<UArrowComponent>(TEXT("Arrow"));
	Root = ObjectInitializer.CreateDefaultSubobject<USceneComponent>(this, FName(TEXT("Root")));
	Named = CreateOptionalDefaultSubobject<UArrowComponent>(ArrowName);
}
#endif
