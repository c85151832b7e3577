#pragma once

// Members named like what the engine's code declares take a new name from the identifier generator
// (ContextHelpers::EnsureUniqueCppIdentifier). Once a type's context is filled, each such rename is recorded with the
// manager's other renames, owned by the type.

namespace Quorify
{
class ConversionContextManager;
struct BlueprintConversionContext;
struct InterfaceConversionContext;
struct StructConversionContext;

// Variables, components, functions and their parameters.
void RecordEngineNameRenames(const BlueprintConversionContext& Context, ConversionContextManager& Manager);
// Functions and their parameters.
void RecordEngineNameRenames(const InterfaceConversionContext& Context, ConversionContextManager& Manager);
// Members.
void RecordEngineNameRenames(const StructConversionContext& Context, ConversionContextManager& Manager);
} // namespace Quorify
