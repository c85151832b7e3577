/*
 * Reads a value's text the way the editor imports it for the member that holds it, tells whether
 * one struct type uses another, and collects the structs that instanced-struct values name.
 * ReadValueText picks a reader by the member's kind. The array, map and struct readers split the
 * text with SplitValueList, call ReadValueText again for each part, and rebuild the text with
 * JoinValueList. UsesStruct starts UsesStructIn with a fresh visited set. Both AddInstancedStructs
 * overloads build a short-lived FInstancedStructWalk, whose ByMember, ByType and Members call one
 * another as deep as the text nests and append to the caller's vector.
 */
#include "StandInHost/Objects/ValueImport.h"

#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <set>
#include <vector>

namespace StandIn
{
namespace
{
// A struct with exactly this name keeps its text unread in ReadValueText, and the walk parses its
// text as "<path>(...)".
const std::wstring InstancedStructName = L"InstancedStruct";

// The enum of an enum or enum-byte member, or null.
std::shared_ptr<const EnumRecord> EnumOfMember(const PropertyRecord& Member)
{
    // A byte member counts because an enum-byte keeps its enum in TypeObject; a plain byte gives
    // null from the cast and falls through to the kind switch.
    if (Member.Kind != EPropertyKind::Enum && Member.Kind != EPropertyKind::Byte)
    {
        return nullptr;
    }
    return std::dynamic_pointer_cast<const EnumRecord>(Member.TypeObject.lock());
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
    // "()" gives true with no items, while a blank inner such as "( )" gives false, so it is no
    // list.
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
        // Inside a quoted run, commas and parentheses do not count; a backslash consumes the next
        // character, so \" does not close the run.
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
    // The text after the last top-level comma is always the final item, so "(A,)" yields the two
    // items "A" and "".
    Items.push_back(Inner.substr(Start));
    // A parenthesis or quoted run that is still open at the end also means no list.
    return Depth == 0 && !bInString;
}

std::wstring JoinValueList(const std::vector<std::wstring>& Items)
{
    std::wstring Text = L"(";
    for (std::size_t Index = 0; Index < Items.size(); ++Index)
    {
        // Items are joined with bare commas; each item keeps the spaces it was split with.
        Text += (Index == 0 ? L"" : L",") + Items[Index];
    }
    return Text + L")";
}

std::wstring TrimSpaces(const std::wstring& Text)
{
    const std::size_t First = Text.find_first_not_of(L' ');
    // Only spaces are trimmed, not tabs or other white space.
    return First == std::wstring::npos ? std::wstring() : Text.substr(First, Text.find_last_not_of(L' ') - First + 1);
}

// Every element of a list read by Element; one it cannot read refuses the list.
std::optional<std::wstring> ReadElements(const PropertyRecord& Element, const std::wstring& Text,
                                         std::wstring& OutProblem)
{
    std::vector<std::wstring> Items;
    if (!SplitValueList(Text, Items))
    {
        // Text that is no list is accepted unchanged, as ReadValueText takes it.
        return Text;
    }
    for (std::wstring& Item : Items)
    {
        // Each element is read trimmed, and then its leading spaces are put back; for example, " B
        // " becomes " " plus the read "B". Trailing spaces are dropped.
        const std::optional<std::wstring> Read = ReadValueText(Element, TrimSpaces(Item), OutProblem);
        if (!Read)
        {
            // The first refusal stops the whole list; the element's reader has already set
            // OutProblem.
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
        // Each pair must itself be a list of exactly two items, so "(1,2,3)" and a bare "1" are
        // refused.
        if (!SplitValueList(TrimSpaces(Pair), Parts) || Parts.size() != 2)
        {
            OutProblem = L"'" + Pair + L"' is no key and value";
            return std::nullopt;
        }
        const std::optional<std::wstring> ReadKey = ReadValueText(Key, TrimSpaces(Parts[0]), OutProblem);
        // The value is read only when the key was read, so OutProblem keeps the key's problem.
        const std::optional<std::wstring> ReadValue =
            ReadKey ? ReadValueText(Value, TrimSpaces(Parts[1]), OutProblem) : std::nullopt;
        if (!ReadValue)
        {
            return std::nullopt;
        }
        // Pairs are rewritten as "(Key, Value)" with one space, whatever spacing they had before.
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
        // An item with no '=' or with a name the struct lacks, searched through its super types,
        // is skipped.
        const std::size_t Equals = Item.find(L'=');
        const std::shared_ptr<PropertyRecord> Member =
            Equals == std::wstring::npos ? nullptr : Struct.FindProperty(TrimSpaces(Item.substr(0, Equals)));
        if (!Member)
        {
            continue;
        }
        // The problem text is thrown away; a member that cannot be read is only left out.
        std::wstring Ignored;
        const std::optional<std::wstring> Read = ReadValueText(*Member, TrimSpaces(Item.substr(Equals + 1)), Ignored);
        if (Read)
        {
            // The member's name and its spacing before '=' are kept, but the spaces after '=' are
            // lost to the trim.
            Kept.push_back(Item.substr(0, Equals + 1) + *Read);
        }
    }
    return JoinValueList(Kept);
}

// True when the type is Struct, derives from it, or holds it in a member (also as an element, a key or a value, or
// in a member's struct), at any depth. A member that refers to an object holds no struct of its class's: only struct
// members are looked into.
bool UsesStructIn(const StructRecord& Type, const StructRecord& Struct, std::set<const StructRecord*>& Visited)
{
    if (&Type == &Struct)
    {
        return true;
    }
    // A type already visited returns false. Its search has either failed or is still running
    // higher up, and any true ends the whole search, so cycles and shared types are walked only
    // once.
    if (!Visited.insert(&Type).second)
    {
        return false;
    }
    // The super type is followed whatever its record type; members are followed only through
    // script-struct types, below.
    if (Type.Super && UsesStructIn(*Type.Super, Struct, Visited))
    {
        return true;
    }
    for (const std::shared_ptr<PropertyRecord>& Member : Type.Properties)
    {
        // The parts are the member itself, its Inner (the element or key) and its Value (a map's
        // value); a null part is skipped.
        for (const PropertyRecord* Part :
             {Member.get(), Member ? Member->Inner.get() : nullptr, Member ? Member->Value.get() : nullptr})
        {
            const auto PartStruct =
                Part ? std::dynamic_pointer_cast<const ScriptStructRecord>(Part->TypeObject.lock()) : nullptr;
            if (PartStruct && UsesStructIn(*PartStruct, Struct, Visited))
            {
                return true;
            }
        }
    }
    return false;
}

// Walks a value's text by its type for the structs its instanced-struct values name; it goes as deep as the value
// nests.
class FInstancedStructWalk
{
public:
    FInstancedStructWalk(const FObjectAtPath& InObjectAt, std::vector<std::shared_ptr<EngineObject>>& InOut)
        : ObjectAt(InObjectAt), Out(InOut)
    {
    }

    // Containers are split into elements, a map pair must be a two-item list, and a struct goes to
    // ByType; every other kind holds no struct and is ignored.
    void ByMember(const PropertyRecord& Member, const std::wstring& Text)
    {
        switch (Member.Kind)
        {
        case EPropertyKind::Array:
        case EPropertyKind::Set:
            if (Member.Inner)
            {
                Elements(Text, [&](const std::wstring& Item) { ByMember(*Member.Inner, Item); });
            }
            return;
        case EPropertyKind::Map:
            if (Member.Inner && Member.Value)
            {
                Elements(Text, [&](const std::wstring& Pair) {
                    std::vector<std::wstring> Parts;
                    // Unlike ReadPairs, a malformed pair is skipped without a word rather than
                    // ending the walk.
                    if (SplitValueList(Pair, Parts) && Parts.size() == 2)
                    {
                        ByMember(*Member.Inner, TrimSpaces(Parts[0]));
                        ByMember(*Member.Value, TrimSpaces(Parts[1]));
                    }
                });
            }
            return;
        case EPropertyKind::Struct:
            ByType(Member.TypeObject.lock(), Text);
            return;
        default:
            return;
        }
    }

    void ByType(const std::shared_ptr<EngineObject>& Type, const std::wstring& Text)
    {
        const auto* Struct = dynamic_cast<const StructRecord*>(Type.get());
        if (Struct == nullptr)
        {
            return;
        }
        // An ordinary struct value has no path of its own; its members are walked by their types.
        if (Struct->Name != InstancedStructName)
        {
            Members(*Struct, Text);
            return;
        }
        const std::size_t Open = Text.find(L'(');
        // The path is everything before the first '('. For example, "/Game/S(X=1)" gives the path
        // "/Game/S" and the members "(X=1)". Text that does not start with '/' names nothing.
        if (!Text.starts_with(L"/") || Open == std::wstring::npos)
        {
            return;
        }
        std::shared_ptr<EngineObject> Named = ObjectAt(Text.substr(0, Open));
        // A path that resolves to nothing, or to no struct, is ignored. A named struct is appended
        // before its members are walked, so an outer struct comes before those nested in it, and
        // it is appended again each time it is named.
        if (const auto* NamedStruct = dynamic_cast<const StructRecord*>(Named.get()))
        {
            Out.push_back(Named);
            Members(*NamedStruct, Text.substr(Open));
        }
    }

    template <typename FItem>
    void Elements(const std::wstring& Text, const FItem& Item)
    {
        std::vector<std::wstring> Items;
        // Text that is no list yields no items, so nothing inside it is walked.
        if (SplitValueList(Text, Items))
        {
            for (const std::wstring& Each : Items)
            {
                Item(TrimSpaces(Each));
            }
        }
    }

private:
    // "(Member=Value,...)": each member the struct has, walked by its type.
    void Members(const StructRecord& Struct, const std::wstring& Text)
    {
        Elements(Text, [&](const std::wstring& Item) {
            const std::size_t Equals = Item.find(L'=');
            const std::shared_ptr<PropertyRecord> Found =
                Equals == std::wstring::npos ? nullptr : Struct.FindProperty(TrimSpaces(Item.substr(0, Equals)));
            if (Found)
            {
                ByMember(*Found, TrimSpaces(Item.substr(Equals + 1)));
            }
        });
    }

    // Both are held by reference, so the walk must not outlive the function and vector it was
    // given.
    const FObjectAtPath& ObjectAt;
    std::vector<std::shared_ptr<EngineObject>>& Out;
};
} // namespace

std::optional<std::wstring> ReadValueText(const PropertyRecord& Member, const std::wstring& Text,
                                          std::wstring& OutProblem)
{
    if (const std::shared_ptr<const EnumRecord> Enum = EnumOfMember(Member))
    {
        // The text must match an enumerator as the enum's IndexOf compares it; -1 means no match.
        // An accepted value is returned unchanged.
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
        // A container whose element record is missing takes its text as it is.
        return Member.Inner ? ReadElements(*Member.Inner, Text, OutProblem) : Text;
    case EPropertyKind::Map:
        return Member.Inner && Member.Value ? ReadPairs(*Member.Inner, *Member.Value, Text, OutProblem) : Text;
    case EPropertyKind::Struct:
    {
        const auto Struct = std::dynamic_pointer_cast<const StructRecord>(Member.TypeObject.lock());
        // An instanced struct's members belong to the struct its text names, not to the member's
        // type, so its text is kept.
        return Struct && Struct->Name != InstancedStructName ? ReadStructMembers(*Struct, Text) : Text;
    }
    default:
        return Text;
    }
}

bool UsesStruct(const StructRecord& Type, const StructRecord& Struct)
{
    // Each query gets its own visited set, so earlier calls do not change the result.
    std::set<const StructRecord*> Visited;
    return UsesStructIn(Type, Struct, Visited);
}

void AddInstancedStructs(const PropertyRecord& Member, const std::wstring& Text, const FObjectAtPath& ObjectAt,
                         std::vector<std::shared_ptr<EngineObject>>& Out)
{
    FInstancedStructWalk(ObjectAt, Out).ByMember(Member, Text);
}

void AddInstancedStructs(const std::shared_ptr<EngineObject>& ValueType, bool bList, const std::wstring& Text,
                         const FObjectAtPath& ObjectAt, std::vector<std::shared_ptr<EngineObject>>& Out)
{
    FInstancedStructWalk Walk(ObjectAt, Out);
    if (bList)
    {
        // With bList, Text is a list and each item is one value of ValueType.
        Walk.Elements(Text, [&](const std::wstring& Item) { Walk.ByType(ValueType, Item); });
        return;
    }
    Walk.ByType(ValueType, Text);
}
} // namespace StandIn
