// Copyright
/* #include "Old.h" */
#include "MyActor.h"
#if WITH_EDITOR
#include "Editor.h"
#else
#include "Runtime.h"
#endif
#if 0
#include "Older.h"
#endif
#define LOCTEXT_NAMESPACE "MyActor"
#pragma region Construction

AMyActor::AMyActor()
{
}

#pragma endregion
#undef LOCTEXT_NAMESPACE
