/*
 * Checks how CodeBuilder::FunctionDeclaration turns one FunctionArgs into declaration text: the
 * optional leading blank line, the tooltip comment, the UFUNCTION specifiers and meta, the
 * parameter and return types, and the includes, forward declarations and modules that parameter
 * dependencies add to the builder. Declare runs a fresh builder and joins the public, protected
 * and private sections, so most checks do not depend on where the access level puts the text. Some
 * tests change Settings() before declaring, and the expected text depends on it.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
std::wstring Declare(const CodeBuilder::FunctionArgs& Args, bool IsFirst = true)
{
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.FunctionDeclaration(Args, Type, IsFirst);
    // Joining all three sections lets a check ignore the access level; the test with Access 2
    // reads PrivateFunctions directly instead.
    return (Type.PublicFunctions + Type.ProtectedFunctions + Type.PrivateFunctions).GetData();
}
} // namespace

TEST(FunctionDeclaration, DeclarationWithSeparationTooltipCommentAndMacro)
{
    // With one new line between functions, a declaration that is not the first begins with a blank
    // line and the first does not.
    Settings().SetNewLinesBetweenFunctions(1);
    CodeBuilder::FunctionArgs Fire = Function(L"Fire", {L"BlueprintCallable"});
    Fire.Metadata = Strings({L"ToolTip=\"Shoots\""});
    Fire.Parameters.Add(Parameter(L"Power", L"float"));
    EXPECT_EQ(Declare(Fire, false), L"\n\t/* Shoots */\n\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n"
                                    L"\tvoid Fire(float Power);\n");
    EXPECT_EQ(Declare(Fire, true), L"\t/* Shoots */\n\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n"
                                   L"\tvoid Fire(float Power);\n");
}

TEST(FunctionDeclaration, NativeEventImplementationsOverrideWithoutAMacro)
{
    Settings().SetNewLinesBetweenFunctions(1);
    CodeBuilder::FunctionArgs Tick = Function(L"ReceiveTick_Implementation", {L"BlueprintCallable"});
    // With Kind 2 the expected text has no UFUNCTION line and ends in override, while the tooltip
    // stays a comment.
    Tick.Kind = 2;
    Tick.Metadata = Strings({L"ToolTip=\"Ticks\""});
    Tick.Parameters.Add(Parameter(L"DeltaSeconds", L"float"));
    EXPECT_EQ(Declare(Tick, false), L"\n\t/* Ticks */\n\tvoid ReceiveTick_Implementation(float DeltaSeconds) override;\n");

    // Its "_Deprecated" copy is an ordinary event again.
    Tick.IsDeprecatedCopy = true;
    // As a deprecated copy, declared first here, the UFUNCTION line comes back and override is
    // gone, while the name keeps its suffix.
    EXPECT_EQ(Declare(Tick), L"\t/* Ticks */\n\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n"
                             L"\tvoid ReceiveTick_Implementation(float DeltaSeconds);\n");
}

TEST(FunctionDeclaration, SpecifiersMetadataAndTooltipsByCase)
{
    CodeBuilder::InterfaceArgs Interface;
    CodeBuilder::FunctionArgs InInterface = Function(L"Open");
    // An owner interface alone adds BlueprintNativeEvent to the specifiers, as the first case
    // expects.
    InInterface.OwnerInterface = &Interface;
    CodeBuilder::FunctionArgs ConstUpper = Function(L"Get", {L"BlueprintPure", L"Const"});
    // Only Const with a capital C becomes the const qualifier. Lowercase const is dropped from the
    // specifiers and adds no qualifier.
    CodeBuilder::FunctionArgs ConstLower = Function(L"Get", {L"const"});
    CodeBuilder::FunctionArgs TwoToolTips = Function(L"Go");
    // Both tooltip spellings leave the meta, and the last one, Second, becomes the comment.
    TwoToolTips.Metadata = Strings({L"ToolTip=\"First\"", L"Keywords=\"go\"", L"Tooltip=\"Second\""});
    CodeBuilder::FunctionArgs RefTerms = Function(L"Set");
    // The names are joined with a comma and a space into one AutoCreateRefTerm entry. The
    // deprecated copy below writes none.
    RefTerms.AutoCreateRefTermNames = Strings({L"A", L"B"});
    CodeBuilder::FunctionArgs RefTermsOfCopy = RefTerms;
    RefTermsOfCopy.IsDeprecatedCopy = true;

    const struct
    {
        const CodeBuilder::FunctionArgs* Args;
        const wchar_t* Expected;
    } Cases[] = {
        {&InInterface, L"\tUFUNCTION(BlueprintNativeEvent, meta = (QUORIFIED))\n\tvoid Open();\n"},
        {&ConstUpper, L"\tUFUNCTION(BlueprintPure, meta = (QUORIFIED))\n\tvoid Get() const;\n"},
        {&ConstLower, L"\tUFUNCTION(meta = (QUORIFIED))\n\tvoid Get();\n"},
        {&TwoToolTips, L"\t/* Second */\n\tUFUNCTION(meta = (Keywords=\"go\", QUORIFIED))\n\tvoid Go();\n"},
        {&RefTerms, L"\tUFUNCTION(meta = (AutoCreateRefTerm = \"A, B\", QUORIFIED))\n\tvoid Set();\n"},
        {&RefTermsOfCopy, L"\tUFUNCTION(meta = (QUORIFIED))\n\tvoid Set();\n"},
    };
    // Each case goes through Declare with a fresh builder, so one case cannot affect another's
    // output.
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Declare(*Case.Args), Case.Expected);
    }

    // With style 0, all three entries stay in meta in their given order and no comment is written.
    Settings().SetToolTipCommentStyle(0);
    EXPECT_EQ(Declare(TwoToolTips),
              L"\tUFUNCTION(meta = (ToolTip=\"First\", Keywords=\"go\", Tooltip=\"Second\", QUORIFIED))\n\tvoid Go();\n");
    Settings().SetQuorifiedTag(L"");
    // With no tag, no specifiers and no metadata, the macro is left with empty parentheses.
    EXPECT_EQ(Declare(Function(L"Bare")), L"\tUFUNCTION()\n\tvoid Bare();\n");
}

TEST(FunctionDeclaration, ParametersAndReturnValueAreWrittenInFull)
{
    CodeBuilder::FunctionArgs Args = Function(L"Pick");
    // Access 2 puts the declaration in PrivateFunctions, and the public section stays empty.
    Args.Access = 2;
    // For Parameter's two flags, both set gives const T& and only the second gives T&, as the
    // expected text shows for the return value, Found and Name.
    Args.ReturnValue = Parameter(L"ReturnValue", L"FItem", true, true);
    CodeBuilder::FunctionParameterArgs Out = Parameter(L"Found", L"bool", false, true);
    // The specifiers are written in their order inside UPARAM, before the parameter type.
    Out.UParamSpecifiers = Strings({L"ref", L"DisplayName=\"Was Found\""});
    Args.Parameters.Add(Out);
    Args.Parameters.Add(Parameter(L"Name", L"FName", true, true));

    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.FunctionDeclaration(Args, Type, true);
    EXPECT_EQ(Type.PrivateFunctions.GetData(),
              L"\tUFUNCTION(meta = (QUORIFIED))\n"
              L"\tconst FItem& Pick(UPARAM(ref, DisplayName=\"Was Found\") bool& Found, const FName& Name);\n");
    EXPECT_TRUE(Type.PublicFunctions.IsEmpty());
}

TEST(FunctionDeclaration, ReferencesAreForwardDeclaredAndValuesIncluded)
{
    CodeBuilder::FunctionArgs Args = Function(L"Use");
    Args.ReturnValue = Parameter(L"ReturnValue", L"FResult");
    // The return value is by value, so its struct's header goes to HeaderIncludes.
    Args.ReturnValue->ParameterDependencies.Add(
        Dependency(L"Game", L"Results/Result.h", L"FResult", ETypeDependencyKind::Struct));
    CodeBuilder::FunctionParameterArgs ByReference = Parameter(L"Row", L"FRow", true, true);
    ByReference.ParameterDependencies.Add(Dependency(L"Engine", L"Engine/DataTable.h", L"FRow",
                                                     ETypeDependencyKind::Struct));
    CodeBuilder::FunctionParameterArgs Kind = Parameter(L"Kind", L"EKind", false, true);
    Kind.ParameterDependencies.Add(Dependency(L"Game", L"Kinds/Kind.h", L"EKind", ETypeDependencyKind::Enum));
    CodeBuilder::FunctionParameterArgs Target = Parameter(L"Target", L"TScriptInterface<IUsable>");
    Target.ParameterDependencies.Add(Dependency(L"Use", L"Use/Usable.h", L"UUsable", ETypeDependencyKind::Interface));
    CodeBuilder::FunctionParameterArgs SameFile = Parameter(L"Local", L"FLocal");
    SameFile.ParameterDependencies.Add(Dependency(L"Local", L"", L"FLocal", ETypeDependencyKind::Struct));
    // The first three are by reference or a by-value interface wrapper, and each gets a forward
    // declaration and a source include. SameFile's include path is empty, so it adds nothing, not
    // even its module.
    for (const auto& Each : {ByReference, Kind, Target, SameFile})
    {
        Args.Parameters.Add(Each);
    }

    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.FunctionDeclaration(Args, Type, true);
    EXPECT_EQ(Elements(Builder.HeaderIncludes), (std::vector<std::wstring>{L"Results/Result.h"}));
    EXPECT_EQ(Elements(Builder.SourceIncludes),
              (std::vector<std::wstring>{L"Engine/DataTable.h", L"Kinds/Kind.h", L"Use/Usable.h"}));
    // UUsable is forward declared as class IUsable and the enum with its uint8 base. The sets come
    // back sorted by text: class, enum class, struct.
    EXPECT_EQ(Elements(Builder.ForwardDeclarations),
              (std::vector<std::wstring>{L"class IUsable;", L"enum class EKind : uint8;", L"struct FRow;"}));
    EXPECT_EQ(Elements(Builder.DependencyModules), (std::vector<std::wstring>{L"Engine", L"Game", L"Use"}));
}
