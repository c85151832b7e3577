#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace StandIn
{
struct LogLine
{
    int32_t Category = 0;
    int32_t Level = 0;
    std::wstring Message;
    std::wstring SourceFile;
    int32_t Line = 0;
};

struct DialogRecord
{
    int32_t Category = 0;
    int32_t Buttons = 0;
    std::wstring Message;
    std::wstring Title;
    int32_t Answer = 0;
};

// Everything that happened to one progress task, in order: "Initialize", "MakeDialog",
// "Frame:<text>", "Finish"; and when each happened (a benchmark times the stages of a run by them).
struct ProgressRecord
{
    int32_t Steps = 0;
    std::wstring FirstMessage;
    bool bShowDialog = false;
    std::vector<std::wstring> Events;
    std::vector<std::chrono::steady_clock::time_point> Times;
};

// Scripted answers for message dialogs; when none is left the answer is DefaultAnswer.
struct DialogScript
{
    std::deque<int32_t> Answers;
    int32_t DefaultAnswer = 0;
    // What the user does while a dialog is open, before answering it.
    std::function<void()> WhileOpen;

    int32_t Next()
    {
        if (Answers.empty())
        {
            return DefaultAnswer;
        }
        const int32_t Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
};
} // namespace StandIn
