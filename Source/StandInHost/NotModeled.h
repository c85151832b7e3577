#pragma once

#include <stdexcept>
#include <string>

namespace StandIn
{
// Thrown by a host operation that the stand-in host does not model (yet).
class NotModeled : public std::logic_error
{
public:
    explicit NotModeled(const std::string& Operation)
        : std::logic_error("stand-in host does not model " + Operation)
    {
    }
};
} // namespace StandIn
