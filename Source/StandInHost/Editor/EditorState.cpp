/*
 * Reaches the editor state through the engine's current scenario. The two lookups differ only in
 * what happens when no scenario is current: one throws and the other answers null. LogEdit records
 * a line only when the scenario keeps its log, and hands it to the scenario's OnEdit hook whenever
 * one is set, even with the log off.
 */
#include "StandInHost/Editor/EditorState.h"

#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include <stdexcept>

namespace StandIn
{
std::vector<std::wstring> EditorState::LogOf(const std::wstring& Prefix) const
{
    std::vector<std::wstring> Lines;
    for (const std::wstring& Line : Log)
    {
        // Matching is case-sensitive on the leading characters, so an empty prefix matches every
        // line.
        if (Line.starts_with(Prefix))
        {
            Lines.push_back(Line);
        }
    }
    return Lines;
}

EditorState& CurrentEditor()
{
    Scenario* Current = Engine::Get().CurrentScenario();
    if (Current == nullptr)
    {
        throw std::logic_error("stand-in editor: no current scenario");
    }
    return Current->Editing;
}

EditorState* CurrentEditorOrNull()
{
    Scenario* Current = Engine::Get().CurrentScenario();
    return Current ? &Current->Editing : nullptr;
}

void LogEdit(const std::wstring& Line)
{
    Scenario* Current = Engine::Get().CurrentScenario();
    if (Current == nullptr)
    {
        return;
    }
    if (Current->Editing.bKeepLog)
    {
        Current->Editing.Log.push_back(Line);
    }
    if (Current->Editor.OnEdit)
    {
        Current->Editor.OnEdit(Line);
    }
}
} // namespace StandIn
