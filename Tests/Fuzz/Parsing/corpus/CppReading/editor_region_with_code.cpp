/*
 * Defines the actor's constructor and replication method with spacing or a comment around the
 * scope operator, between editor-only regions.
 */
#include "MyActor.h"
#if WITH_EDITOR
#include "Engine/Texture2D.h"
static void DrawDoorGizmo() {}
#endif
#if WITH_EDITORONLY_DATA
#include "Components/StaticMeshComponent.h"
#endif

AMyActor ::AMyActor()
{
}

static const TCHAR* DoorHint = TEXT("Call AMyActor::Close() to shut it");

#if 0
void AMyActor::Close()
{
}
#endif

void AMyActor :: /* replication */
	GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
}
