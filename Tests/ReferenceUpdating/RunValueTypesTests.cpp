// The run's value rewrite types are made once for a state of the run's native types: kept while the context's type
// index stays as it is, made again once it is reset (as the run does after compiling) or for another context manager,
// and never answered for another context's index.
#include "ReferenceUpdatingFixture.h"

#include "ValuePass/BlueprintValueRewrites.h"
#include "ValuePass/ValueTextRewriter.h"

using namespace Quorify;

namespace
{
class RunValueTypesTest : public ReferenceUpdatingFixture
{
protected:
    RunValueTypesTest()
    {
        Manager.AddQuorifiedTypeName(QRFY_FString(L"EMood"), QRFY_FString(L"EMood"));
        Manager.FillContextForEnum(*std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Mood.Get()), false);
    }

    // The compile of the run's code: the native enum of the converted one appears.
    void CompileNativeEnum() { Build.NativeEnum(L"EMood").Entry(L"Calm", 0); }

    StandIn::EnumRef Mood = Build.UserEnum(L"Mood").Entry(L"NewEnumerator0", L"Calm");
};
} // namespace

TEST_F(RunValueTypesTest, AreKeptUntilTheTypeIndexIsReset)
{
    const std::shared_ptr<const FValueRewriteTypes> BeforeCompile = RunValueTypes(Context, Manager);
    EXPECT_TRUE(BeforeCompile->Enums.empty());
    CompileNativeEnum();
    EXPECT_EQ(RunValueTypes(Context, Manager), BeforeCompile) << "made once while the index is as it was";

    Context.QuorifiedTypes.Reset();
    EXPECT_EQ(RunValueTypes(Context, Manager)->Enums.size(), 2u) << "known by the old and the native path";
    const ConversionContextManager OtherManager;
    EXPECT_TRUE(RunValueTypes(Context, OtherManager)->Enums.empty()) << "another manager converted nothing";
}

TEST_F(RunValueTypesTest, AreNeverThoseOfAnotherContext)
{
    EXPECT_TRUE(RunValueTypes(Context, Manager)->Enums.empty());
    CompileNativeEnum();
    // Another run's context, with an index as fresh as this one's was.
    QuorificationContext NextRun;
    NextRun.Engine = Context.Engine;
    EXPECT_EQ(RunValueTypes(NextRun, Manager)->Enums.size(), 2u);
}
