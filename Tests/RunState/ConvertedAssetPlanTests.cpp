#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// BP_Door <- BP_FrontDoor <- BP_InnerDoor: the door and the front door converted (into ADoor and AFrontDoor), the
// door declaring "Door State"; BP_Gate merged into its native parent AGate, declaring "Width", beside BP_Hatch, which
// derives from AGate too and is not converted.
class ConvertedAssetPlanTest : public ProjectFixture
{
protected:
    ConvertedAssetPlanTest()
    {
        Run.Engine = GSharedHostEngine;
        Declare(Door, L"ADoor", L"Door State", false);
        Declare(FrontDoor, L"AFrontDoor", L"", false);
        Declare(Gate, L"AGate", L"Width", true);
    }

    void Declare(const StandIn::BlueprintRef& Blueprint, const wchar_t* TypeName, const wchar_t* Variable, bool bMerges)
    {
        BlueprintConversionContext& Context = Manager.BlueprintContexts[Blueprint.Get()];
        Context.TypeName = QRFY_FString(TypeName);
        Context.IsRequorify = bMerges;
        if (*Variable != L'\0')
        {
            Context.Variables.AddDefaulted_GetRef().PropertyName = QRFY_FString(Variable);
        }
    }
    // The Blueprint whose context the walk from Class finds declaring the variable, or "none".
    std::wstring DeclaringOf(const StandIn::ClassRef& Class, const wchar_t* Variable)
    {
        const QRFY_FString Name(Variable);
        const BlueprintConversionContext* Declaring =
            Run.Plan.DeclaringContext(Manager, Class.Get(), [&](const BlueprintConversionContext& Context) {
                return Context.Variables.ContainsByPredicate(
                    [&](const FieldConversionContext& Field) { return Field.PropertyName == Name; });
            });
        for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
        {
            if (&Context == Declaring)
            {
                return Blueprint->GetName();
            }
        }
        return L"none";
    }

    ConversionContextManager Manager;
    QuorificationContext Run;
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor()).Prefix(L"A");
    StandIn::ClassRef NativeFrontDoor = Build.NativeClass(L"FrontDoor", NativeDoor).Prefix(L"A");
    StandIn::ClassRef NativeGate = Build.NativeClass(L"Gate", Build.Actor()).Prefix(L"A");
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Build.Actor());
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::BlueprintRef InnerDoor = Build.Blueprint(L"BP_InnerDoor", FrontDoor.GeneratedClass());
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", NativeGate);
    StandIn::BlueprintRef Hatch = Build.Blueprint(L"BP_Hatch", NativeGate);
};
} // namespace

// The one walk of converted ancestors finds the nearest converted Blueprint that declares the member, through a converted
// one that does not and an unconverted one; once the chain leads past the Blueprints' classes to the native classes that
// replaced them, each native class stands for its Blueprint. The class a Blueprint is merged into stands above it, for
// no Blueprint: a sibling that derives from it declares nothing of the merged Blueprint's.
TEST_F(ConvertedAssetPlanTest, TheNearestConvertedAncestorThatDeclaresTheMemberIsFoundThroughEveryChain)
{
    EXPECT_EQ(DeclaringOf(InnerDoor.GeneratedClass(), L"Door State"), L"BP_Door");
    EXPECT_EQ(DeclaringOf(FrontDoor.GeneratedClass(), L"Door State"), L"BP_Door");
    EXPECT_EQ(DeclaringOf(InnerDoor.GeneratedClass(), L"Width"), L"none");

    // The front door re-parented onto its native class, which derives from the door's.
    FrontDoor.GeneratedClass().Super(NativeFrontDoor);
    EXPECT_EQ(DeclaringOf(InnerDoor.GeneratedClass(), L"Door State"), L"BP_Door");
    EXPECT_EQ(DeclaringOf(NativeFrontDoor, L"Door State"), L"BP_Door");

    EXPECT_EQ(DeclaringOf(Gate.GeneratedClass(), L"Width"), L"BP_Gate");
    EXPECT_EQ(DeclaringOf(Hatch.GeneratedClass(), L"Width"), L"none");
}
