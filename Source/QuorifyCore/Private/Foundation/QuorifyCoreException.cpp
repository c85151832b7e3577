// The core's base exception: its result carries the message, and what() gives that message as UTF-8.

#include "QuorifyCoreException.h"

#include "Foundation/ExceptionDefinitions.h"
#include "TextConversion.h"

namespace Quorify
{
QuorifyCoreException::QuorifyCoreException(std::wstring Message)
{
    Result.Message = std::move(Message);
    Result.Code = 2;
}

const char* QuorifyCoreException::what() const noexcept
{
    try
    {
        WideToUtf8Into(Result.Message, WhatText);
    }
    catch (...)
    {
        // No memory for the text: fall through to the fixed answer below.
        WhatText.clear();
    }
    return WhatText.empty() ? "Quorify Unknown exception" : WhatText.c_str();
}
} // namespace Quorify

namespace QCInternal
{
using Quorify::Results;
QUORIFY_DEFINE_TO_RESULTS(QuorifyCoreInternalException)
} // namespace QCInternal
