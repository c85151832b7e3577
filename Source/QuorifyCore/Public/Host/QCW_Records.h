#pragma once

// Plain records that host operations pass by value.

#include <cstdint>
#include <map>
#include <string>

namespace Quorify
{
// The metadata pairs of a field or an object, in key order.
using FMetaDataMap = std::map<std::wstring, std::wstring>;

// A host GUID, such as the identity of a variable; all zero stands for none.
struct FHostGuid
{
    uint32_t A = 0;
    uint32_t B = 0;
    uint32_t C = 0;
    uint32_t D = 0;

    bool operator==(const FHostGuid&) const = default;
};

// Whether one member of a struct shows as a pin on a struct node. The core only copies these records.
struct FOptionalPinRecord
{
    std::wstring PropertyName;
    bool bShowPin = false;
    bool bCanToggleVisibility = false;

    bool operator==(const FOptionalPinRecord&) const = default;
};
} // namespace Quorify
