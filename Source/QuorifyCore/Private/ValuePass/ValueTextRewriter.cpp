// Re-pointing values of converted types in the engine's value text, by the type of the property that holds them.

#include "ValuePass/ValueTextRewriter.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/DefaultValueText.h"
#include "Foundation/EnumeratorRemap.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"

#include <algorithm>
#include <utility>

namespace Quorify
{
namespace
{
// Compared with a struct's short name, not its path, so any struct of this name counts wherever it
// lives; a value of it carries in its text the path of the struct it holds, and
// RewriteInstancedStruct walks it by that path.
const std::wstring InstancedStructName = L"InstancedStruct";
// A pin type's container kinds.
constexpr int32_t ArrayPin = 1;
// Arrays and sets are walked alike, element by element, each element typed by the pin's carried
// object.
constexpr int32_t SetPin = 2;
// Only a map pin has a separate value type; every other kind but array and set is treated as a
// single value.
constexpr int32_t MapPin = 3;

// The enum of an enum property or of a byte property, or empty.
std::shared_ptr<IQCW_UEnum> EnumOf(const IQCW_FProperty& Property)
{
    // An enum property is checked before a byte property; a byte property passes on whatever its
    // GetEnum returns, so callers test the result before use.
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

// The items of a list as the engine writes values ("(A=1,B=(2,3))" gives "A=1" and "B=(2,3)"), each with its spaces,
// split at the commas outside parentheses and double-quoted runs; false when Text is no such list. An empty list
// has no items.
bool SplitList(const std::wstring& Text, std::vector<std::wstring>& Items)
{
    Items.clear();
    // Anything not wrapped in parentheses, such as a bare enumerator name or a quoted string, is
    // no list, and every caller then returns the text unchanged.
    if (Text.size() < 2 || Text.front() != L'(' || Text.back() != L')')
    {
        return false;
    }
    const std::wstring Inner = Text.substr(1, Text.size() - 2);
    // Only spaces inside: "()" is an empty list (true, no items), while "( )" is refused and so
    // passes through the callers untouched.
    if (Inner.find_first_not_of(L' ') == std::wstring::npos)
    {
        return Inner.empty();
    }
    // Every character goes through Quotes.Step, so a comma or parenthesis inside a quoted run
    // neither splits an item nor changes the depth.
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
            // Items keep their surrounding spaces so that JoinList, joining with plain commas,
            // restores the original spacing: "(A=1, B=2)" gives "A=1" and " B=2".
            Items.push_back(Inner.substr(Start, Position - Start));
            Start = Position + 1;
        }
    }
    // The last item is pushed even when empty, so "(a,)" gives "a" and ""; an unclosed "(" or
    // quote fails the whole split.
    Items.push_back(Inner.substr(Start));
    return Depth == 0 && !Quotes.IsInString();
}

std::wstring JoinList(const std::vector<std::wstring>& Items)
{
    // Inverse of SplitList: its items joined with commas inside one pair of parentheses give back
    // the split text byte for byte.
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
    // An empty or all-space item is returned as it is without calling Rewrite, so rewriters never
    // receive empty text from here.
    const std::size_t First = Item.find_first_not_of(L' ');
    if (First == std::wstring::npos)
    {
        return Item;
    }
    const std::size_t Last = Item.find_last_not_of(L' ');
    // For " B=2 " First is 1 and Last is 3, so the result is " " + Rewrite("B=2") + " ", keeping
    // the padding around the rewritten text.
    return Item.substr(0, First) + Rewrite(Item.substr(First, Last - First + 1)) + Item.substr(Last + 1);
}

// Property name to native name for every member of the struct whose context names it otherwise; empty without
// a context.
std::map<std::wstring, std::wstring> MemberNameMap(const IQCW_UUserDefinedStruct& Struct,
                                                   const ConversionContextManager* Manager)
{
    std::map<std::wstring, std::wstring> Names;
    // Without a manager or a context for this struct no member is renamed; its values still have
    // their members' values walked.
    const StructConversionContext* StructContext = Manager ? Manager->GetContextForStruct(Struct) : nullptr;
    if (StructContext == nullptr)
    {
        return Names;
    }
    for (const FieldConversionContext& Field : StructContext->Fields)
    {
        const std::wstring& PropertyName = Field.PropertyName.GetData();
        const std::wstring& NativeName = Field.QuorifiedName.GetData();
        // Only real renames are kept: an entry mapping a name to itself would make RewriteStruct
        // mark the rewrite changed without altering any text.
        if (!PropertyName.empty() && !NativeName.empty() && PropertyName != NativeName)
        {
            Names[PropertyName] = NativeName;
        }
    }
    return Names;
}

bool IsInstancedStruct(const IQCW_FProperty& Property)
{
    const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
    const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
    return Struct && Struct->GetName() == InstancedStructName;
}

// The path of the enum or struct the property itself is of, or empty.
std::wstring TypePathOf(const IQCW_FProperty& Property)
{
    // An enum is looked for first; container properties give no path of their own, and AnyPart
    // reaches their elements separately.
    if (const std::shared_ptr<IQCW_UEnum> Enum = EnumOf(Property))
    {
        return Enum->GetPathName();
    }
    const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
    const std::shared_ptr<IQCW_UScriptStruct> Struct = StructProperty ? StructProperty->GetStruct() : nullptr;
    return Struct ? Struct->GetPathName() : std::wstring();
}
} // namespace

std::optional<FValueTypeRewrite> ValueRewriteOf(const std::shared_ptr<const IQCW_UObject>& Referenced,
                                                const std::shared_ptr<IQCW_UField>& Replacement,
                                                const ConversionContextManager& Manager)
{
    using EKind = FValueTypeRewrite::EKind;
    // An enum is tested first; a struct counts only when user-defined, and any other referenced
    // object, a class included, yields no rewrite.
    if (std::dynamic_pointer_cast<const IQCW_UEnum>(Referenced))
    {
        return FValueTypeRewrite{EKind::EnumValues, Referenced, Replacement, &Manager};
    }
    if (std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Referenced))
    {
        return FValueTypeRewrite{EKind::StructValues, Referenced, Replacement, &Manager};
    }
    return std::nullopt;
}

// Count is the full list length even when entries are skipped below, so bChanged can be indexed by
// any index of the list.
FValueRewriteTypes::FValueRewriteTypes(const std::vector<FValueTypeRewrite>& Rewrites) : Count(Rewrites.size())
{
    for (std::size_t Index = 0; Index < Rewrites.size(); ++Index)
    {
        const FValueTypeRewrite& Rewrite = Rewrites[Index];
        if (Rewrite.Kind == FValueTypeRewrite::EKind::EnumValues)
        {
            const auto Referenced = std::dynamic_pointer_cast<const IQCW_UEnum>(Rewrite.Referenced);
            const auto Replacement = std::dynamic_pointer_cast<IQCW_UEnum>(Rewrite.Replacement);
            if (Referenced && Replacement)
            {
                // Registered under both paths with one index, so a value typed by either the old
                // or the native enum finds the same remap and marks the same rewrite.
                const FEnumRewrite Entry{Referenced, Replacement, Index};
                // emplace keeps an existing entry, so when two rewrites share a path the earlier
                // one in the list wins.
                Enums.emplace(Referenced->GetPathName(), Entry);
                Enums.emplace(Replacement->GetPathName(), Entry);
            }
        }
        else if (Rewrite.Kind == FValueTypeRewrite::EKind::StructValues)
        {
            const auto Referenced = std::dynamic_pointer_cast<const IQCW_UUserDefinedStruct>(Rewrite.Referenced);
            const auto Replacement = std::dynamic_pointer_cast<IQCW_UScriptStruct>(Rewrite.Replacement);
            if (Referenced && Replacement)
            {
                // The member name map is built once here from the converted struct's context and
                // shared by every rewriter of this list.
                const FStructRewrite Entry{Referenced->GetPathName(), Replacement->GetPathName(), Replacement,
                                           MemberNameMap(*Referenced, Rewrite.Manager), Index};
                Structs.emplace(Entry.OldPath, Entry);
                Structs.emplace(Entry.NewPath, Entry);
            }
        }
    }
}

// Builds a table for this rewriter alone; to make many rewriters for one list, pass one shared
// FValueRewriteTypes to the other constructor.
FValueTextRewriter::FValueTextRewriter(IQCW_OstrelEngine& InEngine, const std::vector<FValueTypeRewrite>& Rewrites)
    : FValueTextRewriter(InEngine, std::make_shared<const FValueRewriteTypes>(Rewrites))
{
}

// Enums and Structs refer into the object Types owns; Types is declared before them and so
// initialized first, and keeps them valid while this rewriter lives. bChanged starts with one
// false flag per list entry.
FValueTextRewriter::FValueTextRewriter(IQCW_OstrelEngine& InEngine, std::shared_ptr<const FValueRewriteTypes> InTypes)
    : Engine(InEngine), Types(std::move(InTypes)), Enums(Types->Enums), Structs(Types->Structs),
      bChanged(Types->Count, false)
{
}

bool FValueTextRewriter::Holds(const IQCW_FProperty& Property, std::size_t RewriteIndex)
{
    // Visited stops the walk at a struct already seen, so a struct reached twice, or holding
    // itself through a container, is walked once.
    std::set<std::wstring> Visited;
    return AnyPart(Property, Visited, [&](const IQCW_FProperty& Part) {
        const std::wstring Path = TypePathOf(Part);
        // Either map may hit, since a path may be the converted or the native type's; only an
        // entry of the given index counts.
        const auto Enum = Enums.find(Path);
        const auto Struct = Structs.find(Path);
        return (Enum != Enums.end() && Enum->second.Index == RewriteIndex) ||
               (Struct != Structs.end() && Struct->second.Index == RewriteIndex);
    });
}

bool FValueTextRewriter::MayChange(const IQCW_FProperty& Property)
{
    std::set<std::wstring> Visited;
    // Unlike Holds, any instanced struct also counts once the list has an enum or struct entry, as
    // its value text may name any struct.
    return AnyPart(Property, Visited, [this](const IQCW_FProperty& Part) { return IsRewritten(Part); });
}

bool FValueTextRewriter::MayChange(const std::shared_ptr<IQCW_UObject>& ValueType)
{
    if (const auto Enum = std::dynamic_pointer_cast<IQCW_UEnum>(ValueType))
    {
        // An enum may change only when it is itself of the list; an enum has no parts to walk.
        return Enums.contains(Enum->GetPathName());
    }
    const auto Struct = std::dynamic_pointer_cast<IQCW_UScriptStruct>(ValueType);
    if (!Struct)
    {
        return false;
    }
    // An instanced struct counts only when the list has something to rewrite; with no enum and no
    // struct entry nothing changes.
    if (Structs.contains(Struct->GetPathName()) ||
        ((!Enums.empty() || !Structs.empty()) && Struct->GetName() == InstancedStructName))
    {
        return true;
    }
    std::set<std::wstring> Visited;
    // Otherwise the struct's members are walked, to any depth, for a listed type or an instanced
    // struct.
    return AnyMember(Struct, Visited, [this](const IQCW_FProperty& Part) { return IsRewritten(Part); });
}

// The property is of a type of the list, or an instanced struct, which may hold one.
bool FValueTextRewriter::IsRewritten(const IQCW_FProperty& Property) const
{
    const std::wstring Path = TypePathOf(Property);
    return Enums.contains(Path) || Structs.contains(Path) ||
           ((!Enums.empty() || !Structs.empty()) && IsInstancedStruct(Property));
}

std::wstring FValueTextRewriter::Rewrite(const IQCW_FProperty& Property, const std::wstring& Text)
{
    // A byte property with no enum falls through to the checks below, matches none of them, and
    // its text comes back unchanged.
    if (const std::shared_ptr<IQCW_UEnum> Enum = EnumOf(Property))
    {
        return RewriteEnum(*Enum, Text);
    }
    const auto RewriteBy = [this](const std::shared_ptr<IQCW_FProperty>& Part) {
        // A missing inner property leaves its element texts as they are.
        return [this, Part](const std::wstring& Value) { return Part ? Rewrite(*Part, Value) : Value; };
    };
    if (const auto* Array = dynamic_cast<const IQCW_FArrayProperty*>(&Property))
    {
        return RewriteElements(Text, RewriteBy(Array->GetInner()));
    }
    if (const auto* Set = dynamic_cast<const IQCW_FSetProperty*>(&Property))
    {
        return RewriteElements(Text, RewriteBy(Set->GetElementProp()));
    }
    if (const auto* Map = dynamic_cast<const IQCW_FMapProperty*>(&Property))
    {
        const std::shared_ptr<IQCW_FProperty> Key = Map->GetKeyProp();
        const std::shared_ptr<IQCW_FProperty> Value = Map->GetValueProp();
        // A map needs both a key and a value property; without either the whole text stays.
        return Key && Value ? RewritePairs(Text, RewriteBy(Key), RewriteBy(Value)) : Text;
    }
    if (const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property))
    {
        return RewriteStructValue(StructProperty->GetStruct(), Text);
    }
    // Other property kinds, such as numbers, strings or objects, hold nothing to re-point.
    return Text;
}

std::wstring FValueTextRewriter::Rewrite(EPropertyBagContainerType Container,
                                         const std::shared_ptr<IQCW_UObject>& ValueType, const std::wstring& Text)
{
    const auto RewriteValue = [this, &ValueType](const std::wstring& Value) {
        return RewriteTypedValue(ValueType, Value);
    };
    // Any container other than None is walked element by element, with the same element rewrite
    // for each.
    return Container == EPropertyBagContainerType::None ? RewriteValue(Text) : RewriteElements(Text, RewriteValue);
}

bool FValueTextRewriter::MayChange(const IQCW_FEdGraphPinType& PinType)
{
    // The carried object is the element type of an array or set and the key type of a map, so it
    // is checked for every kind.
    if (MayChange(PinType.GetPinSubCategoryObject()))
    {
        return true;
    }
    const std::shared_ptr<IQCW_FEdGraphTerminalType> ValueType =
        PinType.GetKind() == MapPin ? PinType.GetPinValueType() : nullptr;
    return ValueType && MayChange(ValueType->GetTerminalSubCategoryObject());
}

std::wstring FValueTextRewriter::Rewrite(const IQCW_FEdGraphPinType& PinType, const std::wstring& Text)
{
    const std::shared_ptr<IQCW_UObject> Carried = PinType.GetPinSubCategoryObject();
    const auto RewriteCarried = [this, &Carried](const std::wstring& Value) {
        return RewriteTypedValue(Carried, Value);
    };
    // For a map pin, "((Red, (A=1)))" splits into the pair "(Red, (A=1))"; "Red" is rewritten by
    // the carried object and "(A=1)" by the value type.
    switch (PinType.GetKind())
    {
    case ArrayPin:
    case SetPin:
        return RewriteElements(Text, RewriteCarried);
    case MapPin:
    {
        const std::shared_ptr<IQCW_FEdGraphTerminalType> Terminal = PinType.GetPinValueType();
        // Without a terminal type every map value stays as it is, since RewriteTypedValue then
        // gets no struct.
        const std::shared_ptr<IQCW_UObject> ValueType = Terminal ? Terminal->GetTerminalSubCategoryObject() : nullptr;
        return RewritePairs(Text, RewriteCarried, [this, &ValueType](const std::wstring& Value) {
            return RewriteTypedValue(ValueType, Value);
        });
    }
    default:
        return RewriteCarried(Text);
    }
}

std::wstring FValueTextRewriter::RewriteTypedValue(const std::shared_ptr<IQCW_UObject>& ValueType,
                                                   const std::wstring& Text)
{
    if (const auto Enum = std::dynamic_pointer_cast<IQCW_UEnum>(ValueType))
    {
        return RewriteEnum(*Enum, Text);
    }
    // Anything not an enum is cast to a script struct; a class or null gives an empty pointer, and
    // RewriteStructValue then returns the text.
    return RewriteStructValue(std::dynamic_pointer_cast<IQCW_UScriptStruct>(ValueType), Text);
}

// An enumerator of a converted enum, by the enum the value is typed with (either of the two).
std::wstring FValueTextRewriter::RewriteEnum(const IQCW_UEnum& Enum, const std::wstring& Text)
{
    const auto Found = Enums.find(Enum.GetPathName());
    if (Found == Enums.end())
    {
        return Text;
    }
    const FEnumRewrite& Rewrite = Found->second;
    // The same Referenced-to-Replacement remap is used whichever of the two paths the enum was
    // found by.
    const std::wstring NewName = RemapEnumerator(*Rewrite.Referenced, *Rewrite.Replacement, Text);
    // An empty result or the same name leaves both the text and the flag alone, so an unmapped
    // enumerator does not count as a change.
    if (NewName.empty() || NewName == Text)
    {
        return Text;
    }
    bChanged[Rewrite.Index] = true;
    return NewName;
}

std::wstring FValueTextRewriter::RewriteStructValue(const std::shared_ptr<IQCW_UScriptStruct>& Struct,
                                                    const std::wstring& Text)
{
    if (!Struct)
    {
        return Text;
    }
    // An instanced struct's value names its own type in the text, so it is walked by that type
    // rather than by this property's struct.
    return Struct->GetName() == InstancedStructName ? RewriteInstancedStruct(Text) : RewriteStruct(Struct, Text);
}

const std::vector<std::shared_ptr<IQCW_FProperty>>& FValueTextRewriter::MembersOf(
    const std::shared_ptr<IQCW_UScriptStruct>& Struct)
{
    // Cached by path, so each struct's members are asked of the engine once per rewriter; the
    // returned reference stays valid because inserting into a std::map moves no existing node.
    const std::wstring Path = Struct->GetPathName();
    const auto Found = Members.find(Path);
    if (Found != Members.end())
    {
        return Found->second;
    }
    return Members.emplace(Path, Engine.GetProperties(Struct, FieldListFlags::AllMembers)).first->second;
}

std::shared_ptr<IQCW_UScriptStruct> FValueTextRewriter::StructAt(const std::wstring& Path)
{
    const auto Found = StructsByPath.find(Path);
    if (Found != StructsByPath.end())
    {
        return Found->second;
    }
    // A failed load or a non-struct object is cached as empty too, so the engine is asked once per
    // path even when nothing is found.
    return StructsByPath.emplace(Path, std::dynamic_pointer_cast<IQCW_UScriptStruct>(Engine.LoadObject(nullptr, Path)))
        .first->second;
}

// True when Test holds for the property or a part of its type: an element, a key, a value, a struct's member (each
// struct walked once).
template <typename FTest>
bool FValueTextRewriter::AnyPart(const IQCW_FProperty& Property, std::set<std::wstring>& Visited, const FTest& Test)
{
    // Test runs on the property itself before its parts, so a listed type is found without walking
    // into it.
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
        // The key is tested before the value; either one suffices.
        return PartHolds(Map->GetKeyProp()) || PartHolds(Map->GetValueProp());
    }
    const auto* StructProperty = dynamic_cast<const IQCW_FStructProperty*>(&Property);
    // Any other kind of property has no parts, and the walk ends there with false.
    return StructProperty && AnyMember(StructProperty->GetStruct(), Visited, Test);
}

// True when Test holds for a member of the struct or a part of a member's type (each struct walked once).
template <typename FTest>
bool FValueTextRewriter::AnyMember(const std::shared_ptr<IQCW_UScriptStruct>& Struct, std::set<std::wstring>& Visited,
                                   const FTest& Test)
{
    // The insert both marks and checks: a struct already in Visited gives false, so each struct is
    // walked once per call of Holds or MayChange.
    if (!Struct || !Visited.insert(Struct->GetPathName()).second)
    {
        return false;
    }
    const std::vector<std::shared_ptr<IQCW_FProperty>>& StructMembers = MembersOf(Struct);
    return std::any_of(StructMembers.begin(), StructMembers.end(), [&](const std::shared_ptr<IQCW_FProperty>& Member) {
        return Member && AnyPart(*Member, Visited, Test);
    });
}

// "(a,b)": every element passed through RewriteElement.
template <typename FRewriteElement>
std::wstring FValueTextRewriter::RewriteElements(const std::wstring& Text, const FRewriteElement& RewriteElement)
{
    std::vector<std::wstring> Items;
    // Text that is no list, such as a bare word, comes back byte-identical.
    if (!SplitList(Text, Items))
    {
        return Text;
    }
    for (std::wstring& Item : Items)
    {
        // Each element keeps its padding; only the trimmed text reaches RewriteElement.
        Item = RewriteTrimmed(Item, RewriteElement);
    }
    return JoinList(Items);
}

// "((Key, Value),(Key, Value))": every key passed through RewriteKey, every value through RewriteValue.
template <typename FRewriteKey, typename FRewriteValue>
std::wstring FValueTextRewriter::RewritePairs(const std::wstring& Text, const FRewriteKey& RewriteKey,
                                              const FRewriteValue& RewriteValue)
{
    std::vector<std::wstring> Pairs;
    if (!SplitList(Text, Pairs))
    {
        return Text;
    }
    for (std::wstring& Pair : Pairs)
    {
        Pair = RewriteTrimmed(Pair, [&](const std::wstring& PairText) {
            std::vector<std::wstring> Parts;
            // A pair that does not split into exactly two parts is kept as written, while the
            // other pairs are still rewritten.
            if (!SplitList(PairText, Parts) || Parts.size() != 2)
            {
                return PairText;
            }
            Parts[0] = RewriteTrimmed(Parts[0], RewriteKey);
            Parts[1] = RewriteTrimmed(Parts[1], RewriteValue);
            return JoinList(Parts);
        });
    }
    return JoinList(Pairs);
}

// "(Member=Value,...)": a converted struct's members take their native names; every member's value is rewritten by
// its type.
std::wstring FValueTextRewriter::RewriteStruct(const std::shared_ptr<IQCW_UScriptStruct>& Struct,
                                               const std::wstring& Text)
{
    std::vector<std::wstring> Items;
    if (!SplitList(Text, Items))
    {
        return Text;
    }
    // Found by path: a converted or native struct of the list gets its member renames, any other
    // struct only has its members' values walked.
    const auto Converted = Structs.find(Struct->GetPathName());
    const std::vector<std::shared_ptr<IQCW_FProperty>>& StructMembers = MembersOf(Struct);
    for (std::wstring& Item : Items)
    {
        // Items without "=" stay as they are; "A=(B=1)" splits at the first "=", giving the name
        // "A" and the value "(B=1)".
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
                    // A rename changes the text, so it marks this rewrite changed even when no
                    // value inside changes.
                    bChanged[Converted->second.Index] = true;
                    MemberName = Renamed->second;
                }
            }
            return MemberName;
        });
        // Members are matched by the name after renaming, so a converted value is matched against
        // the native struct's member names.
        const auto Member = std::find_if(
            StructMembers.begin(), StructMembers.end(),
            [&](const std::shared_ptr<IQCW_FProperty>& Candidate) { return Candidate->GetName() == MemberName; });
        std::wstring ValuePart = Item.substr(Equals + 1);
        // A name the struct does not have keeps its value text unchanged.
        if (Member != StructMembers.end())
        {
            // Recurses through Rewrite, so a member of a listed enum, a container or a nested
            // struct is re-pointed too.
            ValuePart = RewriteTrimmed(ValuePart, [&](const std::wstring& Value) { return Rewrite(**Member, Value); });
        }
        Item = NamePart + L"=" + ValuePart;
    }
    return JoinList(Items);
}

// "<struct path>(Member=Value,...)": a value of a converted struct names the native struct and is walked as a value of
// it; a value of another struct is walked by that struct's members, which may hold converted types.
std::wstring FValueTextRewriter::RewriteInstancedStruct(const std::wstring& Text)
{
    // For "/P/S.S(A=1)" Open is 6, giving the path "/P/S.S" and the value "(A=1)"; without "(" the
    // whole text is the path and the value is empty.
    const std::size_t Open = Text.find(L'(');
    const std::wstring Path = Text.substr(0, Open);
    const std::wstring Value = Open == std::wstring::npos ? std::wstring() : Text.substr(Open);
    // Text that does not begin with "/" carries no struct path and is returned unchanged.
    if (!Path.starts_with(L"/"))
    {
        return Text;
    }
    if (const auto Converted = Structs.find(Path); Converted != Structs.end())
    {
        const FStructRewrite& Rewrite = Converted->second;
        // Found by its native path, the value already names the native struct and is no change
        // here, though member renames inside may still set the flag.
        if (Path != Rewrite.NewPath)
        {
            bChanged[Rewrite.Index] = true;
        }
        // The converted value is walked against the native struct, whose member names the renames
        // produce.
        return Rewrite.NewPath + (Value.empty() ? Value : RewriteStruct(Rewrite.Native, Value));
    }
    // A path with no value is kept as written; other paths are loaded once each, and a path naming
    // no struct leaves the text as it is.
    const std::shared_ptr<IQCW_UScriptStruct> Struct = Value.empty() ? nullptr : StructAt(Path);
    return Struct ? Path + RewriteStruct(Struct, Value) : Text;
}
} // namespace Quorify
