#pragma once

// Members the identifier generator (ContextHelpers::EnsureUniqueCppIdentifier) numbered apart from the C++ name their
// Blueprint name gives, as another member or type of the pass took that name first or the engine's code declares it.
// Once a type's context is filled, each such member is recorded with the manager's other renames, owned by the type,
// unless the fill recorded it already (a member named apart from a descendant's or a native ancestor's): the run's
// renames list every member whose C++ name is not the one its name gives.

#include <cstddef>

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;
struct InterfaceConversionContext;
struct StructConversionContext;

// Variables, components and functions; a parameter when it is named like what the engine declares. The renames from
// FirstOfFill on are those the context's fill recorded.
void RecordMembersNamedApart(const BlueprintConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill);
// Functions; a parameter when it is named like what the engine declares.
void RecordMembersNamedApart(const InterfaceConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill);
// Members.
void RecordMembersNamedApart(const StructConversionContext& Context, ConversionContextManager& Manager,
                             std::size_t FirstOfFill);
} // namespace Quorify
