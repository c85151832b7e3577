#include "Host/IQCW_OstrelEngine.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the user would see is recorded by the scenario of the test, in order; dialogs answer from
// the test's script, then with its default answer.
TEST(StandInRecorders, LogsDialogsAndProgressTasksAreRecordedInOrder)
{
    Quorify::IQCW_OstrelEngine& Engine = StandIn::Engine::Get();
    StandIn::Scenario Scene;
    // The script {1, 0} answers the first two dialogs. The third dialog falls back to
    // DefaultAnswer 1, as the checks below expect.
    Scene.DialogAnswers.Answers = {1, 0};
    Scene.DialogAnswers.DefaultAnswer = 1;

    Engine.Log(1, 2, L"failed", L"Private/Foundation/X.cpp", 12);
    Engine.Log(1, 5, L"routine", L"Private/Backup/Y.cpp", 40);
    ASSERT_EQ(Scene.Logs.size(), 2u);
    EXPECT_EQ(Scene.Logs[0].Level, 2);
    EXPECT_EQ(Scene.Logs[0].Message, L"failed");
    EXPECT_EQ(Scene.Logs[0].SourceFile, L"Private/Foundation/X.cpp");
    EXPECT_EQ(Scene.Logs[0].Line, 12);
    EXPECT_EQ(Scene.Logs[1].Message, L"routine");

    EXPECT_EQ(Engine.ShowMessageDialog(0, 1, L"Restore?", L"Quorify"), 1);
    EXPECT_EQ(Engine.ShowMessageDialog(0, 1, L"Again?", L"Quorify"), 0);
    EXPECT_EQ(Engine.ShowMessageDialog(1, 0, L"Done", L"Quorify"), 1) << "the script is used up: default answer";
    ASSERT_EQ(Scene.Dialogs.size(), 3u);
    EXPECT_EQ(Scene.Dialogs[1].Message, L"Again?");
    EXPECT_EQ(Scene.Dialogs[1].Answer, 0);
    EXPECT_EQ(Scene.Dialogs[2].Category, 1);
    EXPECT_EQ(Scene.Dialogs[2].Buttons, 0);

    // Steps and FirstMessage come from the create call. Events follow the call order, and a frame
    // is recorded as "Frame:" followed by its message.
    const auto Task = Engine.CreateProgressTask(3, L"Preparing to Quorify...", true);
    Task->Initialize();
    Task->MakeDialog(false, true);
    Task->EnterProgressFrame(1.0f, L"Searching for assets...");
    Task->Finish();
    ASSERT_EQ(Scene.ProgressTasks.size(), 1u);
    EXPECT_EQ(Scene.ProgressTasks[0]->Steps, 3);
    EXPECT_EQ(Scene.ProgressTasks[0]->FirstMessage, L"Preparing to Quorify...");
    EXPECT_EQ(Scene.ProgressTasks[0]->Events,
              (std::vector<std::wstring>{L"Initialize", L"MakeDialog", L"Frame:Searching for assets...", L"Finish"}));
}

TEST(StandInRecorders, NothingIsRecordedOutsideAScenario)
{
    Quorify::IQCW_OstrelEngine& Engine = StandIn::Engine::Get();
    {
        StandIn::Scenario Scene;
        Scene.DialogAnswers.DefaultAnswer = 1;
    }
    // The Scenario ended at the brace above, so its DefaultAnswer 1 is gone: the log is dropped,
    // the dialog answers 0 and CurrentScenario is null.
    Engine.Log(1, 2, L"lost", L"X.cpp", 1);
    EXPECT_EQ(Engine.ShowMessageDialog(0, 1, L"Restore?", L"Quorify"), 0);
    EXPECT_EQ(StandIn::Engine::Get().CurrentScenario(), nullptr);
}
