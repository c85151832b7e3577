/*
 * Widget records build their own wrappers, and the tree and generated-class wrappers answer by
 * reading records back. A name search walks the tree's weak list, and the class's construction
 * script and widget tree come from its class data, wrapped anew on each call.
 */
#include "StandInHost/Objects/Widgets.h"

#include "StandInHost/Objects/ConstructionScripts.h"

#include "Host/QCW_Objects.h"

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> WidgetRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Widget>(Self);
}

std::shared_ptr<WidgetRecord> WidgetTreeRecord::FindWidget(const std::wstring& WidgetName) const
{
    for (const std::weak_ptr<WidgetRecord>& Entry : Widgets)
    {
        // Weak entries whose widget is gone lock to empty and are skipped; the first live match,
        // compared ignoring case, wins.
        std::shared_ptr<WidgetRecord> Locked = Entry.lock();
        if (Locked && NamesEqual(Locked->Name, WidgetName))
        {
            return Locked;
        }
    }
    return nullptr;
}

std::shared_ptr<Quorify::IQCW_UObject> WidgetTreeRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<WidgetTree>(Self);
}

std::shared_ptr<Quorify::IQCW_UWidget> WidgetTree::FindWidget(const std::wstring& Name) const
{
    // A name with no live match wraps to empty.
    return WrapAs<Quorify::IQCW_UWidget>(RecordAs<WidgetTreeRecord>().FindWidget(Name));
}

std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> WidgetBlueprintGeneratedClass::GetSimpleConstructionScript()
    const
{
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(ClassData().ConstructionScript);
}

std::shared_ptr<Quorify::IQCW_UWidgetTree> WidgetBlueprintGeneratedClass::GetWidgetObject() const
{
    return WrapAs<Quorify::IQCW_UWidgetTree>(ClassData().WidgetTree);
}
} // namespace StandIn
