// Filling a struct's conversion context: its converted name, tooltip and members with their default values.

#include "Contexts/StructConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/MemberDefaults.h"
#include "Contexts/MemberTypeHeaders.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The editor's default text of the member whose description carries the property's authored name; empty when no
// description matches.
QRFY_FString DescribedDefaultValue(const IQCW_UUserDefinedStructEditorData& EditorData, const IQCW_FProperty& Property)
{
    const std::vector<std::shared_ptr<IQCW_FStructVariableDescription>> Descriptions =
        EditorData.GetVariablesDescriptions();
    const std::wstring AuthoredName = Property.GetAuthoredName();
    const auto Found = std::find_if(Descriptions.begin(), Descriptions.end(), [&](const auto& Description) {
        return Description && Description->GetVarName() == AuthoredName;
    });
    return Found == Descriptions.end() ? QRFY_FString() : QRFY_FString((*Found)->GetDefaultValue());
}
} // namespace

StructConversionContext::StructConversionContext() = default;
StructConversionContext::~StructConversionContext() = default;

void StructConversionContext::FillFromStruct(const IQCW_UUserDefinedStruct& InStruct)
{
    const auto EditorData = std::dynamic_pointer_cast<IQCW_UUserDefinedStructEditorData>(InStruct.GetEditorData());
    if (!EditorData)
    {
        ReportAndThrow<BlueprintConversionContextException>(L"Unable to get editor data while processing struct, %s",
                                                            InStruct.GetName().c_str());
    }

    const std::shared_ptr<const IQCW_UUserDefinedStruct> Self = InStruct.AsShared();
    TypeName = Manager->GetQuorifiedTypeName(Self).GetData();
    if (TypeName.empty())
    {
        ReportAndThrow<BlueprintConversionContextException>(L"Received empty Quorified type name for struct, %s",
                                                            InStruct.GetName().c_str());
    }
    ToolTip = EditorData->GetToolTip();

    const std::vector<std::shared_ptr<IQCW_FProperty>> Members =
        GetHostEngine()->GetProperties(Self, FieldListFlags::AllMembers);
    // One context per member: room for them all at once.
    Fields.Reserve(Fields.Num() + static_cast<int64_t>(Members.size()));
    for (const std::shared_ptr<IQCW_FProperty>& Property : Members)
    {
        FieldConversionContext& Field = Fields.AddDefaulted_GetRef();
        const QRFY_FString MemberDefault = DescribedDefaultValue(*EditorData, *Property);
        Field.Manager = Manager;
        Field.FillFrom(Property, MemberDefault, InStruct);
        // Every member of a generated struct is initialised, with the empty value of its type when need be.
        if (Field.DefaultValue.IsEmpty())
        {
            Field.DefaultValue = ContextHelpers::ConstructDefaultValue(*Property, Manager);
        }
    }

    // A member of a native type whose header is not found, or whose default text cannot be read, leaves the struct in
    // the tree, not ready, naming the member by the name the user gave it.
    for (const FieldConversionContext& Field : Fields)
    {
        if (!HasMissingTypeHeader(Field) && !HasUnreadableDefault(Field))
        {
            continue;
        }
        const std::wstring Member = L"the member " + Field.AuthoredName.GetData() + L" of " + InStruct.GetName();
        AddMissingTypeHeaders(Field, L"the type of " + Member, ConversionError);
        AddUnreadableDefault(Field, Member, ConversionError);
    }

    if (IsDataTableRowStruct)
    {
        ParentTypeName = L"FTableRowBase";
        ParentDependency.IncludePath = L"Engine/DataTable.h";
        ParentDependency.ModuleName = QRFY_FString(L"Engine");
        ParentDependency.Unresolved = 0;
        ParentDependency.Kind = ETypeDependencyKind::Struct;
    }
    Struct = std::const_pointer_cast<IQCW_UUserDefinedStruct>(Self);
}
} // namespace Quorify
