#include "StandInHost/Builders/BlueprintBuilder.h"

#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/ObjectRegistry.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Types.h"

#include <algorithm>
#include <stdexcept>

namespace StandIn
{
namespace
{
// The editor's names: a node's template is "<Variable>_GEN_VARIABLE", a scene root is "DefaultSceneRoot".
constexpr const wchar_t* TemplateSuffix = L"_GEN_VARIABLE";
constexpr const wchar_t* DefaultSceneRootName = L"DefaultSceneRoot";

bool DerivesFromSceneComponent(ObjectRegistry& Registry, const ClassRecord& Class)
{
    const std::shared_ptr<EngineObject> SceneComponent = Registry.FindByPath(L"/Script/Engine.SceneComponent");
    return SceneComponent && Class.IsChildOf(*SceneComponent);
}

// A component object of the class, owned by Outer.
std::shared_ptr<ComponentObjectRecord> MakeComponentObject(ObjectRegistry& Registry, const std::wstring& Name,
                                                           const std::shared_ptr<EngineObject>& Outer,
                                                           const std::shared_ptr<ClassRecord>& ComponentClass)
{
    auto Made = Registry.Keep(MakeRecord<ComponentObjectRecord>(Name, Outer));
    Made->ComponentClass = ComponentClass;
    Made->bSceneComponent = DerivesFromSceneComponent(Registry, *ComponentClass);
    return Made;
}

// The compiled class's member for a component variable.
void AddComponentVariable(ObjectRegistry& Registry, const std::shared_ptr<ClassRecord>& Owner,
                          const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    ClassRef(Registry, Owner).Property(EPropertyKind::Object, VariableName).Of(ComponentClass);
}

std::shared_ptr<ClassRecord> GeneratedClassOf(const BlueprintRecord& Blueprint)
{
    std::shared_ptr<ClassRecord> Class = Blueprint.GeneratedClass.lock();
    if (!Class)
    {
        throw std::logic_error("stand-in builder: the Blueprint has no generated class");
    }
    return Class;
}

std::shared_ptr<GraphRecord> MakeGraph(ObjectRegistry& Registry, const std::wstring& Name,
                                       const std::shared_ptr<EngineObject>& Outer)
{
    return Registry.Keep(MakeRecord<GraphRecord>(Name, Outer));
}
} // namespace

std::shared_ptr<ConstructionScriptNodeRecord> MakeComponentNode(ObjectRegistry& Registry,
                                                                const std::shared_ptr<ClassRecord>& Owner,
                                                                const std::wstring& VariableName,
                                                                const ClassRef& ComponentClass)
{
    std::shared_ptr<ConstructionScriptRecord> Script = Owner->ConstructionScript.lock();
    if (!Script)
    {
        Script = Registry.Keep(MakeRecord<ConstructionScriptRecord>(L"SimpleConstructionScript", Owner));
        Owner->ConstructionScript = Script;
    }
    auto Node = Registry.Keep(MakeRecord<ConstructionScriptNodeRecord>(L"SCS_Node_" + VariableName, Script));
    Node->VariableName = VariableName;
    Node->ComponentClass = ComponentClass.Record();
    if (ComponentClass.Record()->DerivesFromComponentRoot())
    {
        Node->ComponentTemplate =
            MakeComponentObject(Registry, VariableName + TemplateSuffix, Owner, ComponentClass.Record());
    }
    return Node;
}

// ComponentObjectRef

ComponentObjectRef& ComponentObjectRef::AttachTo(const ComponentObjectRef& Parent, const std::wstring& Socket)
{
    Data->AttachParent = Parent.Record();
    Data->AttachSocketName = Socket;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::Transform(const Quorify::QRFY_FTransform& Transform)
{
    Data->RelativeTransform = Transform;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::EditorOnly(bool bEditorOnly)
{
    Data->bEditorOnly = bEditorOnly;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::ComponentFlag(bool bFlag)
{
    Data->bComponentFlag = bFlag;
    return *this;
}

ComponentObjectRef& ComponentObjectRef::AsRootComponent()
{
    auto Owner = std::dynamic_pointer_cast<ClassRecord>(Data->Outer);
    if (!Owner)
    {
        throw std::logic_error("stand-in builder: only a class's default subobject can be its root component");
    }
    ClassRef Actor = Builder(*Registry).Actor();
    const bool bDeclared =
        std::any_of(Actor.Record()->Properties.begin(), Actor.Record()->Properties.end(),
                    [](const std::shared_ptr<PropertyRecord>& Property) { return Property->Name == L"RootComponent"; });
    if (!bDeclared)
    {
        Actor.Property(EPropertyKind::Object, L"RootComponent").Of(Builder(*Registry).SceneComponent());
    }
    Owner->DefaultObjectValues[L"RootComponent"] = Data;
    return *this;
}

ComponentObjectRef ClassRef::DefaultSubobject(const std::wstring& Name, const ClassRef& ComponentClass)
{
    std::shared_ptr<ComponentObjectRecord> Made = MakeComponentObject(*Registry, Name, Data, ComponentClass.Record());
    Data->DefaultSubobjects.push_back(Made);
    return ComponentObjectRef(*Registry, Made);
}

// ComponentNodeRef

ComponentNodeRef ComponentNodeRef::Child(const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    std::shared_ptr<ConstructionScriptNodeRecord> Node =
        MakeComponentNode(*Registry, Owner, VariableName, ComponentClass);
    Data->Children.push_back(Node);
    AddComponentVariable(*Registry, Owner, VariableName, ComponentClass);
    return ComponentNodeRef(*Registry, Owner, Node);
}

ComponentNodeRef& ComponentNodeRef::AttachToParentComponent(const std::wstring& ComponentName, bool bNative)
{
    Data->ParentComponentOrVariableName = ComponentName;
    Data->bParentComponentNative = bNative;
    return *this;
}

ComponentNodeRef& ComponentNodeRef::Socket(const std::wstring& SocketName)
{
    Data->AttachToName = SocketName;
    return *this;
}

ComponentNodeRef& ComponentNodeRef::Transform(const Quorify::QRFY_FTransform& Transform)
{
    if (std::shared_ptr<ComponentObjectRecord> Made = Template())
    {
        Made->RelativeTransform = Transform;
    }
    return *this;
}

ComponentNodeRef& ComponentNodeRef::NoTemplate()
{
    Data->ComponentTemplate.reset();
    return *this;
}

std::shared_ptr<ComponentObjectRecord> ComponentNodeRef::Template() const
{
    return std::dynamic_pointer_cast<ComponentObjectRecord>(Data->ComponentTemplate.lock());
}

std::shared_ptr<Quorify::IQCW_USCS_Node> ComponentNodeRef::Get() const
{
    return WrapAs<Quorify::IQCW_USCS_Node>(std::shared_ptr<EngineObject>(Data));
}

// NodeRef

NodeRef& NodeRef::Comment(const std::wstring& Text)
{
    Data->Comment = Text;
    return *this;
}

NodeRef& NodeRef::Bind(const NodeRef& Event)
{
    const std::shared_ptr<PinRecord> DelegatePin = Data->FindPin(L"Delegate");
    const std::shared_ptr<PinRecord> EventPin = Event.Record()->FindPin(L"OutputDelegate");
    if (!DelegatePin || !EventPin)
    {
        throw std::logic_error("stand-in builder: binds an add-delegate node to an event node");
    }
    LinkPins(DelegatePin, EventPin);
    return *this;
}

NodeRef& NodeRef::Signature(const FunctionRef& Signature)
{
    Data->DelegateSignature = Signature.Record();
    return *this;
}

NodeRef& NodeRef::NoSignature()
{
    Data->DelegateSignature.reset();
    return *this;
}

NodeRef& NodeRef::NoProperty()
{
    Data->DelegateProperty.reset();
    return *this;
}

std::shared_ptr<Quorify::IQCW_UEdGraphNode> NodeRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraphNode>(std::shared_ptr<EngineObject>(Data));
}

// GraphRef

NodeRef GraphRef::AddNode(ENodeKind Kind, const std::wstring& Name)
{
    auto Node = Registry->Keep(MakeRecord<GraphNodeRecord>(Name, Data));
    Node->Kind = Kind;
    Data->Nodes.push_back(Node);
    return NodeRef(*Registry, Node);
}

NodeRef GraphRef::Event(const std::wstring& FunctionName)
{
    NodeRef Made = AddNode(ENodeKind::Event, L"K2Node_Event_" + FunctionName);
    Made.Record()->FunctionName = FunctionName;
    Made.Record()->Reference = {FunctionName, std::dynamic_pointer_cast<ClassRecord>(Owner->Super), false};
    Made.Record()->AddPin(Made.Record(), L"OutputDelegate", 1);
    return Made;
}

NodeRef GraphRef::CustomEvent(const std::wstring& Name)
{
    NodeRef Made = AddNode(ENodeKind::CustomEvent, L"K2Node_CustomEvent_" + Name);
    Made.Record()->FunctionName = Name;
    Made.Record()->Reference = {Name, Owner, true};
    Made.Record()->AddPin(Made.Record(), L"OutputDelegate", 1);
    return Made;
}

NodeRef GraphRef::InterfaceEvent(const std::wstring& Name, const ClassRef& Interface)
{
    NodeRef Made = CustomEvent(Name);
    Made.Record()->Reference = {Name, Interface.Record(), false};
    return Made;
}

NodeRef GraphRef::ComponentBoundEvent(const std::wstring& ComponentVariable, const std::wstring& DelegateName,
                                      const std::wstring& FunctionName)
{
    NodeRef Made = AddNode(ENodeKind::ComponentBoundEvent, L"K2Node_ComponentBoundEvent_" + FunctionName);
    Made.Record()->FunctionName = FunctionName;
    Made.Record()->Reference = {FunctionName, Owner, true};
    Made.Record()->ComponentPropertyName = ComponentVariable;
    Made.Record()->DelegatePropertyName = DelegateName;
    Made.Record()->AddPin(Made.Record(), L"OutputDelegate", 1);
    return Made;
}

NodeRef GraphRef::FunctionEntry(const FunctionRef& Function)
{
    auto DeclaringClass = std::dynamic_pointer_cast<ClassRecord>(Function.Record()->Outer);
    NodeRef Made = AddNode(ENodeKind::FunctionEntry, L"K2Node_FunctionEntry_" + Function.Record()->Name);
    Made.Record()->Reference = {Function.Record()->Name, DeclaringClass,
                                DeclaringClass && DeclaringClass->Id == Owner->Id};
    return Made;
}

NodeRef GraphRef::FunctionEntry(const std::wstring& Name, const ClassRef& Class)
{
    NodeRef Made = AddNode(ENodeKind::FunctionEntry, L"K2Node_FunctionEntry_" + Name);
    Made.Record()->Reference = {Name, Class.Record(), Class.Record()->Id == Owner->Id};
    return Made;
}

NodeRef GraphRef::AddDelegate(const PropertyRef& DelegateProperty)
{
    NodeRef Made = AddNode(ENodeKind::AddDelegate, L"K2Node_AddDelegate_" + DelegateProperty.Record()->Name);
    Made.Record()->DelegateProperty = DelegateProperty.Record();
    Made.Record()->DelegateSignature =
        std::dynamic_pointer_cast<FunctionRecord>(DelegateProperty.Record()->TypeObject.lock());
    Made.Record()->AddPin(Made.Record(), L"Delegate", 0);
    return Made;
}

GraphRef GraphRef::SubGraph(const std::wstring& Name)
{
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Data);
    Data->SubGraphs.push_back(Made);
    return GraphRef(*Registry, Owner, Made);
}

std::shared_ptr<Quorify::IQCW_UEdGraph> GraphRef::Get() const
{
    return WrapAs<Quorify::IQCW_UEdGraph>(std::shared_ptr<EngineObject>(Data));
}

// InterfaceImplRef

GraphRef InterfaceImplRef::Graph(const std::wstring& Name)
{
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Blueprint);
    Data->Graphs.push_back(Made);
    return GraphRef(*Registry, GeneratedClassOf(*Blueprint), Made);
}

// BlueprintRef

BlueprintRef& BlueprintRef::HideCategory(const std::wstring& Category)
{
    Data->HideCategories.push_back(Category);
    return *this;
}

BlueprintRef& BlueprintRef::NoGeneratedClass()
{
    Data->GeneratedClass.reset();
    return *this;
}

PropertyRef BlueprintRef::Variable(EPropertyKind Kind, const std::wstring& Name, const std::wstring& DefaultValue)
{
    PropertyRef Made = ClassRef(*Registry, GeneratedClassOf(*Data)).Property(Kind, Name);
    auto Description = std::make_shared<VariableDescriptionRecord>();
    Description->VarName = Name;
    Description->DefaultValue = DefaultValue;
    Data->NewVariables.push_back(Description);
    return Made;
}

ComponentNodeRef BlueprintRef::Component(const std::wstring& VariableName, const ClassRef& ComponentClass)
{
    const std::shared_ptr<ClassRecord> Owner = GeneratedClassOf(*Data);
    std::shared_ptr<ConstructionScriptNodeRecord> Node =
        MakeComponentNode(*Registry, Owner, VariableName, ComponentClass);
    Owner->ConstructionScript.lock()->RootNodes.push_back(Node);
    AddComponentVariable(*Registry, Owner, VariableName, ComponentClass);
    return ComponentNodeRef(*Registry, Owner, Node);
}

ComponentNodeRef BlueprintRef::DefaultSceneRoot()
{
    ComponentNodeRef Made = Component(DefaultSceneRootName, Builder(*Registry).SceneComponent());
    GeneratedClassOf(*Data)->ConstructionScript.lock()->DefaultSceneRootNode = Made.Record();
    return Made;
}

GraphRef BlueprintRef::EventGraph(const std::wstring& Name)
{
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Name, Data);
    Data->EventGraphs.push_back(Made);
    return GraphRef(*Registry, GeneratedClassOf(*Data), Made);
}

GraphRef BlueprintRef::FunctionGraph(const FunctionRef& Function)
{
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Function.Record()->Name, Data);
    Data->FunctionGraphs.push_back(Made);
    GraphRef Graph(*Registry, GeneratedClassOf(*Data), Made);
    Graph.FunctionEntry(Function);
    return Graph;
}

GraphRef BlueprintRef::SignatureGraph(const FunctionRef& Signature)
{
    std::shared_ptr<GraphRecord> Made = MakeGraph(*Registry, Signature.Record()->Name, Data);
    Data->SignatureGraphs.push_back(Made);
    GraphRef Graph(*Registry, GeneratedClassOf(*Data), Made);
    Graph.FunctionEntry(Signature);
    return Graph;
}

InterfaceImplRef BlueprintRef::Implements(const ClassRef& Interface)
{
    GeneratedClassOf(*Data)->Interfaces.push_back(Interface.Record());
    auto Description = std::make_shared<InterfaceDescriptionRecord>();
    Description->InterfaceClass = Interface.Record();
    Data->ImplementedInterfaces.push_back(Description);
    return InterfaceImplRef(*Registry, Data, Description);
}
} // namespace StandIn
