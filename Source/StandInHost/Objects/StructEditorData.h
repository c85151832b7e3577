#pragma once

// The editor data of a user-defined struct: its tooltip and one variable description per member, which holds the
// member's authored name and its default text.

#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct StructEditorDataRecord : EngineObject
{
    std::weak_ptr<ScriptStructRecord> Struct;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class UserDefinedStructEditorData final : public ObjectWrapper<DefaultUUserDefinedStructEditorData>
{
public:
    using ObjectWrapper::ObjectWrapper;

    std::wstring GetToolTip() const override;
    // The described members in declaration order.
    std::vector<std::shared_ptr<Quorify::IQCW_FStructVariableDescription>> GetVariablesDescriptions() const override;
};

// The description of one member, read from the member itself.
class StructVariableDescription final : public DefaultFStructVariableDescription
{
public:
    explicit StructVariableDescription(std::shared_ptr<PropertyRecord> InMember) : Member(std::move(InMember)) {}

    std::wstring GetDefaultValue() const override;
    std::wstring GetVarName() const override;

private:
    std::shared_ptr<PropertyRecord> Member;
};
} // namespace StandIn
