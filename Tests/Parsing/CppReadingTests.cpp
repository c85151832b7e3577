// The readings of a class's header and source that the merge and the native class models make: the class's body and
// constructor, the bodies that take code, the places of includes, types and definitions, and what a text declares.
#include "Parsing/CodeScan.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeClassModel.h"
#include "TextConversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// A text read as the merge reads it, asked about AMyActor.
struct FReading
{
    // Model is built from the member Text rather than from InText, which has already been moved
    // from by then. This works because Text is declared before Model, and members are initialized
    // in declaration order; swapping the two declarations would hand the model an emptied string.
    // The questions name AMyActor both as a type and as a scope.
    explicit FReading(std::wstring InText)
        : Text(std::move(InText)), Model(Text, FCppFileQuestions{{L"AMyActor"}, {L"AMyActor"}, {}})
    {
    }
    // Null when the text holds no body of AMyActor; the tests below expect null for sources,
    // forward declarations, texts that only mention the class, and texts that end inside a
    // comment, a string or a bracket.
    const FCppClassBody* Body() const { return Model.ClassBodyOf(L"AMyActor"); }
    // Asks ConstructorOfClass over the same model the other helpers read, so every question in a
    // row is answered from one reading of Text.
    ConstructorInfo Constructor() const { return ConstructorOfClass(Model, L"AMyActor"); }
    // The constructor definitions of the class out of its body.
    std::vector<const FMemberDefinition*> Constructors() const
    {
        // Definitions whose member name equals the class name, which is how a constructor is named
        // outside its class, as in AMyActor::AMyActor.
        return Model.DefinitionsOf(L"AMyActor", L"AMyActor", {});
    }
    // The first constructor with a body that takes the constructor's code: one the class body defines, else one defined
    // out of it; none (BodyClose npos) without one.
    FConstructorSite ConstructorSite() const
    {
        // Without a class body the loop runs over an empty vector, so Body() is never dereferenced
        // when null. Sites whose BodyClose is NotFound are passed over: declarations, "= default",
        // or a body that never closes.
        for (const FConstructorSite& Site : Body() != nullptr ? Body()->Constructors : std::vector<FConstructorSite>())
        {
            if (Site.BodyClose != NotFound)
            {
                return Site;
            }
        }
        // Reached only when no in-class constructor has a closed body, so an inline constructor in
        // a header is chosen before any definition outside the class.
        for (const FMemberDefinition* Definition : Constructors())
        {
            if (Definition->Site.BodyClose != NotFound)
            {
                return Definition->Site;
            }
        }
        // A default site, whose BodyClose callers compare with NotFound to mean there is no body
        // to take code.
        return FConstructorSite();
    }
    // The offset of the chosen constructor body's closing brace; merged constructor code goes in
    // front of that "}", where "<@CTOR>" sits in the templates.
    std::size_t ConstructorBodyEnd() const { return ConstructorSite().BodyClose; }
    // The "}" of the first body of GetLifetimeReplicatedProps: in the class body, else out of it; npos for none.
    std::size_t ReplicationBodyEnd() const
    {
        // An in-class body of GetLifetimeReplicatedProps is preferred. Definitions outside the
        // class are tried in order only when the class body has none, or when there is no class
        // body at all, as in a source.
        if (Body() != nullptr && Body()->Replication.BodyClose != NotFound)
        {
            return Body()->Replication.BodyClose;
        }
        // Definitions without a closed body are skipped, so a declaration alone or a call of the
        // function yields NotFound.
        for (const FMemberDefinition* Definition : Model.DefinitionsOf(L"AMyActor", L"GetLifetimeReplicatedProps", {}))
        {
            if (Definition->Site.BodyClose != NotFound)
            {
                return Definition->Site.BodyClose;
            }
        }
        return NotFound;
    }

    // Must stay declared before Model; see the constructor.
    std::wstring Text;
    CppFileModel Model;
};

// Rewrites each LF as LineEnd, so with "\r\n" every offset after the k-th line break moves by k.
// Callers rewrite both texts they compare the same way, so the shift cancels. A "\r" already in
// Text is kept as it is.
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
    // Only the first occurrence of Marker is replaced. The empty-Marker guard matters because find
    // of an empty string returns 0, which would insert Code at the front of the text.
    const std::size_t Found = Template.find(Marker);
    if (!Marker.empty() && Found != std::wstring::npos)
    {
        Template.replace(Found, Marker.size(), Code);
    }
    // Each pass searches from the start again and erases from "<@" through the next ">", so
    // "<@CTOR>" loses all 7 characters. Angle brackets such as those of TArray<FLifetimeProperty>
    // are kept because they do not begin with "<@". Code holding "<@" would be erased too, so the
    // codes passed in never contain it.
    for (std::size_t Open = Template.find(L"<@"); Open != std::wstring::npos; Open = Template.find(L"<@"))
    {
        Template.erase(Open, Template.find(L'>', Open) - Open + 1);
    }
    return Template;
}

// Each "<@...>" marker stands where a merge puts that kind of code. Includes go just above the
// generated include, followed by the code after that include. Constructor and replication code go
// before the closing braces of their inline bodies, and new members go before the class's closing
// brace.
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

// The source counterpart. Includes go below the file's own header include, constructor and
// replication code before the closing braces of the definitions outside the class. "<@END>" sits
// at the very end, so its offset equals the text's length.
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
    // The text with every "<@...>" marker removed; this is the text the model reads.
    std::wstring Original;
    // The text with "<@>" replaced by Code and every other marker removed.
    std::wstring Expected;
    // Whether "<@>" occurs in the text at all.
    bool bMarked = false;
    // Where the mark stands in the text without it; npos without one.
    std::size_t At = NotFound;
};

// At is the length of the prefix before "<@>" once that prefix's own markers are stripped, which
// equals the mark's offset in Original. For "a<@X>b<@>c", Original is "abc" and the prefix
// "a<@X>b" expands to "ab", so At is 2.
FMarkedText SplitAtMark(const std::wstring& Text, const std::wstring& Code)
{
    // An empty Marker replaces nothing, while the "<@" loop in Expand strips "<@>" along with the
    // named markers, since "<@>" starts with "<@" and ends at its own ">".
    const std::wstring Original = Expand(Text, L"", L"");
    const bool bMarked = Text.find(L"<@>") != std::wstring::npos;
    return FMarkedText{Original, Expand(Text, L"<@>", Code), bMarked,
                       bMarked ? Expand(Text.substr(0, Text.find(L"<@>")), L"", L"").size() : NotFound};
}
} // namespace

// Access follows the label in effect: 0 after "public:", 1 after "protected" and 2 after
// "private:", or with no label after GENERATED_BODY in a class. Rows without a constructor expect
// Kind 0 and Access 3. Kind is 2 for a const FObjectInitializer reference parameter, however it is
// spaced, and 1 for the other constructors found.
TEST(CppReadingTest, FindConstructorInAHeader)
{
    struct Row
    {
        const wchar_t* Body;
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
    // HeaderWithBody wraps each row, so every body follows GENERATED_BODY in a type declared with
    // "class".
    for (const Row& Each : Rows)
    {
        const ConstructorInfo Found = FReading(HeaderWithBody(Each.Body)).Constructor();
        EXPECT_EQ(Found.Kind, Each.Kind) << Each.Body;
        EXPECT_EQ(Found.Access, Each.Access) << Each.Body;
        EXPECT_EQ(Found.Kind, Each.SimpleKind) << Each.Body;
    }
}

// The macro sets no access of its own. The keyword's default stays in effect after it, private (2)
// for "class" and public (0) for "struct", unless a label before or after it says otherwise.
TEST(CppReadingTest, TheClassBodyMacroKeepsTheAccessInEffectBeforeIt)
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
        // Only the keyword and the body vary; the head around the name is the same in every row.
        const std::wstring Text = L"#include \"MyActor.generated.h\"\n\nUCLASS()\n" + std::wstring(Each.Keyword) +
                                  L" MYGAME_API AMyActor : public AActor\n{\n" + Each.Body + L"\n};\n";
        EXPECT_EQ(FReading(Text).Constructor().Access, Each.Access) << Each.Keyword << "\n" << Each.Body;
    }
}

TEST(CppReadingTest, ShapesOfRealClassesGiveTheConstructorAndItsOwnBody)
{
    // "<@>" marks where the constructor's code goes; a text without it has no body to take code.
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
        int32_t Kind;
        int32_t Access;
    };
    // Braces in a comment, a TEXT literal and a character literal must not close the body, nor may
    // a "#if" inside an initializer list. A constructor before GENERATED_BODY with no label is
    // expected to give Access 3, and rows without "<@>" expect no body end, as for declared-only
    // or "= default" constructors.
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
    for (const Row& Each : Rows)
    {
        const FMarkedText Text = SplitAtMark(Each.Text, L"/*Q*/");
        // The expression below takes the class body's constructor for a header. A source has no
        // class body, so it takes the kind of its first definition outside the class, with Access
        // fixed at 3.
        const FReading Found(Text.Original);
        // A header tells the constructor its body declares; a source, the kind of the one it defines.
        const ConstructorInfo Info =
            Found.Body() != nullptr ? Found.Constructor()
            : Found.Constructors().empty()
                ? ConstructorInfo()
                : ConstructorInfo{ConstructorKindOf(Found.Text, Found.Constructors()[0]->Site), 3};
        EXPECT_EQ(Info.Kind, Each.Kind) << Each.Name;
        EXPECT_EQ(Info.Access, Each.Access) << Each.Name;
        EXPECT_EQ(Found.ConstructorBodyEnd(), Text.At) << Each.Name;
    }
}

TEST(CppReadingTest, ClassDeclarationForms)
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
        // AOther comes first with a public AMyActor() line, so an Access of 1 (protected) shows
        // that the constructor was taken from AMyActor's own body and not from a matching line in
        // another class. The rows vary only the export macro and the space before the colon.
        const std::wstring Text = std::wstring(L"#include \"MyActor.generated.h\"\nclass AOther : public AActor\n"
                                               L"{\npublic:\n\tAMyActor();\n};\n") +
                                  Each.Declaration + L"\n{\nprotected:\n\tAMyActor();\n};\n";
        (void)Each.Module;
        EXPECT_EQ(FReading(Text).Constructor().Access, 1) << Each.Declaration;
    }
    // A text that does not define the class (one that names it in another case, or only in a comment, or not at
    // all) has no constructor of it.
    for (const std::wstring& Text :
         {std::wstring(L"#include \"MyActor.generated.h\"\nstruct FThing\n{\n\tAMyActor();\n};\n"),
          std::wstring(L"#include \"MyActor.generated.h\"\nclass amyactor : public AActor\n{\n\tamyactor();\n};\n"),
          std::wstring(L"#include \"MyActor.generated.h\"\n// class AMyActor : public AActor\nstruct F {};\n")})
    {
        EXPECT_EQ(FReading(Text).Constructor().Kind, 0) << WideToUtf8(Text);
    }
}

TEST(CppReadingTest, TheConstructorASourceDefinesIsReadAsTokens)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Kind;
    };
    // A space before "::" or a comment after it still counts. A body that never closes gives Kind
    // 0, as do a member function, a destructor and a constructor of AMyActorBase.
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
        // The constructor a source defines with a closed body, and its kind.
        const FReading Source(Each.Text);
        // Kind ends as the kind of the last definition with a closed body. Definitions without one
        // leave it unchanged, so the row whose body never closes stays 0.
        int32_t Kind = 0;
        for (const FMemberDefinition* Definition : Source.Constructors())
        {
            Kind = Definition->Site.BodyClose != NotFound ? ConstructorKindOf(Source.Text, Definition->Site) : Kind;
        }
        EXPECT_EQ(Kind, Each.Kind) << Each.Text;
        // The class is defined nowhere in a source, so no class body is found.
        EXPECT_EQ(Source.Body(), nullptr) << Each.Text;
    }
}

TEST(CppReadingTest, AnIncludeCountsWhereNewOnesGoAsCode)
{
    const std::set<std::wstring> Includes{L"A.h", L"B.h", L"C.h", L"D.h"};
    const auto Missing = [&](const std::wstring& Text, int32_t FileKind) {
        const FReading File(Text);
        std::vector<std::wstring> Lacking;
        for (const std::wstring& Include : Includes)
        {
            if (!File.Model.IncludesHolding(FileKind).contains(Include))
            {
                Lacking.push_back(Include);
            }
        }
        return Lacking;
    };
    // Includes commented out at the start of the text and in comments one right after another.
    EXPECT_EQ(Missing(L"#include \"A.h\"\n\t// #include \"B.h\"\nint x = 0; /* C.h */\n", 1),
              (std::vector<std::wstring>{L"B.h", L"C.h", L"D.h"}));
    EXPECT_EQ(
        Missing(L"// #include \"B.h\"\n// #include \"C.h\"\n/* x *//* #include \"D.h\" */\n#include \"A.h\"\n", 1),
        (std::vector<std::wstring>{L"B.h", L"C.h", L"D.h"}));

    // An include counts where the new ones go: a whole path, on a live line above that place, in no branch that does
    // not hold the place. One only the editor's build compiles does not hold for code every build compiles.
    const std::wstring Code = L"\nvoid Touch() {}\n";
    // "MyA.h" does not count as A.h, and <B.h> in angle brackets counts. Includes under
    // WITH_EDITOR, "#if 0", "#else" or "!SHIPPING" are missing. A guard around the whole text
    // holds the place, so A.h inside it counts. B.h below the code and C.h in a string do not
    // count, and in the header row C.h comes after the generated include, below the place.
    const struct
    {
        int32_t FileKind;
        std::wstring Text;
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
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(Missing(Row.Text, Row.FileKind), Row.Missing) << WideToUtf8(Row.Text);
    }
}

TEST(CppReadingTest, TheClassNamesGetLifetimeReplicatedPropsInItsBodyOrASourceDefinesIt)
{
    // A header answers from its class body's flag. A text without a class body answers by whether
    // any definition of GetLifetimeReplicatedProps outside the class is found for AMyActor.
    const auto NamesIt = [](const std::wstring& Text) {
        const FReading Read(Text);
        return Read.Body() != nullptr
                   ? Read.Body()->bNamesReplication
                   : !Read.Model.DefinitionsOf(L"AMyActor", L"GetLifetimeReplicatedProps", {}).empty();
    };
    // HeaderTemplate declares and defines the function inline in the class body.
    EXPECT_TRUE(NamesIt(Expand(HeaderTemplate, L"", L"")));
    EXPECT_FALSE(NamesIt(HeaderWithBody(L"public:\n\tAMyActor();")));
    // A declaration of the name after the class's closing brace is not the class naming it.
    EXPECT_FALSE(NamesIt(HeaderWithBody(L"") + L"void GetLifetimeReplicatedProps();\n")) << "after the class body";
    EXPECT_TRUE(NamesIt(Expand(SourceTemplate, L"", L"")));
    EXPECT_FALSE(NamesIt(L"void AOther::GetLifetimeReplicatedProps() {}"));
    // Spaces, a line break and a comment between the class name, "::" and the member still make a
    // definition.
    EXPECT_TRUE(NamesIt(L"void AMyActor ::\n\t/* all */ GetLifetimeReplicatedProps() {}"));
    // A comment and a string literal holding the qualified name define nothing.
    EXPECT_FALSE(NamesIt(L"// AMyActor::GetLifetimeReplicatedProps\nconst TCHAR* Name = TEXT(\"AMyActor::"
                         L"GetLifetimeReplicatedProps\");\n"));
}

TEST(CppReadingTest, AFunctionIsDefinedByCodeWhateverStandsAroundTheColonsOfItsName)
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
    // A definition in any namespace counts here; which namespaces name the class is the merge's question.
    const auto Defines = [](const std::wstring& Text, const std::wstring& Member) {
        // Every member definition FindMemberDefinitions reports for AMyActor, in any namespace, is
        // compared by exact name, so "CloseAll" and the nested "Closed::Close" must not come back
        // as "Close".
        for (const FMemberDefinition& Definition : FindMemberDefinitions(Text, FTypeNames{L"AMyActor"}))
        {
            if (Definition.Name == Member)
            {
                return true;
            }
        }
        return false;
    };
    // Positive rows cover spaces, line breaks and comments around "::", a namespace, and trailing
    // return types with nested template brackets, as well as noexcept with an argument and macros
    // after the parameters. A trailing return type ended by ";" is a declaration, and calls inside
    // an if condition or followed by "->" are no definitions.
    for (const auto& Row : Rows)
    {
        EXPECT_EQ(Defines(Row.Text, L"Close"), Row.bDefined) << WideToUtf8(Row.Text);
    }
    // The constructor counts as a member named after its class, spaced "::" and all.
    EXPECT_TRUE(Defines(L"AMyActor :: AMyActor() {}\n", L"AMyActor"));
    // Ended by ";" with no body, the same name is only a declaration.
    EXPECT_FALSE(Defines(L"AMyActor::AMyActor();\n", L"AMyActor"));
}

TEST(CppReadingTest, ADelegateTypeIsDeclaredByCode)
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
        // Only a live declaration counts. One under WITH_EDITOR does, but one commented out, under
        // "#if 0" or inside a TEXT literal does not, nor does the longer name FOnOpenedLate or a
        // mere use as a parameter type.
        EXPECT_EQ(FReading(Row.Text).Model.DeclaresDelegateType(L"FOnOpened"), Row.bDeclared) << WideToUtf8(Row.Text);
    }
    // A delegate declared inside the class body is recorded in that body's DelegateTypes.
    EXPECT_TRUE(FReading(HeaderWithBody(L"\t" + Declared)).Body()->DelegateTypes.contains(L"FOnOpened"));
    // One declared above the class lies outside the body, so the body's set lacks it even though
    // the whole text declares it.
    EXPECT_FALSE(FReading(Declared + HeaderWithBody(L"")).Body()->DelegateTypes.contains(L"FOnOpened"));
}

TEST(CppReadingTest, TheConstructorFormTellsWhetherItsBodyIsHere)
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
        const FReading Read(Row.Text);
        const std::vector<const FMemberDefinition*> Defined = Read.Constructors();
        // A header's site is the class body's Constructor. A source has no class body, so it uses
        // its first constructor definition outside the class, and with none the site is a default
        // one with no positions.
        const FConstructorSite Site = Read.Body() != nullptr ? Read.Body()->Constructor
                                      : Defined.empty()      ? FConstructorSite()
                                                             : Defined[0]->Site;
        EConstructorForm Form = EConstructorForm::None;
        // With parameters and an opening brace, a closed body makes WithBody, while an unclosed
        // one counts as Declared.
        if (Site.ParametersOpen != NotFound && Site.BodyOpen != NotFound)
        {
            Form = Site.BodyClose != NotFound ? EConstructorForm::WithBody : EConstructorForm::Declared;
        }
        else if (Site.ParametersOpen != NotFound)
        {
            // BodilessFormOf reads what follows the parameters. "= default", even after a line
            // break, "noexcept" and a comment, gives Defaulted; "= delete" gives Deleted; anything
            // else stays Declared.
            const EBodilessForm Bodiless = BodilessFormOf(Read.Text, Site);
            Form = Bodiless == EBodilessForm::Defaulted ? EConstructorForm::Defaulted
                   : Bodiless == EBodilessForm::Deleted ? EConstructorForm::Deleted
                                                        : EConstructorForm::Declared;
        }
        EXPECT_EQ(Form, Row.Form) << WideToUtf8(Row.Text);
        EXPECT_EQ(Site.ParametersOpen == NotFound ? 0 : Read.Model.LineAt(Site.ParametersOpen), Row.Line)
            << WideToUtf8(Row.Text);
    }
}

TEST(CppReadingTest, ThePlacesOfTheMergedCodeAreTheSameWithEitherLineEnd)
{
    // Each marker of the templates stands where a merge puts that code.
    struct Row
    {
        const wchar_t* Name;
        const std::wstring* Template;
        const wchar_t* Marker;
        std::function<std::size_t(const FReading&)> Place;
    };
    // Both generated-include places are expected at the start of the line after the one generated
    // include, and "end" is the text's length because "<@END>" ends SourceTemplate.
    const Row Rows[] = {
        {L"header constructor", &HeaderTemplate, L"<@CTOR>", [](const FReading& R) { return R.ConstructorBodyEnd(); }},
        {L"header replication", &HeaderTemplate, L"<@REP>", [](const FReading& R) { return R.ReplicationBodyEnd(); }},
        {L"class body", &HeaderTemplate, L"<@BODY>", [](const FReading& R) { return R.Body()->Definition.BodyClose; }},
        {L"after generated include", &HeaderTemplate, L"<@AFTER_GENERATED>",
         [](const FReading& R) { return R.Model.LineAfterGeneratedInclude(); }},
        {L"after last generated include", &HeaderTemplate, L"<@AFTER_GENERATED>",
         [](const FReading& R) { return R.Model.LineAfterLastGeneratedInclude(); }},
        {L"header includes", &HeaderTemplate, L"<@INCLUDES>",
         [](const FReading& R) { return R.Model.HeaderIncludePlace(); }},
        {L"source includes", &SourceTemplate, L"<@INCLUDES>",
         [](const FReading& R) { return R.Model.SourcePlaces().Line; }},
        {L"source constructor", &SourceTemplate, L"<@CTOR>", [](const FReading& R) { return R.ConstructorBodyEnd(); }},
        {L"source replication", &SourceTemplate, L"<@REP>", [](const FReading& R) { return R.ReplicationBodyEnd(); }},
        {L"end", &SourceTemplate, L"<@END>", [](const FReading& R) { return R.Text.size(); }},
    };
    // Every row runs with LF and then with CRLF, so no place may depend on the width of a line
    // end.
    for (const std::wstring LineEnd : {L"\n", L"\r\n"})
    {
        for (const Row& Each : Rows)
        {
            // "\x1" replaces only this row's marker, and the other markers are removed. Its offset
            // after the line-end rewrite is where the place must be, since offsets before it match
            // those of the marker-free text rewritten the same way.
            const std::wstring Marked = WithLineEnds(Expand(*Each.Template, Each.Marker, L"\x1"), LineEnd);
            // The text the model reads carries no marker at all.
            const FReading Read(WithLineEnds(Expand(*Each.Template, L"", L""), LineEnd));
            EXPECT_EQ(Each.Place(Read), Marked.find(L'\x1')) << Each.Name << (LineEnd.size() == 2 ? " CRLF" : " LF");
        }
    }
}

TEST(CppReadingTest, ThePlaceAfterAGeneratedIncludeThatEndsTheTextIsItsEnd)
{
    struct Row
    {
        std::wstring Text;
        std::function<std::size_t(const CppFileModel&)> Place;
        std::size_t Expected;
    };
    const auto AfterGenerated = [](const CppFileModel& File) { return File.LineAfterGeneratedInclude(); };
    const auto AfterLastGenerated = [](const CppFileModel& File) { return File.LineAfterLastGeneratedInclude(); };
    // B's include carries a trailing comment, so only A's include ends its own line.
    const std::wstring Pair = L"#include \"A.generated.h\"\r\n#include \"B.generated.h\" // x\r\n";
    // "#include \"A.h\"" is 14 characters, 15 with its LF, and "#include \"X.generated.h\"" is 24,
    // so a text ending on that include is 39 long and the place is its end. With CRLF the place is
    // 40, with " // last" 32, and with a final LF it is 25, just past the LF. A source of only
    // "#include \"A.h\"" likewise gets 14.
    const Row Rows[] = {
        {L"#include \"A.h\"\n#include \"X.generated.h\"", AfterGenerated, 39},
        {L"#include \"A.h\"\r\n#include \"X.generated.h\"", AfterGenerated, 40},
        {L"#include \"X.generated.h\" // last", AfterGenerated, 32},
        {L"#include \"X.generated.h\"\n", AfterGenerated, 25},
        {L"#include \"A.h\"\n#include \"X.generated.h\"", AfterLastGenerated, 39},
        // The last include that ends its line: a comment after it does not.
        {Pair, AfterLastGenerated, Pair.find(L"#include \"B")},
    };
    for (const Row& Each : Rows)
    {
        // The model is built without questions, which is enough for these places.
        const CppFileModel File(Each.Text);
        EXPECT_EQ(Each.Place(File), Each.Expected) << WideToUtf8(Each.Text);
    }
    // A source whose last include ends the text takes more after it.
    EXPECT_EQ(CppFileModel(L"#include \"A.h\"").SourcePlaces().Line, 14u);
}

TEST(CppReadingTest, ATextThatEndsInsideACommentAStringOrABracketHasNoBodies)
{
    // Empty, and texts that end inside a comment, a string or an unmatched bracket.
    const std::wstring Texts[] = {
        L"",
        L"#include \"MyActor.generated.h\"\nclass MYGAME_API AMyActor : public AActor\n{\npublic:\n\tAMyActor(",
        L"#include \"MyActor.generated.h\"\nclass AMyActor : public AActor\n{\n\tFString S = \"unterminated {",
        L"#include \"MyActor.generated.h\"\nclass AMyActor : public AActor\n{\n/* AMyActor() { }",
    };
    // Each text must give no body, no constructor and no body ends, rather than reading past its
    // end.
    for (const std::wstring& Text : Texts)
    {
        const FReading Read(Text);
        EXPECT_EQ(Read.Body(), nullptr) << WideToUtf8(Text);
        EXPECT_EQ(Read.Constructor().Kind, 0) << WideToUtf8(Text);
        EXPECT_EQ(Read.ConstructorBodyEnd(), NotFound) << WideToUtf8(Text);
        EXPECT_EQ(Read.ReplicationBodyEnd(), NotFound) << WideToUtf8(Text);
    }
    // An empty text has no generated include and no place for header includes.
    const CppFileModel Empty(L"");
    EXPECT_EQ(Empty.LineAfterGeneratedInclude(), NotFound);
    EXPECT_EQ(Empty.LineAfterLastGeneratedInclude(), NotFound);
    EXPECT_EQ(Empty.HeaderIncludePlace(), NotFound);
    // A source file without an include before its first code has no place for more.
    EXPECT_EQ(CppFileModel(L"#define FOO 1\nvoid AMyActor::Tick() {}\n").SourcePlaces().Line, NotFound);
}

TEST(CppReadingTest, SourceIncludesGoBelowTheIncludesTheFileStartsWith)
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
    for (const std::wstring& Row : Rows)
    {
        // An empty code only strips the marks; At is where the includes are expected, NotFound for
        // rows without "<@>".
        const FMarkedText Text = SplitAtMark(Row, L"");
        EXPECT_EQ(CppFileModel(Text.Original).SourcePlaces().Line, Text.At) << WideToUtf8(Row);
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
        const CppFileModel Source(Text);
        EXPECT_EQ(Source.SourcePlaces().Line, NotFound) << WideToUtf8(Text);
        const std::size_t Region = Source.SourcePlaces().Region;
        EXPECT_EQ(Region == NotFound ? 0 : Source.LineAt(Region), Line) << WideToUtf8(Text);
    }
}

TEST(CppReadingTest, DefinitionsAppendedToASourceStandInTheRegionsItsIncludesStandIn)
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
    // Replaces only the first occurrence of the marker, and returns the text unchanged when the
    // marker is absent.
    const auto Put = [](std::wstring Text, const std::wstring& Marker, const std::wstring& With) {
        if (const std::size_t At = Text.find(Marker); At != std::wstring::npos)
        {
            Text.replace(At, Marker.size(), With);
        }
        return Text;
    };
    (void)Code;
    for (const std::wstring& Row : Rows)
    {
        // Both marks removed: the text the model reads.
        const std::wstring Original = Put(Put(Row, L"<#>", L""), L"<@>", L"");
        const FIncludePlace Places = CppFileModel(Original).SourcePlaces();
        // Every row has "<@>" before "<#>", so removing only "<#>" leaves "<@>" at its offset in
        // the original.
        const std::wstring WithoutDefinitions = Put(Row, L"<#>", L"");
        EXPECT_EQ(Places.Line, WithoutDefinitions.find(L"<@>")) << WideToUtf8(Row);
        // Removing only "<@>" leaves "<#>" at its offset in the original. Where a row has one, it
        // stands just before the "#endif" closing the region that holds the include, including the
        // spaced "  #  endif".
        const std::wstring WithoutIncludes = Put(Row, L"<@>", L"");
        EXPECT_EQ(Places.AppendAt, WithoutIncludes.find(L"<#>")) << WideToUtf8(Row);
        // Includes and appended definitions share a region in every row, so none reports a region
        // that refuses definitions.
        EXPECT_EQ(Places.AppendRegion, NotFound) << WideToUtf8(Row);
    }

    // Includes in a branch that another branch follows leave no place for definitions after the rest of the code in
    // that branch; the region's line says why.
    const std::wstring Split = L"// Doors\n#if WITH_EDITOR\n#include \"MyActor.h\"\n" + Constructor +
                               L"#else\n#include \"MyActor.h\"\n" + Constructor + L"#endif\n";
    const CppFileModel Source(Split);
    ASSERT_NE(Source.SourcePlaces().AppendRegion, NotFound);
    EXPECT_EQ(Source.LineAt(Source.SourcePlaces().AppendRegion), 2);
}

TEST(CppReadingTest, TheSubobjectsAConstructorCreatesAreReadWithTheirNames)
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
    // Ten creations give seven names. The commented, string and "#if 0" ones are not read. A
    // variable argument and another class's GetDefaultSceneRootVariableName give an empty name,
    // while USceneComponent's, even spaced, gives "DefaultSceneRoot".
    const std::vector<std::wstring> Names = {L"Arrow", L"Root", L"Optional", L"Editor", L"", L"DefaultSceneRoot", L""};
    // Those of the body of the first constructor with a body.
    const auto NamesOf = [](const std::wstring& Text, std::vector<int32_t>& Lines) {
        const FReading Read(Text);
        std::vector<std::wstring> Found;
        // The first constructor with a closed body, so the CreateDefaultSubobject call in the
        // source's Open is never read.
        const FConstructorSite Site = Read.ConstructorSite();
        if (Site.BodyClose == NotFound)
        {
            return Found;
        }
        for (const FSubobjectCreation& Created : SubobjectsCreatedIn(Read.Text, Site.BodyOpen, Site.BodyClose))
        {
            Found.push_back(Created.Name);
            // Each call's line, counted from 1.
            Lines.push_back(Read.Model.LineAt(Created.Call));
        }
        return Found;
    };
    // In a source's constructor, and in one a header defines; not in another function of the source.
    std::vector<int32_t> Lines;
    EXPECT_EQ(NamesOf((L"#include \"MyActor.h\"\n\nvoid AMyActor::Open()\n{\n\tX = CreateDefaultSubobject<U>("
                             L"TEXT(\"Open\"));\n}\n\nAMyActor::AMyActor(const FObjectInitializer& ObjectInitializer)\n"
                             L"\t: Super(ObjectInitializer)\n{\n" +
                             Body + L"}\n"),
                      Lines),
              Names);
    EXPECT_EQ(Lines, (std::vector<int32_t>{11, 12, 13, 14, 20, 21, 22}));
    Lines.clear();
    EXPECT_EQ(NamesOf(HeaderWithBody(L"public:\n\tAMyActor()\n\t{\n" + Body + L"\t}"), Lines), Names);
    // A declared-only constructor has no body, so NamesOf returns before reading any call.
    EXPECT_TRUE(NamesOf(HeaderWithBody(L"public:\n\tAMyActor();"), Lines).empty());
}

TEST(CppReadingTest, ASubobjectNamedByAnFNameConstantTakesTheOneLiteralTheClassFilesDefineItWith)
{
    // The engine's idiom: the name held by a static member or a file-scope constant of the class's files.
    const std::wstring Header = L"#pragma once\n#include \"ItemActor.generated.h\"\n\nUCLASS()\nclass AItemActor : public "
                                L"AActor\n{\n\tGENERATED_BODY()\npublic:\n\tAItemActor();\n\tstatic const FName "
                                L"ItemName;\n};\n";
    // Places Above between the include and the constructor, whose single creation takes Argument.
    const auto Source = [](const std::wstring& Above, const std::wstring& Argument) {
        return L"#include \"ItemActor.h\"\n\n" + Above +
               L"\nAItemActor::AItemActor()\n{\n\tItem = CreateDefaultSubobject<UItemComponent>(" + Argument +
               L");\n}\n";
    };
    struct Row
    {
        const wchar_t* Name;
        std::wstring Above;
        std::wstring Argument;
        std::wstring Expected;
    };
    const Row Rows[] = {
        {L"static member, parentheses", L"const FName AItemActor::ItemName(TEXT(\"Item\"));\n", L"ItemName", L"Item"},
        {L"static member, assigned", L"FName AItemActor::ItemName = TEXT(\"Item\");\n", L"AItemActor::ItemName", L"Item"},
        {L"through FName, in braces", L"const FName AItemActor::ItemName{FName(TEXT(\"Item\"))};\n",
         L"ThisClass :: ItemName", L"Item"},
        {L"file scope", L"static const FName ItemName(TEXT(\"Item\"));\n", L"ItemName", L"Item"},
        {L"file scope, a bare literal", L"static const FName ItemName = \"Item\";\n", L"ItemName", L"Item"},
        // No one literal: the name stays unknown.
        {L"declared only", L"", L"ItemName", L""},
        {L"another class's constant", L"const FName AItemActor::ItemName(TEXT(\"Item\"));\n", L"AOther::ItemName", L""},
        {L"a literal per build",
         L"#if WITH_EDITOR\nconst FName AItemActor::ItemName(TEXT(\"EditorItem\"));\n#else\n"
         L"const FName AItemActor::ItemName(TEXT(\"Item\"));\n#endif\n",
         L"ItemName", L""},
        {L"made by a call", L"const FName AItemActor::ItemName(MakeItemName());\n", L"ItemName", L""},
        {L"only in a comment", L"// const FName AItemActor::ItemName(TEXT(\"Item\"));\n", L"ItemName", L""},
    };
    for (const Row& Each : Rows)
    {
        const std::wstring SourceText = Source(Each.Above, Each.Argument);
        // Both questions name AItemActor, the class these texts define.
        FCppFileQuestions Questions;
        Questions.Types.insert(L"AItemActor");
        Questions.Scopes.insert(L"AItemActor");
        CppFileModel HeaderModel(Header, Questions);
        CppFileModel SourceModel(SourceText, Questions);
        // Header and source are read together: the header declares ItemName, the source may define
        // it, and each row must yield exactly one creation.
        const std::vector<FClassSubobject> Found = SubobjectsOfClass({&HeaderModel, &SourceModel}, L"AItemActor", {});
        ASSERT_EQ(Found.size(), 1u) << Each.Name;
        // The name is the one literal the constant is defined with. It stays empty when the
        // constant is only declared, has a literal per build, is made by a call, belongs to
        // another class, or is defined only in a comment.
        EXPECT_EQ(Found[0].Creation.Name, Each.Expected) << Each.Name;
    }
}

namespace
{
// A header whose class AMyActor follows Above; the class body ends with "<@>", where its new members go.
std::wstring HeaderWithAbove(const std::wstring& Above, const std::wstring& ClassLine = L"class MYGAME_API AMyActor : public AActor")
{
    return L"#pragma once\n\n#include \"CoreMinimal.h\"\n#include \"MyActor.generated.h\"\n\n" + Above +
           L"\nUCLASS()\n" + ClassLine + L"\n{\n\tGENERATED_BODY()\n\npublic:\n\tAMyActor();\n<@>};\n";
}

// A type after the mention, whose body an insertion that follows the first mention of the name would take.
const std::wstring OtherType = L"USTRUCT()\nstruct FOther\n{\n\tGENERATED_BODY()\n\tint32 Count = 0;\n};\n";
} // namespace

TEST(CppReadingTest, TheClassBodyIsTheClassDefinitionWhateverNamesTheClassAboveIt)
{
    struct Row
    {
        const wchar_t* Name;
        std::wstring Text;
    };
    // These mentions above the class must not be taken for it: a delegate parameter, a forward
    // declaration, a member type, comments, a string, and template parameters or arguments. The
    // same holds for a parameter, a nested class of the same name, code under "#if 0" or "#if
    // false", and heads with alignas, attributes or a deprecation macro before the name.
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
        // Every row must carry the mark; without it At would be NotFound and the comparison below
        // would say nothing about the body.
        ASSERT_TRUE(Text.bMarked) << Each.Name;

        const FReading Header(Text.Original);
        ASSERT_NE(Header.Body(), nullptr) << Each.Name;
        // The class's closing brace must stand exactly where "<@>" stood.
        EXPECT_EQ(Header.Body()->Definition.BodyClose, Text.At) << Each.Name;
        // The constructor is looked for in the same body.
        const ConstructorInfo Found = Header.Constructor();
        EXPECT_EQ(Found.Kind, 1) << Each.Name;
        EXPECT_EQ(Found.Access, 0) << Each.Name;
    }
}

TEST(CppReadingTest, AHeaderThatOnlyMentionsTheClassTakesNoMembers)
{
    // Besides bare mentions, a class in another case and an AMyActor body that never closes must
    // both give no body.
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
        EXPECT_EQ(FReading(Text).Body(), nullptr) << WideToUtf8(Text);
    }
}

TEST(CppReadingTest, TheClassHeadTakesNewBasesAndTellsTheNamespacesAroundTheClass)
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
        const FReading Header(Text.Original);
        ASSERT_NE(Header.Body(), nullptr) << Row.Name;
        const FCppClassBody& Body = *Header.Body();
        // BaseColon is found only where a base clause exists.
        EXPECT_EQ(Body.Definition.BaseColon != NotFound, Row.bHasBases) << Row.Name;
        // The enclosing namespaces, outermost first. "Game::Doors" gives two names and an unnamed
        // namespace gives an empty one, while extern "C++" adds none, nor does a namespace closed
        // before the class.
        EXPECT_EQ(Body.Definition.Namespaces, Row.Namespaces) << Row.Name;
        ASSERT_EQ(Body.Heads.Places.size(), 1u) << Row.Name;
        // One head per row. Its End is where a new base goes: after the last base, or after the
        // name and "final" when there is no clause.
        const FBasePlace& Place = Body.Heads.Places.front();
        EXPECT_EQ(Place.bHasBases, Row.bHasBases) << Row.Name;
        // BaseWords holds whole words of the base clause: AActor but not its tail "Actor", and not
        // INew in the text without it.
        EXPECT_FALSE(Place.BaseWords.contains(L"INew")) << Row.Name;
        EXPECT_EQ(Place.BaseWords.contains(L"AActor"), Row.bHasBases) << Row.Name;
        EXPECT_FALSE(Place.BaseWords.contains(L"Actor")) << Row.Name;
        EXPECT_EQ(Place.End, Text.At) << Row.Name;
        // Reading Expected, with the code put in at End, finds INew among the words, showing End
        // is a spot where a base joins the clause.
        EXPECT_TRUE(FReading(Text.Expected).Body()->Heads.Places.front().BaseWords.contains(L"INew")) << Row.Name;
    }
    // A forward declaration has no body.
    EXPECT_EQ(FReading(L"class AMyActor;\n").Body(), nullptr);
}

TEST(CppReadingTest, EachBuildsHeadTakesNewBasesOnce)
{
    // The head before "\n{\n};\n", with "<@>" at each place where bases go, or "<!>" at the line named when no place
    // serves every build.
    const struct
    {
        const wchar_t* Name;
        std::wstring Head;
        // Whether the head has a base clause at each place.
        std::vector<bool> HasBases;
    } Rows[] = {
        {L"a head for the editor's build and one for the others",
         L"#if WITH_EDITOR\nclass AMyActor : public AActor, public IEditorOnly<@>\n#else\nclass AMyActor : public "
         L"AActor<@>\n#endif",
         {true, true}},
        {L"three builds' heads, one without bases",
         L"#if WITH_EDITOR\nclass MYGAME_API AMyActor : public AActor<@> // editor\n#elif UE_BUILD_SHIPPING\nclass "
         L"AMyActor final<@>\n#else\nclass MYGAME_API AMyActor\n\t: public AActor<@>\n#endif",
         {true, false, true}},
        {L"names per build, one base list for all",
         L"#if WITH_EDITOR\nclass MYGAME_API AMyActor\n#else\nclass AMyActor\n#endif\n\t: public AActor<@>", {true}},
        {L"base lists per build after one name", L"class AMyActor\n#if WITH_EDITOR\n\t: public AEditorActor<@>\n#else\n"
                                                  L"\t: public AActor<@>\n#endif",
         {true, true}},
        {L"a base the editor's build adds to the list all share",
         L"class AMyActor : public AActor<@>\n#if WITH_EDITOR\n\t, public IEditorOnly\n#endif\n#ifdef WITH_DOORS\n"
         L"\t, public IDoor\n#endif",
         {true}},
        {L"a branch that \"#if 0\" disables", L"#if 0\nclass AMyActor : public AOld\n#else\nclass AMyActor : public "
                                              L"AActor<@>\n#endif",
         {true}},
        {L"a class wholly in an editor-only region", L"#if WITH_EDITOR\nclass AMyActor : public AActor<@>", {true}},
        {L"regions inside regions",
         L"#if WITH_EDITOR\n<!>#if WITH_EDITORONLY_DATA\nclass AMyActor : public AActor, public IData\n#else\nclass "
         L"AMyActor : public AActor\n#endif\n#else\nclass AMyActor : public AActor\n#endif",
         {}},
        {L"a base clause only the editor's build begins",
         L"class AMyActor\n<!>#if WITH_EDITOR\n\t: public IEditorOnly\n#endif", {}},
        {L"a build without a head", L"<!>#if WITH_EDITOR\nclass AMyActor : public AActor\n#endif", {}},
        {L"more builds than are read",
         L"class AMyActor : public AActor\n#if A\n, public IA\n#endif\n#if B\n, public IB\n#endif\n#if C\n, public IC\n"
         L"#endif\n#if D\n, public ID\n#endif\n<!>#if E\n, public IE\n#endif",
         {}},
    };
    // Rows that expect no places name the line of the region where no one place serves every
    // build. These are regions inside regions, a base clause only one build begins, a build with
    // no head, and a fifth optional base region "#if E" after four others.
    for (const auto& Row : Rows)
    {
        std::wstring Text = Row.Head + L"\n{\n};\n";
        std::vector<std::size_t> Marks;
        std::size_t Unreadable = NotFound;
        // After an erase the scan resumes at At, where the next character now stands, and it steps
        // past any "<" that is not a mark. Because earlier marks are erased first, each recorded
        // offset is already one in the final text.
        for (std::size_t At = Text.find(L"<"); At != NotFound; At = Text.find(L"<", At))
        {
            const bool bPlace = Text.compare(At, 3, L"<@>") == 0;
            if (!bPlace && Text.compare(At, 3, L"<!>") != 0)
            {
                ++At;
                continue;
            }
            if (bPlace)
            {
                Marks.push_back(At);
            }
            else
            {
                // "<!>" marks where the reading is expected to give up; only its line is compared.
                Unreadable = At;
            }
            Text.erase(At, 3);
        }
        const FReading Reading(Text);
        ASSERT_NE(Reading.Body(), nullptr) << WideToUtf8(Row.Name);
        const FClassHeads& Heads = Reading.Body()->Heads;
        std::vector<std::size_t> Ends;
        std::vector<bool> HasBases;
        for (const FBasePlace& Place : Heads.Places)
        {
            Ends.push_back(Place.End);
            HasBases.push_back(Place.bHasBases);
        }
        // One place per head, in text order, each at the spot of a "<@>".
        EXPECT_EQ(Ends, Marks) << WideToUtf8(Row.Name);
        EXPECT_EQ(HasBases, Row.HasBases) << WideToUtf8(Row.Name);
        // Compared by line, so "<!>" need only sit on the line of the region the reading names.
        EXPECT_EQ(Heads.Unreadable == NotFound ? 0 : Reading.Model.LineAt(Heads.Unreadable),
                  Unreadable == NotFound ? 0 : Reading.Model.LineAt(Unreadable))
            << WideToUtf8(Row.Name);
    }

    // What each place's builds all name counts as named there; what some name is told apart, with where it stands.
    const std::wstring Shared =
        L"class AMyActor : public AActor\n#if WITH_EDITOR\n\t, public IEditorOnly\n#endif\n{\n};\n";
    const FReading SharedReading(Shared);
    const FBasePlace& Place = SharedReading.Body()->Heads.Places.at(0);
    // The base every build names, AActor with its "public", counts as named.
    EXPECT_EQ(Place.BaseWords, (std::set<std::wstring>{L"public", L"AActor"}));
    // IEditorOnly, named only under WITH_EDITOR, goes to PartlyNamed with its offset in the text.
    EXPECT_EQ(Place.PartlyNamed, (std::map<std::wstring, std::size_t>{{L"IEditorOnly", Shared.find(L"IEditorOnly")}}));
    const std::wstring PerBuild = L"#if WITH_EDITOR\nclass AMyActor : public AActor, public IEditorOnly\n#else\nclass "
                                  L"AMyActor : public AActor\n#endif\n{\n};\n";
    const FReading PerBuildReading(PerBuild);
    const std::vector<FBasePlace>& Places = PerBuildReading.Body()->Heads.Places;
    ASSERT_EQ(Places.size(), 2u);
    // Separate heads per build each name their own bases fully, so neither has partly named ones.
    EXPECT_TRUE(Places[0].BaseWords.contains(L"IEditorOnly") && Places[0].PartlyNamed.empty());
    EXPECT_TRUE(!Places[1].BaseWords.contains(L"IEditorOnly") && Places[1].PartlyNamed.empty());
}

TEST(CppReadingTest, WhatIsFoundOfANameDoesNotHangOnTheOtherNamesAsked)
{
    // Heads that no compiler takes, read alike whether the other name is looked for too or not.
    const std::wstring Texts[] = {
        L"class FOther : public FBase\nclass AMyActor : public AActor\n{\n};\n",
        L"class FOther MYGAME_API : public FBase\nclass AMyActor\n{\n};\n",
        L"class FOther AMyActor\n{\n};\n",
        L"class AMyActor FOther final\n{\n};\n",
        L"class AMyActor(FOther) FOther\n{\n};\n",
        L"#if WITH_EDITOR\nclass FOther : public FBase\n#else\nclass AMyActor\n#endif\n{\n};\n",
    };
    for (const std::wstring& Text : Texts)
    {
        // Both names asked at once.
        const auto Both = FindTypeDefinitionsOf(Text, FTypeNames{L"AMyActor", L"FOther"});
        for (const std::wstring Name : {L"AMyActor", L"FOther"})
        {
            // This name asked alone; what is found of it must not change when the other name is
            // also asked.
            const auto Alone = FindTypeDefinitionsOf(Text, FTypeNames{Name});
            const auto InBoth = Both.find(Name);
            std::vector<std::size_t> Found[2];
            std::size_t Unreadable[2] = {NotFound, NotFound};
            // Pass 0 reads the lone lookup and pass 1 the shared one. A name not found gives a
            // null pointer, and so no classes and NotFound.
            for (const auto& [Pass, Of] : {std::pair{0, Alone.find(Name) == Alone.end() ? nullptr : &Alone.at(Name)},
                                           std::pair{1, InBoth == Both.end() ? nullptr : &InBoth->second}})
            {
                for (const FTypeDefinition& Definition : Of != nullptr ? Of->Classes : std::vector<FTypeDefinition>())
                {
                    // The keyword positions of the class definitions found for the name.
                    Found[Pass].push_back(Definition.Keyword);
                }
                Unreadable[Pass] = Of != nullptr ? Of->UnreadableHead : NotFound;
            }
            EXPECT_EQ(Found[0], Found[1]) << WideToUtf8(Name) << " in\n" << WideToUtf8(Text);
            EXPECT_EQ(Unreadable[0], Unreadable[1]) << WideToUtf8(Name) << " in\n" << WideToUtf8(Text);
        }
    }
}

TEST(CppReadingTest, ReplicationCodeGoesOnlyIntoABodyOfGetLifetimeReplicatedProps)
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
        // The closing brace of the body where replication code goes must match "<@>". A
        // declaration with an inline function after it, another class's declaration and a mere
        // call give NotFound, while a call before the definition does not hide that definition.
        const FMarkedText Text = SplitAtMark(Each.Text, L"/*REP*/");
        (void)Each.bHas;
        EXPECT_EQ(FReading(Text.Original).ReplicationBodyEnd(), Text.At) << Each.Name;
    }
}

TEST(CppReadingTest, TheOlderClassBodyMacroDeclaresThePublicObjectInitializerConstructor)
{
    const std::wstring Header = L"#include \"MyActor.generated.h\"\n\nUCLASS()\nclass MYGAME_API AMyActor : public AActor\n"
                                L"{\n\tGENERATED_UCLASS_BODY()\n\nprotected:\n\tvoid Tick(float DeltaTime) override;\n};\n";
    const FReading Parsed(Header);
    const ConstructorInfo Found = Parsed.Constructor();
    // GENERATED_UCLASS_BODY declares a public constructor taking a FObjectInitializer, so Kind is
    // 2 and Access 0 without any such line in the text.
    EXPECT_EQ(Found.Kind, 2);
    EXPECT_EQ(Found.Access, 0);
    // Its body is in the source.
    ASSERT_EQ(Parsed.Body()->Constructors.size(), 1u);
    // That constructor is a site flagged as declared by the macro, with no body in the header.
    EXPECT_TRUE(Parsed.Body()->Constructors[0].bDeclaredByClassMacro);
    EXPECT_EQ(Parsed.ConstructorBodyEnd(), NotFound);
    // Named in a comment, or after the class's own constructor, it declares nothing more.
    EXPECT_EQ(FReading(HeaderWithBody(L"\t// GENERATED_UCLASS_BODY()\npublic:\n\tvoid Tick();")).Constructor().Kind, 0);
    // After a private AMyActor() the class's own constructor is the one read, so Access is 2.
    EXPECT_EQ(FReading(HeaderWithBody(L"private:\n\tAMyActor();\n\tGENERATED_UCLASS_BODY()")).Constructor().Access, 2);
}
