#pragma once

#include "StandInHost/Objects/EngineObject.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// Every engine object of one scenario. Records point at each other weakly except upwards (see EngineObject), so
// the registry is what keeps a test's objects alive.
class ObjectRegistry
{
public:
    template <typename R>
    std::shared_ptr<R> Keep(std::shared_ptr<R> Record)
    {
        Records.push_back(Record);
        return Record;
    }

    // The object with that path name ("/Game/Folder/Package.Name"), or empty.
    std::shared_ptr<EngineObject> FindByPath(const std::wstring& PathName) const;
    const std::vector<std::shared_ptr<EngineObject>>& All() const { return Records; }

private:
    std::vector<std::shared_ptr<EngineObject>> Records;
};
} // namespace StandIn
