#pragma once

// The default values of a generated type's members whose texts cannot be read: what the user is told, naming the
// member, the text and why it cannot be read.

#include "QuorifyCoreExceptions.h"

#include <string>
#include <utility>

namespace Quorify
{
struct FieldConversionContext;

// A default text the readers cannot take apart, with why in the user's words (Reason: "it names Missing, a member its
// struct does not have"). Its message, for the crash report and the log, stays the reader's own.
class UnreadableDefaultException : public ContextHelperException
{
public:
    UnreadableDefaultException(std::wstring Message, std::wstring InReason)
        : ContextHelperException(std::move(Message)), Reason(std::move(InReason))
    {
    }

    std::wstring Reason;
};

// Why a default text cannot be read when the reader that refused it says nothing a user can act on.
inline constexpr const wchar_t* UnreadableDefaultText = L"it is not written as the editor writes a value of its type";

// Why the default of Member, named as Described says ("the variable Hinge of BP_Door"), cannot be read, and what to
// do; empty when it was read.
std::wstring UnreadableDefaultMessage(const FieldConversionContext& Member, const std::wstring& Described);

// Whether the default of Member cannot be read: only then is the member described for a message.
bool HasUnreadableDefault(const FieldConversionContext& Member);

// Appends the message of Member, when its default cannot be read, as a line of Messages.
void AddUnreadableDefault(const FieldConversionContext& Member, const std::wstring& Described, std::wstring& Messages);
} // namespace Quorify
