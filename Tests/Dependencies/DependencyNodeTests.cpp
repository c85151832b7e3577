/*
 * Tests the dependency tree's nodes, its type-name index, its kind dispatch and its walks.
 * AddDependency is checked for the child it links under a node: its kind, package name, engine,
 * parent link and reference description. FindNodesWithConflictingTypeName is checked against
 * renames, prefixes, repeated links and nodes added or freed, with DependencyTypeNames::Refresh
 * and Update keeping its index current. VisitByKind is checked to choose a handler from both the
 * node's kind and its object's type. The three tree walks are checked for their visiting order,
 * and the walks and the tree's release are checked for a stack use that does not grow with the
 * depth of a chain.
 */
#include "Support/ChildProcess.h"
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"
#include "Support/StackUse.h"

#include "BlueprintDependencies.h"
#include "DependencyNode.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/NodeKindDispatch.h"
#include "Dependencies/TypeNameIndex.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "StandInHost/StandInEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class DependencyNodeTest : public ProjectFixture
{
protected:
    // The engine passed to every AddDependency; the tests compare each node's Engine field with
    // this same pointer.
    std::shared_ptr<IQCW_OstrelEngine> Engine = StandIn::Engine::Get().GetSharedEngine();
    // Owns the tree of every test, and releases it.
    BlueprintDependencies Tree;
};

// What each node of the tree finds as its clashes, by its object's name ("Same: Root, Deep").
std::vector<std::wstring> ClashesOfEach(DependencyNode& Root)
{
    // One line per visit. A node reached through two parents gives two lines, because the walk is
    // parent first and does not skip nodes it has already met.
    std::vector<std::wstring> Lines;
    ForEachNodeParentFirst(Root, [&Lines](DependencyNode& Node) {
        // A new list for each node, so no clash found for one node carries over to the next.
        std::vector<std::shared_ptr<DependencyNode>> Found;
        Node.FindNodesWithConflictingTypeName(Found);
        // Example line: "BP_Door: BP_Gate", with the clashes in the order the search put them in
        // Found.
        std::wstring Line = Node.Object->GetName() + L":";
        for (const std::shared_ptr<DependencyNode>& Clash : Found)
        {
            Line += L" " + Clash->Object->GetName();
        }
        Lines.push_back(Line);
    });
    return Lines;
}
} // namespace

TEST_F(DependencyNodeTest, AddDependencyMakesALinkedChildOfTheObjectsKind)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::ClassRef Use = Build.BlueprintInterface(L"BPI_Use_C");
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    StandIn::EnumRef Side = Build.UserEnum(L"E_Side");
    // Only the first dependency is given a property, so only Children[0] has a Property and a
    // Description.
    const std::shared_ptr<IQCW_UPropertyWrapper> Through =
        Door.GeneratedClass().Property(EPropertyKind::Struct, L"Hinge").Get()->GetUPropertyWrapper();

    DependencyNode& Root = *Tree.Root;
    // Root has no engine yet; the check at the end shows that the first AddDependency sets it.
    ASSERT_EQ(Root.Engine, nullptr);
    const std::vector<std::shared_ptr<DependencyNode>> Added{
        Root.AddDependency(Engine, *Door.Get(), Through),
        Root.AddDependency(Engine, *Use.Get(), nullptr),
        Root.AddDependency(Engine, *std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Hinge.Get()), nullptr),
        Root.AddDependency(Engine, *std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Side.Get()), nullptr),
    };
    // Kinds, Objects and Packages line up with Added by index. The interface class BPI_Use_C gets
    // the package /Game/BPI_Use, without its "_C".
    const std::vector<EDependencyType> Kinds{EDependencyType::Blueprint, EDependencyType::Class,
                                             EDependencyType::UserDefinedStruct, EDependencyType::UserDefinedEnum};
    const std::vector<std::shared_ptr<IQCW_UObject>> Objects{Door.Get(), Use.Get(), Hinge.Get(), Side.Get()};
    const std::vector<std::wstring> Packages{L"/Game/BP_Door", L"/Game/BPI_Use", L"/Game/S_Hinge", L"/Game/E_Side"};

    // Root.Engine is only null before this point, so the message describes how the first
    // AddDependency fills it.
    EXPECT_EQ(Root.Engine, Engine) << "a node without engine takes the first one given";
    ASSERT_EQ(Root.Children.size(), 4u);
    for (std::size_t Index = 0; Index < Added.size(); ++Index)
    {
        const DependencyNode& Child = *Added[Index];
        EXPECT_EQ(Root.Children[Index].Node, Added[Index]);
        EXPECT_EQ(Child.DependencyType, Kinds[Index]);
        EXPECT_TRUE(Child.Object == Objects[Index]);
        EXPECT_TRUE(Child.IsValid());
        EXPECT_EQ(Child.Name, Packages[Index]);
        EXPECT_EQ(Child.Engine, Engine);
        ASSERT_EQ(Child.Parents.size(), 1u);
        EXPECT_EQ(Child.Parents[0], Tree.Root);
        // A new child starts at Warning, the same status the tree's Root starts with.
        EXPECT_EQ(Child.ErrorStatus, NodeErrorStatus::Warning);
    }
    EXPECT_TRUE(Root.Children[0].Property == Through);
    // The description is the owner's name and then the property's name; the Hinge property sits on
    // BP_Door's generated class.
    EXPECT_EQ(Root.Children[0].Description, L"BP_Door -> Hinge");
    EXPECT_EQ(Root.Children[1].Property, nullptr);
    EXPECT_TRUE(Root.Children[1].Description.empty());
}

TEST_F(DependencyNodeTest, AStaleAssetIsReloadedByItsLivePackageName)
{
    StandIn::BlueprintRef Live = Build.Blueprint(L"BP_Door", Build.Actor());
    // Stale has the same asset name as Live but sits in a dead package and carries the stale flag.
    // Its node is resolved to Live and takes Live's package name.
    StandIn::BlueprintRef Stale =
        Build.Blueprint(L"BP_Door", Build.Actor(), Build.Package(L"/Game/BP_Door_DEADPACKAGE_2"))
            .ObjectFlags(ObjectFlags::Stale);
    // Orphan has no live asset of its name, so its node is invalid and has an empty Name, but it
    // is still linked under Root.
    StandIn::BlueprintRef Orphan =
        Build.Blueprint(L"BP_Gone", Build.Actor(), Build.Package(L"/Game/BP_Gone_DEADPACKAGE_0"))
            .ObjectFlags(ObjectFlags::Stale);

    const std::shared_ptr<DependencyNode> Reloaded = Tree.Root->AddDependency(Engine, *Stale.Get(), nullptr);
    EXPECT_TRUE(Reloaded->Object == Live.Get());
    EXPECT_EQ(Reloaded->Name, L"/Game/BP_Door");

    const std::shared_ptr<DependencyNode> Lost = Tree.Root->AddDependency(Engine, *Orphan.Get(), nullptr);
    EXPECT_FALSE(Lost->IsValid());
    EXPECT_TRUE(Lost->Name.empty());
    EXPECT_EQ(Lost->Parents[0], Tree.Root) << "the child is linked all the same";
}

TEST_F(DependencyNodeTest, DescriptionsNameOwnerFunctionAndProperty)
{
    // The owner is a skeleton class, "SKEL_MyActor_C". Its description reads "MyActor -> Fire ->
    // Target", so both "SKEL_" and "_C" are dropped, and a function parameter adds the function's
    // name between owner and parameter.
    StandIn::ClassRef Skeleton = Build.BlueprintClass(L"SKEL_MyActor_C", Build.Actor());
    StandIn::PropertyRef Target = Skeleton.Function(L"Fire").Param(EPropertyKind::Object, L"Target");
    StandIn::PropertyRef Health =
        Build.BlueprintClass(L"MyActor_C", Build.Actor()).Property(EPropertyKind::Float, L"Health");
    StandIn::PropertyRef Member = Build.NativeStruct(L"S_Door").Property(EPropertyKind::Float, L"Health");
    StandIn::PropertyRef Short = Build.NativeStruct(L"C").Property(EPropertyKind::Int, L"Count");
    StandIn::PropertyRef Aim =
        Build.NativeClass(L"Cannon", Build.Object()).Function(L"Fire").Param(EPropertyKind::Object, L"Aim");

    // Only the Description of the ReferenceInfo is read here. A null property gives an empty
    // description (see the last check).
    const auto Describe = [&](const StandIn::PropertyRef& Property) {
        return DependencyNode::ReferenceInfo(Engine, nullptr, Property.Get()->GetUPropertyWrapper()).Description;
    };
    EXPECT_EQ(Describe(Target), L"MyActor -> Fire -> Target");
    EXPECT_EQ(Describe(Health), L"MyActor -> Health");
    // Only a generated class's "_C" goes; other owner names stay whole.
    EXPECT_EQ(Describe(Member), L"S_Door -> Health");
    EXPECT_EQ(Describe(Short), L"C -> Count");
    EXPECT_EQ(Describe(Aim), L"Cannon -> Fire -> Aim");
    EXPECT_TRUE(DependencyNode::ReferenceInfo(Engine, nullptr, nullptr).Description.empty());
}

TEST_F(DependencyNodeTest, RootIsTheTopOfTheFirstParentChain)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    const std::shared_ptr<DependencyNode> Child = Tree.Root->AddDependency(Engine, *Door.Get(), nullptr);
    // The same Door object is added again one level down. This gives a chain of three nodes for
    // GetRootNode to climb through first parents.
    const std::shared_ptr<DependencyNode> Grandchild = Child->AddDependency(Engine, *Door.Get(), nullptr);
    EXPECT_EQ(Grandchild->GetRootNode(), Tree.Root.get());
    EXPECT_EQ(Tree.Root->GetRootNode(), Tree.Root.get());

    // This node is not owned by a shared_ptr. AddDependency still needs one, because the child
    // stores its parent as a shared pointer, so the call throws std::bad_weak_ptr.
    DependencyNode Unshared;
    EXPECT_THROW(Unshared.AddDependency(Engine, *Door.Get(), nullptr), std::bad_weak_ptr);
}

TEST_F(DependencyNodeTest, OnlyFunctionLibrariesAreNotConvertible)
{
    Tree.Root->Object = Build.Blueprint(L"BP_Door", Build.Actor()).Get();
    EXPECT_TRUE(Tree.Root->IsConvertibleBlueprint());
    // The Blueprint built with Type(5) is the one object here that is refused, and ShouldConvert
    // refuses it too.
    Tree.Root->Object = Build.Blueprint(L"BPL_Math", Build.Object()).Type(5).Get();
    EXPECT_FALSE(Tree.Root->IsConvertibleBlueprint());
    EXPECT_FALSE(Tree.Root->ShouldConvert());
    // A user struct is not a Blueprint, and ShouldConvert accepts it.
    Tree.Root->Object = Build.UserStruct(L"S_Door").Get();
    EXPECT_TRUE(Tree.Root->ShouldConvert());
    // A node with no object counts as a convertible Blueprint.
    Tree.Root->Object = nullptr;
    EXPECT_TRUE(Tree.Root->IsConvertibleBlueprint());
}

TEST_F(DependencyNodeTest, TypeNameClashesListEachOtherNodeOnce)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    DependencyNode& Root = *Tree.Root;
    Root.Object = Door.Get();
    // Root is A + Door. Same (F + Door) clashes with it because Blueprint nodes compare type names
    // only. Deep (E + Door) clashes for the same reason. Cased (A + door) differs only in case and
    // clashes with nothing.
    Root.ConversionSettings.TypePrefix = L"A";
    Root.ConversionSettings.TypeName = L"Door";
    const auto AddNamed = [&](DependencyNode& Parent, const wchar_t* Prefix, const wchar_t* Name) {
        std::shared_ptr<DependencyNode> Child = Parent.AddDependency(Engine, *Door.Get(), nullptr);
        Child->ConversionSettings.TypePrefix = Prefix;
        Child->ConversionSettings.TypeName = Name;
        return Child;
    };
    const std::shared_ptr<DependencyNode> Same = AddNamed(Root, L"F", L"Door");
    const std::shared_ptr<DependencyNode> Other = AddNamed(Root, L"A", L"Window");
    const std::shared_ptr<DependencyNode> Deep = AddNamed(*Other, L"E", L"Door");
    const std::shared_ptr<DependencyNode> Cased = AddNamed(*Other, L"A", L"door");
    // Listed under a second parent too: the walk reaches it twice. A link without a node is passed over.
    Root.Children.emplace_back(Deep, nullptr, L"");
    Root.Children.emplace_back(std::shared_ptr<DependencyNode>(), nullptr, L"");

    // Found starts out holding Other. The expected results show that the search replaces the
    // list's contents instead of adding to them.
    std::vector<std::shared_ptr<DependencyNode>> Found{Other};
    Root.FindNodesWithConflictingTypeName(Found);
    // Root never lists itself. Its clashes come in the order the walk meets them: Same under Root,
    // then Deep under Other.
    EXPECT_EQ(Found, (std::vector<std::shared_ptr<DependencyNode>>{Same, Deep}));
    Deep->FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found, (std::vector<std::shared_ptr<DependencyNode>>{Tree.Root, Same}));
    Cased->FindNodesWithConflictingTypeName(Found);
    // Cased finds no clash, and the earlier contents of Found are gone.
    EXPECT_TRUE(Found.empty());
}

// The tree's index of type names follows the host's renames and the tree's shape: a node renamed into a clash is
// found once the core has looked at it (its own search, a walk of the whole tree, the end of its visit in one), a node
// renamed out of one is never listed again, and a node added or freed is seen by the next search.
TEST_F(DependencyNodeTest, TheIndexOfTypeNamesFollowsRenamesAndTheTreesShape)
{
    DependencyNode& Root = *Tree.Root;
    Root.Object = Build.Blueprint(L"BP_Door", Build.Actor()).Get();
    Root.ConversionSettings.TypeName = L"Door";
    const auto AddNamed = [&](DependencyNode& Parent, const wchar_t* Asset, const wchar_t* Name) {
        std::shared_ptr<DependencyNode> Child =
            Parent.AddDependency(Engine, *Build.Blueprint(Asset, Build.Actor()).Get(), nullptr);
        Child->ConversionSettings.TypeName = Name;
        return Child;
    };
    const std::shared_ptr<DependencyNode> Window = AddNamed(Root, L"BP_Window", L"Window");
    const std::shared_ptr<DependencyNode> Gate = AddNamed(*Window, L"BP_Gate", L"Gate");
    const std::shared_ptr<DependencyNode> Hinge = AddNamed(Root, L"BP_Hinge", L"Hinge");
    using FLines = std::vector<std::wstring>;
    // Four distinct names give four lines with no clashes.
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door:", L"BP_Window:", L"BP_Gate:", L"BP_Hinge:"}));

    std::vector<std::shared_ptr<DependencyNode>> Found;
    Gate->ConversionSettings.TypeName = L"Door";
    // Gate's own search picks up its new name at once and finds Root. After that the index knows
    // the name, so Root finds Gate too.
    Gate->FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found, (std::vector<std::shared_ptr<DependencyNode>>{Tree.Root})) << "renamed into a clash";
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door: BP_Gate", L"BP_Window:", L"BP_Gate: BP_Door", L"BP_Hinge:"}));

    // Gate is renamed without a search of its own. Each node's search in ClashesOfEach still drops
    // the old clash.
    Gate->ConversionSettings.TypeName = L"Frame";
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door:", L"BP_Window:", L"BP_Gate:", L"BP_Hinge:"}))
        << "renamed out of the clash, and not asked since";

    // Renamed before a walk of the whole tree: nodes met before them find them too.
    Window->ConversionSettings.TypeName = L"Door";
    Hinge->ConversionSettings.TypeName = L"Door";
    // Refresh re-reads the whole tree. Root, met before Window and Hinge, therefore lists them
    // both.
    DependencyTypeNames::Refresh(Root);
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door: BP_Window BP_Hinge", L"BP_Window: BP_Door BP_Hinge", L"BP_Gate:",
                                           L"BP_Hinge: BP_Door BP_Window"}));
    // Renamed in its visit of a walk, which reads it again once the visit is done.
    Window->ConversionSettings.TypeName = L"Window";
    Gate->ConversionSettings.TypeName = L"Door";
    // Update reads Gate again after its rename. Window was renamed back to Window, so Root's
    // search lists only Gate and Hinge.
    DependencyTypeNames::Update(*Gate);
    Root.FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found, (std::vector<std::shared_ptr<DependencyNode>>{Gate, Hinge}));

    // A node added below one met early is listed in the walk's order; a node freed is gone from the index.
    Gate->ConversionSettings.TypeName = L"Gate";
    // Latch hangs below Gate, which is met before Hinge. Latch is therefore listed ahead of Hinge,
    // following the parent-first order.
    std::shared_ptr<DependencyNode> Latch = AddNamed(*Gate, L"BP_Latch", L"Door");
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door: BP_Latch BP_Hinge", L"BP_Window:", L"BP_Gate:",
                                           L"BP_Latch: BP_Door BP_Hinge", L"BP_Hinge: BP_Door BP_Latch"}));
    // With Gate's link cleared and the last outside pointer reset, Latch is freed. The next search
    // no longer lists it.
    Gate->Children.clear();
    Latch.reset();
    EXPECT_EQ(ClashesOfEach(Root), (FLines{L"BP_Door: BP_Hinge", L"BP_Window:", L"BP_Gate:", L"BP_Hinge: BP_Door"}));
}

TEST_F(DependencyNodeTest, StructAndEnumNodesAlsoCompareThePrefixedName)
{
    DependencyNode& Root = *Tree.Root;
    StandIn::StructRef Struct = Build.UserStruct(L"S_Door");
    Root.Object = Struct.Get();
    Root.ConversionSettings.TypePrefix = L"FD";
    // "FD" + "oor" and "F" + "Door" both spell FDoor. Struct and enum nodes compare these joined
    // names, not the type names alone.
    Root.ConversionSettings.TypeName = L"oor";
    const std::shared_ptr<DependencyNode> Child =
        Root.AddDependency(Engine, *std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Struct.Get()), nullptr);
    Child->ConversionSettings.TypePrefix = L"F";
    Child->ConversionSettings.TypeName = L"Door";

    std::vector<std::shared_ptr<DependencyNode>> Found;
    Root.FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found.size(), 1u) << "FD + oor is F + Door";
    Child->FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found.size(), 1u);
    // A prefix the host changes counts as a name does.
    Child->ConversionSettings.TypePrefix = L"A";
    Root.FindNodesWithConflictingTypeName(Found);
    EXPECT_TRUE(Found.empty());
    Child->ConversionSettings.TypePrefix = L"F";
    Child->FindNodesWithConflictingTypeName(Found);
    EXPECT_EQ(Found.size(), 1u);
    // With a Blueprint object the child compares type names only. Its "Door" does not match Root's
    // "oor".
    Child->Object = Build.Blueprint(L"BP_Door", Build.Actor()).Get();
    Child->FindNodesWithConflictingTypeName(Found);
    EXPECT_TRUE(Found.empty()) << "a Blueprint node compares type names only";
}

TEST(BlueprintDependenciesTest, StartsWithAnEmptyRootAndReleasesItsTree)
{
    std::weak_ptr<DependencyNode> Child;
    {
        BlueprintDependencies Tree;
        ASSERT_NE(Tree.Root, nullptr);
        EXPECT_EQ(Tree.Root->Object, nullptr);
        EXPECT_EQ(Tree.Root->DependencyType, EDependencyType::Blueprint);
        EXPECT_EQ(Tree.Root->ErrorStatus, NodeErrorStatus::Warning);
        EXPECT_FALSE(Tree.IsValid());

        // The node and the root now hold each other through Parents and Children. The child can
        // only expire if the tree cuts this cycle when it is released.
        auto Node = std::make_shared<DependencyNode>();
        Node->Parents.push_back(Tree.Root);
        Tree.Root->Children.emplace_back(Node, nullptr, L"");
        Child = Node;
    }
    EXPECT_TRUE(Child.expired()) << "parent and child hold each other; the tree breaks the cycle";
}

TEST(BlueprintDependenciesTest, MoveAssignmentReplacesTheTreeAndEmptiesTheSource)
{
    StandIn::Scenario Scene;
    StandIn::Builder Build(Scene);
    BlueprintDependencies Target;
    // Held weakly, so the check after the move can see whether Target's old root was freed.
    std::weak_ptr<DependencyNode> OldRoot = Target.Root;

    BlueprintDependencies Source;
    Source.Root->Object = Build.Blueprint(L"BP_Door", Build.Actor()).Get();
    // The Blueprints list holds the root's own object, cast to a Blueprint.
    Source.Blueprints.push_back(std::dynamic_pointer_cast<IQCW_UBlueprint>(Source.Root->Object));
    Source.Structs.push_back(std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(Build.UserStruct(L"S_Door").Get()));
    const std::shared_ptr<DependencyNode> NewRoot = Source.Root;

    // After the move, Target holds Source's root and lists. Source is left with a null Root, empty
    // lists, and reads as invalid.
    Target = std::move(Source);
    EXPECT_TRUE(OldRoot.expired());
    EXPECT_EQ(Target.Root, NewRoot);
    EXPECT_TRUE(Target.IsValid());
    EXPECT_EQ(Target.Blueprints.size(), 1u);
    EXPECT_EQ(Target.Structs.size(), 1u);
    EXPECT_EQ(Source.Root, nullptr);
    EXPECT_TRUE(Source.Blueprints.empty() && Source.Structs.empty() && Source.Enums.empty() &&
                Source.InterfaceClasses.empty());
    EXPECT_FALSE(Source.IsValid());
}

TEST_F(DependencyNodeTest, EachKindReachesItsOwnHandlerWithItsTypedObject)
{
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    const std::shared_ptr<IQCW_UObject> Use = Build.BlueprintInterface(L"BPI_Use_C").Get();
    const std::shared_ptr<IQCW_UObject> Hinge = Build.UserStruct(L"S_Hinge").Get();
    const std::shared_ptr<IQCW_UObject> Side = Build.UserEnum(L"E_Side").Get();

    // The handler that ran answers its name; the object it was given is kept.
    std::shared_ptr<IQCW_UObject> Given;
    // Records the object a handler received and returns the handler's name, so each case can check
    // both which handler ran and what it was given.
    const auto Took = [&Given](std::shared_ptr<IQCW_UObject> Object, const wchar_t* Handler) {
        Given = std::move(Object);
        return std::wstring(Handler);
    };
    const auto Visit = [&](const DependencyNode& Node) {
        Given = nullptr;
        // The handler is chosen from the node's kind and from the type its object casts to. When
        // no handler fits, the exception type named in the template argument is thrown with the
        // given message.
        return VisitByKind<QuorifyCoreImplException>(
            Node, L"No handler for this node",
            KindHandlers{
                [&](const std::shared_ptr<IQCW_UBlueprint>& Object) { return Took(Object, L"Blueprint"); },
                [&](const std::shared_ptr<IQCW_UUserDefinedStruct>& Object) { return Took(Object, L"Struct"); },
                [&](const std::shared_ptr<IQCW_UUserDefinedEnum>& Object) { return Took(Object, L"Enum"); },
                [&](const std::shared_ptr<IQCW_UClass>& Object) { return Took(Object, L"Interface"); },
            });
    };

    struct Case
    {
        EDependencyType Kind;
        std::shared_ptr<IQCW_UObject> Object;
        // The handler expected, or the error message.
        std::wstring Outcome;
    };
    const std::vector<Case> Cases{
        {EDependencyType::Blueprint, Door.Get(), L"Blueprint"},
        {EDependencyType::UserDefinedStruct, Hinge, L"Struct"},
        {EDependencyType::UserDefinedEnum, Side, L"Enum"},
        {EDependencyType::Class, Use, L"Interface"},
        {static_cast<EDependencyType>(7), Door.Get(), L"No handler for this node"},
        {EDependencyType::UserDefinedStruct, nullptr, L"No handler for this node"},
        {EDependencyType::UserDefinedEnum, Hinge, L"No handler for this node"},
        {EDependencyType::Blueprint, Door.GeneratedClass().Get(), L"No handler for this node"},
        {EDependencyType::Class, Door.Get(), L"No handler for this node"},
    };
    for (const Case& Row : Cases)
    {
        DependencyNode Node;
        Node.DependencyType = Row.Kind;
        Node.Object = Row.Object;
        // The expected text tells which case is which: the refusal message marks a refused case,
        // and any other text names the handler.
        const bool bHandled = Row.Outcome != L"No handler for this node";
        SCOPED_TRACE(testing::Message() << static_cast<int>(Row.Kind) << " " << (bHandled ? "handled" : "refused"));
        if (bHandled)
        {
            EXPECT_EQ(Visit(Node), Row.Outcome);
            EXPECT_TRUE(Given == Row.Object);
        }
        else
        {
            EXPECT_EQ(ErrorMessageOf<QuorifyCoreImplException>([&] { Visit(Node); }), Row.Outcome);
            // In a refused case no handler ran, so Given keeps the null it was set to before the
            // visit.
            EXPECT_EQ(Given, nullptr);
        }
    }
}

namespace
{
// Builds a node outside any tree and gives it a name, so that a walk's visits can be told apart.
std::shared_ptr<DependencyNode> NamedNode(const wchar_t* Name)
{
    auto Node = std::make_shared<DependencyNode>();
    Node->Name = Name;
    return Node;
}

// Links both ways, as AddDependency does: the child lists the parent, and the parent gets a link
// with no property and an empty description.
void Link(const std::shared_ptr<DependencyNode>& Parent, const std::shared_ptr<DependencyNode>& Child)
{
    Child->Parents.push_back(Parent);
    Parent->Children.emplace_back(Child, nullptr, L"");
}

// Count nodes below Root, each the only child of the one before.
void AddChain(const std::shared_ptr<DependencyNode>& Root, int Count)
{
    // Each new node is linked below the last one, which gives a chain Count levels deep under
    // Root.
    std::shared_ptr<DependencyNode> Last = Root;
    for (int Index = 0; Index < Count; ++Index)
    {
        const std::shared_ptr<DependencyNode> Next = std::make_shared<DependencyNode>();
        Link(Last, Next);
        Last = Next;
    }
}

using FTreeWalk = void (*)(DependencyNode&, const std::function<void(DependencyNode&)>&);
// The three walks share one signature. Their order here matches the order of the lists in
// Expected.
const std::vector<std::pair<const char*, FTreeWalk>> TreeWalks{
    {"children first", &ForEachNodeChildrenFirst},
    {"distinct nodes, children first", &ForEachDistinctNodeChildrenFirst},
    {"parent first", &ForEachNodeParentFirst},
};
} // namespace

// R lists A and B; A lists C; B lists C again, then D.
TEST(DependencyTreeWalkTest, EachWalkVisitsInItsOrder)
{
    BlueprintDependencies Tree;
    Tree.Root->Name = L"R";
    const std::shared_ptr<DependencyNode> A = NamedNode(L"A");
    const std::shared_ptr<DependencyNode> B = NamedNode(L"B");
    const std::shared_ptr<DependencyNode> C = NamedNode(L"C");
    const std::shared_ptr<DependencyNode> D = NamedNode(L"D");
    Link(Tree.Root, A);
    Link(Tree.Root, B);
    Link(A, C);
    Link(B, C);
    Link(B, D);
    // Children first visits C once under A and once under B, giving C A C D B R. The distinct walk
    // skips the second C. Parent first gives R A C B C D.
    const std::vector<std::wstring> Expected[] = {
        {L"C", L"A", L"C", L"D", L"B", L"R"}, {L"C", L"A", L"D", L"B", L"R"}, {L"R", L"A", L"C", L"B", L"C", L"D"}};
    for (std::size_t Index = 0; Index < TreeWalks.size(); ++Index)
    {
        SCOPED_TRACE(TreeWalks[Index].first);
        std::vector<std::wstring> Visited;
        TreeWalks[Index].second(*Tree.Root, [&](DependencyNode& Node) { Visited.push_back(Node.Name); });
        EXPECT_EQ(Visited, Expected[Index]);
    }
}

TEST(DependencyTreeWalkTest, EveryNodeOfALongChainIsVisitedAtOneStackDepth)
{
    // A chain this deep would need 20000 nested calls if a walk recursed once per level.
    constexpr int Count = 20000;
    BlueprintDependencies Tree;
    AddChain(Tree.Root, Count);
    for (const auto& [Name, Walk] : TreeWalks)
    {
        SCOPED_TRACE(Name);
        FCallDepths Depths;
        int Visited = 0;
        Walk(*Tree.Root, [&](DependencyNode&) {
            ++Visited;
            Depths.Note();
        });
        // One visit for each chain node, plus one for the root.
        EXPECT_EQ(Visited, Count + 1);
        // The spread of call depths noted at each visit stays under 1024, so the stack does not
        // grow with the depth of the node visited.
        EXPECT_LT(Depths.Spread(), 1024u);
    }
}

// Freeing a tree frees its nodes one after another, not nested; a node held from elsewhere keeps its children.
TEST(DependencyTreeWalkTest, ALongChainIsFreedOnTheStackThatAShortOneTakes)
{
    // The checks run in a child, so a stack overflow during a release ends only that child.
    QUORIFY_EXPECT_IN_CHILD([] {
        ChildChecks Checks;
        const auto FreeChain = [](int Count) {
            return [Count] {
                BlueprintDependencies Tree;
                AddChain(Tree.Root, Count);
            };
        };
        // Frees a short chain on the current stack before any stack is measured.
        FreeChain(2)();
        // A stack of 1 << 21 (2097152) bytes. Freeing a two-node chain on it measures how much
        // stack a short release uses.
        FPaintedStack Roomy(1 << 21);
        Checks.Check(Roomy.Run(FreeChain(2)), "a thread runs on a stack of its own");
        // This stack is only 2048 bytes larger than what the short chain used, yet a chain of
        // 20000 nodes has to be freed on it as well.
        FPaintedStack Tight(Roomy.Used() + 2048);
        Checks.Check(Tight.Run(FreeChain(20000)), "a thread runs on a stack of its own");

        std::shared_ptr<DependencyNode> Held;
        std::weak_ptr<DependencyNode> BelowHeld;
        {
            BlueprintDependencies Tree;
            AddChain(Tree.Root, 3);
            // Held keeps the first node below the root alive after the tree is gone. BelowHeld
            // watches the node below it.
            Held = Tree.Root->Children[0].Node;
            BelowHeld = Held->Children[0].Node;
        }
        Checks.Check(!BelowHeld.expired() && Held->Children[0].Node == BelowHeld.lock(),
                     "a node held from elsewhere keeps its children");
        // Releasing the tree cleared Held's Parents, so nothing links the held node back to the
        // root that was freed.
        Checks.Check(Held->Parents.empty(), "the freed tree's links towards its root are cut");
        Held.reset();
        // Once Held is reset, nothing else owns the node below it, and that node is freed too.
        Checks.Check(BelowHeld.expired(), "its children go with it");
        return Checks.Errors;
    });
}
