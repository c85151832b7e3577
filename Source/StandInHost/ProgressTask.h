#pragma once

#include "StandInHost/Recorders.h"

#include "StandInHost/Defaults/DefaultEngine.h"

#include <functional>
#include <memory>
#include <string>

namespace StandIn
{
// Records every call into its ProgressRecord.
class ProgressTask final : public DefaultProgressTask
{
public:
    explicit ProgressTask(std::shared_ptr<ProgressRecord> InRecord,
                          std::function<void(const std::wstring&)> InWhileFrame = nullptr)
        : Record(std::move(InRecord)), WhileFrame(std::move(InWhileFrame))
    {
    }

    void Initialize() override { Record->Events.push_back(L"Initialize"); }
    void Finish() override { Record->Events.push_back(L"Finish"); }
    void MakeDialog(bool, bool) override { Record->Events.push_back(L"MakeDialog"); }
    void EnterProgressFrame(float, const std::wstring& Text) override
    {
        Record->Events.push_back(L"Frame:" + Text);
        if (WhileFrame)
        {
            WhileFrame(Text);
        }
    }

private:
    std::shared_ptr<ProgressRecord> Record;
    std::function<void(const std::wstring&)> WhileFrame;
};
} // namespace StandIn
