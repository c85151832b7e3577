/*
 * Declares the core's per-component exception classes by expanding one macro per name inside
 * namespace Quorify, so every class derives from QuorifyCoreException and differs only in its
 * name. The macro uses QuorifyCoreException and Results unqualified, so it compiles only where
 * Quorify's names are visible, as here.
 */
#pragma once

#include "QuorifyCoreException.h"

#include <string>
#include <utility>

// One exception class per component, each built from a wide message (its Results carry
// code 2 and the message). Raise them through ReportAndThrow (Foundation/ReportAndThrow.h).
#define QUORIFY_DECLARE_CORE_EXCEPTION(ClassName)                                                                      \
    class ClassName : public QuorifyCoreException                                                                      \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(std::wstring Message) : QuorifyCoreException(std::move(Message)) {}                         \
        ClassName(const ClassName&) = default;                                                                         \
        ClassName(ClassName&&) noexcept = default;                                                                     \
        ~ClassName() override = default;                                                                               \
        Results ToResults() const override;                                                                            \
    }

namespace Quorify
{
// Each expansion gives an explicit constructor that moves the wide message into the protected base
// constructor, defaulted copy and move, and a declared ToResults override. A name added to this
// list therefore also needs its own ToResults definition, or any use of the class fails to link.
// The macro body ends at the closing brace, so the semicolon after each use ends the class
// definition.
QUORIFY_DECLARE_CORE_EXCEPTION(BlueprintConversionContextException);
QUORIFY_DECLARE_CORE_EXCEPTION(BlueprintGraphUtilitiesException);
QUORIFY_DECLARE_CORE_EXCEPTION(BlueprintPostProcessorException);
QUORIFY_DECLARE_CORE_EXCEPTION(BlueprintUtilitiesException);
QUORIFY_DECLARE_CORE_EXCEPTION(CPPParserException);
QUORIFY_DECLARE_CORE_EXCEPTION(CodeBuilderException);
QUORIFY_DECLARE_CORE_EXCEPTION(ContextHelperException);
QUORIFY_DECLARE_CORE_EXCEPTION(ConversionContextManagerException);
QUORIFY_DECLARE_CORE_EXCEPTION(EnumConversionContextException);
QUORIFY_DECLARE_CORE_EXCEPTION(FieldConversionContextException);
QUORIFY_DECLARE_CORE_EXCEPTION(FunctionConversionContextException);
QUORIFY_DECLARE_CORE_EXCEPTION(MinidumpUtilitiesException);
QUORIFY_DECLARE_CORE_EXCEPTION(ModuleUtilitiesException);
QUORIFY_DECLARE_CORE_EXCEPTION(PinLinkTrackerException);
QUORIFY_DECLARE_CORE_EXCEPTION(QuorifyCoreImplException);
QUORIFY_DECLARE_CORE_EXCEPTION(QuorifyCoreSettingsException);
QUORIFY_DECLARE_CORE_EXCEPTION(ReferenceUpdaterException);
QUORIFY_DECLARE_CORE_EXCEPTION(StructConversionContextException);
QUORIFY_DECLARE_CORE_EXCEPTION(TypeDependencyInfoException);
// The explicit constructor means a std::wstring never converts to one of these classes implicitly;
// each class must be built by name.
QUORIFY_DECLARE_CORE_EXCEPTION(UObjectUtilitiesException);
} // namespace Quorify
