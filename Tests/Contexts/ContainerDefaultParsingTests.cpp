#include "Contexts/ContextHelpers.h"

#include "DefaultValueTestSupport.h"

using namespace Quorify;
using DefaultValueTests::ErrorOf;

namespace
{
using Groups = std::vector<std::wstring>;

// Every group the parser hands out when each callback carries on.
Groups GroupsOf(const std::wstring& Text)
{
    Groups Seen;
    ContextHelpers::ParseContainerDefaultValue(QRFY_FString(Text), [&](const QRFY_FString& Group) {
        Seen.push_back(Group.GetData());
        return ContextHelpers::EParseCallbackResult::Continue;
    });
    return Seen;
}

class ContainerDefaultParsing : public ProjectFixture
{
};
} // namespace

TEST_F(ContainerDefaultParsing, GroupsQuotesAndEscapes)
{
    const std::vector<std::pair<std::wstring, Groups>> Cases{
        {L"", {}},
        {L"(A=1,B=2),(A=3,B=4)", {L"(A=1,B=2)", L"(A=3,B=4)"}},
        {L"((1,2),(3,4))", {L"((1,2),(3,4))"}},
        // Parentheses and commas inside strings do not count.
        {L"(\"a)b\",1),(2,3)", {L"(\"a)b\",1)", L"(2,3)"}},
        {L"(\"a\\\"b)\",1)", {L"(\"a\\\"b)\",1)"}},
        // An escaped backslash escapes nothing: the quote after it ends the string, and the next group is found.
        {L"(\"a\\\\\",1),(\"b(\",2)", {L"(\"a\\\\\",1)", L"(\"b(\",2)"}},
        // Every other character at depth 0 is a group of its own; separating commas belong to none.
        {L"(1), (2)", {L"(1)", L" ", L"(2)"}},
        // An unclosed group at the end is dropped.
        {L"(1),(2", {L"(1)"}},
        // A ")" at depth 0 opens a group that lasts until the depth is back at 0.
        {L"(1))(2)", {L"(1)", L")(", L"2"}},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        EXPECT_EQ(GroupsOf(Text), Expected) << testing::PrintToString(Text);
    }
}

TEST_F(ContainerDefaultParsing, StopEndsTheWalk)
{
    int Calls = 0;
    ContextHelpers::ParseContainerDefaultValue(QRFY_FString(L"(1),(2),(3)"), [&](const QRFY_FString& Group) {
        ++Calls;
        EXPECT_EQ(Group.GetData(), L"(1)");
        return ContextHelpers::EParseCallbackResult::Stop;
    });
    EXPECT_EQ(Calls, 1);
}

TEST_F(ContainerDefaultParsing, BadStart)
{
    int Calls = 0;
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] {
                  ContextHelpers::ParseContainerDefaultValue(QRFY_FString(L"x(1)"), [&](const QRFY_FString&) {
                      ++Calls;
                      return ContextHelpers::EParseCallbackResult::Continue;
                  });
              }),
              L"Bad start to parsing value - expected '(' in "
              L"Quorify::ContextHelpers::ParseContainerDefaultValue::<lambda_1>::operator ()");
    EXPECT_EQ(Calls, 0);
}

TEST_F(ContainerDefaultParsing, CallbackFailuresPassThroughUnchanged)
{
    EXPECT_EQ(ErrorOf<StructConversionContextException>([] {
                  ContextHelpers::ParseContainerDefaultValue(QRFY_FString(L"(1)"), [](const QRFY_FString&) {
                      throw StructConversionContextException(L"from the callback");
                      return ContextHelpers::EParseCallbackResult::Continue;
                  });
              }),
              L"from the callback");
}

TEST_F(ContainerDefaultParsing, NsLocTextIsCompletedThroughItsClosingParenthesis)
{
    struct Case
    {
        std::wstring Text;
        std::wstring Value;
    };
    const std::vector<Case> Cases{
        {L"NSLOCTEXT(\"Ns\", \"K\", \"a, (b)\"),X=1", L"NSLOCTEXT(\"Ns\", \"K\", \"a, (b)\")"},
        {L"NSLOCTEXT(\"Ns\", \"K\", \"say \\\")\\\"\"),X=1", L"NSLOCTEXT(\"Ns\", \"K\", \"say \\\")\\\"\")"},
        // An escaped backslash ends with the string; the call ends at its parenthesis, not at the text's end.
        {L"NSLOCTEXT(\"Ns\", \"K\", \"C:\\\\\"),Y=(1)", L"NSLOCTEXT(\"Ns\", \"K\", \"C:\\\\\")"},
        // Without a closing parenthesis the rest of the text is taken.
        {L"NSLOCTEXT(\"Ns\", \"K\"", L"NSLOCTEXT(\"Ns\", \"K\""},
    };
    for (const Case& Row : Cases)
    {
        QRFY_FString Value(L"nslocTEXT");
        int32_t Index = 8;
        ContextHelpers::CompleteNsLocTextInline(Value, QRFY_FString(Row.Text), Index);
        EXPECT_EQ(Value.GetData(), L"nslocTEXT" + Row.Value.substr(9)) << testing::PrintToString(Row.Text);
        const int32_t Expected = Row.Value.back() == L')' ? static_cast<int32_t>(Row.Value.size()) - 1
                                                           : static_cast<int32_t>(Row.Text.size());
        EXPECT_EQ(Index, Expected) << testing::PrintToString(Row.Text);
    }
}

TEST_F(ContainerDefaultParsing, NsLocTextFailures)
{
    QRFY_FString Value(L"LOCTEXT");
    int32_t Index = 6;
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] {
                  ContextHelpers::CompleteNsLocTextInline(Value, QRFY_FString(L"LOCTEXT(\"K\", \"v\")"), Index);
              }),
              L"(1) Bad start to parsing value");
    EXPECT_EQ(Value.GetData(), L"LOCTEXT");
    EXPECT_EQ(Index, 6);

    // "NSLOCTEXT" ending the text: the string's own range failure passes through.
    Value = QRFY_FString(L"NSLOCTEXT");
    Index = 8;
    bool bStringFailure = false;
    try
    {
        ContextHelpers::CompleteNsLocTextInline(Value, QRFY_FString(L"NSLOCTEXT"), Index);
    }
    catch (const QRFY_FStringException&)
    {
        bStringFailure = true;
    }
    EXPECT_TRUE(bStringFailure);
}

TEST_F(ContainerDefaultParsing, VectorConstants)
{
    struct Case
    {
        const wchar_t* Type;
        const wchar_t* Text;
        bool bReplaced;
        const wchar_t* Result;
    };
    const Case Cases[] = {
        {L"FVector", L"0.0, 0.0, 0.0", true, L"FVector::ZeroVector"},
        {L"FVector", L"1.0, 1.0, 1.0", true, L"FVector::OneVector"},
        {L"FVector", L"0.000000001, 0.0, -0.0", true, L"FVector::ZeroVector"},
        {L"FVector", L"0.0, 1.0, 0.0", false, L"0.0, 1.0, 0.0"},
        {L"FVector", L"0.00001, 0, 0", false, L"0.00001, 0, 0"},
        {L"FVector", L"", true, L"FVector::ZeroVector"},
        // A part beyond single precision is a value the vector holds, but no constant; one below it is near zero. A
        // part that is no number stands for no constant either.
        {L"FRotator", L"0, 1e39, 0", false, L"0, 1e39, 0"},
        {L"FVector", L"-1e39, -1e39, -1e39", false, L"-1e39, -1e39, -1e39"},
        {L"FVector", L"1e-50, 0, 0", true, L"FVector::ZeroVector"},
        {L"FVector", L"abc, 0, 0", false, L"abc, 0, 0"},
        {L"FRotator", L"0,0,0", true, L"FRotator::ZeroRotator"},
        {L"FRotator", L"1.0, 1.0, 1.0", false, L"1.0, 1.0, 1.0"},
        {L"FQuat", L"0.0, 0.0, 0.0, 1.0", true, L"FQuat::Identity"},
        {L"FQuat", L"abc, 0, 0, 1", true, L"FQuat::Identity"},
        {L"FQuat", L"0, 0, 0, 0", false, L"0, 0, 0, 0"},
        // Fewer than four parts are no identity (and nothing past them is read).
        {L"FQuat", L"0, 0, 1", false, L"0, 0, 1"},
        {L"FQuat", L"", false, L""},
        {L"FTransform", L"0, 0, 0", false, L"0, 0, 0"},
        {L"fvector", L"0, 0, 0", false, L"0, 0, 0"},
    };
    for (const Case& Row : Cases)
    {
        QRFY_FString Text(Row.Text);
        EXPECT_EQ(ContextHelpers::FormatVectorDefaultValue(QRFY_FString(Row.Type), Text), Row.bReplaced)
            << testing::PrintToString(std::wstring(Row.Type) + L" " + Row.Text);
        EXPECT_EQ(Text.GetData(), Row.Result);
    }
}
