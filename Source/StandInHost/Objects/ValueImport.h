#pragma once

// How the editor reads a value's text in the type of the member that holds it (a data table's cell, a user-defined
// struct's member default), which struct types use a struct, and which structs a value holds as instanced structs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StandIn
{
struct EngineObject;
struct PropertyRecord;
struct StructRecord;

// A value's text read in its member's type, as the editor imports it: an enum takes only its enumerators; an array,
// a set and a map read each element, key and value, and one they cannot read refuses the whole value; a struct keeps
// the members it has (an instanced struct keeps its text). Anything else, and a container or struct text that is no
// list, is taken as it is. Empty, with OutProblem, when the value is refused.
std::optional<std::wstring> ReadValueText(const PropertyRecord& Member, const std::wstring& Text,
                                          std::wstring& OutProblem);

// True when the type is Struct, derives from it, or holds it in a member (also as an element, a key or a value, or
// in a member's struct), at any depth.
bool UsesStruct(const StructRecord& Type, const StructRecord& Struct);

// The object at a path, or empty.
using FObjectAtPath = std::function<std::shared_ptr<EngineObject>(const std::wstring& Path)>;

// Appends to Out each struct that an instanced-struct value in Text names ("<struct path>(Member=Value,...)", the
// struct found through ObjectAt), reading the text in the member's type as the editor serializes it: the value
// itself, an element, a key or a value of a container, a member of a struct value, and a member of an instanced
// value, walked by the struct it names, at any depth. A struct is appended each time a value names it.
void AddInstancedStructs(const PropertyRecord& Member, const std::wstring& Text, const FObjectAtPath& ObjectAt,
                         std::vector<std::shared_ptr<EngineObject>>& Out);
// The same for a value of the type (a struct; an instanced struct among them), or for a list of such values.
void AddInstancedStructs(const std::shared_ptr<EngineObject>& ValueType, bool bList, const std::wstring& Text,
                         const FObjectAtPath& ObjectAt, std::vector<std::shared_ptr<EngineObject>>& Out);
} // namespace StandIn
