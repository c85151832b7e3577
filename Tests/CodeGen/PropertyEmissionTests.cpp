/*
 * Checks the text CodeBuilder::Property writes for one member: the UPROPERTY line with its
 * specifiers and the metadata that survives, an optional tooltip comment, a default value, a
 * delegate declaration, the section the member lands in, and the includes, forward declarations
 * and modules its type dependencies record on the builder. Most tests go through PublicText, which
 * builds into a fresh builder and emitted type and reads back only the public property text. Tests
 * that need the protected section or the builder's dependency sets call Builder.Property
 * themselves. A Settings() change made in a test is seen by every later call in that test.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// Each call starts from a new builder and a new emitted type, so nothing from an earlier call
// leaks into the text. IsFirst is passed straight through; with IsFirst false and
// NewLinesBetweenProperties set, the separation test shows a blank line before the member.
std::wstring PublicText(const CodeBuilder::PropertyArgs& Args, bool IsFirst = true)
{
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    Builder.Property(Args, Type, IsFirst);
    return Type.PublicProperties.GetData();
}
} // namespace

TEST(PropertyEmission, DeclarationWithTooltipCommentSpecifiersAndDefault)
{
    // Expected text: the ToolTip entry becomes the leading comment, the DisplayName "health" is
    // dropped because it differs from the member name only in case, and QUORIFIED comes last
    // inside meta.
    CodeBuilder::PropertyArgs Health = Property(L"Health", L"float", L"100");
    Health.Specifiers = Strings({L"EditAnywhere", L"BlueprintReadWrite"});
    Health.Metadata = Strings({L"DisplayName=\"health\"", L"ToolTip=\"Hit points\""});
    EXPECT_EQ(PublicText(Health), L"\t/* Hit points */\n"
                                  L"\tUPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (QUORIFIED))\n"
                                  L"\tfloat Health = 100;\n");

    // With tooltips as metadata, no comment; without specifiers the meta part has no leading comma.
    Settings().SetToolTipCommentStyle(0);
    Health.Specifiers = QRFY_TArray<QRFY_FString>();
    // With an empty default value the declaration ends right after the name, with no " = "
    // initializer.
    Health.DefaultValue = QRFY_FString();
    EXPECT_EQ(PublicText(Health), L"\tUPROPERTY(meta = (ToolTip=\"Hit points\", QUORIFIED))\n\tfloat Health;\n");
}

TEST(PropertyEmission, MetadataThatSaysNothingForTheMemberIsDropped)
{
    // Each row gives a member name, its C++ type, one metadata entry, and whether that entry is
    // kept next to QUORIFIED. A DisplayName survives only when it says something new, as Vitality
    // does. MultiLine survives only on FString and FText members, not on FName or TArray<FString>.
    const struct
    {
        const wchar_t* Name;
        const wchar_t* CppType;
        const wchar_t* Entry;
        bool Kept;
    } Cases[] = {
        {L"Health", L"float", L"DisplayName=\"Vitality\"", true},
        {L"Health", L"float", L"DisplayName=\"Max Health Value\"", false},
        {L"Health", L"float", L"DisplayName=\"HEALTH\"", false},
        {L"Display", L"float", L"DisplayName=\"Anything\"", false},
        {L"Note", L"FString", L"MultiLine=\"true\"", true},
        {L"Note", L"FText", L"MultiLine", true},
        {L"Note", L"FName", L"MultiLine=\"true\"", false},
        {L"Note", L"TArray<FString>", L"MultiLine=\"true\"", false},
    };
    // The whole meta clause is searched for. A kept entry must therefore stand directly before
    // QUORIFIED, and a dropped one must leave QUORIFIED alone in the clause. The case's name and
    // entry go into the failure message.
    for (const auto& Case : Cases)
    {
        CodeBuilder::PropertyArgs Args = Property(Case.Name, Case.CppType);
        Args.Metadata = Strings({Case.Entry});
        const std::wstring Expected = Case.Kept ? std::wstring(L"meta = (") + Case.Entry + L", QUORIFIED)"
                                                : std::wstring(L"meta = (QUORIFIED)");
        EXPECT_NE(PublicText(Args).find(Expected), std::wstring::npos) << Case.Name << " " << Case.Entry;
    }
}

TEST(PropertyEmission, ReplicatedUsingNamesTheNotifyFunction)
{
    CodeBuilder::PropertyArgs Args = Property(L"Health", L"float");
    // The replicatedUsing specifier is lower-case here and names an old function. The expected
    // text rewrites it as ReplicatedUsing with RepNotifyFunction and keeps it in its place between
    // Replicated and SaveGame.
    Args.Specifiers = Strings({L"Replicated", L"replicatedUsing=OnRep_Old", L"SaveGame"});
    Args.RepNotifyFunction = QRFY_FString(L"OnRep_Health");
    // find returns 1 because the text begins with a tab, so the UPROPERTY line has to be the first
    // thing emitted.
    EXPECT_EQ(PublicText(Args).find(L"UPROPERTY(Replicated, ReplicatedUsing=OnRep_Health, SaveGame, meta"), 1u);
    // With no notify function the specifier stays in the list with an empty value; it is not
    // removed.
    Args.RepNotifyFunction = QRFY_FString();
    EXPECT_EQ(PublicText(Args).find(L"UPROPERTY(Replicated, ReplicatedUsing=, SaveGame, meta"), 1u);
}

TEST(PropertyEmission, PrivateMembersGoProtectedAndLaterOnesAreSeparated)
{
    // With one new line between properties, each member emitted with IsFirst false gets a blank
    // line before it in whichever section it goes to.
    Settings().SetNewLinesBetweenProperties(1);
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    CodeBuilder::PropertyArgs Secret = Property(L"Secret", L"int32");
    // IsPrivate sends the member to ProtectedProperties instead of the public section.
    Secret.IsPrivate = true;
    Builder.Property(Secret, Type, true);
    Builder.Property(Property(L"Other", L"int32"), Type, false);
    Builder.Property(Secret, Type, false);
    // Trace: the first Secret (IsFirst) gets no separator. Other goes public with a leading
    // newline, although it is the first public member. The second Secret gets its blank line
    // inside the protected text. So separation follows the IsFirst argument of each call, not
    // whether the section is still empty.
    EXPECT_EQ(Type.ProtectedProperties.GetData(),
              L"\tUPROPERTY(meta = (QUORIFIED))\n\tint32 Secret;\n\n\tUPROPERTY(meta = (QUORIFIED))\n\tint32 Secret;\n");
    EXPECT_EQ(Type.PublicProperties.GetData(), L"\n\tUPROPERTY(meta = (QUORIFIED))\n\tint32 Other;\n");
}

TEST(PropertyEmission, ADelegatePropertyDeclaresItsTypeFirstWithoutSeparation)
{
    // With delegates declared in the class, the UDELEGATE and DECLARE_DYNAMIC_MULTICAST_DELEGATE
    // lines come straight before the property. The expected text has no blank line at its start,
    // although IsFirst is false and the separation setting is 1.
    Settings().SetDeclareDelegatesInClass(true);
    Settings().SetNewLinesBetweenProperties(1);
    CodeBuilder::PropertyArgs OnOpened = Property(L"OnOpened", L"FOnOpened");
    OnOpened.Specifiers = Strings({L"BlueprintAssignable"});
    OnOpened.Delegate.emplace();
    OnOpened.Delegate->Name = QRFY_FString(L"FOnOpened");
    EXPECT_EQ(PublicText(OnOpened, false), L"\tUDELEGATE(meta = (QUORIFIED))\n"
                                           L"\tDECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpened);\n"
                                           L"\tUPROPERTY(BlueprintAssignable, meta = (QUORIFIED))\n"
                                           L"\tFOnOpened OnOpened;\n");
}

TEST(PropertyEmission, TypesOfTheMemberAreIncludedOrForwardDeclared)
{
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    // The member's type names an enum and a class. The extra dependencies cover the cases the
    // builder must route apart: no header, a blank module, and a class or interface with no
    // header.
    CodeBuilder::PropertyArgs Args = Property(L"Things", L"TMap<EKind, TObjectPtr<AThing>>");
    Args.Dependencies.Add(Dependency(L"Game", L"Kinds/Kind.h", L"EKind", ETypeDependencyKind::Enum));
    Args.Dependencies.Add(Dependency(L"Things", L"Things/Thing.h", L"AThing", ETypeDependencyKind::Class));
    Args.Dependencies.Add(Dependency(L"Ignored", L"", L"FLocal", ETypeDependencyKind::Struct));
    Args.Dependencies.Add(Dependency(L" \t", L"Blank/Module.h", L"FBlank", ETypeDependencyKind::Struct));
    // A class needs no header to be declared: without one (unknown, or the class is generated into this file) it is
    // still forward-declared, and nothing else is recorded.
    Args.Dependencies.Add(Dependency(L"Engine", L"", L"UArrowComponent", ETypeDependencyKind::Class));
    Args.Dependencies.Add(Dependency(L"Ignored", L"", L"ULocal", ETypeDependencyKind::Interface));
    Builder.Property(Args, Type, true);

    // Header includes hold the enum's header and the blank-module struct's header. The class with
    // a header is forward-declared instead, and its header goes to SourceIncludes. The struct with
    // no header leaves nothing behind.
    EXPECT_EQ(Elements(Builder.HeaderIncludes), (std::vector<std::wstring>{L"Blank/Module.h", L"Kinds/Kind.h"}));
    EXPECT_EQ(Elements(Builder.SourceIncludes), (std::vector<std::wstring>{L"Things/Thing.h"}));
    // An interface dependency is forward-declared under its I-prefixed name even without a header,
    // so ULocal becomes class ILocal.
    EXPECT_EQ(Elements(Builder.ForwardDeclarations),
              (std::vector<std::wstring>{L"class AThing;", L"class ILocal;", L"class UArrowComponent;"}));
    // The forward declaration of AThing is tied to Things/Thing.h, the same header that went to
    // SourceIncludes.
    EXPECT_EQ(Builder.ForwardDeclarationIncludes[QRFY_FString(L"class AThing;")].GetData(), L"Things/Thing.h");
    // Only modules whose dependency has both a header and a non-blank module name are recorded.
    // Ignored and Engine had no header, and the whitespace-only module is skipped.
    EXPECT_EQ(Elements(Builder.DependencyModules), (std::vector<std::wstring>{L"Game", L"Things"}));
}
