/*
 * Exercises the wide printf wrappers QRFY_FString::Printf, PrintfRuntimeFormat and Appendf, along
 * with StringUtilities::Printf. Lengths straddle the 1023-character local buffer and the first
 * heap buffer to show that output is never cut short, arguments are never parsed as formats, and
 * conversions follow the listed conventions. A format built at run time is checked against its
 * arguments and throws QRFY_FStringException, naming the reason, the operation and the quoted
 * format. Armed host allocation failures show two things: a formatting error that is not about
 * space stops before any heap buffer is asked for, and a failed heap buffer gives empty text that
 * a later call recovers from.
 */
#include "QRFY_FString.h"
#include "QuorifyDiagnosticExceptions.h"
#include "StringUtilities.h"
#include "Support/ErrorMessage.h"
#include "Support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

using namespace Quorify;

namespace
{
enum class EKind : int32_t
{
    Struct = 1
};

// Cycles a..z so that any character that is dropped, repeated or shifted changes the comparison.
std::wstring Filled(std::size_t Length)
{
    std::wstring Out;
    for (std::size_t Index = 0; Index < Length; ++Index)
    {
        Out.push_back(static_cast<wchar_t>(L'a' + Index % 26));
    }
    return Out;
}
} // namespace

// Results around the local buffer (1023 characters fit, 1024 do not) and the heap buffers.
TEST(PrintfTest, WideTextIsCompleteAtEveryLength)
{
    // 1022, 1023 and 1024 sit on the local buffer limit. 2047 and 2048 sit around the first heap
    // buffer of 2048 wide characters, and 5000 needs more than that.
    for (const std::size_t Length : {1u, 1022u, 1023u, 1024u, 2047u, 2048u, 5000u})
    {
        const std::wstring Text = Filled(Length);
        EXPECT_EQ(QRFY_FString::Printf(L"%s", Text.c_str()).GetData(), Text) << Length;
        EXPECT_EQ(QRFY_FString::Printf(L"%ls", Text.c_str()).GetData(), Text) << Length;
        EXPECT_EQ(StringUtilities::Printf(L"%s", Text.c_str()), Text) << Length;

        // The same length made of format text and an argument.
        const std::wstring Head = Text.substr(0, Length / 2);
        // Splitting at Length / 2 puts half the text into the format itself. For example, Length 5
        // gives a 2-character head before "%s" and a 3-character tail passed as the argument.
        const std::wstring Tail = Text.substr(Length / 2);
        EXPECT_EQ(QRFY_FString::PrintfRuntimeFormat((Head + L"%s").c_str(), Tail.c_str()).GetData(), Text) << Length;

        QRFY_FString Appended(L">");
        // Appendf returns the string, so calls chain. The second call has a format with no
        // conversions and no arguments.
        Appended.Appendf(L"%s", Text.c_str()).Appendf(L"<");
        EXPECT_EQ(Appended.GetData(), L">" + Text + L"<") << Length;
    }
}

TEST(PrintfTest, ArgumentsAreNeverReadAsFormats)
{
    // The text holds conversion specifiers, including %n and a doubled %. Passed as a %s argument,
    // it must come out verbatim and consume no further arguments.
    const QRFY_FString Hostile(L"100%s %d %n %%");
    EXPECT_EQ(QRFY_FString::Printf(L"%s", *Hostile).GetData(), L"100%s %d %n %%");
    EXPECT_EQ(QRFY_FString::Printf(L"[%s|%ls]", *Hostile, L"%").GetData(), L"[100%s %d %n %%|%]");
    QRFY_FString Line;
    Line.Appendf(L"%s", *Hostile);
    EXPECT_EQ(Line.GetData(), L"100%s %d %n %%");
}

TEST(PrintfTest, ConversionsFollowTheCoreConventions)
{
    struct Case
    {
        QRFY_FString Actual;
        const wchar_t* Expected;
    };
    // %d with a 64-bit argument keeps only the low 32 bits: 0x100000005 gives 5 and 0xFFFFFFFF
    // gives -1. An enum class prints its underlying value, %s and %ls both take wide text, and a
    // null %s prints "(null)". %.2f of 2.675 gives 2.67 because the nearest double lies just below
    // 2.675.
    const Case Cases[] = {
        {QRFY_FString::Printf(L"%%s"), L"%s"},
        {QRFY_FString::Printf(L"%%%s%%", L"x"), L"%x%"},
        {QRFY_FString::Printf(L"100%%"), L"100%"},
        {QRFY_FString::Printf(L"%d", 42), L"42"},
        {QRFY_FString::Printf(L"%d", int64_t{0x100000005}), L"5"},
        {QRFY_FString::Printf(L"%d", int64_t{0xFFFFFFFF}), L"-1"},
        {QRFY_FString::Printf(L"%d", uint64_t{3}), L"3"},
        {QRFY_FString::Printf(L"%d", EKind::Struct), L"1"},
        {QRFY_FString::Printf(L"%d", -7), L"-7"},
        {QRFY_FString::Printf(L"%03d|%-3d|", 7, 7), L"007|7  |"},
        {QRFY_FString::Printf(L"%llu", UINT64_MAX), L"18446744073709551615"},
        {QRFY_FString::Printf(L"%lld", INT64_MIN), L"-9223372036854775808"},
        {QRFY_FString::Printf(L"%u", -1), L"4294967295"},
        {QRFY_FString::Printf(L"%x", 255), L"ff"},
        {QRFY_FString::Printf(L"%f", 100.0), L"100.000000"},
        {QRFY_FString::Printf(L"%f", 0.1234567), L"0.123457"},
        {QRFY_FString::Printf(L"%f", 1.0f), L"1.000000"},
        {QRFY_FString::Printf(L"%.2f", 2.675), L"2.67"},
        {QRFY_FString::Printf(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
        {QRFY_FString::Printf(L"%s=%d", L"Count", 3), L"Count=3"},
        {QRFY_FString::Printf(L"\u00e9\U0001F600%s", L"\u00fc"), L"\u00e9\U0001F600\u00fc"},
    };
    for (const Case& Row : Cases)
    {
        EXPECT_EQ(Row.Actual.GetData(), Row.Expected);
    }
}

// A literal format that does not match its arguments does not compile (CompileCheck.PlantedFormatMismatchFails).
// A format made at run time is checked when called: a mismatch throws with the format and the problem named,
// instead of giving less text or reading arguments that are not there.
TEST(PrintfTest, RuntimeFormatsThatDoNotMatchTheirArgumentsThrow)
{
    // Every message begins with this prefix followed by one specific reason. The loop checks the
    // reason as a prefix, then looks for the operation name and the quoted format anywhere in the
    // message.
    const std::wstring Mismatch = L"Format text does not match its arguments: ";
    const std::wstring Kind = Mismatch + L"a conversion is given an argument of another kind.";
    const std::wstring Short = Mismatch + L"a conversion has no argument left for it.";
    const std::wstring Surplus = Mismatch + L"arguments are left over after the last conversion.";
    const std::wstring Unsupported = Mismatch + L"it uses a conversion the core does not write.";
    struct Case
    {
        std::wstring Format;
        std::function<QRFY_FString(const wchar_t*)> Call;
        std::wstring Why;
    };
    // Int supplies one int. That is the wrong kind for %s and %f, too few for "%d %d", and one too
    // many for "plain".
    const auto Int = [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, 5); };
    // Width given by "*", the %n conversion, a length modifier on %f and a lone trailing "%" are
    // all refused as unsupported rather than as mismatched.
    const Case Cases[] = {
        {L"%s", Int, Kind},
        {L"%d", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, L"text"); }, Kind},
        {L"%f", Int, Kind},
        {L"%hf", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, 1.0); }, Unsupported},
        {L"%d %d", Int, Short},
        {L"static %s void %s();", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, L"T"); },
         Short},
        {L"%d", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, 1, 2); }, Surplus},
        {L"plain", Int, Surplus},
        {L"%n", Int, Unsupported},
        {L"%*d", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format, 5, 5); }, Unsupported},
        {L"trailing %", [](const wchar_t* Format) { return QRFY_FString::PrintfRuntimeFormat(Format); }, Unsupported},
    };
    for (const Case& Row : Cases)
    {
        const std::wstring Message = ErrorMessageOf<QRFY_FStringException>([&] { Row.Call(Row.Format.c_str()); });
        // rfind with position 0 returns 0 only when the message starts with Why.
        EXPECT_EQ(Message.rfind(Row.Why, 0), 0u) << Message;
        EXPECT_NE(Message.find(L"Operation: PrintfRuntimeFormat"), std::wstring::npos) << Message;
        EXPECT_NE(Message.find(L"\"" + Row.Format + L"\""), std::wstring::npos) << Message;
    }
    // A null format is refused with its own reason before any argument is looked at.
    EXPECT_EQ(ErrorMessageOf<QRFY_FStringException>([] {
                  QRFY_FString::PrintfRuntimeFormat(nullptr);
              }).rfind(Mismatch + L"the format is null.", 0),
              0u);

    // A runtime format that matches gives the same text as a literal one.
    const std::wstring Format = L"%s = %d;%f|%llu";
    // A runtime format that matches its arguments must produce exactly the text the
    // compile-checked literal form produces.
    EXPECT_EQ(QRFY_FString::PrintfRuntimeFormat(Format.c_str(), L"Count", 3, 0.5, uint64_t{7}),
              QRFY_FString::Printf(L"%s = %d;%f|%llu", L"Count", 3, 0.5, uint64_t{7}));
}

// A failure other than a too small buffer ends the attempt at once, without growing.
TEST(PrintfTest, OtherFormattingFailuresStopWithoutGrowing)
{
    // Armed for the first heap buffer: it must never be asked for.
    FailNextHostAllocations(1, 2048 * sizeof(wchar_t));
    // A width of 2147483648 is one past the largest int, so formatting fails for a reason other
    // than space. The one armed failure is still pending afterwards, which shows no heap buffer
    // was requested.
    EXPECT_TRUE(QRFY_FString::Printf(L"%2147483648d", 1).IsEmpty());
    EXPECT_EQ(PendingHostAllocationFailures(), 1u);
}

TEST(PrintfTest, NoMemoryForTheHeapBufferGivesAnEmptyText)
{
    const std::wstring Text = Filled(3000);
    // 3000 characters overflow the local buffer, so the first heap request of 2048 wide characters
    // meets the armed failure. A pending count of 0 shows that request was made, and the repeated
    // call shows the next attempt succeeds.
    FailNextHostAllocations(1, 2048 * sizeof(wchar_t));
    EXPECT_TRUE(QRFY_FString::Printf(L"%s", Text.c_str()).IsEmpty());
    EXPECT_EQ(PendingHostAllocationFailures(), 0u);
    EXPECT_EQ(QRFY_FString::Printf(L"%s", Text.c_str()).GetData(), Text);
}
