#include "StandInHost/Objects/StructEditorData.h"

#include "StandInHost/Objects/Properties.h"

#include "Host/QCW_Properties.h"

#include <algorithm>

namespace StandIn
{
std::shared_ptr<Quorify::IQCW_UObject> StructEditorDataRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<UserDefinedStructEditorData>(Self);
}

std::wstring UserDefinedStructEditorData::GetToolTip() const
{
    const std::shared_ptr<ScriptStructRecord> Struct = RecordAs<StructEditorDataRecord>().Struct.lock();
    return Struct ? Struct->ToolTip : std::wstring();
}

std::vector<std::shared_ptr<Quorify::IQCW_FStructVariableDescription>>
UserDefinedStructEditorData::GetVariablesDescriptions() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FStructVariableDescription>> Descriptions;
    const std::shared_ptr<ScriptStructRecord> Struct = RecordAs<StructEditorDataRecord>().Struct.lock();
    if (!Struct)
    {
        return Descriptions;
    }
    for (const std::shared_ptr<PropertyRecord>& Member : Struct->Properties)
    {
        if (!Member)
        {
            continue;
        }
        const std::wstring VarName = Member->AuthoredName.empty() ? Member->Name : Member->AuthoredName;
        if (std::find(Struct->UndescribedMembers.begin(), Struct->UndescribedMembers.end(), VarName) ==
            Struct->UndescribedMembers.end())
        {
            Descriptions.push_back(std::make_shared<StructVariableDescription>(Member));
        }
    }
    return Descriptions;
}

std::wstring StructVariableDescription::GetDefaultValue() const
{
    return Member->DefaultText;
}

std::wstring StructVariableDescription::GetVarName() const
{
    return Member->AuthoredName.empty() ? Member->Name : Member->AuthoredName;
}
} // namespace StandIn
