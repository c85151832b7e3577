#pragma once

// How the editor reads a value's text in the type of the member that holds it (a data table's cell, a user-defined
// struct's member default), and which struct types use a struct.

#include <optional>
#include <string>

namespace StandIn
{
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
} // namespace StandIn
