/*
 * Turns each progress call from the core into a named event, appended to a shared ProgressRecord
 * with its steady-clock time, then passed to an optional hook. Events and Times therefore grow
 * together and stay in step.
 */
#pragma once

#include "StandInHost/Recorders.h"

#include "StandInHost/Defaults/DefaultEngine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace StandIn
{
// Records every call into its ProgressRecord.
class ProgressTask final : public DefaultProgressTask
{
public:
    using FEventHook = std::function<void(const ProgressRecord& Task, const std::wstring& Event)>;

    ProgressTask(std::shared_ptr<ProgressRecord> InRecord, FEventHook InOnEvent)
        : Record(std::move(InRecord)), OnEvent(std::move(InOnEvent))
    {
    }

    void Initialize() override { Note(L"Initialize"); }
    void Finish() override { Note(L"Finish"); }
    void MakeDialog(bool, bool) override { Note(L"MakeDialog"); }
    void EnterProgressFrame(float, const std::wstring& Text) override { Note(L"Frame:" + Text); }

private:
    void Note(const std::wstring& Event)
    {
        // Both vectors are pushed together, so Times[N] is when Events[N] happened.
        Record->Events.push_back(Event);
        Record->Times.push_back(std::chrono::steady_clock::now());
        if (OnEvent)
        {
            OnEvent(*Record, Event);
        }
    }

    std::shared_ptr<ProgressRecord> Record;
    FEventHook OnEvent;
};
} // namespace StandIn
