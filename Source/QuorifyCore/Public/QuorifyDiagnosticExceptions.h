#pragma once

#include "QuorifyCoreException.h"

#include <cstdint>
#include <string>

// Exceptions whose message carries the operation, the position and the first 100 characters
// of the text concerned after the given message. Raise them through ReportAndThrowDiagnostic
// (Foundation/ReportAndThrow.h).
namespace Quorify
{
// Checked operations of QRFY_FString. Message: the given one, then " Operation: " and the
// operation, " String Content: " and the quoted content, " Requested Index: " and
// " Actual Length: " when either is not 0, " Requested Count: " when it is not 0; each
// part only when it has something to say.
class QRFY_FStringException : public QuorifyCoreException
{
public:
    QRFY_FStringException(std::wstring Message, const std::wstring& Operation, const std::wstring& Content,
                          uint32_t RequestedIndex, uint32_t ActualLength, uint32_t RequestedCount);
    QRFY_FStringException(const QRFY_FStringException&) = default;
    QRFY_FStringException(QRFY_FStringException&&) noexcept = default;
    ~QRFY_FStringException() override = default;
    Results ToResults() const override;

    const std::wstring& GetOperation() const { return Operation; }

private:
    std::wstring Operation;
    std::wstring Content;
    uint32_t RequestedIndex = 0;
    uint32_t ActualLength = 0;
    uint32_t RequestedCount = 0;
};

// Build-rules file parser: " Operation: ", " Parse Position: " (position 0 or more),
// " Parse Content: ".
class BuildCsParsingHelperException : public QuorifyCoreException
{
public:
    BuildCsParsingHelperException(std::wstring Message, const std::wstring& Content, const std::wstring& Operation,
                                  int32_t Position);
    BuildCsParsingHelperException(const BuildCsParsingHelperException&) = default;
    BuildCsParsingHelperException(BuildCsParsingHelperException&&) noexcept = default;
    ~BuildCsParsingHelperException() override = default;
    Results ToResults() const override;

private:
    std::wstring Content;
    std::wstring Operation;
    int32_t Position = -1;
};

// Parser base of the source parsers: " Operation: ", " Head Index: " with " Content Length: "
// (both 0 or more), " Parser Content: ".
class ParserBaseException : public QuorifyCoreException
{
public:
    ParserBaseException(std::wstring Message, const std::wstring& Content, int32_t HeadIndex, int32_t ContentLength,
                        const std::wstring& Operation);
    ParserBaseException(const ParserBaseException&) = default;
    ParserBaseException(ParserBaseException&&) noexcept = default;
    ~ParserBaseException() override = default;
    Results ToResults() const override;

private:
    std::wstring Content;
    int32_t HeadIndex = -1;
    int32_t ContentLength = -1;
    std::wstring Operation;
};

// Merge into an existing native class: " Operation: ", " Position: " (0 or more),
// " Code Content: ".
class RequorifyCodeBuilderException : public QuorifyCoreException
{
public:
    RequorifyCodeBuilderException(std::wstring Message, const std::wstring& Content, const std::wstring& Operation,
                                  int32_t Position);
    RequorifyCodeBuilderException(const RequorifyCodeBuilderException&) = default;
    RequorifyCodeBuilderException(RequorifyCodeBuilderException&&) noexcept = default;
    ~RequorifyCodeBuilderException() override = default;
    Results ToResults() const override;

private:
    std::wstring Content;
    std::wstring Operation;
    int32_t Position = -1;
};

// String utilities (which clamp and never raise it): " Operation: ", " Source String: ".
class StringUtilitiesException : public QuorifyCoreException
{
public:
    StringUtilitiesException(std::wstring Message, const std::wstring& Source, const std::wstring& Operation);
    StringUtilitiesException(const StringUtilitiesException&) = default;
    StringUtilitiesException(StringUtilitiesException&&) noexcept = default;
    ~StringUtilitiesException() override = default;
    Results ToResults() const override;

private:
    std::wstring Source;
    std::wstring Operation;
};
} // namespace Quorify
