#pragma once

// Stand-in for pawns: actors a controller possesses.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class APawn : public AActor
{
public:
    APawn();
    APawn(const FObjectInitializer& ObjectInitializer);
};
