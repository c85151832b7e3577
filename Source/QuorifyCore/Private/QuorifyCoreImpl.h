/*
 * Declares the core behind IQuorifyCore; it keeps the shared engine handle taken from the engine
 * given to its constructor for its whole life.
 */
#pragma once

#include "IQuorifyCore.h"

#include <memory>

namespace Quorify
{
class IQCW_OstrelEngine;

// The core object behind IQuorifyCore.
class QuorifyCore : public IQuorifyCore
{
public:
    explicit QuorifyCore(IQCW_OstrelEngine& Engine);
    ~QuorifyCore() override;

    const std::shared_ptr<IQCW_OstrelEngine>& GetEngine() const { return Engine; }

private:
    std::shared_ptr<IQCW_OstrelEngine> Engine;
};
} // namespace Quorify
