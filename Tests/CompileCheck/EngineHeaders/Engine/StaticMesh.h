#pragma once

// Stand-in for a static mesh asset.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UStaticMesh : public UObject
{
public:
    UStaticMesh();
    UStaticMesh(const FObjectInitializer& ObjectInitializer);
};
