#pragma once

// Stand-in for the root of engine objects.

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UWorld;
class FLifetimeProperty;

class UObject
{
public:
    UObject();
    UObject(const FObjectInitializer& ObjectInitializer);
    virtual ~UObject();

    virtual void PostInitProperties();
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    virtual UWorld* GetWorld() const;
    UClass* GetClass() const;
    FName GetFName() const;
    FString GetName() const;

    template <typename T>
    T* CreateDefaultSubobject(FName Name, bool bTransient = false);
};
