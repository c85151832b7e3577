#pragma once

// Shared helpers of the default-value tests, which run over the shared project fixture: the message of an expected
// failure and a list of texts.

#include "Support/ProjectFixture.h"

#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "QuorifyCoreExceptions.h"
#include "QuorifyDiagnosticExceptions.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace DefaultValueTests
{
// The message of the ExceptionType that Body raises, or a text saying what happened instead.
template <typename ExceptionType>
std::wstring ErrorOf(const std::function<void()>& Body)
{
    try
    {
        Body();
    }
    catch (const ExceptionType& Error)
    {
        return Error.ToResults().Message;
    }
    catch (const Quorify::QuorifyCoreException& Other)
    {
        return L"(other exception: " + Other.ToResults().Message + L")";
    }
    return L"(no exception)";
}

inline std::vector<std::wstring> Texts(const Quorify::QRFY_TArray<Quorify::QRFY_FString>& List)
{
    std::vector<std::wstring> Out;
    for (const Quorify::QRFY_FString& Item : List)
    {
        Out.push_back(Item.GetData());
    }
    return Out;
}

} // namespace DefaultValueTests
