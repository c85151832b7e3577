/*
 * Gives each record a wrapper and walks outer chains. Wrap asks the record's own MakeWrapper,
 * whose base version yields a plain object wrapper; OutermostOf and OwnerClassOf climb Outer links
 * to the top or to the first class record.
 */
#include "StandInHost/Objects/Wrapping.h"

#include "StandInHost/Objects/Types.h"

#include <cwctype>

namespace StandIn
{
namespace
{
// An object of no particular kind.
class PlainObject final : public ObjectWrapper<DefaultUObject>
{
public:
    using ObjectWrapper::ObjectWrapper;
};
} // namespace

std::shared_ptr<Quorify::IQCW_UObject> EngineObject::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<PlainObject>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> Wrap(const std::shared_ptr<EngineObject>& Record)
{
    // The record is handed itself as Self, so the wrapper is built over a shared pointer to the
    // same record.
    return Record ? Record->MakeWrapper(Record) : nullptr;
}

std::shared_ptr<EngineObject> OutermostOf(const std::shared_ptr<EngineObject>& Record)
{
    std::shared_ptr<EngineObject> Current = Record;
    while (Current && Current->Outer)
    {
        Current = Current->Outer;
    }
    return Current;
}

bool NamesEqual(const std::wstring& Left, const std::wstring& Right)
{
    // Strings of unequal length never match, so the loop can index both by the same position.
    if (Left.size() != Right.size())
    {
        return false;
    }
    for (std::size_t Index = 0; Index < Left.size(); ++Index)
    {
        if (std::towlower(Left[Index]) != std::towlower(Right[Index]))
        {
            return false;
        }
    }
    return true;
}

std::shared_ptr<Quorify::IQCW_UClass> OwnerClassOf(const std::shared_ptr<EngineObject>& Record)
{
    for (std::shared_ptr<EngineObject> Current = Record; Current; Current = Current->Outer)
    {
        // The check starts at Record itself, so a class record is its own owner class; a chain
        // without one gives empty.
        if (dynamic_cast<const ClassRecord*>(Current.get()) != nullptr)
        {
            return WrapAs<Quorify::IQCW_UClass>(Current);
        }
    }
    return nullptr;
}
} // namespace StandIn
