#pragma once

// Stand-in for the root of engine objects, with the virtual members classes override.

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

class UClass;
class UWorld;
class UFunction;
class FArchive;
class FProperty;
class FLifetimeProperty;
class FObjectPreSaveContext;
struct FPropertyChangedEvent;

class UObject
{
public:
    UObject();
    UObject(const FObjectInitializer& ObjectInitializer);
    virtual ~UObject();

    virtual void PostInitProperties();
    virtual void PostLoad();
    virtual void PostDuplicate(bool bDuplicateForPIE);
    virtual void PostRename(UObject* OldOuter, const FName OldName);
    virtual void PreSave(FObjectPreSaveContext SaveContext);
    virtual void Serialize(FArchive& Ar);
    virtual void BeginDestroy();
    virtual void FinishDestroy();
    virtual bool IsReadyForFinishDestroy();
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
    virtual UWorld* GetWorld() const;
    virtual bool IsSupportedForNetworking() const;
    virtual bool IsNameStableForNetworking() const;
    virtual void PreNetReceive();
    virtual void PostNetReceive();
    virtual void PostRepNotifies();
    virtual void ProcessEvent(UFunction* Function, void* Parms);
    virtual bool IsEditorOnly() const;
    virtual bool NeedsLoadForClient() const;
    virtual bool NeedsLoadForServer() const;
#if WITH_EDITOR
    virtual void PreEditChange(FProperty* PropertyAboutToChange);
    virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent);
    virtual void PostEditUndo();
    virtual bool CanEditChange(const FProperty* InProperty) const;
#endif

    // The class of the type (each engine class's own, "UArrowComponent::StaticClass()").
    static UClass* StaticClass();
    UClass* GetClass() const;
    FName GetFName() const;
    FString GetName() const;

    template <typename T>
    T* CreateDefaultSubobject(FName Name, bool bTransient = false);
};

// The class of an object: an object of its own, whose name ("GetFName") is the class's without its prefix.
class UClass : public UObject
{
};
