/*
 * Serves the editor's view of a Blueprint: its graphs, its construction script and its parent
 * class. Graphs are held weakly, so listing them drops those that have expired and those marked as
 * removed from the Blueprint. A Blueprint with no script that could have one gets a shared
 * placeholder. The placeholder equals only a null object, lists no nodes and throws if asked to
 * validate. The setters write straight into the generated class's record and log the edit, and
 * they do nothing to the record when the generated class has expired.
 */
#include "StandInHost/Editor/EditorBlueprints.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Types.h"

#include "Host/QCW_Graph.h"
#include "QRFY_TArray.h"

namespace StandIn
{
namespace
{
// What a Blueprint that may have a construction script but has none hands out: a wrapper that equals nothing.
struct MissingConstructionScriptRecord : EngineObject
{
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The placeholder compares equal only to a null object, so it never matches a real script.
class MissingConstructionScript final : public ObjectWrapper<DefaultUSimpleConstructionScript>
{
public:
    using ObjectWrapper::ObjectWrapper;

    bool Equals(std::shared_ptr<const Quorify::IQCW_UObject> Other) const override { return !Other; }
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetAllNodes() const override { return {}; }
    // The editor would touch an object that is not there.
    void ValidateNodes() override { throw std::logic_error("stand-in editor: ValidateNodes on a missing script"); }
};

std::shared_ptr<Quorify::IQCW_UObject> MissingConstructionScriptRecord::MakeWrapper(
    const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<MissingConstructionScript>(Self);
}

std::shared_ptr<EngineObject> RecordBehind(const std::shared_ptr<Quorify::IQCW_UObject>& Wrapper)
{
    const auto* Own = dynamic_cast<const Object*>(Wrapper.get());
    return Own ? Own->GetRecord() : nullptr;
}
} // namespace

// Locks each weak graph, skips those that have expired and keeps the stored order.
std::vector<std::shared_ptr<LiveGraphRecord>> EditorBlueprintRecord::LiveGraphs() const
{
    std::vector<std::shared_ptr<LiveGraphRecord>> Held;
    for (const std::weak_ptr<LiveGraphRecord>& Graph : Graphs)
    {
        if (std::shared_ptr<LiveGraphRecord> Locked = Graph.lock())
        {
            Held.push_back(std::move(Locked));
        }
    }
    return Held;
}

std::shared_ptr<Quorify::IQCW_UObject> EditorBlueprintRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<EditorBlueprint>(Self);
}

void EditorBlueprint::GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    // Graphs are appended, so what OutGraphs already holds stays in front.
    for (const std::shared_ptr<LiveGraphRecord>& Graph : Editable().LiveGraphs())
    {
        if (!Graph->bRemovedFromBlueprint)
        {
            OutGraphs.Add(WrapAs<Quorify::IQCW_UEdGraph>(Graph));
        }
    }
}

// A live script comes first. Otherwise the result is null when the Blueprint cannot have a script,
// and the placeholder when it can.
std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> EditorBlueprint::GetSimpleConstructionScript() const
{
    const std::shared_ptr<ClassRecord> Generated = Editable().GeneratedClass.lock();
    const std::shared_ptr<ConstructionScriptRecord> Script = Generated ? Generated->ConstructionScript.lock() : nullptr;
    if (Script)
    {
        return WrapAs<Quorify::IQCW_USimpleConstructionScript>(std::static_pointer_cast<EngineObject>(Script));
    }
    if (!Editable().bCanHaveConstructionScript)
    {
        return nullptr;
    }
    // One placeholder, made on first need, is shared by every Blueprint for the rest of the
    // process.
    static const std::shared_ptr<EngineObject> Missing = MakeRecord<MissingConstructionScriptRecord>(L"None");
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(Missing);
}

void EditorBlueprint::SetSimpleConstructionScript(std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> Script)
{
    const std::shared_ptr<ClassRecord> Generated = Editable().GeneratedClass.lock();
    if (Generated)
    {
        // A wrapper from elsewhere, or one that is not over a script record, clears the class's
        // script.
        Generated->ConstructionScript = std::dynamic_pointer_cast<ConstructionScriptRecord>(RecordBehind(Script));
    }
    LogEdit(L"SetSimpleConstructionScript:" + GetRecord()->Name + L"=" + (Script ? Script->GetName() : L"None"));
}

void EditorBlueprint::SetParentClass(std::shared_ptr<Quorify::IQCW_UClass> ParentClass)
{
    if (const std::shared_ptr<ClassRecord> Generated = Editable().GeneratedClass.lock())
    {
        // Super is assigned directly here, not through SetSuper as
        // BlueprintGeneratedClass::SetSuperStruct does, and a parent from elsewhere leaves it
        // null.
        Generated->Super = std::dynamic_pointer_cast<StructRecord>(RecordBehind(ParentClass));
    }
    LogEdit(L"SetParentClass:" + GetRecord()->Name + L"=" + (ParentClass ? ParentClass->GetName() : L"None"));
}
} // namespace StandIn
