#pragma once

#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Scenario.h"

namespace Demo
{
// The bundled sample: a project with a module "Sample", a native pawn class whose header is on
// disk, a user-defined enum and a Blueprint door built on the pawn.
struct SampleProject
{
    StandIn::ClassRef Pawn;
    StandIn::EnumRef DoorState;
    StandIn::BlueprintRef Door;
};

SampleProject BuildSampleProject(StandIn::Scenario& Scene, StandIn::Builder& Build);
} // namespace Demo
