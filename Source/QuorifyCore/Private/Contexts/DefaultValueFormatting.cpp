#include "Contexts/DefaultValueFormatting.h"

#include "Contexts/ConversionContextManager.h"

namespace Quorify::DefaultValueFormatting
{
QRFY_FString QuorifiedTypeNameOrSelf(const ConversionContextManager& Manager, const QRFY_FString& TypeName)
{
    return Manager.GetQuorifiedTypeNameOrSelf(TypeName);
}

QRFY_FString RecordedDefaultValue(const ConversionContextManager* Manager,
                                  const std::shared_ptr<const IQCW_FProperty>& Property)
{
    return Manager != nullptr ? Manager->GetPropertyDefaultValue(Property) : QRFY_FString();
}
} // namespace Quorify::DefaultValueFormatting
