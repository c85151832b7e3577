#pragma once

// Stand-in for the replication declarations that GetLifetimeReplicatedProps uses.

#include "CoreMinimal.h"

enum ELifetimeCondition
{
    COND_None = 0,
    COND_InitialOnly = 1,
    COND_OwnerOnly = 2,
    COND_SkipOwner = 3,
    COND_SimulatedOnly = 4,
    COND_AutonomousOnly = 5,
    COND_SimulatedOrPhysics = 6,
    COND_InitialOrOwner = 7,
    COND_Custom = 8,
    COND_ReplayOrOwner = 9,
    COND_ReplayOnly = 10,
    COND_SimulatedOnlyNoReplay = 11,
    COND_SimulatedOrPhysicsNoReplay = 12,
    COND_SkipReplay = 13,
    COND_Dynamic = 14,
    COND_Never = 15,
    COND_NetGroup = 16,
    COND_Max = 17
};

class FLifetimeProperty
{
public:
    FLifetimeProperty();
};

template <typename ClassType, typename MemberType>
void QRFYRegisterReplicatedProperty(TArray<FLifetimeProperty>& OutLifetimeProps, MemberType ClassType::*Member,
                                    ELifetimeCondition Condition);

// The member must exist in the class and the condition must be one of the engine's.
#define DOREPLIFETIME(ClassName, PropertyName) \
    QRFYRegisterReplicatedProperty<ClassName>(OutLifetimeProps, &ClassName::PropertyName, COND_None)
#define DOREPLIFETIME_CONDITION(ClassName, PropertyName, Condition) \
    QRFYRegisterReplicatedProperty<ClassName>(OutLifetimeProps, &ClassName::PropertyName, Condition)
