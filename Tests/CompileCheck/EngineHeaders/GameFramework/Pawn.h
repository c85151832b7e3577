/*
 * Declares the pawn class, derived from AActor, with virtual hooks for possession, input setup,
 * movement input, view and aim rotation, restart and controller replication. Actor.h is included
 * rather than forward-declared because a base class must be complete.
 */
#pragma once

// Stand-in for pawns: actors a controller possesses, with the virtual members pawns override.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class UInputComponent;
class UPawnMovementComponent;

class APawn : public AActor
{
public:
    APawn();
    APawn(const FObjectInitializer& ObjectInitializer);

    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
    // ScaleValue defaults to 1 and bForce to false, so AddMovementInput(Direction) is a complete
    // call.
    virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
    virtual UPawnMovementComponent* GetMovementComponent() const;
    virtual void PawnClientRestart();
    virtual void Restart();
    virtual void NotifyControllerChanged();
    virtual void SpawnDefaultController();
    virtual FVector GetPawnViewLocation() const;
    virtual FRotator GetViewRotation() const;
    virtual FRotator GetBaseAimRotation() const;
    virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);
    virtual void TurnOff();
    virtual void OnRep_Controller();
    virtual void OnRep_PlayerState();
    virtual void DetachFromControllerPendingDestroy();
};
