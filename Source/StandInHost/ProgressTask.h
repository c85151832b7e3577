#pragma once

#include "StandInHost/Recorders.h"

#include "StandInHost/Defaults/DefaultEngine.h"

#include <memory>

namespace StandIn
{
// Records every call into its ProgressRecord.
class ProgressTask final : public DefaultProgressTask
{
public:
    explicit ProgressTask(std::shared_ptr<ProgressRecord> InRecord) : Record(std::move(InRecord)) {}

    void Initialize() override { Record->Events.push_back(L"Initialize"); }
    void Finish() override { Record->Events.push_back(L"Finish"); }
    void MakeDialog(bool, bool) override { Record->Events.push_back(L"MakeDialog"); }
    void EnterProgressFrame(float, const std::wstring& Text) override { Record->Events.push_back(L"Frame:" + Text); }

private:
    std::shared_ptr<ProgressRecord> Record;
};
} // namespace StandIn
