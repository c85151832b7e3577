#pragma once

// The default values of a generated type's members whose texts cannot be read: what the user is told, naming the
// member, the text and why it cannot be read.

#include <string>

namespace Quorify
{
struct FieldConversionContext;

// Why the default of Member, named as Described says ("the variable Hinge of BP_Door"), cannot be read, and what to
// do; empty when it was read.
std::wstring UnreadableDefaultMessage(const FieldConversionContext& Member, const std::wstring& Described);

// Whether the default of Member cannot be read: only then is the member described for a message.
bool HasUnreadableDefault(const FieldConversionContext& Member);

// Appends the message of Member, when its default cannot be read, as a line of Messages.
void AddUnreadableDefault(const FieldConversionContext& Member, const std::wstring& Described, std::wstring& Messages);
} // namespace Quorify
