/*
 * Defines methods with a trailing return type, noexcept and a trailing macro, split across
 * WITH_DOORS branches.
 */
#if WITH_EDITOR
static void Gizmo() {}
#endif
#include "MyActor.h"
#if WITH_DOORS
#include "Doors.h"
auto AMyActor::Get() const -> TArray<TPair<int32, float>>
{
}
void AMyActor::Close() noexcept(false) DOOR_MACRO(1) {}
#else
void AMyActor::Open() {}
#endif
