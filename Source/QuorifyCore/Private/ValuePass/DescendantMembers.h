#pragma once

// The names the members of the run's converted Blueprints' descendants hold, as the run's plan lists the families
// before anything changes: each child and Blueprint below, converted or not, with every property and function its
// generated class declares itself (whatever node or graph of it declares the member). Indexed once per run, by
// family, so that asking whether a descendant of a Blueprint holds a name costs the same however large or deep the
// family is. The context fills ask it (ConversionContextManager::TakenBelow): a converted Blueprint's generated name
// must be free in its whole family.

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorify
{
class ConvertedAssetPlan;

class FDescendantMembers
{
public:
    explicit FDescendantMembers(const ConvertedAssetPlan& Plan);

    // True when a descendant of the Blueprint declares a member named Name, ignoring case and blanks, other than one
    // named OwnName exactly (the same member, overridden).
    bool Holds(const IQCW_UBlueprint& Blueprint, const QRFY_FString& Name, const QRFY_FString& OwnName) const;

    // The form names are compared in: folded, without blanks.
    static std::wstring Key(const QRFY_FString& Name);

private:
    struct FPlace
    {
        int32_t In = 0;
        int32_t Out = 0;
        int32_t Root = 0;
    };
    struct FMember
    {
        int32_t In = 0;
        QRFY_FString Name;
    };

    const ConvertedAssetPlan& Plan;
    // By relative.
    std::unordered_map<int32_t, FPlace> Places;
    // By family root and key.
    std::unordered_map<std::wstring, std::vector<FMember>> Members;
};
} // namespace Quorify
