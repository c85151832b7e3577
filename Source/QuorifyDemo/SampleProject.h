#pragma once

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Scenario.h"

namespace Demo
{
// The bundled sample: a project with a module "Sample", a native pawn class whose header is on
// disk, a user-defined enum and a Blueprint door built on the pawn, and assets that use the enum: a
// data table of doors, a guard's blackboard and its state tree.
struct SampleProject
{
    StandIn::ClassRef Pawn;
    StandIn::EnumRef DoorState;
    StandIn::BlueprintRef Door;
    StandIn::DataTableRef Doors;
    StandIn::BlackboardRef GuardBlackboard;
    StandIn::StateTreeRef GuardTree;
};

SampleProject BuildSampleProject(StandIn::Scenario& Scene, StandIn::Builder& Build);
} // namespace Demo
