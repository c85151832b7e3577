// Whole runs where a descendant of a converted Blueprint already declares a member under the C++ name the conversion
// would give one of the converted Blueprint's members: BP_Door's "Door State", "Open Door", "On Opened" and
// "bndEvt__Knocker_OnClicked" (C++ DoorState, OpenDoor, OnOpened, bndEvt__Knocker_OnClicked, which the engine's names,
// ignoring case, take for BndEvt__Knocker_OnClicked) against a child's or a grandchild's own member of that name,
// whatever declares it in the descendant's class (a variable, a function graph, a dispatcher, a custom event, a
// component-bound event, a component, a timeline), the descendant left out of the run or converted with the door.
// Every reference and value stays with its own member.
#include "Run/RunFixture.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Objects/Types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using Texts = std::vector<std::wstring>;

enum class EMember
{
    Variable,
    Function,
    Dispatcher,
    CustomEvent,
    ComponentBoundEvent,
    Component,
    Timeline,
};
enum class EDescendant
{
    LeftOutChild,
    LeftOutGrandchild,
    ConvertedChild,
    ConvertedGrandchild,
};
struct FClashCase
{
    const char* Name;
    EMember Member;
    EDescendant Descendant;
};

class FamilyNameClashRunTest : public RunFixture, public testing::WithParamInterface<FClashCase>
{
protected:
    FamilyNameClashRunTest()
    {
        Door = Build.Blueprint(L"BP_Door", Pawn);
        StandIn::ClassRef DoorClass = Door.GeneratedClass();
        DoorState = Door.Variable(EPropertyKind::Float, L"Door State", L"1.000000").Flags(PropertyFlags::Edit);
        OpenDoor = DoorClass.Function(L"Open Door");
        Door.FunctionGraph(OpenDoor);
        OnOpened = Door.Variable(EPropertyKind::MulticastDelegate, L"On Opened")
                       .Of(DoorClass.Function(L"On Opened__DelegateSignature"));
        // Named as the engine, which ignores case, names a child's component-bound event.
        Knock = DoorClass.Function(L"bndEvt__Knocker_OnClicked");
        Door.FunctionGraph(Knock);
        FrontDoor = Build.Blueprint(L"BP_FrontDoor", DoorClass);
        InnerDoor = Build.Blueprint(L"BP_InnerDoor", FrontDoor.GeneratedClass());
        Scene.Editor.OnCompiled = [this] { DeclareWhatTheCodeDeclares(); };
    }

    bool Grandchild() const
    {
        return GetParam().Descendant == EDescendant::LeftOutGrandchild ||
               GetParam().Descendant == EDescendant::ConvertedGrandchild;
    }
    bool ConvertsDescendant() const
    {
        return GetParam().Descendant == EDescendant::ConvertedChild ||
               GetParam().Descendant == EDescendant::ConvertedGrandchild;
    }
    StandIn::BlueprintRef& Descendant() { return Grandchild() ? InnerDoor : FrontDoor; }

    // The descendant's own member of the door's member's C++ name, and a node of each on the descendant's graph.
    void GiveTheDescendantItsOwnMember()
    {
        StandIn::BlueprintRef& Own = Descendant();
        StandIn::ClassRef OwnClass = Own.GeneratedClass();
        StandIn::GraphRef Events = Own.EventGraph();
        const auto InheritedState = [&] {
            std::shared_ptr<StandIn::MemberReferenceRecord> Inherited = StandIn::MakeMemberReference(L"Door State");
            Inherited->bSelfContext = true;
            Inherited->MemberName = L"Door State";
            return Events.VariableNode(L"GetInherited", false, Inherited).Record();
        };
        switch (GetParam().Member)
        {
        case EMember::Variable:
            OwnState = Own.Variable(EPropertyKind::Float, L"DoorState", L"2.000000").Flags(PropertyFlags::Edit);
            InheritedNode = InheritedState();
            OwnNode = Events.VariableGet(L"DoorState").Record();
            break;
        case EMember::Function:
        {
            StandIn::FunctionRef Function = OwnClass.Function(L"OpenDoor");
            Own.FunctionGraph(Function);
            InheritedNode = Events.Call(L"CallInherited", OpenDoor).SelfContext().Record();
            OwnNode = Events.Call(L"CallOwn", Function).Record();
            break;
        }
        case EMember::Dispatcher:
        {
            const StandIn::PropertyRef Own =
                Descendant().Variable(EPropertyKind::MulticastDelegate, L"OnOpened")
                    .Of(OwnClass.Function(L"OnOpened__DelegateSignature"));
            InheritedNode = Events.CallDelegate(OnOpened).Record();
            OwnNode = Events.CallDelegate(Own).Record();
            break;
        }
        case EMember::CustomEvent:
        {
            // The fault: the event's function, which the class declares for the event graph's node, was not seen.
            StandIn::FunctionRef Function = OwnClass.Function(L"OpenDoor");
            Events.CustomEvent(L"OpenDoor");
            InheritedNode = Events.Call(L"CallInherited", OpenDoor).SelfContext().Record();
            OwnNode = Events.Call(L"CallOwn", Function).Record();
            break;
        }
        case EMember::ComponentBoundEvent:
        {
            const StandIn::ClassRef Button = Build.NativeClass(L"KnockerComponent", Build.SceneComponent(), L"Engine");
            Own.Component(L"Knocker", Button);
            StandIn::FunctionRef Function = OwnClass.Function(L"BndEvt__Knocker_OnClicked");
            Events.ComponentBoundEvent(L"Knocker", L"OnClicked", L"BndEvt__Knocker_OnClicked");
            InheritedNode = Events.Call(L"CallInherited", Knock).SelfContext().Record();
            OwnNode = Events.Call(L"CallOwn", Function).Record();
            break;
        }
        case EMember::Component:
            Own.Component(L"DoorState", Build.SceneComponent());
            InheritedNode = InheritedState();
            OwnNode = Events.VariableGet(L"DoorState").Record();
            break;
        case EMember::Timeline:
            Own.Timeline(L"DoorState");
            InheritedNode = InheritedState();
            OwnNode = Events.VariableGet(L"DoorState").Record();
            break;
        }
    }

    // How the node of a member of this kind names it: as a variable, a function or a dispatcher.
    static EMember NodeKindOf(EMember Member)
    {
        switch (Member)
        {
        case EMember::Function:
        case EMember::CustomEvent:
        case EMember::ComponentBoundEvent:
            return EMember::Function;
        case EMember::Dispatcher:
            return EMember::Dispatcher;
        case EMember::Variable:
        case EMember::Component:
        case EMember::Timeline:
            break;
        }
        return EMember::Variable;
    }

    // What the compile of the generated code gives the editor: per generated header, a native class deriving from the
    // native class of its parent, with a member per UPROPERTY and a function per UFUNCTION the header declares.
    void DeclareWhatTheCodeDeclares()
    {
        std::vector<std::pair<std::wstring, std::wstring>> Chain = {{L"Door", L""}};
        if (ConvertsDescendant())
        {
            Chain.push_back({L"FrontDoor", L"Door"});
            if (Grandchild())
            {
                Chain.push_back({L"InnerDoor", L"FrontDoor"});
            }
        }
        std::map<std::wstring, StandIn::ClassRef> Made;
        for (const auto& [Name, Parent] : Chain)
        {
            StandIn::ClassRef Native =
                Build.NativeClass(Name, Parent.empty() ? Pawn : Made.at(Parent), L"Sample").Prefix(L"A");
            std::ifstream File(Scene.Project.SourceDir() / "Sample" / "Public" / (WideToUtf8(Name) + ".h"));
            std::stringstream Text;
            Text << File.rdbuf();
            const std::string Code = Text.str();
            static const std::regex Property(R"(UPROPERTY\([^\n]*\)\n\s*([\w<>]+) (\w+)[ ;=])");
            static const std::regex Function(R"(UFUNCTION\([^\n]*\)\n\s*\w+ (\w+)\()");
            for (std::sregex_iterator At(Code.begin(), Code.end(), Property), End; At != End; ++At)
            {
                const std::wstring Member = Utf8ToWide((*At)[2].str());
                if ((*At)[1].str() == "float")
                {
                    Native.Property(EPropertyKind::Float, Member).Flags(PropertyFlags::Edit);
                }
                else if ((*At)[1].str().starts_with("TObjectPtr<"))
                {
                    Native.Property(EPropertyKind::Object, Member).Of(Build.SceneComponent());
                }
                else
                {
                    Native.Property(EPropertyKind::MulticastDelegate, Member)
                        .Of(Native.Function(Member + L"__DelegateSignature"));
                }
            }
            for (std::sregex_iterator At(Code.begin(), Code.end(), Function), End; At != End; ++At)
            {
                Native.Function(Utf8ToWide((*At)[1].str()));
            }
            Made.emplace(Name, Native);
        }
    }

    // What the node reaches as the editor resolves it: "Class::Member".
    static std::wstring Reached(const std::shared_ptr<StandIn::NodeRecord>& Node, EMember Member)
    {
        const std::shared_ptr<IQCW_UObject> Wrapped = StandIn::Wrap(Node);
        const auto OfProperty = [](const std::shared_ptr<IQCW_FProperty>& Property) {
            const StandIn::PropertyRecord* Record = Property ? StandIn::PropertyRecordOf(*Property) : nullptr;
            const std::shared_ptr<StandIn::StructRecord> Owner = Record ? Record->Owner.lock() : nullptr;
            return Owner ? Owner->Name + L"::" + Record->Name : std::wstring(L"nothing");
        };
        switch (Member)
        {
        case EMember::Variable:
            return OfProperty(std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(Wrapped)->GetPropertyForVariable());
        case EMember::Function:
        {
            const std::shared_ptr<IQCW_UFunction> Function =
                std::dynamic_pointer_cast<IQCW_UK2Node_CallFunction>(Wrapped)->GetTargetFunction();
            return Function ? Function->GetOuter()->GetName() + L"::" + Function->GetName() : L"nothing";
        }
        case EMember::Dispatcher:
            return OfProperty(std::dynamic_pointer_cast<IQCW_UK2Node_BaseMCDelegate>(Wrapped)->GetDelegateProperty());
        default:
            return L"";
        }
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef FrontDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef InnerDoor{Scene.Objects, nullptr};
    StandIn::PropertyRef DoorState{Scene.Objects, nullptr};
    StandIn::PropertyRef OwnState{Scene.Objects, nullptr};
    StandIn::PropertyRef OnOpened{Scene.Objects, nullptr};
    StandIn::FunctionRef OpenDoor{Scene.Objects, nullptr};
    StandIn::FunctionRef Knock{Scene.Objects, nullptr};
    std::shared_ptr<StandIn::NodeRecord> InheritedNode;
    std::shared_ptr<StandIn::NodeRecord> OwnNode;
};

TEST_P(FamilyNameClashRunTest, EveryReferenceAndValueStaysWithItsOwnMember)
{
    GiveTheDescendantItsOwnMember();
    // A placed descendant holds a value in the door's variable and another in its own.
    StandIn::InstanceBuilder Instances(Scene);
    StandIn::InstanceRef Placed =
        Instances.ActorIn(StandIn::AssetBuilder(Scene).World(L"Hall"), L"Placed", Descendant().GeneratedClass());
    Placed.Set(DoorState, L"4.000000");
    if (GetParam().Member == EMember::Variable)
    {
        Placed.Set(OwnState, L"5.000000");
    }

    ASSERT_TRUE(Collect(ConvertsDescendant() ? Descendant().Get() : Door.Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();
    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    // The door's member is named apart, and the run says so.
    const EMember Kind = NodeKindOf(GetParam().Member);
    const std::wstring Clashing = GetParam().Member == EMember::ComponentBoundEvent ? L"bndEvt__Knocker_OnClicked"
                                  : Kind == EMember::Variable                       ? L"DoorState"
                                  : Kind == EMember::Function                       ? L"OpenDoor"
                                                                                    : L"OnOpened";
    const auto Rename = std::find_if(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Each) {
        return Each.PreviousName == Clashing && Each.OwnerTypeName == L"ADoor";
    });
    ASSERT_NE(Rename, R.Renames.end());
    const std::wstring Apart = Rename->NewName;
    EXPECT_NE(Apart, Clashing);
    // The descendant's node of the door's member reaches the door's native member; its node of its own member its
    // own, in its Blueprint or, converted, in its native class (where the conversion may name it apart in turn). A
    // timeline stays with its Blueprint.
    const bool bStaysInBlueprint = !ConvertsDescendant() || GetParam().Member == EMember::Timeline;
    const std::wstring OwnClass = !bStaysInBlueprint ? (Grandchild() ? L"InnerDoor" : L"FrontDoor")
                                                     : (Grandchild() ? L"BP_InnerDoor_C" : L"BP_FrontDoor_C");
    EXPECT_EQ(Reached(InheritedNode, Kind), L"Door::" + Apart);
    const std::wstring OwnReached = Reached(OwnNode, Kind);
    ASSERT_TRUE(OwnReached.starts_with(OwnClass + L"::")) << WideToUtf8(OwnReached);
    const std::wstring OwnMember = OwnReached.substr(OwnClass.size() + 2);
    EXPECT_NE(OwnMember, Apart);
    if (bStaysInBlueprint)
    {
        EXPECT_EQ(OwnMember,
                  GetParam().Member == EMember::ComponentBoundEvent ? L"BndEvt__Knocker_OnClicked" : Clashing);
    }
    // A converted descendant's member that its native class names apart in turn is reported as the door's is.
    else if (OwnMember != Clashing)
    {
        const std::wstring OwnType = L"A" + OwnClass;
        EXPECT_TRUE(std::any_of(R.Renames.begin(), R.Renames.end(), [&](const FRenameRecord& Each) {
            return Each.PreviousName == Clashing && Each.NewName == OwnMember && Each.OwnerTypeName == OwnType;
        })) << WideToUtf8(Clashing) << " -> " << WideToUtf8(OwnMember) << " of " << WideToUtf8(OwnType)
            << " is not among the renames";
    }
    if (Kind == EMember::Variable)
    {
        EXPECT_EQ(ValuesOf(Placed.Get(), Apart), Texts{L"native 4.000000"});
    }
    if (GetParam().Member == EMember::Variable)
    {
        EXPECT_EQ(ValuesOf(Placed.Get(), OwnMember),
                  Texts{(ConvertsDescendant() ? L"native " : L"Blueprint ") + std::wstring(L"5.000000")});
    }
}

const FClashCase ClashCases[] = {
    // The fault: the left-out child's variable was swallowed by the door's.
    {"VariableOfALeftOutChild", EMember::Variable, EDescendant::LeftOutChild},
    {"VariableOfALeftOutGrandchild", EMember::Variable, EDescendant::LeftOutGrandchild},
    {"VariableOfAConvertedChild", EMember::Variable, EDescendant::ConvertedChild},
    {"VariableOfAConvertedGrandchild", EMember::Variable, EDescendant::ConvertedGrandchild},
    // The fault: the child's call of the door's function ran the child's own.
    {"FunctionOfALeftOutChild", EMember::Function, EDescendant::LeftOutChild},
    {"FunctionOfALeftOutGrandchild", EMember::Function, EDescendant::LeftOutGrandchild},
    {"FunctionOfAConvertedChild", EMember::Function, EDescendant::ConvertedChild},
    {"DispatcherOfALeftOutChild", EMember::Dispatcher, EDescendant::LeftOutChild},
    {"DispatcherOfAConvertedGrandchild", EMember::Dispatcher, EDescendant::ConvertedGrandchild},
    // The fault: the left-out child's custom event, a function of its class, took the door's calls.
    {"CustomEventOfALeftOutChild", EMember::CustomEvent, EDescendant::LeftOutChild},
    {"CustomEventOfALeftOutGrandchild", EMember::CustomEvent, EDescendant::LeftOutGrandchild},
    {"CustomEventOfAConvertedChild", EMember::CustomEvent, EDescendant::ConvertedChild},
    {"ComponentBoundEventOfALeftOutChild", EMember::ComponentBoundEvent, EDescendant::LeftOutChild},
    {"ComponentBoundEventOfALeftOutGrandchild", EMember::ComponentBoundEvent, EDescendant::LeftOutGrandchild},
    {"ComponentOfALeftOutChild", EMember::Component, EDescendant::LeftOutChild},
    {"ComponentOfAConvertedChild", EMember::Component, EDescendant::ConvertedChild},
    {"TimelineOfALeftOutChild", EMember::Timeline, EDescendant::LeftOutChild},
    {"TimelineOfAConvertedGrandchild", EMember::Timeline, EDescendant::ConvertedGrandchild},
};
INSTANTIATE_TEST_SUITE_P(Members, FamilyNameClashRunTest, testing::ValuesIn(ClashCases),
                         [](const testing::TestParamInfo<FClashCase>& Info) { return Info.param.Name; });
} // namespace
