#pragma once

// Stand-in: what constructors of engine objects are given.

#include "CoreMinimal.h"

class FObjectInitializer
{
public:
    FObjectInitializer();
    // The initializer of the object being constructed.
    static FObjectInitializer& Get();
    template <typename T>
    T* CreateDefaultSubobject(UObject* Outer, FName Name, bool bTransient = false) const;
};
