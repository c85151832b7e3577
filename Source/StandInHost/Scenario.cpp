/*
 * Makes the scenario the engine's current one for its lifetime; destruction keeps its code, then
 * restores the previous scenario, so nested scenarios unwind in order.
 */
#include "StandInHost/Scenario.h"

#include "StandInHost/GeneratedCodeKeeper.h"
#include "StandInHost/StandInEngine.h"

namespace StandIn
{
Scenario::Scenario(const std::string& ProjectName) : Project(ProjectName)
{
    Previous = Engine::Get().CurrentScenario();
    Engine::Get().SetScenario(this);
}

Scenario::~Scenario()
{
    KeepScenarioCode(*this);
    Engine::Get().SetScenario(Previous);
}
} // namespace StandIn
