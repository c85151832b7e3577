// Mapping an enumerator of one enum to the enumerator of the same value in another.

#include "Foundation/EnumeratorRemap.h"

#include "Host/QCW_Flags.h"
#include "Host/QCW_Objects.h"

#include <cstdint>

namespace Quorify
{
std::wstring RemapEnumerator(const IQCW_UEnum& From, const IQCW_UEnum& To, const std::wstring& Text)
{
    // A name wins over an authored name that another enumerator happens to have.
    int64_t Value = From.GetValueByNameString(Text, EnumLookupFlags::None);
    if (Value == -1)
    {
        const int32_t Index = From.GetIndexByNameString(Text, EnumLookupFlags::CheckAuthoredName);
        if (Index != -1)
        {
            Value = From.GetValueByIndex(Index);
        }
    }
    return Value == -1 ? std::wstring() : To.GetNameStringByValue(Value);
}
} // namespace Quorify
