/*
 * Checks the core's exception classes and the helpers that throw them. Every plain class derives
 * from QuorifyCoreException, carries result code 2, and gives its wide message to what() as UTF-8.
 * Diagnostic classes append labelled parts to the message only when those parts hold something,
 * and they cut long content at 100 characters. ReportAndThrow formats printf-style before
 * throwing. WrapStringFailures turns a failing string call into the given class and lets other
 * exceptions through.
 */
#include "Foundation/ReportAndThrow.h"
#include "QuorifyCoreExceptions.h"
#include "QuorifyDiagnosticExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Holds one class to the shared contract. An empty message reports a fixed what() text, code 2 and
// an empty message. A message with é and an emoji comes back from what() in their two- and
// four-byte UTF-8 forms. Copies and moves keep the message, and the class can be caught as
// std::exception.
template <typename ExceptionType>
void ExpectPlainClass(const char* Name)
{
    static_assert(std::is_base_of_v<QuorifyCoreException, ExceptionType>);
    const ExceptionType Empty(L"");
    EXPECT_STREQ(Empty.what(), "Quorify Unknown exception") << Name;
    EXPECT_EQ(Empty.ToResults().Code, 2u) << Name;
    EXPECT_TRUE(Empty.ToResults().Message.empty()) << Name;

    ExceptionType Error(L"Caf\u00e9 \U0001F600 failed");
    EXPECT_STREQ(Error.what(), "Caf\xC3\xA9 \xF0\x9F\x98\x80 failed") << Name;
    const ExceptionType Copy(Error);
    const ExceptionType Moved(std::move(Error));
    EXPECT_EQ(Copy.ToResults().Message, L"Caf\u00e9 \U0001F600 failed") << Name;
    EXPECT_EQ(Moved.ToResults().Message, Copy.ToResults().Message) << Name;

    try
    {
        throw ExceptionType(L"caught as a standard exception");
    }
    catch (const std::exception& Caught)
    {
        EXPECT_STREQ(Caught.what(), "caught as a standard exception") << Name;
    }
}

template <typename... Types>
void ExpectPlainClasses(const std::vector<const char*>& Names)
{
    // The comma fold below runs the check for each type from left to right, so Index walks Names
    // in step. Names needs at least one entry per type.
    std::size_t Index = 0;
    (ExpectPlainClass<Types>(Names[Index++]), ...);
}

// Runs Body and answers the message of the QuorifyCoreException it throws.
std::wstring MessageOf(const std::function<void()>& Body)
{
    // An exception that is not a QuorifyCoreException passes straight through. A body that throws
    // nothing gives the text <nothing thrown>, which no case expects.
    try
    {
        Body();
    }
    catch (const QuorifyCoreException& Error)
    {
        return Error.ToResults().Message;
    }
    return L"<nothing thrown>";
}
} // namespace

TEST(ExceptionTest, EveryPlainClassCarriesCodeTwoAndAUtf8What)
{
    // The names follow the types in the same order, since each failure is labelled by position.
    ExpectPlainClasses<BlueprintConversionContextException, BlueprintGraphUtilitiesException,
                       BlueprintPostProcessorException, BlueprintUtilitiesException, CPPParserException,
                       CodeBuilderException, ContextHelperException, ConversionContextManagerException,
                       EnumConversionContextException, FieldConversionContextException,
                       FunctionConversionContextException, MinidumpUtilitiesException, ModuleUtilitiesException,
                       PinLinkTrackerException, QuorifyCoreImplException, QuorifyCoreSettingsException,
                       ReferenceUpdaterException, StructConversionContextException, TypeDependencyInfoException,
                       UObjectUtilitiesException, QCInternal::QuorifyCoreInternalException>(
        {"BlueprintConversionContextException", "BlueprintGraphUtilitiesException", "BlueprintPostProcessorException",
         "BlueprintUtilitiesException", "CPPParserException", "CodeBuilderException", "ContextHelperException",
         "ConversionContextManagerException", "EnumConversionContextException", "FieldConversionContextException",
         "FunctionConversionContextException", "MinidumpUtilitiesException", "ModuleUtilitiesException",
         "PinLinkTrackerException", "QuorifyCoreImplException", "QuorifyCoreSettingsException",
         "ReferenceUpdaterException", "StructConversionContextException", "TypeDependencyInfoException",
         "UObjectUtilitiesException", "QuorifyCoreInternalException"});
}

TEST(ExceptionTest, WhatReusesItsTextAndFollowsTheMessage)
{
    const CodeBuilderException Error(L"first");
    // The pointer is kept so that the second call can be compared by address, not by text.
    const char* First = Error.what();
    EXPECT_STREQ(First, "first");
    EXPECT_EQ(Error.what(), First) << "the cached text is rewritten in place";
}

TEST(ExceptionTest, DiagnosticMessagesAddOnlyTheParts)
{
    const std::wstring Hundred(100, L'x');
    const std::wstring Long = Hundred + L"y";
    struct Case
    {
        const char* Name;
        std::wstring Actual;
        std::wstring Expected;
    };
    // Requested index and actual length appear together in the row that has content, and a count
    // appears only when it is nonzero. Content of exactly 100 characters stays whole, while 101
    // characters are cut to the first 100 plus an ellipsis. A position of -1 hides a build-rules
    // position, a negative position hides a requorify one, and a head index of -1 hides both head
    // and length. Empty operations and contents are left out.
    const Case Cases[] = {
        {"string, nothing to add", QRFY_FStringException(L"M", L"", L"", 0, 0, 0).ToResults().Message, L"M"},
        {"string, index 0 and length 5", QRFY_FStringException(L"M", L"Op", L"abcde", 0, 5, 0).ToResults().Message,
         L"M Operation: Op String Content: \"abcde\" Requested Index: 0 Actual Length: 5"},
        {"string, count only", QRFY_FStringException(L"M", L"", L"", 0, 0, 7).ToResults().Message,
         L"M Requested Count: 7"},
        {"string, exactly 100", QRFY_FStringException(L"M", L"", Hundred, 0, 0, 0).ToResults().Message,
         L"M String Content: \"" + Hundred + L"\""},
        {"string, 101 cut", QRFY_FStringException(L"M", L"", Long, 0, 0, 0).ToResults().Message,
         L"M String Content: \"" + Hundred + L"...\""},
        {"build rules, position 0", BuildCsParsingHelperException(L"M", L"deps", L"Parse", 0).ToResults().Message,
         L"M Operation: Parse Parse Position: 0 Parse Content: \"deps\""},
        {"build rules, no position", BuildCsParsingHelperException(L"M", L"", L"", -1).ToResults().Message, L"M"},
        {"requorify", RequorifyCodeBuilderException(L"M", Long, L"Insert", 12).ToResults().Message,
         L"M Operation: Insert Position: 12 Code Content: \"" + Hundred + L"...\""},
        {"requorify, negative position", RequorifyCodeBuilderException(L"M", L"", L"Insert", -3).ToResults().Message,
         L"M Operation: Insert"},
        {"parser", ParserBaseException(L"M", L"class A", 3, 7, L"Seek").ToResults().Message,
         L"M Operation: Seek Head Index: 3 Content Length: 7 Parser Content: \"class A\""},
        {"parser, head -1", ParserBaseException(L"M", L"class A", -1, 7, L"").ToResults().Message,
         L"M Parser Content: \"class A\""},
        {"parser, length -1", ParserBaseException(L"M", L"", 0, -1, L"").ToResults().Message, L"M"},
        {"string utilities", StringUtilitiesException(L"M", L"src", L"Join").ToResults().Message,
         L"M Operation: Join Source String: \"src\""},
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(Row.Actual, Row.Expected) << Row.Name;
    }
    // GetOperation answers the operation alone, without the appended parts.
    EXPECT_EQ(QRFY_FStringException(L"M", L"Op", L"", 0, 0, 0).GetOperation(), L"Op");
    // Diagnostic classes carry the same code 2 as the plain ones.
    EXPECT_EQ(ParserBaseException(L"M", L"", 0, 0, L"").ToResults().Code, 2u);
}

TEST(ExceptionTest, ReportAndThrowFormatsTheMessageAndThrowsTheClass)
{
    EXPECT_EQ(MessageOf([] { ReportAndThrow<CodeBuilderException>(L"(1) Could not find class declaration"); }),
              L"(1) Could not find class declaration");
    // The format is applied once: %d takes 5, %% becomes %, and the %s inside the argument text is
    // copied as it stands.
    EXPECT_EQ(MessageOf([] { ReportAndThrow<ModuleUtilitiesException>(L"Object %s is %d%%", L"100%s", 5); }),
              L"Object 100%s is 5%");
    EXPECT_THROW(ReportAndThrow<QuorifyCoreImplException>(L"x"), QuorifyCoreImplException);
    EXPECT_EQ(MessageOf([] {
                  // Arguments after the message reach the class's constructor in its own order:
                  // content, head index, content length, operation.
                  ReportAndThrowDiagnostic<ParserBaseException>(L"(0) Expected", std::wstring(L"text"), 1, 4,
                                                                std::wstring(L"Expect"));
              }),
              L"(0) Expected Operation: Expect Head Index: 1 Content Length: 4 Parser Content: \"text\"");
}

TEST(ExceptionTest, StringFailuresBecomeTheComponentsClass)
{
    const QRFY_FString Text(L"abc");
    try
    {
        // Mid(7, 1) on a three-character string fails. The message joins the given prefix, the
        // function name and the failing operation, Mid.
        WrapStringFailures<ContextHelperException>(L"String access error",
                                                   L"Quorify::ContextHelpers::ParseContainerDefaultValue",
                                                   [&] { return Text.Mid(7, 1); });
        FAIL() << "Mid past the end must throw";
    }
    catch (const ContextHelperException& Error)
    {
        EXPECT_EQ(Error.ToResults().Message,
                  L"String access error in Quorify::ContextHelpers::ParseContainerDefaultValue: Mid");
    }

    // When the call succeeds, its result is returned unchanged.
    const QRFY_FString Part = WrapStringFailures<ContextHelperException>(
        L"String access error", L"Quorify::ContextHelpers::ParseContainerDefaultValue", [&] { return Text.Mid(1, 1); });
    EXPECT_EQ(Part.GetData(), L"b");
    EXPECT_THROW(WrapStringFailures<ContextHelperException>(L"Other", L"F", [] { throw CodeBuilderException(L"x"); }),
                 CodeBuilderException)
        << "other exceptions pass through";
}
