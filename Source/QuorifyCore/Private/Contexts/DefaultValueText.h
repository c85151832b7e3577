#pragma once

// Small text helpers of default-value parsing and formatting: quoted runs in engine texts and C++ string literals.

#include "QRFY_FString.h"

#include <string>

namespace Quorify::DefaultValueText
{
// Follows double-quoted runs through a text one character at a time. A backslash escapes the next character (so an
// escaped backslash escapes nothing); a double quote that is not escaped opens or closes a run.
class QuoteTracker
{
public:
    void Step(wchar_t Character)
    {
        if (bEscaped)
        {
            bEscaped = false;
            return;
        }
        if (Character == L'\\')
        {
            bEscaped = true;
            return;
        }
        if (Character == L'"')
        {
            bInString = !bInString;
        }
    }
    bool IsInString() const { return bInString; }

private:
    bool bInString = false;
    bool bEscaped = false;
};

// True when Text is exactly one C++ string literal: it starts and ends with a double quote, every double quote
// between them is escaped, the closing one is not, and no line break stands in it unescaped.
bool IsCompleteStringLiteral(const std::wstring& Text);

// Text escaped for the inside of a C++ string literal: backslash, double quote, tab, line feed and carriage return
// get their backslash forms, every other control character an octal escape.
QRFY_FString EscapeForStringLiteral(const QRFY_FString& Text);

// Every "," outside double-quoted runs followed by a space; string contents stay as they are.
QRFY_FString AddSpaceAfterCommas(const QRFY_FString& Text);
} // namespace Quorify::DefaultValueText
