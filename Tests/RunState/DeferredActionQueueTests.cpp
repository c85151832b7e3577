#include "Support/ProjectFixture.h"

#include "Host/QCW_All.h"
#include "RunState/DeferredActionQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quorify;

namespace
{
struct FPlan
{
    int Id = 0;
};
struct FOtherPlan
{
    int Id = 0;
};

using DeferredActionQueueTest = ProjectFixture;

// A plan is found by its kind and its asset (the host's identity: another handle of the asset finds it), the first
// one queued for them, for exactly as long as an action is queued: running the queue or emptying it drops the plans
// with the actions, so that an update after them makes a plan and queues its action anew.
TEST_F(DeferredActionQueueTest, APlanIsFoundOnlyWhileTheActionsAreQueued)
{
    const StandIn::StructRef Hinge = Build.UserStruct(L"Hinge");
    const StandIn::StructRef Latch = Build.UserStruct(L"Latch");
    DeferredActionQueue Queue;
    std::vector<int> Ran;
    const auto First = std::make_shared<FPlan>(FPlan{1});
    Queue.AddWithPlan(Hinge.Get(), First, [&Ran] { Ran.push_back(1); });
    Queue.AddWithPlan(Hinge.Get(), std::make_shared<FPlan>(FPlan{2}), [&Ran, &Queue] {
        Ran.push_back(2);
        Queue.Add([&Ran] { Ran.push_back(3); });
    });

    EXPECT_EQ(Queue.FindPlan<FPlan>(Hinge.Get()), First);
    EXPECT_EQ(Queue.FindPlan<FPlan>(Latch.Get()), nullptr);
    EXPECT_EQ(Queue.FindPlan<FOtherPlan>(Hinge.Get()), nullptr);

    Queue.RunAll();
    EXPECT_EQ(Ran, (std::vector<int>{1, 2, 3})) << "an action queued by an action runs too";
    EXPECT_TRUE(Queue.IsEmpty());
    EXPECT_EQ(Queue.FindPlan<FPlan>(Hinge.Get()), nullptr);

    Queue.AddWithPlan(Latch.Get(), First, [] {});
    ASSERT_EQ(Queue.FindPlan<FPlan>(Latch.Get()), First);
    Queue.Empty();
    EXPECT_EQ(Queue.FindPlan<FPlan>(Latch.Get()), nullptr);
}
} // namespace
