#pragma once

// What one converted type asks of the values that hold it, wherever they are: a data table's rows, a user-defined
// struct's member defaults, a property bag's entries, a Blueprint's pins and its objects' values.

#include "Host/QCW_Fwd.h"

#include <memory>

namespace Quorify
{
class ConversionContextManager;

// What one converted type asks of the values that hold it.
struct FValueTypeRewrite
{
    enum class EKind
    {
        // The converted struct is a data table's row struct: the header's authored member names become the native
        // names and the table takes the replacement struct as its row struct.
        RowStruct,
        // The converted type is an enum: every value of it (a column, an element of an array or a set, a key or a
        // value of a map, a member of a struct value, at any depth) is renamed by value.
        EnumValues,
        // The converted type is a struct that is not a table's row struct: every value of it (a column, a container
        // element, a member of a struct value, at any depth) names the native members, and an instanced struct that
        // holds it names the native struct and its members.
        StructValues,
    };

    EKind Kind = EKind::RowStruct;
    // The converted type: the user-defined row struct, enum or struct.
    std::shared_ptr<const IQCW_UObject> Referenced;
    std::shared_ptr<IQCW_UField> Replacement;
    // The run's registry (for the member names of a struct); it outlives the run's deferred actions.
    const ConversionContextManager* Manager = nullptr;
};
} // namespace Quorify
