/*
 * Tests that CodeBuilder's Struct and Interface emitters produce the expected declaration text and
 * record the right includes, forward declarations, dependency modules and module path. The helpers
 * build fixed argument records, and TypeText runs one emitter on a builder, then reads that type's
 * code back from EmittedTypes by the record's name. Settings() is shared state: a change made with
 * it in a test also applies to every later emission in that test.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// A struct with an engine parent and two properties, one with a default value ("0") and one
// without, so that both member forms appear in the output.
CodeBuilder::StructArgs ItemRow()
{
    CodeBuilder::StructArgs Args;
    Args.Name = QRFY_FString(L"FItemRow");
    Args.ModuleName = QRFY_FString(L"Shop");
    Args.ModulePath = QRFY_FString(L"/P/Source/Shop/Shop.Build.cs");
    Args.ParentName = QRFY_FString(L"FTableRowBase");
    // The parent's dependency supplies the header include and the "Engine" dependency module that
    // the first struct test expects.
    Args.ParentDependency =
        Dependency(L"Engine", L"Engine/DataTable.h", L"FTableRowBase", ETypeDependencyKind::Struct);
    Args.Properties.Add(Property(L"Price", L"int32", L"0"));
    Args.Properties.Add(Property(L"Label", L"FString"));
    return Args;
}

// An interface with two BlueprintCallable functions, one with a float parameter and one with none.
CodeBuilder::InterfaceArgs Damageable()
{
    CodeBuilder::InterfaceArgs Args;
    Args.Name = QRFY_FString(L"UDamageable");
    Args.ModulePath = QRFY_FString(L"/P/Source/Game/Game.Build.cs");
    Args.Functions.Add(Function(L"TakeHit", {L"BlueprintCallable"}));
    Args.Functions[0].Parameters.Add(Parameter(L"Damage", L"float"));
    Args.Functions.Add(Function(L"IsDead", {L"BlueprintCallable"}));
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerInterface = &Args;
    }
    return Args;
}

// The builder is passed in rather than created here, so the caller can inspect its includes and
// modules after the emission.
template <typename Args, typename Emit>
std::wstring TypeText(const Args& Record, Emit&& Run, CodeBuilder& Builder)
{
    Run(Builder, Record);
    return Builder.EmittedTypes[Record.Name].GetCode().GetData();
}

void ExpectStartsWith(const std::wstring& Text, const std::wstring& Start)
{
    EXPECT_TRUE(Text.starts_with(Start)) << Text;
}

// A fresh builder for each call, so includes and emitted types from an earlier emission do not
// carry over.
std::wstring StructText(const CodeBuilder::StructArgs& Args)
{
    CodeBuilder Builder;
    return TypeText(Args, [](CodeBuilder& B, const CodeBuilder::StructArgs& A) { B.Struct(A); }, Builder);
}
} // namespace

TEST(StructEmission, ExportedStructWithParentAndMembers)
{
    // With one blank line between properties, the blank line appears only before the second
    // UPROPERTY, not before the first.
    Settings().SetNewLinesBetweenProperties(1);
    CodeBuilder Builder;
    const std::wstring Text =
        TypeText(ItemRow(), [](CodeBuilder& B, const CodeBuilder::StructArgs& A) { B.Struct(A); }, Builder);
    EXPECT_EQ(Text, L"USTRUCT(BlueprintType, meta = (QUORIFIED))\n"
                    L"struct SHOP_API FItemRow : public FTableRowBase\n{\n\tGENERATED_BODY()\n\n"
                    L"\tUPROPERTY(meta = (QUORIFIED))\n\tint32 Price = 0;\n"
                    L"\n\tUPROPERTY(meta = (QUORIFIED))\n\tFString Label;\n};");
    EXPECT_EQ(Elements(Builder.HeaderIncludes), (std::vector<std::wstring>{L"Engine/DataTable.h"}));
    EXPECT_TRUE(Builder.ForwardDeclarations.empty());
    EXPECT_EQ(Elements(Builder.DependencyModules), (std::vector<std::wstring>{L"Engine"}));
    EXPECT_EQ(Builder.ModulePath.GetData(), L"/P/Source/Shop/Shop.Build.cs");
}

TEST(StructEmission, ParentsAndTooltips)
{
    CodeBuilder::StructArgs Plain = ItemRow();
    // Without a parent or properties, the struct has no base clause and its body holds only
    // GENERATED_BODY().
    Plain.ParentName = QRFY_FString();
    Plain.ParentDependency = ParameterDependency();
    Plain.Properties = QRFY_TArray<CodeBuilder::PropertyArgs>();
    EXPECT_EQ(StructText(Plain), L"USTRUCT(BlueprintType, meta = (QUORIFIED))\nstruct SHOP_API FItemRow\n{\n"
                                 L"\tGENERATED_BODY()\n};");

    // A parent generated into the same file: the base clause without an include.
    CodeBuilder::StructArgs SameFile = Plain;
    SameFile.ParentName = QRFY_FString(L"FBaseRow");
    // The dependency has an empty header path, so the base clause is written but no header include
    // is added.
    SameFile.ParentDependency = Dependency(L"Shop", L"", L"FBaseRow", ETypeDependencyKind::Struct);
    CodeBuilder Builder;
    Builder.Struct(SameFile);
    EXPECT_TRUE(Builder.HeaderIncludes.empty());
    // Find returns -1 when the text is absent.
    EXPECT_NE(Builder.EmittedTypes[SameFile.Name].Declaration.Find(L"FItemRow : public FBaseRow\n", 0, 0, 0), -1);

    // The tooltip is the asset's raw text: escaped as metadata, kept inside its comment otherwise.
    CodeBuilder::StructArgs WithToolTip = Plain;
    WithToolTip.Tooltip = QRFY_FString(L"An \"item\" row */ of\nthe shop");
    ExpectStartsWith(StructText(WithToolTip), L"/* An \"item\" row * / of\n the shop */\nUSTRUCT(");
    // Style 0 moves the tooltip into the metadata: quotes are backslash-escaped and the line break
    // becomes a space.
    Settings().SetToolTipCommentStyle(0);
    ExpectStartsWith(StructText(WithToolTip), L"USTRUCT(BlueprintType, meta = (ToolTip=\"An \\\"item\\\" row */ of the shop\", QUORIFIED))\nstruct ");

    // With an empty tag and no tooltip, the struct's meta clause is left out entirely.
    Settings().SetQuorifiedTag(L"");
    ExpectStartsWith(StructText(Plain), L"USTRUCT(BlueprintType)");
}

TEST(InterfaceEmission, InterfacePairWithNativeEventFunctions)
{
    CodeBuilder Builder;
    const std::wstring Text =
        TypeText(Damageable(), [](CodeBuilder& B, const CodeBuilder::InterfaceArgs& A) { B.Interface(A); }, Builder);
    // Each function gains BlueprintNativeEvent before its own specifiers, and a second class named
    // with "I" in place of "U" holds them.
    EXPECT_EQ(Text, L"UINTERFACE(MinimalAPI, BlueprintType, meta = (QUORIFIED))\n"
                    L"class UDamageable : public UInterface\n{\n\tGENERATED_BODY()\n};\n\n"
                    L"class IDamageable\n{\n\tGENERATED_BODY()\n\npublic:\n"
                    L"\tUFUNCTION(BlueprintNativeEvent, BlueprintCallable, meta = (QUORIFIED))\n"
                    L"\tvoid TakeHit(float Damage);\n"
                    L"\tUFUNCTION(BlueprintNativeEvent, BlueprintCallable, meta = (QUORIFIED))\n"
                    L"\tvoid IsDead();\n};");
    EXPECT_TRUE(Builder.SourceCode.IsEmpty());
    EXPECT_EQ(Builder.ModulePath.GetData(), L"/P/Source/Game/Game.Build.cs");
}

TEST(InterfaceEmission, TheTooltipIsAlwaysEscapedMetadata)
{
    CodeBuilder::InterfaceArgs Args = Damageable();
    Args.Functions = QRFY_TArray<CodeBuilder::FunctionArgs>();
    // A line break between words stays a word break.
    Args.Tooltip = QRFY_FString(L"Can be\r\n\"hit\"");
    const auto Emit = [](CodeBuilder& B, const CodeBuilder::InterfaceArgs& A) { B.Interface(A); };
    CodeBuilder First;
    ExpectStartsWith(TypeText(Args, Emit, First), L"UINTERFACE(MinimalAPI, BlueprintType, meta = (ToolTip=\"Can be \\\"hit\\\"\", QUORIFIED))\n");

    Settings().SetQuorifiedTag(L"");
    Args.Tooltip = QRFY_FString();
    CodeBuilder Second;
    // Unlike the struct at 104, the interface keeps an empty "meta = ()" clause.
    ExpectStartsWith(TypeText(Args, Emit, Second), L"UINTERFACE(MinimalAPI, BlueprintType, meta = ())\n");
}

TEST(InterfaceEmission, FunctionsAfterTheFirstAreSeparatedByTheirBlankLines)
{
    // The blank line is written only between functions, so it follows TakeHit and none comes after
    // "public:".
    Settings().SetNewLinesBetweenFunctions(1);
    CodeBuilder Builder;
    const std::wstring Text =
        TypeText(Damageable(), [](CodeBuilder& B, const CodeBuilder::InterfaceArgs& A) { B.Interface(A); }, Builder);
    EXPECT_NE(Text.find(L"public:\n\tUFUNCTION(BlueprintNativeEvent, BlueprintCallable, meta = (QUORIFIED))\n"
                        L"\tvoid TakeHit(float Damage);\n\n\tUFUNCTION("),
              std::wstring::npos)
        << Text;
}
