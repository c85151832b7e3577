#pragma once

#include "Host/QCW_Fwd.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
// The configuration values a run's reference updates look for a converted type in: each soft object property with
// the config flag of each configuration class that names a configuration file, in the host's class order, then
// property order. Listed from the host once, on first use, and kept until Reset: each converted type asks, and
// listing every class of the project for each of them costs the project's size every time. The values themselves
// are read when asked. Reset when the host's classes may have changed (a new completion step).
class ConfigSoftProperties
{
public:
    struct FEntry
    {
        std::shared_ptr<IQCW_UClass> Class;
        std::shared_ptr<IQCW_FProperty> Property;
        // The class's configuration file name, as the class gives it.
        std::wstring ConfigName;
    };

    const std::vector<FEntry>& Get(IQCW_OstrelEngine& Engine);
    void Reset();

private:
    bool bListed = false;
    std::vector<FEntry> Entries;
};
} // namespace Quorify
