#pragma once

#include "StandInHost/Recorders.h"

#include "StandInHost/Defaults/DefaultEngine.h"

#include <memory>
#include <string>
#include <utility>

namespace StandIn
{
// Records every call into its ProgressRecord.
class ProgressTask final : public DefaultProgressTask
{
public:
    explicit ProgressTask(std::shared_ptr<ProgressRecord> InRecord) : Record(std::move(InRecord)) {}

    void Initialize() override { Note(L"Initialize"); }
    void Finish() override { Note(L"Finish"); }
    void MakeDialog(bool, bool) override { Note(L"MakeDialog"); }
    void EnterProgressFrame(float, const std::wstring& Text) override { Note(L"Frame:" + Text); }

private:
    void Note(std::wstring Event)
    {
        Record->Events.push_back(std::move(Event));
        Record->Times.push_back(std::chrono::steady_clock::now());
    }

    std::shared_ptr<ProgressRecord> Record;
};
} // namespace StandIn
