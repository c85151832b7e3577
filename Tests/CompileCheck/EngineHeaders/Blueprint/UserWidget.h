#pragma once

// Stand-in for user interface widgets made in the editor.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UUserWidget : public UObject
{
public:
    UUserWidget();
    UUserWidget(const FObjectInitializer& ObjectInitializer);
    void AddToViewport(int32 ZOrder = 0);
    void RemoveFromParent();
};
