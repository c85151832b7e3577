#pragma once
#include "Missing.h"
#include <vector>
#define LOOP LOOP
#define SELF(X) SELF(X)
#define HALF(a, b) a
#define 1BAD
#error this header is not for this build
#if (((1
#endif
#if WITH_EDITOR
#else
#else
#endif

class AMyActor
{
	LOOP
	SELF(Health)
	#include "AMyActor_inner.inl"
	__VA_ARGS__ int32 Count;
	_Pragma("once") float Width;
	HALF(float Depth;, 
	int32 Tail;
};
