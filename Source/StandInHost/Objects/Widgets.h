#pragma once

// Widget Blueprints: the class a widget Blueprint generates, its widget tree and the widgets in the tree.

#include "StandInHost/Objects/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
// One widget of a widget tree.
struct WidgetRecord : EngineObject
{
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The widget tree of a widget Blueprint's class; it lives in the class.
struct WidgetTreeRecord : EngineObject
{
    std::vector<std::weak_ptr<WidgetRecord>> Widgets;

    // The widget of that name (ignoring case), or empty.
    std::shared_ptr<WidgetRecord> FindWidget(const std::wstring& WidgetName) const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class Widget final : public ObjectWrapper<DefaultUWidget>
{
public:
    using ObjectWrapper::ObjectWrapper;

    // Widgets that a class refers to by name are variables of it.
    bool GetIsVariable() const override { return true; }
};

class WidgetTree final : public ObjectWrapper<DefaultUWidgetTree>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UWidget> FindWidget(const std::wstring& Name) const override;
};

class WidgetBlueprintGeneratedClass final : public ClassWrapper<DefaultUWidgetBlueprintGeneratedClass>
{
public:
    using ClassWrapper::ClassWrapper;

    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
    // Empty when the class has no widget tree.
    std::shared_ptr<Quorify::IQCW_UWidgetTree> GetWidgetObject() const override;
};
} // namespace StandIn
