// Exceptions of the string, parser and code-builder helpers whose messages add the operation, position and quoted text.

#include "QuorifyDiagnosticExceptions.h"

#include "Foundation/ExceptionDefinitions.h"

#include <string>

namespace Quorify
{
namespace
{
// At most this many characters of the content are quoted into a message.
constexpr std::size_t QuotedLength = 100;

// A double quote, the first 100 characters, then a closing quote, or "..." and a closing
// quote when the text is longer.
std::wstring Quoted(const std::wstring& Text)
{
    std::wstring Out = L"\"";
    // Copies at most 100 characters. For example, a 150-character text gives a quote, its first
    // 100 characters, "..." and a closing quote, while a 40-character text is quoted whole.
    Out.append(Text, 0, QuotedLength);
    if (Text.size() > QuotedLength)
    {
        Out.append(L"...");
    }
    Out.push_back(L'"');
    return Out;
}

// An empty operation adds nothing, not even the label.
void AppendOperation(std::wstring& Message, const std::wstring& Operation)
{
    if (!Operation.empty())
    {
        Message.append(L" Operation: ").append(Operation);
    }
}

// Empty content adds neither the label nor a pair of empty quotes.
void AppendContent(std::wstring& Message, const wchar_t* Label, const std::wstring& Content)
{
    if (!Content.empty())
    {
        Message.append(Label).append(Quoted(Content));
    }
}

// A negative position is left out of the message, while 0 is printed.
void AppendPosition(std::wstring& Message, const wchar_t* Label, int32_t Position)
{
    if (Position >= 0)
    {
        Message.append(Label).append(std::to_wstring(Position));
    }
}
} // namespace

// Builds the message in the order operation, content, index with length, then count, and stores it
// in Result with code 2.
QRFY_FStringException::QRFY_FStringException(std::wstring Message, const std::wstring& InOperation,
                                             const std::wstring& InContent, uint32_t InRequestedIndex,
                                             uint32_t InActualLength, uint32_t InRequestedCount)
    : Operation(InOperation), Content(InContent), RequestedIndex(InRequestedIndex), ActualLength(InActualLength),
      RequestedCount(InRequestedCount)
{
    AppendOperation(Message, Operation);
    AppendContent(Message, L" String Content: ", Content);
    // Index and length appear together when either is nonzero, so an index of 0 with length 0 is
    // never shown. The index 0 and format length from ThrowFormatProblem show both for any
    // nonempty format.
    if (RequestedIndex != 0 || ActualLength != 0)
    {
        Message.append(L" Requested Index: ").append(std::to_wstring(RequestedIndex));
        Message.append(L" Actual Length: ").append(std::to_wstring(ActualLength));
    }
    if (RequestedCount != 0)
    {
        // A zero count is left out.
        Message.append(L" Requested Count: ").append(std::to_wstring(RequestedCount));
    }
    Result.Message = std::move(Message);
    Result.Code = 2;
}

// Puts the position before the content, the reverse of the order in QRFY_FStringException, which
// adds content first and numbers after.
BuildCsParsingHelperException::BuildCsParsingHelperException(std::wstring Message, const std::wstring& InContent,
                                                             const std::wstring& InOperation, int32_t InPosition)
    : Content(InContent), Operation(InOperation), Position(InPosition)
{
    AppendOperation(Message, Operation);
    AppendPosition(Message, L" Parse Position: ", Position);
    AppendContent(Message, L" Parse Content: ", Content);
    Result.Message = std::move(Message);
    Result.Code = 2;
}

ParserBaseException::ParserBaseException(std::wstring Message, const std::wstring& InContent, int32_t InHeadIndex,
                                         int32_t InContentLength, const std::wstring& InOperation)
    : Content(InContent), HeadIndex(InHeadIndex), ContentLength(InContentLength), Operation(InOperation)
{
    AppendOperation(Message, Operation);
    // Both values must be non-negative to appear; a negative value in either drops the pair.
    if (HeadIndex >= 0 && ContentLength >= 0)
    {
        Message.append(L" Head Index: ").append(std::to_wstring(HeadIndex));
        Message.append(L" Content Length: ").append(std::to_wstring(ContentLength));
    }
    AppendContent(Message, L" Parser Content: ", Content);
    Result.Message = std::move(Message);
    Result.Code = 2;
}

// Same layout as BuildCsParsingHelperException, with the labels Position and Code Content.
RequorifyCodeBuilderException::RequorifyCodeBuilderException(std::wstring Message, const std::wstring& InContent,
                                                             const std::wstring& InOperation, int32_t InPosition)
    : Content(InContent), Operation(InOperation), Position(InPosition)
{
    AppendOperation(Message, Operation);
    AppendPosition(Message, L" Position: ", Position);
    AppendContent(Message, L" Code Content: ", Content);
    Result.Message = std::move(Message);
    Result.Code = 2;
}

// Carries no numbers: only the operation and the quoted source are added.
StringUtilitiesException::StringUtilitiesException(std::wstring Message, const std::wstring& InSource,
                                                   const std::wstring& InOperation)
    : Source(InSource), Operation(InOperation)
{
    AppendOperation(Message, Operation);
    AppendContent(Message, L" Source String: ", Source);
    Result.Message = std::move(Message);
    Result.Code = 2;
}

QUORIFY_DEFINE_TO_RESULTS(QRFY_FStringException)
QUORIFY_DEFINE_TO_RESULTS(BuildCsParsingHelperException)
QUORIFY_DEFINE_TO_RESULTS(ParserBaseException)
QUORIFY_DEFINE_TO_RESULTS(RequorifyCodeBuilderException)
QUORIFY_DEFINE_TO_RESULTS(StringUtilitiesException)
} // namespace Quorify
