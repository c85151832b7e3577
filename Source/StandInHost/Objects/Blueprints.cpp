/*
 * Models Blueprint records: the order their graphs are listed in, keeping the generated class's
 * functions and variables in step with the graphs and variable descriptions, and the wrapper the
 * host hands out for a Blueprint. Graphs are listed by role (event, function, each implemented
 * interface's, signature), each followed depth-first by its sub-graphs, with removed graphs and
 * their sub-graphs left out. DropUndeclaredFunctions removes functions whose declaring node no
 * longer declares them, while AddEventFunctions and AddOverridingFunctions make functions for
 * self-context custom events and for overrides of a super class's functions. Variable members that
 * leave the class hand the values objects hold in them to a successor member through the editor's
 * property values. The wrapper template is defined here and instantiated at the end for the plain,
 * widget and anim Blueprint bases.
 */
#include "StandInHost/Objects/Blueprints.h"

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "StandInHost/Objects/MemberList.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/Widgets.h"

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace StandIn
{
namespace
{
// What a Blueprint that may have a construction script but has none hands out: a wrapper that equals nothing.
struct MissingConstructionScriptRecord : EngineObject
{
    std::shared_ptr<Quorify::IQCW_UObject> MakeWrapper(const std::shared_ptr<EngineObject>& Self) const override;
};

class MissingConstructionScript final : public ObjectWrapper<DefaultUSimpleConstructionScript>
{
public:
    using ObjectWrapper::ObjectWrapper;

    // True only for an empty pointer, so the placeholder equals no object, not even itself.
    bool Equals(std::shared_ptr<const Quorify::IQCW_UObject> Other) const override { return !Other; }
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetAllNodes() const override { return {}; }
    std::vector<std::shared_ptr<Quorify::IQCW_USCS_Node>> GetRootNodes() const override { return {}; }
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
    // Like SharedRecordOf, but it takes a shared pointer, so an empty one gives an empty record.
    const auto* Own = dynamic_cast<const Object*>(Wrapper.get());
    return Own ? Own->GetRecord() : nullptr;
}

// The graphs of every role, in GetAllGraphs order, without their sub-graphs.
std::vector<std::weak_ptr<GraphRecord>> GraphsByRole(const BlueprintRecord& Blueprint)
{
    // Expired weak graphs are copied as well; AppendWithSubGraphs skips them once they are locked.
    std::vector<std::weak_ptr<GraphRecord>> Graphs = Blueprint.EventGraphs;
    Graphs.insert(Graphs.end(), Blueprint.FunctionGraphs.begin(), Blueprint.FunctionGraphs.end());
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Interface : Blueprint.ImplementedInterfaces)
    {
        Graphs.insert(Graphs.end(), Interface->Graphs.begin(), Interface->Graphs.end());
    }
    Graphs.insert(Graphs.end(), Blueprint.SignatureGraphs.begin(), Blueprint.SignatureGraphs.end());
    return Graphs;
}

void AppendWithSubGraphs(const std::shared_ptr<GraphRecord>& Graph, std::vector<std::shared_ptr<GraphRecord>>& Out)
{
    // A removed graph is skipped together with its whole sub-tree. For example, E with sub-graph
    // S1, and S1 with sub-graph S2, gives E, S1, S2.
    if (!Graph || Graph->bRemovedFromBlueprint)
    {
        return;
    }
    Out.push_back(Graph);
    for (const std::weak_ptr<GraphRecord>& Sub : Graph->SubGraphs)
    {
        AppendWithSubGraphs(Sub.lock(), Out);
    }
}

// Every graph of the Blueprint, each followed by its sub-graphs.
std::vector<std::shared_ptr<GraphRecord>> AllGraphsOf(const BlueprintRecord& Blueprint)
{
    std::vector<std::shared_ptr<GraphRecord>> Graphs;
    for (const std::weak_ptr<GraphRecord>& Graph : GraphsByRole(Blueprint))
    {
        AppendWithSubGraphs(Graph.lock(), Graphs);
    }
    return Graphs;
}

// A variable's member leaves the class. What an object held of its own in it passes to the successor, unless the
// object holds a value of its own there; without a successor it is gone.
void DropVariableMember(ClassRecord& Class, const std::shared_ptr<PropertyRecord>& Own, const PropertyRecord* Successor)
{
    // The member is matched by pointer identity, not by name.
    Class.Properties.erase_if([&Own](const std::shared_ptr<PropertyRecord>& Each) { return Each == Own; });
    // Without an editor, only the member is removed; no object values are moved.
    EditorState* Editor = CurrentEditorOrNull();
    if (Editor == nullptr)
    {
        return;
    }
    for (auto& [ObjectId, Values] : Editor->PropertyValues)
    {
        const auto Value = Values.find(Own->Id);
        if (Value == Values.end())
        {
            continue;
        }
        if (Successor != nullptr)
        {
            // try_emplace leaves an existing value of the object under the successor in place, so
            // the object's own value there wins over the moved one.
            Values.try_emplace(Successor->Id, Value->second);
        }
        Values.erase(Value);
    }
}
} // namespace

std::shared_ptr<ClassRecord> OwningBlueprintClass(const EngineObject& Object)
{
    // The first Blueprint among the outers decides; its generated class may have expired, which
    // gives null.
    for (const EngineObject* Outer = Object.Outer.get(); Outer != nullptr; Outer = Outer->Outer.get())
    {
        if (const auto* Blueprint = dynamic_cast<const BlueprintRecord*>(Outer))
        {
            return Blueprint->GeneratedClass.lock();
        }
    }
    return nullptr;
}

void DropUndeclaredFunctions(const BlueprintRecord& Blueprint)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        return;
    }
    const auto StillDeclares = [&](const FunctionRecord& Function) {
        const auto* Node = dynamic_cast<const NodeRecord*>(Function.DeclaringNode.get());
        const auto* Graph = Node != nullptr ? dynamic_cast<const GraphRecord*>(Node->Outer.get()) : nullptr;
        // The declaring node must be a node inside a graph, not marked Garbage, and must still
        // hold a reference.
        if (Graph == nullptr || (Node->Flags & Quorify::ObjectFlags::Garbage) != 0 || !Node->Reference)
        {
            return false;
        }
        const std::vector<std::shared_ptr<NodeRecord>> Held = Graph->LiveNodes();
        const bool bInGraph = std::any_of(Held.begin(), Held.end(), [&](const auto& Each) { return Each.get() == Node; });
        const std::shared_ptr<ClassRecord> Parent = Node->Reference->ParentClass.lock();
        const bool bOwnMember = Node->Reference->bSelfContext || (Parent && Parent->Id == Class->Id);
        // An override made for a function graph or an event stays while its node names the super class's function.
        const bool bOverride = Function.Super && Parent && Parent->Id != Class->Id && Class->IsChildOf(*Parent);
        // The node must still be one of its graph's live nodes, name the function, and either be a
        // self-context or own-class member or be an override that the class inherits from its
        // parent.
        return bInGraph && (bOwnMember || bOverride) && Node->Reference->MemberName == Function.Name;
    };
    Class->Functions.erase_if([&](const std::weak_ptr<FunctionRecord>& Each) {
        const std::shared_ptr<FunctionRecord> Function = Each.lock();
        // Functions with no declaring node, and expired entries, are always kept.
        return Function && Function->DeclaringNode && !StillDeclares(*Function);
    });
}

std::shared_ptr<FunctionRecord> DeclareEventFunction(const std::shared_ptr<NodeRecord>& Event, ObjectRegistry& Registry)
{
    // Only custom and component-bound events in self context declare a function of their own.
    const bool bOwnEvent = Event &&
                           (Event->Kind == ENodeKind::CustomEvent || Event->Kind == ENodeKind::ComponentBoundEvent) &&
                           Event->Reference && Event->Reference->bSelfContext;
    const std::shared_ptr<ClassRecord> Class = bOwnEvent ? OwningBlueprintClass(*Event) : nullptr;
    if (!Class)
    {
        return nullptr;
    }
    const std::wstring& Name = Event->Reference->MemberName;
    std::shared_ptr<FunctionRecord> Function = Class->FindFunction(Name, false);
    if (!Function)
    {
        // A new function is kept by the registry and added to the class; an existing function of
        // that name is reused, so the last event declared for a name becomes its declaring node.
        Function = Registry.Keep(MakeRecord<FunctionRecord>(Name, Class));
        Class->Functions.push_back(Function);
    }
    Function->DeclaringNode = Event;
    return Function;
}

void AddEventFunctions(const BlueprintRecord& Blueprint, ObjectRegistry& Registry)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        return;
    }
    std::vector<std::shared_ptr<GraphRecord>> Graphs;
    for (const std::weak_ptr<GraphRecord>& Each : Blueprint.EventGraphs)
    {
        const std::shared_ptr<GraphRecord> Graph = Each.lock();
        if (Graph && !Graph->bRemovedFromBlueprint)
        {
            AppendWithSubGraphs(Graph, Graphs);
        }
    }
    for (const std::shared_ptr<GraphRecord>& Graph : Graphs)
    {
        for (const std::shared_ptr<NodeRecord>& Node : Graph->LiveNodes())
        {
            // Names the class already has are skipped, so this pass never re-points an existing
            // function at another node.
            if (Node->Reference && !Class->FindFunction(Node->Reference->MemberName, false))
            {
                DeclareEventFunction(Node, Registry);
            }
        }
    }
}

void AddOverridingFunctions(const BlueprintRecord& Blueprint, ObjectRegistry& Registry)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        return;
    }
    const auto Override = [&](const std::shared_ptr<NodeRecord>& Declaring) {
        // A self-context reference names the class's own member, which is not an override.
        if (!Declaring || !Declaring->Reference || Declaring->Reference->bSelfContext)
        {
            return;
        }
        const MemberReferenceRecord& Reference = *Declaring->Reference;
        const std::shared_ptr<ClassRecord> Parent = Reference.ParentClass.lock();
        // The parent must be a proper ancestor of the class, and the class must not already have a
        // function of that name.
        if (!Parent || Parent->Id == Class->Id || !Class->IsChildOf(*Parent) ||
            Class->FindFunction(Reference.MemberName, false))
        {
            return;
        }
        const std::shared_ptr<FunctionRecord> Overridden = Parent->FindFunction(Reference.MemberName, true);
        if (!Overridden)
        {
            return;
        }
        // The override copies the overridden function's name, flags and parameters, each parameter
        // copied with the new function as its owner, and links back to it as its super.
        auto Made = Registry.Keep(MakeRecord<FunctionRecord>(Overridden->Name, Class));
        Made->SetSuper(Overridden);
        Made->FunctionFlags = Overridden->FunctionFlags;
        Made->DeclaringNode = Declaring;
        for (const std::shared_ptr<PropertyRecord>& Parameter : Overridden->Properties)
        {
            Made->Properties.push_back(CopyPropertyRecord(*Parameter, Made));
        }
        Class->Functions.push_back(Made);
    };
    // A function graph whose entry names a super class's function, and an event that overrides one.
    for (const std::weak_ptr<GraphRecord>& Each : Blueprint.FunctionGraphs)
    {
        const std::shared_ptr<GraphRecord> Graph = Each.lock();
        if (!Graph || Graph->bRemovedFromBlueprint)
        {
            continue;
        }
        const std::vector<std::shared_ptr<NodeRecord>> Nodes = Graph->LiveNodes();
        // Only the first function entry that has a reference counts.
        const auto Entry = std::find_if(Nodes.begin(), Nodes.end(), [](const std::shared_ptr<NodeRecord>& Node) {
            return Node->Kind == ENodeKind::FunctionEntry && Node->Reference;
        });
        if (Entry != Nodes.end())
        {
            Override(*Entry);
        }
    }
    for (const std::weak_ptr<GraphRecord>& Each : Blueprint.EventGraphs)
    {
        const std::shared_ptr<GraphRecord> Graph = Each.lock();
        // Only top-level event graphs are searched here; an expired or removed graph gives an
        // empty list. Sub-graphs are not searched, unlike in AddEventFunctions.
        for (const std::shared_ptr<NodeRecord>& Node :
             Graph && !Graph->bRemovedFromBlueprint ? Graph->LiveNodes() : std::vector<std::shared_ptr<NodeRecord>>())
        {
            if (Node->Kind == ENodeKind::Event)
            {
                Override(Node);
            }
        }
    }
}

void DropShadowedVariables(BlueprintRecord& Blueprint)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    const std::shared_ptr<StructRecord> Super = Class ? Class->Super : nullptr;
    // Without a generated class or a super class, nothing is dropped.
    if (!Super)
    {
        return;
    }
    // A variable whose member name the super class already has is removed from the descriptions,
    // and the values objects held in it move to the inherited member. Null descriptions and
    // expired members are kept.
    std::erase_if(Blueprint.NewVariables, [&](const std::shared_ptr<VariableDescriptionRecord>& Variable) {
        const std::shared_ptr<PropertyRecord> Own = Variable ? Variable->Property.lock() : nullptr;
        const std::shared_ptr<PropertyRecord> Inherited = Own ? Super->FindProperty(Own->Name) : nullptr;
        if (!Inherited)
        {
            return false;
        }
        DropVariableMember(*Class, Own, Inherited.get());
        return true;
    });
}

void DropRemovedComponentVariables(const BlueprintRecord& Blueprint)
{
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        return;
    }
    const std::shared_ptr<ConstructionScriptRecord> Script = Class->ConstructionScript.lock();
    // The nodes' variable names, folded once, as names compare.
    std::unordered_set<std::wstring> NodeNames;
    if (Script)
    {
        for (const std::shared_ptr<ConstructionScriptNodeRecord>& Node : Script->AllNodes())
        {
            if (Node)
            {
                NodeNames.insert(FoldedMemberName(Node->VariableName));
            }
        }
    }
    // Component variables whose member has expired are removed too; without a construction script,
    // every component variable goes.
    std::erase_if(Class->ComponentVariables, [&](const std::weak_ptr<PropertyRecord>& Held) {
        const std::shared_ptr<PropertyRecord> Variable = Held.lock();
        const bool bNodeStays = Variable && NodeNames.contains(FoldedMemberName(Variable->Name));
        if (Variable && !bNodeStays)
        {
            DropVariableMember(*Class, Variable, nullptr);
        }
        return !bNodeStays;
    });
}

bool RemoveMemberVariable(BlueprintRecord& Blueprint, const std::wstring& VariableName)
{
    const auto Found = std::find_if(Blueprint.NewVariables.begin(), Blueprint.NewVariables.end(),
                                    [&](const std::shared_ptr<VariableDescriptionRecord>& Variable) {
                                        // Names are compared with NamesEqual, and only the first
                                        // matching description is removed.
                                        return Variable && NamesEqual(Variable->VarName, VariableName);
                                    });
    if (Found == Blueprint.NewVariables.end())
    {
        return false;
    }
    const std::shared_ptr<PropertyRecord> Own = (*Found)->Property.lock();
    Blueprint.NewVariables.erase(Found);
    const std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    // The description is removed even when its member has expired or there is no class; true still
    // reports that the name was found.
    if (Own && Class)
    {
        DropVariableMember(*Class, Own, nullptr);
        NoteObjectTouched(*Class);
    }
    return true;
}

std::vector<std::wstring> LinksOf(const BlueprintRecord& Blueprint)
{
    std::vector<std::wstring> Links;
    for (const std::shared_ptr<GraphRecord>& Graph : AllGraphsOf(Blueprint))
    {
        for (const std::shared_ptr<NodeRecord>& Node : Graph->LiveNodes())
        {
            for (const std::shared_ptr<PinRecord>& Pin : Node->Pins)
            {
                for (const std::weak_ptr<PinRecord>& Linked : Pin->LinkedTo)
                {
                    const std::shared_ptr<PinRecord> Other = Linked.lock();
                    // Links are listed only from pins whose Direction is 1, in the form "Graph:
                    // PinLabel -> OtherLabel".
                    if (Other && Pin->Direction == 1)
                    {
                        Links.push_back(Graph->Name + L": " + Pin->Label() + L" -> " + Other->Label());
                    }
                }
            }
        }
    }
    return Links;
}

std::vector<std::shared_ptr<NodeRecord>> BlueprintRecord::AllNodes() const
{
    std::vector<std::shared_ptr<NodeRecord>> Nodes;
    // Nodes come in AllGraphsOf order, so removed graphs and their sub-graphs contribute none.
    for (const std::shared_ptr<GraphRecord>& Graph : AllGraphsOf(*this))
    {
        const std::vector<std::shared_ptr<NodeRecord>> Held = Graph->LiveNodes();
        Nodes.insert(Nodes.end(), Held.begin(), Held.end());
    }
    return Nodes;
}

std::shared_ptr<Quorify::IQCW_UObject> BlueprintRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    const std::shared_ptr<ClassRecord> Generated = GeneratedClass.lock();
    // A widget-generated class takes precedence over bAnimBlueprint.
    if (Generated && Generated->bWidgetBlueprintGenerated)
    {
        return std::make_shared<WidgetBlueprint>(Self);
    }
    if (bAnimBlueprint)
    {
        return std::make_shared<AnimBlueprint>(Self);
    }
    return std::make_shared<Blueprint>(Self);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> BlueprintWrapper<Base>::GetGeneratedClass() const
{
    return WrapAs<Quorify::IQCW_UClass>(Data().GeneratedClass);
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UClass> BlueprintWrapper<Base>::GetParentClass() const
{
    // Without a generated class there is no parent class.
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    return Generated ? WrapAs<Quorify::IQCW_UClass>(std::shared_ptr<EngineObject>(Generated->Super)) : nullptr;
}

template <typename Base>
void BlueprintWrapper<Base>::GetHideCategories(Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutCategories) const
{
    for (const std::wstring& Category : Data().HideCategories)
    {
        // Categories are appended; whatever OutCategories already held stays.
        OutCategories.Add(Quorify::QRFY_FString(Category));
    }
}

template <typename Base>
void BlueprintWrapper<Base>::GetEventGraphs(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    AppendGraphs(Data().EventGraphs, OutGraphs);
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> BlueprintWrapper<Base>::GetFunctionGraphs() const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(Data().FunctionGraphs, Graphs);
    return std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>>(Graphs.begin(), Graphs.end());
}

template <typename Base>
void BlueprintWrapper<Base>::GetAllGraphs(
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>>& OutGraphs) const
{
    // Unlike the per-role getters, this includes every role and each graph's sub-graphs, in
    // AllGraphsOf order.
    for (const std::shared_ptr<GraphRecord>& Graph : AllGraphsOf(Data()))
    {
        OutGraphs.Add(WrapAs<Quorify::IQCW_UEdGraph>(std::static_pointer_cast<EngineObject>(Graph)));
    }
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>> BlueprintWrapper<Base>::GetScannedGraphs() const
{
    Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UEdGraph>> Graphs;
    AppendGraphs(Data().SignatureGraphs, Graphs);
    return std::vector<std::shared_ptr<Quorify::IQCW_UEdGraph>>(Graphs.begin(), Graphs.end());
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> BlueprintWrapper<Base>::GetImplementedInterfaces()
    const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPInterfaceDescription>> Descriptions;
    for (const std::shared_ptr<InterfaceDescriptionRecord>& Each : Data().ImplementedInterfaces)
    {
        // Each call makes new description wrappers over the shared records.
        Descriptions.push_back(std::make_shared<InterfaceDescription>(Each));
    }
    return Descriptions;
}

template <typename Base>
std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> BlueprintWrapper<Base>::GetNewVariables() const
{
    std::vector<std::shared_ptr<Quorify::IQCW_FBPVariableDescription>> Descriptions;
    for (const std::shared_ptr<VariableDescriptionRecord>& Each : Data().NewVariables)
    {
        Descriptions.push_back(std::make_shared<VariableDescription>(Each));
    }
    return Descriptions;
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> BlueprintWrapper<Base>::GetSimpleConstructionScript() const
{
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    const std::shared_ptr<ConstructionScriptRecord> Script = Generated ? Generated->ConstructionScript.lock() : nullptr;
    // A real script always wins; otherwise a Blueprint that cannot have one gets null, and one
    // that can gets the placeholder.
    if (Script)
    {
        return WrapAs<Quorify::IQCW_USimpleConstructionScript>(std::static_pointer_cast<EngineObject>(Script));
    }
    if (!Data().bCanHaveConstructionScript)
    {
        return nullptr;
    }
    // The placeholder is a function-local static, so each template instantiation makes one
    // placeholder record, named None, and reuses it on every call.
    static const std::shared_ptr<EngineObject> Missing = MakeRecord<MissingConstructionScriptRecord>(L"None");
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(Missing);
}

template <typename Base>
void BlueprintWrapper<Base>::SetSimpleConstructionScript(
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> Script)
{
    if (const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock())
    {
        // A foreign wrapper, or one whose record is not a construction script (the placeholder
        // among them), clears the script; the change is logged even when there is no generated
        // class.
        Generated->ConstructionScript = std::dynamic_pointer_cast<ConstructionScriptRecord>(RecordBehind(Script));
    }
    LogEdit(L"SetSimpleConstructionScript:" + this->GetRecord()->Name + L"=" + (Script ? Script->GetName() : L"None"));
}

template <typename Base>
void BlueprintWrapper<Base>::SetParentClass(std::shared_ptr<Quorify::IQCW_UClass> ParentClass)
{
    if (const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock())
    {
        // A parent class that is foreign, empty or not a struct leaves the class with no super.
        Generated->SetSuper(std::dynamic_pointer_cast<StructRecord>(RecordBehind(ParentClass)));
        NoteObjectTouched(*Generated);
    }
    LogEdit(L"SetParentClass:" + this->GetRecord()->Name + L"=" + (ParentClass ? ParentClass->GetName() : L"None"));
}

template <typename Base>
std::shared_ptr<Quorify::IQCW_UInheritableComponentHandler> BlueprintWrapper<Base>::GetInheritableComponentHandler(
    bool bCreateIfMissing)
{
    return InheritableComponentHandlerOf(this->GetRecord(), bCreateIfMissing);
}

std::shared_ptr<Quorify::IQCW_UWidgetTree> WidgetBlueprint::GetWidgetObject() const
{
    const std::shared_ptr<ClassRecord> Generated = Data().GeneratedClass.lock();
    // Without a generated class there is no widget tree.
    return Generated ? WrapAs<Quorify::IQCW_UWidgetTree>(Generated->WidgetTree) : nullptr;
}

// The member templates are defined only in this file, so only these three bases can be used with
// BlueprintWrapper elsewhere.
template class BlueprintWrapper<DefaultUBlueprint>;
template class BlueprintWrapper<DefaultUWidgetBlueprint>;
template class BlueprintWrapper<DefaultUAnimBlueprint>;
} // namespace StandIn
