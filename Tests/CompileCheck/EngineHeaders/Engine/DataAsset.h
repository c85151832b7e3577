#pragma once

// Stand-in for the base of data assets.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UDataAsset : public UObject
{
public:
    UDataAsset();
    UDataAsset(const FObjectInitializer& ObjectInitializer);
};
