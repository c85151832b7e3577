// Rewriting a data table's rows for a converted type: its row struct, enum cells, instanced struct columns.

#include "ReferenceUpdating/DataTableRewrites.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
using FRows = std::vector<std::vector<std::wstring>>;

const std::wstring InstancedStructName = L"InstancedStruct";

std::wstring JoinRows(const FRows& Rows)
{
    std::wstring Text;
    for (std::size_t Row = 0; Row < Rows.size(); ++Row)
    {
        if (Row > 0)
        {
            Text += L'\n';
        }
        for (std::size_t Cell = 0; Cell < Rows[Row].size(); ++Cell)
        {
            if (Cell > 0)
            {
                Text += L',';
            }
            Text += QuoteCsvField(Rows[Row][Cell]);
        }
    }
    return Text;
}

// The index of the first header cell equal to Name, or -1.
int32_t HeaderIndexOf(const FRows& Rows, const std::wstring& Name)
{
    if (Rows.empty())
    {
        return -1;
    }
    const auto Found = std::find(Rows[0].begin(), Rows[0].end(), Name);
    return Found == Rows[0].end() ? -1 : static_cast<int32_t>(Found - Rows[0].begin());
}

// Each problem text followed by a line break.
std::wstring ProblemLines(const QRFY_TArray<QRFY_FString>& Problems)
{
    std::wstring Lines;
    for (const QRFY_FString& Problem : Problems)
    {
        Lines += Problem.GetData() + L"\n";
    }
    return Lines;
}

// The cells of the Before text that the After text no longer holds, named by row and column: the first column is the
// row's name, every other column is found by its header. A row that is gone is named as a whole.
std::vector<std::wstring> LostCells(IQCW_OstrelEngine& Engine, const std::wstring& Before, const std::wstring& After)
{
    const FRows BeforeRows = Engine.GetDataTableRows(Before);
    const FRows AfterRows = Engine.GetDataTableRows(After);
    std::vector<std::wstring> Lost;
    if (BeforeRows.empty())
    {
        return Lost;
    }
    const std::vector<std::wstring>& Header = BeforeRows[0];
    for (std::size_t Row = 1; Row < BeforeRows.size(); ++Row)
    {
        const std::vector<std::wstring>& Cells = BeforeRows[Row];
        if (Cells.empty())
        {
            continue;
        }
        const auto Kept = std::find_if(AfterRows.begin() + (AfterRows.empty() ? 0 : 1), AfterRows.end(),
                                       [&](const std::vector<std::wstring>& Candidate) {
                                           return !Candidate.empty() && Candidate[0] == Cells[0];
                                       });
        if (Kept == AfterRows.end())
        {
            Lost.push_back(L"row '" + Cells[0] + L"' (the whole row)");
            continue;
        }
        for (std::size_t Column = 1; Column < Cells.size() && Column < Header.size(); ++Column)
        {
            const int32_t KeptColumn = HeaderIndexOf(AfterRows, Header[Column]);
            const bool bKept = KeptColumn != -1 && static_cast<std::size_t>(KeptColumn) < Kept->size() &&
                               (*Kept)[static_cast<std::size_t>(KeptColumn)] == Cells[Column];
            if (!bKept)
            {
                Lost.push_back(L"row '" + Cells[0] + L"' column '" + Header[Column] + L"' (was '" + Cells[Column] +
                               L"')");
            }
        }
    }
    return Lost;
}

// Re-creates the table as it was before the run and says how that went: which problems the host reported and which
// cells it could not take back.
std::wstring PutBack(IQCW_OstrelEngine& Engine, IQCW_UDataTable& Table, const FDataTableSnapshot& Before)
{
    Table.ClearRows();
    if (!(Table.GetRowStruct() == Before.RowStruct))
    {
        Table.SetRowStruct(Before.RowStruct);
    }
    QRFY_TArray<QRFY_FString> Problems;
    Table.CreateTableFromCsvText(Problems, Before.Text);
    const std::vector<std::wstring> Lost = LostCells(Engine, Before.Text, Table.GetTableAsString());
    const std::wstring Name = Table.GetPathName();
    if (Problems.IsEmpty() && Lost.empty())
    {
        return L"The data table " + Name + L" was put back as it was before the run.";
    }
    std::wstring Report;
    if (!Problems.IsEmpty())
    {
        Report += L"Putting the data table " + Name + L" back as it was before the run returned errors too, " +
                  ProblemLines(Problems);
    }
    if (!Lost.empty())
    {
        Report += L"These cells of the data table " + Name + L" lost what they held before the run: ";
        for (std::size_t Index = 0; Index < Lost.size(); ++Index)
        {
            Report += (Index == 0 ? L"" : L", ") + Lost[Index];
        }
        Report += L".";
    }
    return Report;
}

// The common end of every rewrite: the table is emptied, given NewRowStruct when there is one, and re-created from
// the rows. When the host reports problems, the table is put back as it was before the run and the problems of both
// re-creations are raised, with every cell the put-back lost.
void WriteBack(IQCW_OstrelEngine& Engine, const std::shared_ptr<IQCW_UDataTable>& Table, const FRows& Rows,
               const std::shared_ptr<IQCW_UScriptStruct>* NewRowStruct, const FDataTableSnapshot& Before)
{
    const std::wstring NewCsvContent = JoinRows(Rows);
    Table->ClearRows();
    if (NewRowStruct != nullptr)
    {
        Table->SetRowStruct(*NewRowStruct);
    }
    QRFY_TArray<QRFY_FString> Errors;
    Table->CreateTableFromCsvText(Errors, NewCsvContent);
    if (!Errors.IsEmpty())
    {
        const std::wstring Message =
            L"Creating a data table returned errors, " + ProblemLines(Errors) + PutBack(Engine, *Table, Before);
        ReportAndThrow<ReferenceUpdaterException>(L"%s", Message.c_str());
    }
    Table->MarkPackageDirty();
    Engine.MarkDataTableModified(Table);
}

// The enum of an enum property or of a byte property, or empty.
std::shared_ptr<IQCW_UEnum> EnumOf(const std::shared_ptr<IQCW_FProperty>& Property)
{
    if (const auto EnumProperty = std::dynamic_pointer_cast<IQCW_FEnumProperty>(Property))
    {
        return EnumProperty->GetEnum();
    }
    if (const auto ByteProperty = std::dynamic_pointer_cast<IQCW_FByteProperty>(Property))
    {
        return ByteProperty->GetEnum();
    }
    return nullptr;
}

// The replacement's name for the enumerator in Cell: looked up by name, else by the enumerator's authored name; empty
// when the referenced enum knows neither or the replacement has no name for the value.
std::wstring RemapEnumCell(const IQCW_UEnum& ReferencedEnum, const IQCW_UEnum& ReplacementEnum,
                           const std::wstring& Cell)
{
    int64_t Value = ReferencedEnum.GetValueByNameString(Cell, EnumLookupFlags::None);
    if (Value == -1)
    {
        const int32_t Index = ReferencedEnum.GetIndexByNameString(Cell, EnumLookupFlags::CheckAuthoredName);
        if (Index != -1)
        {
            Value = ReferencedEnum.GetValueByIndex(Index);
        }
    }
    return Value == -1 ? std::wstring() : ReplacementEnum.GetNameStringByValue(Value);
}

// Replaces every "<property name>=" after Start with "<native name>=", in key order of the map.
void RenameStructMembers(std::wstring& Cell, std::size_t Start, const std::map<std::wstring, std::wstring>& Names)
{
    for (const auto& [PropertyName, NativeName] : Names)
    {
        const std::wstring OldToken = PropertyName + L"=";
        const std::wstring NewToken = NativeName + L"=";
        for (std::size_t Found = Cell.find(OldToken, Start); Found != std::wstring::npos;
             Found = Cell.find(OldToken, Found + NewToken.size()))
        {
            Cell.replace(Found, OldToken.size(), NewToken);
        }
    }
}
} // namespace

FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table)
{
    return FDataTableSnapshot{Table.GetRowStruct(), Table.GetTableAsString()};
}

std::wstring QuoteCsvField(const std::wstring& Field)
{
    if (Field.find_first_of(L",\"\n\r") == std::wstring::npos)
    {
        return Field;
    }
    std::wstring Quoted = L"\"";
    for (const wchar_t Character : Field)
    {
        Quoted += Character;
        if (Character == L'"')
        {
            Quoted += L'"';
        }
    }
    return Quoted + L"\"";
}

void RewriteTableForRowStruct(const std::shared_ptr<IQCW_UDataTable>& Table,
                              const std::shared_ptr<IQCW_UUserDefinedStruct>& RowStruct,
                              const std::shared_ptr<IQCW_UField>& ReplacementType,
                              const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine,
                              const FDataTableSnapshot& Before)
{
    const StructConversionContext* StructContext = Manager->GetContextForStruct(*RowStruct);
    if (StructContext == nullptr)
    {
        ReportAndThrow<ReferenceUpdaterException>(L"Can't find manager for row struct, %s",
                                                  RowStruct->GetName().c_str());
    }
    FRows Rows = Engine->GetDataTableRows(Table->GetTableAsString());
    if (!Rows.empty())
    {
        for (std::wstring& Cell : Rows[0])
        {
            const FieldConversionContext* Field = StructContext->Fields.FindByPredicate(
                [&Cell](const FieldConversionContext& Candidate) { return Candidate.AuthoredName.GetData() == Cell; });
            if (Field != nullptr)
            {
                Cell = Field->QuorifiedName.GetData();
            }
        }
    }
    const std::shared_ptr<IQCW_UScriptStruct> NativeRowStruct =
        std::dynamic_pointer_cast<IQCW_UScriptStruct>(ReplacementType);
    WriteBack(*Engine, Table, Rows, &NativeRowStruct, Before);
}

void RewriteTableEnumValues(const std::shared_ptr<IQCW_UDataTable>& Table,
                            const std::shared_ptr<const IQCW_UUserDefinedEnum>& ReferencedEnum,
                            const std::shared_ptr<IQCW_UEnum>& ReplacementEnum, IQCW_OstrelEngine* Engine,
                            const FDataTableSnapshot& Before)
{
    // The table as it is now, with the row struct it has now: another rewrite of this run may have changed both.
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = Table->GetRowStruct();
    if (!RowStruct)
    {
        return;
    }
    FRows Rows = Engine->GetDataTableRows(Table->GetTableAsString());
    if (Rows.empty())
    {
        return;
    }
    const std::wstring ReplacementPath = ReplacementEnum->GetPathName();
    std::map<std::wstring, int32_t> EnumColumnIndices;
    for (const std::shared_ptr<IQCW_FProperty>& Property : Engine->GetProperties(RowStruct, FieldListFlags::AllMembers))
    {
        const std::shared_ptr<IQCW_UEnum> Enum = EnumOf(Property);
        if (!Enum || Enum->GetPathName() != ReplacementPath)
        {
            continue;
        }
        const std::wstring PropertyName = Property->GetAuthoredName();
        const int32_t Index = HeaderIndexOf(Rows, PropertyName);
        if (Index != -1)
        {
            EnumColumnIndices[PropertyName] = Index;
        }
    }
    if (EnumColumnIndices.empty())
    {
        return;
    }
    // Only the enum cells change, and they are read from the table as it was when the rewrite was queued: the row
    // struct's member has taken the replacement enum since, and the editor may have lost the values it could not
    // read in it. A cell is found there by its row's name (the first column) and its column's name.
    const FRows QueuedRows = Engine->GetDataTableRows(Before.Text);
    for (std::size_t Row = 1; Row < Rows.size(); ++Row)
    {
        const auto QueuedRow = std::find_if(QueuedRows.begin() + (QueuedRows.empty() ? 0 : 1), QueuedRows.end(),
                                            [&](const std::vector<std::wstring>& Candidate) {
                                                return !Candidate.empty() && !Rows[Row].empty() &&
                                                       Candidate[0] == Rows[Row][0];
                                            });
        for (const auto& [Name, Index] : EnumColumnIndices)
        {
            if (static_cast<std::size_t>(Index) >= Rows[Row].size())
            {
                continue;
            }
            std::wstring& Cell = Rows[Row][static_cast<std::size_t>(Index)];
            const int32_t QueuedIndex = HeaderIndexOf(QueuedRows, Name);
            if (QueuedRow != QueuedRows.end() && QueuedIndex != -1 &&
                static_cast<std::size_t>(QueuedIndex) < QueuedRow->size())
            {
                Cell = (*QueuedRow)[static_cast<std::size_t>(QueuedIndex)];
            }
            const std::wstring NewEnumName = RemapEnumCell(*ReferencedEnum, *ReplacementEnum, Cell);
            if (!NewEnumName.empty())
            {
                Cell = NewEnumName;
            }
        }
    }
    WriteBack(*Engine, Table, Rows, nullptr, Before);
}

void RewriteInstancedStructColumns(const std::shared_ptr<IQCW_UDataTable>& Table,
                                   const std::shared_ptr<const IQCW_UUserDefinedStruct>& ReferencedStruct,
                                   const std::shared_ptr<IQCW_UField>& ReplacementType,
                                   const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine,
                              const FDataTableSnapshot& Before)
{
    const std::shared_ptr<IQCW_UScriptStruct> CurrentRowStruct = Table->GetRowStruct();
    if (!CurrentRowStruct)
    {
        return;
    }
    std::vector<std::wstring> InstancedStructColumnNames;
    for (const std::shared_ptr<IQCW_FProperty>& Property :
         Engine->GetProperties(CurrentRowStruct, FieldListFlags::AllMembers))
    {
        const auto StructProperty = std::dynamic_pointer_cast<IQCW_FStructProperty>(Property);
        const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
        if (Struct && Struct->GetName() == InstancedStructName)
        {
            InstancedStructColumnNames.push_back(Property->GetAuthoredName());
        }
    }
    if (InstancedStructColumnNames.empty())
    {
        return;
    }
    const std::wstring OldStructPath = ReferencedStruct->GetPathName();
    const auto ReplacementStruct = std::dynamic_pointer_cast<IQCW_UScriptStruct>(ReplacementType);
    if (!ReplacementStruct)
    {
        return;
    }
    const std::wstring NewStructPath = ReplacementStruct->GetPathName();

    std::map<std::wstring, std::wstring> PropertyNameMap;
    if (const StructConversionContext* StructContext = Manager->GetContextForStruct(*ReferencedStruct))
    {
        for (const FieldConversionContext& Field : StructContext->Fields)
        {
            const std::wstring& PropertyName = Field.PropertyName.GetData();
            const std::wstring& NativeName = Field.QuorifiedName.GetData();
            if (!PropertyName.empty() && !NativeName.empty() && PropertyName != NativeName)
            {
                PropertyNameMap[PropertyName] = NativeName;
            }
        }
    }

    FRows Rows = Engine->GetDataTableRows(Table->GetTableAsString());
    if (Rows.empty())
    {
        return;
    }
    std::vector<std::size_t> InstancedStructColIndices;
    for (const std::wstring& Name : InstancedStructColumnNames)
    {
        const int32_t Index = HeaderIndexOf(Rows, Name);
        if (Index != -1)
        {
            InstancedStructColIndices.push_back(static_cast<std::size_t>(Index));
        }
    }
    if (InstancedStructColIndices.empty())
    {
        return;
    }
    bool bModified = false;
    for (std::size_t Row = 1; Row < Rows.size(); ++Row)
    {
        for (const std::size_t Index : InstancedStructColIndices)
        {
            if (Index >= Rows[Row].size() || !Rows[Row][Index].starts_with(OldStructPath))
            {
                continue;
            }
            std::wstring& Cell = Rows[Row][Index];
            Cell = NewStructPath + Cell.substr(OldStructPath.size());
            bModified = true;
            RenameStructMembers(Cell, NewStructPath.size(), PropertyNameMap);
        }
    }
    if (bModified)
    {
        WriteBack(*Engine, Table, Rows, nullptr, Before);
    }
}
} // namespace Quorify
