/*
 * Serves a user-defined struct's editor data, with one variable description for each described
 * member. A description reads a member's default text and type, but a pending edit stored in the
 * shared editor-data record, keyed by property id, takes precedence. Setters only queue edits
 * there. CompileUserStruct writes the queued edits into the members, clears them and rebuilds the
 * default instance by reading each default text in its member's type. RecompileStructsUsing
 * rebuilds dependent structs' default instances, and DefaultInstanceValue reads the result. A
 * value set on a description therefore reaches DefaultInstanceValue only after a compile.
 */
#include "StandInHost/Objects/StructEditorData.h"

#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/ValueImport.h"

#include "Host/QCW_Properties.h"

#include <algorithm>
#include <stdexcept>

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
    // A struct that has gone away gives an empty tooltip.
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
        // Members are matched against UndescribedMembers by the authored name when there is one,
        // and by the engine name otherwise, as GetVarName does.
        const std::wstring VarName = Member->AuthoredName.empty() ? Member->Name : Member->AuthoredName;
        if (std::find(Struct->UndescribedMembers.begin(), Struct->UndescribedMembers.end(), VarName) ==
            Struct->UndescribedMembers.end())
        {
            // Every description shares this editor-data record, so an edit made through any of
            // them lands in the same Edits map.
            Descriptions.push_back(std::make_shared<StructVariableDescription>(
                std::static_pointer_cast<StructEditorDataRecord>(GetRecord()), Member));
        }
    }
    return Descriptions;
}

namespace
{
// The member's type object as a description shows it: its own, or its element's for an array, set or map.
std::weak_ptr<EngineObject>& TypeSlotOf(PropertyRecord& Member)
{
    // The element's slot is used only when the member has no live type of its own and has an
    // Inner; for a map that is the key. Compile writes through the same choice, so an edit goes to
    // the slot it was read from.
    if (Member.TypeObject.expired() && Member.Inner)
    {
        return Member.Inner->TypeObject;
    }
    return Member.TypeObject;
}
} // namespace

const StructEditorDataRecord::MemberEdit* StructVariableDescription::Edit() const
{
    // The pointer points into the map and is only valid until the next compile clears Edits.
    const auto Found = EditorData->Edits.find(Member->Id);
    return Found == EditorData->Edits.end() ? nullptr : &Found->second;
}

std::wstring StructVariableDescription::GetDefaultValue() const
{
    const StructEditorDataRecord::MemberEdit* Pending = Edit();
    // A pending default takes precedence even when it is an empty string.
    return Pending && Pending->DefaultText ? *Pending->DefaultText : Member->DefaultText;
}

std::shared_ptr<Quorify::IQCW_UObject> StructVariableDescription::GetSubCategoryObject() const
{
    const StructEditorDataRecord::MemberEdit* Pending = Edit();
    // A pending type that was set to none still counts as pending, so the member's old type is
    // hidden until compile.
    return Wrap(Pending && Pending->Type ? Pending->Type->lock() : TypeSlotOf(*Member).lock());
}

void StructVariableDescription::SetDefaultValue(const std::wstring& Value)
{
    // operator[] makes the entry on first use; a second set overwrites the first, so the last
    // value wins.
    EditorData->Edits[Member->Id].DefaultText = Value;
    LogEdit(L"SetDefaultValue:" + GetVarName() + L"=" + Value);
}

namespace
{
std::shared_ptr<EngineObject> OwnRecordOf(const std::shared_ptr<Quorify::IQCW_UObject>& Object)
{
    // A null object is allowed and queues "no type"; an object from another implementation throws.
    const auto* Own = Object ? dynamic_cast<const StandIn::Object*>(Object.get()) : nullptr;
    if (Object && Own == nullptr)
    {
        throw std::logic_error("stand-in editor: a description's type must be an object of this editor");
    }
    return Own ? Own->GetRecord() : nullptr;
}
} // namespace

void StructVariableDescription::SetSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object)
{
    // Since C++17 the right side of an assignment runs first, so a throw from OwnRecordOf leaves
    // no empty entry in Edits.
    EditorData->Edits[Member->Id].Type = OwnRecordOf(Object);
    LogEdit(L"SetSubCategoryObject:" + GetVarName() + L"=" + (Object ? Object->GetPathName() : L"None"));
}

std::shared_ptr<Quorify::IQCW_UObject> StructVariableDescription::GetValueSubCategoryObject() const
{
    // Only a map with a Value record has a value type; anything else gives null.
    if (Member->Kind != EPropertyKind::Map || !Member->Value)
    {
        return nullptr;
    }
    const StructEditorDataRecord::MemberEdit* Pending = Edit();
    return Wrap(Pending && Pending->ValueType ? Pending->ValueType->lock() : Member->Value->TypeObject.lock());
}

void StructVariableDescription::SetValueSubCategoryObject(std::shared_ptr<Quorify::IQCW_UObject> Object)
{
    if (Member->Kind != EPropertyKind::Map || !Member->Value)
    {
        throw std::logic_error("stand-in editor: only a map member has a value type");
    }
    EditorData->Edits[Member->Id].ValueType = OwnRecordOf(Object);
    LogEdit(L"SetValueSubCategoryObject:" + GetVarName() + L"=" + (Object ? Object->GetPathName() : L"None"));
}

namespace
{
// Every member's default text read in the member's type into the default instance.
void RecreateDefaultInstance(const ScriptStructRecord& Struct, StructEditorDataRecord& EditorData)
{
    // Clearing first drops entries of members that no longer exist.
    EditorData.DefaultInstance.clear();
    for (const std::shared_ptr<PropertyRecord>& Member : Struct.Properties)
    {
        if (Member)
        {
            std::wstring Ignored;
            // A text that cannot be read in the member's type is stored as empty; the read's
            // message is discarded.
            EditorData.DefaultInstance[Member->Id] = ReadValueText(*Member, Member->DefaultText, Ignored).value_or(L"");
        }
    }
}
} // namespace

void CompileUserStruct(const ScriptStructRecord& Struct)
{
    const auto EditorData = std::dynamic_pointer_cast<StructEditorDataRecord>(Struct.EditorDataRecord.lock());
    // A struct without editor data has no edits and no default instance, so compiling does
    // nothing.
    if (!EditorData)
    {
        return;
    }
    for (const std::shared_ptr<PropertyRecord>& Member : Struct.Properties)
    {
        // Null members and members with no pending edit are skipped.
        const auto Found = Member ? EditorData->Edits.find(Member->Id) : EditorData->Edits.end();
        if (Found == EditorData->Edits.end())
        {
            continue;
        }
        if (Found->second.Type)
        {
            TypeSlotOf(*Member) = *Found->second.Type;
        }
        // A queued value type is discarded when the member has no Value record.
        if (Found->second.ValueType && Member->Value)
        {
            Member->Value->TypeObject = *Found->second.ValueType;
        }
        if (Found->second.DefaultText)
        {
            Member->DefaultText = *Found->second.DefaultText;
        }
    }
    // Edits are cleared before the rebuild, so the default instance reads the new default texts in
    // the new types.
    EditorData->Edits.clear();
    RecreateDefaultInstance(Struct, *EditorData);
    LogEdit(L"CompileUserStruct:" + Struct.Name);
}

void RecompileStructsUsing(const std::vector<std::shared_ptr<StructRecord>>& Users, const ScriptStructRecord& Struct)
{
    for (const std::shared_ptr<StructRecord>& User : Users)
    {
        const auto Other = std::dynamic_pointer_cast<ScriptStructRecord>(User);
        const auto EditorData =
            Other ? std::dynamic_pointer_cast<StructEditorDataRecord>(Other->EditorDataRecord.lock()) : nullptr;
        // Non-script structs, structs without editor data, the compiled struct itself and structs
        // for which UsesStruct is false are skipped. Only default instances are rebuilt; the other
        // structs' pending edits are left queued.
        if (EditorData && Other.get() != &Struct && UsesStruct(*Other, Struct))
        {
            RecreateDefaultInstance(*Other, *EditorData);
        }
    }
}

std::wstring DefaultInstanceValue(const ScriptStructRecord& Struct, const PropertyRecord& Member)
{
    const auto EditorData = std::dynamic_pointer_cast<StructEditorDataRecord>(Struct.EditorDataRecord.lock());
    if (!EditorData)
    {
        return Member.DefaultText;
    }
    const auto Found = EditorData->DefaultInstance.find(Member.Id);
    // A member missing from the default instance, for example before any compile, falls back to
    // its default text.
    return Found == EditorData->DefaultInstance.end() ? Member.DefaultText : Found->second;
}

std::wstring StructVariableDescription::GetVarName() const
{
    return Member->AuthoredName.empty() ? Member->Name : Member->AuthoredName;
}
} // namespace StandIn
