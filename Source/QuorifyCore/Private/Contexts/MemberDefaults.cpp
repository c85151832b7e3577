// Messages for member defaults whose texts cannot be read.

#include "Contexts/MemberDefaults.h"

#include "Contexts/FieldConversionContext.h"
#include "StringUtilities.h"

namespace Quorify
{
std::wstring UnreadableDefaultMessage(const FieldConversionContext& Member, const std::wstring& Described)
{
    if (!Member.UnreadableDefault)
    {
        return std::wstring();
    }
    return StringUtilities::Printf(L"The default value of %s cannot be read, %s: %s. Fix or reset that default in the "
                                   L"editor, then choose the asset to quorify again.",
                                   Described.c_str(), Member.UnreadableDefault->Cause.c_str(),
                                   Member.UnreadableDefault->Text.GetData().c_str());
}

bool HasUnreadableDefault(const FieldConversionContext& Member)
{
    return Member.UnreadableDefault.has_value();
}

void AddUnreadableDefault(const FieldConversionContext& Member, const std::wstring& Described, std::wstring& Messages)
{
    const std::wstring Message = UnreadableDefaultMessage(Member, Described);
    if (Message.empty())
    {
        return;
    }
    if (!Messages.empty())
    {
        Messages += L"\n";
    }
    Messages += Message;
}
} // namespace Quorify
