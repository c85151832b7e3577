// Path services of the stand-in engine, behaving like the editor's path functions.
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "TextConversion.h"

#include <algorithm>

namespace StandIn
{
std::wstring Engine::GetProjectStorageDir()
{
    // The editor's saved-data folder of the project: <project>/Saved/, with a trailing slash.
    if (Current == nullptr)
    {
        return std::wstring();
    }
    return Quorify::Utf8ToWide((Current->Project.Root() / "Saved").string()) + L"/";
}

void Engine::NormalizeFilename(std::wstring* InOutPath)
{
    // The editor only turns backslashes into slashes; case and relative parts stay as they are.
    if (InOutPath != nullptr)
    {
        std::replace(InOutPath->begin(), InOutPath->end(), L'\\', L'/');
    }
}
} // namespace StandIn
