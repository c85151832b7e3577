#pragma once

#include "StandInHost/AssetScript.h"
#include "StandInHost/Editor/AssetRegistry.h"
#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Editor/ObjectQueries.h"
#include "StandInHost/EditorScript.h"
#include "StandInHost/FileSystemScript.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/ProjectFolder.h"
#include "StandInHost/Recorders.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// Per-test state of the stand-in host: what the user would see, and the project on disk.
// Installs itself as the engine's current scenario for its lifetime.
class Scenario
{
public:
    explicit Scenario(const std::string& ProjectName = "Sample");
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    ProjectFolder Project;
    std::vector<LogLine> Logs;
    std::vector<DialogRecord> Dialogs;
    DialogScript DialogAnswers;
    std::vector<std::shared_ptr<ProgressRecord>> ProgressTasks;
    // Called with a progress task and each event as it is recorded ("Initialize", "Frame:<text>" ...), for a
    // test that acts at a step of the run. Tasks take the function set when they are created.
    std::function<void(const ProgressRecord& Task, const std::wstring& Event)> OnProgressEvent;
    FileSystemScript Files;
    EditorScript Editor;
    // The engine objects of the test (built with StandIn::Builder).
    ObjectRegistry Objects;
    // Metadata keys the engine renames (old key to new key); every other key stays.
    std::map<std::wstring, std::wstring> MetaDataKeyRedirects;
    // Type names (prefix and name) the editor refuses for a new class, with the reason it gives.
    std::map<std::wstring, std::wstring> RejectedClassNames;
    // Every type name ValidateNewClassPath was asked about, in order.
    std::vector<std::wstring> ClassPathValidations;
    // Graph editing, property values and unique names (Editor/EditorState.h).
    EditorState Editing;
    // Data assets the editor refuses to recreate, and the data tables it was told changed.
    AssetScript Assets;
    // The asset registry's referencers of each package, derived from Objects.
    ReferenceIndex References;
    // Derived classes, archetype instances and names taken in an outer, derived from Objects.
    ObjectQueryIndex Queries;
    // Members of a type by name, from each type's index of its own members (Objects/Types.h).
    MemberLookup Members;

private:
    Scenario* Previous = nullptr;
};
} // namespace StandIn
