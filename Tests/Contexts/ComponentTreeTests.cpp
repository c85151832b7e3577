/*
 * Checks how the fill turns a Blueprint's construction-script nodes into component contexts: their
 * order, parent expressions, sockets and transforms, which component is the root, and the
 * variables they make. The fixture maps BP_-prefixed Blueprint names to A-prefixed types and
 * builds shared classes: a native pawn with a header and two native component types, one of them
 * not a scene component. The last test fills a long chain of attached components through
 * RunsOnTheStackOfAShortOne inside QUORIFY_EXPECT_IN_CHILD.
 */
#include "BlueprintFixture.h"

#include "Support/ChildProcess.h"
#include "Support/StackUse.h"

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class ComponentTreeTest : public BlueprintFixture
{
protected:
    // Name needs a three-character prefix such as BP_: substr(3) drops it, so BP_Door maps
    // ABP_Door to ADoor. A name shorter than three characters makes substr throw
    // std::out_of_range.
    StandIn::BlueprintRef Blueprint(const std::wstring& Name, const StandIn::ClassRef& Parent)
    {
        Converts(L"A" + Name, L"A" + Name.substr(3));
        return Build.Blueprint(Name, Parent);
    }

    // A translation-only transform, compared exactly against the filled components'
    // RelativeTransform.
    static QRFY_FTransform Moved(double X, double Y, double Z)
    {
        QRFY_FTransform Transform;
        Transform.Translation = {X, Y, Z};
        return Transform;
    }

    // Base-class members are initialized before these, so Build is ready here and each test gets
    // freshly built classes.
    StandIn::ClassRef Pawn = NativeClassWithHeader(L"QuPawn", Build.Actor(), "public:\n\tAQuPawn();\n");
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    // Audio derives from the actor component, not the scene component. Its entries therefore lack
    // the trailing scene field and keep a default transform.
    StandIn::ClassRef Audio = Build.NativeClass(L"AudioCaptureComponent", Build.ActorComponent(), L"Engine");
};
} // namespace

TEST_F(ComponentTreeTest, NodesBecomeComponentsInPreOrderWithTheirParents)
{
    StandIn::ComponentObjectRef Capsule =
        Pawn.DefaultSubobject(L"CollisionCylinder", Build.SceneComponent()).AsRootComponent();
    Pawn.DefaultSubobject(L"CharacterMesh0", Mesh).AttachTo(Capsule);
    StandIn::BlueprintRef Door = Blueprint(L"BP_Door", Pawn);
    StandIn::ComponentNodeRef SceneRoot = Door.DefaultSceneRoot();
    // Frame sits under the default scene root at Z 50, and Leaf sits under Frame on the Hinge
    // socket, moved along X.
    StandIn::ComponentNodeRef Frame = SceneRoot.Child(L"Frame", Mesh).Transform(Moved(0, 0, 50));
    Frame.Child(L"Leaf", Mesh).Socket(L"Hinge").Transform(Moved(10, 0, 0));
    SceneRoot.Child(L"Mic", Audio);
    Door.Component(L"Sword", Mesh).AttachToParentComponent(L"CharacterMesh0").Socket(L"hand_r");
    // Shield names the native root, so its parent becomes GetRootComponent() rather than a lookup
    // by name.
    Door.Component(L"Shield", Mesh).AttachToParentComponent(L"CollisionCylinder").Transform(Moved(1, 2, 3));
    // A parent name with quotes and a backslash: the expected parent expression escapes both
    // inside the generated string literal.
    Door.Component(L"Quiver", Mesh).AttachToParentComponent(L"Back \"Slot\"\\1");

    const BlueprintConversionContext& Context = Fill(Door);

    // Tree nodes come in pre-order (Frame, Leaf, Mic), then the script's components attached to
    // inherited ones, in the order they were added.
    EXPECT_EQ(
        ComponentsOf(Context),
        (Texts{
            L"Frame|Frame|UStaticMeshComponent|GetRootComponent()|None|scene",
            L"Leaf|Leaf|UStaticMeshComponent|Frame|Hinge|scene",
            L"Mic|Mic|UAudioCaptureComponent|GetRootComponent()|None",
            L"Sword|Sword|UStaticMeshComponent|Cast<USceneComponent>(GetDefaultSubobjectByName(\"CharacterMesh0\"))|"
            L"hand_r|scene",
            L"Shield|Shield|UStaticMeshComponent|GetRootComponent()|None|scene",
            L"Quiver|Quiver|UStaticMeshComponent|"
            L"Cast<USceneComponent>(GetDefaultSubobjectByName(\"Back \\\"Slot\\\"\\\\1\"))|None|scene",
        }));
    EXPECT_TRUE(Context.Components[0].RelativeTransform.Equals(Moved(0, 0, 50), 0.0));
    EXPECT_TRUE(Context.Components[1].RelativeTransform.Equals(Moved(10, 0, 0), 0.0));
    EXPECT_TRUE(Context.Components[2].RelativeTransform.Equals(QRFY_FTransform(), 0.0)) << "not a scene component";
    EXPECT_TRUE(Context.Components[4].RelativeTransform.Equals(Moved(1, 2, 3), 0.0));
    EXPECT_EQ(VariableNamesOf(Context), (Texts{L"Frame", L"Leaf", L"Mic", L"Sword", L"Shield", L"Quiver"}))
        << "the default scene root makes no variable; the native root stands in for the default one";
}

TEST_F(ComponentTreeTest, TheRootIsTheNativeOneTheScriptsOrADefaultSceneComponent)
{
    // No native root and nothing in the script that attaches to nothing: the default root comes first.
    StandIn::BlueprintRef Door = Blueprint(L"BP_Door", Pawn);
    // With false the parent expression is the bare name Inherited rather than a subobject lookup.
    Door.Component(L"Frame", Mesh).AttachToParentComponent(L"Inherited", false);
    const BlueprintConversionContext& DoorContext = Fill(Door);
    // With no native root and no unattached script component, RootSceneComponent comes first with
    // no parent.
    EXPECT_EQ(ComponentsOf(DoorContext),
              (Texts{L"RootSceneComponent|RootSceneComponent|USceneComponent|None|None|scene",
                     L"Frame|Frame|UStaticMeshComponent|Inherited|None|scene"}));
    ASSERT_EQ(DoorContext.Variables.Num(), 2);
    const FieldConversionContext& RootField = DoorContext.Variables[0];
    EXPECT_EQ(RootField.QuorifiedName.GetData(), L"RootSceneComponent");
    EXPECT_EQ(RootField.CppType.GetData(), L"TObjectPtr<USceneComponent>");
    EXPECT_EQ(TextsOf(RootField.PropertySpecifiers),
              (Texts{L"VisibleAnywhere", L"BlueprintReadOnly", L"Category=\"Default\""}));
    // The root's field has the manager but no property, since no Blueprint variable stands behind
    // it.
    EXPECT_TRUE(RootField.Manager == &Manager && !RootField.Property);
    // Its type is the engine's scene component, declared where the engine declares it.
    ASSERT_EQ(RootField.TypeDependencies.Num(), 1);
    const TypeDependencyInfo& SceneComponent = RootField.TypeDependencies[0];
    EXPECT_EQ(SceneComponent.ModuleName.GetData(), L"Engine");
    EXPECT_EQ(SceneComponent.IncludePath, L"Components/SceneComponent.h");
    EXPECT_EQ(SceneComponent.GetForwardDeclaration(), L"class USceneComponent;");

    // A component of the script that attaches to nothing is the root.
    StandIn::BlueprintRef Gate = Blueprint(L"BP_Gate", Pawn);
    // Frame attaches to nothing, so it is the root with a None parent and no RootSceneComponent is
    // added.
    Gate.Component(L"Frame", Mesh).Child(L"Leaf", Mesh);
    EXPECT_EQ(ComponentsOf(Fill(Gate)), (Texts{L"Frame|Frame|UStaticMeshComponent|None|None|scene",
                                               L"Leaf|Leaf|UStaticMeshComponent|Frame|None|scene"}));

    // A native root component that may serve as the root: no default root.
    StandIn::ClassRef Character = NativeClassWithHeader(L"QuCharacter", Build.Actor(), "public:\n\tAQuCharacter();\n");
    // EditorSprite is editor-only and Pinned is flagged, so only Capsule can serve as the native
    // root. Sword is then looked up by name and no default root appears.
    Character.DefaultSubobject(L"EditorSprite", Build.SceneComponent()).EditorOnly();
    Character.DefaultSubobject(L"Pinned", Build.SceneComponent()).ComponentFlag();
    Character.DefaultSubobject(L"Capsule", Build.SceneComponent());
    StandIn::BlueprintRef Hero = Blueprint(L"BP_Hero", Character);
    Hero.Component(L"Sword", Mesh).AttachToParentComponent(L"Capsule");
    EXPECT_EQ(ComponentsOf(Fill(Hero)),
              (Texts{L"Sword|Sword|UStaticMeshComponent|Cast<USceneComponent>(GetDefaultSubobjectByName(\"Capsule\"))|"
                     L"None|scene"}));

    // Only editor-only or flagged candidates: they do not count.
    StandIn::ClassRef Ghost = NativeClassWithHeader(L"QuGhost", Build.Actor(), "public:\n\tAQuGhost();\n");
    Ghost.DefaultSubobject(L"EditorSprite", Build.SceneComponent()).EditorOnly();
    Ghost.DefaultSubobject(L"Pinned", Build.SceneComponent()).ComponentFlag();
    StandIn::BlueprintRef Spook = Blueprint(L"BP_Spook", Ghost);
    Spook.Component(L"Sheet", Mesh).AttachToParentComponent(L"Pinned");
    // Pinned is flagged, so it does not count and the default root comes first.
    EXPECT_EQ(Fill(Spook).Components[0].VariableName.GetData(), L"RootSceneComponent");

    // No construction script: neither components nor a default root.
    const BlueprintConversionContext& Bare = Fill(Blueprint(L"BP_Bare", Pawn));
    EXPECT_EQ(Bare.Components.Num(), 0);
    EXPECT_EQ(Bare.Variables.Num(), 0);
}

TEST_F(ComponentTreeTest, ANodeWithoutTemplateIsARootOnlyWhileTheNativeRootIsEmpty)
{
    // The actor's "RootComponent" exists but holds nothing in the pawn's default object.
    Build.NativeClass(L"QuFiller", Build.Actor()).DefaultSubobject(L"Filler", Build.SceneComponent()).AsRootComponent();
    StandIn::BlueprintRef Door = Blueprint(L"BP_Door", Pawn);
    // Without a template, Anchor becomes the root with a None parent, and its entry has no
    // trailing scene field.
    Door.Component(L"Anchor", Mesh).NoTemplate();
    const BlueprintConversionContext& DoorContext = Fill(Door);
    EXPECT_EQ(ComponentsOf(DoorContext), (Texts{L"Anchor|Anchor|UStaticMeshComponent|None|None"}));
    EXPECT_EQ(VariableNamesOf(DoorContext), (Texts{L"Anchor"}));

    // A native root is held: the node is the native side's and makes no variable.
    StandIn::ClassRef Character = NativeClassWithHeader(L"QuCharacter", Build.Actor(), "public:\n\tAQuCharacter();\n");
    Character.DefaultSubobject(L"CollisionCylinder", Build.SceneComponent()).AsRootComponent();
    StandIn::BlueprintRef Hero = Blueprint(L"BP_Hero", Character);
    // With a native root held, Anchor is dropped while Blade still names Anchor as its parent.
    Hero.Component(L"Anchor", Mesh).NoTemplate().Child(L"Blade", Mesh);
    const BlueprintConversionContext& HeroContext = Fill(Hero);
    EXPECT_EQ(ComponentsOf(HeroContext), (Texts{L"Blade|Blade|UStaticMeshComponent|Anchor|None|scene"}))
        << "its children are still walked";
    EXPECT_EQ(VariableNamesOf(HeroContext), (Texts{L"Blade"}));
}

TEST_F(ComponentTreeTest, AComponentIsCreatedIntoTheMemberItsVariableBecomes)
{
    // Two names that filter to one identifier: the member and the constructor line must name the same thing, and
    // a child's parent expression must name its parent's member.
    StandIn::BlueprintRef Door = Blueprint(L"BP_Door", Pawn);
    Door.Component(L"My Mesh", Mesh);
    // "My Mesh" filters to MyMesh first, so the component literally named MyMesh becomes
    // MyMesh_DUPLICATE_0. Leaf's parent expression uses that renamed member.
    Door.Component(L"MyMesh", Mesh).AttachToParentComponent(L"My Mesh", false).Child(L"Leaf", Mesh);

    const BlueprintConversionContext& Context = Fill(Door);

    EXPECT_EQ(ComponentsOf(Context), (Texts{L"MyMesh|My Mesh|UStaticMeshComponent|None|None|scene",
                                            L"MyMesh_DUPLICATE_0|MyMesh|UStaticMeshComponent|MyMesh|None|scene",
                                            L"Leaf|Leaf|UStaticMeshComponent|MyMesh_DUPLICATE_0|None|scene"}));
    EXPECT_EQ(VariableNamesOf(Context), (Texts{L"MyMesh", L"MyMesh_DUPLICATE_0", L"Leaf"}));
}

// A chain of components, each attached to the one before, becomes components on the stack that a chain of two takes.
TEST_F(ComponentTreeTest, AChainOfAttachedComponentsIsFilledOnTheStackThatAShortOneTakes)
{
    // Each part is a child of the one before, starting at the default scene root, so Count parts
    // give Count + 1 components.
    const auto MakeChain = [&](const std::wstring& Name, int Count) {
        StandIn::BlueprintRef Made = Blueprint(Name, Pawn);
        StandIn::ComponentNodeRef Below = Made.DefaultSceneRoot();
        for (int Index = 0; Index < Count; ++Index)
        {
            Below = Below.Child(L"Part" + std::to_wstring(Index), Mesh);
        }
        return Made;
    };
    // The chain is shorter when bAddressSanitizer is set.
    const int Count = bAddressSanitizer ? 300 : 1000;
    const StandIn::BlueprintRef First = MakeChain(L"BP_First", 2);
    const StandIn::BlueprintRef Short = MakeChain(L"BP_Short", 2);
    const StandIn::BlueprintRef Long = MakeChain(L"BP_Long", Count);
    const auto FillChains = [&] {
        ChildChecks Checks;
        Texts Components;
        // The three callables run in this order: First, then Short, then Long, whose component
        // texts are captured for the checks.
        const bool bRan = RunsOnTheStackOfAShortOne([&] { Fill(First); }, [&] { Fill(Short); },
                                                    [&] { Components = ComponentsOf(Fill(Long)); });
        Checks.Check(bRan, "a thread runs on a stack of its own");
        // For Count 1000 this expects 1001 entries: the scene root plus each part.
        Checks.Check(Components.size() == static_cast<std::size_t>(Count) + 1,
                     "the scene root and every part are components");
        // For Count 1000 the last entry starts with Part999| and its parent field holds Part998,
        // so the chain's last link survived.
        Checks.Check(!Components.empty() &&
                         Components.back().starts_with(L"Part" + std::to_wstring(Count - 1) + L"|") &&
                         Components.back().find(L"|Part" + std::to_wstring(Count - 2) + L"|") != std::wstring::npos,
                     "the last part is attached to the one before");
        // The collected errors go back to QUORIFY_EXPECT_IN_CHILD, which checks them.
        return Checks.Errors;
    };
    QUORIFY_EXPECT_IN_CHILD(FillChains);
}
