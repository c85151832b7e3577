/*
 * Tests for CPPParser, which reads and edits the text of Unreal Engine C++ headers and sources for
 * one class, AMyActor of module MyGame by default. Helpers build test texts from templates with
 * "<@...>" markers: Expand fills one marker and strips the rest, SplitAtMark turns a lone "<@>"
 * into an original and an expected text, and WithLineEnds switches LF to CRLF. Each test builds a
 * parser from a text, then calls a query or an insertion. It compares the result, and for
 * insertions Content.GetData(), with the expected value. Most cases build a fresh parser, so an
 * edit in one case cannot shift positions seen by the next.
 */
#include "FilterExistingIncludes.h"
#include "Parsing/CPPParser.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Wraps the strings into QRFY_FString for the CPPParser constructor. The defaults, AMyActor and
// MyGame, match the "MYGAME_API AMyActor" heads in the templates, HeaderWithBody and
// HeaderWithAbove, so most callers pass only the text.
CPPParser Parser(const std::wstring& Text, const wchar_t* ClassName = L"AMyActor", const wchar_t* Module = L"MyGame")
{
    return CPPParser(QRFY_FString(Text), QRFY_FString(ClassName), QRFY_FString(Module));
}

// Rewrites each LF as LineEnd and copies every other character unchanged, so one template can be
// checked with either line end. For example, "a\nb" with L"\r\n" becomes "a\r\nb".
std::wstring WithLineEnds(std::wstring Text, const std::wstring& LineEnd)
{
    std::wstring Out;
    for (const wchar_t Character : Text)
    {
        if (Character == L'\n')
        {
            Out += LineEnd;
        }
        else
        {
            Out.push_back(Character);
        }
    }
    return Out;
}

// The template with Marker replaced by Code and every other "<...>" marker removed.
std::wstring Expand(std::wstring Template, const std::wstring& Marker, const std::wstring& Code)
{
    // The named marker is replaced before the sweep below. With an empty Marker nothing is
    // replaced, and callers use that to get the template with all of its markers removed.
    const std::size_t Found = Template.find(Marker);
    if (!Marker.empty() && Found != std::wstring::npos)
    {
        Template.replace(Found, Marker.size(), Code);
    }
    // Each pass erases from "<@" through the next '>' and then searches again from the start,
    // because erasing shifts later positions. For example, "\t<@CTOR>}" becomes "\t}".
    for (std::size_t Open = Template.find(L"<@"); Open != std::wstring::npos; Open = Template.find(L"<@"))
    {
        Template.erase(Open, Template.find(L'>', Open) - Open + 1);
    }
    return Template;
}

// Each marker stands where an insertion method is expected to write. INCLUDES is at the start of
// the generated include's line and AFTER_GENERATED just after that line. CTOR is before the inline
// constructor's closing brace, REP before the closing brace of GetLifetimeReplicatedProps, and
// BODY before the class's closing brace.
const std::wstring HeaderTemplate = LR"(#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
<@INCLUDES>#include "MyActor.generated.h"
<@AFTER_GENERATED>
UCLASS()
class MYGAME_API AMyActor : public AActor
{
	GENERATED_BODY()

public:
	AMyActor()
	{
		PrimaryActorTick.bCanEverTick = true;
	<@CTOR>}

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override
	{
		Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	<@REP>}
<@BODY>};
)";

// In the source counterpart, INCLUDES follows the file's own include, CTOR and REP sit before the
// closing braces of the out-of-class definitions, and END follows the final line feed, at the very
// end of the text.
const std::wstring SourceTemplate = LR"(#include "MyActor.h"
<@INCLUDES>
AMyActor::AMyActor()
{
	PrimaryActorTick.bCanEverTick = true;
<@CTOR>}

void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
<@REP>}
<@END>)";

// Returns the message that ToResults() gives for a thrown CPPParserException. A body that throws
// nothing returns "(no exception)", which matches no expected message, so the comparison fails and
// shows a readable value. Exceptions of other types leave the test.
std::wstring DeclarationFailure(const std::function<void()>& Body)
{
    try
    {
        Body();
    }
    catch (const CPPParserException& Error)
    {
        return Error.ToResults().Message;
    }
    return L"(no exception)";
}

// A header declaring AMyActor with the given class body.
std::wstring HeaderWithBody(const std::wstring& Body)
{
    return L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor : public AActor\n{\n"
           L"\tGENERATED_BODY()\n" +
           Body + L"\n};\n";
}

// A text with an insertion mark "<@>": the text without it, and the text with Code in its place (without a mark,
// both are the text).
struct FMarkedText
{
    // The text with the mark removed; this is what the parser is given.
    std::wstring Original;
    // The text with Code at the mark. For an unmarked text it equals Original, so the same
    // comparison also proves that a refused edit changed nothing.
    std::wstring Expected;
    // Whether "<@>" occurred. Tests use it as the expected return value of the insertion under
    // test.
    bool bMarked = false;
};

FMarkedText SplitAtMark(const std::wstring& Text, const std::wstring& Code)
{
    // Both texts pass through Expand, so any other "<@...>" marker is stripped too. For example,
    // "{\n<@>}" with Code "X" gives Original "{\n}" and Expected "{\nX}".
    return FMarkedText{Expand(Text, L"", L""), Expand(Text, L"<@>", Code), Text.find(L"<@>") != std::wstring::npos};
}
} // namespace

// Each row gives a class body and the expected Kind and Access from FindConstructor, plus
// GetConstructorKind, which equals Kind in every row. In these rows a parameterless constructor
// expects Kind 1 and one taking FObjectInitializer Kind 2. The public, protected and private
// labels expect Access 0, 1 and 2, and no constructor expects Kind 0 with Access 3. A label or
// constructor inside a comment changes nothing, and a function-pointer parameter mentioning
// FObjectInitializer stays Kind 1.
TEST(CPPParserTest, FindConstructorInAHeader)
{
    struct Row
    {
        const wchar_t* Body;
        // The expected Kind; a name split from its parentheses across lines, as in the last row,
        // expects 0.
        int32_t Kind;
        int32_t Access;
        int32_t SimpleKind;
    };
    const Row Rows[] = {
        {L"public:\n\tAMyActor();", 1, 0, 1},
        {L"protected :\n\tAMyActor(const FObjectInitializer& ObjectInitializer);", 2, 1, 2},
        {L"private:\n\tAMyActor(\n\t\tconst FObjectInitializer& ObjectInitializer\n\t);", 2, 2, 2},
        // The class-body macro ends in a private section: a constructor after it without a label is private.
        {L"\tAMyActor();\npublic:\n\tvoid Tick(float DeltaTime);", 1, 2, 1},
        {L"\n\tAMyActor(const FObjectInitializer& ObjectInitializer);", 2, 2, 2},
        {L"\tUPROPERTY()\n\tint32 Count = 0;\n\n\tAMyActor();", 1, 2, 1},
        {L"protected:\n\tstruct FSlot\n\t{\n\t\tGENERATED_BODY()\n\t};\n\tAMyActor();", 1, 1, 1},
        {L"public:\n\t// GENERATED_BODY()\n\tAMyActor();", 1, 0, 1},
        {L"public:\n\tAMyActor(const FObjectInitializer &ObjectInitializer);", 2, 0, 2},
        {L"public:\n\tAMyActor \t(int32 (*Callback)(const FObjectInitializer& ObjectInitializer));", 1, 0, 1},
        {L"public:\n\t// AMyActor(const FObjectInitializer& ObjectInitializer);\nprotected:\n\tAMyActor();", 1, 1, 1},
        {L"public:\n\t/* private: */\n\tAMyActor();", 1, 0, 1},
        {L"public:\n// note\n// AMyActor(const FObjectInitializer& ObjectInitializer);\n\tAMyActor();", 1, 0, 1},
        {L"protected:\n\tuint8 bIsPublic : 1;\n\tAMyActor();", 1, 1, 1},
        {L"public:\n\tvoid Tick(float DeltaTime);", 0, 3, 0},
        {L"public:\n\tAMyActor\n\t();", 0, 3, 0},
    };
    // Each row gets its own parser, and the body text is streamed into any failure message so that
    // the failing row can be identified.
    for (const Row& Each : Rows)
    {
        CPPParser Header = Parser(HeaderWithBody(Each.Body));
        const ConstructorInfo Found = Header.FindConstructor();
        EXPECT_EQ(Found.Kind, Each.Kind) << Each.Body;
        EXPECT_EQ(Found.Access, Each.Access) << Each.Body;
        EXPECT_EQ(Header.GetConstructorKind(), Each.SimpleKind) << Each.Body;
    }
}

// A GENERATED_BODY() written after a label keeps that label's access for the constructor that
// follows. With no label before the macro, a class expects Access 2 and a struct Access 0. This
// matches the rows' keyword defaults.
TEST(CPPParserTest, TheClassBodyMacroKeepsTheAccessInEffectBeforeIt)
{
    struct Row
    {
        const wchar_t* Keyword;
        const wchar_t* Body;
        int32_t Access;
    };
    const Row Rows[] = {
        {L"class", L"public:\n\tGENERATED_BODY()\n\tAMyActor();", 0},
        {L"class", L"protected:\n\tGENERATED_BODY()\n\n\tAMyActor(const FObjectInitializer& ObjectInitializer);", 1},
        {L"class", L"\tGENERATED_BODY()\n\tAMyActor();", 2},
        {L"class", L"public:\n\tGENERATED_BODY()\nprivate:\n\tAMyActor();", 2},
        {L"struct", L"\tGENERATED_BODY()\n\tAMyActor();", 0},
        {L"struct", L"private:\n\tGENERATED_BODY()\n\tAMyActor();", 2},
    };
    for (const Row& Each : Rows)
    {
        // The header is built by hand here because HeaderWithBody always writes "class" and its
        // own GENERATED_BODY(). In this test the row supplies both the keyword and the macro, so a
        // label can come before the macro.
        const std::wstring Text = L"#include \"MyActor.generated.h\"\n\nUCLASS()\n" + std::wstring(Each.Keyword) +
                                  L" MYGAME_API AMyActor : public AActor\n{\n" + Each.Body + L"\n};\n";
        EXPECT_EQ(Parser(Text).FindConstructor().Access, Each.Access) << Each.Keyword << "\n" << Each.Body;
    }
}

// Each row is a shape from real classes. Besides Kind and Access, AddCodeToConstructor must
// succeed exactly when the row marks a body, and Code must land at that mark. Braces inside
// initializer lists, #if branches, comments and literals must not end the body early. Source rows
// expect Access 3, as in FindConstructorInASource.
TEST(CPPParserTest, ShapesOfRealClassesGiveTheConstructorAndItsOwnBody)
{
    // "<@>" marks where the constructor's code goes; a text without it has no body to take code.
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
        int32_t Kind;
        int32_t Access;
    };
    const Row Rows[] = {
        {L"initializer list with brace initializers",
         HeaderWithBody(L"public:\n\tAMyActor()\n\t\t: Modes({EMode::A, EMode::B})\n\t\t, Bounds{0, 0, 10, 10}\n"
                        L"\t{\n\t\tbTicks = true;\n\t<@>}\n\n\tvoid Tick(float DeltaTime) { Elapsed += DeltaTime; }"),
         1, 0},
        {L"source: initializer list with #if and braces",
         L"#include \"MyActor.h\"\n\nAMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)\n"
         L"\t: Super(ObjectInitializer)\n\t, Modes({EMode::A})\n#if WITH_EDITORONLY_DATA\n\t, EditorIcon{nullptr}\n"
         L"#endif\n{\n\tbTicks = true;\n<@>}\n\n"
         L"void AMyActor::Tick(float DeltaTime)\n{\n\tSuper::Tick(DeltaTime);\n}\n",
         2, 3},
        {L"initializer with a qualified class name",
         HeaderWithBody(L"protected:\n\tAMyActor(const class FObjectInitializer& ObjectInitializer);"), 2, 1},
        {L"initializer with the ampersand on another name",
         HeaderWithBody(L"public:\n\texplicit AMyActor(const FObjectInitializer &Init) : Super(Init) {<@>}"), 2, 0},
        {L"initializer with a default argument and a comment",
         HeaderWithBody(L"public:\n\tAMyActor(const FObjectInitializer& Initializer /* engine's */ = FObjectInitializer::Get());"),
         2, 0},
        {L"declared-only constructor before an inline function",
         HeaderWithBody(L"public:\n\tAMyActor();\n\tint32 GetCount() const\n\t{\n\t\treturn Count;\n\t}"), 1, 0},
        {L"no constructor",
         HeaderWithBody(L"public:\n\tvirtual void BeginPlay() override;\n\tbool IsReady() const { return bReady; }"), 0,
         3},
        {L"static factories before an inline constructor",
         HeaderWithBody(L"public:\n\tstatic AMyActor* Spawn(UWorld* World, const FObjectInitializer& ObjectInitializer);\n"
                        L"\tstatic AMyActor* Make() { return new AMyActor(); }\nprotected:\n\tAMyActor()\n\t{\n\t<@>}"),
         1, 1},
        {L"destructor before the constructor",
         HeaderWithBody(L"public:\n\tvirtual ~AMyActor() { Cleanup(); }\nprotected:\n"
                        L"\tAMyActor(const FObjectInitializer& ObjectInitializer)\n\t\t: Super(ObjectInitializer)\n"
                        L"\t{\n\t<@>}"),
         2, 1},
        {L"declared destructor and constructor",
         HeaderWithBody(L"public:\n\t~AMyActor();\nprivate:\n\tAMyActor() = default;\n\tvoid Reset() { Count = 0; }"), 1,
         2},
        {L"braces in a comment and in literals of the body, a nested type's label",
         HeaderWithBody(L"protected:\n\tstruct FSlot\n\t{\n\tpublic:\n\t\tint32 Index = 0;\n\t};\n\n"
                        L"\tAMyActor()\n\t{\n\t\t// Mirrors the old layout: {\n"
                        L"\t\tLabel = TEXT(\"}\");\n\t\tOpen = '{';\n\t<@>}"),
         1, 1},
        {L"constructor before the class-body macro, no label",
         L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor : public AActor\n{\n"
         L"\tAMyActor()\n\t{\n\t<@>}\n\tGENERATED_BODY()\n};\n",
         1, 3},
        {L"source: a brace in a comment of the body",
         L"#include \"MyActor.h\"\n\nAMyActor::AMyActor()\n{\n\t/* keep { */\n\tCount = 0;\n<@>}\n", 1, 3},
    };
    // Code is inserted verbatim, so for a marked row Expected differs from Original by exactly
    // these five characters at the mark.
    const std::wstring Code = L"/*Q*/";
    for (const Row& Each : Rows)
    {
        const FMarkedText Text = SplitAtMark(Each.Text, Code);
        // The parser gets the unmarked text, and the same parser is used for every check of this
        // row, including the edit.
        CPPParser Found = Parser(Text.Original);
        const ConstructorInfo Info = Found.FindConstructor();
        EXPECT_EQ(Info.Kind, Each.Kind) << Each.Name;
        EXPECT_EQ(Info.Access, Each.Access) << Each.Name;
        EXPECT_EQ(Found.GetConstructorKind(), Each.Kind) << Each.Name;
        // The method returns true only for a marked row. Constructors that are only declared,
        // defaulted or absent expect false.
        EXPECT_EQ(Found.AddCodeToConstructor(QRFY_FString(Code)), Text.bMarked) << Each.Name;
        // For unmarked rows Expected equals Original, so this also checks that a refused insertion
        // left the content as it was.
        EXPECT_EQ(Found.Content.GetData(), Text.Expected) << Each.Name;
    }
}

// Each declaration form is preceded by a class AOther whose body has a public AMyActor(). Only a
// parser that picks AMyActor's own body sees the protected one and returns Access 1. The last row
// passes the module in lower case and still expects the MYGAME_API head to match.
TEST(CPPParserTest, ClassDeclarationForms)
{
    struct Row
    {
        const wchar_t* Declaration;
        const wchar_t* Module;
    };
    const Row Rows[] = {
        {L"class AMyActor: public AActor", L"MyGame"},
        {L"class AMyActor : public AActor", L"MyGame"},
        {L"class MYGAME_API AMyActor: public AActor", L"MyGame"},
        {L"class MYGAME_API AMyActor : public AActor", L"mygame"},
    };
    for (const Row& Each : Rows)
    {
        // The text built here is the generated include, then AOther's class with its public
        // constructor, then the row's head followed by a body with a protected constructor.
        const std::wstring Text = std::wstring(L"#include \"MyActor.generated.h\"\nclass AOther : public AActor\n"
                                               L"{\npublic:\n\tAMyActor();\n};\n") +
                                  Each.Declaration + L"\n{\nprotected:\n\tAMyActor();\n};\n";
        EXPECT_EQ(Parser(Text, L"AMyActor", Each.Module).FindConstructor().Access, 1) << Each.Declaration;
    }
    // Without any declaration form the first brace block is taken as the class body.
    const std::wstring NoForm = L"#include \"MyActor.generated.h\"\nstruct FThing\n{\n\tAMyActor();\n};\n";
    // In this text that first block is FThing's, so the AMyActor() declared inside it gives Kind 1
    // even though FThing is not the class.
    EXPECT_EQ(Parser(NoForm).FindConstructor().Kind, 1);
}

// Both texts must fail: a head whose name matches only when case is ignored, and a head that
// appears only in a line comment. Each of the three operations expects a CPPParserException with
// its own prefixed message. The content must stay as given, even after the insertion attempt.
TEST(CPPParserTest, ADeclarationFormThatCannotBeFoundAsWrittenFails)
{
    // Contained ignoring case, or only inside a comment that the head steps over.
    for (const std::wstring& Text :
         {std::wstring(L"#include \"MyActor.generated.h\"\nclass amyactor : public AActor\n{\n};\n"),
          std::wstring(L"#include \"MyActor.generated.h\"\n// class AMyActor : public AActor\nstruct F {};\n")})
    {
        CPPParser Header = Parser(Text);
        // The lambdas capture Header by reference, so the content check below sees the parser that
        // all three calls were made on.
        EXPECT_EQ(DeclarationFailure([&] { Header.AddCodeToConstructor(QRFY_FString(L"x")); }),
                  L"(0) Could not find class declaration");
        EXPECT_EQ(DeclarationFailure([&] { Header.GetConstructorKind(); }), L"(1) Could not find class declaration");
        EXPECT_EQ(DeclarationFailure([&] { Header.FindConstructor(); }), L"(2) Could not find class declaration");
        EXPECT_EQ(Header.Content.GetData(), Text);
    }
}

// In these rows, a definition qualified as AMyActor::AMyActor gives Kind 1 or 2 by its parameter,
// including when spaces or a comment split the qualified name. A body without its closing brace,
// another member, a destructor, or AMyActor as a member of another class gives 0.
TEST(CPPParserTest, FindConstructorInASource)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Kind;
    };
    const Row Rows[] = {
        {L"#include \"MyActor.h\"\n\nAMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)\n"
         L"\t: Super(ObjectInitializer)\n{\n}\n",
         2},
        {L"#include \"MyActor.h\"\n\nAMyActor::AMyActor()\n{\n\tTick = true;\n}\n", 1},
        {L"#include \"MyActor.h\"\n\nAMyActor::AMyActor()\n{\n\tTick = true;\n", 0},
        {L"#include \"MyActor.h\"\n\nvoid AMyActor::Tick(float DeltaTime)\n{\n}\n", 0},
        // The qualified name as tokens.
        {L"#include \"MyActor.h\"\n\nAMyActor ::AMyActor()\n{\n}\n", 1},
        {L"#include \"MyActor.h\"\n\nAMyActor:: // constructor\n"
         L"\tAMyActor(const FObjectInitializer& Init) : Super(Init)\n{\n}\n",
         2},
        {L"#include \"MyActor.h\"\n\nAMyActor::~AMyActor()\n{\n}\nAMyActorBase::AMyActor()\n{\n}\n", 0},
    };
    for (const Row& Each : Rows)
    {
        CPPParser Source = Parser(Each.Text);
        const ConstructorInfo Found = Source.FindConstructor();
        EXPECT_EQ(Found.Kind, Each.Kind) << Each.Text;
        // Every source row expects Access 3, whatever Kind is found.
        EXPECT_EQ(Found.Access, 3) << Each.Text;
        EXPECT_EQ(Source.GetConstructorKind(), Each.Kind) << Each.Text;
    }
}

// Contains matches case-sensitively and ignores text inside comments. FilterExistingIncludes
// returns those of the given header names that the file does not already include.
TEST(CPPParserTest, ContainsSkipsCommentsAndFiltersIncludes)
{
    // A.h is included on a live line, B.h only in a line comment and C.h only as text in a block
    // comment, so only A.h counts as present.
    CPPParser Source = Parser(L"#include \"A.h\"\n\t// #include \"B.h\"\nint x = 0; /* C.h */\n");
    EXPECT_TRUE(Source.Contains(QRFY_FString(L"#include \"A.h\"")));
    EXPECT_FALSE(Source.Contains(QRFY_FString(L"#include \"B.h\"")));
    EXPECT_FALSE(Source.Contains(QRFY_FString(L"#include \"a.h\""))) << "case-sensitive";
    EXPECT_TRUE(Source.Contains(QRFY_FString(L"int x")));
    // An empty needle in an empty text expects false rather than a trivial match.
    EXPECT_FALSE(Parser(L"").Contains(QRFY_FString(L"")));

    // std::set keeps the names sorted, which fixes the order of every expected result below.
    const std::set<QRFY_FString> Includes{QRFY_FString(L"A.h"), QRFY_FString(L"B.h"), QRFY_FString(L"C.h"),
                                          QRFY_FString(L"D.h")};
    // Of A, B, C and D only A.h is included, which leaves B.h, C.h and D.h. The 1 marks the file
    // as a source, as in the rows below.
    EXPECT_EQ(FilterExistingIncludes(Source, Includes, 1).ToStdVector(),
              (std::vector<std::wstring>{L"B.h", L"C.h", L"D.h"}));
    // An empty request returns an empty list, whatever the file includes.
    EXPECT_EQ(FilterExistingIncludes(Source, {}, 1).Num(), 0);

    // Includes commented out at the start of the text and in comments one right after another.
    CPPParser Commented =
        Parser(L"// #include \"B.h\"\n// #include \"C.h\"\n/* x *//* #include \"D.h\" */\n#include \"A.h\"\n");
    // Commented includes at the very start of the text, and a block comment directly after
    // another, must neither hide the live A.h nor count as includes.
    EXPECT_EQ(FilterExistingIncludes(Commented, Includes, 1).ToStdVector(),
              (std::vector<std::wstring>{L"B.h", L"C.h", L"D.h"}));

    // An include counts where the new ones go: a whole path, on a live line above that place, in no branch that does
    // not hold the place. One only the editor's build compiles does not hold for code every build compiles.
    const std::wstring Code = L"\nvoid Touch() {}\n";
    // In these rows, FileKind is 1 for the source texts and 0 for the header text. In the header,
    // C.h after the generated include does not count, so the place for includes there is above
    // that line.
    const struct
    {
        int32_t FileKind;
        std::wstring Text;
        // The names expected back, in set order.
        std::vector<std::wstring> Missing;
    } Rows[] = {
        {1, L"#include \"MyA.h\"\n#include <B.h>\n" + Code, {L"A.h", L"C.h", L"D.h"}},
        {1, L"#include \"A.h\"\n#if WITH_EDITOR\n#include \"B.h\"\n#endif\n#if 0\n#include \"C.h\"\n#endif\n" + Code,
         {L"B.h", L"C.h", L"D.h"}},
        {1, L"#include \"A.h\"\n#if WITH_EDITOR\n#include \"B.h\"\n#else\n#include \"C.h\"\n#endif\n" + Code,
         {L"B.h", L"C.h", L"D.h"}},
        {1, L"#ifndef SOURCE_GUARD\n#include \"A.h\"\n#if !SHIPPING\n#include \"B.h\"\n#endif\n" + Code + L"#endif\n",
         {L"B.h", L"C.h", L"D.h"}},
        {1, L"#include \"A.h\"\n" + Code + L"#include \"B.h\"\nconst char* Name = \"#include \\\"C.h\\\"\";\n",
         {L"B.h", L"C.h", L"D.h"}},
        {0, L"#pragma once\n#ifndef HEADER_GUARD\n#include \"A.h\"\n#if WITH_EDITOR\n#include \"B.h\"\n#endif\n"
            L"#include \"Door.generated.h\"\n#include \"C.h\"\n#endif\n",
         {L"B.h", L"C.h", L"D.h"}},
    };
    // In the first row, "MyA.h" does not count for A.h because only a whole path matches, while
    // <B.h> counts with angle brackets, leaving A, C and D. The SOURCE_GUARD row counts A.h
    // because its region holds the place. In the fifth row, B.h below the code and C.h inside a
    // string literal do not count.
    for (const auto& Row : Rows)
    {
        CPPParser File = Parser(Row.Text);
        EXPECT_EQ(FilterExistingIncludes(File, Includes, Row.FileKind).ToStdVector(), Row.Missing) << Row.Text;
    }
}

// A header counts its in-class definition but not a declaration after the class body. A source
// needs a definition qualified with the class. The names are compared ignoring case, spaces and
// comments are allowed around "::", and mentions in a comment or a literal do not count.
TEST(CPPParserTest, HasGetLifetimeReplicatedProps)
{
    EXPECT_TRUE(Parser(Expand(HeaderTemplate, L"", L"")).HasGetLifetimeReplicatedProps());
    EXPECT_FALSE(Parser(HeaderWithBody(L"public:\n\tAMyActor();")).HasGetLifetimeReplicatedProps());
    // This declaration is outside the class and not qualified with the class name, so it expects
    // false.
    EXPECT_FALSE(Parser(HeaderWithBody(L"") + L"void GetLifetimeReplicatedProps();\n").HasGetLifetimeReplicatedProps())
        << "after the class body";
    EXPECT_TRUE(Parser(Expand(SourceTemplate, L"", L"")).HasGetLifetimeReplicatedProps());
    // Lower-case names still expect true here, whereas a class head must match case to be found.
    EXPECT_TRUE(Parser(L"void amyactor::getlifetimereplicatedprops() {}").HasGetLifetimeReplicatedProps());
    EXPECT_FALSE(Parser(L"void AOther::GetLifetimeReplicatedProps() {}").HasGetLifetimeReplicatedProps());
    EXPECT_TRUE(
        Parser(L"void AMyActor ::\n\t/* all */ GetLifetimeReplicatedProps() {}").HasGetLifetimeReplicatedProps());
    EXPECT_FALSE(Parser(L"// AMyActor::GetLifetimeReplicatedProps\nconst TCHAR* Name = TEXT(\"AMyActor::"
                        L"GetLifetimeReplicatedProps\");\n").HasGetLifetimeReplicatedProps());
}

// DefinesFunction must find a definition with a body, however spaces, comments, lines, a namespace
// or a trailing return type, noexcept argument or macro stand around it. Calls, declarations,
// other classes' members, longer names, disabled branches and literals must not count.
TEST(CPPParserTest, AFunctionIsDefinedByCodeWhateverStandsAroundTheColonsOfItsName)
{
    const struct
    {
        const wchar_t* Text;
        bool bDefined;
    } Rows[] = {
        {L"void AMyActor::Close()\n{\n}\n", true},
        {L"void AMyActor ::Close() const {}\n", true},
        {L"void AMyActor::\n\tClose()\n{\n}\n", true},
        {L"void AMyActor /* door */ :: // closes\n\tClose() {}\n", true},
        {L"namespace Doors\n{\nvoid AMyActor::Close() {}\n}\n", true},
        // A mention in a literal, a comment or a disabled branch, a call, a declaration or another class's is none.
        {L"const TCHAR* Hint = TEXT(\"AMyActor::Close() {}\");\n", false},
        {L"// void AMyActor::Close() {}\n/* void AMyActor::Close() {} */\n", false},
        {L"#if 0\nvoid AMyActor::Close() {}\n#endif\n", false},
        {L"void Use(AMyActor& Door)\n{\n\tDoor.AMyActor::Close();\n}\n", false},
        {L"void AMyActorBase::Close() {}\nvoid AMyActor::CloseAll() {}\nvoid AMyActor::Closed::Close() {}\n", false},
        // What a declarator may carry after the parameters: a trailing return type, "noexcept" with its argument, a
        // macro.
        {L"auto AMyActor::Close() const -> int32\n{\n\treturn 0;\n}\n", true},
        {L"auto AMyActor::Close() -> TArray<TPair<int32, float>>\n{\n}\n", true},
        {L"auto AMyActor::Close() const -> decltype(Count)\n{\n}\n", true},
        {L"void AMyActor::Close() noexcept(false)\n{\n}\n", true},
        {L"void AMyActor::Close() const DOOR_API_CHECKED\n{\n}\n", true},
        {L"void AMyActor::Close() UE_DEPRECATED_MACRO(5.1, \"Shut\") final\n{\n}\n", true},
        {L"auto AMyActor::Close() const -> int32;\n", false},
        {L"void Use()\n{\n\tif (AMyActor::Close() && bReady)\n\t{\n\t}\n}\n", false},
        {L"void Use()\n{\n\tAMyActor::Close()->Open();\n}\n", false},
        // A byte order mark does not hide the directive on the first line.
        {L"\xFEFF#if 0\nvoid AMyActor::Close() {}\n#endif\n", false},
    };
    for (const auto& Row : Rows)
    {
        // A fresh parser for each row, asked for the qualified name "AMyActor::Close".
        EXPECT_EQ(Parser(Row.Text).DefinesFunction(QRFY_FString(L"AMyActor::Close")), Row.bDefined) << Row.Text;
    }
    // The constructor's qualified name is matched the same way, with spaces allowed around "::".
    EXPECT_TRUE(Parser(L"AMyActor :: AMyActor() {}\n").DefinesFunction(QRFY_FString(L"AMyActor::AMyActor")));
    // A declaration ending in ";" has no body, so it defines nothing.
    EXPECT_FALSE(Parser(L"AMyActor::AMyActor();\n").DefinesFunction(QRFY_FString(L"AMyActor::AMyActor")));
}

// Only the macro's first argument names the declared type. A longer name such as FOnOpenedLate, a
// parameter type, a comment, a literal or a disabled branch must not count, while a live #if
// branch does.
TEST(CPPParserTest, ADelegateTypeIsDeclaredByCode)
{
    const std::wstring Declared = L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, float, Angle);\n";
    const struct
    {
        std::wstring Text;
        bool bDeclared;
    } Rows[] = {
        {Declared, true},
        {L"DECLARE_DYNAMIC_MULTICAST_DELEGATE( /* opened */ FOnOpened );\n", true},
        // One in a live branch counts: another would not compile where that branch is taken.
        {L"#if WITH_EDITOR\n" + Declared + L"#endif\n", true},
        {L"// " + Declared, false},
        {L"#if 0\n" + Declared + L"#endif\n", false},
        {L"const TCHAR* Hint = TEXT(\"" + Declared.substr(0, Declared.size() - 2) + L"\");\n", false},
        {L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpenedLate, float, Angle);\n", false},
        {L"void Use(FOnOpened Event);\n", false},
    };
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(Parser(Row.Text).DeclaresDelegateType(QRFY_FString(L"FOnOpened")), Row.bDeclared) << Row.Text;
    }
    // DeclaresDelegateTypeInClass counts only a declaration inside the class body. The same macro
    // above the class expects false.
    EXPECT_TRUE(Parser(HeaderWithBody(L"\t" + Declared)).DeclaresDelegateTypeInClass(QRFY_FString(L"FOnOpened")));
    EXPECT_FALSE(Parser(Declared + HeaderWithBody(L"")).DeclaresDelegateTypeInClass(QRFY_FString(L"FOnOpened")));
}

TEST(CPPParserTest, TheConstructorFormTellsWhetherItsBodyIsHere)
{
    // HeaderWithBody puts the body's first line on line 7.
    const struct
    {
        std::wstring Text;
        EConstructorForm Form;
        int32_t Line;
    } Rows[] = {
        {HeaderWithBody(L"public:\n\tAMyActor() {}"), EConstructorForm::WithBody, 8},
        {HeaderWithBody(L"public:\n\tAMyActor();"), EConstructorForm::Declared, 8},
        {HeaderWithBody(L"public:\n\tAMyActor() = default;"), EConstructorForm::Defaulted, 8},
        {HeaderWithBody(L"public:\n\tAMyActor()\n\t\tnoexcept = /* generated */ default;"), EConstructorForm::Defaulted,
         8},
        {HeaderWithBody(L"public:\n\tAMyActor() = delete;"), EConstructorForm::Deleted, 8},
        {HeaderWithBody(L"public:\n\tint32 Count = 0;"), EConstructorForm::None, 0},
        {L"#include \"MyActor.h\"\n\nAMyActor ::AMyActor()\n{\n}\n", EConstructorForm::WithBody, 3},
    };
    for (const auto& Row : Rows)
    {
        // Line starts at -1, so a call that never writes it fails the check, including the row
        // where 0 is expected.
        int32_t Line = -1;
        EXPECT_EQ(Parser(Row.Text).ConstructorForm(Line), Row.Form) << Row.Text;
        EXPECT_EQ(Line, Row.Line) << Row.Text;
    }
}

// Each row names a template, its marker, the insertion method and the expected order of two
// insertions. The expected text is the same template with that marker replaced by InOrder or
// Reversed.
TEST(CPPParserTest, InsertionsLandAtTheirPlacesWithEitherLineEnd)
{
    // Insertions before a closing brace or at the end keep their order; the line-start ones put a
    // second insertion at the same line start, before the first.
    const std::wstring InOrder = L"First();Second();";
    const std::wstring Reversed = L"Second();First();";
    struct Row
    {
        const wchar_t* Name;
        const std::wstring* Template;
        const wchar_t* Marker;
        std::function<bool(CPPParser&, const QRFY_FString&)> Insert;
        // This reference binds to InOrder or Reversed, both locals that outlive Rows in this test.
        const std::wstring& Inserted;
    };
    const Row Rows[] = {
        {L"header constructor", &HeaderTemplate, L"<@CTOR>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeToConstructor(Code); }, InOrder},
        {L"header replication", &HeaderTemplate, L"<@REP>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeToGetLifetimeReplicatedProps(Code); },
         InOrder},
        {L"class body", &HeaderTemplate, L"<@BODY>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeToClassBody(Code); }, InOrder},
        {L"after generated include", &HeaderTemplate, L"<@AFTER_GENERATED>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeAfterGeneratedInclude(Code); }, Reversed},
        {L"after last generated include", &HeaderTemplate, L"<@AFTER_GENERATED>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeAfterLastGeneratedInclude(Code); }, Reversed},
        {L"header includes", &HeaderTemplate, L"<@INCLUDES>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddIncludes(Code, 0); }, InOrder},
        {L"source includes", &SourceTemplate, L"<@INCLUDES>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddIncludes(Code, 1); }, Reversed},
        {L"source constructor", &SourceTemplate, L"<@CTOR>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeToConstructor(Code); }, InOrder},
        {L"source replication", &SourceTemplate, L"<@REP>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeToGetLifetimeReplicatedProps(Code); },
         InOrder},
        {L"end", &SourceTemplate, L"<@END>",
         [](CPPParser& P, const QRFY_FString& Code) { return P.AddCodeAtEnd(Code); }, InOrder},
    };
    // Both line ends are run through the same rows. Expected is converted by WithLineEnds too, so
    // an insertion place must not depend on whether lines end in one or two characters.
    for (const std::wstring LineEnd : {L"\n", L"\r\n"})
    {
        for (const Row& Each : Rows)
        {
            // Original is the template with every marker removed and then converted to this line
            // end.
            const std::wstring Original = WithLineEnds(Expand(*Each.Template, L"", L""), LineEnd);
            CPPParser Edited = Parser(Original);
            // Two insertions at one place keep their order.
            ASSERT_TRUE(Each.Insert(Edited, QRFY_FString(L"First();"))) << Each.Name;
            // The second call sees the content already edited by the first, which is what tests
            // the order.
            ASSERT_TRUE(Each.Insert(Edited, QRFY_FString(L"Second();"))) << Each.Name;
            const std::wstring Expected = WithLineEnds(Expand(*Each.Template, Each.Marker, Each.Inserted), LineEnd);
            // The failure message adds " CRLF" or " LF" to tell which of the two runs failed.
            EXPECT_EQ(Edited.Content.GetData(), Expected) << Each.Name << (LineEnd.size() == 2 ? " CRLF" : " LF");
        }
    }
}

// Texts here end without a final line feed, or end on a line comment. AddCodeAfterGeneratedInclude
// adds a line end in the text's own style before CODE, and adds none when the text already ends
// with one. With two generated includes, AddCodeAfterLastGeneratedInclude expects CODE at the
// start of the last one's line. AddIncludes for a source appends "\nCODE" after a lone include.
TEST(CPPParserTest, InsertionsAtTheEndOfATextWithoutFinalLineFeed)
{
    struct Row
    {
        std::wstring Text;
        std::function<bool(CPPParser&, const QRFY_FString&)> Insert;
        std::wstring Expected;
    };
    const auto AfterGenerated = [](CPPParser& P, const QRFY_FString& Code) {
        return P.AddCodeAfterGeneratedInclude(Code);
    };
    const auto AfterLastGenerated = [](CPPParser& P, const QRFY_FString& Code) {
        return P.AddCodeAfterLastGeneratedInclude(Code);
    };
    const Row Rows[] = {
        {L"#include \"A.h\"\n#include \"X.generated.h\"", AfterGenerated,
         L"#include \"A.h\"\n#include \"X.generated.h\"\nCODE"},
        {L"#include \"A.h\"\r\n#include \"X.generated.h\"", AfterGenerated,
         L"#include \"A.h\"\r\n#include \"X.generated.h\"\r\nCODE"},
        {L"#include \"X.generated.h\" // last", AfterGenerated, L"#include \"X.generated.h\" // last\nCODE"},
        {L"#include \"X.generated.h\"\n", AfterGenerated, L"#include \"X.generated.h\"\nCODE"},
        {L"#include \"A.h\"\n#include \"X.generated.h\"", AfterLastGenerated,
         L"#include \"A.h\"\n#include \"X.generated.h\"\nCODE"},
        {L"#include \"A.generated.h\"\r\n#include \"B.generated.h\" // x\r\n", AfterLastGenerated,
         L"#include \"A.generated.h\"\r\nCODE#include \"B.generated.h\" // x\r\n"},
        {L"#include \"A.h\"", [](CPPParser& P, const QRFY_FString& Code) { return P.AddIncludes(Code, 1); },
         L"#include \"A.h\"\nCODE"},
    };
    for (const Row& Each : Rows)
    {
        CPPParser Edited = Parser(Each.Text);
        EXPECT_TRUE(Each.Insert(Edited, QRFY_FString(L"CODE"))) << Each.Text;
        EXPECT_EQ(Edited.Content.GetData(), Each.Expected) << Each.Text;
    }
}

// Each operation runs on each text that gives it nothing to find. Every pair must return false and
// leave the content as given.
TEST(CPPParserTest, NothingFoundChangesNothing)
{
    // Queries are made into bools so that edits and lookups share one table. For FindConstructor
    // and GetConstructorKind, a Kind of 0 is the nothing-found result.
    const std::function<bool(CPPParser&)> Operations[] = {
        [](CPPParser& P) { return P.AddCodeToConstructor(QRFY_FString(L"X")); },
        [](CPPParser& P) { return P.AddCodeToGetLifetimeReplicatedProps(QRFY_FString(L"X")); },
        [](CPPParser& P) { return P.AddCodeToClassBody(QRFY_FString(L"X")); },
        [](CPPParser& P) { return P.HasGetLifetimeReplicatedProps(); },
        [](CPPParser& P) { return P.FindConstructor().Kind != 0; },
        [](CPPParser& P) { return P.GetConstructorKind() != 0; },
    };
    // Empty, and texts that end inside a comment, a string or an unmatched bracket.
    const std::wstring Texts[] = {
        L"",
        L"#include \"MyActor.generated.h\"\nclass MYGAME_API AMyActor : public AActor\n{\npublic:\n\tAMyActor(",
        L"#include \"MyActor.generated.h\"\nclass AMyActor : public AActor\n{\n\tFString S = \"unterminated {",
        L"#include \"MyActor.generated.h\"\nclass AMyActor : public AActor\n{\n/* AMyActor() { }",
    };
    for (const std::wstring& Text : Texts)
    {
        for (const auto& Operation : Operations)
        {
            // A fresh parser for each operation, so that a wrongful edit by one cannot hide or
            // cause a failure in another.
            CPPParser Unchanged = Parser(Text);
            EXPECT_FALSE(Operation(Unchanged)) << Text;
            EXPECT_EQ(Unchanged.Content.GetData(), Text);
        }
    }
    // On an empty text these four insertions find no place, but AddCodeAfterLastGeneratedInclude
    // accepts and the content becomes just "X".
    CPPParser Empty = Parser(L"");
    EXPECT_FALSE(Empty.AddCodeAtEnd(QRFY_FString(L"X")));
    EXPECT_FALSE(Empty.AddCodeAfterGeneratedInclude(QRFY_FString(L"X")));
    EXPECT_FALSE(Empty.AddIncludes(QRFY_FString(L"X"), 0));
    EXPECT_FALSE(Empty.AddIncludes(QRFY_FString(L"X"), 1));
    EXPECT_TRUE(Empty.AddCodeAfterLastGeneratedInclude(QRFY_FString(L"X")));
    EXPECT_EQ(Empty.Content.GetData(), L"X");

    // A source file without an include before its first code has no place for more.
    CPPParser Define = Parser(L"#define FOO 1\nvoid AMyActor::Tick() {}\n");
    // The #define before the first code is not an include, so a source with it has nowhere to put
    // more includes.
    EXPECT_FALSE(Define.AddIncludes(QRFY_FString(L"X"), 1));
}

// Each row marks the place where new includes belong, or has no mark when there is none.
// HasIncludePlace and AddIncludes must both agree with the mark, and the content must take the
// code exactly there.
TEST(CPPParserTest, SourceIncludesGoBelowTheIncludesTheFileStartsWith)
{
    // "<@>" marks where the includes go; a text without it has no place for them.
    const std::wstring Constructor = L"\nAMyActor::AMyActor()\n{\n}\n";
    const std::wstring Rows[] = {
        L"#include \"MyActor.h\"\n<@>\n#define LOCTEXT_NAMESPACE \"MyActor\"\n" + Constructor +
            L"\n#undef LOCTEXT_NAMESPACE\n",
        L"#include \"MyActor.h\"\n<@>#pragma region Construction\n" + Constructor + L"#pragma endregion\n",
        L"#include \"MyActor.h\"\n<@>\n#if !UE_BUILD_SHIPPING\nstatic int32 DebugDoors = 0;\n#endif\n" + Constructor,
        L"// Copyright\n/* #include \"Old.h\" */\n#include \"MyActor.h\" // its own header\n<@>#if 0\n#include "
        L"\"Older.h\"\n#endif\n" +
            Constructor,
        // An include of a region that ends before the code is in once the region ends.
        L"#include \"MyActor.h\"\n#if WITH_EDITOR\n#include \"Editor.h\"\n#endif\n<@>" + Constructor,
        // One of the branch the code is in holds for it; one of a branch the code is not in does not.
        L"#if WITH_DOORS\n#include \"MyActor.h\"\n<@>" + Constructor + L"#endif\n",
        L"#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Editor.h\"\n#else\n" + Constructor + L"#endif\n",
        L"#if WITH_EDITOR\n#include \"MyActor.h\"\n#else\n" + Constructor + L"#endif\n",
        L"static int32 Count = 0;\n#include \"MyActor.h\"\n" + Constructor,
        // A region that holds code takes no includes: the code below it would lack them where it is not compiled.
        L"#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Engine/Texture2D.h\"\nstatic void DrawDoorGizmo() {}\n"
        L"#endif\n" +
            Constructor,
        L"#include \"MyActor.h\"\n#if WITH_EDITOR\n#include \"Editor.h\"\n#endif\n<@>#if WITH_EDITORONLY_DATA\n"
        L"#include \"Engine/Texture2D.h\"\nstatic int32 Gizmos = 0;\n#endif\n" +
            Constructor,
        // A region that holds the whole text holds the includes too; those of its other regions go above them.
        L"// Doors\n#if WITH_DOORS\n#include \"MyActor.h\"\n<@>" + Constructor + L"#endif // WITH_DOORS\n",
        L"#if WITH_DOORS\n#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Editor.h\"\nstatic int32 Gizmos = 0;\n"
        L"#endif\n" +
            Constructor + L"#endif\n",
        // A region that holds the rest of the text below an include takes no includes either: they go above it, where
        // the definitions appended below it hold them too.
        L"#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Editor.h\"\n" + Constructor + L"#endif\n",
        L"#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#if WITH_DOORS\n#include \"Editor.h\"\n" + Constructor +
            L"#endif\n#endif\n",
        // An editor-only block above the source's own include is passed over: the includes after it count.
        L"#if WITH_EDITOR\n#include \"Editor.h\"\nstatic void DrawDoorGizmo() {}\n#endif\n#include \"MyActor.h\"\n<@>" +
            Constructor,
        L"#if WITH_EDITOR\nstatic int32 Gizmos = 0;\n#endif\n\n#include \"MyActor.h\"\n<@>" + Constructor,
        // A byte order mark that starts the text is no code.
        L"\xFEFF#include \"MyActor.h\"\n<@>" + Constructor,
    };
    // The code ends with its own line feed, so at a line-start mark it fills whole lines without
    // joining the next one.
    const std::wstring Code = L"#include \"New.h\"\n";
    for (const std::wstring& Row : Rows)
    {
        const FMarkedText Text = SplitAtMark(Row, Code);
        CPPParser Source = Parser(Text.Original);
        // This check is the query alone; the insertion that follows must agree with it.
        EXPECT_EQ(Source.HasIncludePlace(1), Text.bMarked) << Row;
        EXPECT_EQ(Source.AddIncludes(QRFY_FString(Code), 1), Text.bMarked) << Row;
        EXPECT_EQ(Source.Content.GetData(), Text.Expected) << Row;
    }

    // Includes only inside the region that holds the first code leave no place; the region's line says why.
    const std::pair<std::wstring, int32_t> Refused[] = {
        {L"#if WITH_EDITOR\n#include \"MyActor.h\"\nstatic int32 Gizmos = 0;\n#endif\n" + Constructor, 1},
        {L"// Doors\n#define DOOR_GIZMOS 1\n#if WITH_DOORS\n#if WITH_EDITOR\n#include \"MyActor.h\"\n"
         L"static int32 Gizmos;\n#endif\n#endif\n" + Constructor,
         3},
        {L"static int32 Count = 0;\n#include \"MyActor.h\"\n" + Constructor, 0},
        {L"#if WITH_EDITOR\nstatic int32 Gizmos = 0;\n#endif\n" + Constructor, 0},
    };
    for (const auto& [Text, Line] : Refused)
    {
        CPPParser Source = Parser(Text);
        EXPECT_FALSE(Source.HasIncludePlace(1)) << Text;
        EXPECT_EQ(Source.LineOfRegionHoldingFirstCode(), Line) << Text;
    }
}

// Each row checks that appended definitions and new includes end up on the same side of every
// region. Definitions go before the #endif of a region that holds the whole text, and otherwise at
// the end. Includes go at "<@>" on a separate fresh parser.
TEST(CPPParserTest, DefinitionsAppendedToASourceStandInTheRegionsItsIncludesStandIn)
{
    // "<@>" marks where the includes go and "<#>" where appended definitions go; no "<#>": at the end. Includes and
    // definitions never end on different sides of a region.
    const std::wstring Constructor = L"\nAMyActor::AMyActor()\n{\n}\n";
    const std::wstring Rows[] = {
        L"#include \"MyActor.h\"\n<@>" + Constructor,
        L"#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Editor.h\"\n" + Constructor + L"#endif\n",
        L"#if WITH_DOORS\n#include \"MyActor.h\"\n<@>" + Constructor + L"<#>#endif\n",
        L"#ifndef DOOR_SOURCE\n#define DOOR_SOURCE\n#include \"MyActor.h\"\n<@>" + Constructor +
            L"<#>#endif // DOOR_SOURCE",
        L"#if WITH_DOORS\n#include \"MyActor.h\"\n<@>#if WITH_EDITOR\nstatic int32 Gizmos = 0;\n#endif\n" +
            Constructor + L"<#>  #  endif\n// The end.\n",
        L"#if WITH_DOORS\n#include \"MyActor.h\"\n<@>#if WITH_EDITOR\n#include \"Editor.h\"\n" + Constructor +
            L"#endif\n<#>#endif\n",
        L"\xFEFF#if WITH_DOORS\n#include \"MyActor.h\"\n<@>" + Constructor + L"<#>#endif\n",
    };
    const std::wstring Code = L"\nvoid AMyActor::Open()\n{\n}";
    // Put replaces only the first occurrence of Marker and returns the text unchanged when the
    // marker is absent.
    const auto Put = [](std::wstring Text, const std::wstring& Marker, const std::wstring& With) {
        if (const std::size_t At = Text.find(Marker); At != std::wstring::npos)
        {
            Text.replace(At, Marker.size(), With);
        }
        return Text;
    };
    for (const std::wstring& Row : Rows)
    {
        // Definitions placed before a closing line get a trailing "\n" so that this line, such as
        // "#endif", stays on its own line. Appended at the very end they get none.
        const std::wstring Definitions = Row.find(L"<#>") == std::wstring::npos ? Code : Code + L"\n";
        // Original has both markers removed and is what each of the two parsers is given.
        const std::wstring Original = Put(Put(Row, L"<#>", L""), L"<@>", L"");
        std::wstring Expected = Put(Put(Row, L"<#>", Definitions), L"<@>", L"");
        if (Row.find(L"<#>") == std::wstring::npos)
        {
            Expected += Definitions;
        }
        CPPParser Source = Parser(Original);
        // 0 means that no region separates the includes from the place for definitions in any of
        // these rows.
        EXPECT_EQ(Source.LineOfRegionSplittingDefinitions(), 0) << Row;
        EXPECT_TRUE(Source.AddDefinitionsAtEnd(QRFY_FString(Code))) << Row;
        EXPECT_EQ(Source.Content.GetData(), Expected) << Row;
        // A second parser checks the includes, so that the definitions added above cannot shift
        // where they go.
        CPPParser Includes = Parser(Original);
        EXPECT_TRUE(Includes.AddIncludes(QRFY_FString(L"#include \"New.h\"\n"), 1)) << Row;
        EXPECT_EQ(Includes.Content.GetData(), Put(Put(Row, L"<#>", L""), L"<@>", L"#include \"New.h\"\n")) << Row;
    }

    // Includes in a branch that another branch follows leave no place for definitions after the rest of the code in
    // that branch; the region's line says why, and nothing is changed.
    const std::wstring Split = L"// Doors\n#if WITH_EDITOR\n#include \"MyActor.h\"\n" + Constructor +
                               L"#else\n#include \"MyActor.h\"\n" + Constructor + L"#endif\n";
    CPPParser Source = Parser(Split);
    EXPECT_EQ(Source.LineOfRegionSplittingDefinitions(), 2);
    EXPECT_FALSE(Source.AddDefinitionsAtEnd(QRFY_FString(Code)));
    EXPECT_EQ(Source.Content.GetData(), Split);
}

// ConstructorSubobjects lists the subobject-creating calls in the constructor body, in order, each
// with its literal name. Calls in comments, literals or "#if 0" do not count. A name held in a
// variable, or a qualified call on another class, gives an empty name. USceneComponent's
// GetDefaultSceneRootVariableName(), even with spaces inside, gives "DefaultSceneRoot".
TEST(CPPParserTest, TheSubobjectsAConstructorCreatesAreReadWithTheirNames)
{
    const std::wstring Body =
        L"\tArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));\n"
        L"\tRoot = ObjectInitializer.CreateDefaultSubobject<USceneComponent>(this, TEXT( \"Root\" ));\n"
        L"\tOptional = CreateOptionalDefaultSubobject<UArrowComponent>(L\"Optional\");\n"
        L"\tEditor = CreateEditorOnlyDefaultSubobject<UArrowComponent>(FName(TEXT(\"Editor\")), true);\n"
        L"\t// Old = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Old\"));\n"
        L"\tHint = TEXT(\"CreateDefaultSubobject<UArrowComponent>(TEXT(\\\"Hint\\\"))\");\n"
        L"#if 0\n\tGone = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Gone\"));\n#endif\n"
        L"\tNamed = CreateDefaultSubobject<UArrowComponent>(ArrowName);\n"
        L"\tScene = CreateDefaultSubobject<USceneComponent>(USceneComponent :: GetDefaultSceneRootVariableName( ));\n"
        L"\tOther = CreateDefaultSubobject<USceneComponent>(UOther::GetDefaultSceneRootVariableName());\n";
    // The empty names belong to the ArrowName variable and to the UOther-qualified call, in the
    // body's order.
    const std::vector<std::wstring> Names = {L"Arrow", L"Root", L"Optional", L"Editor", L"", L"DefaultSceneRoot", L""};
    // Lines collects the line of each call's position, Created.Call, as LineAt gives it; the
    // parser is taken by copy.
    const auto NamesOf = [](CPPParser Parser, std::vector<int32_t>& Lines) {
        std::vector<std::wstring> Found;
        for (const FSubobjectCreation& Created : Parser.ConstructorSubobjects())
        {
            Found.push_back(Created.Name);
            Lines.push_back(Parser.LineAt(Created.Call));
        }
        return Found;
    };
    // In a source's constructor, and in one a header defines; not in another function of the source.
    std::vector<int32_t> Lines;
    // The call in AMyActor::Open comes before the constructor and must be left out.
    EXPECT_EQ(NamesOf(Parser(L"#include \"MyActor.h\"\n\nvoid AMyActor::Open()\n{\n\tX = CreateDefaultSubobject<U>("
                             L"TEXT(\"Open\"));\n}\n\nAMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)\n"
                             L"\t: Super(ObjectInitializer)\n{\n" +
                             Body + L"}\n"),
                      Lines),
              Names);
    EXPECT_EQ(Lines, (std::vector<int32_t>{11, 12, 13, 14, 20, 21, 22}));
    Lines.clear();
    EXPECT_EQ(NamesOf(Parser(HeaderWithBody(L"public:\n\tAMyActor()\n\t{\n" + Body + L"\t}")), Lines), Names);
    // A constructor that is only declared has no body, so nothing is listed. Lines still holds
    // values from the call above, but only the names are checked here.
    EXPECT_TRUE(NamesOf(Parser(HeaderWithBody(L"public:\n\tAMyActor();")), Lines).empty());
}

namespace
{
// A header whose class AMyActor follows Above; the class body ends with "<@>", where its new members go.
std::wstring HeaderWithAbove(const std::wstring& Above, const std::wstring& ClassLine = L"class MYGAME_API AMyActor : public AActor")
{
    // The class declares "public: AMyActor();" just before the mark, so the constructor expected
    // from every row of the test that uses this is Kind 1, Access 0.
    return L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"MyActor.generated.h\"\n\n" + Above +
           L"\nUCLASS()\n" + ClassLine + L"\n{\n\tGENERATED_BODY()\n\npublic:\n\tAMyActor();\n<@>};\n";
}

// A type after the mention, whose body an insertion that follows the first mention of the name would take.
const std::wstring OtherType = L"USTRUCT()\nstruct FOther\n{\n\tGENERATED_BODY()\n\tint32 Count = 0;\n};\n";
} // namespace

TEST(CPPParserTest, TheClassBodyIsTheClassDefinitionWhateverNamesTheClassAboveIt)
{
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
    };
    const Row Rows[] = {
        {L"delegate macro", HeaderWithAbove(L"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnOpened, AMyActor*, Actor);\n" +
                                            OtherType)},
        {L"forward declaration", HeaderWithAbove(L"class AMyActor;\n" + OtherType)},
        {L"struct member of the class's type",
         HeaderWithAbove(L"USTRUCT()\nstruct FLink\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTObjectPtr<AMyActor> Actor;\n"
                         L"\tbool IsSet() const { return Actor != nullptr; }\n};\n")},
        {L"comments", HeaderWithAbove(L"// class MYGAME_API AMyActor : public AActor { };\n/* class AMyActor {\n */\n" +
                                      OtherType)},
        {L"string", HeaderWithAbove(L"inline const TCHAR* ActorName() { return TEXT(\"class AMyActor {\"); }\n" +
                                    OtherType)},
        {L"template parameter", HeaderWithAbove(L"template <class AMyActor>\nstruct TTraits\n{\n\tint32 Count = 0;\n};\n" +
                                                OtherType)},
        {L"template argument", HeaderWithAbove(L"template <typename T = AMyActor>\nstruct TTraits\n{\n\tT* Value;\n};\n")},
        {L"parameter", HeaderWithAbove(L"inline void Touch(class AMyActor* Actor) { Touched = true; }\n")},
        {L"nested type of the same name",
         HeaderWithAbove(L"struct FOuter\n{\n\tclass AMyActor : public FBase\n\t{\n\t};\n};\n")},
        {L"base clause on the next line, final, after a namespace",
         HeaderWithAbove(L"namespace Doors { class AMyActor; struct FKey { int32 Id; }; }\n",
                         L"class MYGAME_API AMyActor final\n\t: public AActor")},
        {L"enum class of the name in a preprocessor branch",
         HeaderWithAbove(L"#if 0\nenum class AMyActor { A };\n#endif\nenum class EMyActor : uint8 { A };\n")},
        // Code that "#if 0" disables is no code: an old copy of the class there is not the class.
        {L"disabled copy of the class",
         HeaderWithAbove(L"#if 0 // the old door\nUCLASS()\nclass MYGAME_API AMyActor : public AActor\n{\n"
                         L"\tGENERATED_BODY()\n#ifdef WITH_EDITOR\n#endif\n"
                         L"\tAMyActor(const FObjectInitializer& ObjectInitializer);\n};\n#endif\n")},
        {L"disabled copy, then a live branch of the same region",
         HeaderWithAbove(L"#if false\nclass AMyActor : public AActor { AMyActor(const FObjectInitializer& I); };\n"
                         L"#elif 0\nclass AMyActor { };\n#else\nstruct FLive { int32 Id; };\n#endif\n")},
        // Heads that hold more than an export macro before the name.
        {L"alignas", HeaderWithAbove(L"", L"class alignas(16) MYGAME_API AMyActor : public AActor")},
        {L"attribute",
         HeaderWithAbove(L"", L"class [[deprecated(\"Use the new actor\")]] MYGAME_API AMyActor : public AActor")},
        {L"deprecation macro with arguments",
         HeaderWithAbove(L"",
                         L"class UE_DEPRECATED(5.1, \"Use the new actor\") MYGAME_API AMyActor\n\t: public AActor")},
        {L"all of them, over lines",
         HeaderWithAbove(L"", L"class UE_DEPRECATED(5.1, \"Use (it)\")\n\t[[nodiscard]] MYGAME_API alignas(8)\n"
                              L"\tAMyActor final : public AActor")},
    };
    for (const Row& Each : Rows)
    {
        const FMarkedText Text = SplitAtMark(Each.Text, L"/*NEW*/");
        // ASSERT stops a row without a mark, which would otherwise compare against an unedited
        // text.
        ASSERT_TRUE(Text.bMarked) << Each.Name;

        CPPParser Header = Parser(Text.Original);
        EXPECT_TRUE(Header.HasClassDefinition()) << Each.Name;
        EXPECT_TRUE(Header.AddCodeToClassBody(QRFY_FString(L"/*NEW*/"))) << Each.Name;
        EXPECT_EQ(Header.Content.GetData(), Text.Expected) << Each.Name;
        // The constructor is looked for in the same body.
        const ConstructorInfo Found = Parser(Text.Original).FindConstructor();
        EXPECT_EQ(Found.Kind, 1) << Each.Name;
        EXPECT_EQ(Found.Access, 0) << Each.Name;
    }
}

// Each text only mentions or misspells the class, or has a head whose body never closes.
// HasClassDefinition must be false, and the insertion must fail without touching the text.
TEST(CPPParserTest, AHeaderThatOnlyMentionsTheClassTakesNoMembers)
{
    const std::wstring Texts[] = {
        L"#include \"MyActor.generated.h\"\nclass AMyActor;\n" + OtherType,
        L"#include \"MyActor.generated.h\"\nDECLARE_DELEGATE_OneParam(FOnActor, AMyActor*);\n" + OtherType,
        L"#include \"MyActor.generated.h\"\n// class AMyActor : public AActor\n/* class AMyActor { } */\n" + OtherType,
        L"#include \"MyActor.generated.h\"\ntemplate <class AMyActor> struct TTraits { };\n",
        L"#include \"MyActor.generated.h\"\nclass amyactor : public AActor\n{\n};\n",
        L"#include \"MyActor.generated.h\"\nclass AMyActor : public AActor\n{\n\tint32 Count = 0;\n",
    };
    for (const std::wstring& Text : Texts)
    {
        CPPParser Header = Parser(Text);
        EXPECT_FALSE(Header.HasClassDefinition()) << Text;
        EXPECT_FALSE(Header.AddCodeToClassBody(QRFY_FString(L"/*NEW*/"))) << Text;
        EXPECT_EQ(Header.Content.GetData(), Text);
    }
}

TEST(CPPParserTest, AClassDefinedTwiceOrWithAHeadThatCannotBeReadIsToldByItsLines)
{
    // Class takes five lines, which fixes the line numbers in the expected reasons.
    const std::wstring Class = L"UCLASS()\nclass MYGAME_API AMyActor : public AActor\n{\n\tGENERATED_BODY()\n};\n";
    const struct
    {
        const wchar_t* Name;
        std::wstring Text;
        std::wstring Why;
    } Rows[] = {
        {L"once", L"#include \"MyActor.generated.h\"\n" + Class, L""},
        {L"once, and once disabled", L"#include \"MyActor.generated.h\"\n#if 0\n" + Class + L"#endif\n" + Class, L""},
        {L"in both branches",
         L"#include \"MyActor.generated.h\"\n#if WITH_EDITOR\n" + Class + L"#else\n" + Class + L"#endif\n",
         L"the class is defined more than once in Door.h, at lines 4 and 10"},
        {L"a macro after the name",
         L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor ACTOR_FINAL : public AActor\n"
         L"{\n};\n",
         L"the head of its definition at line 4 of Door.h could not be read"},
        {L"only mentioned",
         L"#include \"MyActor.generated.h\"\nclass AMyActor;\nclass AMyActor* Make();\n"
         L"inline class AMyActor* Find() { return nullptr; }\ntemplate <class AMyActor> void F(AMyActor A) {}\n",
         L"no definition of the class was found in Door.h"},
        {L"empty", L"", L"no definition of the class was found in Door.h"},
    };
    for (const auto& Row : Rows)
    {
        // The file name passed in, "Door.h", appears in each non-empty reason.
        EXPECT_EQ(Parser(Row.Text).WhyNoClassBody(QRFY_FString(L"Door.h")).GetData(), Row.Why) << Row.Name;
    }
}

// Each row marks where a new base goes in the class head. Before the edit, HasBaseClause,
// ClassNamespaces and NamesBase are checked. After AddCodeToClassHead writes the base at the mark,
// the same parser is expected to see INew among the bases.
TEST(CPPParserTest, TheClassHeadTakesNewBasesAndTellsTheNamespacesAroundTheClass)
{
    const struct
    {
        const wchar_t* Name;
        // The header with "<@>" where a base goes.
        std::wstring Text;
        bool bHasBases;
        std::vector<std::wstring> Namespaces;
    } Rows[] = {
        {L"one base", L"class MYGAME_API AMyActor : public AActor<@>\n{\n};\n", true, {}},
        {L"comment after the bases, in a namespace",
         L"namespace Game\n{\nclass AMyActor\n\t: public AActor,\n\t  public IUsable<@> // the actor\n{\n};\n}\n", true,
         {L"Game"}},
        {L"no base, nested and unnamed namespaces",
         L"namespace Game::Doors { namespace { extern \"C++\" { class AMyActor final<@>\n{\n}; } } }\n", false,
         {L"Game", L"Doors", L""}},
        {L"a namespace closed before the class",
         L"namespace Game { struct FKey; }\nclass AMyActor : public AActor<@> {};\n", true, {}},
    };
    for (const auto& Row : Rows)
    {
        // Without a base clause the new base begins one.
        const std::wstring Code = Row.bHasBases ? L", public INew" : L" : public INew";
        const FMarkedText Text = SplitAtMark(Row.Text, Code);
        CPPParser Header = Parser(Text.Original);
        EXPECT_EQ(Header.HasBaseClause(), Row.bHasBases) << Row.Name;
        // "Game::Doors" counts as two namespaces and an unnamed namespace as "". An extern "C++"
        // block is not a namespace, and a namespace closed before the class is left out.
        EXPECT_EQ(Header.ClassNamespaces(), Row.Namespaces) << Row.Name;
        EXPECT_FALSE(Header.NamesBase(QRFY_FString(L"INew"))) << Row.Name;
        EXPECT_EQ(Header.NamesBase(QRFY_FString(L"AActor")), Row.bHasBases) << Row.Name;
        // NamesBase matches whole names only, so "Actor" is not found in "AActor".
        EXPECT_FALSE(Header.NamesBase(QRFY_FString(L"Actor"))) << Row.Name;
        EXPECT_TRUE(Header.AddCodeToClassHead(QRFY_FString(Code))) << Row.Name;
        EXPECT_EQ(Header.Content.GetData(), Text.Expected) << Row.Name;
        // The same parser reads its edited content, so the base just added is found.
        EXPECT_TRUE(Header.NamesBase(QRFY_FString(L"INew"))) << Row.Name;
    }
    CPPParser Mentioned = Parser(L"class AMyActor;\n");
    // A forward declaration has no head to extend, so the insertion fails and the text stays
    // unchanged.
    EXPECT_FALSE(Mentioned.AddCodeToClassHead(QRFY_FString(L", public INew")));
    EXPECT_EQ(Mentioned.Content.GetData(), L"class AMyActor;\n");
}

// Replication code must go only into the body of a GetLifetimeReplicatedProps definition. A
// declaration, a call, or another class's declaration gives no place, even when
// HasGetLifetimeReplicatedProps is true, as in the last row, where only a qualified call is
// present.
TEST(CPPParserTest, ReplicationCodeGoesOnlyIntoABodyOfGetLifetimeReplicatedProps)
{
    const std::wstring Declared =
        L"\tvirtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;\n";
    const std::wstring Inline = L"\tint32 GetCount() const\n\t{\n\t\treturn Count;\n\t}\n";
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
        bool bHas;
    };
    // "<@>" marks where the code goes; a text without it takes none.
    const Row Rows[] = {
        {L"header: declared, an inline function after it", HeaderWithBody(L"public:\n" + Declared + Inline), true},
        {L"header: declared, defined after the class",
         HeaderWithBody(L"public:\n" + Declared + Inline) +
             L"\ninline void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n"
             L"{\n\tSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n<@>}\n",
         true},
        {L"header: defined in place after a call of it in another body",
         HeaderWithBody(L"public:\n\tvoid Refresh() { if (GetLifetimeReplicatedProps(Props)) { Count = 0; } }\n"
                        L"\tvoid GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override\n"
                        L"\t{\n\t<@>}\n"),
         true},
        {L"header: only another class declares it",
         L"#include \"MyActor.generated.h\"\nclass AOther : public AActor\n{\n" + Declared + Inline +
             L"};\nclass AMyActor : public AActor\n{\n" + Inline + L"};\n",
         false},
        {L"source: a call of it before its definition",
         L"#include \"MyActor.h\"\n\nvoid AMyActor::Tick(float DeltaTime)\n{\n"
         L"\tAMyActor::GetLifetimeReplicatedProps(Props);\n}\n\n"
         L"void AMyActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const\n{\n<@>}\n",
         true},
        {L"source: only a call of it",
         L"#include \"MyActor.h\"\n\nvoid AMyActor::Tick(float DeltaTime)\n{\n"
         L"\tAMyActor::GetLifetimeReplicatedProps(Props);\n}\n\nvoid AMyActor::Open()\n{\n}\n",
         true},
    };
    for (const Row& Each : Rows)
    {
        // Rows without "<@>" expect the insertion to return false and the content to stay
        // unchanged.
        const FMarkedText Text = SplitAtMark(Each.Text, L"/*REP*/");
        CPPParser Edited = Parser(Text.Original);
        EXPECT_EQ(Edited.HasGetLifetimeReplicatedProps(), Each.bHas) << Each.Name;
        EXPECT_EQ(Edited.AddCodeToGetLifetimeReplicatedProps(QRFY_FString(L"/*REP*/")), Text.bMarked) << Each.Name;
        EXPECT_EQ(Edited.Content.GetData(), Text.Expected) << Each.Name;
    }
}

// GENERATED_UCLASS_BODY() counts as a public constructor that takes FObjectInitializer, so Kind 2
// and Access 0 without any written constructor.
TEST(CPPParserTest, TheOlderClassBodyMacroDeclaresThePublicObjectInitializerConstructor)
{
    const std::wstring Header = L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor : public AActor\n"
                                L"{\n\tGENERATED_UCLASS_BODY()\n\nprotected:\n\tvoid Tick(float DeltaTime) override;\n};\n";
    CPPParser Parsed = Parser(Header);
    const ConstructorInfo Found = Parsed.FindConstructor();
    EXPECT_EQ(Found.Kind, 2);
    EXPECT_EQ(Found.Access, 0);
    EXPECT_EQ(Parsed.GetConstructorKind(), 2);
    // Its body is in the source.
    EXPECT_FALSE(Parsed.AddCodeToConstructor(QRFY_FString(L"X")));
    EXPECT_EQ(Parsed.Content.GetData(), Header);
    // Named in a comment, or after the class's own constructor, it declares nothing more.
    EXPECT_EQ(Parser(HeaderWithBody(L"\t// GENERATED_UCLASS_BODY()\npublic:\n\tvoid Tick();")).FindConstructor().Kind, 0);
    // The class's own private constructor comes before the macro, and its Access 2 is what is
    // reported.
    EXPECT_EQ(Parser(HeaderWithBody(L"private:\n\tAMyActor();\n\tGENERATED_UCLASS_BODY()")).FindConstructor().Access, 2);
}
