#pragma once

// The editor data of a user-defined struct: its tooltip, one variable description per member, which holds the
// member's authored name, its type (and a map's value type) and its default text, and the struct's default instance.
// Edits of a description wait in the editor data until the struct is compiled (CompileUserStruct), as in the editor;
// until then the struct's members keep their old type and default.

#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/Types.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StandIn
{
class ObjectRegistry;

struct StructEditorDataRecord : EngineObject
{
    // A description's edits not yet compiled into its member.
    struct MemberEdit
    {
        std::optional<std::weak_ptr<EngineObject>> Type;
        // A map's value type.
        std::optional<std::weak_ptr<EngineObject>> ValueType;
        std::optional<std::wstring> DefaultText;
    };

    std::weak_ptr<ScriptStructRecord> Struct;
    // By member (property id).
    std::map<uint64_t, MemberEdit> Edits;
    // The default instance, by member (property id): each member's default text as the last compile read it in the
    // member's type. A default that names what the type does not have loses it (a value it cannot read is empty), as
    // the editor drops it; the default text itself stays as the user wrote it.
    std::map<uint64_t, std::wstring> DefaultInstance;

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

// The description of one member: the member itself, with the edits waiting for the next compile.
class StructVariableDescription final : public DefaultFStructVariableDescription
{
public:
    StructVariableDescription(std::shared_ptr<StructEditorDataRecord> InEditorData,
                              std::shared_ptr<PropertyRecord> InMember)
        : EditorData(std::move(InEditorData)), Member(std::move(InMember))
    {
    }

    std::wstring GetDefaultValue() const override;
    std::wstring GetVarName() const override;
    std::shared_ptr<Quorify::IQCW_UObject> GetSubCategoryObject() const override;
    void SetDefaultValue(const std::wstring& Value) override;
    void SetSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;
    std::shared_ptr<Quorify::IQCW_UObject> GetValueSubCategoryObject() const override;
    void SetValueSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object) override;

private:
    const StructEditorDataRecord::MemberEdit* Edit() const;

    std::shared_ptr<StructEditorDataRecord> EditorData;
    std::shared_ptr<PropertyRecord> Member;
};

// Compiles a user-defined struct as the editor does when it is handed back: every waiting edit of its descriptions
// becomes its member's type and default text, and the default instance is made again from the default texts.
void CompileUserStruct(const ScriptStructRecord& Struct);

// What the editor does to the other user-defined structs that use a struct it has just compiled (at any depth): it
// compiles them again, so their default instances read the default texts in the new member types. Users lists them
// (and may list other types), in the order they were made.
void RecompileStructsUsing(const std::vector<std::shared_ptr<StructRecord>>& Users, const ScriptStructRecord& Struct);

// The member's value in the struct's default instance; its default text while the struct has none.
std::wstring DefaultInstanceValue(const ScriptStructRecord& Struct, const PropertyRecord& Member);
} // namespace StandIn
