#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <memory>
#include <string>

namespace Quorify
{
class ConversionContextManager;
struct ComponentConversionContext;
struct FieldConversionContext;
struct FunctionConversionContext;

// What names a class's functions besides their declarations: the replication notifications of its variables and the
// delegate bindings of its components. An interface has neither.
struct FFunctionNamers
{
    QRFY_TArray<FieldConversionContext>* Variables = nullptr;
    QRFY_TArray<ComponentConversionContext>* Components = nullptr;
};

// Gives the function a new name (ContextHelpers::MakeDuplicateName); each replication notification and component
// binding of Namers that named it names the new one. Returns the new name. Every rename of a function goes through
// here, so that no binding line is lost and no notification names a function that is gone.
QRFY_FString RenameFunction(FunctionConversionContext& Function, const FFunctionNamers& Namers);

// Gives the function context a new name (RenameFunction) when its name clashes, and records the rename in the
// manager's rename list with OwnerTypeName as the owner:
// - with a function of SuperClass or its parents: the record carries the native class, header and position where
//   the native-header lookup finds the old name, or empty texts and -1;
// - otherwise with a member that the header of a native ancestor of Class declares: the record carries that class,
//   header and position.
// A function is renamed at most once. Failures of the header reading pass through.
void RenameFunctionOnClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                           const IQCW_UClass& Class, const std::shared_ptr<IQCW_UClass>& SuperClass,
                           const std::wstring& OwnerTypeName, const FFunctionNamers& Namers = {});

// Gives the function context a new name (RenameFunction) when its name is that of a variable or a component of its
// own class, and records the rename with OwnerTypeName as the owner and no native part.
void RenameFunctionOnMemberClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                                 QRFY_TArray<FieldConversionContext>& Variables,
                                 QRFY_TArray<ComponentConversionContext>& Components,
                                 const std::wstring& OwnerTypeName);
} // namespace Quorify
