#pragma once

// Stand-in for data tables and the base of their row structs.

#include "CoreMinimal.h"
#include "UObject/Object.h"

struct FTableRowBase
{
    FTableRowBase();
    virtual ~FTableRowBase();
};

class UDataTable : public UObject
{
public:
    UDataTable();
    UDataTable(const FObjectInitializer& ObjectInitializer);
};
