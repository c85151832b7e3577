// Builder parts for member properties: replication, widget Blueprints with their widgets, and the editor data of
// user-defined structs.

#include "StandInHost/Builders/Builder.h"

#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Widgets.h"

#include <stdexcept>

namespace StandIn
{
// The condition is stored as given, with no range check and without marking the property as
// replicated.
PropertyRef& PropertyRef::ReplicationCondition(int32_t Condition)
{
    Data->ReplicationCondition = Condition;
    return *this;
}

ClassRef& ClassRef::Widget(const std::wstring& WidgetName)
{
    // Only WidgetBlueprintClass gives a class record a widget tree, and the record holds it
    // weakly; any other class yields an empty pointer here and the call throws.
    std::shared_ptr<WidgetTreeRecord> Tree = Data->WidgetTree.lock();
    if (!Tree)
    {
        throw std::logic_error("stand-in builder: only widget Blueprint classes have widgets");
    }
    // Each call adds a new widget, even under a name already in the tree; the widget record points
    // back at its tree.
    auto Made = Registry->Keep(MakeRecord<WidgetRecord>(WidgetName, Tree));
    Tree->Widgets.push_back(Made);
    return *this;
}

StructRef& StructRef::ToolTip(const std::wstring& Text)
{
    Data->ToolTip = Text;
    return *this;
}

StructRef& StructRef::WithoutDescription(const std::wstring& MemberName)
{
    // Names are appended unchecked, so a name matching no member or given twice is kept as is.
    Data->UndescribedMembers.push_back(MemberName);
    return *this;
}

StructRef& StructRef::NoEditorData()
{
    Data->bNoEditorData = true;
    return *this;
}

ClassRef Builder::WidgetBlueprintClass(const std::wstring& Name, const ClassRef& Parent)
{
    ClassRef Made = BlueprintClass(Name, Parent);
    Made.Record()->bWidgetBlueprintGenerated = true;
    // The tree is named "WidgetTree" and refers back to the class record; the class record only
    // refers to it weakly, so what Keep returns holds it.
    auto Tree = Registry.Keep(MakeRecord<WidgetTreeRecord>(L"WidgetTree", Made.Record()));
    Made.Record()->WidgetTree = Tree;
    return Made;
}
} // namespace StandIn
