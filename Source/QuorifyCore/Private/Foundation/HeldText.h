#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quorify
{
// Generated text held as bytes until it is written, about a quarter of its wide form. Every character that is a
// Unicode scalar value is held as UTF-8; every other wide character (a lone surrogate, a value above U+10FFFF or
// below zero) in the same lead-and-continuation form, three bytes for a surrogate and five to seven above 0x1FFFFF,
// so that decoding gives back every wide text exactly as it was encoded.
namespace HeldText
{
// The bytes that Append adds for Text.
std::size_t EncodedSize(std::wstring_view Text);
// Appends the held form of Text to Bytes, growing it once by EncodedSize(Text).
void Append(std::wstring_view Text, std::string& Bytes);
std::string Encoded(std::wstring_view Text);
// The wide text that Bytes hold.
std::wstring Decoded(std::string_view Bytes);
} // namespace HeldText
} // namespace Quorify
