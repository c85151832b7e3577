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

// The common end of every rewrite: the table is emptied, given NewRowStruct when there is one, and re-created from
// the rows. When the host reports problems, the table is re-created from what it held before (its text and row
// struct, taken here) so that no rows are lost, and the problems are raised.
void WriteBack(IQCW_OstrelEngine& Engine, const std::shared_ptr<IQCW_UDataTable>& Table, const FRows& Rows,
               const std::shared_ptr<IQCW_UScriptStruct>* NewRowStruct)
{
    const std::wstring NewCsvContent = JoinRows(Rows);
    const std::wstring PreviousText = Table->GetTableAsString();
    const std::shared_ptr<IQCW_UScriptStruct> PreviousRowStruct = Table->GetRowStruct();

    Table->ClearRows();
    if (NewRowStruct != nullptr)
    {
        Table->SetRowStruct(*NewRowStruct);
    }
    QRFY_TArray<QRFY_FString> Errors;
    Table->CreateTableFromCsvText(Errors, NewCsvContent);
    if (!Errors.IsEmpty())
    {
        Table->ClearRows();
        Table->SetRowStruct(PreviousRowStruct);
        QRFY_TArray<QRFY_FString> RestoreProblems;
        Table->CreateTableFromCsvText(RestoreProblems, PreviousText);
        std::wstring AllErrors;
        for (const QRFY_FString& Error : Errors)
        {
            AllErrors += Error.GetData() + L"\n";
        }
        ReportAndThrow<ReferenceUpdaterException>(L"Creating a data table returned errors, %s", AllErrors.c_str());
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
                              const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine)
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
    WriteBack(*Engine, Table, Rows, &NativeRowStruct);
}

void RewriteTableEnumValues(const std::shared_ptr<IQCW_UDataTable>& Table,
                            const std::shared_ptr<IQCW_UScriptStruct>& RowStruct,
                            const std::shared_ptr<const IQCW_UUserDefinedEnum>& ReferencedEnum,
                            const std::shared_ptr<IQCW_UEnum>& ReplacementEnum, IQCW_OstrelEngine* Engine,
                            const std::wstring& TableData)
{
    FRows Rows = Engine->GetDataTableRows(TableData);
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
    for (std::size_t Row = 1; Row < Rows.size(); ++Row)
    {
        for (const auto& [Name, Index] : EnumColumnIndices)
        {
            if (static_cast<std::size_t>(Index) >= Rows[Row].size())
            {
                continue;
            }
            std::wstring& Cell = Rows[Row][static_cast<std::size_t>(Index)];
            const std::wstring NewEnumName = RemapEnumCell(*ReferencedEnum, *ReplacementEnum, Cell);
            if (!NewEnumName.empty())
            {
                Cell = NewEnumName;
            }
        }
    }
    WriteBack(*Engine, Table, Rows, nullptr);
}

void RewriteInstancedStructColumns(const std::shared_ptr<IQCW_UDataTable>& Table,
                                   const std::shared_ptr<const IQCW_UUserDefinedStruct>& ReferencedStruct,
                                   const std::shared_ptr<IQCW_UField>& ReplacementType,
                                   const ConversionContextManager* Manager, IQCW_OstrelEngine* Engine)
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
        WriteBack(*Engine, Table, Rows, nullptr);
    }
}
} // namespace Quorify
