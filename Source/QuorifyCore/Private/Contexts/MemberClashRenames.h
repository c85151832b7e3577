#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

namespace Quorify
{
struct BlueprintConversionContext;
struct FunctionConversionContext;

// What the name of a function's companion ends with.
inline constexpr const wchar_t* DeprecatedSuffix = L"_Deprecated";

// The "_Deprecated" companion the class emitter declares for a function: its name, without "_Implementation" for an
// implementation of an interface function (kind 2), followed by "_Deprecated".
QRFY_FString CompanionNameOf(const FunctionConversionContext& Function);

// Gives each variable and component of the context a new name (ContextHelpers::MakeDuplicateName) when the header of
// a native ancestor of Class (the class a merge goes into, first) uses its name for a member its authors wrote, a
// function or a variable, or an engine class among its ancestors declares a virtual function of the name
// (EngineVirtuals.h); records each rename with that class, header and line (none for an engine class). The
// variable's name map, the component's variable and the attach parents that name it follow.
void RenameVariablesOnHandWrittenMember(BlueprintConversionContext& Context, const IQCW_UClass& Class);

// Gives each variable and component of the context a new name when a descendant of its Blueprint declares a member of
// its generated name (ConversionContextManager::TakenBelow), and records each rename: once the Blueprint is native,
// the descendant's member would be swallowed by it, or take its references and values.
void RenameVariablesOnDescendantMember(BlueprintConversionContext& Context, const IQCW_UBlueprint& Blueprint);

// The same for a function: a descendant's own function of its generated name would override it.
void RenameFunctionOnDescendantMember(FunctionConversionContext& Function, BlueprintConversionContext& Context,
                                      const IQCW_UBlueprint& Blueprint);

// Gives the function a new name when the header of a native ancestor of Class uses its name, or the name of its
// companion, for a member its authors wrote (a variable as well as a function), or an engine class among its
// ancestors declares a virtual function of its name, which it would override ("Tick", "BeginPlay"); records the
// rename with that class, header and line.
void RenameFunctionOnHandWrittenMember(FunctionConversionContext& Function, BlueprintConversionContext& Context,
                                       const IQCW_UClass& Class);

// Keeps every function's companion free within the class: a variable, component or function of the Blueprint named
// like another function's companion (equal, or but for the case of its first letter) is renamed, as other clashes
// are, and recorded; a renamed function's new companion is checked in turn.
void ReserveCompanionNames(BlueprintConversionContext& Context);
} // namespace Quorify
