// Reporting default values whose text cannot stand safely in generated code, naming the asset and variable in scope.

#include "Contexts/DefaultValueRefusals.h"

#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "StringUtilities.h"

namespace Quorify::DefaultValueRefusals
{
namespace
{
// The innermost open scope lives in a function-local static, so it is null before any scope opens;
// each FScope keeps the scope it hid in Outer. It is one pointer for the whole program, shared by
// every thread.
FScope*& InnermostScope()
{
    static FScope* Innermost = nullptr;
    return Innermost;
}
} // namespace

FScope::FScope(std::wstring InAsset, std::wstring InVariable)
    : Asset(std::move(InAsset)), Variable(std::move(InVariable)), Outer(InnermostScope())
{
    // The new scope becomes the innermost until it closes, so a Report made while it is open names
    // its asset and variable.
    InnermostScope() = this;
}

FScope::~FScope()
{
    // Restoring Outer assumes scopes close in the reverse order they opened, as automatic objects
    // do.
    InnermostScope() = Outer;
}

void Report(const QRFY_FString& Text)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    // Without a host engine the refusal is not reported at all.
    if (Engine == nullptr)
    {
        return;
    }
    const FScope* Scope = InnermostScope();
    // With no scope open, the message names only the refused text.
    const std::wstring Message =
        Scope != nullptr
            ? StringUtilities::Printf(L"Default value of %s in %s is not written, its text cannot stand safely in "
                                      L"generated code: %s",
                                      Scope->Variable.c_str(), Scope->Asset.c_str(), Text.GetData().c_str())
            : StringUtilities::Printf(L"A default value is not written, its text cannot stand safely in generated "
                                      L"code: %s",
                                      Text.GetData().c_str());
    Engine->Log(1, 3, Message, L"" __FILE__, __LINE__);
}
} // namespace Quorify::DefaultValueRefusals
