// The soft object properties of configuration classes, listed once from the host and kept until reset.

#include "RunState/ConfigSoftProperties.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
const std::vector<ConfigSoftProperties::FEntry>& ConfigSoftProperties::Get(IQCW_OstrelEngine& Engine)
{
    // Once listed, every call answers the kept entries, even when that listing found none; only
    // Reset makes Get ask the host again.
    if (bListed)
    {
        return Entries;
    }
    for (const std::shared_ptr<IQCW_UClass>& Class : Engine.GetAllBlueprintAssets(AssetListFlags::Standard, true))
    {
        if (!Class || !Class->HasAnyClassFlags(ClassFlags::Config))
        {
            continue;
        }
        std::wstring ConfigName;
        Class->GetConfigName(ConfigName);
        // A config class that gives no file name is skipped, together with all of its properties.
        if (ConfigName.empty())
        {
            continue;
        }
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(Class, FieldListFlags::AllMembers))
        {
            // Only properties that carry the config flag and are soft object properties, as the
            // dynamic cast decides, are kept.
            if (Property && Property->HasAnyPropertyFlags(PropertyFlags::Config) &&
                std::dynamic_pointer_cast<IQCW_FSoftObjectProperty>(Property))
            {
                Entries.push_back(FEntry{Class, Property, ConfigName});
            }
        }
    }
    bListed = true;
    return Entries;
}

void ConfigSoftProperties::Reset()
{
    // Clearing the flag as well as the entries makes the next Get list the host's classes afresh.
    bListed = false;
    Entries.clear();
}
} // namespace Quorify
