/*
 * Walks an object's Outer chain upward to build its path name or find its root, and numbers
 * records from one process-wide atomic counter.
 */
#include "StandInHost/Objects/EngineObject.h"

#include <atomic>

namespace StandIn
{
std::wstring EngineObject::PathName() const
{
    if (!Outer)
    {
        return Name;
    }
    // A package P with child A and grandchild B gives "P.A" and then "P.A:B". Only a direct child
    // of the root gets a dot.
    const std::wstring Separator = Outer->Outer ? L":" : L".";
    return Outer->PathName() + Separator + Name;
}

const EngineObject& EngineObject::Outermost() const
{
    const EngineObject* Current = this;
    while (Current->Outer)
    {
        Current = Current->Outer.get();
    }
    return *Current;
}

uint64_t NextObjectId()
{
    static std::atomic<uint64_t> NextId{1};
    return NextId++;
}

std::shared_ptr<EngineObject> MakeEngineObject(std::wstring Name, std::shared_ptr<EngineObject> Outer)
{
    return MakeRecord<EngineObject>(std::move(Name), std::move(Outer));
}
} // namespace StandIn
