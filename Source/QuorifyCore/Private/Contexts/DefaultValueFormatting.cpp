#include "Contexts/DefaultValueFormatting.h"

namespace Quorify::DefaultValueFormatting
{
// PENDING MERGE: the context manager is not in main yet; these answer as a manager without entries would.
QRFY_FString QuorifiedTypeNameOrSelf(const ConversionContextManager&, const QRFY_FString& TypeName)
{
    return TypeName;
}

QRFY_FString RecordedDefaultValue(const ConversionContextManager*, const std::shared_ptr<const IQCW_FProperty>&)
{
    return QRFY_FString();
}
} // namespace Quorify::DefaultValueFormatting
