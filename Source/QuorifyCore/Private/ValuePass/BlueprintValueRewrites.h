#pragma once

// The run's converted enums and structs as the value walker (ValueTextRewriter.h) reads them: what the values of
// those types ask of their text when they are put back (KeptValues.h) or rewritten in place.

#include "QRFY_TArray.h"
#include "ValuePass/ObjectRecords.h"
#include "ValuePass/UObjectUtilities.h"
#include "ValuePass/ValueTypeRewrite.h"

#include <memory>
#include <vector>

namespace Quorify
{
class ConversionContextManager;
class FValueTextRewriter;
struct FValueRewriteTypes;
class IQCW_OstrelEngine;
struct BlueprintConversionContext;
struct QuorificationContext;

// Every converted enum and struct of the run that a native type replaced: what the values of the run's types ask of
// their text.
std::vector<FValueTypeRewrite> RunValueRewrites(QuorificationContext& Context, const ConversionContextManager& Manager);
// The same as a rewriter's index, made once while the run's native types stay as they are (the generation of the
// context's type index) and kept for the context manager until then.
std::shared_ptr<const FValueRewriteTypes> RunValueTypes(QuorificationContext& Context,
                                                        const ConversionContextManager& Manager);
// Lets go of the index RunValueTypes keeps (and the host's types it holds): when the core that made it goes.
void ForgetRunValueTypes();

} // namespace Quorify
