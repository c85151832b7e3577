// A member whose native type's header is not where its module keeps its headers, of a Blueprint (a variable, a
// function's parameter, a component, an interface it implements), of a user-defined struct or of a Blueprint
// interface (a function's parameter): the asset stays in the tree, not ready, named with the member and where the
// header was looked for; the other assets of the tree keep their readiness, and the run names the asset.
#include "Run/RunFixture.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// BP_House, the asset chosen, holds a BP_Door: the tree has two Blueprints, either of which may use the type or bring
// the struct or interface that uses it.
class MemberTypeHeaderRunTest : public RunFixture
{
protected:
    // What the header of the type was looked for in, as the message says it.
    std::wstring LookedFor(const std::wstring& IncludePath)
    {
        const std::wstring Module = ProjectPath("Source/Sample");
        return L"\"" + IncludePath + L"\" was looked for in the Public and Classes folders of the module folder " +
               Module + L" and in that folder itself (folder names ignoring case)";
    }

    StandIn::BlueprintRef House = Build.Blueprint(L"BP_House", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
};

struct FMemberCase
{
    const char* Name;
    // Gives one of the Blueprints, or a struct or interface one of them uses, a member of a native type whose header
    // is not on disk.
    std::function<void(StandIn::Builder&, StandIn::BlueprintRef& House, StandIn::BlueprintRef& Door)> Arrange;
    // The asset that cannot be converted, and what its message names: the type (C++ name and path name), the member
    // that uses it and the include path looked for.
    std::wstring Unready;
    std::wstring Type;
    std::wstring UsedBy;
    std::wstring IncludePath;
};

void PrintTo(const FMemberCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class MemberTypeHeaderCaseTest : public MemberTypeHeaderRunTest, public testing::WithParamInterface<FMemberCase>
{
};

TEST_P(MemberTypeHeaderCaseTest, TheAssetThatUsesTheTypeIsNamedAndTheOthersStayReady)
{
    const FMemberCase& Case = GetParam();
    House.Variable(EPropertyKind::Object, L"Door").Of(Door.GeneratedClass());
    Case.Arrange(Build, House, Door);

    ASSERT_TRUE(Collect(House.Get()).IsValid())
        << (LogMessages(2).empty() ? std::string() : WideToUtf8(LogMessages(2).front()));
    PlaceOutputs();

    const std::wstring Why = L"Unable to load contents from: the header of " + Case.Type + L", " + Case.UsedBy +
                             L", is not found: " + LookedFor(Case.IncludePath) +
                             L". Put the header where its module keeps its headers, or correct the type's include "
                             L"path, then compile and run Quorify again.";
    // The tree: both Blueprints, and the struct or interface of the case; only the asset that uses the type is not
    // ready.
    std::map<std::wstring, std::pair<NodeErrorStatus, std::wstring>> Expected{
        {L"/Game/BP_House", {NodeErrorStatus::Ready, std::wstring()}},
        {L"/Game/BP_Door", {NodeErrorStatus::Ready, std::wstring()}}};
    Expected[L"/Game/" + Case.Unready] = {NodeErrorStatus::Error, Why};
    EXPECT_EQ(Readiness(), Expected);

    ExpectRunRefusesNaming(L"/Game/" + Case.Unready, Why);
}

const FMemberCase MemberCases[] = {
    {"AVariable",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         Door.Variable(EPropertyKind::Struct, L"Hinge")
             .Of(Build.NativeStruct(L"Hinge", L"Sample").Meta(L"IncludePath", L"Doors/Hinge.h"));
     },
     L"BP_Door", L"FHinge (/Script/Sample.Hinge)", L"the type of the variable Hinge of BP_Door", L"Doors/Hinge.h"},
    {"AFunctionParameter",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         const StandIn::EnumRef Swing =
             Build.NativeEnum(L"ESwing", L"Sample").Entry(L"In", 0).Entry(L"Out", 1).Meta(L"IncludePath", L"Swing.h");
         StandIn::FunctionRef Open = Door.GeneratedClass().Function(L"Open");
         Open.Param(EPropertyKind::Enum, L"Way").Of(Swing);
         Door.FunctionGraph(Open);
     },
     L"BP_Door", L"ESwing (/Script/Sample.ESwing)", L"the type of the parameter Way of the function Open of BP_Door",
     L"Swing.h"},
    {"AComponent",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         Door.Component(L"Knob", Build.NativeClass(L"KnobComponent", Build.SceneComponent(), L"Sample")
                                     .Meta(L"IncludePath", L"Parts/KnobComponent.h"));
     },
     L"BP_Door", L"UKnobComponent (/Script/Sample.KnobComponent)", L"the class of the component Knob of BP_Door",
     L"Parts/KnobComponent.h"},
    {"AnImplementedInterface",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         Door.Implements(Build.NativeInterface(L"Lockable", L"Sample").Meta(L"IncludePath", L"Lockable.h"));
     },
     L"BP_Door", L"ULockable (/Script/Sample.Lockable)", L"an interface BP_Door implements", L"Lockable.h"},
    // The chosen asset is the one that cannot be converted: the Blueprint it holds is still ready.
    {"AVariableOfTheChosenAsset",
     [](StandIn::Builder& Build, StandIn::BlueprintRef& House, StandIn::BlueprintRef&) {
         House.Variable(EPropertyKind::Struct, L"Roof")
             .Of(Build.NativeStruct(L"Roof", L"Sample").Meta(L"ModuleRelativePath", L"Public/Roof.h"));
     },
     L"BP_House", L"FRoof (/Script/Sample.Roof)", L"the type of the variable Roof of BP_House", L"Roof.h"},
    // A member of a struct the door holds: the struct is not ready, the door that holds it is.
    {"AStructMember",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         StandIn::StructRef Frame = Build.UserStruct(L"Frame");
         Frame.Property(EPropertyKind::Int, L"Width");
         Frame.Property(EPropertyKind::Struct, L"Hinge")
             .Of(Build.NativeStruct(L"Hinge", L"Sample").Meta(L"IncludePath", L"Doors/Hinge.h"));
         Door.Variable(EPropertyKind::Struct, L"Frame").Of(Frame);
     },
     L"Frame", L"FHinge (/Script/Sample.Hinge)", L"the type of the member Hinge of Frame", L"Doors/Hinge.h"},
    // A parameter of a function of a Blueprint interface the door implements: the interface is not ready, the door is.
    {"AnInterfaceFunctionParameter",
     [](StandIn::Builder& Build, StandIn::BlueprintRef&, StandIn::BlueprintRef& Door) {
         StandIn::ClassRef Lockable = Build.BlueprintInterface(L"BPI_Lockable_C");
         Lockable.Function(L"Lock")
             .Param(EPropertyKind::Struct, L"Key")
             .Of(Build.NativeStruct(L"DoorKey", L"Sample").Meta(L"IncludePath", L"Keys/DoorKey.h"));
         Build.BlueprintOf(Lockable);
         Door.Implements(Lockable);
     },
     L"BPI_Lockable", L"FDoorKey (/Script/Sample.DoorKey)",
     L"the type of the parameter Key of the function Lock of BPI_Lockable", L"Keys/DoorKey.h"},
};
INSTANTIATE_TEST_SUITE_P(NativeTypes, MemberTypeHeaderCaseTest, testing::ValuesIn(MemberCases),
                         [](const testing::TestParamInfo<FMemberCase>& Info) { return Info.param.Name; });
} // namespace
