#pragma once

// The run's one record of the values of every object whose class it changes, and the one put-back of them.
//
// A change of class loses values: a Blueprint re-parented onto its native class loses what its objects held in the
// variables the class now declares, a Blueprint compiled against a native enum or struct (or a user-defined struct
// compiled at the end of the run) reads its objects' values again in the new types and drops what they cannot read.
// So before the run's first change every object whose class the run changes (its class converted, a parent of its
// class converted, or a type its class holds converted: an enum, a struct, a converted Blueprint's class) has its
// editable values recorded once, whatever it is: a class default object with its component templates, an object placed
// in a level, open or not, with its components, a data asset. The objects come from the run's plan: each converted
// Blueprint, each Blueprint that refers to a converted Blueprint, enum or struct (through chains of structs), their
// descendants, the objects placed from their classes and the data assets of their classes. Once every compile and
// re-parenting of the run is done, each object is put back once, by one function, onto the members its class has
// then: a converted Blueprint's variable to the member of its C++ name, a construction-script component's values to the
// subobject it became, a value of a converted enum by its meaning and of a converted struct by member. A value that
// finds no member is named, and the run ends with code 3.

#include "Host/QCW_Fwd.h"
#include "ValuePass/ObjectRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
struct QuorificationContext;

// Records the values of every object whose class the run changes, as the plan lists them, into Context.KeptValues
// (replacing what an earlier call kept). Called once the run's contexts are filled, before its first change.
void RecordRunValues(QuorificationContext& Context, const ConversionContextManager& Manager);

// The record of the object's values, kept by RecordRunValues (found by the object's path, which an object the run
// makes anew in its place has too), or null.
FObjectRecord* KeptRecordOf(QuorificationContext& Context, const IQCW_UObject& Object);

// Puts every kept value back, once, onto the object now at the kept object's place (a data asset the run made anew
// stands for the one it replaced; a class default object is asked of its class anew), where it differs: a value of a
// converted enum or struct walked by the type of the member it goes to. A Blueprint's own variable whose default object
// value was rewritten so takes the rewritten text as its default. Each value and component that finds no home is named
// in Context.UnfollowedValues. Answers the objects whose values it changed.
std::vector<std::shared_ptr<IQCW_UObject>> PutBackRunValues(QuorificationContext& Context,
                                                           const ConversionContextManager& Manager);
} // namespace Quorify
