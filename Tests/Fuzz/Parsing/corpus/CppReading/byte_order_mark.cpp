/*
 * Opens with a disabled region that holds a method definition, then includes the actor's header.
 */
#if 0
void AMyActor::Close() {}
#endif
#include "MyActor.h"
