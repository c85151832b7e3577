#pragma once

// Default texts the core refuses to write into generated code (a text that is not the form its property takes, or
// that could reach beyond its initialiser) are reported as warnings, not dropped without a word.

#include "QRFY_FString.h"

#include <string>

namespace Quorify::DefaultValueRefusals
{
// The asset and the variable whose default is being formatted; refusals while it is open name them. Scopes nest
// (a parameter of an event dispatcher inside its variable): the innermost one names the refusal.
class FScope
{
public:
    FScope(std::wstring InAsset, std::wstring InVariable);
    ~FScope();
    FScope(const FScope&) = delete;
    FScope& operator=(const FScope&) = delete;

    const std::wstring Asset;
    const std::wstring Variable;

private:
    FScope* Outer;
};

// Logs a warning (category 1, level 3) that names the open scope's asset and variable and the refused text.
void Report(const QRFY_FString& Text);
} // namespace Quorify::DefaultValueRefusals
