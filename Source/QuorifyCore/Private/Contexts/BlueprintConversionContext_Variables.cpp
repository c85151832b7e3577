// The variable phase of the Blueprint fill: one field context per member of the generated class that the Blueprint
// declares as a variable, that holds one of its components, or that is a widget variable.
#include "Contexts/BlueprintConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// The generated class's frame of the event graph's locals: never a member of the native class.
const wchar_t* const UberGraphFrameName = L"UberGraphFrame";

// The widget's "is variable" flag when the Blueprint is a widget Blueprint whose tree has a widget of that name.
bool IsWidgetVariable(const IQCW_UBlueprint& Blueprint, const std::wstring& Name)
{
    const auto WidgetBlueprint = Blueprint.AsShared<const IQCW_UWidgetBlueprint>();
    const std::shared_ptr<IQCW_UWidgetTree> Tree = WidgetBlueprint ? WidgetBlueprint->GetWidgetObject() : nullptr;
    const std::shared_ptr<IQCW_UWidget> Widget = Tree ? Tree->FindWidget(Name) : nullptr;
    return Widget && Widget->GetIsVariable();
}
} // namespace

void BlueprintConversionContext::FillVariables(const IQCW_UBlueprint& InBlueprint,
                                               const std::shared_ptr<IQCW_UBlueprintGeneratedClass>& GeneratedClass,
                                               const QRFY_TArray<QRFY_FString>& PropertyIgnoreList)
{
    // The Blueprint's variable descriptions, asked once for all its members.
    const std::vector<std::shared_ptr<IQCW_FBPVariableDescription>> NewVariables = InBlueprint.GetNewVariables();
    // The descriptions by their variables' names, each name read once: sorted by name, the first of a name first.
    using FNamedDescription = std::pair<std::wstring, const IQCW_FBPVariableDescription*>;
    std::vector<FNamedDescription> DescriptionsByName;
    DescriptionsByName.reserve(NewVariables.size());
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : NewVariables)
    {
        DescriptionsByName.emplace_back(Variable->GetVarName(), Variable.get());
    }
    const auto ByName = [](const FNamedDescription& Left, const FNamedDescription& Right) {
        return Left.first < Right.first;
    };
    std::stable_sort(DescriptionsByName.begin(), DescriptionsByName.end(), ByName);
    const auto DescriptionOf = [&](const std::wstring& Name) -> const IQCW_FBPVariableDescription* {
        const auto Found = std::lower_bound(
            DescriptionsByName.begin(), DescriptionsByName.end(), Name,
            [](const FNamedDescription& Entry, const std::wstring& Wanted) { return Entry.first < Wanted; });
        return Found != DescriptionsByName.end() && Found->first == Name ? Found->second : nullptr;
    };
    // The components' names, each read once: a member that holds one is found in one step.
    std::unordered_set<std::wstring> ComponentNames;
    ComponentNames.reserve(static_cast<std::size_t>(Components.Num()));
    for (const ComponentConversionContext& Component : Components)
    {
        ComponentNames.insert(Component.OriginalName.GetData());
    }
    const std::vector<std::shared_ptr<IQCW_FProperty>> Members = GSharedHostEngine->GetProperties(GeneratedClass, 0);
    // At most one context per member: room for them all at once (the fill gives back what it left unused).
    Variables.Reserve(Variables.Num() + static_cast<int64_t>(Members.size()));
    for (const std::shared_ptr<IQCW_FProperty>& Property : Members)
    {
        const QRFY_FString PropertyAuthoredName(Property->GetAuthoredName());
        if (PropertyAuthoredName == QRFY_FString(UberGraphFrameName) ||
            PropertyIgnoreList.Contains(PropertyAuthoredName))
        {
            continue;
        }

        const bool IsWidget = IsWidgetVariable(InBlueprint, PropertyAuthoredName);
        const std::wstring PropertyName = Property->GetName();
        const bool IsNewVariable = DescriptionOf(PropertyName) != nullptr;
        const bool IsComponent = ComponentNames.contains(PropertyName);
        if (!IsNewVariable && !IsComponent && !IsWidget)
        {
            continue;
        }

        FieldConversionContext& Field = Variables.AddDefaulted_GetRef();
        // The description's default text; an empty one is read from the class default object. A component without
        // a description has none.
        QRFY_FString DefaultValue;
        if (const IQCW_FBPVariableDescription* Description = DescriptionOf(PropertyAuthoredName.GetData()))
        {
            const std::wstring DescribedDefault = Description->GetDefaultValue();
            if (DescribedDefault.empty())
            {
                // With the manager, so that a lookup that needs the context's names (a user enum) can make them.
                ContextHelpers::GetClassDefaultValue(GeneratedClass, Property, DefaultValue, Manager);
            }
            else
            {
                DefaultValue = QRFY_FString(DescribedDefault);
            }
        }
        Field.Manager = Manager;
        Field.FillFrom(Property, DefaultValue, *GeneratedClass);
    }
}
} // namespace Quorify
