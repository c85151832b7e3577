// A default value whose text cannot be read (a struct value naming a member its struct lacks, or one member twice), of
// a Blueprint variable or of a user-defined struct's member: the asset stays in the tree, not ready, named with the
// member by the name the user gave it and the text; the other assets of the tree keep their readiness, and the run
// names the asset.
#include "Run/RunFixture.h"

#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
struct FDefaultCase
{
    const char* Name;
    // Gives BP_Door, or the struct Frame it holds, a member of the struct Hinge whose default text is Text.
    std::function<void(StandIn::BlueprintRef& Door, StandIn::StructRef& Frame, StandIn::StructRef& Hinge,
                       const std::wstring& Text)>
        Arrange;
    std::wstring Text;
    // The asset that cannot be converted, and the member as its message names it.
    std::wstring Unready;
    std::wstring Member;
    // Why the text cannot be read.
    std::wstring Why;
};

void PrintTo(const FDefaultCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// BP_House, the asset chosen, holds a BP_Door, which holds a user struct Frame: the tree has two Blueprints and a
// struct, any of which may hold the default that cannot be read.
class UnreadableDefaultRunTest : public RunFixture, public testing::WithParamInterface<FDefaultCase>
{
protected:
    StandIn::BlueprintRef House = Build.Blueprint(L"BP_House", Pawn);
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    StandIn::StructRef Frame = Build.UserStruct(L"Frame");
    // A native struct of one member, Count, whose values the defaults give.
    StandIn::StructRef Hinge = Build.NativeStruct(L"Hinge", L"Sample");
};

TEST_P(UnreadableDefaultRunTest, TheAssetOfTheDefaultIsNamedAndTheOthersStayReady)
{
    const FDefaultCase& Case = GetParam();
    Hinge.Property(EPropertyKind::Int, L"Count");
    House.Variable(EPropertyKind::Object, L"Door").Of(Door.GeneratedClass());
    Frame.Property(EPropertyKind::Int, L"Width");
    Door.Variable(EPropertyKind::Struct, L"Frame").Of(Frame);
    Case.Arrange(Door, Frame, Hinge, Case.Text);

    ASSERT_TRUE(Collect(House.Get()).IsValid()) << WideToUtf8(Core->Quorify(nullptr).Message);
    PlaceOutputs();

    const std::wstring Why = L"The default value of " + Case.Member + L" cannot be read, " + Case.Why + L": " +
                             Case.Text +
                             L". Fix or reset that default in the editor, then choose the asset to "
                             L"quorify again.";
    std::map<std::wstring, std::pair<NodeErrorStatus, std::wstring>> Expected{
        {L"/Game/BP_House", {NodeErrorStatus::Ready, std::wstring()}},
        {L"/Game/BP_Door", {NodeErrorStatus::Ready, std::wstring()}},
        {L"/Game/Frame", {NodeErrorStatus::Ready, std::wstring()}}};
    Expected[L"/Game/" + Case.Unready] = {NodeErrorStatus::Error, Why};
    EXPECT_EQ(Readiness(), Expected);

    ExpectRunRefusesNaming(L"/Game/" + Case.Unready, Why);
}

const FDefaultCase DefaultCases[] = {
    {"ABlueprintVariable",
     [](StandIn::BlueprintRef& Door, StandIn::StructRef&, StandIn::StructRef& Hinge, const std::wstring& Text) {
         Door.Variable(EPropertyKind::Struct, L"Hinge", Text).Of(Hinge);
     },
     L"(Count=1,Missing=2)", L"BP_Door", L"the variable Hinge of BP_Door",
     L"it names Missing, a member its struct does not have"},
    {"AUserStructMember",
     [](StandIn::BlueprintRef&, StandIn::StructRef& Frame, StandIn::StructRef& Hinge, const std::wstring& Text) {
         Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Default(Text);
     },
     L"(Count=1,Count=2)", L"Frame", L"the member Hinge of Frame", L"it gives the member Count more than one value"},
};
INSTANTIATE_TEST_SUITE_P(Defaults, UnreadableDefaultRunTest, testing::ValuesIn(DefaultCases),
                         [](const testing::TestParamInfo<FDefaultCase>& Info) { return Info.param.Name; });
} // namespace
