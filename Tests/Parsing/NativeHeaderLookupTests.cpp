/*
 * Tests the native header lookup on a small scene that the fixture writes. The scene has AActor
 * and APawn headers in the Engine module folder and a blueprint class BP_Door_C below APawn.
 * FindNativeParentHeader climbs the ancestors of a class and reads each ancestor's header once
 * through the shared NativeClassModels file cache. It answers the first ancestor whose class body
 * declares the function as a member, giving the class name, the header path and the 1-based line
 * where the name stands. The later tests cover what that walk rests on: NativeHeaderPathOf turning
 * metadata and module folders into a path, NativeHeaderIn caching its answers inside a
 * ListingScope, FindClassBody finding the braces of a class, and MemberNameIndex telling which
 * names a class body declares and as what.
 */
#include "HostFixture.h"

#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Parsing/NativeClassModel.h"
#include "Parsing/NativeHeaderLookup.h"
#include "Parsing/NativeHeaderText.h"
#include "StandInHost/Builders/Builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace Quorify;

namespace
{
const std::wstring ActorHeader = LR"(#pragma once
#include "Actor.generated.h"

// BeginPlay() here is outside the class.
UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()
public:
	virtual void BeginPlay();
	// virtual void Tick(float DeltaSeconds);
	void TickActor(float DeltaSeconds);
	int32 Destroyed;
	virtual void EndPlay
		(int32 Reason);
};
)";

const std::wstring PawnHeader = LR"(#pragma once
#include "Pawn.generated.h"

UCLASS()
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()
	/* void BeginPlay(); */
public:
	virtual void PossessedBy(AController* NewController);
};
)";

// Each test gets a fresh scene. The constructor writes both headers to disk before any lookup, so
// the first lookup reads real files and the fixture can count those reads.
class NativeHeaderLookupTest : public HostFixture
{
protected:
    NativeHeaderLookupTest()
    {
        // Registering the module folder is what lets metadata paths of classes in module Engine
        // resolve below Engine/Source/Runtime/Engine.
        Scene.Files.ModuleFolders[L"Engine"] = ProjectPath("Engine/Source/Runtime/Engine");
        ActorPath = Write("Engine/Source/Runtime/Engine/Classes/GameFramework/Actor.h", ActorHeader);
        PawnPath = Write("Engine/Source/Runtime/Engine/Classes/GameFramework/Pawn.h", PawnHeader);
        Object = Build.Object().Get();
        // AActor's header is reached through IncludePath, which resolves to
        // Classes/GameFramework/Actor.h by the rule the path test checks.
        Actor = Build.Actor().Meta(L"IncludePath", L"GameFramework/Actor.h").Get();
        // APawn uses ModuleRelativePath instead, so a single walk from Door exercises both
        // metadata keys.
        StandIn::ClassRef PawnClass =
            Build.NativeClass(L"Pawn", Build.Actor(), L"Engine").Meta(L"ModuleRelativePath", L"Classes/GameFramework/Pawn.h");
        Pawn = PawnClass.Get();
        // Lookups start from Door and climb through APawn to AActor.
        Door = Build.BlueprintClass(L"BP_Door_C", PawnClass).Get();
    }

    // Counts how many reads of Path the scene's file layer has recorded, for the read-once checks.
    std::size_t ReadsOf(const std::wstring& Path) const
    {
        return static_cast<std::size_t>(std::count(Scene.Files.Reads.begin(), Scene.Files.Reads.end(), Path));
    }

    std::wstring ActorPath;
    std::wstring PawnPath;
    StandIn::Builder Build{Scene};
    std::shared_ptr<IQCW_UClass> Object;
    std::shared_ptr<IQCW_UClass> Actor;
    std::shared_ptr<IQCW_UClass> Pawn;
    std::shared_ptr<IQCW_UClass> Door;
    // Classes is declared before Lookup and so is constructed first, before Lookup is built from
    // it.
    NativeClassModels Classes{GetHostEngine()};
    NativeHeaderLookup Lookup{Classes};
};
} // namespace

TEST_F(NativeHeaderLookupTest, TheAncestorWhoseHeaderDeclaresTheMemberIsFound)
{
    const std::optional<NativeClassInfo> BeginPlay = Lookup.FindNativeParentHeader(*Door, QRFY_FString(L"BeginPlay"));
    ASSERT_TRUE(BeginPlay.has_value()) << "the pawn declares it only in a comment: the walk goes on to the actor";
    EXPECT_EQ(BeginPlay->ClassName.GetData(), L"AActor");
    EXPECT_EQ(BeginPlay->HeaderPath.GetData(), ActorPath);
    EXPECT_EQ(BeginPlay->Position, 10);

    const std::optional<NativeClassInfo> Possessed =
        Lookup.FindNativeParentHeader(*Door, QRFY_FString(L"PossessedBy"));
    ASSERT_TRUE(Possessed.has_value());
    EXPECT_EQ(Possessed->ClassName.GetData(), L"APawn");
    EXPECT_EQ(Possessed->HeaderPath.GetData(), PawnPath);
    EXPECT_EQ(Possessed->Position, 10);

    const std::optional<NativeClassInfo> EndPlay = Lookup.FindNativeParentHeader(*Door, QRFY_FString(L"EndPlay"));
    ASSERT_TRUE(EndPlay.has_value()) << "blanks and line breaks may stand before the parenthesis";
    EXPECT_EQ(EndPlay->Position, 14);
    // AActor, APawn's parent, declares BeginPlay, so the question asked of Pawn is answered yes.
    EXPECT_TRUE(Lookup.IsDeclaredInNativeParent(*Pawn, QRFY_FString(L"BeginPlay")));
}

TEST_F(NativeHeaderLookupTest, NoAncestorGivesNone)
{
    // Tick appears only in a comment. TickAct is just a prefix of TickActor, since only whole
    // names match. Destroyed is a variable, not a function. The empty name matches nothing.
    for (const wchar_t* Name : {L"Tick", L"TickAct", L"Destroyed", L"Missing", L""})
    {
        EXPECT_FALSE(Lookup.FindNativeParentHeader(*Door, QRFY_FString(Name)).has_value()) << Name;
    }
    EXPECT_FALSE(Lookup.FindNativeParentHeader(*Object, QRFY_FString(L"BeginPlay")).has_value()) << "no super class";
    // AActor declares BeginPlay itself, but the search begins at its parent, so its own header is
    // never consulted.
    EXPECT_FALSE(Lookup.FindNativeParentHeader(*Actor, QRFY_FString(L"BeginPlay")).has_value()) << "own header";

    // With no engine no header can be read, and the lookup answers none instead of failing.
    NativeClassModels Unread(nullptr);
    NativeHeaderLookup NoEngine(Unread);
    EXPECT_FALSE(NoEngine.FindNativeParentHeader(*Door, QRFY_FString(L"BeginPlay")).has_value());
}

TEST_F(NativeHeaderLookupTest, EachHeaderIsReadOnceAndAFailedReadIsRemembered)
{
    // Every read of APawn's header fails from here on.
    Scene.Files.FailingReads.insert(PawnPath);
    for (int Round = 0; Round < 3; ++Round)
    {
        // An unreadable header is passed over, and the walk still reaches AActor.
        EXPECT_TRUE(Lookup.FindNativeParentHeader(*Door, QRFY_FString(L"BeginPlay")).has_value());
        // PossessedBy is declared only in the unreadable APawn header, so all three rounds miss
        // it.
        EXPECT_FALSE(Lookup.FindNativeParentHeader(*Door, QRFY_FString(L"PossessedBy")).has_value());
    }
    // After three rounds of two lookups each, each header has been read exactly once.
    EXPECT_EQ(ReadsOf(ActorPath), 1u);
    EXPECT_EQ(ReadsOf(PawnPath), 1u);
    // The cache keeps nullptr for the failed header, and asking for it again triggers no new read.
    EXPECT_EQ(Classes.Files().Text(PawnPath), nullptr);
    ASSERT_NE(Classes.Files().Text(ActorPath), nullptr);
    EXPECT_EQ(*Classes.Files().Text(ActorPath), ActorHeader);
    EXPECT_EQ(ReadsOf(PawnPath), 1u) << "a failed read is remembered";
}

TEST_F(NativeHeaderLookupTest, HeaderPathsResolveFromMetadataAndModuleFolderByTheOneRule)
{
    const std::wstring Module = ProjectPath("Engine/Source/Runtime/Engine");
    const std::wstring InPublic = Write("Engine/Source/Runtime/Engine/Public/Kismet/Lib.h", L"");
    const std::wstring AtRoot = Write("Engine/Source/Runtime/Engine/Loose.h", L"");
    struct Row
    {
        std::map<std::wstring, std::wstring> MetaData;
        std::wstring Expected;
    };
    // Rows show the rule. A leading Classes, Public or Private folder in the metadata may match
    // without regard to case or be dropped: "Private/Loose.h" resolves to Loose.h at the module
    // root. IncludePath wins over ModuleRelativePath when both are present, and a missing file or
    // no metadata gives an empty path.
    const Row Rows[] = {
        {{{L"IncludePath", L"Public/Kismet/Lib.h"}}, InPublic},
        {{{L"ModuleRelativePath", L"Public/Kismet/Lib.h"}}, InPublic},
        {{{L"IncludePath", L"classes/GameFramework/Actor.h"}}, ActorPath},
        {{{L"IncludePath", L"Private/Loose.h"}}, AtRoot},
        {{{L"IncludePath", L"GameFramework/Actor.h"}, {L"ModuleRelativePath", L"Loose.h"}}, ActorPath},
        {{{L"IncludePath", L"Missing.h"}}, L""},
        {{}, L""},
    };
    for (const Row& Each : Rows)
    {
        // Each row uses a fresh class whose metadata is replaced outright, so no key carries over
        // from an earlier row.
        StandIn::ClassRef Native = Build.NativeClass(L"Thing", Build.Object(), L"Engine");
        Native.Record()->MetaData = Each.MetaData;
        EXPECT_EQ(NativeHeaderPathOf(*Native.Get(), *GetHostEngine()), Each.Expected);
    }
    // Module Unknown has no registered folder, so even a header that exists elsewhere is not
    // found.
    const auto OtherModule = Build.NativeClass(L"Thing", Build.Object(), L"Unknown").Meta(L"IncludePath", L"Loose.h");
    EXPECT_EQ(NativeHeaderPathOf(*OtherModule.Get(), *GetHostEngine()), L"");

    // A type path name without "." has no module part.
    auto Record = Scene.Objects.Keep(StandIn::MakeRecord<StandIn::ClassRecord>(L"/Script/Engine"));
    // The metadata alone would resolve to AActor's header; only the missing module part makes the
    // answer empty.
    Record->MetaData[L"IncludePath"] = L"GameFramework/Actor.h";
    Record->bNative = true;
    EXPECT_EQ(NativeHeaderPathOf(*StandIn::WrapAs<IQCW_UClass>(Record), *GetHostEngine()), L"");
}

// While a listing scope is open (a run), a header found is looked up once per module and include text: later lookups
// answer as the first, though the folders changed since; a header not found is looked for again. The next run looks
// again.
TEST_F(NativeHeaderLookupTest, AHeaderFoundIsLookedUpOncePerRun)
{
    const auto Where = [](const wchar_t* Include) {
        return NativeHeaderIn(*GetHostEngine(), L"Engine", QRFY_FString(Include));
    };
    const std::wstring InClasses = Write("Engine/Source/Runtime/Engine/Classes/Kismet/Lib.h", L"");
    std::wstring InPublic;
    {
        const ModuleUtilities::ListingScope Run;
        EXPECT_EQ(Where(L"Kismet/Lib.h"), InClasses);
        // A second copy is written to Public after the first answer has been cached.
        InPublic = Write("Engine/Source/Runtime/Engine/Public/Kismet/Lib.h", L"");
        EXPECT_EQ(Where(L"Kismet/Lib.h"), InClasses) << "the run's first answer";
        bool bModuleFound = false;
        // bModuleFound reports that module Engine has a known folder, apart from whether a header
        // was found.
        EXPECT_EQ(NativeHeaderIn(*GetHostEngine(), L"Engine", QRFY_FString(L"Kismet/Lib.h"), &bModuleFound), InClasses);
        EXPECT_TRUE(bModuleFound);

        // This miss is not cached, which is why the write on the next line is seen.
        EXPECT_EQ(Where(L"Kismet/Later.h"), L"");
        const std::wstring Later = Write("Engine/Source/Runtime/Engine/Classes/Kismet/Later.h", L"");
        EXPECT_EQ(Where(L"Kismet/Later.h"), Later) << "a header not found is looked for again";
    }
    const ModuleUtilities::ListingScope NextRun;
    // In the new run both copies exist, and Public wins: a header in Public is chosen over one in
    // Classes.
    EXPECT_EQ(Where(L"Kismet/Lib.h"), InPublic) << "the next run looks again";
}

// Start and End are the indices of the opening brace and its match. In "class AThing: A {}" they
// are 16 and 17. The export macro must be the module name upper-cased plus _API, and at most one
// blank may stand before the colon. A declaration without a body is not found.
TEST(NativeHeaderTextTest, ClassBodyForms)
{
    struct Row
    {
        const wchar_t* Text;
        int32_t Start;
        int32_t End;
    };
    const Row Rows[] = {
        {L"class AThing: A {}", 16, 17},
        {L"class AThing : A { { } }", 17, 23},
        {L"class ENGINE_API AThing:A\n{\n}", 26, 28},
        {L"class ENGINE_API AThing : A {}", 28, 29},
        {L"class ENGINE_API AThing  : A {}", -1, -1},   // two blanks before the colon
        {L"class engine_API AThing : A {}", -1, -1},    // the macro must be upper case
        {L"class AThing : A { /* } */ }", 17, 22},      // braces in comments count
        {L"class AThing : A;", -1, -1},
    };
    for (const Row& Each : Rows)
    {
        int32_t Start = 0;
        int32_t End = 0;
        EXPECT_EQ(FindClassBody(QRFY_FString(Each.Text), QRFY_FString(L"AThing"), QRFY_FString(L"Engine"), Start, End),
                  Each.End != -1)
            << Each.Text;
        if (Each.End != -1)
        {
            EXPECT_EQ(Start, Each.Start) << Each.Text;
            EXPECT_EQ(End, Each.End) << Each.Text;
        }
    }
    // Find answers a character offset: in this text "Go" begins at index 25, just after "{\n\tvoid
    // ".
    EXPECT_EQ(MemberNameIndex(QRFY_FString(L"class AThing : A {\n\tvoid Go();\n}"), QRFY_FString(L"AThing"),
                              QRFY_FString(L"Engine"))
                  .Find(QRFY_FString(L"Go"), EMemberUse::Function),
              25);
}

TEST(NativeHeaderTextTest, TheMemberIndexReadsTheDeclarationsOfTheClassBody)
{
    const QRFY_FString Text(LR"(UCLASS()
class GAME_API AThing : public AActor
{
	GENERATED_BODY()
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSet, int32, Value);
public:
	UPROPERTY(EditAnywhere, meta = (Units = "s", ToolTip = "Hint = 1;"))
	float Delay = Start * 2.f, Rows, Columns;
	int32 Width, *Height = nullptr;
	[[deprecated("Use Delay")]] TMap<FName, int32> Weights;
	uint8 bOpen : 1;
	enum class EMode : uint8 { Calm, Angry };
	struct FSlot { int32 Index; } Slot;
	friend class AFriend;
	TFunction<void(int32 Inner)> Callback;
	UPROPERTY(meta = (QUORIFIED))
	int32 Generated, Handle;
	int32 Handle2;
	void Open(int32 Times = Start);
	int32 Count() const { int32 Local = Width; return Local; }
	AThing(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), Bounds{0, 1} {}
	bool operator==(const AThing& Other) const;
	// int32 Commented;
};
)");
    // Module Game makes GAME_API the export macro this class body is matched with.
    const MemberNameIndex Members(Text, QRFY_FString(L"AThing"), QRFY_FString(L"Game"));
    struct Row
    {
        const wchar_t* Name;
        // The line of the first declaration each use counts (Function, AnyMember, HandWrittenMember), 0 for none.
        int32_t Lines[3];
    };
    // The two names under UPROPERTY(meta = (QUORIFIED)) count as members but not as hand-written
    // ones. Handle2 on the next line does count as hand-written.
    const Row Rows[] = {
        {L"Delay", {0, 8, 8}},      {L"Rows", {0, 8, 8}},      {L"Columns", {0, 8, 8}},
        {L"Width", {0, 9, 9}},      {L"Height", {0, 9, 9}},    {L"Weights", {0, 10, 10}},
        {L"bOpen", {0, 11, 11}},    {L"EMode", {0, 12, 12}},   {L"FSlot", {0, 13, 13}},
        {L"Slot", {0, 13, 13}},     {L"Callback", {0, 15, 15}}, {L"Generated", {0, 17, 0}},
        {L"Handle", {0, 17, 0}},    {L"Handle2", {0, 18, 18}}, {L"Open", {19, 19, 19}},
        {L"Count", {20, 20, 20}},   {L"AThing", {21, 21, 21}},
        // Specifier and metadata lists, literals, initializers, parameters, bodies, template arguments, nested
        // types' members, friends, operators, macros and comments declare no member.
        {L"Units", {0, 0, 0}},      {L"ToolTip", {0, 0, 0}},   {L"meta", {0, 0, 0}},
        {L"EditAnywhere", {0, 0, 0}}, {L"Hint", {0, 0, 0}},    {L"Start", {0, 0, 0}},
        {L"FName", {0, 0, 0}},      {L"Times", {0, 0, 0}},     {L"Local", {0, 0, 0}},
        {L"Inner", {0, 0, 0}},      {L"Index", {0, 0, 0}},     {L"Calm", {0, 0, 0}},
        {L"AFriend", {0, 0, 0}},    {L"Other", {0, 0, 0}},     {L"Bounds", {0, 0, 0}},
        {L"Super", {0, 0, 0}},      {L"FOnSet", {0, 0, 0}},    {L"Value", {0, 0, 0}},
        {L"deprecated", {0, 0, 0}}, {L"UPROPERTY", {0, 0, 0}}, {L"GENERATED_BODY", {0, 0, 0}},
        {L"Commented", {0, 0, 0}},
    };
    for (const Row& Each : Rows)
    {
        const QRFY_FString Name(Each.Name);
        for (const EMemberUse Use : {EMemberUse::Function, EMemberUse::AnyMember, EMemberUse::HandWrittenMember})
        {
            const int32_t Position = Members.Find(Name, Use);
            const int32_t Line =
                Position < 0 ? 0
                             : 1 + static_cast<int32_t>(std::count(Text.GetData().begin(),
                                                                   Text.GetData().begin() + Position, L'\n'));
            // Lines is indexed by the numeric value of the use, in the order Function, AnyMember,
            // HandWrittenMember.
            EXPECT_EQ(Line, Each.Lines[static_cast<int>(Use)]) << Each.Name << " use " << static_cast<int>(Use);
            if (Position >= 0)
            {
                // A found offset points at the name itself, not at its type or any specifier
                // before it.
                EXPECT_EQ(Text.GetData().compare(static_cast<std::size_t>(Position), Name.Len(), Each.Name), 0)
                    << Each.Name;
            }
        }
        // A member that is no function: a variable or a nested type.
        EXPECT_EQ(Members.Find(Name, EMemberUse::Variable),
                  Each.Lines[0] == 0 ? Members.Find(Name, EMemberUse::AnyMember) : -1)
            << Each.Name;
    }
}

