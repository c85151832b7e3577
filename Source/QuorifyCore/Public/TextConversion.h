#pragma once

#include <string>

namespace Quorify
{
// UTF-8 conversions of wide text; invalid input becomes U+FFFD.
std::string WideToUtf8(const std::wstring& Text);
std::wstring Utf8ToWide(const std::string& Text);
// Encodes Text as UTF-8 into Out, reusing Out's capacity.
void WideToUtf8Into(const std::wstring& Text, std::string& Out);
} // namespace Quorify
