#pragma once

namespace Quorify
{
class ConversionContextManager;

// Root of the conversion contexts: the records that keep what code generation needs to know about one converted
// thing, computed once from the host wrappers.
struct BaseConversionContext
{
    BaseConversionContext() = default;
    BaseConversionContext(const BaseConversionContext&) = default;
    BaseConversionContext(BaseConversionContext&&) noexcept = default;
    BaseConversionContext& operator=(const BaseConversionContext&) = default;
    BaseConversionContext& operator=(BaseConversionContext&&) noexcept = default;
    virtual ~BaseConversionContext();

    // The manager that created the context (not owned); set before the fill, which reaches the name maps and
    // services through it.
    ConversionContextManager* Manager = nullptr;
    // Copied from the dependency node; only the struct context reads it.
    bool IsDataTableRowStruct = false;
};
} // namespace Quorify
