#pragma once

// The editor's engine install, outside every project: the folders of the engine's modules holding the headers of the
// engine classes the stand-in knows, laid out as an editor's engine has them ("Engine/Source/Runtime/Engine/Classes/
// GameFramework/Actor.h", "Engine/Source/Runtime/CoreUObject/Public/UObject/Interface.h"). The headers are the stand-in
// engine headers the compile check type-checks generated code against, so that what the core reads of an engine class
// (its constructors, its members) is what the compiler sees. Made once per process, on the first question, in a
// temporary folder removed at exit.

#include <string>

namespace StandIn
{
// The folder of the engine module of that name ("Core", "CoreUObject", "Engine", "UMG", "GameplayAbilities"), its
// headers in place; empty for any other name.
std::wstring EngineModuleFolder(const std::wstring& Module);

// Where an engine header of that include path ("GameFramework/Actor.h") lies in its module, as the engine's
// "ModuleRelativePath" metadata names it ("Classes/GameFramework/Actor.h").
std::wstring EngineModuleRelativePath(const std::wstring& IncludePath);
} // namespace StandIn
