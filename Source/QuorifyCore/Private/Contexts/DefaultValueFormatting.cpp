// Small steps of default-value text: converted type names, recorded defaults, initialisers and enumerator identifiers.

#include "Contexts/DefaultValueFormatting.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_Objects.h"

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

QRFY_FString InitialiserOrConstructed(QRFY_FString Initialiser, const IQCW_FProperty& Property,
                                      const ConversionContextManager* Manager)
{
    return Initialiser.IsEmpty() ? ContextHelpers::ConstructDefaultValue(Property, Manager) : Initialiser;
}

QRFY_FString EnumeratorIdentifier(const IQCW_UEnum& Enum, int32_t EnumeratorIndex)
{
    // Named as the enum's context names it: neither checked against nor entered in the name cache, unique within
    // the enum.
    const QRFY_TArray<QRFY_FString> Names = ContextHelpers::GetEnumeratorIdentifiers(Enum);
    if (EnumeratorIndex >= 0 && EnumeratorIndex < Names.Num())
    {
        return Names[EnumeratorIndex];
    }
    return ContextHelpers::GetCppIdentifier(QRFY_FString(Enum.GetAuthoredNameStringByIndex(EnumeratorIndex)), false, 1);
}
} // namespace Quorify::DefaultValueFormatting
