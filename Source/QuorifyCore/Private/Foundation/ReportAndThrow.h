#pragma once

#include "Foundation/MinidumpUtilities.h"
#include "QRFY_FString.h"
#include "QuorifyCoreExceptions.h"
#include "QuorifyDiagnosticExceptions.h"

#include <string>
#include <utility>

namespace Quorify
{
// Asks the crash-dump reporter for a dump with the exception's full message, then throws the
// exception. The reporter's answer does not matter: the throw happens either way.
template <typename ExceptionType>
[[noreturn]] void ThrowReported(ExceptionType& Exception)
{
    {
        const Results Copy = Exception.ToResults();
        MinidumpUtilities::GenerateMinidump(nullptr, Copy.Message.c_str());
    }
    throw ExceptionType(std::move(Exception));
}

// Raises a component's exception from a printf-style wide message (QRFY_FString::Printf), its
// format checked against the arguments when compiled. Data goes into the arguments, never into
// the format.
template <typename ExceptionType, typename... Types>
[[noreturn]] void ReportAndThrow(PrintfDetail::FormatFor<Types...> Format, const Types&... Arguments)
{
    const QRFY_FString Message = QRFY_FString::Printf(Format, Arguments...);
    ExceptionType Exception(Message.GetData());
    ThrowReported(Exception);
}

// Raises a diagnostic exception built with its diagnostic constructor: the message, then the
// class's own arguments in their order.
template <typename ExceptionType, typename... Types>
[[noreturn]] void ReportAndThrowDiagnostic(std::wstring Message, Types&&... Details)
{
    ExceptionType Exception(std::move(Message), std::forward<Types>(Details)...);
    ThrowReported(Exception);
}

// Runs Body; a QRFY_FStringException escaping it becomes the component's ExceptionType with the
// message "<Phrase> in <FunctionName>: <operation of the string failure>". FunctionName is the
// enclosing function's qualified name written as a literal, for example
// WrapStringFailures<ContextHelperException>(L"String access error",
//     L"Quorify::ContextHelpers::ParseContainerDefaultValue", [&] { ... });
template <typename ExceptionType, typename Callable>
decltype(auto) WrapStringFailures(const wchar_t* Phrase, const wchar_t* FunctionName, Callable&& Body)
{
    try
    {
        return std::forward<Callable>(Body)();
    }
    catch (const QRFY_FStringException& Failure)
    {
        ReportAndThrow<ExceptionType>(L"%s in %s: %s", Phrase, FunctionName, Failure.GetOperation().c_str());
    }
}
} // namespace Quorify
