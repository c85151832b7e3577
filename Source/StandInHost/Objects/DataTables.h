#pragma once

// Data tables and the project settings object.

#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/Wrapping.h"

#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Defaults/DefaultObjects.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
class ObjectRegistry;
struct PropertyRecord;
struct ScriptStructRecord;

// One row of a data table: its name and the text of each member's value by member (property id); a member without a
// value holds its default text.
struct DataTableRow
{
    std::wstring Name;
    std::map<uint64_t, std::wstring> Values;
};

// A data table asset; its row struct may be missing.
struct DataTableRecord : AssetRecord
{
    std::weak_ptr<ScriptStructRecord> RowStruct;
    std::vector<DataTableRow> Rows;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The table's text has a header row ("---" and one column per member of the row struct, named by the member's
// authored name) and one row per table row (its name and each member's value). Re-creating the table from text reads
// each cell in its member's type, as the editor does: it reports one problem per column that names no member and per
// cell it cannot read (an enum value, or an element, key or value of an array, set or map of an enum, that names no
// enumerator), which then holds its member's default; a member of a struct value that the struct does not have (or
// whose value it cannot read) is dropped without a problem.
class DataTable final : public AssetWrapper<DefaultUDataTable>
{
public:
    using AssetWrapper::AssetWrapper;

    std::shared_ptr<Quorify::IQCW_UScriptStruct> GetRowStruct() const override;
    std::wstring GetTableAsString() const override;
    void ClearRows() override;
    void SetRowStruct(std::shared_ptr<Quorify::IQCW_UScriptStruct> RowStruct) override;
    void CreateTableFromCsvText(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutProblems,
                                const std::wstring& CsvText) override;

private:
    DataTableRecord& Table() const { return static_cast<DataTableRecord&>(*GetRecord()); }
};

// The member of the row struct a column of that name fills (its authored name or its name, ignoring case), or
// empty.
std::shared_ptr<PropertyRecord> FindTableColumn(const ScriptStructRecord& RowStruct, const std::wstring& Name);

// What the editor does to the tables whose row struct uses a user-defined struct it has just compiled (is it,
// derives from it, or holds it in a member at any depth): their rows are read again in the members' new types, by
// name, as a re-creation reads them, so a value the new type cannot read is lost and the member holds its default,
// and a struct value loses the members its struct no longer has.
void RereadTableRows(const ObjectRegistry& Objects, const ScriptStructRecord& Struct);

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
