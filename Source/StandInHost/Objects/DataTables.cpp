/*
 * Implements data table wrappers over table records and converts between their rows and CSV text.
 * The columns are the row struct's members, its own first and then its supers'. The header row
 * starts with "---", and each later row starts with the row's name. Row values are text keyed by
 * member id: GetTableAsString fills missing values from DefaultText, CreateTableFromCsvText parses
 * cells with ReadValueText and appends rows, and RereadTableRows parses the stored text again
 * after a struct changes, erasing values that no longer read.
 */
#include "StandInHost/Objects/DataTables.h"

#include "StandInHost/Objects/CsvText.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/ValueImport.h"

#include "Host/QCW_Objects.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <optional>
#include <set>

namespace StandIn
{
namespace
{
const std::wstring RowNameHeader = L"---";

// The members of the row struct, its own first, then those of its super types: one column each.
std::vector<std::shared_ptr<PropertyRecord>> ColumnsOf(const ScriptStructRecord& RowStruct)
{
    std::vector<std::shared_ptr<PropertyRecord>> Columns;
    // Follows Super to the root; null members are skipped.
    for (const StructRecord* Current = &RowStruct; Current != nullptr; Current = Current->Super.get())
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Current->Properties)
        {
            if (Member)
            {
                Columns.push_back(Member);
            }
        }
    }
    return Columns;
}

// The name a column goes by: the member's authored name.
std::wstring ColumnName(const PropertyRecord& Member)
{
    // An empty authored name falls back to the member's name.
    return Member.AuthoredName.empty() ? Member.Name : Member.AuthoredName;
}

std::shared_ptr<PropertyRecord> FindColumnIn(const std::vector<std::shared_ptr<PropertyRecord>>& Columns,
                                             const std::wstring& Name)
{
    for (const std::shared_ptr<PropertyRecord>& Member : Columns)
    {
        // The first match in column order wins, so the row struct's own member comes before a
        // same-named member of a super type.
        if (NamesEqual(ColumnName(*Member), Name) || NamesEqual(Member->Name, Name))
        {
            return Member;
        }
    }
    return nullptr;
}

void AddProblem(Quorify::QRFY_TArray<Quorify::QRFY_FString>& Problems, const std::wstring& Text)
{
    Problems.Add(Quorify::QRFY_FString(Text));
}
} // namespace

std::shared_ptr<PropertyRecord> FindTableColumn(const ScriptStructRecord& RowStruct, const std::wstring& Name)
{
    return FindColumnIn(ColumnsOf(RowStruct), Name);
}

void RereadTableRows(const ObjectRegistry& Objects, const ScriptStructRecord& Struct)
{
    // Visits every data table in the registry; whether a table is affected is decided by
    // UsesStruct below.
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<DataTableRecord>())
    {
        auto& Table = static_cast<DataTableRecord&>(*Record);
        const std::shared_ptr<ScriptStructRecord> RowStruct = Table.RowStruct.lock();
        if (!RowStruct || !UsesStruct(*RowStruct, Struct))
        {
            continue;
        }
        for (const std::shared_ptr<PropertyRecord>& Member : ColumnsOf(*RowStruct))
        {
            for (DataTableRow& Row : Table.Rows)
            {
                // Values are keyed by member id; stored values whose id matches no current column
                // are left untouched.
                const auto Value = Row.Values.find(Member->Id);
                if (Value == Row.Values.end())
                {
                    continue;
                }
                // The problem text is discarded, so a re-read reports nothing.
                std::wstring Ignored;
                if (const std::optional<std::wstring> Read = ReadValueText(*Member, Value->second, Ignored))
                {
                    // The stored text becomes whatever ReadValueText returns for it.
                    Value->second = *Read;
                }
                else
                {
                    // With the value erased, the member shows its DefaultText in GetTableAsString.
                    // The next lookup is a fresh find, so the erased iterator is not reused.
                    Row.Values.erase(Value);
                }
            }
        }
    }
}

std::shared_ptr<Quorify::IQCW_UObject> DataTableRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<DataTable>(Self);
}

std::shared_ptr<Quorify::IQCW_UScriptStruct> DataTable::GetRowStruct() const
{
    return WrapAs<Quorify::IQCW_UScriptStruct>(Table().RowStruct);
}

std::wstring DataTable::GetTableAsString() const
{
    const std::shared_ptr<ScriptStructRecord> RowStruct = Table().RowStruct.lock();
    if (!RowStruct)
    {
        return std::wstring();
    }
    const std::vector<std::shared_ptr<PropertyRecord>> Columns = ColumnsOf(*RowStruct);
    // Example: a row struct with members Health and Name gives the header ---,Health,Name.
    CsvRows Rows(1, std::vector<std::wstring>{RowNameHeader});
    for (const std::shared_ptr<PropertyRecord>& Member : Columns)
    {
        Rows[0].push_back(ColumnName(*Member));
    }
    for (const DataTableRow& Row : Table().Rows)
    {
        std::vector<std::wstring>& Cells = Rows.emplace_back(1, Row.Name);
        for (const std::shared_ptr<PropertyRecord>& Member : Columns)
        {
            const auto Value = Row.Values.find(Member->Id);
            // A member without a stored value is written with its default text.
            Cells.push_back(Value == Row.Values.end() ? Member->DefaultText : Value->second);
        }
    }
    return WriteCsvText(Rows);
}

void DataTable::ClearRows()
{
    // Only the rows are cleared; the row struct is kept.
    Table().Rows.clear();
    LogEdit(L"ClearRows:" + Table().Name);
}

void DataTable::SetRowStruct(std::shared_ptr<Quorify::IQCW_UScriptStruct> RowStruct)
{
    // Only a wrapper of this host's Object type carries a record. Any other wrapper, or a record
    // that is not a script struct, leaves RowStruct empty, while the log still shows the given
    // path.
    const auto* Own = RowStruct ? dynamic_cast<const Object*>(RowStruct.get()) : nullptr;
    Table().RowStruct = Own ? std::dynamic_pointer_cast<ScriptStructRecord>(Own->GetRecord()) : nullptr;
    LogEdit(L"SetRowStruct:" + Table().Name + L"=" + (RowStruct ? RowStruct->GetPathName() : L"None"));
}

void DataTable::CreateTableFromCsvText(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutProblems,
                                       const std::wstring& CsvText)
{
    // Logged before any check, so a call that fails is logged too.
    LogEdit(L"CreateTableFromCsvText:" + Table().Name);
    const std::shared_ptr<ScriptStructRecord> RowStruct = Table().RowStruct.lock();
    if (!RowStruct)
    {
        AddProblem(OutProblems, L"The table has no row struct.");
        return;
    }
    const CsvRows Rows = SplitCsvText(CsvText);
    // Text that is empty or holds only line breaks adds no rows and reports no problems.
    if (Rows.empty())
    {
        return;
    }
    // The member each column fills; a column that names no member fills nothing.
    const std::vector<std::shared_ptr<PropertyRecord>> Columns = ColumnsOf(*RowStruct);
    // Slot 0 stays empty: the first column always holds the row name, whatever the header says
    // there.
    std::vector<std::shared_ptr<PropertyRecord>> ColumnMembers(Rows[0].size());
    for (std::size_t Column = 1; Column < Rows[0].size(); ++Column)
    {
        ColumnMembers[Column] = FindColumnIn(Columns, Rows[0][Column]);
        if (!ColumnMembers[Column])
        {
            AddProblem(OutProblems, L"Column '" + Rows[0][Column] + L"' names no member of " + RowStruct->Name + L".");
        }
    }
    // Existing rows are neither cleared nor added to RowNames, so duplicates are detected only
    // within this text, and new rows are appended after the existing ones.
    std::set<std::wstring> RowNames;
    for (std::size_t Index = 1; Index < Rows.size(); ++Index)
    {
        const std::vector<std::wstring>& Cells = Rows[Index];
        // Cells[0] always exists, because SplitCsvText gives each row at least one cell. A
        // repeated name drops the later row entirely.
        if (!RowNames.insert(Cells[0]).second)
        {
            AddProblem(OutProblems, L"Row name '" + Cells[0] + L"' is used twice.");
            continue;
        }
        DataTableRow& Row = Table().Rows.emplace_back();
        Row.Name = Cells[0];
        // Cells beyond the header's width are ignored; a shorter row leaves its remaining members
        // without values.
        for (std::size_t Column = 1; Column < Cells.size() && Column < ColumnMembers.size(); ++Column)
        {
            const std::shared_ptr<PropertyRecord>& Member = ColumnMembers[Column];
            if (!Member)
            {
                continue;
            }
            std::wstring Problem;
            const std::optional<std::wstring> Read = ReadValueText(*Member, Cells[Column], Problem);
            if (!Read)
            {
                // A cell that fails to read stores nothing, so its member shows its default.
                AddProblem(OutProblems,
                           L"Row '" + Row.Name + L"': " + Problem + L" (column " + Rows[0][Column] + L").");
                continue;
            }
            Row.Values[Member->Id] = *Read;
        }
    }
}

std::shared_ptr<Quorify::IQCW_UObject> ProjectSettingsRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<ProjectSettings>(Self);
}
} // namespace StandIn
