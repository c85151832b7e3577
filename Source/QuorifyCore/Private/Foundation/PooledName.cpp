// The pool of the module's names that pooled names point into.
#include "Foundation/PooledName.h"

#include "Foundation/NamePool.h"

namespace Quorify
{
namespace
{
NamePool& Names()
{
    // Never cleared: a pooled name stays valid as long as the module.
    static NamePool Pool;
    return Pool;
}

const QRFY_FString& Pooled(std::wstring_view Text)
{
    NamePool& Pool = Names();
    return Pool.Text(Pool.Intern(Text));
}
} // namespace

PooledName::PooledName()
{
    static const QRFY_FString* const Empty = &Pooled(std::wstring_view());
    Text = Empty;
}

PooledName::PooledName(std::wstring_view InText) : Text(&Pooled(InText))
{
}
} // namespace Quorify
