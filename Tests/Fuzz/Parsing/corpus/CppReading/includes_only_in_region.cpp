// Doors
#ifndef DOOR_SOURCE
#define DOOR_SOURCE
#if WITH_EDITORONLY_DATA
#include "MyActor.h"
static int32 Gizmos = 0;
#endif
// Sits outside the WITH_EDITORONLY_DATA region that holds the only include.
AMyActor::AMyActor() {}
#endif // DOOR_SOURCE
