// Rewriting a data table's rows for the converted types: its row struct and every enum and struct value it holds.

#include "ReferenceUpdating/DataTableRewrites.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/DefaultValueText.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "QRFY_TArray.h"
#include "RunState/QuorificationContext.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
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
std::shared_ptr<IQCW_UEnum> EnumOf(const IQCW_FProperty& Property)
{
    if (const auto* EnumProperty = dynamic_cast<const IQCW_FEnumProperty*>(&Property))
    {
        return EnumProperty->GetEnum();
    }
    if (const auto* ByteProperty = dynamic_cast<const IQCW_FByteProperty*>(&Property))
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

// The items of a list as the engine writes values ("(A=1,B=(2,3))" gives "A=1" and "B=(2,3)"), each with its spaces,
// split at the commas outside parentheses and double-quoted runs; false when Text is no such list. An empty list
// has no items.
bool SplitList(const std::wstring& Text, std::vector<std::wstring>& Items)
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
    DefaultValueText::QuoteTracker Quotes;
    int Depth = 0;
    std::size_t Start = 0;
    for (std::size_t Position = 0; Position < Inner.size(); ++Position)
    {
        const wchar_t Character = Inner[Position];
        Quotes.Step(Character);
        if (Quotes.IsInString())
        {
            continue;
        }
        if (Character == L'(')
        {
            ++Depth;
        }
        else if (Character == L')' && --Depth < 0)
        {
            // "(a),(b)": the outer parentheses are not one pair.
            return false;
        }
        else if (Character == L',' && Depth == 0)
        {
            Items.push_back(Inner.substr(Start, Position - Start));
            Start = Position + 1;
        }
    }
    Items.push_back(Inner.substr(Start));
    return Depth == 0 && !Quotes.IsInString();
}

std::wstring JoinList(const std::vector<std::wstring>& Items)
{
    std::wstring Text = L"(";
    for (std::size_t Index = 0; Index < Items.size(); ++Index)
    {
        Text += (Index == 0 ? L"" : L",") + Items[Index];
    }
    return Text + L")";
}

// Item with the text between its leading and trailing spaces passed through Rewrite.
template <typename FRewrite>
std::wstring RewriteTrimmed(const std::wstring& Item, FRewrite&& Rewrite)
{
    const std::size_t First = Item.find_first_not_of(L' ');
    if (First == std::wstring::npos)
    {
        return Item;
    }
    const std::size_t Last = Item.find_last_not_of(L' ');
    return Item.substr(0, First) + Rewrite(Item.substr(First, Last - First + 1)) + Item.substr(Last + 1);
}

// The rewrites of one table in a run: the table, its snapshot taken when the first of them was queued, and every
// rewrite queued for it, in queue order.
struct FDataTableRewritePlan
{
    std::shared_ptr<IQCW_UDataTable> Table;
    FDataTableSnapshot Before;
    std::vector<FDataTableRewrite> Rewrites;
};

// The value texts of a table's cells with every enum and struct of a plan re-pointed, by the types of the row
// struct's members (the native types once the members are retyped). A struct's members are asked of the host once.
class FPlanValueRewriter
{
public:
    FPlanValueRewriter(IQCW_OstrelEngine& InEngine, const std::vector<FDataTableRewrite>& Rewrites)
        : Engine(InEngine), bChanged(Rewrites.size(), false)
    {
        for (std::size_t Index = 0; Index < Rewrites.size(); ++Index)
        {
            const FDataTableRewrite& Rewrite = Rewrites[Index];
            if (Rewrite.Kind == FDataTableRewrite::EKind::EnumValues)
            {
                const auto Referenced = std::dynamic_pointer_cast<const IQCW_UEnum>(Rewrite.Referenced);
                const auto Replacement = std::dynamic_pointer_cast<IQCW_UEnum>(Rewrite.Replacement);
                if (Referenced && Replacement)
                {
                    Enums.emplace(Replacement->GetPathName(), FEnumRewrite{Referenced, Replacement, Index});
                }
            }
            else if (Rewrite.Kind == FDataTableRewrite::EKind::StructValues)
            {
                const auto Referenced = std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Rewrite.Referenced);
                const auto Replacement = std::dynamic_pointer_cast<IQCW_UScriptStruct>(Rewrite.Replacement);
                if (Referenced && Replacement)
                {
                    Structs.emplace(Replacement->GetPathName(),
                                    FStructRewrite{Referenced->GetPathName(), Replacement->GetPathName(),
                                                   MemberNameMap(*Referenced, Rewrite.Manager), Index});
                }
            }
        }
    }

    // True when the property's type holds the native type of the rewrite at that index: as itself, an element, a
    // key, a value or a member of a struct, at any depth.
    bool Holds(const IQCW_FProperty& Property, std::size_t RewriteIndex)
    {
        std::set<std::wstring> Visited;
        return AnyPart(Property, Visited, [&](const IQCW_FProperty& Part) {
            const std::wstring Path = NativeTypePathOf(Part);
            const auto Enum = Enums.find(Path);
            const auto Struct = Structs.find(Path);
            return (Enum != Enums.end() && Enum->second.Index == RewriteIndex) ||
                   (Struct != Structs.end() && Struct->second.Index == RewriteIndex);
        });
    }

    // True when a value of the property may hold a type of the plan: a native type of the plan or an instanced
    // struct is part of its type.
    bool MayChange(const IQCW_FProperty& Property)
    {
        std::set<std::wstring> Visited;
        return AnyPart(Property, Visited, [&](const IQCW_FProperty& Part) {
            const std::wstring Path = NativeTypePathOf(Part);
            return Enums.contains(Path) || Structs.contains(Path) || (!Structs.empty() && IsInstancedStruct(Part));
        });
    }

    // True when the rewrite at that index changed a value.
    bool Changed(std::size_t RewriteIndex) const { return bChanged[RewriteIndex]; }

    // The value text of the property with every type of the plan re-pointed.
    std::wstring Rewrite(const IQCW_FProperty& Property, const std::wstring& Text)
    {
        if (const std::shared_ptr<IQCW_UEnum> Enum = EnumOf(Property))
        {
            const auto Found = Enums.find(Enum->GetPathName());
            if (Found == Enums.end())
            {
                return Text;
            }
            const FEnumRewrite& Rewrite = Found->second;
            const std::wstring NewName = RemapEnumCell(*Rewrite.Referenced, *Rewrite.Replacement, Text);
            if (NewName.empty() || NewName == Text)
            {
                return Text;
            }
            bChanged[Rewrite.Index] = true;
            return NewName;
        }
        if (const auto* Array = dynamic_cast<const IQCW_FArrayProperty*>(&Property))
        {
            return RewriteElements(Array->GetInner(), Text);
        }
        if (const auto* Set = dynamic_cast<const IQCW_FSetProperty*>(&Property))
        {
            return RewriteElements(Set->GetElementProp(), Text);
        }
        if (const auto* Map = dynamic_cast<const IQCW_FMapProperty*>(&Property))
        {
            return RewritePairs(Map->GetKeyProp(), Map->GetValueProp(), Text);
        }
        if (const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property))
        {
            const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty->GetStruct();
            if (!Struct)
            {
                return Text;
            }
            return Struct->GetName() == InstancedStructName ? RewriteInstancedStruct(Text)
                                                            : RewriteStruct(Struct, Text);
        }
        return Text;
    }

private:
    struct FEnumRewrite
    {
        std::shared_ptr<const IQCW_UEnum> Referenced;
        std::shared_ptr<IQCW_UEnum> Replacement;
        std::size_t Index;
    };
    struct FStructRewrite
    {
        std::wstring OldPath;
        std::wstring NewPath;
        // The converted struct's member names (property names) that the native struct names otherwise.
        std::map<std::wstring, std::wstring> MemberNames;
        std::size_t Index;
    };

    // Property name to native name for every member of the struct whose context names it otherwise; empty without
    // a context.
    static std::map<std::wstring, std::wstring> MemberNameMap(const IQCW_UUserDefinedStruct& Struct,
                                                              const ConversionContextManager* Manager)
    {
        std::map<std::wstring, std::wstring> Names;
        const StructConversionContext* StructContext = Manager ? Manager->GetContextForStruct(Struct) : nullptr;
        if (StructContext == nullptr)
        {
            return Names;
        }
        for (const FieldConversionContext& Field : StructContext->Fields)
        {
            const std::wstring& PropertyName = Field.PropertyName.GetData();
            const std::wstring& NativeName = Field.QuorifiedName.GetData();
            if (!PropertyName.empty() && !NativeName.empty() && PropertyName != NativeName)
            {
                Names[PropertyName] = NativeName;
            }
        }
        return Names;
    }

    static bool IsInstancedStruct(const IQCW_FProperty& Property)
    {
        const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
        const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
        return Struct && Struct->GetName() == InstancedStructName;
    }

    // The path of the enum or struct the property itself is of, or empty.
    static std::wstring NativeTypePathOf(const IQCW_FProperty& Property)
    {
        if (const std::shared_ptr<IQCW_UEnum> Enum = EnumOf(Property))
        {
            return Enum->GetPathName();
        }
        const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
        const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
        return Struct ? Struct->GetPathName() : std::wstring();
    }

    const std::vector<std::shared_ptr<IQCW_FProperty>>& MembersOf(const std::shared_ptr<IQCW_UScriptStruct>& Struct)
    {
        const std::wstring Path = Struct->GetPathName();
        const auto Found = Members.find(Path);
        if (Found != Members.end())
        {
            return Found->second;
        }
        return Members.emplace(Path, Engine.GetProperties(Struct, FieldListFlags::AllMembers)).first->second;
    }

    // True when Test holds for the property or a part of its type: an element, a key, a value, a struct's member
    // (each struct walked once).
    template <typename FTest>
    bool AnyPart(const IQCW_FProperty& Property, std::set<std::wstring>& Visited, const FTest& Test)
    {
        if (Test(Property))
        {
            return true;
        }
        const auto PartHolds = [&](const std::shared_ptr<IQCW_FProperty>& Part) {
            return Part && AnyPart(*Part, Visited, Test);
        };
        if (const auto* Array = dynamic_cast<const IQCW_FArrayProperty*>(&Property))
        {
            return PartHolds(Array->GetInner());
        }
        if (const auto* Set = dynamic_cast<const IQCW_FSetProperty*>(&Property))
        {
            return PartHolds(Set->GetElementProp());
        }
        if (const auto* Map = dynamic_cast<const IQCW_FMapProperty*>(&Property))
        {
            return PartHolds(Map->GetKeyProp()) || PartHolds(Map->GetValueProp());
        }
        const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
        const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
        if (!Struct || !Visited.insert(Struct->GetPathName()).second)
        {
            return false;
        }
        const std::vector<std::shared_ptr<IQCW_FProperty>>& StructMembers = MembersOf(Struct);
        return std::any_of(StructMembers.begin(), StructMembers.end(), PartHolds);
    }

    std::wstring RewriteElements(const std::shared_ptr<IQCW_FProperty>& Element, const std::wstring& Text)
    {
        std::vector<std::wstring> Items;
        if (!Element || !SplitList(Text, Items))
        {
            return Text;
        }
        for (std::wstring& Item : Items)
        {
            Item = RewriteTrimmed(Item, [&](const std::wstring& Value) { return Rewrite(*Element, Value); });
        }
        return JoinList(Items);
    }

    // "((Key, Value),(Key, Value))".
    std::wstring RewritePairs(const std::shared_ptr<IQCW_FProperty>& Key, const std::shared_ptr<IQCW_FProperty>& Value,
                              const std::wstring& Text)
    {
        std::vector<std::wstring> Pairs;
        if (!Key || !Value || !SplitList(Text, Pairs))
        {
            return Text;
        }
        for (std::wstring& Pair : Pairs)
        {
            Pair = RewriteTrimmed(Pair, [&](const std::wstring& PairText) {
                std::vector<std::wstring> Parts;
                if (!SplitList(PairText, Parts) || Parts.size() != 2)
                {
                    return PairText;
                }
                Parts[0] = RewriteTrimmed(Parts[0], [&](const std::wstring& Part) { return Rewrite(*Key, Part); });
                Parts[1] = RewriteTrimmed(Parts[1], [&](const std::wstring& Part) { return Rewrite(*Value, Part); });
                return JoinList(Parts);
            });
        }
        return JoinList(Pairs);
    }

    // "(Member=Value,...)": a converted struct's members take their native names; every member's value is rewritten
    // by its type.
    std::wstring RewriteStruct(const std::shared_ptr<IQCW_UScriptStruct>& Struct, const std::wstring& Text)
    {
        std::vector<std::wstring> Items;
        if (!SplitList(Text, Items))
        {
            return Text;
        }
        const auto Converted = Structs.find(Struct->GetPathName());
        const std::vector<std::shared_ptr<IQCW_FProperty>>& StructMembers = MembersOf(Struct);
        for (std::wstring& Item : Items)
        {
            const std::size_t Equals = Item.find(L'=');
            if (Equals == std::wstring::npos)
            {
                continue;
            }
            std::wstring MemberName;
            const std::wstring NamePart = RewriteTrimmed(Item.substr(0, Equals), [&](const std::wstring& Name) {
                MemberName = Name;
                if (Converted != Structs.end())
                {
                    const auto Renamed = Converted->second.MemberNames.find(Name);
                    if (Renamed != Converted->second.MemberNames.end())
                    {
                        bChanged[Converted->second.Index] = true;
                        MemberName = Renamed->second;
                    }
                }
                return MemberName;
            });
            const auto Member = std::find_if(
                StructMembers.begin(), StructMembers.end(),
                [&](const std::shared_ptr<IQCW_FProperty>& Candidate) { return Candidate->GetName() == MemberName; });
            std::wstring ValuePart = Item.substr(Equals + 1);
            if (Member != StructMembers.end())
            {
                ValuePart =
                    RewriteTrimmed(ValuePart, [&](const std::wstring& Value) { return Rewrite(**Member, Value); });
            }
            Item = NamePart + L"=" + ValuePart;
        }
        return JoinList(Items);
    }

    // An instanced struct that holds a converted struct names the native struct and its members.
    std::wstring RewriteInstancedStruct(const std::wstring& Text)
    {
        for (const auto& [NewPath, Rewrite] : Structs)
        {
            if (Text.starts_with(Rewrite.OldPath))
            {
                std::wstring Cell = NewPath + Text.substr(Rewrite.OldPath.size());
                RenameStructMembers(Cell, NewPath.size(), Rewrite.MemberNames);
                bChanged[Rewrite.Index] = true;
                return Cell;
            }
        }
        return Text;
    }

    IQCW_OstrelEngine& Engine;
    // By the path of the native type.
    std::map<std::wstring, FEnumRewrite> Enums;
    std::map<std::wstring, FStructRewrite> Structs;
    std::map<std::wstring, std::vector<std::shared_ptr<IQCW_FProperty>>> Members;
    std::vector<bool> bChanged;
};

// The struct context of a row-struct rewrite's struct, or null.
const StructConversionContext* RowStructContextOf(const FDataTableRewrite& Rewrite)
{
    const auto RowStruct = std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Rewrite.Referenced);
    return RowStruct && Rewrite.Manager ? Rewrite.Manager->GetContextForStruct(*RowStruct) : nullptr;
}

// Runs the rewrite at Index of the plan. Whichever rewrite of a table runs, it builds the rows from the snapshot with
// every rewrite of the plan applied, so a cell another rewrite owns is right even before that rewrite has run, and
// a cell the editor lost since the snapshot is taken back. It re-creates the table when it has anything to change:
// the row struct always; an enum or struct when a column's type holds its native type (or an instanced-struct cell
// holds the converted struct).
void RunRewrite(IQCW_OstrelEngine& Engine, const FDataTableRewritePlan& Plan, std::size_t Index)
{
    using EKind = FDataTableRewrite::EKind;
    const FDataTableRewrite& Own = Plan.Rewrites[Index];
    // The row struct's rewrite gives the header's names and the row struct the rows are written for.
    const auto RowRewrite =
        std::find_if(Plan.Rewrites.begin(), Plan.Rewrites.end(),
                     [](const FDataTableRewrite& Rewrite) { return Rewrite.Kind == EKind::RowStruct; });
    const StructConversionContext* RowContext =
        RowRewrite == Plan.Rewrites.end() ? nullptr : RowStructContextOf(*RowRewrite);
    if (Own.Kind == EKind::RowStruct && RowContext == nullptr)
    {
        ReportAndThrow<ReferenceUpdaterException>(L"Can't find manager for row struct, %s",
                                                  Own.Referenced->GetName().c_str());
    }
    const std::shared_ptr<IQCW_UScriptStruct> NativeRowStruct =
        RowContext ? std::dynamic_pointer_cast<IQCW_UScriptStruct>(RowRewrite->Replacement) : nullptr;
    const std::shared_ptr<IQCW_UScriptStruct> RowStruct = RowContext ? NativeRowStruct : Plan.Table->GetRowStruct();

    FRows Rows = Engine.GetDataTableRows(Plan.Before.Text);
    if (Own.Kind != EKind::RowStruct && (!RowStruct || Rows.empty()))
    {
        return;
    }
    if (RowContext != nullptr && !Rows.empty())
    {
        for (std::wstring& Cell : Rows[0])
        {
            const FieldConversionContext* Field = RowContext->Fields.FindByPredicate(
                [&Cell](const FieldConversionContext& Candidate) { return Candidate.AuthoredName.GetData() == Cell; });
            if (Field != nullptr)
            {
                Cell = Field->QuorifiedName.GetData();
            }
        }
    }

    FPlanValueRewriter Values(Engine, Plan.Rewrites);
    bool bOwnsCells = false;
    if (RowStruct && !Rows.empty())
    {
        // The member each column holds, for the columns whose values may change; a later member of the same name
        // takes the column.
        std::vector<std::shared_ptr<IQCW_FProperty>> Columns(Rows[0].size());
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             Engine.GetProperties(RowStruct, FieldListFlags::AllMembers))
        {
            const int32_t Column = HeaderIndexOf(Rows, Property->GetAuthoredName());
            if (Column > 0 && Values.MayChange(*Property))
            {
                Columns[static_cast<std::size_t>(Column)] = Property;
                bOwnsCells = bOwnsCells || Values.Holds(*Property, Index);
            }
        }
        for (std::size_t Row = 1; Row < Rows.size(); ++Row)
        {
            for (std::size_t Column = 1; Column < Rows[Row].size() && Column < Columns.size(); ++Column)
            {
                if (Columns[Column])
                {
                    Rows[Row][Column] = Values.Rewrite(*Columns[Column], Rows[Row][Column]);
                }
            }
        }
        bOwnsCells = bOwnsCells || Values.Changed(Index);
    }
    if (Own.Kind != EKind::RowStruct && !bOwnsCells)
    {
        return;
    }
    WriteBack(Engine, Plan.Table, Rows, RowContext ? &NativeRowStruct : nullptr, Plan.Before);
}

// One rewrite of a plan, as the deferred action that runs it; the queue finds a table's plan through it.
struct FDataTableRewriteAction
{
    std::shared_ptr<FDataTableRewritePlan> Plan;
    std::size_t Index = 0;
    IQCW_OstrelEngine* Engine = nullptr;

    void operator()() const { RunRewrite(*Engine, *Plan, Index); }
};
} // namespace

FDataTableSnapshot TakeDataTableSnapshot(IQCW_UDataTable& Table)
{
    return FDataTableSnapshot{Table.GetRowStruct(), Table.GetTableAsString()};
}

void QueueDataTableRewrite(QuorificationContext& Context, const std::shared_ptr<IQCW_UDataTable>& Table,
                           FDataTableRewrite Rewrite)
{
    std::shared_ptr<FDataTableRewritePlan> Plan;
    for (const std::function<void()>& Action : Context.DeferredActions)
    {
        const auto* Queued = Action.target<FDataTableRewriteAction>();
        if (Queued != nullptr && Queued->Plan->Table == Table)
        {
            Plan = Queued->Plan;
            break;
        }
    }
    if (!Plan)
    {
        Plan = std::make_shared<FDataTableRewritePlan>(FDataTableRewritePlan{Table, TakeDataTableSnapshot(*Table), {}});
    }
    Plan->Rewrites.push_back(std::move(Rewrite));
    Context.DeferAction(FDataTableRewriteAction{Plan, Plan->Rewrites.size() - 1, Context.Engine.get()});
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
} // namespace Quorify
