// Editing of construction scripts and Blueprint classes: validation, node lookup and re-parenting.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Types.h"

namespace StandIn
{
void ConstructionScript::ValidateNodes()
{
    LogEdit(L"ValidateNodes:" + GetRecord()->Name);
}

void ConstructionScript::FindSCSNode(std::shared_ptr<Quorify::IQCW_USCS_Node>& OutNode,
                                     const std::wstring& VariableName) const
{
    OutNode = nullptr;
    for (const std::shared_ptr<ConstructionScriptNodeRecord>& Node : RecordAs<ConstructionScriptRecord>().AllNodes())
    {
        if (Node->VariableName == VariableName)
        {
            OutNode = WrapAs<Quorify::IQCW_USCS_Node>(std::static_pointer_cast<EngineObject>(Node));
            return;
        }
    }
}

void BlueprintGeneratedClass::SetSuperStruct(std::shared_ptr<Quorify::IQCW_UStruct> SuperStruct)
{
    const auto* Own = dynamic_cast<const Object*>(SuperStruct.get());
    std::static_pointer_cast<ClassRecord>(GetRecord())->Super =
        Own ? std::dynamic_pointer_cast<StructRecord>(Own->GetRecord()) : nullptr;
    LogEdit(L"SetSuperStruct:" + GetRecord()->Name + L"=" + (SuperStruct ? SuperStruct->GetName() : std::wstring()));
}
} // namespace StandIn
