#pragma once

// The C++ name the host gives a native type, by which converted types find theirs.

#include "Host/QCW_Objects.h"

#include <string>
#include <type_traits>

namespace Quorify
{
// The C++ name the host gives a type: prefix and name for classes and structs, the name alone for enums.
template <typename T>
std::wstring CppNameOf(const T& Type)
{
    if constexpr (std::is_base_of_v<IQCW_UStruct, T>)
    {
        const wchar_t* Prefix = Type.GetPrefixCPP();
        return std::wstring(Prefix != nullptr ? Prefix : L"") + Type.GetName();
    }
    else
    {
        return Type.GetName();
    }
}
} // namespace Quorify
