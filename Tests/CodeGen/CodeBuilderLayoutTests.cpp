/*
 * Checks how CodeBuilder assembles the final files and lays out a class. CodeTextOf turns a
 * builder's boilerplate, includes, forward declarations, delegate declarations, types in
 * EmissionOrder and SourceCode into header and source text, without changing the builder.
 * EmittedType::GetCode fills the six section markers of a declaration with the member text
 * collected by AddCode, drops the label of each empty access section and trims blank lines before
 * the closing brace. Settings() changes spacing, indentation and metadata formatting for the calls
 * made after it.
 */
#include "CodeGenTestSupport.h"
#include "Support/ErrorMessage.h"

#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// FileName gives the generated header Door.generated.h; IncludePath gives the source's #include
// "Items/Door.h".
HeaderBoilerplateArgs Boilerplate(const wchar_t* Notice)
{
    HeaderBoilerplateArgs Args;
    Args.FileName = QRFY_FString(L"Door");
    Args.IncludePath = QRFY_FString(L"Items/Door");
    Args.Notice = QRFY_FString(Notice);
    return Args;
}

// Types are written in EmissionOrder, not sorted by name, as FB before FA in the expected header
// shows.
void AddType(CodeBuilder& Builder, const wchar_t* Name, const wchar_t* Declaration)
{
    Builder.EmissionOrder.Add(QRFY_FString(Name));
    Builder.EmittedTypes[QRFY_FString(Name)].Declaration = QRFY_FString(Declaration);
}

// A class declaration as the class emitter lays it out, with all six section markers.
CodeBuilder::EmittedType ClassType()
{
    CodeBuilder::EmittedType Type;
    // Each label is followed by its function marker and then its property marker; GetCode replaces
    // all six.
    Type.Declaration = QRFY_FString(L"UCLASS()\nclass AX : public AY\n{\n\tGENERATED_BODY()\n\npublic:\n"
                                    L"#PUBLIC_FUNCTION_SECTION#\n#PUBLIC_PROPERTY_SECTION#\n"
                                    L"protected:\n#PROTECTED_FUNCTION_SECTION#\n#PROTECTED_PROPERTY_SECTION#\n"
                                    L"private:\n#PRIVATE_FUNCTION_SECTION#\n#PRIVATE_PROPERTY_SECTION#\n};");
    return Type;
}
} // namespace

TEST(CodeBuilderLayout, HeaderAndSourceOfAFileWithNoticeIncludesAndForwardDeclarations)
{
    CodeBuilder Builder;
    Builder.InitializeBoilerplate(Boilerplate(L"Copyright Me"));
    // Only the first notice is kept; a later call does not replace it.
    Builder.InitializeBoilerplate(Boilerplate(L"A later notice is ignored"));
    Builder.AddInclude(QRFY_FString(L"GameFramework/Actor.h"), 0);
    Builder.AddInclude(QRFY_FString(L"Components/SceneComponent.h"), 0);
    // Repeating an include adds it once.
    Builder.AddInclude(QRFY_FString(L"GameFramework/Actor.h"), 0);
    // An include with kind 2 appears in neither file in the expected output.
    Builder.AddInclude(QRFY_FString(L"Ignored/Target.h"), 2);
    // Kind 1 places the include in the source, after the file's own header.
    Builder.AddInclude(QRFY_FString(L"Net/Extra.h"), 1);
    // Kept: the declaring header is not included; dropped: it is; kept: no header recorded.
    Builder.AddForwardDeclaration(QRFY_FString(L"struct FRow;"), QRFY_FString(L"Engine/DataTable.h"));
    Builder.AddForwardDeclaration(QRFY_FString(L"class AActor;"), QRFY_FString(L"GameFramework/Actor.h"));
    Builder.AddForwardDeclaration(QRFY_FString(L"class UThing;"), QRFY_FString());
    AddType(Builder, L"FB", L"struct FB\n{\n};");
    AddType(Builder, L"FA", L"struct FA\n{\n};");
    Builder.SourceCode = QRFY_FString(L"void F()\n{\n}\n\n");

    // Header includes are sorted with CoreMinimal.h among them and the generated header last;
    // forward declarations are sorted too, class UThing; before struct FRow;.
    const Texts First = CodeTextOf(Builder);
    EXPECT_EQ(First.Header, L"// Copyright Me\n\n#pragma once\n"
                            L"#include \"Components/SceneComponent.h\"\n#include \"CoreMinimal.h\"\n"
                            L"#include \"GameFramework/Actor.h\"\n#include \"Door.generated.h\"\n\n"
                            L"class UThing;\nstruct FRow;\n\n"
                            L"struct FB\n{\n};\n\nstruct FA\n{\n};\n");
    EXPECT_EQ(First.Source, L"// Copyright Me\n\n#include \"Items/Door.h\"\n#include \"Net/Extra.h\"\n\n"
                            L"void F()\n{\n}\n\n");

    // A second call gives identical text, so producing the files leaves the builder's state
    // unchanged.
    const Texts Second = CodeTextOf(Builder);
    EXPECT_EQ(Second.Header, First.Header);
    EXPECT_EQ(Second.Source, First.Source);
}

TEST(CodeBuilderLayout, WithoutNoticeAndExtrasBothFilesStartWithTwoEmptyLines)
{
    CodeBuilder Builder;
    // An empty notice still leaves the two line breaks that follow it, so both files start with
    // empty lines.
    Builder.InitializeBoilerplate(Boilerplate(L""));
    AddType(Builder, L"FA", L"struct FA\n{\n};");
    Builder.SourceCode = QRFY_FString(L"void F()\n{\n}\n\n");

    const Texts Files = CodeTextOf(Builder);
    EXPECT_EQ(Files.Header, L"\n\n#pragma once\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\n"
                            L"struct FA\n{\n};\n");
    EXPECT_EQ(Files.Source, L"\n\n#include \"Items/Door.h\"\n\nvoid F()\n{\n}\n\n");
}

TEST(CodeBuilderLayout, NoDefinitionsLeaveTheSourceEmpty)
{
    CodeBuilder Builder;
    Builder.InitializeBoilerplate(Boilerplate(L"Notice"));
    Builder.AddInclude(QRFY_FString(L"Net/Extra.h"), 1);
    // With SourceCode empty the source file is empty, even though a source include was added.
    EXPECT_EQ(CodeTextOf(Builder).Source, L"");
}

TEST(CodeBuilderLayout, EveryLineOfAMultiLineNoticeStaysInsideTheComment)
{
    CodeBuilder Builder;
    // Each notice line gets its own "// ", \r\n becomes \n, and the trailing backslash is dropped,
    // since a backslash ending a // line would splice the next line into the comment.
    Builder.InitializeBoilerplate(Boilerplate(L"Copyright Me\r\nAll rights reserved.\nC:\\Notices\\"));
    Builder.SourceCode = QRFY_FString(L"int X;\n");
    const std::wstring Notice = L"// Copyright Me\n// All rights reserved.\n// C:\\Notices";
    const Texts Files = CodeTextOf(Builder);
    EXPECT_EQ(Files.Header.substr(0, Notice.size() + 15), Notice + L"\n\n#pragma once\n");
    EXPECT_EQ(Files.Source.substr(0, Notice.size() + 2), Notice + L"\n\n");
}

TEST(CodeBuilderLayout, FileScopeDelegatesFollowTheForwardDeclarationsUnlessDeclaredInClass)
{
    CodeBuilder Builder;
    Builder.InitializeBoilerplate(Boilerplate(L""));
    // File-scope delegates go after includes and forward declarations and before the types,
    // separated by a blank line.
    Builder.DelegateDeclarations = QRFY_FString(L"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnHit);\n");
    AddType(Builder, L"FA", L"struct FA\n{\n};");
    EXPECT_EQ(CodeTextOf(Builder).Header, L"\n\n#pragma once\n#include \"CoreMinimal.h\"\n#include \"Door.generated.h\"\n\n"
                                          L"DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnHit);\n\nstruct FA\n{\n};\n");

    // Declaring delegates in the class leaves them out of the file-scope header text.
    Settings().SetDeclareDelegatesInClass(true);
    EXPECT_EQ(CodeTextOf(Builder).Header.find(L"DECLARE_DYNAMIC_MULTICAST_DELEGATE"), std::wstring::npos);
}

TEST(CodeBuilderLayout, TypeTextFillsSectionsAndDropsEmptyLabels)
{
    CodeBuilder::EmittedType Type = ClassType();
    Type.PublicFunctions = QRFY_FString(L"\tAX();\n");
    Type.ProtectedFunctions = QRFY_FString(L"\tvoid F_Deprecated();\n");
    // Functions are followed by the blank lines before properties only when public properties follow; protected
    // functions always are. The last run of blank lines before the closing brace goes.
    EXPECT_EQ(Type.GetCode().GetData(), L"UCLASS()\nclass AX : public AY\n{\n\tGENERATED_BODY()\n\npublic:\n\tAX();\n"
                                        L"\nprotected:\n\tvoid F_Deprecated();\n};");

    CodeBuilder::EmittedType WithProperties = ClassType();
    WithProperties.PublicFunctions = QRFY_FString(L"\tAX();\n");
    WithProperties.PublicProperties = QRFY_FString(L"\tint32 A;\n");
    WithProperties.PrivateProperties = QRFY_FString(L"\tint32 B;\n");
    // With 2, the private: label follows two empty lines, against one before protected: in the
    // check above.
    Settings().SetNewLinesBeforeAccessSpecifiers(2);
    EXPECT_EQ(WithProperties.GetCode().GetData(),
              L"UCLASS()\nclass AX : public AY\n{\n\tGENERATED_BODY()\n\npublic:\n\tAX();\n\n\tint32 A;\n"
              L"\n\nprivate:\n\tint32 B;\n};");
    // The markers-only declaration is empty, while the one with section text is not.
    EXPECT_FALSE(WithProperties.IsEmpty());
    EXPECT_TRUE(ClassType().IsEmpty());
}

TEST(CodeBuilderLayout, BlankLinesBeforeTheClosingBraceAreRemoved)
{
    CodeBuilder::EmittedType Type;
    Type.Declaration = QRFY_FString(L"struct FS\n{\n\tint32 A;\n\n\n\n};");
    // Every empty line between the last member and "};" is removed.
    EXPECT_EQ(Type.GetCode().GetData(), L"struct FS\n{\n\tint32 A;\n};");

    CodeBuilder::EmittedType TooShort;
    TooShort.Declaration = QRFY_FString(L"};");
    // A declaration as short as "};" throws; rfind from position 0 checks that the message starts
    // with the given text.
    const std::wstring Message = ErrorMessageOf<CodeBuilderException>([&] { TooShort.GetCode(); });
    EXPECT_EQ(Message.rfind(L"Code string too short for processing in ", 0), 0u) << Message;
}

TEST(CodeBuilderLayout, MemberTextNeverActsAsASectionMarkerOrAnAccessLabel)
{
    // Comment lines of members that happen to hold a marker or a label word: a label removed or moved inside them
    // would comment out the next line or move a member to another section.
    CodeBuilder::EmittedType Type = ClassType();
    Type.ProtectedFunctions = QRFY_FString(L"\t// Calls #PUBLIC_PROPERTY_SECTION#\n\t// Not for public:\n"
                                           L"\tvoid F_Deprecated();\n");
    Type.ProtectedProperties = QRFY_FString(L"\t// Keep it private:\n\tUPROPERTY()\n\tint32 A;\n");
    // The public section is empty, so its label goes, yet the marker and label words inside the
    // comments stay in place.
    EXPECT_EQ(Type.GetCode().GetData(),
              L"UCLASS()\nclass AX : public AY\n{\n\tGENERATED_BODY()\n\n"
              L"\nprotected:\n\t// Calls #PUBLIC_PROPERTY_SECTION#\n\t// Not for public:\n\tvoid F_Deprecated();\n\n"
              L"\t// Keep it private:\n\tUPROPERTY()\n\tint32 A;\n};");
}

TEST(CodeBuilderLayout, SectionsTakeCodeByAccess)
{
    CodeBuilder::EmittedType Type;
    // The second argument picks public, protected or private by 0, 1 or 2, and the third picks
    // properties over functions.
    Type.AddCode(QRFY_FString(L"a"), 0, false);
    Type.AddCode(QRFY_FString(L"b"), 1, false);
    Type.AddCode(QRFY_FString(L"c"), 2, false);
    Type.AddCode(QRFY_FString(L"d"), 0, true);
    Type.AddCode(QRFY_FString(L"e"), 1, true);
    Type.AddCode(QRFY_FString(L"f"), 2, true);
    // The expected six sections end with "f", so the code added with 3 lands in none of them.
    Type.AddCode(QRFY_FString(L"g"), 3, true);
    const std::vector<std::wstring> Sections{Type.PublicFunctions.GetData(),  Type.ProtectedFunctions.GetData(),
                                             Type.PrivateFunctions.GetData(), Type.PublicProperties.GetData(),
                                             Type.ProtectedProperties.GetData(), Type.PrivateProperties.GetData()};
    EXPECT_EQ(Sections, (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e", L"f"}));
}

TEST(CodeBuilderLayout, MetaSpecifierFollowsTheEqualSpaces)
{
    // Passing true prefixes ", "; the default spacing puts a space on each side of the equal sign.
    EXPECT_EQ(CodeBuilder::FormatMetaSpecifier(QRFY_FString(L"A, B"), true).GetData(), L", meta = (A, B)");
    Settings().SetEqualSpaceCount(0);
    EXPECT_EQ(CodeBuilder::FormatMetaSpecifier(QRFY_FString(L"A"), false).GetData(), L"meta=(A)");
}

TEST(CodeBuilderLayout, ALaterForwardDeclarationIncludeReplacesTheEarlierOne)
{
    CodeBuilder Builder;
    Builder.InitializeBoilerplate(Boilerplate(L""));
    Builder.AddInclude(QRFY_FString(L"B.h"), 0);
    Builder.AddForwardDeclaration(QRFY_FString(L"class UB;"), QRFY_FString(L"A.h"));
    // The later header B.h is already included, so the declaration is dropped; had A.h stayed, it
    // would have been written.
    Builder.AddForwardDeclaration(QRFY_FString(L"class UB;"), QRFY_FString(L"B.h"));
    EXPECT_EQ(CodeTextOf(Builder).Header.find(L"class UB;"), std::wstring::npos);
}

TEST(CodeBuilderLayout, IncludesThatDifferOnlyInLetterCaseSortOrdinally)
{
    // Capitals come before every small letter: "Z" before "a".
    EXPECT_EQ(CodeBuilder::ConcatenateIncludes(Strings({L"b/Item.h", L"a/Item.h", L"B/Item.h", L"A/item.h",
                                                        L"A/Item.h", L"CoreMinimal.h"}))
                  .GetData(),
              L"#include \"A/Item.h\"\n#include \"A/item.h\"\n#include \"B/Item.h\"\n#include \"CoreMinimal.h\"\n"
              L"#include \"a/Item.h\"\n#include \"b/Item.h\"");
}

TEST(CodeBuilderLayout, IndentWithSpacesIndentsEveryMemberLine)
{
    // Three spaces replace each tab of indentation in both the declaration and the source.
    Settings().SetIndentWithSpaces(true);
    Settings().SetIndentSpaceCount(3);
    CodeBuilder Builder;
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"ADoor");
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ModuleName = QRFY_FString(L"Game");
    Args.Specifiers = Strings({L"BlueprintType"});
    Args.Functions.Add(Function(L"Open"));
    Args.Functions[0].OwnerClass = &Args;
    Args.Properties.Add(Property(L"Width", L"float"));
    CodeBuilder::ComponentArgs& Frame = Args.Components.AddDefaulted_GetRef();
    Frame.VariableName = QRFY_FString(L"Frame");
    Frame.ComponentName = QRFY_FString(L"Frame");
    Frame.ComponentClass = QRFY_FString(L"USceneComponent");
    Frame.IsSceneComponent = true;
    // A scene component with parent None becomes the root: the constructor creates it and calls
    // SetRootComponent.
    Frame.Parent = QRFY_FString(L"None");
    Builder.Class(Args);
    EXPECT_EQ(Builder.EmittedTypes[Args.ClassName].GetCode().GetData(),
              L"UCLASS(BlueprintType, meta = (QUORIFIED))\nclass GAME_API ADoor : public AActor\n{\n   GENERATED_BODY()\n\npublic:\n"
              L"   ADoor();\n   UFUNCTION(meta = (QUORIFIED))\n   void Open();\n\n"
              L"   UPROPERTY(meta = (QUORIFIED))\n   float Width;\n\nprotected:\n"
              L"   UFUNCTION(BlueprintImplementableEvent, meta = (QUORIFIED))\n   void Open_Deprecated();\n};");
    EXPECT_EQ(Builder.SourceCode.GetData(),
              L"ADoor::ADoor()\n{\n   Frame = CreateDefaultSubobject<USceneComponent>(TEXT(\"Frame\"));\n"
              L"   SetRootComponent(Frame);\n}\n\nvoid ADoor::Open()\n{\n"
              L"   // New implementation goes here. Comment out the call below when it's ready.\n"
              L"   Open_Deprecated();\n}\n\n");
}
