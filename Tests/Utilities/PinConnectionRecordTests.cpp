/*
 * Checks what a PinConnectionInfo records of a pin when it is constructed from it. It also checks
 * how such records and NodeConnectionContainer compare, and what a
 * NodeConnectionContainer::SplitPinInfo keeps of a split pin. The constructor's second argument
 * sets bIgnorePinType, which each recorded link end carries as well.
 */
#include "UtilitiesFixture.h"

#include "Utilities/PinLinkRecords.h"

#include <variant>

using namespace Quorify;
using StandIn::PinTypes;

namespace
{
class PinConnectionRecordTest : public UtilitiesFixture
{
protected:
    PinConnectionRecordTest()
    {
        Graph = std::make_unique<StandIn::GraphRef>(Build.Blueprint(L"BP_Door", Build.Actor()).EventGraph());
    }

    std::unique_ptr<StandIn::GraphRef> Graph;
};

TEST_F(PinConnectionRecordTest, RecordsNamesLinksAndTypesOfAPin)
{
    StandIn::NodeRef Open = Graph->Node(L"Open");
    StandIn::NodeRef Log = Graph->Node(L"Log");
    StandIn::NodeRef Sound = Graph->Node(L"Sound");
    StandIn::PinRef Then = Open.Out(L"then", PinTypes::Exec(), L"Then");
    // Then gets two link ends; the first has a display name that differs from its pin name.
    Then.LinkTo(Log.In(L"execute", PinTypes::Exec(), L"Run")).LinkTo(Sound.In(L"execute", PinTypes::Exec()));

    // Direction is 1 for this output pin, and 0 for the input pin at the far end checked below.
    const PinConnectionInfo Record(*Then.Get(), false);

    EXPECT_EQ(Record.PinName, QRFY_FString(L"then"));
    EXPECT_EQ(Record.PinFriendlyName, QRFY_FString(L"Then"));
    EXPECT_TRUE(Record.OwningNode->Equals(*Open.Get()));
    EXPECT_TRUE(Record.Pin->Equals(Then.Get()));
    EXPECT_EQ(Record.Direction, 1);
    EXPECT_FALSE(Record.bIgnorePinType);
    // Link ends are kept in the order the links were made: Log first, then Sound.
    ASSERT_EQ(Record.LinkedTo.Num(), 2);
    EXPECT_EQ(Record.LinkedTo[0].PinName, QRFY_FString(L"execute"));
    // The display name of the far end, not its plain name.
    EXPECT_EQ(Record.LinkedTo[0].PinDisplayName, QRFY_FString(L"Run"));
    EXPECT_TRUE(Record.LinkedTo[0].OwningNode->Equals(*Log.Get()));
    EXPECT_TRUE(Record.LinkedTo[1].OwningNode->Equals(*Sound.Get()));
    EXPECT_EQ(Record.LinkedTo[1].Direction, 0);
    EXPECT_FALSE(Record.LinkedTo[1].bIgnorePinType);
    // Every stored type handle is retained once: the pin's own and each far end's.
    EXPECT_EQ(Then.Record()->Type->RetainCount, 1);
    EXPECT_EQ(PinOf(Log, L"execute")->Type->RetainCount, 1);
    EXPECT_EQ(PinOf(Sound, L"execute")->Type->RetainCount, 1);
}

TEST_F(PinConnectionRecordTest, DefaultValueIsTheObjectThenTheTextDefaultThenThePlainDefault)
{
    const std::shared_ptr<StandIn::EngineObject> Mesh = Build.Package(L"/Game/Meshes/SM_Door").Record();
    StandIn::NodeRef Node = Graph->Node(L"Spawn");
    // Both has an object and a text default, and the record keeps the object as variant
    // alternative 1; text and plain defaults go into alternative 0 as a string.
    Node.In(L"Both", PinTypes::Of(L"object")).DefaultObject(Mesh).TextDefault(L"Text");
    Node.In(L"Text", PinTypes::Of(L"text")).TextDefault(L"Hello").Default(L"Plain");
    Node.In(L"Plain", PinTypes::Of(L"int")).Default(L"42");
    Node.In(L"Empty", PinTypes::Of(L"int"));

    const PinConnectionInfo Both(*Node.Pin(L"Both").Get(), false);
    ASSERT_EQ(Both.DefaultValue.index(), 1u);
    EXPECT_TRUE(std::get<1>(Both.DefaultValue)->Equals(*StandIn::Wrap(Mesh)));
    EXPECT_FALSE(Both.bDefaultValueIsText);

    // Text holds both a text and a plain default, and the text one wins, flagged by
    // bDefaultValueIsText; a pin with no default records an empty string.
    const struct
    {
        const wchar_t* Pin;
        const wchar_t* Text;
        bool bIsText;
    } Cases[] = {{L"Text", L"Hello", true}, {L"Plain", L"42", false}, {L"Empty", L"", false}};
    for (const auto& Case : Cases)
    {
        const PinConnectionInfo Record(*Node.Pin(Case.Pin).Get(), false);
        ASSERT_EQ(Record.DefaultValue.index(), 0u) << Case.Pin;
        EXPECT_EQ(std::get<0>(Record.DefaultValue), QRFY_FString(Case.Text)) << Case.Pin;
        EXPECT_EQ(Record.bDefaultValueIsText, Case.bIsText) << Case.Pin;
    }
}

TEST_F(PinConnectionRecordTest, APinNeedsANameOrAFriendlyName)
{
    StandIn::NodeRef Node = Graph->Node(L"Node");
    // A pin with an empty name, a friendly name and no type is still recorded when its type is
    // ignored.
    const PinConnectionInfo FriendlyOnly(*Node.In(L"", nullptr, L"Target").Get(), true);
    EXPECT_TRUE(FriendlyOnly.PinName.IsEmpty());
    EXPECT_EQ(FriendlyOnly.PinFriendlyName, QRFY_FString(L"Target"));

    // With neither name the constructor throws, so Add never runs and the array stays empty.
    const std::shared_ptr<IQCW_UEdGraphPin> Nameless = Node.Out(L"").Get();
    QRFY_TArray<PinConnectionInfo> Records;
    EXPECT_EQ(ErrorMessageOf<BlueprintGraphUtilitiesException>([&] { Records.Add(PinConnectionInfo(*Nameless, true)); }),
              L"Pin connection needs a non-empty name");
    EXPECT_EQ(Records.Num(), 0);
}

TEST_F(PinConnectionRecordTest, EqualityIgnoresDefaultsAndTypesButLinkEndsCompareTypeHandles)
{
    StandIn::NodeRef Node = Graph->Node(L"Node");
    StandIn::NodeRef Other = Graph->Node(L"Other");
    StandIn::PinRef Value = Node.In(L"Value", PinTypes::Of(L"int"));
    Value.LinkTo(Other.Out(L"Result", PinTypes::Of(L"int")));

    // Before is taken before the default is set; Later differs from it in default, type and ignore
    // flag, yet still compares equal.
    const PinConnectionInfo Before(*Value.Get(), false);
    Value.Default(L"7");
    PinConnectionInfo Later(*Value.Get(), false);
    Later.PinType = Other.Pin(L"Result").Get()->GetPinType();
    Later.bIgnorePinType = true;
    EXPECT_TRUE(Before == Later);
    // The link ends carry the record's ignore flag and are compared with it.
    EXPECT_FALSE(Before == PinConnectionInfo(*Value.Get(), true));

    // A link end compares its PinType handle by identity: the handle Result hands out again
    // compares equal, while Value's handle to an equal type does not.
    LinkedToPinInfo Link = Before.LinkedTo[0];
    Link.PinType = Other.Pin(L"Result").Get()->GetPinType();
    EXPECT_TRUE(Link == Before.LinkedTo[0]) << "the pin hands out one type handle";
    Link.PinType = Value.Get()->GetPinType();
    EXPECT_FALSE(Link == Before.LinkedTo[0]) << "an equal type behind another handle";

    // Another pin of the same name on the same node is another record.
    EXPECT_FALSE(PinConnectionInfo(*Node.In(L"Value", PinTypes::Of(L"int")).Get(), false) == Before);

    // Containers compare by node only.
    NodeConnectionContainer WithRecords(*Node.Get());
    // Adding records to one container does not change how it compares.
    WithRecords.Pins.Add(Before);
    EXPECT_TRUE(NodeConnectionContainer(*Node.Get()) == WithRecords);
    EXPECT_FALSE(NodeConnectionContainer(*Other.Get()) == WithRecords);
}

TEST_F(PinConnectionRecordTest, ASplitPinRecordsOnlyItsSplitSubPins)
{
    // S_Door nests S_Hinge, so the Nested pin can be split at two depths while Flat splits only
    // once.
    StandIn::StructRef Hinge = Build.UserStruct(L"S_Hinge");
    Hinge.Property(StandIn::EPropertyKind::Float, L"Angle");
    StandIn::StructRef Door = Build.UserStruct(L"S_Door");
    Door.Property(StandIn::EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Door.Property(StandIn::EPropertyKind::Float, L"Width");

    StandIn::NodeRef Node = Graph->Node(L"Make");
    StandIn::PinRef Flat = Node.Out(L"Flat", PinTypes::Of(L"struct", Hinge.Record())).Split();
    StandIn::PinRef Nested = Node.Out(L"Nested", PinTypes::Of(L"struct", Door.Record())).Split();
    Nested.Sub(L"Hinge").Split();

    // A split pin's record has bIgnorePinType set; Flat's sub-pin Angle is not split, so it adds
    // no sub entry.
    const NodeConnectionContainer::SplitPinInfo FlatInfo(*Flat.Get());
    EXPECT_TRUE(FlatInfo.Pin->Equals(Flat.Get()));
    EXPECT_TRUE(FlatInfo.PinInfo.bIgnorePinType);
    EXPECT_EQ(FlatInfo.SubSplitPins.Num(), 0);

    // Of Nested's sub-pins Hinge and Width, only the split Hinge is kept, and its Angle sub-pin is
    // not split, so nothing nests below it.
    const NodeConnectionContainer::SplitPinInfo NestedInfo(*Nested.Get());
    ASSERT_EQ(NestedInfo.SubSplitPins.Num(), 1);
    EXPECT_TRUE(NestedInfo.SubSplitPins[0].Pin->Equals(Nested.Sub(L"Hinge").Get()));
    EXPECT_EQ(NestedInfo.SubSplitPins[0].SubSplitPins.Num(), 0);
}
} // namespace
