#pragma once

#include <string>

// The message of the ExceptionType that Run raises, or a note that it raised none. Other exceptions pass.
template <typename ExceptionType, typename Callable>
std::wstring ErrorMessageOf(Callable&& Run)
{
    try
    {
        Run();
    }
    catch (const ExceptionType& Error)
    {
        return Error.ToResults().Message;
    }
    return L"(no exception of the expected type)";
}
