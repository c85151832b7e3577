/*
 * Tests RequorifyCodeBuilder, which takes the existing text of a header and a source plus a module
 * name and merges newly emitted types and members into that text instead of writing new files.
 * Each test builds ClassArgs, enums or structs, passes them to Class, Enum or Struct, and reads
 * the merged texts with CodeTextOf. Merge and MergeTwice merge the output a second time and
 * require it unchanged. Every inserted block follows a "Requorified code below" marker. A merge
 * that cannot be placed is reported by MergeRefusal before anything is written, and CodeTextOf
 * then throws RequorifyCodeBuilderException with the same reason. MergeInModule adds other sources
 * of the module, whose texts the builder may change in place.
 */
#include "CodeGen/MergePlanner.h"
#include "CodeGen/RequorifyCodeBuilder.h"

#include "CodeGenTestSupport.h"
#include "QuorifyDiagnosticExceptions.h"
#include "Support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// Short alias for the comment a newly written function body starts with, used to spell out
// expected definitions.
const std::wstring& NewStub = NewImplementationComment;

// The Blueprint door merged into its native class ADoor: a root component, a function and a replicated property
// whose types need an include and a forward declaration.
CodeBuilder::ClassArgs MergedDoor()
{
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"ADoor");
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ModuleName = QRFY_FString(L"MyGame");
    Args.Specifiers = Strings({L"BlueprintType", L"Blueprintable"});
    // ParentConstructorKind is set along with IsRequorify; every merge test that starts from
    // MergedDoor inherits both.
    Args.IsRequorify = true;
    Args.ParentConstructorKind = 1;
    CodeBuilder::ComponentArgs Root;
    Root.VariableName = QRFY_FString(L"Frame");
    Root.ComponentName = QRFY_FString(L"Frame");
    Root.ComponentClass = QRFY_FString(L"USceneComponent");
    Root.IsSceneComponent = true;
    Root.Parent = QRFY_FString(L"None");
    Root.Socket = QRFY_FString(L"None");
    Args.Components.Add(Root);
    // In the merged texts Open is paired with a protected BlueprintImplementableEvent
    // Open_Deprecated, and Open's new definition forwards to it.
    Args.Functions.Add(Function(L"Open", {L"BlueprintCallable"}));
    CodeBuilder::PropertyArgs Kind = Property(L"Kind", L"EKind");
    // IsReplicated makes the merge write DOREPLIFETIME(ADoor, Kind) into a
    // GetLifetimeReplicatedProps body, creating one when neither file has it.
    Kind.IsReplicated = true;
    Kind.Dependencies.Add(Dependency(L"MyGame", L"Kinds/Kind.h", L"EKind", ETypeDependencyKind::Enum));
    CodeBuilder::PropertyArgs Mesh = Property(L"Mesh", L"TObjectPtr<UStaticMesh>");
    Mesh.Dependencies.Add(Dependency(L"Engine", L"Engine/StaticMesh.h", L"UStaticMesh", ETypeDependencyKind::Class));
    // The root component's member.
    CodeBuilder::PropertyArgs Frame = Property(L"Frame", L"TObjectPtr<USceneComponent>");
    Frame.Specifiers = Strings({L"VisibleAnywhere"});
    Frame.Dependencies.Add(
        Dependency(L"Engine", L"Components/SceneComponent.h", L"USceneComponent", ETypeDependencyKind::Class));
    // The order matters to tests that trim the list. RemoveAt(2) drops Frame, and a following
    // RemoveAt(1) drops Mesh, leaving only Kind.
    Args.Properties.Add(Kind);
    Args.Properties.Add(Mesh);
    Args.Properties.Add(Frame);
    return Args;
}

// The header that declares the merged door's enum, as a run generates it.
// The enum EKind with its one enumerator.
CodeBuilder::EnumArgs KindArgs(const wchar_t* Module)
{
    CodeBuilder::EnumArgs Kind;
    Kind.Name = QRFY_FString(L"EKind");
    Kind.ModuleName = QRFY_FString(Module);
    // The one enumerator is quorified as Plain, the name EmitDoor's default value EKind::Plain
    // refers to.
    EnumValueInfo& Value = Kind.Values.AddDefaulted_GetRef();
    Value.EnumName = L"NewEnumerator0";
    Value.QuorifiedEnumName = L"Plain";
    Value.EnumDisplayText = L"Plain";
    return Kind;
}

std::wstring KindHeader()
{
    // Generates the enum as a new file, so the file sets kept for merged doors contain the
    // Kinds/Kind.h the door includes.
    CodeBuilder Builder;
    Builder.Enum(KindArgs(L"MyGame"));
    Builder.InitializeBoilerplate(BoilerplateOf(L"Kind", L"Kinds/Kind"));
    return CodeTextOf(Builder).Header;
}

// Merges what Emit emits into the texts; then merges the same emission into the merged texts, which changes nothing.
Texts MergeTwice(const std::wstring& Header, const std::wstring& Source, const wchar_t* Module,
                 const std::function<void(RequorifyCodeBuilder&)>& Emit)
{
    // The second builder starts from the first merge's output and gets the same emission. Any
    // difference in either text means that merging is not idempotent, and the failure is tagged
    // "merged again".
    RequorifyCodeBuilder First{QRFY_FString(Header), QRFY_FString(Source), QRFY_FString(Module)};
    Emit(First);
    const Texts Merged = CodeTextOf(First);
    RequorifyCodeBuilder Again{QRFY_FString(Merged.Header), QRFY_FString(Merged.Source), QRFY_FString(Module)};
    Emit(Again);
    const Texts MergedAgain = CodeTextOf(Again);
    EXPECT_EQ(MergedAgain.Header, Merged.Header) << "merged again";
    EXPECT_EQ(MergedAgain.Source, Merged.Source) << "merged again";
    return Merged;
}

Texts Merge(const std::wstring& Header, const std::wstring& Source, CodeBuilder::ClassArgs Args)
{
    // Each FunctionArgs points back to its owning class. Args is this function's own copy, so the
    // pointers are reset to it. The lambda captures it by reference, so it stays alive through
    // both merges.
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    return MergeTwice(Header, Source, L"MyGame", [&Args](RequorifyCodeBuilder& Builder) { Builder.Class(Args); });
}

int Occurrences(const std::wstring& Text, const std::wstring& Part)
{
    int Found = 0;
    // The search restarts one character after each match, so overlapping occurrences are counted
    // as well. Text with no match gives 0.
    for (std::size_t At = Text.find(Part); At != std::wstring::npos; At = Text.find(Part, At + 1))
    {
        ++Found;
    }
    return Found;
}
} // namespace

TEST(RequorifyCodeBuilder, MembersConstructorBodyAndReplicationMergeIntoTheExistingClass)
{
    // The existing class declares and defines its constructor and GetLifetimeReplicatedProps: the new members go
    // to the end of its body, the component lines and DOREPLIFETIME lines into the existing bodies, the function
    // definitions to the end of the source, and includes and forward declarations near the generated include.
    const Texts Merged = Merge(ExpectedFile("ExistingDoor.h.txt"), ExpectedFile("ExistingDoor.cpp.txt"), MergedDoor());
    // The existing and merged file sets are handed to KeepForCompileCheck under separate names.
    // The merged set also needs KindHeader, because the merge adds an include of Kinds/Kind.h.
    EXPECT_TRUE(MatchesExpectedCode(Merged.Header, "MergedDoor.h.txt"));
    EXPECT_TRUE(MatchesExpectedCode(Merged.Source, "MergedDoor.cpp.txt"));
    KeepForCompileCheck("CodeGen.ExistingDoor", {{"Source/MyGame/Public/Door.h", ExpectedFile("ExistingDoor.h.txt")},
                                                 {"Source/MyGame/Private/Door.cpp", ExpectedFile("ExistingDoor.cpp.txt")}});
    KeepForCompileCheck("CodeGen.MergedDoor", {{"Source/MyGame/Public/Door.h", Merged.Header},
                                               {"Source/MyGame/Private/Door.cpp", Merged.Source},
                                               {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});
}

TEST(RequorifyCodeBuilder, WithoutConstructorAndReplicationInEitherFileBothAreAdded)
{
    CodeBuilder::ClassArgs Args = MergedDoor();
    // Removing index 2 and then index 1 leaves only the property Kind. The Frame component stays,
    // so a constructor is still needed although the Frame member is gone.
    Args.Properties.RemoveAt(2);
    Args.Properties.RemoveAt(1);
    const Texts Merged = Merge(L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\nUCLASS()\n"
                               L"class MYGAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\n};\n",
                               L"#include \"Door.h\"\n\nvoid ADoor::Other()\n{\n}\n", Args);
    // Expected header: a marker and Kinds/Kind.h go above the generated include. The class body
    // gains a marker after GENERATED_BODY, then Open, new declarations of
    // GetLifetimeReplicatedProps and the constructor (neither file had them), Kind, and the
    // protected Open_Deprecated.
    EXPECT_EQ(Merged.Header,
              L"#pragma once\n\n#include \"CoreMinimal.h\"\n\n// Requorified code below\n\n#include \"Kinds/Kind.h\"\n\n"
              L"#include \"Door.generated.h\"\n\nUCLASS()\nclass MYGAME_API ADoor : public AActor\n{\n"
              L"\tGENERATED_BODY()\n\n\t// Requorified code below\n\npublic:\n"
              L"\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n\tvoid Open();\n"
              L"\tvoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n"
              L"\tADoor();\n\n\tUPROPERTY(meta = (QUORIFIED))\n\tEKind Kind;\n"
              L"\nprotected:\n\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Open_Deprecated();\n"
              L"\n\n};\n");
    // Expected source: OstrelNetwork.h is included for the replication code. After the existing
    // Other, one marker heads the new definitions: Open forwarding to Open_Deprecated, a
    // constructor creating Frame and making it the root, and a replication body that calls Super
    // before Kind's line.
    EXPECT_EQ(Merged.Source,
              L"#include \"Door.h\"\n\n// Requorified code below\n\n#include \"Net/OstrelNetwork.h\"\n\n"
              L"\nvoid ADoor::Other()\n{\n}\n"
              L"\n// Requorified code below\n\n"
              L"void ADoor::Open()\n{\n" + NewStub + L"\tOpen_Deprecated();\n}\n\n"
              L"ADoor::ADoor()\n{\n\tFrame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n"
              L"\tSetRootComponent(Frame);\n}\n"
              L"void ADoor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n"
              L"\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n\tDOREPLIFETIME(ADoor, Kind);\n}\n");
}

TEST(RequorifyCodeBuilder, ReplicationDeclaredButNotDefinedInTheHeaderGetsADefinitionInTheSource)
{
    // The header only declares GetLifetimeReplicatedProps and the source does not define it: the lines must not be
    // lost or land in another body of the header. The new definition carries the marker, as no other definition
    // wrote it at the end of the source.
    CodeBuilder::ClassArgs Args = MergedDoor();
    // With no functions and no components, only Kind and Mesh remain. The merge has to place just
    // the replication lines and Mesh's include.
    Args.Functions = QRFY_TArray<CodeBuilder::FunctionArgs>();
    Args.Components = QRFY_TArray<CodeBuilder::ComponentArgs>();
    Args.Properties.RemoveAt(2);
    const Texts Merged = Merge(ExpectedFile("ExistingDoor.h.txt"), L"#include \"Door.h\"\n", Args);
    // The source must end with the include block, then its own marker and a new
    // GetLifetimeReplicatedProps definition holding Kind's line.
    EXPECT_TRUE(Merged.Source.ends_with(L"#include \"Door.h\"\n\n// Requorified code below\n\n#include "
                                        L"\"Engine/StaticMesh.h\"\n#include \"Net/OstrelNetwork.h\"\n\n"
                                        L"\n// Requorified code below\n\nvoid ADoor::GetLifetimeReplicatedProps("
                                        L"TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n\tSuper::"
                                        L"GetLifetimeReplicatedProps(OutLifetimeProps);\n\n\tDOREPLIFETIME(ADoor, "
                                        L"Kind);\n}\n"))
        << Merged.Source;
    EXPECT_EQ(Merged.Header.find(L"DOREPLIFETIME"), std::wstring::npos) << Merged.Header;

    // Defined in place in the header, it takes the lines there, with the include they need; its closing brace keeps
    // its indentation.
    std::wstring InlineHeader = ExpectedFile("ExistingDoor.h.txt");
    const std::wstring Declared = L"const override;\n";
    // Replaces the declaration's tail with an inline body, so the header now defines the function
    // the merge must add to.
    InlineHeader.replace(InlineHeader.find(Declared), Declared.size(),
                         L"const override\n\t{\n\t\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\t}\n");
    const Texts InHeader = Merge(InlineHeader, L"#include \"Door.h\"\n", Args);
    // The DOREPLIFETIME line goes into that header body after Super's call, under a marker, and
    // the body's closing brace keeps its tab.
    EXPECT_NE(
        InHeader.Header.find(L"(OutLifetimeProps);\n\n// Requorified code below\n\n\tDOREPLIFETIME(ADoor, Kind);\n\t}"),
        std::wstring::npos)
        << InHeader.Header;
    // The include the replication lines need goes into the header, directly above the generated
    // include.
    EXPECT_NE(InHeader.Header.find(L"#include \"Net/OstrelNetwork.h\"\n\n#include \"Door.generated.h\""),
              std::wstring::npos)
        << InHeader.Header;
    EXPECT_EQ(InHeader.Source.find(L"GetLifetimeReplicatedProps"), std::wstring::npos) << InHeader.Source;

    // Declared only, with an inline function after it: that function's body is not the place.
    std::wstring WithInline = ExpectedFile("ExistingDoor.h.txt");
    // The declaration stays, and an inline GetCount follows it. The merge must not take GetCount's
    // body for the replication body.
    WithInline.replace(WithInline.find(Declared), Declared.size(),
                       L"const override;\n\n\tint32 GetCount() const\n\t{\n\t\treturn Existing;\n\t}\n");
    const Texts Inline = Merge(WithInline, L"#include \"Door.h\"\n", Args);
    EXPECT_NE(Inline.Header.find(L"\t{\n\t\treturn Existing;\n\t}\n"), std::wstring::npos) << WideToUtf8(Inline.Header);
    EXPECT_EQ(Inline.Header.find(L"DOREPLIFETIME"), std::wstring::npos) << WideToUtf8(Inline.Header);
    // Instead, exactly one definition is written into the source.
    EXPECT_EQ(Occurrences(Inline.Source, L"void ADoor::GetLifetimeReplicatedProps("), 1) << WideToUtf8(Inline.Source);
}

TEST(RequorifyCodeBuilder, AMergedClassWithoutMembersLeavesBothFilesAlone)
{
    const std::wstring Header = ExpectedFile("ExistingDoor.h.txt");
    const std::wstring Source = ExpectedFile("ExistingDoor.cpp.txt");
    RequorifyCodeBuilder Builder{QRFY_FString(Header), QRFY_FString(Source), QRFY_FString(L"MyGame")};
    // EmissionOrder and EmittedTypes are filled by hand: the type has bodies and an include but no
    // members. The expected result is both texts unchanged, so none of these is written without
    // members.
    Builder.EmissionOrder.Add(QRFY_FString(L"ADoor"));
    CodeBuilder::EmittedType& Type = Builder.EmittedTypes[QRFY_FString(L"ADoor")];
    Type.IsRequorified = true;
    Type.ConstructorBody = QRFY_FString(L"\tFrame = nullptr;\n");
    Type.ReplicationBody = QRFY_FString(L"\tDOREPLIFETIME(ADoor, Kind);\n");
    Builder.AddInclude(QRFY_FString(L"Kinds/Kind.h"), 0);
    const Texts Merged = CodeTextOf(Builder);
    EXPECT_EQ(Merged.Header, Header);
    EXPECT_EQ(Merged.Source, Source);
}

TEST(RequorifyCodeBuilder, AnInterfaceJoinsTheHeadOfEveryBuildOnce)
{
    // The head as written, and as merged: the interface the Blueprint now implements in the head of each build, once;
    // merged again, nothing changes.
    const std::pair<std::wstring, std::wstring> Rows[] = {
        {L"#if WITH_EDITOR\nclass MYGAME_API ADoor : public AActor, public IEditorOnly\n#else\n"
         L"class MYGAME_API ADoor : public AActor\n#endif",
         L"#if WITH_EDITOR\nclass MYGAME_API ADoor : public AActor, public IEditorOnly, public IUsable\n#else\nclass "
         L"MYGAME_API ADoor : public AActor, public IUsable\n#endif"},
        {L"#if WITH_EDITOR\nclass MYGAME_API ADoor : public AActor // editor\n#elif UE_BUILD_SHIPPING\n"
         L"class ADoor final\n#else\nclass MYGAME_API ADoor : public AActor, public IUsable\n#endif",
         L"#if WITH_EDITOR\nclass MYGAME_API ADoor : public AActor, public IUsable // editor\n#elif UE_BUILD_SHIPPING\n"
         L"class ADoor final : public IUsable\n#else\nclass MYGAME_API ADoor : public AActor, public IUsable\n#endif"},
        {L"class MYGAME_API ADoor : public AActor\n#if WITH_EDITOR\n\t, public IEditorOnly\n#endif",
         L"class MYGAME_API ADoor : public AActor, public IUsable\n#if WITH_EDITOR\n\t, public IEditorOnly\n#endif"},
    };
    // Everything but the interface is cleared, so the only changes are IUsable joining the class
    // heads and Usable.h being included above the generated include.
    CodeBuilder::ClassArgs Args = MergedDoor();
    Args.Components.Empty();
    Args.Properties.Empty();
    Args.Functions.Empty();
    Args.Interfaces.Add(
        {QRFY_FString(L"IUsable"), Dependency(L"MyGame", L"Usable.h", L"UUsable", ETypeDependencyKind::Interface)});
    // Per row, IUsable is appended to the class head in every branch of the conditional, after any
    // existing bases and before a trailing comment. The head of the final class, which has no base
    // list, gains one. A branch that already lists IUsable is left as it is. In the last row the
    // interface joins the class line, not the conditional IEditorOnly line.
    for (const auto& [Head, MergedHead] : Rows)
    {
        const std::wstring Top = L"#pragma once\n\n#include \"CoreMinimal.h\"\n";
        const std::wstring Rest = L"#include \"Door.generated.h\"\n\nUCLASS()\n";
        const std::wstring Body = L"\n{\n\tGENERATED_BODY()\n};\n";
        const Texts Merged = Merge(Top + Rest + Head + Body, L"#include \"Door.h\"\n", Args);
        const std::wstring Above = Top + L"\n// Requorified code below\n\n#include \"Usable.h\"\n\n" + Rest;
        // Only the prefix is compared: Above, then the merged head, then the 3 characters newline,
        // brace, newline that open the body.
        EXPECT_EQ(Merged.Header.substr(0, Above.size() + MergedHead.size() + 3), Above + MergedHead + L"\n{\n");
    }
}

TEST(RequorifyCodeBuilder, NewTypesGoAfterTheGeneratedIncludeInEmissionOrder)
{
    // Two new lines between types; the expected text shows where those blank lines fall when new
    // types are inserted into an existing header.
    Settings().SetNewLinesBetweenTypes(2);
    const std::wstring Header = L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"Items.generated.h\"\n\n"
                                L"USTRUCT()\nstruct FOld\n{\n\tGENERATED_BODY()\n};\n";
    // Emits an enum, a struct deriving from FTableRowBase that needs Engine/DataTable.h, and an
    // include of CoreMinimal.h that the header has already.
    const Texts Merged = MergeTwice(Header, L"#include \"Items.h\"\n", L"Game", [](RequorifyCodeBuilder& Builder) {
        CodeBuilder::EnumArgs Kind;
        Kind.Name = QRFY_FString(L"EKind");
        Builder.Enum(Kind);
        CodeBuilder::StructArgs Row;
        Row.Name = QRFY_FString(L"FKindRow");
        Row.ModuleName = QRFY_FString(L"Game");
        Row.ParentName = QRFY_FString(L"FTableRowBase");
        Row.ParentDependency =
            Dependency(L"Engine", L"Engine/DataTable.h", L"FTableRowBase", ETypeDependencyKind::Struct);
        Builder.Struct(Row);
        Builder.AddInclude(QRFY_FString(L"CoreMinimal.h"), 0);
    });

    // The include already in the text is not repeated; the new one lands once, above the generated include. The
    // blank lines between types follow the type inserted first (the last one).
    EXPECT_EQ(Merged.Header,
              L"#pragma once\n\n#include \"CoreMinimal.h\"\n\n// Requorified code below\n\n"
              L"#include \"Engine/DataTable.h\"\n\n#include \"Items.generated.h\"\n"
              L"\nUENUM(BlueprintType, meta = (QUORIFIED))\nenum class EKind : uint8\n{\n};\n"
              L"\nUSTRUCT(BlueprintType, meta = (QUORIFIED))\nstruct GAME_API FKindRow : public FTableRowBase\n{\n"
              L"\tGENERATED_BODY()\n};\n\n\n"
              L"\nUSTRUCT()\nstruct FOld\n{\n\tGENERATED_BODY()\n};\n");
}

TEST(RequorifyCodeBuilder, AMergedClassSharingItsFileWithANewTypeIsDefinedOnce)
{
    // The new type's insertion appends the file's definitions; those of the merged class are in the existing
    // source already (constructor body, definitions, replication) and must not come twice.
    CodeBuilder::ClassArgs Args = MergedDoor();
    // Only the one function needs its OwnerClass pointer. Args is a local of the test, so it
    // outlives both merges inside MergeTwice.
    Args.Functions[0].OwnerClass = &Args;
    const Texts Merged = MergeTwice(ExpectedFile("ExistingDoor.h.txt"), ExpectedFile("ExistingDoor.cpp.txt"), L"MyGame",
                                    [&Args](RequorifyCodeBuilder& Builder) {
                                        CodeBuilder::EnumArgs Kind;
                                        Kind.Name = QRFY_FString(L"EKind");
                                        Builder.Enum(Kind);
                                        Builder.Class(Args);
                                    });
    const auto Count = Occurrences;
    EXPECT_EQ(Count(Merged.Source, L"void ADoor::Open()"), 1) << Merged.Source;
    EXPECT_EQ(Count(Merged.Source, L"ADoor::ADoor()"), 1) << Merged.Source;
    EXPECT_EQ(Count(Merged.Source, L"void ADoor::GetLifetimeReplicatedProps"), 1) << Merged.Source;
    // The enum inserted alongside the class also appears just once, after the repeat merge as
    // well.
    EXPECT_EQ(Count(Merged.Header, L"enum class EKind : uint8"), 1) << Merged.Header;
}

TEST(RequorifyCodeBuilder, WithNoExistingTextsTheFilesAreGeneratedAsNew)
{
    // The same emission goes to both builders. A RequorifyCodeBuilder with an empty header and
    // source must produce exactly what a plain CodeBuilder does.
    const auto Fill = [](CodeBuilder& Builder) {
        HeaderBoilerplateArgs Boilerplate;
        Boilerplate.FileName = QRFY_FString(L"Kind");
        Boilerplate.IncludePath = QRFY_FString(L"Kind");
        CodeBuilder::EnumArgs Kind;
        Kind.Name = QRFY_FString(L"EKind");
        Builder.Enum(Kind);
        Builder.InitializeBoilerplate(Boilerplate);
    };
    CodeBuilder Plain;
    RequorifyCodeBuilder Merging{QRFY_FString(), QRFY_FString(), QRFY_FString(L"Game")};
    Fill(Plain);
    Fill(Merging);
    const Texts Expected = CodeTextOf(Plain);
    const Texts Actual = CodeTextOf(Merging);
    EXPECT_EQ(Actual.Header, Expected.Header);
    EXPECT_EQ(Actual.Source, Expected.Source);
}

TEST(RequorifyCodeBuilder, TheGeneratedReplicationDeclarationIsRemovedWithItsLine)
{
    const std::wstring Declaration =
        L"\tvoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;";
    const struct
    {
        std::wstring Before;
        std::wstring After;
    } Cases[] = {
        {L"\tADoor();\n\tvoid Open();\n" + Declaration, L"\tADoor();\n\tvoid Open();"},
        {L"\tvoid Open();\n" + Declaration + L"\n\tvoid Close();\n", L"\tvoid Open();\n\tvoid Close();\n"},
        {Declaration, L""},
        {L"\tvoid Open();\n", L"\tvoid Open();\n"},
        {L"\tvoid GetLifetimeReplicatedProps(", L"\tvoid GetLifetimeReplicatedProps("},
    };
    // Each row gives PublicFunctions before and after RemoveReplicationDeclaration. At the end of
    // the text the declaration goes with the newline before it. In the middle it goes with the
    // newline after it. Alone, it leaves nothing. Text without it, or with only the start of the
    // declaration, stays as it is.
    for (const auto& Case : Cases)
    {
        CodeBuilder::EmittedType Type;
        Type.PublicFunctions = QRFY_FString(Case.Before);
        MergePlanText::RemoveReplicationDeclaration(Type);
        EXPECT_EQ(Type.PublicFunctions.GetData(), Case.After);
    }
}

namespace
{
// A door the way each run emits it: an enum and a class with a function and a property, and what a later version
// of the Blueprint added (a function, a replicated property and a root component).
void EmitDoor(CodeBuilder& Builder, bool WithLaterMembers)
{
    // Both runs emit the same enum, Open and Kind, so the members added under WithLaterMembers are
    // the only new material in a later run.
    Builder.Enum(KindArgs(L"Game"));

    CodeBuilder::ClassArgs Args = ActorClass(L"ADoor", L"Game");
    Args.Functions.Add(Function(L"Open", {L"BlueprintCallable"}));
    Args.Properties.Add(Property(L"Kind", L"EKind", L"EKind::Plain"));
    // The later members are Close, a replicated Width with default 2.f, and a root scene component
    // Frame with its member and its SceneComponent dependency.
    if (WithLaterMembers)
    {
        Args.Functions.Add(Function(L"Close"));
        CodeBuilder::PropertyArgs Width = Property(L"Width", L"float", L"2.f");
        Width.Specifiers = Strings({L"Replicated"});
        Width.IsReplicated = true;
        Args.Properties.Add(Width);
        CodeBuilder::PropertyArgs Frame = Property(L"Frame", L"TObjectPtr<USceneComponent>");
        Frame.Dependencies.Add(
            Dependency(L"Engine", L"Components/SceneComponent.h", L"USceneComponent", ETypeDependencyKind::Class));
        Args.Properties.Add(Frame);
        CodeBuilder::ComponentArgs& Root = Args.Components.AddDefaulted_GetRef();
        Root.VariableName = QRFY_FString(L"Frame");
        Root.ComponentName = QRFY_FString(L"Frame");
        Root.ComponentClass = QRFY_FString(L"USceneComponent");
        Root.IsSceneComponent = true;
        Root.Parent = QRFY_FString(L"None");
    }
    // Each function points to Args, a local that stays alive until Class has run on it.
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    Builder.Class(Args);
    Builder.InitializeBoilerplate(BoilerplateOf(L"Door", L"Door"));
}
} // namespace

TEST(RequorifyCodeBuilder, ATypeTheHeaderDeclaresAlreadyGainsOnlyWhatItLacks)
{
    // The first run's files, whose forwarding body the user has since replaced.
    CodeBuilder First;
    EmitDoor(First, false);
    Texts Existing = CodeTextOf(First);
    const std::wstring Forwarding = L"\tOpen_Deprecated();\n";
    // The user's edit replaces the forwarding call in Open's body with a hand-written comment,
    // which must survive every later merge.
    Existing.Source.replace(Existing.Source.find(Forwarding), Forwarding.size(), L"\t// Opened by hand.\n");

    RequorifyCodeBuilder Again{QRFY_FString(Existing.Header), QRFY_FString(Existing.Source), QRFY_FString(L"Game")};
    EmitDoor(Again, true);
    const Texts Merged = CodeTextOf(Again);

    // Each type once; the new members, definitions, constructor and replication lines once; the user's code kept.
    for (const auto& [Part, Count] : std::vector<std::pair<std::wstring, int>>{
             {L"enum class EKind : uint8", 1}, {L"class GAME_API ADoor", 1}, {L"void Open();", 1},
             {L"void Open_Deprecated();", 1}, {L"EKind Kind", 1}, {L"void Close();", 1},
             {L"void Close_Deprecated();", 1}, {L"float Width = 2.f;", 1}, {L"TObjectPtr<USceneComponent> Frame;", 1},
             {L"void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;", 1},
             {L"class USceneComponent;", 1}})
    {
        // Every header part must occur exactly once. The first run's declarations must be
        // recognised as present, the later members added, and the USceneComponent forward
        // declaration written once.
        EXPECT_EQ(Occurrences(Merged.Header, Part), Count) << WideToUtf8(Part) << "\n" << WideToUtf8(Merged.Header);
    }
    for (const auto& [Part, Count] : std::vector<std::pair<std::wstring, int>>{
             {L"ADoor::ADoor()", 1}, {L"void ADoor::Open()", 1}, {L"// Opened by hand.", 1},
             {L"void ADoor::Close()", 1}, {L"Frame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));", 1},
             {L"DOREPLIFETIME(ADoor, Width);", 1}, {L"#include \"Components/SceneComponent.h\"", 1}})
    {
        // The same in the source: one constructor and one of each definition, the user's comment
        // kept, one component line, one DOREPLIFETIME line for Width, and one SceneComponent
        // include.
        EXPECT_EQ(Occurrences(Merged.Source, Part), Count) << WideToUtf8(Part) << "\n" << WideToUtf8(Merged.Source);
    }
    // The component is created in the constructor the source has.
    EXPECT_LT(Merged.Source.find(L"Frame = CreateDefaultSubobject"), Merged.Source.find(L"void ADoor::Open()"));

    // Merging the same once more changes nothing.
    RequorifyCodeBuilder Third{QRFY_FString(Merged.Header), QRFY_FString(Merged.Source), QRFY_FString(L"Game")};
    // A third run from the merged texts, with the same later members, must leave both texts as
    // they are.
    EmitDoor(Third, true);
    const Texts Unchanged = CodeTextOf(Third);
    EXPECT_EQ(Unchanged.Header, Merged.Header);
    EXPECT_EQ(Unchanged.Source, Merged.Source);
    KeepForCompileCheck("CodeGen.UpdatedDoor",
                        {{"Source/Game/Public/Door.h", Merged.Header}, {"Source/Game/Private/Door.cpp", Merged.Source}});
}

TEST(RequorifyCodeBuilder, DefinitionsOfAClassInANamespaceAreAddedInsideIt)
{
    // The first run's files, whose class someone has since put into a namespace, with its definitions.
    CodeBuilder First;
    EmitDoor(First, false);
    Texts Existing = CodeTextOf(First);
    // Wraps the class in namespace Doors in the header, and everything from the constructor
    // onwards in the source.
    Existing.Header.insert(Existing.Header.find(L"UCLASS("), L"namespace Doors\n{\n");
    Existing.Header.append(L"} // namespace Doors\n");
    Existing.Source.insert(Existing.Source.find(L"ADoor::ADoor()"), L"namespace Doors\n{\n");
    Existing.Source.append(L"} // namespace Doors\n");

    const Texts Merged = MergeTwice(Existing.Header, Existing.Source, L"Game",
                                    [](RequorifyCodeBuilder& Builder) { EmitDoor(Builder, true); });

    // New definitions go after the existing namespace's closing comment, under a marker, inside a
    // new namespace Doors block so that they still name the class in that namespace.
    EXPECT_NE(Merged.Source.find(L"} // namespace Doors\n\n// Requorified code below\n\nnamespace Doors\n{\n"
                                 L"void ADoor::Close()\n{\n" + NewStub + L"\tClose_Deprecated();\n}\n\n"
                                 L"void ADoor::GetLifetimeReplicatedProps("),
              std::wstring::npos)
        << WideToUtf8(Merged.Source);
    // The new block ends with the replication definition holding Width's line, followed by its own
    // closing namespace comment.
    EXPECT_TRUE(Merged.Source.ends_with(L"\tDOREPLIFETIME(ADoor, Width);\n}\n\n} // namespace Doors\n"))
        << WideToUtf8(Merged.Source);
    KeepForCompileCheck("CodeGen.DoorInANamespace", {{"Source/Game/Public/Door.h", Merged.Header},
                                                      {"Source/Game/Private/Door.cpp", Merged.Source}});
}

TEST(RequorifyCodeBuilder, AnEmptyExistingSourceStartsFromTheBoilerplate)
{
    CodeBuilder First;
    EmitDoor(First, false);
    const Texts Existing = CodeTextOf(First);
    // The existing source is empty, so the builder has to start the source from the boilerplate
    // before it merges.
    const Texts Merged =
        MergeTwice(Existing.Header, L"", L"Game", [](RequorifyCodeBuilder& Builder) { EmitDoor(Builder, true); });
    // Expected start: two newlines, then the class header include, then the includes the later
    // members need (component, then replication).
    EXPECT_TRUE(Merged.Source.starts_with(L"\n\n#include \"Door.h\"\n#include \"Components/SceneComponent.h\"\n"
                                          L"#include \"Net/OstrelNetwork.h\"\n\n"))
        << WideToUtf8(Merged.Source);
    // Every definition appears once; the second pass inside MergeTwice must not add any of them
    // again.
    for (const wchar_t* Definition : {L"ADoor::ADoor()", L"void ADoor::Open()", L"void ADoor::Close()",
                                      L"void ADoor::GetLifetimeReplicatedProps("})
    {
        EXPECT_EQ(Occurrences(Merged.Source, Definition), 1) << WideToUtf8(Definition);
    }
    KeepForCompileCheck("CodeGen.EmptySource",
                        {{"Source/Game/Public/Door.h", Merged.Header}, {"Source/Game/Private/Door.cpp", Merged.Source}});
}

TEST(RequorifyCodeBuilder, AConstructorWithoutABodyRefusesTheMergeInsteadOfDroppingItsComponents)
{
    // The component lines need the constructor's body: one that is only declared here (another source defines it),
    // defaulted or deleted has none, and a second definition would not compile or link. The merge is refused before
    // anything is written, naming the constructor and what the user can do; the merge itself fails the same way.
    const auto HeaderWith = [](const wchar_t* Constructor) {
        return L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\nUCLASS()\n"
               L"class MYGAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\npublic:\n\t" +
               std::wstring(Constructor) + L"\n};\n";
    };
    const struct
    {
        std::wstring Header;
        std::wstring Refusal;
    } Rows[] = {
        {HeaderWith(L"ADoor();"), L"the constructor of ADoor is declared, but its body is in neither Door.h nor "
                                  L"Door.cpp nor another source of its module: the component code cannot be added to "
                                  L"it"},
        {HeaderWith(L"ADoor() = default;"),
         L"its constructor at line 11 of Door.h is defaulted (\"= default\"), so the component code has no body to go "
         L"into: declare it as \"ADoor();\" there, define it in Door.cpp (\"ADoor::ADoor()\" with an empty body), "
         L"and convert again"},
        {HeaderWith(L"ADoor() noexcept\n\t\t= default;"), L"its constructor at line 11 of Door.h is defaulted"},
        {HeaderWith(L"ADoor() = delete;"), L"its constructor at line 11 of Door.h is deleted (\"= delete\"), so the "
                                           L"class cannot create the components the Blueprint adds"},
    };
    // Only the start of each refusal is compared. The third row therefore checks that a defaulted
    // constructor split over two lines is still reported at its first line, 11.
    for (const auto& Row : Rows)
    {
        CodeBuilder::ClassArgs Args = MergedDoor();
        for (CodeBuilder::FunctionArgs& Function : Args.Functions)
        {
            Function.OwnerClass = &Args;
        }
        RequorifyCodeBuilder Builder{QRFY_FString(Row.Header), QRFY_FString(L"#include \"Door.h\"\n"),
                                     QRFY_FString(L"MyGame")};
        Builder.Class(Args);
        const std::wstring Refusal = Builder.MergeRefusal(QRFY_FString(L"Door.h"), QRFY_FString(L"Door.cpp")).GetData();
        // The refusal must start with the class prefix and the row's full reason.
        EXPECT_TRUE(Refusal.starts_with(L"Cannot merge into ADoor: " + Row.Refusal)) << WideToUtf8(Refusal);
        const std::wstring Message = ErrorMessageOf<RequorifyCodeBuilderException>([&] { CodeTextOf(Builder); });
        // The thrown message must agree with the refusal on the prefix and on the first 24
        // characters of the reason.
        EXPECT_TRUE(Message.starts_with(L"Cannot merge into ADoor: " + Row.Refusal.substr(0, 24)))
            << WideToUtf8(Message);
    }
    // A source that defines the constructor, however its name is spelled, takes the lines; so does a header that
    // defines it.
    for (const auto& [Header, Source] : std::vector<std::pair<std::wstring, std::wstring>>{
             {HeaderWith(L"ADoor();"), L"#include \"Door.h\"\n\nADoor /* the door */ ::\n\tADoor()\n{\n}\n"},
             {HeaderWith(L"ADoor() {}"), L"#include \"Door.h\"\n"}})
    {
        // Accepted shapes: a source definition with a comment and a line break between ADoor, ::
        // and the name, and an inline empty body in the header.
        const Texts Merged = Merge(Header, Source, MergedDoor());
        // Exactly one component line across both files, and no new ADoor::ADoor in the source, so
        // the existing body took the lines.
        EXPECT_EQ(Occurrences(Merged.Header + Merged.Source, L"Frame = CreateDefaultSubobject"), 1)
            << WideToUtf8(Merged.Header + Merged.Source);
        EXPECT_EQ(Occurrences(Merged.Source, L"ADoor::ADoor"), 0) << WideToUtf8(Merged.Source);
    }
}

TEST(RequorifyCodeBuilder, AFileWithoutAPlaceForTheIncludesTheMergeNeedsIsRefused)
{
    // The merge is refused before anything is written, naming the file; the merge itself fails with that refusal
    // (it keeps its plan) rather than leave out includes its code needs.
    std::wstring WithoutGeneratedInclude = ExpectedFile("ExistingDoor.h.txt");
    // Erases the 28 characters of the generated include line, newline included, which leaves the
    // header nothing to put new includes above.
    WithoutGeneratedInclude.erase(WithoutGeneratedInclude.find(L"#include \"Door.generated.h\"\n"), 28);
    struct Row
    {
        std::wstring Header;
        std::wstring Source;
        std::wstring Refusal;
    };
    const Row Rows[] = {
        {WithoutGeneratedInclude, ExpectedFile("ExistingDoor.cpp.txt"),
         L"Cannot merge into ADoor: Door.h has no line that includes its generated header, above which the includes the "
         L"merged code needs could go"},
        {ExpectedFile("ExistingDoor.h.txt"), L"static int32 Opened = 0;\n\n" + ExpectedFile("ExistingDoor.cpp.txt"),
         L"Cannot merge into ADoor: Door.cpp has no #include line before its first code, below which the includes the "
         L"merged code needs could go"},
    };
    for (const Row& Each : Rows)
    {
        CodeBuilder::ClassArgs Args = MergedDoor();
        for (CodeBuilder::FunctionArgs& Function : Args.Functions)
        {
            Function.OwnerClass = &Args;
        }
        RequorifyCodeBuilder Builder{QRFY_FString(Each.Header), QRFY_FString(Each.Source), QRFY_FString(L"MyGame")};
        Builder.Class(Args);
        // MergeRefusal returns the whole message, compared exactly here. The second row puts code
        // before the source's first include.
        EXPECT_EQ(Builder.MergeRefusal(QRFY_FString(L"Door.h"), QRFY_FString(L"Door.cpp")).GetData(), Each.Refusal);
        const std::wstring Message = ErrorMessageOf<RequorifyCodeBuilderException>([&] { CodeTextOf(Builder); });
        EXPECT_TRUE(Message.starts_with(Each.Refusal)) << WideToUtf8(Message);
    }
    // A file that lacks no include needs no place for one.
    RequorifyCodeBuilder Bare{QRFY_FString(ExpectedFile("ExistingDoor.h.txt")),
                              QRFY_FString(L"static int32 Opened = 0;\n#include \"Door.h\"\n"), QRFY_FString(L"MyGame")};
    CodeBuilder::ClassArgs Plain = MergedDoor();
    Plain.Components.Empty();
    Plain.Functions.Empty();
    Plain.Properties.Empty();
    Plain.Properties.Add(Property(L"Count", L"int32"));
    Bare.Class(Plain);
    EXPECT_TRUE(Bare.MergeRefusal(QRFY_FString(L"Door.h"), QRFY_FString(L"Door.cpp")).IsEmpty());
}

namespace
{
// Top of a door header with the generated include as its last include, shared by the tests that
// build headers from pieces.
const std::wstring DoorTop = L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"GameFramework/Actor.h\"\n"
                             L"#include \"Door.generated.h\"\n\n";
const std::wstring DoorText = L"UCLASS()\nclass MYGAME_API ADoor : public AActor\n{\n\tGENERATED_BODY()\n\npublic:\n"
                               L"\tADoor();\n};\n";
// A source that defines the declared constructor with an empty body.
const std::wstring DoorSource = L"#include \"Door.h\"\n\nADoor::ADoor()\n{\n}\n";
// A type after a mention of the class, whose body a merge that follows the first mention of the name would take.
const std::wstring DoorCount = L"USTRUCT()\nstruct FDoorCount\n{\n\tGENERATED_BODY()\n\tint32 Count = 0;\n};\n\n";
} // namespace

TEST(RequorifyCodeBuilder, NewMembersLandInTheClassBodyWhateverNamesTheClassAboveIt)
{
    // Without anything above the class, the new members close its body.
    const Texts Plain = Merge(DoorTop + DoorText, DoorSource, MergedDoor());
    // Without anything above the class, the new members follow the last existing member, ADoor();,
    // under a marker.
    EXPECT_NE(Plain.Header.find(L"\tADoor();\n\n\t// Requorified code below\n\npublic:\n"
                                L"\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n\tvoid Open();\n"),
              std::wstring::npos)
        << WideToUtf8(Plain.Header);
    // The protected Open_Deprecated ends the body, with two blank lines before the closing brace.
    EXPECT_TRUE(Plain.Header.ends_with(L"\tvoid Open_Deprecated();\n\n\n};\n")) << WideToUtf8(Plain.Header);

    // With each shape above it, the merge gives the same texts, the shape kept where it was.
    const std::wstring Delegate = L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDoorOpened, ADoor*, Door);\n\n";
    const std::wstring Forward = L"class ADoor;\n\n";
    const std::wstring Link = L"USTRUCT()\nstruct FDoorLink\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTObjectPtr<ADoor> Door;\n"
                              L"\tbool IsSet() const { return Door != nullptr; }\n};\n\n";
    const std::wstring Named = L"// Doors: see class ADoor : public AActor { } below.\n"
                               L"inline const TCHAR* DoorClassName() { return TEXT(\"class ADoor {\"); }\n\n";
    // Each shape names ADoor before the class: a forward declaration, a delegate parameter, a
    // member type, a comment and a string holding class-like text, and a template parameter.
    const std::wstring Template = L"template <class ADoor>\nstruct TDoorTraits\n{\n\tstatic constexpr int32 Count = 0;\n};\n\n";
    const struct
    {
        const char* Name;
        std::wstring Above;
    } Rows[] = {
        {"delegate macro", Forward + Delegate + DoorCount},
        {"forward declaration", Forward + DoorCount},
        {"struct member of the class's type", Forward + Link},
        {"comment and string", Named + DoorCount},
        {"template parameter", Template + DoorCount},
        {"all of them", Forward + Delegate + Link + Named + Template + DoorCount},
    };
    // Each row's expected header is the plain merge with the row's text inserted where the class
    // began. The source must equal the plain one. So text above the class must change nothing
    // else.
    const std::size_t ClassStart = Plain.Header.find(L"UCLASS()\nclass MYGAME_API ADoor");
    ASSERT_NE(ClassStart, std::wstring::npos);
    for (const auto& Row : Rows)
    {
        const Texts Merged = Merge(DoorTop + Row.Above + DoorText, DoorSource, MergedDoor());
        std::wstring Expected = Plain.Header;
        Expected.insert(ClassStart, Row.Above);
        EXPECT_EQ(Merged.Header, Expected) << Row.Name;
        EXPECT_EQ(Merged.Source, Plain.Source) << Row.Name;
        // Only the row holding every shape is kept as a file set, with the enum header the merged
        // door includes.
        if (std::string(Row.Name) == "all of them")
        {
            KeepForCompileCheck("CodeGen.DoorBelowItsMentions",
                                {{"Source/MyGame/Public/Door.h", Merged.Header},
                                 {"Source/MyGame/Private/Door.cpp", Merged.Source},
                                 {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});
        }
    }

    // A header that does not define the class is refused, not written into another type.
    for (const std::wstring& Header : {DoorTop + Forward + Delegate + DoorCount, DoorTop})
    {
        // The first header has a forward declaration, a delegate and a struct but no class body;
        // the second has only the top. Both must be refused with the no-definition message.
        const std::wstring Message =
            ErrorMessageOf<RequorifyCodeBuilderException>([&] { Merge(Header, DoorSource, MergedDoor()); });
        EXPECT_TRUE(Message.starts_with(L"Cannot merge into ADoor: no definition of the class was found in its header"))
            << WideToUtf8(Message);
    }
}

TEST(RequorifyCodeBuilder, AClassOfTheOlderBodyMacroKeepsItsOneConstructorWhichTakesTheComponents)
{
    // The macro declares the constructor that takes an FObjectInitializer, and the source defines it.
    const std::wstring Header = DoorTop + L"UCLASS()\nclass MYGAME_API ADoor : public AActor\n{\n"
                                          L"\tGENERATED_UCLASS_BODY()\n\n\tUPROPERTY()\n\tint32 Existing = 0;\n};\n";
    const std::wstring Source = L"#include \"Door.h\"\n\nADoor::ADoor(const FObjectInitializer& ObjectInitializer)\n"
                                L"\t: Super(ObjectInitializer)\n{\n\tExisting = 1;\n}\n";
    // The macro declares the constructor, so no ADoor( is written into the header. The source
    // keeps its one FObjectInitializer constructor, and the component lines go after Existing = 1
    // under a marker.
    const Texts Merged = Merge(Header, Source, MergedDoor());
    EXPECT_EQ(Occurrences(Merged.Header, L"ADoor("), 0) << WideToUtf8(Merged.Header);
    EXPECT_EQ(Occurrences(Merged.Source, L"ADoor::ADoor("), 1) << WideToUtf8(Merged.Source);
    EXPECT_NE(Merged.Source.find(L"\t: Super(ObjectInitializer)\n{\n\tExisting = 1;\n\n\t// Requorified code below\n\n"
                                 L"\tFrame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n"
                                 L"\tSetRootComponent(Frame);\n}\n"),
              std::wstring::npos)
        << WideToUtf8(Merged.Source);
    KeepForCompileCheck("CodeGen.OlderBodyMacroDoor", {{"Source/MyGame/Public/Door.h", Merged.Header},
                                                        {"Source/MyGame/Private/Door.cpp", Merged.Source},
                                                        {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});
}

TEST(RequorifyCodeBuilder, AClassMergedBeforeGainsOnlyWhatALaterVersionOfTheBlueprintAdds)
{
    CodeBuilder::ClassArgs Earlier = MergedDoor();
    // RemoveAt(1) drops Mesh, so the first merge lacks it and the second has only Mesh to add.
    Earlier.Properties.RemoveAt(1);
    const Texts First = Merge(ExpectedFile("ExistingDoor.h.txt"), ExpectedFile("ExistingDoor.cpp.txt"), Earlier);
    ASSERT_EQ(First.Header.find(L"Mesh"), std::wstring::npos);

    // The mesh is new: its declaration, include and forward declaration come once; nothing merged before comes again.
    const Texts Later = Merge(First.Header, First.Source, MergedDoor());
    std::wstring Header = First.Header;
    const std::wstring GeneratedInclude = L"#include \"Door.generated.h\"\n";
    // The expected header is the first merge with two insertions: the UStaticMesh forward
    // declaration after the generated include, and the Mesh member before the last "};". Each goes
    // under its own marker.
    Header.insert(Header.find(GeneratedInclude) + GeneratedInclude.size(),
                  L"\n// Requorified code below\n\nclass UStaticMesh;\n");
    Header.insert(Header.rfind(L"};"), L"\n\t// Requorified code below\n\npublic:\n\n\tUPROPERTY(meta = (QUORIFIED))\n"
                                       L"\tTObjectPtr<UStaticMesh> Mesh;\n\n");
    EXPECT_EQ(Later.Header, Header);
    std::wstring Source = First.Source;
    const std::wstring ComponentInclude = L"#include \"Components/SceneComponent.h\"\n";
    // The expected source adds only Engine/StaticMesh.h, under a marker, after the SceneComponent
    // include the first merge wrote.
    Source.insert(Source.find(ComponentInclude) + ComponentInclude.size(),
                  L"\n// Requorified code below\n\n#include \"Engine/StaticMesh.h\"\n\n");
    EXPECT_EQ(Later.Source, Source);
    KeepForCompileCheck("CodeGen.DoorMergedTwice", {{"Source/MyGame/Public/Door.h", Later.Header},
                                                     {"Source/MyGame/Private/Door.cpp", Later.Source},
                                                     {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});
}

namespace
{
// The door of ExistingDoor.h.txt with the given source and the other sources of its module, merged with what Args
// emits; the texts of every file after the merge (the module sources by name), the refusal, and the renames.
struct FModuleMerge
{
    // Empty when the merge is accepted; only then are Merged and Others filled.
    std::wstring Refusal;
    Texts Merged;
    // Each module source's text after the merge, keyed by path.
    std::map<std::wstring, std::wstring> Others;
};

FModuleMerge MergeInModule(const std::wstring& Header, const std::wstring& Source,
                           const std::vector<std::pair<std::wstring, std::wstring>>& Others,
                           CodeBuilder::ClassArgs Args)
{
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    RequorifyCodeBuilder Builder{QRFY_FString(Header), QRFY_FString(Source), QRFY_FString(L"MyGame")};
    Builder.ExistingHeaderPath = QRFY_FString(L"Door.h");
    Builder.ExistingSourcePath = QRFY_FString(L"Door.cpp");
    for (const auto& [Path, Text] : Others)
    {
        // Each other source goes in as a path and a text; the builder may change the text in place
        // and set bChanged.
        Builder.ModuleSources.push_back(RequorifyCodeBuilder::FModuleSource{QRFY_FString(Path), QRFY_FString(Text)});
    }
    Builder.Class(Args);
    FModuleMerge Result;
    Result.Refusal = Builder.MergeRefusal(QRFY_FString(L"Door.h"), QRFY_FString(L"Door.cpp")).GetData();
    // On refusal the merge itself must throw. Its message must contain the refusal's last 30
    // characters, which checks that the two agree without requiring an identical copy.
    if (!Result.Refusal.empty())
    {
        // The merge itself fails the same way rather than write what would not build.
        const std::wstring Message = ErrorMessageOf<RequorifyCodeBuilderException>([&] { CodeTextOf(Builder); });
        EXPECT_TRUE(Message.starts_with(L"Cannot merge into ADoor: ")) << WideToUtf8(Message);
        EXPECT_NE(Message.find(Result.Refusal.substr(Result.Refusal.size() - 30)), std::wstring::npos)
            << WideToUtf8(Message);
        return Result;
    }
    Result.Merged = CodeTextOf(Builder);
    // Sources are read back by index in input order, so ModuleSources must keep that order.
    // bChanged must be set exactly when the text differs from what was passed in.
    for (std::size_t Index = 0; Index < Others.size(); ++Index)
    {
        const RequorifyCodeBuilder::FModuleSource& Other = Builder.ModuleSources[Index];
        Result.Others[Other.Path.GetData()] = Other.Text.GetData();
        EXPECT_EQ(Other.bChanged, Other.Text.GetData() != Others[Index].second) << WideToUtf8(Other.Path.GetData());
    }
    return Result;
}

// The door's arrow component Name ("Arrow"), held by the member Variable.
CodeBuilder::ClassArgs DoorWithArrow(const wchar_t* Variable, const wchar_t* Name = L"Arrow")
{
    // Only the arrow remains: components, members and functions are cleared and replaced by one
    // scene component and its member.
    CodeBuilder::ClassArgs Args = MergedDoor();
    Args.Components.Empty();
    Args.Properties.Empty();
    Args.Functions.Empty();
    CodeBuilder::ComponentArgs& Arrow = Args.Components.AddDefaulted_GetRef();
    Arrow.VariableName = QRFY_FString(Variable);
    Arrow.ComponentName = QRFY_FString(Name);
    Arrow.ComponentClass = QRFY_FString(L"UArrowComponent");
    Arrow.IsSceneComponent = true;
    Arrow.Parent = QRFY_FString(L"None");
    Arrow.Socket = QRFY_FString(L"None");
    CodeBuilder::PropertyArgs Member = Property(Variable, L"TObjectPtr<UArrowComponent>");
    Member.Specifiers = Strings({L"VisibleAnywhere"});
    Member.Dependencies.Add(
        Dependency(L"Engine", L"Components/ArrowComponent.h", L"UArrowComponent", ETypeDependencyKind::Class));
    Args.Properties.Add(Member);
    return Args;
}
} // namespace

TEST(RequorifyCodeBuilder, AComponentIsCreatedUnderTheNameTheContextsChoseAndANameNoLiteralGivesIsRefused)
{
    // The contexts named the component apart from the class's own "Arrow" (Contexts/SubobjectNames): the merge writes
    // that name, the plan tells it, and merging again changes nothing.
    const std::wstring Header = ExpectedFile("ExistingDoor.h.txt");
    const auto SourceCreating = [](const std::wstring& Line) {
        return L"#include \"Door.h\"\n#include \"Components/ArrowComponent.h\"\n\nADoor::ADoor()\n{\n\t" + Line +
               L"\n}\n";
    };
    std::wstring Existing = Header;
    // Adds a HingeArrow member before the first UPROPERTY. The source creates it under the
    // subobject name Arrow, the same name as the new component.
    Existing.insert(Existing.find(L"\tUPROPERTY()"), L"\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n\n");
    const std::wstring Source =
        SourceCreating(L"HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));");
    CodeBuilder::ClassArgs Args = DoorWithArrow(L"Arrow");
    // SubobjectName is the name the new component is created under, in place of its ComponentName
    // Arrow.
    Args.Components[0].SubobjectName = QRFY_FString(L"Arrow_DUPLICATE_0");
    const FModuleMerge Merge = MergeInModule(Existing, Source, {}, Args);
    ASSERT_EQ(Merge.Refusal, L"");
    const std::wstring Both = Merge.Merged.Header + Merge.Merged.Source;
    EXPECT_EQ(Occurrences(Both, L"Arrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow_DUPLICATE_0\"));"), 1)
        << WideToUtf8(Both);
    // Two CreateDefaultSubobject calls: the existing HingeArrow's and the new Arrow's.
    EXPECT_EQ(Occurrences(Both, L"CreateDefaultSubobject"), 2) << WideToUtf8(Both);
    KeepForCompileCheck("CodeGen.DoorWithTwoArrows", {{"Source/MyGame/Public/Door.h", Merge.Merged.Header},
                                                      {"Source/MyGame/Private/Door.cpp", Merge.Merged.Source}});
    RequorifyCodeBuilder Planned{QRFY_FString(Existing), QRFY_FString(Source), QRFY_FString(L"MyGame")};
    Planned.Class(Args);
    // Plan() reports the rename from the component name to the chosen subobject name.
    EXPECT_EQ(Planned.Plan().Subobjects,
              (std::map<QRFY_FString, QRFY_FString>{{QRFY_FString(L"Arrow"), QRFY_FString(L"Arrow_DUPLICATE_0")}}));
    const FModuleMerge Again = MergeInModule(Merge.Merged.Header, Merge.Merged.Source, {}, Args);
    EXPECT_EQ(Again.Merged.Header, Merge.Merged.Header);
    EXPECT_EQ(Again.Merged.Source, Merge.Merged.Source);

    // A subobject the class creates under a name that is no string literal cannot be told apart: refused, naming its
    // line.
    const FModuleMerge Unreadable =
        MergeInModule(Existing, SourceCreating(L"HingeArrow = CreateDefaultSubobject<UArrowComponent>(HingeName);"), {},
                      DoorWithArrow(L"Arrow"));
    EXPECT_EQ(
        Unreadable.Refusal,
        L"Cannot merge into ADoor: the constructor creates a default subobject at line 6 of Door.cpp under a name "
        L"that is no string literal nor an FName constant its files define with one, so the names of the components "
        L"the Blueprint adds cannot be kept apart from it: write the name there as TEXT(\"...\")");
}

TEST(RequorifyCodeBuilder, DefinitionsInOtherSourcesOfTheModuleTakeTheMergedCodeWhereTheyStand)
{
    // The constructor and GetLifetimeReplicatedProps are defined in sources of their own: the component code and the
    // replication lines go there, with the includes they need, and the class's source gets neither a second time.
    const std::wstring Header = ExpectedFile("ExistingDoor.h.txt");
    const std::wstring Source = L"// Copyright Sample\n\n#include \"Door.h\"\n";
    const std::wstring Construction = L"#include \"Door.h\"\n\nADoor::ADoor()\n{\n\tExisting = 1;\n}\n";
    const std::wstring Replication = L"#include \"Door.h\"\n#include \"Net/OstrelNetwork.h\"\n\nvoid ADoor::"
                                     L"GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n"
                                     L"{\n\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n}\n";
    const std::wstring ConstructionPath = L"Source/MyGame/Private/DoorConstruction.cpp";
    const std::wstring ReplicationPath = L"Source/MyGame/Private/DoorReplication.cpp";
    // Door.cpp only includes the header; the constructor and the replication function are defined
    // in two other sources of the module.
    const FModuleMerge Merge =
        MergeInModule(Header, Source, {{ConstructionPath, Construction}, {ReplicationPath, Replication}}, MergedDoor());
    ASSERT_EQ(Merge.Refusal, L"");
    const std::wstring& Merged = Merge.Merged.Source;
    EXPECT_EQ(Occurrences(Merged, L"ADoor::ADoor"), 0) << WideToUtf8(Merged);
    EXPECT_EQ(Occurrences(Merged, L"GetLifetimeReplicatedProps"), 0) << WideToUtf8(Merged);
    EXPECT_EQ(Occurrences(Merged, L"void ADoor::Open()"), 1) << WideToUtf8(Merged);
    // The construction source gets an include block under a marker after its include, and the
    // component lines at the end of its existing body under a marker.
    EXPECT_EQ(Merge.Others.at(ConstructionPath),
              L"#include \"Door.h\"\n\n// Requorified code below\n\n#include \"Components/SceneComponent.h\"\n\n\n"
              L"ADoor::ADoor()\n{\n\tExisting = 1;\n\n\t// Requorified code below\n\n"
              L"\tFrame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n\tSetRootComponent(Frame);\n}\n");
    // The replication source already includes OstrelNetwork.h, so only the DOREPLIFETIME line is
    // added, after Super's call.
    EXPECT_EQ(Merge.Others.at(ReplicationPath),
              L"#include \"Door.h\"\n#include \"Net/OstrelNetwork.h\"\n\nvoid ADoor::GetLifetimeReplicatedProps("
              L"TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n\tSuper::GetLifetimeReplicatedProps("
              L"OutLifetimeProps);\n\n// Requorified code below\n\n\tDOREPLIFETIME(ADoor, Kind);\n}\n");
    // The header's existing constructor declaration stays its only ADoor(; no second declaration
    // is added.
    EXPECT_EQ(Occurrences(Merge.Merged.Header, L"ADoor("), 1) << WideToUtf8(Merge.Merged.Header);
    KeepForCompileCheck("CodeGen.DoorAcrossSources", {{"Source/MyGame/Public/Door.h", Merge.Merged.Header},
                                                      {"Source/MyGame/Private/Door.cpp", Merge.Merged.Source},
                                                      {WideToUtf8(ConstructionPath), Merge.Others.at(ConstructionPath)},
                                                      {WideToUtf8(ReplicationPath), Merge.Others.at(ReplicationPath)},
                                                      {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});

    // Merged again, every file stays as it is.
    const FModuleMerge Again = MergeInModule(
        Merge.Merged.Header, Merge.Merged.Source,
        {{ConstructionPath, Merge.Others.at(ConstructionPath)}, {ReplicationPath, Merge.Others.at(ReplicationPath)}},
        MergedDoor());
    EXPECT_EQ(Again.Merged.Header, Merge.Merged.Header);
    EXPECT_EQ(Again.Merged.Source, Merge.Merged.Source);
    // A second merge leaves the other sources unchanged as well.
    EXPECT_EQ(Again.Others, Merge.Others);

    // A definition its authors moved to another source since is not given a second time.
    std::wstring Moved = Merge.Merged.Source;
    const std::size_t OpenStart = Moved.find(L"void ADoor::Open()");
    // Cuts Open's definition, from its signature to the first closing-brace line after it, out of
    // the merged source and into a new module source.
    const std::size_t OpenEnd = Moved.find(L"}\n", OpenStart) + 2;
    const std::wstring Actions = L"#include \"Door.h\"\n\n" + Moved.substr(OpenStart, OpenEnd - OpenStart);
    Moved.erase(OpenStart, OpenEnd - OpenStart);
    const FModuleMerge AfterMove = MergeInModule(Merge.Merged.Header, Moved,
                                                 {{ConstructionPath, Merge.Others.at(ConstructionPath)},
                                                  {ReplicationPath, Merge.Others.at(ReplicationPath)},
                                                  {L"Source/MyGame/Private/DoorActions.cpp", Actions}},
                                                 MergedDoor());
    // The merge finds Open defined in DoorActions.cpp and leaves both files as they are.
    EXPECT_EQ(AfterMove.Merged.Source, Moved);
    EXPECT_EQ(AfterMove.Others.at(L"Source/MyGame/Private/DoorActions.cpp"), Actions);
    // The same for one moved into a header of the module, or into the class's own header after the class: a template's
    // or an inline function's definition.
    const std::wstring Inline = L"\ninline " + Merge.Merged.Source.substr(OpenStart, OpenEnd - OpenStart);
    const std::vector<std::pair<std::wstring, std::wstring>> Others = {
        {ConstructionPath, Merge.Others.at(ConstructionPath)}, {ReplicationPath, Merge.Others.at(ReplicationPath)}};
    std::vector<std::pair<std::wstring, std::wstring>> WithInlineHeader = Others;
    WithInlineHeader.emplace_back(L"Source/MyGame/Public/DoorInline.h", L"#pragma once\n#include \"Door.h\"\n" + Inline);
    for (const auto& [InHeader, InModule] : {std::pair{Merge.Merged.Header + Inline, Others},
                                             std::pair{Merge.Merged.Header, WithInlineHeader}})
    {
        const FModuleMerge InAHeader = MergeInModule(InHeader, Moved, InModule, MergedDoor());
        EXPECT_EQ(InAHeader.Merged.Header, InHeader);
        EXPECT_EQ(InAHeader.Merged.Source, Moved);
    }

    // A header of the module that defines the constructor takes the code, and its includes above its generated-header
    // include, which stays its last.
    const std::wstring InlinePath = L"Source/MyGame/Public/DoorConstruction.h";
    // A module header whose generated include must stay last: the new include block goes above
    // that include.
    const std::wstring InlineConstruction = L"#pragma once\n#include \"Door.h\"\n#include \"DoorConstruction.generated.h\"\n\n"
                                            L"inline ADoor::ADoor()\n{\n\tExisting = 1;\n}\n";
    const FModuleMerge InAModuleHeader = MergeInModule(Header, Source, {{InlinePath, InlineConstruction}}, MergedDoor());
    ASSERT_EQ(InAModuleHeader.Refusal, L"");
    EXPECT_EQ(InAModuleHeader.Others.at(InlinePath),
              L"#pragma once\n#include \"Door.h\"\n\n// Requorified code below\n\n#include \"Components/SceneComponent.h\"\n\n"
              L"#include \"DoorConstruction.generated.h\"\n\ninline ADoor::ADoor()\n{\n\tExisting = 1;\n\n"
              L"\t// Requorified code below\n\n\tFrame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n"
              L"\tSetRootComponent(Frame);\n}\n");

    // A class of the name in another namespace defines nothing of the class: a new constructor takes the component
    // code, and that class's source stays as it is.
    std::wstring WithoutConstructor = Header;
    // Finds the declaration followed by a blank line and erases its first 10 characters, which is
    // the declaration line alone.
    WithoutConstructor.erase(WithoutConstructor.find(L"\tADoor();\n\n"), 10);
    const std::wstring LegacyPath = L"Source/MyGame/Private/LegacyDoor.cpp";
    const std::wstring Legacy = L"#include \"Door.h\"\n\nnamespace Legacy\n{\nclass ADoor\n{\npublic:\n\tADoor();\n};\n\n"
                                L"ADoor::ADoor()\n{\n}\n} // namespace Legacy\n";
    // Legacy defines ADoor::ADoor inside namespace Legacy, which the merge must not take for the
    // door's constructor.
    const FModuleMerge BesideLegacy = MergeInModule(WithoutConstructor, Source, {{LegacyPath, Legacy}}, MergedDoor());
    ASSERT_EQ(BesideLegacy.Refusal, L"");
    EXPECT_EQ(BesideLegacy.Others.at(LegacyPath), Legacy);
    // The door's own source gains a new constructor holding the component lines, and the header
    // again has exactly one declaration.
    EXPECT_NE(BesideLegacy.Merged.Source.find(L"ADoor::ADoor()\n{\n\tFrame = CreateDefaultSubobject"), std::wstring::npos)
        << WideToUtf8(BesideLegacy.Merged.Source);
    EXPECT_EQ(Occurrences(BesideLegacy.Merged.Header, L"\tADoor();"), 1) << WideToUtf8(BesideLegacy.Merged.Header);

    // A constructor two files define outside any conditional region: the module compiles only one; which is not known.
    const FModuleMerge Twice = MergeInModule(
        Header, Source, {{ConstructionPath, Construction}, {L"Source/MyGame/Private/DoorEditor.cpp", Construction}},
        MergedDoor());
    // Both copies of Construction sit outside any #if, and the refusal names the two paths in the
    // order given.
    EXPECT_EQ(Twice.Refusal, L"Cannot merge into ADoor: its constructor is defined in both " + ConstructionPath +
                                 L" and Source/MyGame/Private/DoorEditor.cpp, outside any conditional region: only one "
                                 L"of them can be compiled into the module, and the merge cannot tell which");
    // Where the merge cannot add to the definition where it stands, it is refused, naming the file.
    const FModuleMerge NoPlace =
        MergeInModule(Header, Source, {{ConstructionPath, L"static int32 Doors = 0;\n" + Construction}}, MergedDoor());
    EXPECT_EQ(NoPlace.Refusal, L"Cannot merge into ADoor: " + ConstructionPath +
                                   L" has no #include line before its first code, below which the includes the merged "
                                   L"code needs could go");
}

TEST(RequorifyCodeBuilder, IncludesAndAppendedDefinitionsStandInTheSameRegionsOfTheSource)
{
    // A source whose editor-only region holds the rest of it below its own include: the includes go above the region
    // and the definitions after it, so that both hold in the game's build. A source that one region holds whole takes
    // both inside it.
    std::wstring Header = ExpectedFile("ExistingDoor.h.txt");
    // Drops the replication declaration from the header, so the merge has to add it and append its
    // definition to the source.
    const std::wstring Replicated = L"\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& "
                                    L"OutLifetimeProps) const override;\n\n";
    Header.erase(Header.find(Replicated), Replicated.size());
    const std::wstring Body = L"#include \"Engine/DataAsset.h\"\n\nADoor::ADoor()\n{\n\tExisting = 1;\n}\n";
    // The include block the merge is expected to write after the source's last leading include:
    // component, mesh, then replication.
    const std::wstring Block = L"\n// Requorified code below\n\n#include \"Components/SceneComponent.h\"\n#include "
                               L"\"Engine/StaticMesh.h\"\n#include \"Net/OstrelNetwork.h\"\n\n";
    // Rest: the class include stands outside the editor region, which holds the rest of the file.
    const FModuleMerge Rest =
        MergeInModule(Header, L"#include \"Door.h\"\n#if WITH_EDITOR\n" + Body + L"#endif\n", {}, MergedDoor());
    ASSERT_EQ(Rest.Refusal, L"");
    EXPECT_TRUE(Rest.Merged.Source.starts_with(L"#include \"Door.h\"\n" + Block + L"#if WITH_EDITOR\n"))
        << WideToUtf8(Rest.Merged.Source);
    // The constructor inside the region takes the component lines, and the appended definitions
    // start after the region's #endif.
    EXPECT_NE(Rest.Merged.Source.find(L"\tSetRootComponent(Frame);\n}\n#endif\n\n// Requorified code below\n\n"
                                      L"void ADoor::Open()"),
              std::wstring::npos)
        << WideToUtf8(Rest.Merged.Source);
    EXPECT_TRUE(Rest.Merged.Source.ends_with(L"\tDOREPLIFETIME(ADoor, Kind);\n}\n")) << WideToUtf8(Rest.Merged.Source);

    // Whole: one region holds the entire file, including the class include. The include block
    // follows the last include inside it, and the definitions end before the closing #endif.
    const FModuleMerge Whole = MergeInModule(
        Header, L"#if WITH_EDITOR\n#include \"Door.h\"\n" + Body + L"#endif // WITH_EDITOR\n", {}, MergedDoor());
    ASSERT_EQ(Whole.Refusal, L"");
    EXPECT_TRUE(Whole.Merged.Source.starts_with(
        L"#if WITH_EDITOR\n#include \"Door.h\"\n#include \"Engine/DataAsset.h\"\n" + Block))
        << WideToUtf8(Whole.Merged.Source);
    EXPECT_TRUE(Whole.Merged.Source.ends_with(L"\tDOREPLIFETIME(ADoor, Kind);\n}\n#endif // WITH_EDITOR\n"))
        << WideToUtf8(Whole.Merged.Source);
    for (const auto& [Name, Merge] :
         {std::pair{"CodeGen.DoorInAnEditorRegion", &Rest}, {"CodeGen.DoorWhollyInARegion", &Whole}})
    {
        KeepForCompileCheck(Name, {{"Source/MyGame/Public/Door.h", Merge->Merged.Header},
                                   {"Source/MyGame/Private/Door.cpp", Merge->Merged.Source},
                                   {"Source/MyGame/Public/Kinds/Kind.h", KindHeader()}});
    }

    // Includes in a branch that another branch follows: the definitions could not stand with them.
    const FModuleMerge Split = MergeInModule(
        Header, L"#if WITH_EDITOR\n#include \"Door.h\"\n" + Body + L"#else\n#include \"Door.h\"\n#endif\n", {},
        MergedDoor());
    EXPECT_EQ(Split.Refusal, L"Cannot merge into ADoor: Door.cpp holds its includes in a branch of the conditional "
                             L"region at line 1 that another branch follows: the definitions the merge appends would "
                             L"stand in another branch than the includes they need");

    // An editor-only block above the source's own include is passed over; a constructor in it would take the
    // component code above the includes it needs.
    const FModuleMerge Above =
        MergeInModule(Header,
                      L"#if WITH_EDITOR\n#include \"Door.h\"\nADoor::ADoor()\n{\n}\n#endif\n#include "
                      L"\"Door.h\"\n\nint32 Doors = 0;\n",
                      {}, MergedDoor());
    EXPECT_EQ(Above.Refusal,
              L"Cannot merge into ADoor: the body that takes its code at line 5 of Door.cpp stands above "
              L"the line 8, where the includes that code needs go");
}

TEST(RequorifyCodeBuilder, AComponentLineCountsOnlyInTheClassesOwnConstructor)
{
    // Merged once without its root component Frame, the door gains it. The line that creates Frame stands in the code of
    // another class, of another object: the door's own constructor lacks it, and gets it.
    CodeBuilder::ClassArgs Earlier = MergedDoor();
    // Without the component and the Frame member, the first merge writes no creating line, so the
    // later merge has to add it.
    Earlier.Components.Empty();
    Earlier.Properties.RemoveAt(2);
    const Texts First = Merge(ExpectedFile("ExistingDoor.h.txt"), ExpectedFile("ExistingDoor.cpp.txt"), Earlier);
    const std::wstring Line =
        L"\tFrame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n\tSetRootComponent(Frame);\n";
    // The same creating lines inside another class's constructor.
    const std::wstring Other = L"\nAFrameHolder::AFrameHolder()\n{\n" + Line + L"}\n";
    // The same lines inside an ADoor::ADoor that belongs to namespace Legacy.
    const std::wstring InNamespace = L"#include \"Door.h\"\n\nnamespace Legacy\n{\nADoor::ADoor()\n{\n" + Line + L"}\n}\n";
    const struct
    {
        const char* Name;
        std::wstring Source;
        std::vector<std::pair<std::wstring, std::wstring>> Others;
    } Rows[] = {
        {"another class of the source", First.Source + Other, {}},
        {"another class of another source", First.Source,
         {{L"Source/MyGame/Private/FrameHolder.cpp", L"#include \"Door.h\"\n" + Other}}},
        {"a class of the name in another namespace", First.Source,
         {{L"Source/MyGame/Private/LegacyDoor.cpp", InNamespace}}},
    };
    for (const auto& Row : Rows)
    {
        const FModuleMerge Later = MergeInModule(First.Header, Row.Source, Row.Others, MergedDoor());
        ASSERT_EQ(Later.Refusal, L"") << Row.Name;
        const std::wstring& Source = Later.Merged.Source;
        // Only the door's constructor, up to its first closing-brace line, is searched for the
        // lines.
        const std::size_t Constructor = Source.find(L"ADoor::ADoor()\n{\n");
        ASSERT_NE(Constructor, std::wstring::npos) << Row.Name;
        const std::size_t End = Source.find(L"\n}\n", Constructor);
        EXPECT_NE(Source.substr(Constructor, End + 1 - Constructor).find(Line), std::wstring::npos)
            << Row.Name << "\n" << WideToUtf8(Source);
        // Every other source must keep the text it was given.
        for (const auto& [Path, Text] : Row.Others)
        {
            EXPECT_EQ(Later.Others.at(Path), Text) << Row.Name;
        }
    }
}

TEST(RequorifyCodeBuilder, LinesMergedIntoAFileWithCarriageReturnLineFeedsEndSoToo)
{
    // Turns every LF into CRLF, so the fixtures can be fed in with Windows line endings.
    const auto WithCrLf = [](const std::wstring& Text) {
        std::wstring Out;
        for (const wchar_t Character : Text)
        {
            Out += Character == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, Character);
        }
        return Out;
    };
    const Texts Plain = Merge(ExpectedFile("ExistingDoor.h.txt"), ExpectedFile("ExistingDoor.cpp.txt"), MergedDoor());
    const Texts CrLf =
        Merge(WithCrLf(ExpectedFile("ExistingDoor.h.txt")), WithCrLf(ExpectedFile("ExistingDoor.cpp.txt")), MergedDoor());
    // The CRLF merge must equal the LF merge converted the same way, so inserted lines take the
    // line endings of the file they go into.
    EXPECT_EQ(CrLf.Header, WithCrLf(Plain.Header));
    EXPECT_EQ(CrLf.Source, WithCrLf(Plain.Source));
}
