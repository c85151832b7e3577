/*
 * Tests how delegates are written, both through CodeBuilder::Delegate and through a whole builder
 * run. The checks cover the DECLARE_DYNAMIC_MULTICAST_DELEGATE macro with its parameter-count
 * suffix, and the UDELEGATE meta line with its metadata and the tag. They also check where the
 * declaration goes: DelegateDeclarations at file scope, or the emitted type's protected properties
 * when the in-class setting is on. Finally they check which header includes, forward declarations
 * and dependency modules a parameter's dependencies add. One test builds the full header and
 * source texts and keeps them for the compile check.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// A two-parameter delegate; the second parameter is const and a reference, so it is written as
// "const FVector&".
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
    // At file scope a later declaration is preceded by one blank line; metadata entries come
    // before the tag in the meta list.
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
    // A file-scope declaration leaves the emitted type untouched.
    EXPECT_TRUE(Type.IsEmpty());
}

TEST(DelegateEmission, InClassDeclarationsAreIndentedIntoThePropertySection)
{
    // In class, each declaration is indented one tab into the protected properties, with no blank
    // line between the two, and nothing goes to file scope.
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
    // With an empty tag and no metadata, the UDELEGATE line is dropped and the text starts with
    // the macro.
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
            // rfind from position 0 returning 0 checks that the text starts with this prefix.
            EXPECT_EQ(Text.rfind(L"DECLARE_DYNAMIC_MULTICAST_DELEGATE" + Suffix + L"FOnX, int32, P0, ", 0), 0u)
                << Text;
        }
    }
}

TEST(DelegateEmission, ADelegateStandsAfterTheStructItNamesAndDeclaresItsComponentType)
{
    // A struct of this very file and an engine component are passed: the struct is declared above the delegate,
    // the component forward-declared in the header and included by the source.
    CodeBuilder Builder;
    // A struct in module Game is exported with GAME_API and written above the delegate that names
    // it, which in turn stands above the class.
    CodeBuilder::StructArgs Hinge;
    Hinge.Name = QRFY_FString(L"FHinge");
    Hinge.ModuleName = QRFY_FString(L"Game");
    Hinge.Properties.Add(Property(L"Angle", L"float", L"90.f"));
    Builder.Struct(Hinge);

    CodeBuilder::ClassArgs Door = ActorClass(L"ADoor", L"Game");
    CodeBuilder::PropertyArgs OnSwung = Property(L"OnSwung", L"FOnSwung");
    OnSwung.Specifiers = Strings({L"BlueprintAssignable"});
    OnSwung.Delegate.emplace();
    OnSwung.Delegate->Name = QRFY_FString(L"FOnSwung");
    OnSwung.Delegate->Parameters.Add(Parameter(L"Part", L"UPrimitiveComponent*"));
    // An engine class passed by pointer is forward-declared in the header and included only by the
    // source.
    OnSwung.Delegate->Parameters[0].ParameterDependencies.Add(Dependency(
        L"Engine", L"Components/PrimitiveComponent.h", L"UPrimitiveComponent", ETypeDependencyKind::Class));
    OnSwung.Delegate->Parameters.Add(Parameter(L"Hinge", L"FHinge", true, true));
    // The empty include path marks a struct of this same file, so no include is added for it.
    OnSwung.Delegate->Parameters[1].ParameterDependencies.Add(
        Dependency(L"Game", L"", L"FHinge", ETypeDependencyKind::Struct));
    Door.Properties.Add(OnSwung);
    Builder.Class(Door);
    // With no notice, the header and source each begin with two empty lines before their first
    // directive.
    Builder.InitializeBoilerplate(BoilerplateOf(L"Door", L"Door"));

    const Texts Files = CodeTextOf(Builder);
    EXPECT_EQ(Files.Header,
              L"\n\n#pragma once\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
              L"#include \"Door.generated.h\"\n\nclass UPrimitiveComponent;\n\n"
              L"USTRUCT(BlueprintType, meta = (QUORIFIED))\nstruct GAME_API FHinge\n{\n\tGENERATED_BODY()\n\n"
              L"\tUPROPERTY(meta = (QUORIFIED))\n\tfloat Angle = 90.f;\n};\n\n"
              L"UDELEGATE(meta = (QUORIFIED))\n"
              L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSwung, UPrimitiveComponent*, Part, const FHinge&, "
              L"Hinge);\n\n"
              L"UCLASS(BlueprintType, Blueprintable, meta = (QUORIFIED))\nclass GAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\n\npublic:\n"
              L"\tADoor();\n\n\tUPROPERTY(BlueprintAssignable, meta = (QUORIFIED))\n\tFOnSwung OnSwung;\n};\n");
    EXPECT_EQ(Files.Source, L"\n\n#include \"Door.h\"\n#include \"Components/PrimitiveComponent.h\"\n\n"
                            L"ADoor::ADoor()\n{\n}\n\n");
    // The two texts are kept under project paths so that the compile check builds them as a
    // module.
    KeepForCompileCheck("CodeGen.DelegateAfterStruct", {{"Source/Game/Public/Door.h", Files.Header},
                                                        {"Source/Game/Private/Door.cpp", Files.Source}});
}

TEST(DelegateEmission, AStructOrEnumParameterIsIncludedEvenByReference)
{
    CodeBuilder Builder;
    CodeBuilder::EmittedType Type;
    CodeBuilder::DelegateArgs Args;
    Args.Name = QRFY_FString(L"FOnPicked");
    Args.Parameters.Add(Parameter(L"Row", L"FItemRow", true, true));
    // A struct or enum cannot be forward-declared for a delegate parameter, so its header is
    // included even though the parameter is a const reference.
    Args.Parameters[0].ParameterDependencies.Add(
        Dependency(L"Shop", L"Items/ItemRow.h", L"FItemRow", ETypeDependencyKind::Struct));
    Args.Parameters.Add(Parameter(L"Kind", L"EKind"));
    Args.Parameters[1].ParameterDependencies.Add(Dependency(L"Shop", L"Kind.h", L"EKind", ETypeDependencyKind::Enum));
    Builder.Delegate(Args, 0, Type);
    // HeaderIncludes is a set, so the includes come back in sorted order, and the shared module
    // Shop is recorded once.
    EXPECT_EQ(Elements(Builder.HeaderIncludes), (std::vector<std::wstring>{L"Items/ItemRow.h", L"Kind.h"}));
    EXPECT_TRUE(Builder.ForwardDeclarations.empty());
    EXPECT_EQ(Elements(Builder.DependencyModules), std::vector<std::wstring>{L"Shop"});
}
