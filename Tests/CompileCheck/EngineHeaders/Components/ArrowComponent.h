#pragma once

// Stand-in for the editor's direction arrow component.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

class UArrowComponent : public UPrimitiveComponent
{
public:
    UArrowComponent();
    UArrowComponent(const FObjectInitializer& ObjectInitializer);
    FColor ArrowColor;
    float ArrowSize;
};
