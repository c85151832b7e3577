#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
CodeBuilder::DelegateArgs OnHit()
{
    CodeBuilder::DelegateArgs Args;
    Args.Name = QRFY_FString(L"FOnHit");
    Args.Parameters.Add(Parameter(L"Damage", L"float"));
    Args.Parameters.Add(Parameter(L"Where", L"FVector", true, true));
    return Args;
}
} // namespace

TEST(DelegateEmission, FileScopeDeclarationsAreSeparatedFromEachOther)
{
    Settings().SetNewLinesBetweenProperties(1);
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.Delegate(OnHit(), 0, Type);
    CodeBuilder::DelegateArgs OnOpen;
    OnOpen.Name = QRFY_FString(L"FOnOpen");
    OnOpen.Metadata = Strings({L"ToolTip=\"Opened\""});
    Builder.Delegate(OnOpen, 1, Type);

    EXPECT_EQ(Builder.DelegateDeclarations.GetData(),
              L"UDELEGATE(meta = (QUORIFIED))\n"
              L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnHit, float, Damage, const FVector&, Where);\n"
              L"\nUDELEGATE(meta = (ToolTip=\"Opened\", QUORIFIED))\n"
              L"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpen);\n");
    EXPECT_TRUE(Type.IsEmpty());
}

TEST(DelegateEmission, InClassDeclarationsAreIndentedIntoThePropertySection)
{
    Settings().SetDeclareDelegatesInClass(true);
    Settings().SetNewLinesBetweenProperties(1);
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.Delegate(OnHit(), 1, Type);
    Builder.Delegate(OnHit(), 1, Type);

    const std::wstring One = L"\tUDELEGATE(meta = (QUORIFIED))\n"
                             L"\tDECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnHit, float, Damage, const FVector&, "
                             L"Where);\n";
    EXPECT_EQ(Type.ProtectedProperties.GetData(), One + One);
    EXPECT_TRUE(Builder.DelegateDeclarations.IsEmpty());
}

TEST(DelegateEmission, MacroSuffixNamesTheParameterCountAndAnEmptyTagDropsTheMetaLine)
{
    Settings().SetQuorifiedTag(L"");
    const struct
    {
        int Count;
        const wchar_t* Expected;
    } Cases[] = {
        {1, L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnX, int32, P0);\n"},
        {3, L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnX, int32, P0, int32, P1, int32, P2);\n"},
        {9, nullptr},
        {10, nullptr},
    };
    for (const auto& Case : Cases)
    {
        CodeBuilder::DelegateArgs Args;
        Args.Name = QRFY_FString(L"FOnX");
        for (int Index = 0; Index < Case.Count; ++Index)
        {
            Args.Parameters.Add(Parameter((L"P" + std::to_wstring(Index)).c_str(), L"int32"));
        }
        CodeBuilder Builder;
        CodeBuilder::EmittedType Type;
        Builder.Delegate(Args, 0, Type);
        const std::wstring Text = Builder.DelegateDeclarations.GetData();
        if (Case.Expected != nullptr)
        {
            EXPECT_EQ(Text, Case.Expected);
        }
        else
        {
            const std::wstring Suffix = Case.Count == 9 ? L"_NineParams(" : L"_TooMany(";
            EXPECT_EQ(Text.rfind(L"DECLARE_DYNAMIC_MULTICAST_DELEGATE" + Suffix + L"FOnX, int32, P0, ", 0), 0u)
                << Text;
        }
    }
}
