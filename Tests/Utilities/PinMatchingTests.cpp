/*
 * Checks how BlueprintGraphUtilities::FindMatchingPin picks a pin of a node for a wanted name,
 * direction, type and filter. It also checks how ArePinTypesEqual compares two pin types part by
 * part, and how a PinConnectionInfo record finds its pin again after the node is rebuilt or
 * destroyed. The fixture builds one Blueprint with an event graph and a node named Node, and each
 * test adds pins to that node or to further nodes. Match reduces the found pin to its name and
 * direction, so tables of cases can be compared as text. The test that relies on a converted type
 * name publishes the fixture's manager first.
 */
#include "UtilitiesFixture.h"

#include "Contexts/ContextHelpers.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/PinConnectionInfo.h"

#include <functional>

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
// Gives every test the same Blueprint, event graph and empty node to add pins to.
class PinMatchingTest : public UtilitiesFixture
{
protected:
    // Each field is built from the one before it, so the field order below must stay Blueprint,
    // Graph, Node.
    PinMatchingTest()
        : Blueprint(Build.Blueprint(L"BP_Door", Build.Actor())), Graph(Blueprint.EventGraph()),
          Node(Graph.Node(L"Node"))
    {
    }

    // The name of the pin of Node that matches Wanted, or "(none)".
    std::wstring Match(const std::wstring& Wanted, int32_t Direction = 2, bool bIgnorePinType = true,
                       std::shared_ptr<IQCW_FEdGraphPinType> Type = nullptr,
                       BlueprintGraphUtilities::FPinFilter Filter = nullptr)
    {
        // Direction comes after the type. As the tests show, 0 limits the search to inputs, 1 to
        // outputs, and 2 allows either; the final argument is false in every call here.
        const std::shared_ptr<IQCW_UEdGraphPin> Found = BlueprintGraphUtilities::FindMatchingPin(
            Node.Get(), QRFY_FString(Wanted), bIgnorePinType, std::move(Type), Direction, std::move(Filter), false);
        // A direction of 1 is written as " out" and any other as " in", so a pin with an empty
        // name comes back as just " in".
        return Found ? Found->GetPinName() + (Found->GetDirection() == 1 ? L" out" : L" in") : L"(none)";
    }

    // 32 hexadecimal characters, the length of the GUID part of a member name; the cases use it
    // whole or cut to 26 characters.
    static std::wstring Guid() { return L"0123456789ABCDEF0123456789ABCDEF"; }

    StandIn::BlueprintRef Blueprint;
    StandIn::GraphRef Graph;
    StandIn::NodeRef Node;
};

// The limit is half the wanted length: for the seven letters of Counter it is 3.5. Cxxxter differs
// in three places and is accepted; Cyyyyer differs from Cxxxter in four and is rejected.
TEST_F(PinMatchingTest, NamesMatchByDistanceWithinHalfTheWantedLength)
{
    Node.In(L"Cxxxter");
    Node.In(L"Health");
    Node.In(L"Target");
    const struct
    {
        std::wstring Wanted;
        const wchar_t* Expected;
    } Cases[] = {
        {L"Health", L"Health in"},
        // A member name with its number and GUID is compared without them; 33 characters are compared as they are.
        {L"Health_12_" + Guid(), L"Health in"},
        {L"Target_" + Guid().substr(0, 26), L"(none)"},
        // Three of seven characters apart are accepted, four are not.
        {L"Counter", L"Cxxxter in"},
        {L"Cyyyyer", L"(none)"},
        // A recorded duplicate name is tried again without its duplicate part.
        {L"Target_DUPLICATE_3", L"Target in"},
        // An empty name accepts only an empty one.
        {L"", L"(none)"},
    };
    // The wanted name is streamed as the failure text so a failing row names itself.
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Match(Case.Wanted), Case.Expected) << Case.Wanted;
    }
    // Once a pin with an empty name exists, an empty wanted name finds it.
    Node.In(L"");
    EXPECT_EQ(Match(L""), L" in");

    // A live duplicate name is tried again with its duplicate part cut off.
    Node = Graph.Node(L"Other");
    // Node was replaced by a fresh node, so the pins added earlier cannot compete with this one.
    Node.In(L"Amount_DUPLICATE_2");
    EXPECT_EQ(Match(L"Amount"), L"Amount_DUPLICATE_2 in");
}

// Trashed and orphaned pins are left out even when their names match exactly.
TEST_F(PinMatchingTest, TheFirstOfEquallyClosePinsWinsAndDirectionAndStateFilter)
{
    Node.Out(L"Valuex");
    Node.In(L"Valuey");
    Node.In(L"Trashed");
    // Marks the pin trashed on its record, after it was added as a normal input.
    Node.Record()->FindPin(L"Trashed")->bTrashed = true;
    Node.In(L"Orphan").Orphaned();

    // Valuex and Valuey are each one character from Value; with both directions allowed, the first
    // one added, the output, wins.
    EXPECT_EQ(Match(L"Value"), L"Valuex out");
    EXPECT_EQ(Match(L"Value", 0), L"Valuey in");
    EXPECT_EQ(Match(L"Value", 1), L"Valuex out");
    EXPECT_EQ(Match(L"Trashed"), L"(none)");
    EXPECT_EQ(Match(L"Orphan"), L"(none)");
    // The filter rejects outputs, so even with both directions allowed only the input is left.
    EXPECT_EQ(Match(L"Value", 2, true, nullptr, [](const IQCW_UEdGraphPin& Pin) { return Pin.GetDirection() == 0; }),
              L"Valuey in");
}

// With types compared, a pin fits when its type equals the wanted one, is a wildcard, or is an
// object class related as the existing comment describes.
TEST_F(PinMatchingTest, PinTypesMustFitUnlessIgnored)
{
    const StandIn::StructRef UserPoint = Build.UserStruct(L"S_Point");
    const StandIn::StructRef NativePoint = Build.NativeStruct(L"Point");
    const StandIn::ClassRef Pawn = Build.NativeClass(L"Pawn", Build.Actor());
    StandIn::NodeRef Recorded = Graph.Node(L"Recorded");
    const std::shared_ptr<IQCW_FEdGraphPinType> UserPointType =
        Recorded.In(L"Point", PinTypes::Of(L"struct", UserPoint.Record())).Get()->GetPinType();
    const std::shared_ptr<IQCW_FEdGraphPinType> ActorType =
        Recorded.Out(L"Actor", PinTypes::Of(L"object", Build.Actor().Record())).Get()->GetPinType();
    const std::shared_ptr<IQCW_FEdGraphPinType> PawnType =
        Recorded.Out(L"Pawn", PinTypes::Of(L"object", Pawn.Record())).Get()->GetPinType();

    Node.In(L"Point", PinTypes::Of(L"struct", NativePoint.Record()));
    // While the type is ignored, a native-struct pin matches a wanted user-struct type by name
    // alone.
    EXPECT_EQ(Match(L"Point", 0, true, UserPointType), L"Point in");
    // Once types are compared, the user and native structs differ and nothing is found.
    EXPECT_EQ(Match(L"Point", 0, false, UserPointType), L"(none)");

    Node.In(L"Any", PinTypes::Of(L"wildcard"));
    // A wildcard pin takes the user struct type even when types are compared.
    EXPECT_EQ(Match(L"Any", 0, false, UserPointType), L"Any in");

    // Object pins: an input may now take a parent class, an output may now give a child class.
    Node.In(L"Target", PinTypes::Of(L"object", Pawn.Record()));
    Node.Out(L"Result", PinTypes::Of(L"object", Build.Actor().Record()));
    EXPECT_EQ(Match(L"Target", 0, false, ActorType), L"Target in");
    EXPECT_EQ(Match(L"Target", 0, false, PawnType), L"Target in");
    // Direction 1 restricts the search to outputs, so only Result is a candidate.
    EXPECT_EQ(Match(L"Result", 1, false, PawnType), L"Result out");
    EXPECT_EQ(Match(L"Result", 1, false, ActorType), L"Result out");
}

TEST_F(PinMatchingTest, AStructPinOfABreakOrMakeNodeIsFoundByTheNativeStructsName)
{
    // Publishes the fixture's manager as the run's, so the type name registered next is the one in
    // use.
    PublishManager();
    const StandIn::StructRef UserPoint = Build.UserStruct(L"S_Point");
    const StandIn::StructRef NativePoint = Build.NativeStruct(L"DoorPoint");
    // Registers FDoorPoint as the converted name of the user struct's C++ type name.
    Manager.AddQuorifiedTypeName(ContextHelpers::GetCppTypeName(UserPoint.Get(), 1, false), QRFY_FString(L"FDoorPoint"));
    // The struct pin is the input of a break node and the output of a make node; a set-fields node is no make node.
    const struct
    {
        StandIn::ENodeKind Kind;
        int32_t Direction;
        const wchar_t* Expected;
    } Rows[] = {{StandIn::ENodeKind::BreakStruct, 0, L"DoorPoint"},
                {StandIn::ENodeKind::BreakStruct, 1, L"(none)"},
                {StandIn::ENodeKind::MakeStruct, 1, L"DoorPoint"},
                {StandIn::ENodeKind::MakeStruct, 0, L"(none)"},
                {StandIn::ENodeKind::SetFieldsInStruct, 1, L"(none)"},
                {StandIn::ENodeKind::Generic, 0, L"(none)"}};
    for (const auto& Row : Rows)
    {
        // Each row gets a new node of its kind, with the S_Point pin on the side the row names.
        StandIn::NodeRef Struct = Graph.Node(L"Struct", Row.Kind);
        const std::shared_ptr<StandIn::PinTypeRecord> UserType = PinTypes::Of(L"struct", UserPoint);
        const StandIn::PinRef Old =
            Row.Direction == 0 ? Struct.In(L"S_Point", UserType) : Struct.Out(L"S_Point", UserType);
        // The record is taken while the pin is still named S_Point with the user type, before the
        // node is rewritten.
        const PinConnectionInfo Record(*Old.Get(), true);
        // Renaming the first definition entry and giving it the native type, then reconstructing,
        // replaces the S_Point pin with a DoorPoint pin, which the record must now find.
        Struct.Record()->Definition[0].Name = L"DoorPoint";
        Struct.Record()->Definition[0].Type = PinTypes::Of(L"struct", NativePoint);
        Struct.Get()->ReconstructNode();

        const std::shared_ptr<IQCW_UEdGraphPin> Found = Record.FindPin();
        // Kind and direction are streamed so a failing row can be identified.
        EXPECT_EQ(Found ? Found->GetPinName() : L"(none)", Row.Expected)
            << static_cast<int>(Row.Kind) << " " << Row.Direction;
    }
}

TEST_F(PinMatchingTest, PinTypesAreEqualInEveryPart)
{
    const StandIn::StructRef Point = Build.UserStruct(L"S_Point");
    const StandIn::StructRef Other = Build.UserStruct(L"S_Other");
    using FChange = std::function<void(StandIn::PinTypeRecord&)>;
    // Leaves the type as built, so a row that uses Same on both sides compares two identical
    // types.
    const FChange Same = [](StandIn::PinTypeRecord&) {};
    const struct
    {
        const char* Part;
        FChange First;
        FChange Second;
        bool bEqual;
    } Rows[] = {
        {"nothing", Same, Same, true},
        {"category", Same, [](StandIn::PinTypeRecord& Type) { Type.Category = L"object"; }, false},
        {"sub-category", Same, [](StandIn::PinTypeRecord& Type) { Type.SubCategory = L"self"; }, false},
        {"object", Same, [&](StandIn::PinTypeRecord& Type) { Type.SubCategoryObject = Other.Record(); }, false},
        {"object only second", [](StandIn::PinTypeRecord& Type) { Type.SubCategoryObject.reset(); }, Same, false},
        {"object only first", Same, [](StandIn::PinTypeRecord& Type) { Type.SubCategoryObject.reset(); }, false},
        {"no objects", [](StandIn::PinTypeRecord& Type) { Type.SubCategoryObject.reset(); },
         [](StandIn::PinTypeRecord& Type) { Type.SubCategoryObject.reset(); }, true},
        {"value type", Same, [&](StandIn::PinTypeRecord& Type) { Type.ValueTypeObject = Other.Record(); }, false},
        {"flag", Same, [](StandIn::PinTypeRecord& Type) { Type.bFlag = true; }, false},
        {"kind", Same, [](StandIn::PinTypeRecord& Type) { Type.Kind = 3; }, false},
        {"member", Same, [](StandIn::PinTypeRecord& Type) { Type.MemberName = L"OnOpened"; }, false},
    };
    for (const auto& Row : Rows)
    {
        // Builds a new input on Node with a struct type of Point whose value type is also Point,
        // then applies one side's change. Each comparison therefore differs in at most the parts
        // the row changed.
        const auto TypeOf = [&](const wchar_t* Name, const FChange& Change) {
            std::shared_ptr<StandIn::PinTypeRecord> Type = PinTypes::Of(L"struct", Point);
            Type->ValueTypeObject = Point.Record();
            Change(*Type);
            return Node.In(Name, Type).Get()->GetPinType();
        };
        // The row's part name is streamed, so a failure shows which part of the type was compared
        // wrongly.
        EXPECT_EQ(BlueprintGraphUtilities::ArePinTypesEqual(*TypeOf(L"A", Row.First), *TypeOf(L"B", Row.Second)),
                  Row.bEqual)
            << Row.Part;
    }
}

TEST_F(PinMatchingTest, ANodeThatIsGoneHasNoPins)
{
    StandIn::PinRef Pin = Node.In(L"Value");
    const PinConnectionInfo Record(*Pin.Get(), true);
    // The record finds its pin while the node exists.
    ASSERT_TRUE(Record.FindPin());
    Node.Get()->DestroyNode();
    // After the node is destroyed, the same record finds no pin.
    EXPECT_FALSE(Record.FindPin());
    // A null node gives a null pin.
    EXPECT_FALSE(BlueprintGraphUtilities::FindMatchingPin(nullptr, QRFY_FString(L"Value"), true, nullptr, 2, nullptr,
                                                          false));
}
} // namespace
