/*
 * Lists, once until Reset, every config-flagged soft object property of each class the engine
 * returns that has the config class flag and a non-empty config name, together with that class and
 * name; later calls return the same list.
 */
#include "Run/ConfigSoftProperties.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

namespace Quorify
{
namespace
{
constexpr int32_t AllClassesFlags = 16;
constexpr uint32_t ConfigClassFlag = 0x4;
constexpr int32_t PropertiesWithSuperAndDeprecated = 3;
constexpr uint64_t ConfigPropertyFlag = 0x4000;
} // namespace

const std::vector<ConfigSoftProperties::FEntry>& ConfigSoftProperties::Get(IQCW_OstrelEngine& Engine)
{
    if (bListed)
    {
        return Entries;
    }
    for (const std::shared_ptr<IQCW_UClass>& Class : Engine.GetAllBlueprintAssets(AllClassesFlags, true))
    {
        if (!Class || !Class->HasAnyClassFlags(ConfigClassFlag))
        {
            continue;
        }
        std::wstring ConfigName;
        Class->GetConfigName(ConfigName);
        if (ConfigName.empty())
        {
            continue;
        }
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(Class, PropertiesWithSuperAndDeprecated))
        {
            if (Property && Property->HasAnyPropertyFlags(ConfigPropertyFlag) &&
                std::dynamic_pointer_cast<IQCW_FSoftObjectProperty>(Property))
            {
                // One entry per property, so a class with two such properties appears twice.
                Entries.push_back(FEntry{Class, Property, ConfigName});
            }
        }
    }
    bListed = true;
    return Entries;
}

void ConfigSoftProperties::Reset()
{
    // Clearing both makes the next Get scan the engine again.
    bListed = false;
    Entries.clear();
}
} // namespace Quorify
