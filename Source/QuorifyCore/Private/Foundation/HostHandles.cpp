// Equality and ordering of host objects, properties and pins for the handles that hold them.

#include "Host/QCW_Handles.h"

#include "Host/QCW_Graph.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

namespace Quorify::HandleDetail
{
bool ObjectEquals(const IQCW_UObject& Left, std::shared_ptr<const IQCW_UObject> Right)
{
    return Left.Equals(std::move(Right));
}

bool ObjectEquals(const IQCW_UObject& Left, const IQCW_UObject& Right)
{
    return Left.Equals(Right);
}

bool ObjectLess(const IQCW_UObject& Left, const IQCW_UObject& Right)
{
    return Left.IsLessThan(Right);
}

bool PropertyLess(const IQCW_FField& Left, const IQCW_FField& Right)
{
    return Left.IsLessThan(Right);
}

bool PinEquals(const IQCW_UEdGraphPin& Left, std::shared_ptr<const IQCW_UEdGraphPin> Right)
{
    return Left.Equals(std::move(Right));
}
} // namespace Quorify::HandleDetail
