#pragma once

// Stand-in for the root of interface classes.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UInterface : public UObject
{
public:
    UInterface();
    UInterface(const FObjectInitializer& ObjectInitializer);
};
