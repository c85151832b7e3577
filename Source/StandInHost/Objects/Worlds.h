#pragma once

// Worlds the editor makes on request (IQCW_OstrelEngine::CreateWorld). An actor placed in a world has the world as
// its outer (InstanceBuilder::ActorIn).

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Objects/Wrapping.h"

#include <memory>

namespace StandIn
{
struct ClassRecord;

struct WorldRecord : EngineObject
{
    std::weak_ptr<ClassRecord> Class;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class World final : public ObjectWrapper<DefaultUWorld>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetClass() const override;
    // The live actors of the world whose class is the class or derives from it; none for an empty class.
    void GetActorsOfClass(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_AActor>>& OutActors,
                          std::shared_ptr<Quorify::IQCW_UClass> Class) const override;
    // The world and every actor in it are gone.
    void DestroyWorld(bool bInformEngine, std::shared_ptr<Quorify::IQCW_UWorld> NewWorld) override;
};
} // namespace StandIn
