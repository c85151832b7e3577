#include "StandInHost/Objects/DataTables.h"

#include "StandInHost/Objects/CsvText.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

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
    return Member.AuthoredName.empty() ? Member.Name : Member.AuthoredName;
}

// The enum of an enum or enum-byte member, or null.
std::shared_ptr<const EnumRecord> EnumOfMember(const PropertyRecord& Member)
{
    if (Member.Kind != EPropertyKind::Enum && Member.Kind != EPropertyKind::Byte)
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<const EnumRecord>(Member.TypeObject.lock());
}

std::shared_ptr<PropertyRecord> FindColumnIn(const std::vector<std::shared_ptr<PropertyRecord>>& Columns,
                                             const std::wstring& Name)
{
    for (const std::shared_ptr<PropertyRecord>& Member : Columns)
    {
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

// The items of a value list "(A,B=(C,D),"E,F")", each with its spaces, split at the commas outside parentheses and
// double-quoted runs (a backslash escapes the next character in a run); false when Text is no such list.
bool SplitValueList(const std::wstring& Text, std::vector<std::wstring>& Items)
{
    Items.clear();
    if (Text.size() < 2 || Text.front() != L'(' || Text.back() != L')')
    {
        return false;
    }
    const std::wstring Inner = Text.substr(1, Text.size() - 2);
    if (Inner.find_first_not_of(L' ') == std::wstring::npos)
    {
        return Inner.empty();
    }
    int Depth = 0;
    bool bInString = false;
    bool bEscaped = false;
    std::size_t Start = 0;
    for (std::size_t Position = 0; Position < Inner.size(); ++Position)
    {
        const wchar_t Character = Inner[Position];
        if (bInString)
        {
            if (bEscaped)
            {
                bEscaped = false;
            }
            else if (Character == L'\\')
            {
                bEscaped = true;
            }
            else if (Character == L'"')
            {
                bInString = false;
            }
            continue;
        }
        if (Character == L'"')
        {
            bInString = true;
        }
        else if (Character == L'(')
        {
            ++Depth;
        }
        else if (Character == L')' && --Depth < 0)
        {
            return false;
        }
        else if (Character == L',' && Depth == 0)
        {
            Items.push_back(Inner.substr(Start, Position - Start));
            Start = Position + 1;
        }
    }
    Items.push_back(Inner.substr(Start));
    return Depth == 0 && !bInString;
}

std::wstring JoinValueList(const std::vector<std::wstring>& Items)
{
    std::wstring Text = L"(";
    for (std::size_t Index = 0; Index < Items.size(); ++Index)
    {
        Text += (Index == 0 ? L"" : L",") + Items[Index];
    }
    return Text + L")";
}

std::wstring TrimSpaces(const std::wstring& Text)
{
    const std::size_t First = Text.find_first_not_of(L' ');
    return First == std::wstring::npos ? std::wstring() : Text.substr(First, Text.find_last_not_of(L' ') - First + 1);
}

std::optional<std::wstring> ReadValueText(const PropertyRecord& Member, const std::wstring& Text,
                                          std::wstring& OutProblem);

// Every element of a list read by Element; one it cannot read refuses the list.
std::optional<std::wstring> ReadElements(const PropertyRecord& Element, const std::wstring& Text,
                                         std::wstring& OutProblem)
{
    std::vector<std::wstring> Items;
    if (!SplitValueList(Text, Items))
    {
        return Text;
    }
    for (std::wstring& Item : Items)
    {
        const std::optional<std::wstring> Read = ReadValueText(Element, TrimSpaces(Item), OutProblem);
        if (!Read)
        {
            return std::nullopt;
        }
        Item = Item.substr(0, Item.find_first_not_of(L' ')) + *Read;
    }
    return JoinValueList(Items);
}

// "((Key, Value),(Key, Value))": every key and value read; one that cannot be read refuses the map.
std::optional<std::wstring> ReadPairs(const PropertyRecord& Key, const PropertyRecord& Value, const std::wstring& Text,
                                      std::wstring& OutProblem)
{
    std::vector<std::wstring> Pairs;
    if (!SplitValueList(Text, Pairs))
    {
        return Text;
    }
    for (std::wstring& Pair : Pairs)
    {
        std::vector<std::wstring> Parts;
        if (!SplitValueList(TrimSpaces(Pair), Parts) || Parts.size() != 2)
        {
            OutProblem = L"'" + Pair + L"' is no key and value";
            return std::nullopt;
        }
        const std::optional<std::wstring> ReadKey = ReadValueText(Key, TrimSpaces(Parts[0]), OutProblem);
        const std::optional<std::wstring> ReadValue =
            ReadKey ? ReadValueText(Value, TrimSpaces(Parts[1]), OutProblem) : std::nullopt;
        if (!ReadValue)
        {
            return std::nullopt;
        }
        Pair = L"(" + *ReadKey + L", " + *ReadValue + L")";
    }
    return JoinValueList(Pairs);
}

// "(Member=Value,...)": a member the struct does not have, or whose value it cannot read, is dropped without a
// word, as the editor does (it only logs it).
std::wstring ReadStructMembers(const StructRecord& Struct, const std::wstring& Text)
{
    std::vector<std::wstring> Items;
    if (!SplitValueList(Text, Items))
    {
        return Text;
    }
    std::vector<std::wstring> Kept;
    for (const std::wstring& Item : Items)
    {
        const std::size_t Equals = Item.find(L'=');
        const std::shared_ptr<PropertyRecord> Member =
            Equals == std::wstring::npos ? nullptr : Struct.FindProperty(TrimSpaces(Item.substr(0, Equals)));
        if (!Member)
        {
            continue;
        }
        std::wstring Ignored;
        const std::optional<std::wstring> Read = ReadValueText(*Member, TrimSpaces(Item.substr(Equals + 1)), Ignored);
        if (Read)
        {
            Kept.push_back(Item.substr(0, Equals + 1) + *Read);
        }
    }
    return JoinValueList(Kept);
}

// A value's text read in its member's type, as the editor imports it: an enum takes only its enumerators; an array,
// a set and a map read each element, key and value, and one they cannot read refuses the whole value; a struct keeps
// the members it has (an instanced struct keeps its text). Anything else, and a container or struct text that is no
// list, is taken as it is. Empty, with OutProblem, when the value is refused.
std::optional<std::wstring> ReadValueText(const PropertyRecord& Member, const std::wstring& Text,
                                          std::wstring& OutProblem)
{
    if (const std::shared_ptr<const EnumRecord> Enum = EnumOfMember(Member))
    {
        if (Enum->IndexOf(Text) == -1)
        {
            OutProblem = L"'" + Text + L"' is no value of " + Enum->Name;
            return std::nullopt;
        }
        return Text;
    }
    switch (Member.Kind)
    {
    case EPropertyKind::Array:
    case EPropertyKind::Set:
        return Member.Inner ? ReadElements(*Member.Inner, Text, OutProblem) : Text;
    case EPropertyKind::Map:
        return Member.Inner && Member.Value ? ReadPairs(*Member.Inner, *Member.Value, Text, OutProblem) : Text;
    case EPropertyKind::Struct:
    {
        const auto Struct = std::dynamic_pointer_cast<const StructRecord>(Member.TypeObject.lock());
        return Struct && Struct->Name != L"InstancedStruct" ? ReadStructMembers(*Struct, Text) : Text;
    }
    default:
        return Text;
    }
}

// True when the type is Struct, derives from it, or holds it in a member (also as an element, a key or a value, or
// in a member's struct), at any depth.
bool UsesStruct(const StructRecord& Type, const StructRecord& Struct, std::set<const StructRecord*>& Visited)
{
    if (&Type == &Struct)
    {
        return true;
    }
    if (!Visited.insert(&Type).second)
    {
        return false;
    }
    if (Type.Super && UsesStruct(*Type.Super, Struct, Visited))
    {
        return true;
    }
    for (const std::shared_ptr<PropertyRecord>& Member : Type.Properties)
    {
        for (const PropertyRecord* Part :
             {Member.get(), Member ? Member->Inner.get() : nullptr, Member ? Member->Value.get() : nullptr})
        {
            const auto PartStruct =
                Part ? std::dynamic_pointer_cast<const StructRecord>(Part->TypeObject.lock()) : nullptr;
            if (PartStruct && UsesStruct(*PartStruct, Struct, Visited))
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

std::shared_ptr<PropertyRecord> FindTableColumn(const ScriptStructRecord& RowStruct, const std::wstring& Name)
{
    return FindColumnIn(ColumnsOf(RowStruct), Name);
}

void RereadTableRows(const ObjectRegistry& Objects, const ScriptStructRecord& Struct)
{
    for (const std::shared_ptr<EngineObject>& Record : Objects.OfKind<DataTableRecord>())
    {
        auto& Table = static_cast<DataTableRecord&>(*Record);
        const std::shared_ptr<ScriptStructRecord> RowStruct = Table.RowStruct.lock();
        std::set<const StructRecord*> Visited;
        if (!RowStruct || !UsesStruct(*RowStruct, Struct, Visited))
        {
            continue;
        }
        for (const std::shared_ptr<PropertyRecord>& Member : ColumnsOf(*RowStruct))
        {
            for (DataTableRow& Row : Table.Rows)
            {
                const auto Value = Row.Values.find(Member->Id);
                if (Value == Row.Values.end())
                {
                    continue;
                }
                std::wstring Ignored;
                if (const std::optional<std::wstring> Read = ReadValueText(*Member, Value->second, Ignored))
                {
                    Value->second = *Read;
                }
                else
                {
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
            Cells.push_back(Value == Row.Values.end() ? Member->DefaultText : Value->second);
        }
    }
    return WriteCsvText(Rows);
}

void DataTable::ClearRows()
{
    Table().Rows.clear();
    LogEdit(L"ClearRows:" + Table().Name);
}

void DataTable::SetRowStruct(std::shared_ptr<Quorify::IQCW_UScriptStruct> RowStruct)
{
    const auto* Own = RowStruct ? dynamic_cast<const Object*>(RowStruct.get()) : nullptr;
    Table().RowStruct = Own ? std::dynamic_pointer_cast<ScriptStructRecord>(Own->GetRecord()) : nullptr;
    LogEdit(L"SetRowStruct:" + Table().Name + L"=" + (RowStruct ? RowStruct->GetPathName() : L"None"));
}

void DataTable::CreateTableFromCsvText(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutProblems,
                                       const std::wstring& CsvText)
{
    LogEdit(L"CreateTableFromCsvText:" + Table().Name);
    const std::shared_ptr<ScriptStructRecord> RowStruct = Table().RowStruct.lock();
    if (!RowStruct)
    {
        AddProblem(OutProblems, L"The table has no row struct.");
        return;
    }
    const CsvRows Rows = SplitCsvText(CsvText);
    if (Rows.empty())
    {
        return;
    }
    // The member each column fills; a column that names no member fills nothing.
    const std::vector<std::shared_ptr<PropertyRecord>> Columns = ColumnsOf(*RowStruct);
    std::vector<std::shared_ptr<PropertyRecord>> ColumnMembers(Rows[0].size());
    for (std::size_t Column = 1; Column < Rows[0].size(); ++Column)
    {
        ColumnMembers[Column] = FindColumnIn(Columns, Rows[0][Column]);
        if (!ColumnMembers[Column])
        {
            AddProblem(OutProblems, L"Column '" + Rows[0][Column] + L"' names no member of " + RowStruct->Name + L".");
        }
    }
    std::set<std::wstring> RowNames;
    for (std::size_t Index = 1; Index < Rows.size(); ++Index)
    {
        const std::vector<std::wstring>& Cells = Rows[Index];
        if (!RowNames.insert(Cells[0]).second)
        {
            AddProblem(OutProblems, L"Row name '" + Cells[0] + L"' is used twice.");
            continue;
        }
        DataTableRow& Row = Table().Rows.emplace_back();
        Row.Name = Cells[0];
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
