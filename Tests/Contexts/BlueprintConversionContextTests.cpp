#include "BlueprintFixture.h"

#include <algorithm>
#include <functional>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class BlueprintConversionContextTest : public BlueprintFixture
{
protected:
    // Each entry of Scene.Files.Reads is one read of that path, so the count shows whether a
    // header was read once, several times or never during the fills so far.
    std::size_t ReadsOf(const std::wstring& Path) const
    {
        return static_cast<std::size_t>(std::count(Scene.Files.Reads.begin(), Scene.Files.Reads.end(), Path));
    }
};
} // namespace

// The expected values here and below show the numbering the fill uses. Kind is 0 for no
// constructor, 1 for one without arguments and 2 for one taking FObjectInitializer. Access is 0
// for public, 1 for protected, 2 for private and 3 when no constructor was found.
TEST_F(BlueprintConversionContextTest, FillsNamesParentInterfacesAndSpecifiers)
{
    StandIn::ClassRef Pawn = NativeClassWithHeader(
        L"QuPawn", Build.Actor(), "public:\n\tAQuPawn(const FObjectInitializer& ObjectInitializer);\n");
    // The IncludePath metadata and the header written next let the interface's dependency resolve
    // to a real header path.
    StandIn::ClassRef Interactable = Build.NativeInterface(L"Interactable").Meta(L"IncludePath", L"Interactable.h");
    WriteHeader(L"Interactable", "#pragma once\n");
    // A Blueprint interface has no header; once it has a converted name it is a dependency still
    // to be resolved (Unresolved 1).
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    StandIn::BlueprintRef Door =
        Build.Blueprint(L"BP_Door", Pawn).Const().Abstract().HideCategory(L"Rendering").HideCategory(L"Actor \"Tick\"");
    Door.GeneratedClass().Meta(L"ToolTip", L"A door").Meta(L"Category", L"Doors").Meta(L"DisplayName", L"Door");
    Door.Implements(Interactable);
    Door.Implements(Usable);
    // The key is the generated class's C++ name without "_C", here "ABP_Door" for "BP_Door_C".
    Converts(L"ABP_Door", L"ADoor");
    Converts(L"UBPI_Usable", L"UUsable");

    const BlueprintConversionContext& Context = Fill(Door);

    EXPECT_EQ(Context.TypeName.GetData(), L"ADoor");
    EXPECT_EQ(Context.ParentTypeName.GetData(), L"AQuPawn");
    EXPECT_EQ(Context.ToolTip.GetData(), L"A door");
    EXPECT_EQ(Context.ParentDependency.HeaderPath.Get(), HeaderPathOf(L"QuPawn"));
    EXPECT_EQ(Context.ParentDependency.ModuleName.GetData(), L"Game");
    // A public constructor taking FObjectInitializer gives Kind 2 and Access 0.
    EXPECT_EQ(Context.ParentConstructorInfo.Kind, 2);
    EXPECT_EQ(Context.ParentConstructorInfo.Access, 0);
    EXPECT_EQ(Context.ConversionError, L"");

    ASSERT_EQ(Context.ImplementedInterfaces.Num(), 2);
    EXPECT_EQ(Context.ImplementedInterfaces[0].Name.GetData(), L"IInteractable");
    EXPECT_EQ(Context.ImplementedInterfaces[0].Dependency.CPPTypeName, L"UInteractable");
    EXPECT_EQ(Context.ImplementedInterfaces[0].Dependency.HeaderPath.Get(), HeaderPathOf(L"Interactable"));
    EXPECT_EQ(Context.ImplementedInterfaces[1].Name.GetData(), L"IUsable");
    EXPECT_EQ(Context.ImplementedInterfaces[1].Dependency.Unresolved, 1) << "converted in the same run";

    // BlueprintType and Blueprintable come first, then Const, Abstract and HideCategories, then
    // Category and DisplayName from the class metadata. ToolTip goes to MetaSpecifiers instead.
    EXPECT_EQ(TextsOf(Context.ClassSpecifiers), (Texts{L"BlueprintType", L"Blueprintable", L"Const", L"Abstract",
                                                       L"HideCategories=(\"Rendering\", \"Actor \\\"Tick\\\"\")",
                                                       L"Category=\"Doors\"", L"DisplayName=\"Door\""}));
    EXPECT_EQ(TextsOf(Context.MetaSpecifiers), (Texts{L"ToolTip=\"A door\""}));
    EXPECT_TRUE(Context.Components.Num() == 0 && Context.Variables.Num() == 0 && Context.Functions.Num() == 0);
    EXPECT_TRUE(Context.Blueprint == Door.Get());
    EXPECT_FALSE(Context.IsRequorify);
}

// AddClassSpecifiers is called on its own here. Its first case yields an empty list, so
// BlueprintType and Blueprintable in the previous test come from the rest of the fill.
TEST_F(BlueprintConversionContextTest, ClassSpecifiersFollowTheBlueprintsSettings)
{
    struct Case
    {
        bool bConst;
        bool bAbstract;
        Texts Categories;
        Texts Expected;
    };
    const std::vector<Case> Cases{
        {false, false, {}, {}},
        {true, false, {L"A"}, {L"Const", L"HideCategories=(\"A\")"}},
        {false, true, {L"A", L"B"}, {L"Abstract", L"HideCategories=(\"A\", \"B\")"}},
        {false, false, {L"C:\\Temp\n\"x\""}, {L"HideCategories=(\"C:\\\\Temp\\n\\\"x\\\"\")"}},
    };
    // Each case gets a distinct Blueprint name. Index is already incremented when it is streamed,
    // so failures print a 1-based case number.
    int Index = 0;
    for (const Case& Each : Cases)
    {
        StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Case" + std::to_wstring(Index++), Build.Actor())
                                              .Const(Each.bConst)
                                              .Abstract(Each.bAbstract);
        for (const std::wstring& Category : Each.Categories)
        {
            Blueprint.HideCategory(Category);
        }
        QRFY_TArray<QRFY_FString> Specifiers;
        BlueprintConversionContext::AddClassSpecifiers(Blueprint.Get(), Specifiers);
        EXPECT_EQ(TextsOf(Specifiers), Each.Expected) << Index;
    }
}

TEST_F(BlueprintConversionContextTest, FailuresNameTheBlueprintTheClassOrTheHeader)
{
    StandIn::ClassRef Pawn = NativeClassWithHeader(L"QuPawn", Build.Actor(), "public:\n\tAQuPawn();\n");

    // Without a generated class the message can only name the Blueprint itself.
    EXPECT_EQ(FillError(Build.Blueprint(L"BP_Lost", Pawn).NoGeneratedClass()),
              L"Could not retrieve generated class from BP, BP_Lost");

    StandIn::BlueprintRef Nameless = Build.Blueprint(L"BP_Nameless", Pawn);
    // Registering an empty converted name makes the fill throw, naming the generated class
    // ("BP_Nameless_C").
    Converts(L"ABP_Nameless", L"");
    EXPECT_EQ(FillError(Nameless), L"Received empty Quorified type name for BP generated class, BP_Nameless_C");

    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Child", Base.GeneratedClass());
    // The child's own name converts, but its Blueprint parent's converted name is empty. The
    // message still names the child's generated class.
    Converts(L"ABP_Base", L"");
    Converts(L"ABP_Child", L"AChild");
    EXPECT_EQ(FillError(Child), L"Received empty type name for parent of BP generated class, BP_Child_C");
}

// A native parent whose header cannot be read is no failure of the fill: the Blueprint stays in the tree, not ready,
// and its message names the parent and where its header was looked for. Folder names match ignoring case.
TEST_F(BlueprintConversionContextTest, AParentHeaderThatCannotBeReadIsAConversionErrorNamingWhereItWasLookedFor)
{
    // The module folder's full path appears in the not-found messages only.
    const std::wstring Module = ProjectPath("Source/Game");
    // This advice ends the three not-found messages only, not those for an unreadable or empty
    // header.
    const std::wstring Sought = L" Put the header where its module keeps its headers, or correct the class's include "
                                L"path, then compile and run Quorify again.";
    struct FCase
    {
        const char* Name;
        std::function<StandIn::ClassRef()> Parent;
        std::wstring Error;
        std::wstring HeaderPath;
    };
    const std::vector<FCase> Cases{
        {"an unreadable header",
         [&] {
             // The read of this path is made to fail before the class and its header are created.
             Scene.Files.FailingReads.insert(HeaderPathOf(L"QuLocked"));
             return NativeClassWithHeader(L"QuLocked", Build.Actor(), "public:\n\tAQuLocked();\n");
         },
         L"Unable to load contents from: " + HeaderPathOf(L"QuLocked") +
             L": the header of AQuLocked (/Script/Game.QuLocked), the parent class of BP_OnLocked, cannot be read or "
             L"is empty. Make it readable, then run Quorify again.",
         HeaderPathOf(L"QuLocked")},
        {"an empty header",
         [&] {
             // WriteHeader overwrites the class's header with an empty file, so the file exists
             // but has no content.
             StandIn::ClassRef Made = NativeClassWithHeader(L"QuEmpty", Build.Actor(), "");
             WriteHeader(L"QuEmpty", "");
             return Made;
         },
         L"Unable to load contents from: " + HeaderPathOf(L"QuEmpty") +
             L": the header of AQuEmpty (/Script/Game.QuEmpty), the parent class of BP_OnEmpty, cannot be read or is "
             L"empty. Make it readable, then run Quorify again.",
         HeaderPathOf(L"QuEmpty")},
        {"a header that is nowhere",
         [&] { return Build.NativeClass(L"QuGone", Build.Actor(), L"Game").Meta(L"IncludePath", L"Doors/QuGone.h"); },
         L"Unable to load contents from: the header of AQuGone (/Script/Game.QuGone), the parent class of BP_OnGone, "
         L"is not found: \"Doors/QuGone.h\" was looked for in the Public and Classes folders of the module folder " +
             Module + L" and in that folder itself (folder names ignoring case)." + Sought,
         L""},
        {"a module that is nowhere",
         [&] { return Build.NativeClass(L"QuAway", Build.Actor(), L"Away").Meta(L"IncludePath", L"QuAway.h"); },
         L"Unable to load contents from: the header of AQuAway (/Script/Away.QuAway), the parent class of BP_OnAway, "
         L"is not found: its module Away, which should hold \"QuAway.h\", was not found." + Sought,
         L""},
        {"a class without an include path",
         [&] { return Build.NativeClass(L"QuBare", Build.Actor(), L"Game"); },
         L"Unable to load contents from: the header of AQuBare (/Script/Game.QuBare), the parent class of BP_OnBare, "
         L"is not found: it names no header (its metadata has no IncludePath or ModuleRelativePath)." + Sought,
         L""},
        {"a header in lower-case folders",
         [&] {
             // The file is written under lower-case "public/doors" while the metadata says
             // "Public/Doors". The expected HeaderPath uses the casing found on disk.
             Write("Source/Game/public/doors/QuLow.h", "#pragma once\n#include \"QuLow.generated.h\"\n\nUCLASS()\n"
                                                       "class GAME_API AQuLow : public AActor\n{\n\tGENERATED_BODY()\n"
                                                       "public:\n\tAQuLow();\n};\n");
             return Build.NativeClass(L"QuLow", Build.Actor(), L"Game").Meta(L"ModuleRelativePath",
                                                                           L"Public/Doors/QuLow.h");
         },
         L"", Module + L"/public/doors/QuLow.h"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The parent is built inside the loop, so each case's set-up, such as the failing read,
        // happens just before its own fill.
        const StandIn::ClassRef Parent = Case.Parent();
        // Dropping the first two characters turns "QuLocked" into "Locked", which gives the
        // Blueprint "BP_OnLocked" and the converted name "AOnLocked".
        const std::wstring Name = Parent.Record()->Name.substr(2);
        StandIn::BlueprintRef Door = Build.Blueprint(L"BP_On" + Name, Parent);
        Converts(L"ABP_On" + Name, L"AOn" + Name);

        const BlueprintConversionContext& Context = Fill(Door);

        // Even when ConversionError is set, ParentTypeName is filled, which shows the fill went
        // on.
        EXPECT_EQ(Context.ConversionError, Case.Error);
        EXPECT_EQ(Context.ParentDependency.HeaderPath.Get(), Case.HeaderPath);
        EXPECT_EQ(Context.ParentTypeName, QRFY_FString(L"AQu" + Name));
    }
}

TEST_F(BlueprintConversionContextTest, APrivateParentConstructorIsAConversionErrorNotAFailure)
{
    StandIn::ClassRef Pawn = NativeClassWithHeader(L"QuPawn", Build.Actor(), "private:\n\tAQuPawn();\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Converts(L"ABP_Door", L"ADoor");

    const BlueprintConversionContext& Context = Fill(Door);

    // A private constructor without arguments gives Kind 1 and Access 2. The fill still returns a
    // context.
    EXPECT_EQ(Context.ParentConstructorInfo.Kind, 1);
    EXPECT_EQ(Context.ParentConstructorInfo.Access, 2);
    EXPECT_EQ(Context.ConversionError,
              L"Parent class 'AQuPawn' has a private constructor. Child classes cannot call the parent constructor, "
              L"which will result in compilation errors. Make the constructor public or protected in: " +
                  HeaderPathOf(L"QuPawn"));
    EXPECT_TRUE(Context.Blueprint == Door.Get()) << "the fill completes";
    // The manager keeps the same message for the Blueprint, so later steps can query it by
    // Blueprint.
    EXPECT_EQ(Manager.GetConversionError(*Door.Get()), Context.ConversionError);
}

TEST_F(BlueprintConversionContextTest, TheClassBodyMacroBeforeTheParentConstructorDecidesItsAccess)
{
    // "GENERATED_BODY()" keeps the access in effect before it (private with no label above it),
    // "GENERATED_UCLASS_BODY()" declares a public constructor itself; either decides, so the public ancestor is never
    // asked.
    StandIn::ClassRef Open = NativeClassWithHeader(L"QuOpen", Build.Actor(), "public:\n\tAQuOpen();\n");
    struct Row
    {
        const char* Body;
        int32_t Kind;
        int32_t Access;
    };
    // Each "{}" becomes the row's number, so the constructor is named after its class (AQuPawn1,
    // AQuPawn2, ...). The rows show that the last label or class-body macro before the constructor
    // decides its access. A UPROPERTY between them changes nothing, and a label after the
    // constructor does not apply. GENERATED_UCLASS_BODY gives Kind 2 and Access 0 even when a
    // private label follows it.
    const Row Rows[] = {
        {"\tGENERATED_BODY()\n\n\tAQuPawn{}(const FObjectInitializer& ObjectInitializer);\n", 2, 2},
        {"\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 Count = 0;\n\tAQuPawn{}();\npublic:\n\tvoid Tick();\n", 1, 2},
        {"\tGENERATED_BODY()\npublic:\n\tAQuPawn{}();\n", 1, 0},
        {"public:\n\tGENERATED_BODY()\n\tAQuPawn{}();\n", 1, 0},
        {"protected:\n\tGENERATED_BODY()\n\n\tAQuPawn{}(const FObjectInitializer& ObjectInitializer);\n", 2, 1},
        {"\tGENERATED_UCLASS_BODY()\n\n\tvoid Tick();\n", 2, 0},
        {"\tGENERATED_UCLASS_BODY()\nprivate:\n\tvoid Tick();\n", 2, 0},
    };
    int Index = 0;
    for (const Row& Each : Rows)
    {
        // The pre-increment makes names start at QuPawn1, matching the number put in for "{}".
        const std::wstring Name = L"QuPawn" + std::to_wstring(++Index);
        std::string Body = Each.Body;
        // Only the first "{}" is replaced, and each row has at most one.
        if (const std::size_t Mark = Body.find("{}"); Mark != std::string::npos)
        {
            Body.replace(Mark, 2, std::to_string(Index));
        }
        // The class is made with an empty body, then WriteHeader writes the complete header so the
        // row's body sits right after the opening brace.
        StandIn::ClassRef Pawn = NativeClassWithHeader(Name, Open, "");
        WriteHeader(Name, "#pragma once\n#include \"" + Quorify::WideToUtf8(Name) +
                              ".generated.h\"\n\nUCLASS()\nclass GAME_API A" + Quorify::WideToUtf8(Name) +
                              " : public AQuOpen\n{\n" + Body + "};\n");
        StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door" + std::to_wstring(Index), Pawn);
        Converts(L"ABP_Door" + std::to_wstring(Index), L"ADoor" + std::to_wstring(Index));

        const BlueprintConversionContext& Context = Fill(Door);

        EXPECT_EQ(Context.ParentConstructorInfo.Kind, Each.Kind) << Each.Body;
        EXPECT_EQ(Context.ParentConstructorInfo.Access, Each.Access) << Each.Body;
        // Only a private constructor (Access 2) yields a conversion error.
        EXPECT_EQ(Context.ConversionError,
                  Each.Access != 2 ? L""
                                   : L"Parent class 'A" + Name +
                                         L"' has a private constructor. Child classes cannot call the parent "
                                         L"constructor, which will result in compilation errors. Make the constructor "
                                         L"public or protected in: " +
                                         HeaderPathOf(Name))
            << Each.Body;
    }
    // No row reads AQuOpen's header, although its constructor is public: each row's own header
    // settles the access.
    EXPECT_EQ(ReadsOf(HeaderPathOf(L"QuOpen")), 0u);
}

TEST_F(BlueprintConversionContextTest, AConstructorNoLabelOrMacroPlacesTakesItsAccessFromTheNearestAncestorThatDoes)
{
    // Constructors declared before the class-body macro, with no label above them.
    const auto MacroAfterConstructor = [&](const std::wstring& Name, const StandIn::ClassRef& Super,
                                           const std::string& SuperCppName, const std::string& Constructor) {
        StandIn::ClassRef Made = NativeClassWithHeader(Name, Super, "");
        const std::string CppName = "A" + Quorify::WideToUtf8(Name);
        WriteHeader(Name, "#pragma once\n#include \"" + Quorify::WideToUtf8(Name) +
                              ".generated.h\"\n\nUCLASS()\nclass GAME_API " + CppName + " : public " + SuperCppName +
                              "\n{\n\t" + CppName + Constructor +
                              ";\n\tGENERATED_BODY()\npublic:\n\tvoid Tick();\n};\n");
        return Made;
    };
    // The base declares its constructor under a protected label, which is the first ancestor that
    // decides.
    StandIn::ClassRef Base = NativeClassWithHeader(L"QuBase", Build.Actor(), "protected:\n\tAQuBase();\n");
    StandIn::ClassRef Middle = MacroAfterConstructor(L"QuMiddle", Base, "AQuBase", "()");
    StandIn::ClassRef Pawn =
        MacroAfterConstructor(L"QuPawn", Middle, "AQuMiddle", "(const FObjectInitializer& ObjectInitializer)");
    StandIn::ClassRef Plain = NativeClassWithHeader(L"QuPlain", Base, "public:\n\tvoid Tick();\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Plain);
    Converts(L"ABP_Door", L"ADoor");
    Converts(L"ABP_Gate", L"AGate");

    // QuPawn takes FObjectInitializer, so Kind stays 2. For the access the fill walks up to
    // QuMiddle, which is undecided too, and then to QuBase, which is protected. Each of these
    // headers is read once.
    const BlueprintConversionContext& DoorContext = Fill(Door);
    EXPECT_EQ(DoorContext.ParentConstructorInfo.Kind, 2) << "the kind stays the parent's";
    EXPECT_EQ(DoorContext.ParentConstructorInfo.Access, 1) << "the middle class has no label or macro either";
    EXPECT_EQ(DoorContext.ConversionError, L"");
    EXPECT_EQ(ReadsOf(HeaderPathOf(L"QuMiddle")), 1u);
    EXPECT_EQ(ReadsOf(HeaderPathOf(L"QuBase")), 1u);

    // QuPlain declares no constructor, so Kind is 0 and Access 3. QuBase's read count staying at 1
    // shows the walk is not taken.
    const BlueprintConversionContext& GateContext = Fill(Gate);
    EXPECT_EQ(GateContext.ParentConstructorInfo.Kind, 0);
    EXPECT_EQ(GateContext.ParentConstructorInfo.Access, 3);
    EXPECT_EQ(ReadsOf(HeaderPathOf(L"QuBase")), 1u) << "no constructor: no ancestor is asked";
}

// The parent is a Blueprint whose native grandparent has a private constructor. Nothing is read
// and no error is set, because the parent's constructor info stays at Kind 0 and Access 3.
TEST_F(BlueprintConversionContextTest, ABlueprintParentHasNoHeaderToRead)
{
    StandIn::ClassRef Pawn = NativeClassWithHeader(L"QuPawn", Build.Actor(), "private:\n\tAQuPawn();\n");
    StandIn::BlueprintRef Base = Build.Blueprint(L"BP_Base", Pawn);
    StandIn::BlueprintRef Child = Build.Blueprint(L"BP_Child", Base.GeneratedClass());
    Converts(L"ABP_Base", L"ABase");
    Converts(L"ABP_Child", L"AChild");

    const BlueprintConversionContext& Context = Fill(Child);

    EXPECT_EQ(Context.ParentTypeName.GetData(), L"ABase");
    EXPECT_EQ(Context.ParentDependency.Unresolved, 1);
    EXPECT_EQ(Context.ParentConstructorInfo.Kind, 0);
    EXPECT_EQ(Context.ParentConstructorInfo.Access, 3);
    EXPECT_EQ(Context.ConversionError, L"");
    EXPECT_TRUE(Scene.Files.Reads.empty());
}

// A member is found by name from the context's indexes as a search of its lists finds it: the first of a name, by the
// Blueprint name (a variable also by its C++ name), names compared exactly; a list that grew is indexed again.
TEST_F(BlueprintConversionContextTest, MembersAreFoundByNameAsASearchOfTheListsFindsThem)
{
    StandIn::ClassRef Pawn = NativeClassWithHeader(
        L"QuPawn", Build.Actor(), "public:\n\tAQuPawn(const FObjectInitializer& ObjectInitializer);\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    for (const wchar_t* Name : {L"Open Speed", L"Health", L"Zeta", L"Alpha"})
    {
        Door.Variable(EPropertyKind::Float, Name);
    }
    for (const wchar_t* Name : {L"Open", L"Close Slowly", L"Bolt"})
    {
        Door.FunctionGraph(Door.GeneratedClass().Function(Name));
    }
    Converts(L"ABP_Door", L"ADoor");
    BlueprintConversionContext& Context = Fill(Door);
    ASSERT_EQ(Context.Variables.Num(), 4);
    ASSERT_EQ(Context.Functions.Num(), 3);
    // The Blueprint name "Open Speed" becomes the C++ name "OpenSpeed" with the space dropped.
    ASSERT_EQ(Context.Variables[0].QuorifiedName.GetData(), L"OpenSpeed");

    // For every name, each indexed lookup must return the same element pointer as a linear search,
    // or null when the search finds nothing. The names include case variants, a trailing space,
    // the empty name and a missing one.
    const auto ExpectSearchesAgree = [&](const char* When) {
        for (const std::wstring Name : {L"Open Speed", L"OpenSpeed", L"Health", L"health", L"Zeta", L"Alpha", L"Open",
                                        L"Close Slowly", L"CloseSlowly", L"Bolt", L"Open Speed ", L"", L"Missing"})
        {
            // VariableNamed matches PropertyName (the Blueprint name), VariableWithNativeName
            // matches QuorifiedName (the C++ name), and FunctionNamed matches OriginalName.
            EXPECT_EQ(Context.VariableNamed(Name),
                      Context.Variables.FindByPredicate(
                          [&](const FieldConversionContext& Each) { return Each.PropertyName.GetData() == Name; }))
                << When << " " << WideToUtf8(Name);
            EXPECT_EQ(Context.VariableWithNativeName(Name),
                      Context.Variables.FindByPredicate(
                          [&](const FieldConversionContext& Each) { return Each.QuorifiedName.GetData() == Name; }))
                << When << " " << WideToUtf8(Name);
            EXPECT_EQ(Context.FunctionNamed(Name),
                      Context.Functions.FindByPredicate(
                          [&](const FunctionConversionContext& Each) { return Each.OriginalName == Name; }))
                << When << " " << WideToUtf8(Name);
        }
    };
    ExpectSearchesAgree("after the fill");
    EXPECT_NE(Context.VariableNamed(L"Open Speed"), nullptr);
    EXPECT_EQ(Context.VariableNamed(L"OpenSpeed"), nullptr);
    EXPECT_NE(Context.VariableWithNativeName(L"OpenSpeed"), nullptr);
    EXPECT_NE(Context.FunctionNamed(L"Close Slowly"), nullptr);

    // A second variable of a name the list has: the first still answers; a new name is found.
    FieldConversionContext& Again = Context.Variables.AddDefaulted_GetRef();
    Again.PropertyName = QRFY_FString(L"Health");
    Again.QuorifiedName = QRFY_FString(L"Bar");
    ExpectSearchesAgree("after a variable was added");
    // Index 1 is the original Health (the order is Open Speed, Health, Zeta, Alpha), so the first
    // of a repeated name still wins.
    EXPECT_EQ(Context.VariableNamed(L"Health"), &Context.Variables[1]);
    EXPECT_EQ(Context.VariableWithNativeName(L"Bar"), &Context.Variables[4]);
}
