/*
 * Checks the class emitter: CodeBuilder::Class takes a ClassArgs, writes the class declaration
 * into EmittedTypes under the class name and appends definitions to SourceCode, while recording
 * header includes, source includes and dependency modules. Each function gets a protected
 * BlueprintImplementableEvent companion named with _Deprecated, which its generated definition
 * calls after the new-implementation comment. Replicated properties add a
 * GetLifetimeReplicatedProps declaration and definition. A replication condition is looked up by
 * value in the host's ELifetimeCondition enum, which the fixture registers and a plain
 * ProjectFixture lacks.
 */
#include "CodeGenTestSupport.h"
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// Every generated function body starts with this comment text, so the expected definitions splice
// it in.
const std::wstring& Comment = NewImplementationComment;

// A class with a parent, an interface, one function and two replicated properties (the second with a condition).
CodeBuilder::ClassArgs Door()
{
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"ADoor");
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ParentDependency = Dependency(L"Engine", L"GameFramework/Actor.h", L"AActor", ETypeDependencyKind::Class);
    Args.Tooltip = QRFY_FString(L"A door");
    Args.ModuleName = QRFY_FString(L"MyGame");
    Args.ModulePath = QRFY_FString(L"/P/Source/MyGame/MyGame.Build.cs");
    Args.Interfaces.Add({QRFY_FString(L"IOpenable"),
                         Dependency(L"Game", L"Openable.h", L"UOpenable", ETypeDependencyKind::Interface)});
    // The expected outputs drop BlueprintType from this metadata; the ToolTip entry appears only
    // when tooltips are not written as a comment above the class.
    Args.Metadata = Strings({L"BlueprintType", L"ToolTip=\"A door\"", L"BlueprintSpawnableComponent"});
    Args.Specifiers = Strings({L"BlueprintType", L"Blueprintable"});
    Args.Functions.Add(Function(L"Open", {L"BlueprintCallable"}));
    // The default "100" is emitted as an initializer: float Health = 100;.
    CodeBuilder::PropertyArgs Health = Property(L"Health", L"float", L"100");
    Health.Specifiers = Strings({L"EditAnywhere", L"Replicated"});
    Health.IsReplicated = true;
    CodeBuilder::PropertyArgs Secret = Property(L"Secret", L"int32");
    // Secret has no specifiers, and as a private property it is emitted under protected: rather
    // than in the public section.
    Secret.IsPrivate = true;
    Secret.IsReplicated = true;
    // 3 matches the COND_SkipOwner entry the fixture registers, giving
    // DOREPLIFETIME_CONDITION(ADoor, Secret, COND_SkipOwner).
    Secret.ReplicationCondition = 3;
    Args.Properties.Add(Health);
    Args.Properties.Add(Secret);
    return Args;
}

class ClassEmissionTest : public ProjectFixture
{
protected:
    ClassEmissionTest()
    {
        // Conditions are resolved by their numeric value against these entries; without the enum
        // Class throws, as the last test shows.
        Build.NativeEnum(L"ELifetimeCondition", L"CoreUObject").Entry(L"COND_None", 0).Entry(L"COND_SkipOwner", 3);
    }

    // Builder keeps SourceCode, includes and modules after Class, so tests can check them after
    // calling Emit.
    std::wstring Emit(const CodeBuilder::ClassArgs& Args)
    {
        Builder.Class(Args);
        return Builder.EmittedTypes[Args.ClassName].GetCode().GetData();
    }

    CodeBuilder Builder;
};
} // namespace

TEST_F(ClassEmissionTest, ClassLayoutCompanionsAndReplication)
{
    CodeBuilder::ClassArgs Args = Door();
    // Door returns its args by value, so the owner pointer is set here to point at this local
    // copy.
    Args.Functions[0].OwnerClass = &Args;
    // Public holds the constructor, the function, the replication declaration and the public
    // property; protected holds the companion and the private property.
    EXPECT_EQ(Emit(Args),
              L"/* A door */\n"
              L"UCLASS(BlueprintType, Blueprintable, meta = (BlueprintSpawnableComponent, QUORIFIED))\n"
              L"class MYGAME_API ADoor : public AActor, public IOpenable\n{\n\tGENERATED_BODY()\n\npublic:\n"
              L"\tADoor();\n"
              L"\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n\tvoid Open();\n"
              L"\tvoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n"
              L"\tUPROPERTY(EditAnywhere, Replicated, meta = (QUORIFIED))\n\tfloat Health = 100;\n"
              L"\nprotected:\n"
              L"\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Open_Deprecated();\n\n"
              L"\tUPROPERTY(meta = (QUORIFIED))\n\tint32 Secret;\n};");
    // The replication body calls Super first, then adds one line per replicated property, with a
    // condition using the conditional form.
    EXPECT_EQ(Builder.SourceCode.GetData(),
              L"ADoor::ADoor()\n{\n}\n\n"
              L"void ADoor::Open()\n{\n" + Comment + L"\tOpen_Deprecated();\n}\n\n"
              L"void ADoor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n"
              L"\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n"
              L"\tDOREPLIFETIME(ADoor, Health);\n\tDOREPLIFETIME_CONDITION(ADoor, Secret, COND_SkipOwner);\n}\n\n");
    // Header includes follow the parent and interface dependencies in order; the network header is
    // a source include, next to the replication definitions.
    EXPECT_EQ(Elements(Builder.HeaderIncludes), (std::vector<std::wstring>{L"GameFramework/Actor.h", L"Openable.h"}));
    EXPECT_EQ(Elements(Builder.SourceIncludes), (std::vector<std::wstring>{L"Net/OstrelNetwork.h"}));
    // Modules are Engine and Game from the two dependencies; the class's own module MyGame is not
    // listed.
    EXPECT_EQ(Elements(Builder.DependencyModules), (std::vector<std::wstring>{L"Engine", L"Game"}));
    EXPECT_EQ(Builder.ModulePath.GetData(), L"/P/Source/MyGame/MyGame.Build.cs");
}

TEST_F(ClassEmissionTest, ABareClassHasOnlyItsConstructorAndTheTagAsMetadata)
{
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"ABare");
    Args.ParentClassName = QRFY_FString(L"AActor");
    // With the parent in the class's own module and an empty header path, the builder records
    // neither an include nor a dependency module.
    Args.ParentDependency = Dependency(L"Game", L"", L"AActor", ETypeDependencyKind::Class);
    Args.ModuleName = QRFY_FString(L"Game");
    Args.Specifiers = Strings({L"BlueprintType"});
    // The export macro is the module name in capitals plus _API: Game becomes GAME_API.
    EXPECT_EQ(Emit(Args), L"UCLASS(BlueprintType, meta = (QUORIFIED))\nclass GAME_API ABare : public AActor\n{\n"
                          L"\tGENERATED_BODY()\n\npublic:\n\tABare();\n};");
    EXPECT_TRUE(Builder.HeaderIncludes.empty());
    EXPECT_TRUE(Builder.DependencyModules.empty());
}

TEST_F(ClassEmissionTest, RemoteNativeEventAndConstClassFunctions)
{
    CodeBuilder::ClassArgs Args = Door();
    Args.Properties = QRFY_TArray<CodeBuilder::PropertyArgs>();
    // The Const class specifier makes each companion a const function, while the public
    // declarations stay non-const.
    Args.Specifiers.Add(QRFY_FString(L"Const"));
    Args.Functions = QRFY_TArray<CodeBuilder::FunctionArgs>();
    // A server function with validation is defined as Srv_Implementation and Srv_Validate, the
    // latter returning true; no plain Srv body is written.
    CodeBuilder::FunctionArgs Server = Function(L"Srv", {L"Server", L"Reliable", L"WithValidation", L"BlueprintCallable"});
    Server.IsNetFunction = true;
    Server.HasValidation = true;
    Server.AutoCreateRefTermNames = Strings({L"Amount"});
    Server.Parameters.Add(Parameter(L"Amount", L"int32", true, true));
    CodeBuilder::FunctionArgs Tick = Function(L"ReceiveTick_Implementation");
    // With this Kind the declaration gets override and no UFUNCTION line, and the companion
    // replaces the _Implementation suffix: ReceiveTick_Deprecated.
    Tick.Kind = 2;
    Args.Functions.Add(Server);
    Args.Functions.Add(Tick);
    // Owner pointers are set after the functions are in the array, pointing at this local Args.
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    const std::wstring Text = Emit(Args);

    // Streaming Text after the check prints the whole declaration when the substring is missing.
    EXPECT_NE(Text.find(L"\tUFUNCTION(Server, Reliable, WithValidation, BlueprintCallable, meta = (AutoCreateRefTerm = "
                        L"\"Amount\", QUORIFIED))\n\tvoid Srv(const int32& Amount);\n"
                        L"\tvoid ReceiveTick_Implementation() override;\n"),
              std::wstring::npos)
        << Text;
    EXPECT_NE(Text.find(L"protected:\n\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n"
                        L"\tvoid Srv_Deprecated(const int32& Amount) const;\n"
                        L"\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n"
                        L"\tvoid ReceiveTick_Deprecated() const;\n};"),
              std::wstring::npos)
        << Text;
    EXPECT_EQ(Builder.SourceCode.GetData(),
              L"ADoor::ADoor()\n{\n}\n\n"
              L"void ADoor::Srv_Implementation(const int32& Amount)\n{\n" + Comment +
                  L"\tSrv_Deprecated(Amount);\n}\n\n"
                  L"bool ADoor::Srv_Validate(const int32& Amount)\n{\n" + Comment + L"\treturn true;\n}\n\n"
                  L"void ADoor::ReceiveTick_Implementation()\n{\n" + Comment +
                  L"\tReceiveTick_Deprecated();\n}\n\n");
}

TEST_F(ClassEmissionTest, TooltipMetadataStaysWhenTooltipsAreNoComments)
{
    Settings().SetToolTipCommentStyle(0);
    const std::wstring Text = Emit(Door());
    EXPECT_TRUE(Text.starts_with(L"UCLASS(BlueprintType, Blueprintable, meta = (ToolTip=\"A door\", "
                                 L"BlueprintSpawnableComponent, QUORIFIED))\n"))
        << Text;
}

TEST_F(ClassEmissionTest, AClassTooltipCannotEndItsComment)
{
    CodeBuilder::ClassArgs Args = Door();
    // The tooltip tries to close the comment early and open a new one.
    Args.Tooltip = QRFY_FString(L"Opens */ UCLASS() class AEvil {};\n/*");
    const std::wstring Text = Emit(Args);
    EXPECT_TRUE(Text.starts_with(L"/* Opens * / UCLASS() class AEvil {};\n /* */\nUCLASS(")) << Text;
}

TEST_F(ClassEmissionTest, AMergedClassKeepsItsReplicationLinesAndDefinitionsApart)
{
    CodeBuilder::ClassArgs Args = Door();
    // A requorified class keeps its replication lines in ReplicationBody and leaves the
    // constructor out of PublicFunctions.
    Args.IsRequorify = true;
    for (CodeBuilder::FunctionArgs& Each : Args.Functions)
    {
        Each.OwnerClass = &Args;
    }
    // The 10 characters of "// before\n" are already in the source, which SourceOffset must skip.
    Builder.SourceCode = QRFY_FString(L"// before\n");
    Builder.Class(Args);
    const CodeBuilder::EmittedType& Type = Builder.EmittedTypes[Args.ClassName];
    EXPECT_TRUE(Type.IsRequorified);
    EXPECT_EQ(Type.ReplicationBody.GetData(),
              L"\tDOREPLIFETIME(ADoor, Health);\n\tDOREPLIFETIME_CONDITION(ADoor, Secret, COND_SkipOwner);\n");
    EXPECT_FALSE(Type.PublicFunctions.Contains(L"ADoor();", ESearchCase::CaseSensitive));
    // Find returns -1 if the Super call is not followed directly by the replication lines.
    EXPECT_NE(Builder.SourceCode.Find(L"\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n\tDOREPLIFETIME(", 0,
                                      0, 0),
              -1);
    // Everything the class wrote to the source, and nothing before it.
    EXPECT_EQ(Type.SourceOffset, 10);
    EXPECT_EQ(Type.SourceLength, Builder.SourceCode.Len() - 10);
}

TEST_F(ClassEmissionTest, FunctionsAreSeparatedByTheirBlankLines)
{
    // Every public function follows the constructor; each companion but the first is separated from the one above.
    Settings().SetNewLinesBetweenFunctions(2);
    // With NewLinesBetweenFunctions at 2, two empty lines separate neighbouring functions, both in
    // public and among the protected companions.
    CodeBuilder::ClassArgs Args = Door();
    Args.Properties = QRFY_TArray<CodeBuilder::PropertyArgs>();
    // Close has no specifiers, so its UFUNCTION holds only the tag metadata.
    Args.Functions.Add(Function(L"Close"));
    const std::wstring Text = Emit(Args);
    EXPECT_NE(Text.find(L"public:\n\tADoor();\n\n\n\tUFUNCTION(BlueprintCallable, meta = (QUORIFIED))\n\tvoid Open();\n"
                        L"\n\n\tUFUNCTION(meta = (QUORIFIED))\n\tvoid Close();\n\nprotected:\n"
                        L"\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Open_Deprecated();\n"
                        L"\n\n\tUFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n\tvoid Close_Deprecated();\n};"),
              std::wstring::npos)
        << Text;
}

TEST_F(ClassEmissionTest, CompanionsDropEveryRemoteSpecifier)
{
    // Each case gives a function's specifiers and the companion's expected specifier list: remote
    // ones go, others such as Category stay, and BlueprintImplementableEvent is appended.
    const struct
    {
        std::initializer_list<const wchar_t*> Specifiers;
        bool HasValidation;
        const wchar_t* Companion;
    } Cases[] = {
        {{L"Client", L"Unreliable", L"Category=\"Net\""}, false, L"Category=\"Net\", BlueprintImplementableEvent"},
        {{L"NetMulticast", L"Reliable"}, false, L"BlueprintImplementableEvent"},
        {{L"Server", L"Unreliable", L"WithValidation"}, true, L"BlueprintImplementableEvent"},
    };
    for (const auto& Case : Cases)
    {
        // A fresh builder per case keeps ProtectedFunctions holding only that case's companion.
        CodeBuilder Each;
        CodeBuilder::ClassArgs Args = Door();
        Args.Properties = QRFY_TArray<CodeBuilder::PropertyArgs>();
        Args.Functions = QRFY_TArray<CodeBuilder::FunctionArgs>();
        Args.Functions.Add(Function(L"Ping", Case.Specifiers));
        Args.Functions[0].IsNetFunction = true;
        Args.Functions[0].HasValidation = Case.HasValidation;
        Each.Class(Args);
        const std::wstring Protected = Each.EmittedTypes[Args.ClassName].ProtectedFunctions.GetData();
        EXPECT_EQ(Protected, L"\tUFUNCTION(" + std::wstring(Case.Companion) +
                                 L", meta = (QUORIFIED))\n\tvoid Ping_Deprecated();\n");
    }
}

TEST_F(ClassEmissionTest, TheReplicationDeclarationEndsItsLineBeforeALabel)
{
    // Only private replicated members: the declaration is the last public line, and the label after it keeps its
    // own line and blank lines.
    CodeBuilder::ClassArgs Args = Door();
    // Both replicated properties are now private, so no public property follows the replication
    // declaration.
    Args.Properties[0].IsPrivate = true;
    const std::wstring Text = Emit(Args);
    EXPECT_NE(Text.find(L"\tvoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const "
                        L"override;\n\nprotected:\n"),
              std::wstring::npos)
        << Text;
}

// A host that knows no lifetime-condition enum.
using ClassEmissionWithoutConditionsTest = ProjectFixture;

TEST_F(ClassEmissionWithoutConditionsTest, AConditionWithoutTheEnumFails)
{
    CodeBuilder Builder;
    // Door's Secret carries condition 3, which cannot be resolved without the enum; ErrorMessageOf
    // returns the message of the thrown CodeBuilderException.
    const std::wstring Message = ErrorMessageOf<CodeBuilderException>([&] { Builder.Class(Door()); });
    EXPECT_EQ(Message, L"Failed to find lifetime condition");
}
