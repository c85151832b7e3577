#pragma once

// Stand-in for components that show a static mesh.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

class UStaticMesh;

class UStaticMeshComponent : public UPrimitiveComponent
{
public:
    UStaticMeshComponent();
    UStaticMeshComponent(const FObjectInitializer& ObjectInitializer);
    bool SetStaticMesh(UStaticMesh* NewMesh);
};
