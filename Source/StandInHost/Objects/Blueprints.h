#pragma once

// Blueprint assets: the editor object that generates a Blueprint class, with its graphs (Objects/Graphs.h) in one
// list per role.

#include "StandInHost/Objects/Wrapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
struct ClassRecord;
struct FunctionRecord;
class ObjectRegistry;
struct GraphRecord;
struct NodeRecord;
struct VariableDescriptionRecord;
struct InterfaceDescriptionRecord;

// A Blueprint asset; it lives in the same package as the class it generates.
struct BlueprintRecord : EngineObject
{
    std::weak_ptr<ClassRecord> GeneratedClass;
    // The editor's Blueprint type: 0 a normal Blueprint, 5 a function library.
    int32_t BlueprintType = 0;
    // The editor's compile status: 2 failed to compile, 3 up to date.
    uint8_t Status = 3;
    bool bGenerateAbstractClass = false;
    bool bGenerateConstClass = false;
    std::vector<std::wstring> HideCategories;
    // Graphs (Objects/Graphs.h), one list per role in the editor's order; held weakly (a graph's outer is its
    // Blueprint), the registry keeps them. GetAllGraphs lists event, function, interface and signature graphs.
    std::vector<std::weak_ptr<GraphRecord>> EventGraphs;
    // Function graphs, the user construction script among them.
    std::vector<std::weak_ptr<GraphRecord>> FunctionGraphs;
    // The variables the Blueprint declares, and the interfaces it implements with their graphs.
    std::vector<std::shared_ptr<VariableDescriptionRecord>> NewVariables;
    std::vector<std::shared_ptr<InterfaceDescriptionRecord>> ImplementedInterfaces;
    // The graphs the editor matches against event names (delegate signature graphs), in its order.
    std::vector<std::weak_ptr<GraphRecord>> SignatureGraphs;
    // The user construction script graph, if any (also one of FunctionGraphs).
    std::weak_ptr<GraphRecord> UserConstructionScript;
    bool bDeprecated = false;
    // The Blueprint's kind allows a construction script.
    bool bCanHaveConstructionScript = true;
    // The handler of the overrides of inherited components, made on first request; the editor may refuse to.
    std::weak_ptr<EngineObject> InheritableComponentHandler;
    bool bNoInheritableComponentHandler = false;
    // An animation Blueprint.
    bool bAnimBlueprint = false;

    // Every graph node of the Blueprint's graphs (sub-graphs included), graph by graph in GetAllGraphs order.
    std::vector<std::shared_ptr<NodeRecord>> AllNodes() const;

    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

// The generated class of the Blueprint whose graphs hold the object (a graph, a sub-graph or a node), or empty.
std::shared_ptr<ClassRecord> OwningBlueprintClass(const EngineObject& Object);
// What a compile does to the Blueprint's generated class: a function whose declaring node no longer declares it (a
// custom event that was destroyed or replaced, a function entry that now names another function) is gone.
void DropUndeclaredFunctions(const BlueprintRecord& Blueprint);
// The function of the Blueprint's own class a custom or component-bound event declares (an event that implements an
// interface's or overrides a super class's function declares none), as the editor's compile gives the class one per
// event: the class's function of the event's name, made without parameters when the class has none, is declared by
// the event. Empty for any other node. The registry keeps what is made.
std::shared_ptr<FunctionRecord> DeclareEventFunction(const std::shared_ptr<NodeRecord>& Event,
                                                     ObjectRegistry& Registry);
// What a compile does for each custom and component-bound event of the Blueprint's event graphs (their sub-graphs
// included) whose name the class declares no function of, such as one the editor made in place of another node.
void AddEventFunctions(const BlueprintRecord& Blueprint, ObjectRegistry& Registry);
// What a compile does for a function graph whose entry names a function of a super class (an override, as a graph
// re-pointed at a native class's function is), and for an event of an event graph that overrides one: the generated
// class gets a function of that name, which overrides it (its super function), with its parameters and flags, and is
// declared by the entry or the event. A class that has a function of the name keeps it; a node naming a function no
// super class has gives none. The registry keeps what is made.
void AddOverridingFunctions(const BlueprintRecord& Blueprint, ObjectRegistry& Registry);
// What a compile does to a variable whose name a super class of the Blueprint's class now declares (a parent it was
// re-parented onto): the editor keeps one member of a name, the inherited one. The variable and its member go (nodes
// naming it resolve to the inherited member), and each value an object held of its own for it passes to the inherited
// member, unless the object holds one of its own there; the re-instancing then reads it in that member's type.
void DropShadowedVariables(BlueprintRecord& Blueprint);
// What a compile does to the member of a component whose node left the construction script: it is gone with every
// value an object held in it (nodes naming it resolve up the class chain).
void DropRemovedComponentVariables(const BlueprintRecord& Blueprint);
// What the editor does when a Blueprint variable is removed: the variable and its member go, with every value an object
// held of its own in it (the re-instanced objects have no member to take it), and nodes that name it name a member that
// no longer resolves. False when the Blueprint has no variable of that name.
bool RemoveMemberVariable(BlueprintRecord& Blueprint, const std::wstring& VariableName);
// Every link of the Blueprint's graphs, once from its output pin: "Graph: Node.Pin -> Node.Pin", in graph, node
// and pin order.
std::vector<std::wstring> LinksOf(const BlueprintRecord& Blueprint);

// The Blueprint's handler of inherited component overrides, made on first request unless the editor refuses to
// (Editor/ComponentTemplates.cpp).
std::shared_ptr<Quorify::IQCW_UInheritableComponentHandler> InheritableComponentHandlerOf(
    const std::shared_ptr<EngineObject>& Blueprint, bool bCreateIfMissing);

// What every Blueprint asset models (Objects/Blueprints.cpp instantiates it for the two kinds below).
template <typename Base>
class BlueprintWrapper : public ObjectWrapper<Base>
{
public:
    using ObjectWrapper<Base>::ObjectWrapper;

    std::shared_ptr<Quorify::IQCW_UClass> GetGeneratedClass() const override;
    std::shared_ptr<Quorify::IQCW_UClass> GetParentClass() const override;
    int32_t GetBlueprintType() const override { return Data().BlueprintType; }
    uint8_t GetStatus() const override { return Data().Status; }
    bool GetGenerateAbstractClass() const override { return Data().bGenerateAbstractClass; }
    bool GetGenerateConstClass() const override { return Data().bGenerateConstClass; }
    void GetHideCategories(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutCategories) const override;
    void GetEventGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> GetFunctionGraphs() const override;
    // Event graphs, function graphs, the graphs of implemented interfaces and signature graphs, each followed by
    // its sub-graphs.
    void GetAllGraphs(Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> GetScannedGraphs() const override;
    bool IsDeprecated() const override { return Data().bDeprecated; }
    std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> GetImplementedInterfaces() const override;
    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> GetNewVariables() const override;
    // The generated class's script; where the Blueprint may have one but has none, a wrapper that equals nothing.
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> GetSimpleConstructionScript() const override;
    void SetSimpleConstructionScript(
        std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScript) override;
    void SetParentClass(std::shared_ptr<Quorify::IQCW_UClass> ParentClass) override;
    // Made on first request (Editor/ComponentTemplates.cpp).
    std::shared_ptr<Quorify::IQCW_UInheritableComponentHandler> GetInheritableComponentHandler(
        bool bCreateIfMissing) override;
    void PreReparent() override { LogEdit(L"PreReparent:" + this->GetRecord()->Name); }

protected:
    const BlueprintRecord& Data() const { return this->template RecordAs<BlueprintRecord>(); }
};

class Blueprint final : public BlueprintWrapper<DefaultUBlueprint>
{
public:
    using BlueprintWrapper::BlueprintWrapper;
};

// An animation Blueprint (BlueprintRef::Animation).
class AnimBlueprint final : public BlueprintWrapper<DefaultUAnimBlueprint>
{
public:
    using BlueprintWrapper::BlueprintWrapper;
};

// The Blueprint of a class made by Builder::WidgetBlueprintClass.
class WidgetBlueprint final : public BlueprintWrapper<DefaultUWidgetBlueprint>
{
public:
    using BlueprintWrapper::BlueprintWrapper;

    // The generated class's widget tree (Objects/Widgets.h).
    std::shared_ptr<Quorify::IQCW_UWidgetTree> GetWidgetObject() const override;
};
} // namespace StandIn
