#pragma once

// What may stand as a name in generated C++ code.

#include <string_view>

namespace Quorify
{
// True for every keyword of C++20 and for the alternative tokens ("and", "not", ...).
bool IsCppKeyword(std::wstring_view Word);

// Why Text cannot be a C++ identifier ("it is empty", "it may hold only ASCII letters, digits and underscores", "it
// cannot start with a digit", "it is a C++ keyword"), or null when it can.
const wchar_t* WhyNotCppIdentifier(std::wstring_view Text);

// Why Text cannot name a generated file, whose name stands inside the quotes of include lines ("it holds a double
// quote or a control character"), or null when it can.
const wchar_t* WhyNotFileName(std::wstring_view Text);
} // namespace Quorify
