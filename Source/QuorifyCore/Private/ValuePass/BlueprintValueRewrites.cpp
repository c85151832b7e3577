// The run's converted enums and structs as the value walker reads them, made once per generation of its types.

#include "ValuePass/BlueprintValueRewrites.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/FListFilterArgs.h"
#include "ValuePass/FamilyWalk.h"
#include "ValuePass/ValueTextRewriter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The run's value rewrite types as last made: every Blueprint of the run asks for them, and making them walks every
// converted type. They hold while the type index's generation and the context manager are those they were made for.
struct FRunValueTypes
{
    uint64_t Generation = 0;
    const ConversionContextManager* Manager = nullptr;
    std::shared_ptr<const FValueRewriteTypes> Types;
};

FRunValueTypes& KeptRunValueTypes()
{
    static FRunValueTypes Kept;
    return Kept;
}

} // namespace

std::vector<FValueTypeRewrite> RunValueRewrites(QuorificationContext& Context, const ConversionContextManager& Manager)
{
    using EKind = FValueTypeRewrite::EKind;
    std::vector<FValueTypeRewrite> Rewrites;
    for (const auto& Entry : Manager.EnumContexts)
    {
        const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum = Entry.first;
        if (const std::shared_ptr<IQCW_UEnum> Native = Context.Plan.NativeTypeOf<IQCW_UEnum>(Manager, *Enum))
        {
            Rewrites.push_back(FValueTypeRewrite{EKind::EnumValues, Enum, Native, &Manager});
        }
    }
    for (const auto& Entry : Manager.StructContexts)
    {
        const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct = Entry.first;
        if (const std::shared_ptr<IQCW_UScriptStruct> Native =
                Context.Plan.NativeTypeOf<IQCW_UScriptStruct>(Manager, *Struct))
        {
            Rewrites.push_back(FValueTypeRewrite{EKind::StructValues, Struct, Native, &Manager});
        }
    }
    return Rewrites;
}

std::shared_ptr<const FValueRewriteTypes> RunValueTypes(QuorificationContext& Context,
                                                        const ConversionContextManager& Manager)
{
    FRunValueTypes& Kept = KeptRunValueTypes();
    const uint64_t Generation = Context.QuorifiedTypes.Generation();
    if (!Kept.Types || Kept.Generation != Generation || Kept.Manager != &Manager)
    {
        Kept.Types = std::make_shared<const FValueRewriteTypes>(RunValueRewrites(Context, Manager));
        Kept.Generation = Generation;
        Kept.Manager = &Manager;
    }
    return Kept.Types;
}

void ForgetRunValueTypes()
{
    KeptRunValueTypes() = FRunValueTypes();
}

} // namespace Quorify
