#pragma once

// The native types of a generated type's members whose headers are not where their modules keep them: what the user is
// told, naming the type, the member that uses it and where the header was looked for.

#include "Dependencies/TypeDependencyInfo.h"
#include "QRFY_TArray.h"

#include <string>

namespace Quorify
{
struct FieldConversionContext;
struct FunctionConversionContext;

// Why the header of Type, used as UsedBy says ("the type of the variable Hinge of BP_Door"), cannot be included, and
// what to do; empty when its header was found or it needs none.
std::wstring MissingTypeHeaderMessage(const TypeDependencyInfo& Type, const std::wstring& UsedBy);

// Whether the header of a type of Member is not found: only then is the member described for a message.
bool HasMissingTypeHeader(const FieldConversionContext& Member);

// Appends to Messages, one line each, the message of every type of Member whose header is not found (a type the member
// names twice, as a map of one type to itself does, once).
void AddMissingTypeHeaders(const FieldConversionContext& Member, const std::wstring& UsedBy, std::wstring& Messages);
// Appends the message of one type, when its header is not found, as a line of Messages.
void AddMissingTypeHeader(const TypeDependencyInfo& Type, const std::wstring& UsedBy, std::wstring& Messages);
// The same for every parameter and return value of the functions of the type named Owner ("BP_Door").
void AddMissingFunctionTypeHeaders(const QRFY_TArray<FunctionConversionContext>& Functions, const std::wstring& Owner,
                                   std::wstring& Messages);
} // namespace Quorify
