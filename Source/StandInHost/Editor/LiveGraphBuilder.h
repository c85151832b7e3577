#pragma once

// A concise way for tests to set up Blueprints with live graphs:
//   LiveGraphBuilder Graphs(Scene, Build);
//   auto Door = Graphs.Blueprint(L"BP_Door", Build.Actor());
//   auto Open = Door.Graph(L"EventGraph").Node(L"Open");
//   Open.Out(L"then", Graphs.Exec()).LinkTo(Close.In(L"execute", Graphs.Exec()));

#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Builders/Builder.h"
#include "StandInHost/Editor/EditorBlueprints.h"
#include "StandInHost/Editor/LiveGraph.h"

#include "Host/QCW_Graph.h"

#include <memory>
#include <string>

namespace StandIn
{
class Scenario;

class LivePinRef
{
public:
    explicit LivePinRef(std::shared_ptr<LivePinRecord> InRecord) : Data(std::move(InRecord)) {}

    LivePinRef& LinkTo(const LivePinRef& Other);
    LivePinRef& Default(const std::wstring& Text);
    LivePinRef& TextDefault(const std::wstring& Text);
    LivePinRef& DefaultObject(const std::shared_ptr<EngineObject>& Object);
    LivePinRef& Orphaned();
    LivePinRef& IgnoresDefault();
    // Splits the struct pin as the schema does; Sub finds a sub-pin by its member name.
    LivePinRef& Split();
    LivePinRef Sub(const std::wstring& MemberName) const;

    std::shared_ptr<Quorify::IQCW_UEdGraphPin> Get() const;
    const std::shared_ptr<LivePinRecord>& Record() const { return Data; }

private:
    std::shared_ptr<LivePinRecord> Data;
};

class LiveNodeRef
{
public:
    explicit LiveNodeRef(std::shared_ptr<LiveNodeRecord> InRecord) : Data(std::move(InRecord)) {}

    // A pin the node's definition makes (it comes back on reconstruction).
    LivePinRef In(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type = nullptr,
                  const std::wstring& FriendlyName = L"");
    LivePinRef Out(const std::wstring& Name, std::shared_ptr<PinTypeRecord> Type = nullptr,
                   const std::wstring& FriendlyName = L"");
    LivePinRef Pin(const std::wstring& Name) const;

    std::shared_ptr<Quorify::IQCW_UEdGraphNode> Get() const;
    const std::shared_ptr<LiveNodeRecord>& Record() const { return Data; }

private:
    std::shared_ptr<LiveNodeRecord> Data;
};

class LiveGraphRef
{
public:
    LiveGraphRef(ObjectRegistry& InRegistry, std::shared_ptr<LiveGraphRecord> InRecord)
        : Registry(InRegistry), Data(std::move(InRecord))
    {
    }

    LiveNodeRef Node(const std::wstring& Name, ELiveNodeKind Kind = ELiveNodeKind::Generic);
    // A variable node of the member (a get node has an output value pin named after it, a set node an input).
    LiveNodeRef VariableNode(const std::wstring& Name, bool bSet, std::shared_ptr<LiveMemberReference> Reference,
                             std::shared_ptr<PinTypeRecord> ValueType);

    std::shared_ptr<Quorify::IQCW_UEdGraph> Get() const;
    const std::shared_ptr<LiveGraphRecord>& Record() const { return Data; }

private:
    ObjectRegistry& Registry;
    std::shared_ptr<LiveGraphRecord> Data;
};

class LiveBlueprintRef
{
public:
    LiveBlueprintRef(ObjectRegistry& InRegistry, std::shared_ptr<EditorBlueprintRecord> InRecord)
        : Registry(InRegistry), Data(std::move(InRecord))
    {
    }

    LiveGraphRef Graph(const std::wstring& Name);
    // The user construction script graph (also one of the Blueprint's graphs).
    LiveGraphRef UserConstructionScript();
    // The Blueprint for the general builder (construction-script components, variables ...).
    BlueprintRef Classic() const { return BlueprintRef(Registry, Data); }

    std::shared_ptr<Quorify::IQCW_UBlueprint> Get() const;
    const std::shared_ptr<EditorBlueprintRecord>& Record() const { return Data; }

private:
    ObjectRegistry& Registry;
    std::shared_ptr<EditorBlueprintRecord> Data;
};

class LiveGraphBuilder
{
public:
    LiveGraphBuilder(Scenario& InScenario, Builder& InBuild) : Scene(InScenario), Build(InBuild) {}

    // A Blueprint "Name" with its generated class "Name_C" deriving from Parent, in "/Game/<Name>".
    LiveBlueprintRef Blueprint(const std::wstring& Name, const ClassRef& Parent);

    static std::shared_ptr<PinTypeRecord> Exec() { return MakePinType(L"exec"); }
    static std::shared_ptr<PinTypeRecord> Type(const std::wstring& Category,
                                               std::shared_ptr<EngineObject> Object = nullptr)
    {
        return MakePinType(Category, std::move(Object));
    }

    // Asset relations the asset registry reports.
    void ChildOf(const LiveBlueprintRef& Child, const LiveBlueprintRef& Parent);
    void Refers(const std::shared_ptr<EngineObject>& Referencer, const LiveBlueprintRef& Referenced);

private:
    Scenario& Scene;
    Builder& Build;
};
} // namespace StandIn
