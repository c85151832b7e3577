#pragma once

#include <string>

namespace Quorify
{
// UTF-8 conversions of wide text; invalid input becomes U+FFFD. An own string converts to a
// standard wide string implicitly and can be passed as it is.
std::string WideToUtf8(const std::wstring& Text);
std::wstring Utf8ToWide(const std::string& Text);
// Encodes Text as UTF-8 into Out, reusing Out's capacity.
void WideToUtf8Into(const std::wstring& Text, std::string& Out);
// The platform's narrow path encoding (UTF-8 here) of the text up to its first null.
std::string WideToAnsi(const std::wstring& Text);
} // namespace Quorify
