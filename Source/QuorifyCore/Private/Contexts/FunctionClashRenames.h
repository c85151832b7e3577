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

// Gives the function context a new name (ContextHelpers::MakeDuplicateName) when its name clashes, and records the
// rename in the manager's rename list with OwnerTypeName as the owner:
// - with a function of SuperClass or its parents: the record carries the native class, header and position where
//   the native-header lookup finds the old name, or empty texts and -1;
// - otherwise with a member that the header of a native ancestor of Class declares: the record carries that class,
//   header and position.
// A function is renamed at most once. Failures of the header reading pass through.
void RenameFunctionOnClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                           const IQCW_UClass& Class, const std::shared_ptr<IQCW_UClass>& SuperClass,
                           const std::wstring& OwnerTypeName);

// Gives the function context a new name (ContextHelpers::MakeDuplicateName) when its name is that of a variable or a
// component of its own class, and records the rename with OwnerTypeName as the owner and no native part.
void RenameFunctionOnMemberClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                                 const QRFY_TArray<FieldConversionContext>& Variables,
                                 const QRFY_TArray<ComponentConversionContext>& Components,
                                 const std::wstring& OwnerTypeName);
} // namespace Quorify
