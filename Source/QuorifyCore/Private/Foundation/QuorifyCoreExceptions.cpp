// The result accessors of the core's exception classes, defined once so that the module holds their type information.

#include "QuorifyCoreExceptions.h"

// Out of line so that each class's type information and virtual table live in the module.
#define QUORIFY_DEFINE_CORE_EXCEPTION(ClassName)                                                                       \
    Results ClassName::ToResults() const                                                                               \
    {                                                                                                                  \
        return Result;                                                                                                 \
    }

namespace Quorify
{
QUORIFY_DEFINE_CORE_EXCEPTION(BlueprintConversionContextException)
QUORIFY_DEFINE_CORE_EXCEPTION(BlueprintGraphUtilitiesException)
QUORIFY_DEFINE_CORE_EXCEPTION(BlueprintPostProcessorException)
QUORIFY_DEFINE_CORE_EXCEPTION(BlueprintUtilitiesException)
QUORIFY_DEFINE_CORE_EXCEPTION(CPPParserException)
QUORIFY_DEFINE_CORE_EXCEPTION(CodeBuilderException)
QUORIFY_DEFINE_CORE_EXCEPTION(ContextHelperException)
QUORIFY_DEFINE_CORE_EXCEPTION(ConversionContextManagerException)
QUORIFY_DEFINE_CORE_EXCEPTION(EnumConversionContextException)
QUORIFY_DEFINE_CORE_EXCEPTION(FieldConversionContextException)
QUORIFY_DEFINE_CORE_EXCEPTION(FunctionConversionContextException)
QUORIFY_DEFINE_CORE_EXCEPTION(MinidumpUtilitiesException)
QUORIFY_DEFINE_CORE_EXCEPTION(ModuleUtilitiesException)
QUORIFY_DEFINE_CORE_EXCEPTION(PinLinkTrackerException)
QUORIFY_DEFINE_CORE_EXCEPTION(QuorifyCoreImplException)
QUORIFY_DEFINE_CORE_EXCEPTION(QuorifyCoreSettingsException)
QUORIFY_DEFINE_CORE_EXCEPTION(ReferenceUpdaterException)
QUORIFY_DEFINE_CORE_EXCEPTION(StructConversionContextException)
QUORIFY_DEFINE_CORE_EXCEPTION(TypeDependencyInfoException)
QUORIFY_DEFINE_CORE_EXCEPTION(UObjectUtilitiesException)
} // namespace Quorify
