#pragma once

// Data tables and the project settings object.

#include "StandInHost/Objects/Wrapping.h"

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Defaults/DefaultObjects.h"

#include <memory>
#include <string>

namespace StandIn
{
struct ScriptStructRecord;

// A data table asset; its row struct may be missing.
struct DataTableRecord : EngineObject
{
    std::weak_ptr<ScriptStructRecord> RowStruct;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class DataTable final : public ObjectWrapper<DefaultUDataTable>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetRowStruct() const override;
};

// The project's settings object: the notice written at the top of generated files.
struct ProjectSettingsRecord : EngineObject
{
    std::wstring Notice;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class ProjectSettings final : public ObjectWrapper<DefaultUProjectSettings>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::wstring GetNotice() const override { return RecordAs<ProjectSettingsRecord>().Notice; }
};
} // namespace StandIn
