/*
 * Fills Blueprint conversion contexts end to end and checks each field the fill produces. Each
 * test builds native classes, interfaces and a Blueprint through the fixture's Build helper. It
 * maps names with Converts before filling, then calls Fill and compares the context through the
 * fixture's text helpers, such as ComponentsOf, VariablesOf and FunctionsOf. The local fixture
 * adds three helpers: a transform moved along Z, a line lookup in a text file, and the raw default
 * text the manager recorded for a property.
 */
#include "BlueprintFixture.h"

#include "StandInHost/Editor/EngineInstall.h"

#include <fstream>
#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class BlueprintScenarioTest : public BlueprintFixture
{
protected:
    // Builds a default-constructed transform whose translation is (0, 0, Z). Components are
    // compared against it with zero tolerance, so Raised(50) must match the Arrow node built with
    // Raised(50) exactly.
    static QRFY_FTransform Raised(double Z)
    {
        QRFY_FTransform Transform;
        Transform.Translation = {0.0, 0.0, Z};
        return Transform;
    }
    // The 1-based line of the file that holds Text, or 0.
    static int LineOf(const std::wstring& Path, const std::string& Text)
    {
        // An unopened file yields no lines from getline, so the loop never runs and the result is
        // 0.
        std::ifstream File(WideToUtf8(Path));
        int Number = 0;
        for (std::string Line; std::getline(File, Line);)
        {
            ++Number;
            // This is a plain substring test, so the first line holding Text wins even if a later
            // line is the one meant.
            if (Line.find(Text) != std::string::npos)
            {
                return Number;
            }
        }
        // 0 cannot clash with a real match because numbering starts at 1.
        return 0;
    }
    // The unformatted default text the variable's field recorded.
    std::wstring RecordedDefault(const StandIn::PropertyRef& Property) const
    {
        // Reads what the manager stored for the property itself, not the formatted default in the
        // context's variables. For example it returns "100.0" where VariablesOf shows "100.f".
        return Manager.GetPropertyDefaultValue(Property.Get()).GetData();
    }
};
} // namespace

// A pawn Blueprint as a level designer would make it: two interfaces, a construction script on top of the native
// pawn's components, variables, events of every kind, a function that the native pawn already has, and a delegate
// bound to a custom event.
TEST_F(BlueprintScenarioTest, AMidSizeBlueprintFillsFieldByField)
{
    // The header text declares a Fire(float), which the Blueprint's own Fire later collides with
    // and is renamed after.
    StandIn::ClassRef Pawn = NativeClassWithHeader(
        L"QuPawn", Build.Actor(),
        "public:\n\tAQuPawn(const FObjectInitializer& ObjectInitializer);\n\tvoid Fire(float Speed);\n");
    Pawn.Function(L"Fire").Flags(FunctionFlags::Native).Param(EPropertyKind::Float, L"Speed");
    StandIn::ClassRef Capsule = Build.NativeClass(L"CapsuleComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Arrow = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine");
    // The capsule is the pawn's native root, so the Arrow child of the default scene root is
    // expected to attach through GetRootComponent().
    StandIn::ComponentObjectRef Root = Pawn.DefaultSubobject(L"CollisionCylinder", Capsule).AsRootComponent();
    Pawn.DefaultSubobject(L"CharacterMesh0", Mesh).AttachTo(Root);

    StandIn::ClassRef Interactable = Build.NativeInterface(L"Interactable").Meta(L"IncludePath", L"Interactable.h");
    WriteHeader(L"Interactable", "#pragma once\n");
    StandIn::FunctionRef Interact = Interactable.Function(L"Interact").Flags(FunctionFlags::Native);
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C");
    Usable.Function(L"Use");
    // The interface is expected as IUsable, so the I-prefixed name follows the converted name
    // UUsable.
    Converts(L"UBPI_Usable", L"UUsable");

    StandIn::BlueprintRef Door =
        Build.Blueprint(L"BP_Door", Pawn).Const().Abstract().HideCategory(L"Rendering").HideCategory(L"Replication");
    Converts(L"ABP_Door", L"ADoor");
    StandIn::ClassRef DoorClass = Door.GeneratedClass().Meta(L"ToolTip", L"A door");
    Door.Implements(Interactable).Graph(L"Interact").FunctionEntry(Interact);
    Door.Implements(Usable);

    // Health takes its default from the variable's description. Speed has an empty description and
    // gets its value through Default, which the expectations read as the class default object's.
    StandIn::PropertyRef Health = Door.Variable(EPropertyKind::Float, L"Health", L"100.0");
    StandIn::PropertyRef Speed = Door.Variable(EPropertyKind::Float, L"Speed").Default(L"600.000000");
    StandIn::FunctionRef Signature = DoorClass.Function(L"OnOpened__DelegateSignature");
    StandIn::PropertyRef OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature);
    // UberGraphFrame and Scratch are class properties without a Blueprint variable, and neither
    // appears in the expected variables.
    DoorClass.Property(EPropertyKind::Struct, L"UberGraphFrame");
    DoorClass.Property(EPropertyKind::Int, L"Scratch");
    Door.DefaultSceneRoot().Child(L"Arrow", Arrow).Transform(Raised(50));
    // Sword attaches to the native CharacterMesh0 by name, so its parent expression is a subobject
    // lookup, with hand_r as its socket.
    Door.Component(L"Sword", Mesh).AttachToParentComponent(L"CharacterMesh0").Socket(L"hand_r");

    // Fire clashes with the native pawn's Fire and Reset with AActor::Reset. Both get _DUPLICATE_n
    // suffixes numbered in order of appearance, 0 then 1.
    StandIn::FunctionRef Fire = DoorClass.Function(L"Fire");
    Fire.Param(EPropertyKind::Float, L"Speed");
    Door.FunctionGraph(Fire);
    Door.FunctionGraph(DoorClass.Function(L"Reset"));
    // Declaring these functions gives each event below a function. The expected list shows
    // BndEvt__Sword_Hit as Sword_OnComponentHit and the interface events as _Implementation
    // functions.
    for (const wchar_t* Name : {L"HandleOpened", L"BndEvt__Sword_Hit", L"Use", L"Interact"})
    {
        DoorClass.Function(Name);
    }
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::NodeRef Handler = Events.CustomEvent(L"HandleOpened").Comment(L"Opens the door");
    Events.ComponentBoundEvent(L"Sword", L"OnComponentHit", L"BndEvt__Sword_Hit");
    Events.InterfaceEvent(L"Use", Usable);
    // BeginPlay's then pin feeds an AddDelegate node that binds OnOpened to the HandleOpened
    // custom event; the expected bind is OnOpened->HandleOpened.
    Events.Event(L"ReceiveBeginPlay").Pin(L"then").LinkTo(Events.AddDelegate(OnOpened).Bind(Handler).Pin(L"execute"));

    const BlueprintConversionContext& Context = Fill(Door);

    EXPECT_EQ(Context.TypeName.GetData(), L"ADoor");
    EXPECT_EQ(Context.ParentTypeName.GetData(), L"AQuPawn");
    EXPECT_EQ(Context.ToolTip.GetData(), L"A door");
    EXPECT_EQ(Context.ParentDependency.HeaderPath.Get(), HeaderPathOf(L"QuPawn"));
    EXPECT_EQ(Context.ParentConstructorInfo.Kind, 2);
    EXPECT_EQ(Context.ParentConstructorInfo.Access, 0);
    EXPECT_EQ(Context.ConversionError, L"");
    // Asserted rather than expected so the two index reads below stay in range.
    ASSERT_EQ(Context.ImplementedInterfaces.Num(), 2);
    EXPECT_EQ(Context.ImplementedInterfaces[0].Name.GetData(), L"IInteractable");
    EXPECT_EQ(Context.ImplementedInterfaces[1].Name.GetData(), L"IUsable");

    EXPECT_EQ(TextsOf(Context.ClassSpecifiers), (Texts{L"BlueprintType", L"Blueprintable", L"Const", L"Abstract",
                                                       L"HideCategories=(\"Rendering\", \"Replication\")"}));
    EXPECT_EQ(TextsOf(Context.MetaSpecifiers), (Texts{L"ToolTip=\"A door\""}));

    // Each entry is pipe-separated: member, component name, class, parent expression, socket (None
    // when unset), and a trailing scene field for scene components.
    EXPECT_EQ(
        ComponentsOf(Context),
        (Texts{L"Arrow|Arrow|UArrowComponent|GetRootComponent()|None|scene",
               L"Sword|Sword|UStaticMeshComponent|Cast<USceneComponent>(GetDefaultSubobjectByName(\"CharacterMesh0\"))|"
               L"hand_r|scene"}));
    EXPECT_TRUE(Context.Components[0].RelativeTransform.Equals(Raised(50), 0.0));
    // Sword was given no transform, so it must equal a default-constructed one exactly.
    EXPECT_TRUE(Context.Components[1].RelativeTransform.Equals(QRFY_FTransform(), 0.0));
    EXPECT_EQ(BindsOf(Context.Components[0].DelegateBinds), Texts{});
    EXPECT_EQ(BindsOf(Context.Components[1].DelegateBinds), (Texts{L"OnComponentHit->Sword_OnComponentHit"}));

    // Defaults are formatted, so "100.0" and "600.000000" both become float literals. The delegate
    // and the two components have nothing after "= ".
    EXPECT_EQ(VariablesOf(Context),
              (Texts{L"Health: float = 100.f", L"Speed: float = 600.f", L"OnOpened: FOnOpened = ",
                     L"Arrow: TObjectPtr<UArrowComponent> = ", L"Sword: TObjectPtr<UStaticMeshComponent> = "}));
    EXPECT_EQ(RecordedDefault(Health), L"100.0") << "the description's default";
    EXPECT_EQ(RecordedDefault(Speed), L"600.000000") << "an empty description: the class default object's";
    EXPECT_EQ(
        Manager.GetPropertyDefaultValue(StandIn::WrapProperty(DoorClass.Record()->FindProperty(L"Sword"))).GetData(),
        L"")
        << "a component without a description has none";

    // Functions come out in graph order: the two renamed function graphs first, then the event
    // functions.
    EXPECT_EQ(FunctionsOf(Context),
              (Texts{L"Fire_DUPLICATE_0:0", L"Reset_DUPLICATE_1:0", L"HandleOpened:0", L"Sword_OnComponentHit:3",
                     L"Use_Implementation:2", L"Interact_Implementation:2"}));
    ASSERT_EQ(Context.Functions[0].Parameters.Num(), 1);
    // The Fire override's Speed parameter comes out as InSpeed.
    EXPECT_EQ(Context.Functions[0].Parameters[0].QuorifiedName.GetData(), L"InSpeed");
    // The custom event node's comment becomes a Tooltip meta specifier on HandleOpened, at index
    // 2.
    EXPECT_EQ(TextsOf(Context.Functions[2].MetaSpecifiers), (Texts{L"Tooltip=\"Opens the door\""}));
    EXPECT_EQ(BindsOf(Context.DelegateBinds), (Texts{L"OnOpened->HandleOpened"}))
        << "the custom event's function, though Reset fits the signature first";
    // Reset would override the engine's virtual AActor::Reset, which the engine's header declares.
    const std::wstring ActorHeader = StandIn::EngineModuleFolder(L"Engine") + L"/Classes/GameFramework/Actor.h";
    // Each rename reads old->new, the Blueprint class, the class declaring the clashing function,
    // its header and a line. The Reset line is looked up in the engine header with LineOf, so the
    // test follows that header's text.
    EXPECT_EQ(Renames(), (Texts{L"Fire->Fire_DUPLICATE_0|ADoor|AQuPawn|" + HeaderPathOf(L"QuPawn") + L"|10",
                                L"Reset->Reset_DUPLICATE_1|ADoor|AActor|" + ActorHeader + L"|" +
                                    std::to_wstring(LineOf(ActorHeader, "virtual void Reset();"))}));
    // The context keeps the Blueprint it was filled from.
    EXPECT_TRUE(Context.Blueprint == Door.Get());
}

TEST_F(BlueprintScenarioTest, AnEmptyEnumDefaultIsConstructedWithTheContextsNames)
{
    // The entries' display names are Happy and Sad, and EMoods is converted to EMood.
    StandIn::EnumRef Moods =
        Build.UserEnum(L"Moods").Entry(L"NewEnumerator0", L"Happy").Entry(L"NewEnumerator1", L"Sad");
    Converts(L"EMoods", L"EMood");
    // The run fills the enum's context before the Blueprint's.
    Manager.FillContextForEnum(*std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Moods.Get()), false);
    StandIn::ClassRef Pawn = NativeClassWithHeader(L"QuPawn", Build.Actor(), "public:\n\tAQuPawn();\n");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    Converts(L"ABP_Door", L"ADoor");
    // The byte variable of the enum is given no default. The expected default is the first entry,
    // Happy, spelled with the converted enum name.
    StandIn::PropertyRef Mood = Door.Variable(EPropertyKind::Byte, L"Mood").Of(Moods);

    const BlueprintConversionContext& Context = Fill(Door);

    EXPECT_EQ(VariableNamesOf(Context), (Texts{L"Mood"}));
    // The manager records the constructed default, so the raw and the formatted views both show
    // EMood::Happy.
    EXPECT_EQ(Manager.GetPropertyDefaultValue(Mood.Get()).GetData(), L"EMood::Happy");
    EXPECT_EQ(VariablesOf(Context), (Texts{L"Mood: EMood = EMood::Happy"}));
}

TEST_F(BlueprintScenarioTest, WidgetsOfAWidgetBlueprintAreVariablesToo)
{
    StandIn::ClassRef UserWidget =
        NativeClassWithHeader(L"QuUserWidget", Build.WidgetBase(), "public:\n\tUQuUserWidget();\n");
    StandIn::ClassRef TextBlock = Build.NativeClass(L"TextBlock", Build.WidgetBase(), L"UMG");
    StandIn::ClassRef Menu = Build.WidgetBlueprintClass(L"WBP_Menu_C", UserWidget).Widget(L"Title");
    Menu.Property(EPropertyKind::Object, L"Title").Of(TextBlock);
    // Decoration has the same type as Title but was not declared as a widget of the class, so it
    // must produce no field.
    Menu.Property(EPropertyKind::Object, L"Decoration").Of(TextBlock);
    Converts(L"UWBP_Menu", L"UMenu");

    const BlueprintConversionContext& Context = Fill(Build.BlueprintOf(Menu));

    EXPECT_EQ(VariableNamesOf(Context), (Texts{L"Title"})) << "no widget, no variable, no component: no field";
}
