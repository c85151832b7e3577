/*
 * Exercises the default implementations of the engine interfaces. Every default class must compile
 * as a concrete subclass of its interface and be constructible, and each unmodelled operation must
 * throw NotModeled naming the interface method that declares it. The default engine's allocator
 * must also really allocate. Objects built from MakeEngineObject take a record that supplies their
 * identity and name, while the F-types, pins and engine are built without arguments. Make enforces
 * completeness at compile time, and NotModeledMessage turns a throw into a string, so each case
 * reduces to one string check.
 */
#include "StandInHost/Defaults/DefaultAssets.h"
#include "StandInHost/Defaults/DefaultEngine.h"
#include "StandInHost/Defaults/DefaultGraph.h"
#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/NotModeled.h"
#include "StandInHost/Objects/EngineObject.h"

#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Quorify;

namespace
{
// Makes one object of a default class, checked to be a complete implementation of the interface it stands in for.
template <typename Default, typename Interface, typename... Args>
std::shared_ptr<Interface> Make(Args&&... Arguments)
{
    // A missing override leaves Default abstract; this turns that into a compile error with a
    // readable message at the Make call that names the offending class.
    static_assert(!std::is_abstract_v<Default>, "every pure virtual has an implementation");
    // Guarantees that the returned shared_ptr<Default> converts implicitly to
    // shared_ptr<Interface>.
    static_assert(std::is_base_of_v<Interface, Default>);
    // The arguments are perfectly forwarded: for the UObject-family defaults this is the engine
    // record, and for the F-types and the engine it is empty.
    return std::make_shared<Default>(std::forward<Args>(Arguments)...);
}

// The message of the NotModeled that the call raises.
template <typename Operation>
std::string NotModeledMessage(Operation&& Call)
{
    // Only NotModeled is caught, so any other exception escapes and fails the calling test; a call
    // that returns normally falls through to the sentinel below.
    try
    {
        Call();
    }
    catch (const StandIn::NotModeled& Error)
    {
        // what() is copied into a std::string before the handler ends, so the returned text
        // outlives the exception object.
        return Error.what();
    }
    // This text contains no interface method name, so both the find() checks and the exact
    // comparison fail when nothing was thrown.
    return "(no NotModeled)";
}
} // namespace

TEST(StandInDefaults, EveryDefaultCanBeInstantiated)
{
    // One record is shared by every object built below, and the Equals check in the loop relies on
    // that.
    const auto Record = StandIn::MakeEngineObject(L"Object");
    // Each entry instantiates Make, so each default is checked at compile time against its own
    // interface. The vector then holds them all upcast to IQCW_UObject, which compiles only
    // because every listed interface derives from it.
    const std::vector<std::shared_ptr<IQCW_UObject>> Objects{
        Make<StandIn::DefaultUObject, IQCW_UObject>(Record),
        Make<StandIn::DefaultUField, IQCW_UField>(Record),
        Make<StandIn::DefaultUStruct, IQCW_UStruct>(Record),
        Make<StandIn::DefaultUClass, IQCW_UClass>(Record),
        Make<StandIn::DefaultUBlueprintGeneratedClass, IQCW_UBlueprintGeneratedClass>(Record),
        Make<StandIn::DefaultUWidgetBlueprintGeneratedClass, IQCW_UWidgetBlueprintGeneratedClass>(Record),
        Make<StandIn::DefaultUFunction, IQCW_UFunction>(Record),
        Make<StandIn::DefaultUScriptStruct, IQCW_UScriptStruct>(Record),
        Make<StandIn::DefaultUUserDefinedStruct, IQCW_UUserDefinedStruct>(Record),
        Make<StandIn::DefaultUUserDefinedStructEditorData, IQCW_UUserDefinedStructEditorData>(Record),
        Make<StandIn::DefaultUEnum, IQCW_UEnum>(Record),
        Make<StandIn::DefaultUUserDefinedEnum, IQCW_UUserDefinedEnum>(Record),
        Make<StandIn::DefaultUBlueprint, IQCW_UBlueprint>(Record),
        Make<StandIn::DefaultUWidgetBlueprint, IQCW_UWidgetBlueprint>(Record),
        Make<StandIn::DefaultUAnimBlueprint, IQCW_UAnimBlueprint>(Record),
        Make<StandIn::DefaultAActor, IQCW_AActor>(Record),
        Make<StandIn::DefaultUActorComponent, IQCW_UActorComponent>(Record),
        Make<StandIn::DefaultUSceneComponent, IQCW_USceneComponent>(Record),
        Make<StandIn::DefaultUWidgetComponent, IQCW_UWidgetComponent>(Record),
        Make<StandIn::DefaultUPackage, IQCW_UPackage>(Record),
        Make<StandIn::DefaultUMetaData, IQCW_UMetaData>(Record),
        Make<StandIn::DefaultUSimpleConstructionScript, IQCW_USimpleConstructionScript>(Record),
        Make<StandIn::DefaultUSCS_Node, IQCW_USCS_Node>(Record),
        Make<StandIn::DefaultUInheritableComponentHandler, IQCW_UInheritableComponentHandler>(Record),
        Make<StandIn::DefaultUWidgetTree, IQCW_UWidgetTree>(Record),
        Make<StandIn::DefaultUWidget, IQCW_UWidget>(Record),
        Make<StandIn::DefaultUProjectSettings, IQCW_UProjectSettings>(Record),
        Make<StandIn::DefaultUDataAsset, IQCW_UDataAsset>(Record),
        Make<StandIn::DefaultUDataTable, IQCW_UDataTable>(Record),
        Make<StandIn::DefaultUBlackboardData, IQCW_UBlackboardData>(Record),
        Make<StandIn::DefaultUBlackboardKeyType, IQCW_UBlackboardKeyType>(Record),
        Make<StandIn::DefaultUBlackboardKeyType_Enum, IQCW_UBlackboardKeyType_Enum>(Record),
        Make<StandIn::DefaultUStateTree, IQCW_UStateTree>(Record),
        Make<StandIn::DefaultULevelSequence, IQCW_ULevelSequence>(Record),
        Make<StandIn::DefaultUWorld, IQCW_UWorld>(Record),
        Make<StandIn::DefaultULevel, IQCW_ULevel>(Record),
        Make<StandIn::DefaultUBehaviorTree, IQCW_UBehaviorTree>(Record),
        Make<StandIn::DefaultUObjectRedirector, IQCW_UObjectRedirector>(Record),
        Make<StandIn::DefaultUPropertyWrapper, IQCW_UPropertyWrapper>(Record),
        Make<StandIn::DefaultUEdGraph, IQCW_UEdGraph>(Record),
        Make<StandIn::DefaultUAnimationGraph, IQCW_UAnimationGraph>(Record),
        Make<StandIn::DefaultUEdGraphNode, IQCW_UEdGraphNode>(Record),
        Make<StandIn::DefaultUK2Node, IQCW_UK2Node>(Record),
        Make<StandIn::DefaultUK2Node_EditablePinBase, IQCW_UK2Node_EditablePinBase>(Record),
        Make<StandIn::DefaultUK2Node_FunctionTerminator, IQCW_UK2Node_FunctionTerminator>(Record),
        Make<StandIn::DefaultUK2Node_FunctionEntry, IQCW_UK2Node_FunctionEntry>(Record),
        Make<StandIn::DefaultUK2Node_FunctionResult, IQCW_UK2Node_FunctionResult>(Record),
        Make<StandIn::DefaultUK2Node_Event, IQCW_UK2Node_Event>(Record),
        Make<StandIn::DefaultUK2Node_CustomEvent, IQCW_UK2Node_CustomEvent>(Record),
        Make<StandIn::DefaultUK2Node_ComponentBoundEvent, IQCW_UK2Node_ComponentBoundEvent>(Record),
        Make<StandIn::DefaultUK2Node_CallFunction, IQCW_UK2Node_CallFunction>(Record),
        Make<StandIn::DefaultUK2Node_CallParentFunction, IQCW_UK2Node_CallParentFunction>(Record),
        Make<StandIn::DefaultUK2Node_CallArrayFunction, IQCW_UK2Node_CallArrayFunction>(Record),
        Make<StandIn::DefaultUK2Node_Message, IQCW_UK2Node_Message>(Record),
        Make<StandIn::DefaultUK2Node_SwitchEnum, IQCW_UK2Node_SwitchEnum>(Record),
        Make<StandIn::DefaultUK2Node_ForEachElementInEnum, IQCW_UK2Node_ForEachElementInEnum>(Record),
        Make<StandIn::DefaultUK2Node_CastByteToEnum, IQCW_UK2Node_CastByteToEnum>(Record),
        Make<StandIn::DefaultUK2Node_Select, IQCW_UK2Node_Select>(Record),
        Make<StandIn::DefaultUK2Node_DynamicCast, IQCW_UK2Node_DynamicCast>(Record),
        Make<StandIn::DefaultUK2Node_EnumEquality, IQCW_UK2Node_EnumEquality>(Record),
        Make<StandIn::DefaultUK2Node_BaseMCDelegate, IQCW_UK2Node_BaseMCDelegate>(Record),
        Make<StandIn::DefaultUK2Node_AddDelegate, IQCW_UK2Node_AddDelegate>(Record),
        Make<StandIn::DefaultUK2Node_RemoveDelegate, IQCW_UK2Node_RemoveDelegate>(Record),
        Make<StandIn::DefaultUK2Node_CreateDelegate, IQCW_UK2Node_CreateDelegate>(Record),
        Make<StandIn::DefaultUK2Node_SpawnActorFromClass, IQCW_UK2Node_SpawnActorFromClass>(Record),
        Make<StandIn::DefaultUK2Node_Variable, IQCW_UK2Node_Variable>(Record),
        Make<StandIn::DefaultUK2Node_VariableSet, IQCW_UK2Node_VariableSet>(Record),
        Make<StandIn::DefaultUK2Node_StructOperation, IQCW_UK2Node_StructOperation>(Record),
        Make<StandIn::DefaultUK2Node_StructMemberGet, IQCW_UK2Node_StructMemberGet>(Record),
        Make<StandIn::DefaultUK2Node_StructMemberSet, IQCW_UK2Node_StructMemberSet>(Record),
        Make<StandIn::DefaultUK2Node_BreakStruct, IQCW_UK2Node_BreakStruct>(Record),
        Make<StandIn::DefaultUK2Node_MakeStruct, IQCW_UK2Node_MakeStruct>(Record),
        Make<StandIn::DefaultUK2Node_SetFieldsInStruct, IQCW_UK2Node_SetFieldsInStruct>(Record),
        Make<StandIn::DefaultUK2Node_MacroInstance, IQCW_UK2Node_MacroInstance>(Record),
        Make<StandIn::DefaultUEdGraphSchema_K2, IQCW_UEdGraphSchema_K2>(Record)
    };
    // Comparing each object against the first checks Equals across different default types:
    // because all share Record, identity must not depend on the concrete class.
    for (const auto& Object : Objects)
    {
        // ASSERT rather than EXPECT, so a null pointer stops the test before the next line
        // dereferences it.
        ASSERT_TRUE(Object);
        EXPECT_TRUE(Object->Equals(*Objects.front())) << "identity comes from the record";
    }
    // These types take no record, so Make gets no arguments. The doubled parentheses keep the
    // comma between the template arguments from splitting the macro's argument list.
    EXPECT_TRUE((Make<StandIn::DefaultFBlackboardEntry, IQCW_FBlackboardEntry>()));
    EXPECT_TRUE((Make<StandIn::DefaultFField, IQCW_FField>()));
    EXPECT_TRUE((Make<StandIn::DefaultFProperty, IQCW_FProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFNumericProperty, IQCW_FNumericProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFByteProperty, IQCW_FByteProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFFloatProperty, IQCW_FFloatProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFDoubleProperty, IQCW_FDoubleProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFBoolProperty, IQCW_FBoolProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFEnumProperty, IQCW_FEnumProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFNameProperty, IQCW_FNameProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFStrProperty, IQCW_FStrProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFTextProperty, IQCW_FTextProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFObjectPropertyBase, IQCW_FObjectPropertyBase>()));
    EXPECT_TRUE((Make<StandIn::DefaultFObjectProperty, IQCW_FObjectProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFClassProperty, IQCW_FClassProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFWeakObjectProperty, IQCW_FWeakObjectProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFSoftObjectProperty, IQCW_FSoftObjectProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFSoftClassProperty, IQCW_FSoftClassProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFInterfaceProperty, IQCW_FInterfaceProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFStructProperty, IQCW_FStructProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFArrayProperty, IQCW_FArrayProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFSetProperty, IQCW_FSetProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFMapProperty, IQCW_FMapProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFDelegateProperty, IQCW_FDelegateProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFMulticastDelegateProperty, IQCW_FMulticastDelegateProperty>()));
    EXPECT_TRUE((Make<StandIn::DefaultFInstancedPropertyBag, IQCW_FInstancedPropertyBag>()));
    EXPECT_TRUE((Make<StandIn::DefaultFBPVariableDescription, IQCW_FBPVariableDescription>()));
    EXPECT_TRUE((Make<StandIn::DefaultFStructVariableDescription, IQCW_FStructVariableDescription>()));
    EXPECT_TRUE((Make<StandIn::DefaultFImplementedInterface, IQCW_FImplementedInterface>()));
    EXPECT_TRUE((Make<StandIn::DefaultFBPInterfaceDescription, IQCW_FBPInterfaceDescription>()));
    EXPECT_TRUE((Make<StandIn::DefaultFSubobjectDataHandle, IQCW_FSubobjectDataHandle>()));
    EXPECT_TRUE((Make<StandIn::DefaultFSubobjectData, IQCW_FSubobjectData>()));
    EXPECT_TRUE((Make<StandIn::DefaultFUserPinInfo, IQCW_FUserPinInfo>()));
    EXPECT_TRUE((Make<StandIn::DefaultUEdGraphPin, IQCW_UEdGraphPin>()));
    EXPECT_TRUE((Make<StandIn::DefaultFEdGraphPinType, IQCW_FEdGraphPinType>()));
    EXPECT_TRUE((Make<StandIn::DefaultFEdGraphTerminalType, IQCW_FEdGraphTerminalType>()));
    EXPECT_TRUE((Make<StandIn::DefaultFMemberReference, IQCW_FMemberReference>()));
    EXPECT_TRUE((Make<StandIn::DefaultGraphNodeCreator, IQCW_GraphNodeCreator>()));
    // The engine default is checked against IQCW_OstrelEngine, the same interface the later tests
    // call it through.
    EXPECT_TRUE((Make<StandIn::DefaultEngine, IQCW_OstrelEngine>()));
    EXPECT_TRUE((Make<StandIn::DefaultProgressTask, IQCW_ProgressTask>()));
}

TEST(StandInDefaults, UnmodelledOperationsNameThemselves)
{
    // The record's name is what GetName is expected to return at the end of this block.
    const auto Record = StandIn::MakeEngineObject(L"UDoor");
    // Held as IQCW_UClass, so every call below dispatches virtually through the interface rather
    // than binding to the concrete class.
    const std::shared_ptr<IQCW_UClass> Class = std::make_shared<StandIn::DefaultUBlueprintGeneratedClass>(Record);
    // The expected text names the interface that declares the operation, not the one it is called
    // through: GetPrefixCPP reports under IQCW_UStruct and IsNative under IQCW_UObject, though
    // both calls go through IQCW_UClass.
    EXPECT_NE(NotModeledMessage([&] { Class->GetSuperClass(); }).find("IQCW_UClass::GetSuperClass"), std::string::npos);
    EXPECT_NE(NotModeledMessage([&] { Class->GetPrefixCPP(); }).find("IQCW_UStruct::GetPrefixCPP"), std::string::npos);
    EXPECT_NE(NotModeledMessage([&] { Class->IsNative(); }).find("IQCW_UObject::IsNative"), std::string::npos);
    // Unlike the three calls above, GetName does not throw; its answer comes from the record.
    EXPECT_EQ(Class->GetName(), L"UDoor") << "the object root models names from the record";

    // On a default class itself, the typed self-handles of its interface are the ones found.
    const auto Concrete = std::make_shared<StandIn::DefaultUBlueprintGeneratedClass>(Record);
    // Called on the concrete type, AsShared resolves to the IQCW_UClass handle and AsSharedConst
    // to the IQCW_UField one; both must alias the same object.
    const std::shared_ptr<IQCW_UClass> Typed = Concrete->AsShared();
    const std::shared_ptr<const IQCW_UField> TypedConst = Concrete->AsSharedConst();
    // static_cast applies each base subobject's offset, so equality shows that the handle points
    // at the correct base and not just into the same allocation.
    EXPECT_EQ(Typed.get(), static_cast<IQCW_UClass*>(Concrete.get()));
    EXPECT_EQ(TypedConst.get(), static_cast<const IQCW_UField*>(Concrete.get()));

    // Unlike the record-backed objects above, Equals on a default pin is not modelled and must
    // throw with its own qualified name.
    const std::shared_ptr<IQCW_UEdGraphPin> Pin = std::make_shared<StandIn::DefaultUEdGraphPin>();
    EXPECT_NE(NotModeledMessage([&] { Pin->Equals(Pin); }).find("IQCW_UEdGraphPin::Equals"), std::string::npos);

    // Built on the stack because DefaultEngine needs no arguments and this call needs no shared
    // handle.
    StandIn::DefaultEngine Engine;
    EXPECT_NE(NotModeledMessage([&] {
                  // The null object and the flag value only satisfy the signature; the test checks
                  // only that the default throws and names GetProperties.
                  Engine.GetProperties(nullptr, FieldListFlags::AllMembers);
              }).find("IQCW_OstrelEngine::GetProperties"),
              std::string::npos);
}

TEST(StandInDefaults, RewiringOperationsAnswerNotModeledByName)
{
    // Each operation is called through its interface on a default, so a missing override or a default that names
    // another operation fails here.
    const auto Record = StandIn::MakeEngineObject(L"Object");
    // Every record-backed object here shares Record, and none of the cases below depends on
    // identity.
    const auto Object = Make<StandIn::DefaultUObject, IQCW_UObject>(Record);
    const auto Class = Make<StandIn::DefaultUClass, IQCW_UClass>(Record);
    const auto Blueprint = Make<StandIn::DefaultUBlueprint, IQCW_UBlueprint>(Record);
    const auto Actor = Make<StandIn::DefaultAActor, IQCW_AActor>(Record);
    const auto Component = Make<StandIn::DefaultUSceneComponent, IQCW_USceneComponent>(Record);
    const auto MetaData = Make<StandIn::DefaultUMetaData, IQCW_UMetaData>(Record);
    const auto Script = Make<StandIn::DefaultUSimpleConstructionScript, IQCW_USimpleConstructionScript>(Record);
    const auto ScriptNode = Make<StandIn::DefaultUSCS_Node, IQCW_USCS_Node>(Record);
    const auto Table = Make<StandIn::DefaultUDataTable, IQCW_UDataTable>(Record);
    const auto StateTree = Make<StandIn::DefaultUStateTree, IQCW_UStateTree>(Record);
    const auto World = Make<StandIn::DefaultUWorld, IQCW_UWorld>(Record);
    const auto Graph = Make<StandIn::DefaultUEdGraph, IQCW_UEdGraph>(Record);
    const auto Node = Make<StandIn::DefaultUK2Node, IQCW_UK2Node>(Record);
    const auto Entry = Make<StandIn::DefaultUK2Node_FunctionEntry, IQCW_UK2Node_FunctionEntry>(Record);
    const auto Event = Make<StandIn::DefaultUK2Node_Event, IQCW_UK2Node_Event>(Record);
    const auto Call = Make<StandIn::DefaultUK2Node_CallFunction, IQCW_UK2Node_CallFunction>(Record);
    const auto Select = Make<StandIn::DefaultUK2Node_Select, IQCW_UK2Node_Select>(Record);
    const auto CreateDelegate = Make<StandIn::DefaultUK2Node_CreateDelegate, IQCW_UK2Node_CreateDelegate>(Record);
    const auto Variable = Make<StandIn::DefaultUK2Node_Variable, IQCW_UK2Node_Variable>(Record);
    const auto Spawn = Make<StandIn::DefaultUK2Node_SpawnActorFromClass, IQCW_UK2Node_SpawnActorFromClass>(Record);
    // The property, description, pin and engine defaults take no record, so Make is called with no
    // arguments.
    const auto Property = Make<StandIn::DefaultFProperty, IQCW_FProperty>();
    const auto ObjectProperty = Make<StandIn::DefaultFObjectPropertyBase, IQCW_FObjectPropertyBase>();
    const auto VariableDescription = Make<StandIn::DefaultFBPVariableDescription, IQCW_FBPVariableDescription>();
    const auto UserPin = Make<StandIn::DefaultFUserPinInfo, IQCW_FUserPinInfo>();
    const auto Pin = Make<StandIn::DefaultUEdGraphPin, IQCW_UEdGraphPin>();
    const auto PinType = Make<StandIn::DefaultFEdGraphPinType, IQCW_FEdGraphPinType>();
    const auto Engine = Make<StandIn::DefaultEngine, IQCW_OstrelEngine>();

    // These are output containers and buffers for calls that fill by reference; they are expected
    // to stay untouched because each case should throw first.
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Objects;
    QRFY_TArray<std::shared_ptr<IQCW_UClass>> Classes;
    QRFY_TArray<std::shared_ptr<IQCW_AActor>> Actors;
    QRFY_TArray<QRFY_FString> Problems;
    std::wstring Text;
    // Each pair holds the exact qualified name expected in the message and the call that should
    // raise it. The lambdas capture by reference, and every object they use is declared above the
    // vector, so all of them outlive it.
    const std::vector<std::pair<std::string, std::function<void()>>> Cases{
        {"IQCW_UObject::GetDefaultSubobjects", [&] { Object->GetDefaultSubobjects(Objects); }},
        {"IQCW_UObject::TestObjectFlags", [&] { Object->TestObjectFlags(ObjectFlags::Archetype); }},
        {"IQCW_UClass::GetConfigName", [&] { Class->GetConfigName(Text); }},
        {"IQCW_UBlueprint::PreReparent", [&] { Blueprint->PreReparent(); }},
        {"IQCW_AActor::Destroy", [&] { Actor->Destroy(); }},
        {"IQCW_UActorComponent::DestroyComponent", [&] { Component->DestroyComponent(false); }},
        {"IQCW_USceneComponent::GetRelativeLocation", [&] { Component->GetRelativeLocation(); }},
        {"IQCW_USceneComponent::GetRelativeRotation", [&] { Component->GetRelativeRotation(); }},
        {"IQCW_USceneComponent::SetRelativeLocationAndRotation",
         [&] { Component->SetRelativeLocationAndRotation({}, 0, {}); }},
        {"IQCW_UMetaData::SetValue", [&] { MetaData->SetValue(Object, L"QuorifiedClass", L"/Script/Game.Door"); }},
        {"IQCW_USimpleConstructionScript::GetBlueprint", [&] { Script->GetBlueprint(); }},
        {"IQCW_USimpleConstructionScript::RemoveNode", [&] { Script->RemoveNode(ScriptNode); }},
        {"IQCW_USCS_Node::GetSCS", [&] { ScriptNode->GetSCS(); }},
        {"IQCW_USCS_Node::NotifyRemoved", [&] { ScriptNode->NotifyRemoved(); }},
        {"IQCW_FProperty::SetFlagValue", [&] { Property->SetFlagValue(PropertyFlags::BlueprintVisible); }},
        {"IQCW_FObjectPropertyBase::SetObjectPropertyValue_InContainer",
         [&] { ObjectProperty->SetObjectPropertyValue_InContainer(Object, Object, 0); }},
        {"IQCW_FBPVariableDescription::GetVarType", [&] { VariableDescription->GetVarType(); }},
        {"IQCW_FBPVariableDescription::SetDefaultValue", [&] { VariableDescription->SetDefaultValue(L"1"); }},
        {"IQCW_FBPVariableDescription::GetVarGuid", [&] { VariableDescription->GetVarGuid(); }},
        {"IQCW_UDataTable::ClearRows", [&] { Table->ClearRows(); }},
        {"IQCW_UDataTable::SetRowStruct", [&] { Table->SetRowStruct(nullptr); }},
        {"IQCW_UDataTable::CreateTableFromCsvText", [&] { Table->CreateTableFromCsvText(Problems, L"---"); }},
        {"IQCW_UStateTree::FinalizeReferenceUpdate", [&] { StateTree->FinalizeReferenceUpdate(); }},
        {"IQCW_UWorld::GetActorsOfClass", [&] { World->GetActorsOfClass(Actors, Class); }},
        {"IQCW_UWorld::DestroyWorld", [&] { World->DestroyWorld(false, nullptr); }},
        {"IQCW_UEdGraph::NotifyGraphChanged", [&] { Graph->NotifyGraphChanged(); }},
        {"IQCW_UEdGraphNode::FindPinByPredicate",
         [&] { Node->FindPinByPredicate([](const std::shared_ptr<IQCW_UEdGraphPin>&) { return true; }); }},
        {"IQCW_UEdGraphNode::NotifyPinChanged", [&] { Node->NotifyPinChanged(Pin); }},
        {"IQCW_UEdGraphNode::GetPresentationValue", [&] { Node->GetPresentationValue(); }},
        {"IQCW_UEdGraphNode::SetPresentationValue", [&] { Node->SetPresentationValue(1); }},
        {"IQCW_UEdGraphNode::GetPresentationFlagA", [&] { Node->GetPresentationFlagA(); }},
        {"IQCW_UEdGraphNode::SetPresentationFlagA", [&] { Node->SetPresentationFlagA(true); }},
        {"IQCW_UEdGraphNode::GetPresentationFlagB", [&] { Node->GetPresentationFlagB(); }},
        {"IQCW_UEdGraphNode::SetPresentationFlagB", [&] { Node->SetPresentationFlagB(true); }},
        {"IQCW_UK2Node::GetExecPin", [&] { Node->GetExecPin(); }},
        {"IQCW_UK2Node::GetThenPin", [&] { Node->GetThenPin(); }},
        {"IQCW_FUserPinInfo::GetPinType", [&] { UserPin->GetPinType(); }},
        {"IQCW_FUserPinInfo::GetPinDefaultValue", [&] { UserPin->GetPinDefaultValue(); }},
        {"IQCW_FUserPinInfo::SetPinDefaultValue", [&] { UserPin->SetPinDefaultValue(L"Open"); }},
        {"IQCW_UK2Node_FunctionEntry::GetEntryFlag", [&] { Entry->GetEntryFlag(); }},
        {"IQCW_UK2Node_Event::IsOverrideFunction", [&] { Event->IsOverrideFunction(); }},
        {"IQCW_UK2Node_CallFunction::GetFunctionGraph", [&] { Call->GetFunctionGraph(); }},
        {"IQCW_UK2Node_Select::SetEnum", [&] { Select->SetEnum(nullptr); }},
        {"IQCW_UK2Node_CreateDelegate::GetDelegateOutPin", [&] { CreateDelegate->GetDelegateOutPin(); }},
        {"IQCW_UK2Node_Variable::GetPropertyForVariable", [&] { Variable->GetPropertyForVariable(); }},
        {"IQCW_UK2Node_SpawnActorFromClass::GetClassToSpawn", [&] { Spawn->GetClassToSpawn(); }},
        {"IQCW_UK2Node_SpawnActorFromClass::GetClassPin", [&] { Spawn->GetClassPin(); }},
        {"IQCW_UEdGraphPin::TakeOverFromPin", [&] { Pin->TakeOverFromPin(Pin); }},
        {"IQCW_FEdGraphPinType::SetPinSubCategoryObject", [&] { PinType->SetPinSubCategoryObject(Object); }},
        {"IQCW_OstrelEngine::RenameGraph", [&] { Engine->RenameGraph(Graph, L"Open"); }},
        {"IQCW_OstrelEngine::GetUniqueNameSuffix", [&] { Engine->GetUniqueNameSuffix(); }},
        {"IQCW_OstrelEngine::GetDerivedClasses", [&] { Engine->GetDerivedClasses(Class, Classes, true); }},
        {"IQCW_OstrelEngine::FindObjectByName",
         [&] { Engine->FindObjectByName(Class, ObjectSearchFlags::DirectChildrenOnly, L"Mesh"); }},
        {"IQCW_OstrelEngine::RemoveImplementedInterface",
         [&] { Engine->RemoveImplementedInterface(Blueprint, L"/Script/Game.Openable", true); }},
        {"IQCW_OstrelEngine::ChangeSubobjectClass", [&] { Engine->ChangeSubobjectClass(nullptr, Class); }},
        {"IQCW_OstrelEngine::LoadPackage", [&] { Engine->LoadPackage(L"/Game/Castle"); }},
    };
    // Structured bindings split each pair. A failing EXPECT prints the expected message, which
    // includes the operation name, so a missing or misnamed override shows which case failed
    // without stopping the remaining cases.
    for (const auto& [Operation, Invoke] : Cases)
    {
        // Exact equality, not find(): the message must be the fixed prefix followed by the
        // qualified name and nothing else. A default that reports a sibling operation's name
        // therefore fails even if both share a prefix.
        EXPECT_EQ(NotModeledMessage(Invoke), "stand-in host does not model " + Operation);
    }
}

TEST(StandInDefaults, DefaultEngineAllocatesFromTheCHeap)
{
    // The allocator cannot answer NotModeled: it is called where nothing may throw.
    StandIn::DefaultEngine Engine;
    // Requests 24 bytes at 64-byte alignment; the pointer must be non-null and its address a
    // multiple of 64.
    auto* Block = static_cast<char*>(Engine.Malloc(24, 64));
    ASSERT_NE(Block, nullptr);
    // The address is checked as an integer: a remainder of 0 modulo 64 means the block starts on a
    // 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Block) % 64, 0u);
    // The literal has 23 characters, so copying 24 bytes also copies its terminating null and
    // fills the whole block.
    std::memcpy(Block, "twenty-three characters", 24);
    // Growing from 24 to 4096 bytes may move the block, so from here on only Grown may be used and
    // Block must not be touched.
    auto* Grown = static_cast<char*>(Engine.Realloc(Block, 4096, 64));
    ASSERT_NE(Grown, nullptr);
    // The alignment requested at reallocation must still hold for the moved or grown block.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Grown) % 64, 0u);
    // The first 24 bytes, the old size, must survive the growth unchanged.
    EXPECT_EQ(std::memcmp(Grown, "twenty-three characters", 24), 0);
    // Grown is freed, not Block, because Realloc took over the original block.
    Engine.Free(Grown);
    // Free must accept null without effect, as the C library's free does.
    Engine.Free(nullptr);
}
