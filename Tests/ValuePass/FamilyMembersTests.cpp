// Where a value belongs in a family of converted and left-out Blueprints: the one index the run's kept values are
// resolved through.
#include "Utilities/UtilitiesFixture.h"

#include "Contexts/BlueprintConversionContext.h"
#include "ValuePass/FamilyMembers.h"

namespace
{
using namespace Quorify;
using StandIn::EPropertyKind;

// BP_Top (converted) > BP_Middle (left out) > BP_Bottom (converted) > BP_Leaf (left out), and BP_Side (converted), a
// second child of BP_Top that declares names BP_Bottom's family also knows; BP_Other (converted) stands alone.
class FamilyMembersTest : public UtilitiesFixture
{
protected:
    FamilyMembersTest()
    {
        Top = Build.Blueprint(L"BP_Top", Build.Actor());
        Middle = Build.Blueprint(L"BP_Middle", Top.GeneratedClass());
        Bottom = Build.Blueprint(L"BP_Bottom", Middle.GeneratedClass());
        Leaf = Build.Blueprint(L"BP_Leaf", Bottom.GeneratedClass());
        Side = Build.Blueprint(L"BP_Side", Top.GeneratedClass());
        Other = Build.Blueprint(L"BP_Other", Build.Actor());
        Declare(Top, {{L"Door State", L"DoorState"}}, {{L"Frame", L"Frame_DUPLICATE_0"}});
        Declare(Bottom, {{L"Latch", L"Latch"}}, {{L"Knob", L"Knob"}});
        // The same names as the bottom's, in another branch of the same family and in another family.
        Declare(Side, {{L"Latch", L"SideLatch"}}, {{L"Knob", L"SideKnob"}});
        Declare(Other, {{L"Door State", L"OtherState"}}, {{L"Frame", L"OtherFrame"}});
    }

    void Declare(const StandIn::BlueprintRef& Blueprint,
                 std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> Variables,
                 std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> Components)
    {
        BlueprintConversionContext& Context = Manager.BlueprintContexts[Blueprint.Get()];
        Context.Manager = &Manager;
        Context.Blueprint = Blueprint.Get();
        for (const auto& [Name, Native] : Variables)
        {
            FieldConversionContext& Field = Context.Variables.AddDefaulted_GetRef();
            Field.PropertyName = Name;
            Field.QuorifiedName = Native;
        }
        for (const auto& [Name, Subobject] : Components)
        {
            ComponentConversionContext& Component = Context.Components.AddDefaulted_GetRef();
            Component.OriginalName = Name;
            Component.SubobjectName = Subobject;
        }
    }
    const BlueprintConversionContext* ContextOf(const StandIn::BlueprintRef& Blueprint)
    {
        return Manager.GetContextForBlueprint(*Blueprint.Get());
    }

    StandIn::BlueprintRef Top{Scene.Objects, nullptr};
    StandIn::BlueprintRef Middle{Scene.Objects, nullptr};
    StandIn::BlueprintRef Bottom{Scene.Objects, nullptr};
    StandIn::BlueprintRef Leaf{Scene.Objects, nullptr};
    StandIn::BlueprintRef Side{Scene.Objects, nullptr};
    StandIn::BlueprintRef Other{Scene.Objects, nullptr};
};

TEST_F(FamilyMembersTest, EachComponentIsTheNearestConvertedAncestorsThroughLeftOutBlueprintsAndOnlyInItsOwnBranch)
{
    FFamilyMembers Members(Manager);

    // A class's nearest converted Blueprint, through the left-out ones between.
    EXPECT_EQ(Members.NearestConverted(Leaf.GeneratedClass().Get()), ContextOf(Bottom));
    EXPECT_EQ(Members.NearestConverted(Middle.GeneratedClass().Get()), ContextOf(Top));
    EXPECT_EQ(Members.NearestConverted(Bottom.GeneratedClass().Get()), ContextOf(Bottom));
    EXPECT_EQ(Members.NearestConverted(Build.Actor().Get()), nullptr);

    // A variable is its declaring class's Blueprint's; a left-out Blueprint has none.
    EXPECT_EQ(Members.ContextOf(Middle.GeneratedClass().Get()), nullptr);
    const FieldConversionContext* State =
        FFamilyMembers::VariableOf(Members.ContextOf(Top.GeneratedClass().Get()), QRFY_FString(L"Door State"));
    ASSERT_NE(State, nullptr);
    EXPECT_EQ(State->QuorifiedName, QRFY_FString(L"DoorState"));
    EXPECT_EQ(FFamilyMembers::VariableOf(ContextOf(Bottom), QRFY_FString(L"Door State")), nullptr);
    // The bottom reaches the top's components past the left-out middle; its own names are its own, not the side's.
    const BlueprintConversionContext* Owner = nullptr;
    const ComponentConversionContext* Frame = Members.ComponentOf(ContextOf(Bottom), QRFY_FString(L"Frame"), &Owner);
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->SubobjectName, QRFY_FString(L"Frame_DUPLICATE_0"));
    EXPECT_EQ(Owner, ContextOf(Top));
    EXPECT_EQ(Members.ComponentOf(ContextOf(Bottom), QRFY_FString(L"Knob"))->SubobjectName, QRFY_FString(L"Knob"));
    EXPECT_EQ(Members.ComponentOf(ContextOf(Side), QRFY_FString(L"Knob"))->SubobjectName, QRFY_FString(L"SideKnob"));
    // Nothing of a descendant, nothing of another family.
    EXPECT_EQ(Members.ComponentOf(ContextOf(Top), QRFY_FString(L"Knob")), nullptr);
    EXPECT_EQ(Members.ComponentOf(ContextOf(Other), QRFY_FString(L"Frame"))->SubobjectName,
              QRFY_FString(L"OtherFrame"));
    EXPECT_EQ(Members.ComponentOf(ContextOf(Bottom), QRFY_FString(L"Spare")), nullptr);
}
} // namespace
