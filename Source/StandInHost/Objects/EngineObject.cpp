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
    const std::wstring Separator = Outer->Outer ? L":" : L".";
    return Outer->PathName() + Separator + Name;
}

std::shared_ptr<EngineObject> MakeEngineObject(std::wstring Name, std::shared_ptr<EngineObject> Outer)
{
    static std::atomic<uint64_t> NextId{1};
    auto Object = std::make_shared<EngineObject>();
    Object->Id = NextId++;
    Object->Name = std::move(Name);
    Object->Outer = std::move(Outer);
    return Object;
}
} // namespace StandIn
