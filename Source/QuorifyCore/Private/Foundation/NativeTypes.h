#pragma once

// Finding a native type among the host's types by the C++ name the host gives it.

#include "Host/QCW_Objects.h"
#include "QRFY_FString.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

// The first native type of the list whose C++ name is CppName exactly, or empty.
template <typename T>
std::shared_ptr<T> FindNativeType(const std::vector<std::shared_ptr<T>>& Types, const QRFY_FString& CppName)
{
    for (const std::shared_ptr<T>& Type : Types)
    {
        if (Type && Type->IsNative() && CppNameOf(*Type) == CppName.GetData())
        {
            return Type;
        }
    }
    return nullptr;
}
} // namespace Quorify
