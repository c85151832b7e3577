/*
 * Gives every host interface a forward declaration and ties each wrapper interface to its family's
 * root by explicitly specializing TQCW_WrapperRoot, whose member Type names that root. A type
 * without a specialization gets the empty primary template and so has no member Type. The three
 * roots are declared first, then every object, property and pin wrapper is registered, then the
 * non-wrapper records and services are only declared. The registration macros are undefined before
 * QCW_Handles.h is included, so a new registration has to be written in this file, between the
 * macro definitions and the undefs.
 */
#pragma once

// Forward declarations of every host interface. Each wrapper interface is registered with the root of its
// family, so that the handle comparers of QCW_Handles.h (included at the end) apply to handles of it even
// where the interface is only forward-declared. A new wrapper interface is added here with its macro.

#include "Host/QCW_Records.h"
#include "QRFY_Fwd.h"

namespace Quorify
{
struct FConversionSettings;

// The root interface of a wrapper family: IQCW_UObject for object wrappers, IQCW_FField for property
// wrappers, IQCW_UEdGraphPin for pins. Types without a registration are no wrappers.
template <typename T>
struct TQCW_WrapperRoot
{
};

// Declares the interface and explicitly specializes TQCW_WrapperRoot for it in one step. Each
// interface can be registered only once, because a second explicit specialization does not
// compile. The registration must also come before any use of TQCW_WrapperRoot<Interface> that
// would instantiate the empty primary template. The macro supplies its own trailing semicolon, so
// its uses take none.
#define QCW_DECLARE_WRAPPER(Interface, Root) \
    class Interface; \
    template <> \
    struct TQCW_WrapperRoot<Interface> \
    { \
        using Type = Root; \
    };
// Every object wrapper maps straight to IQCW_UObject, however deep it sits:
// TQCW_WrapperRoot<IQCW_UK2Node_CallParentFunction>::Type is IQCW_UObject, not
// IQCW_UK2Node_CallFunction.
#define QCW_OBJECT_WRAPPER(Interface) QCW_DECLARE_WRAPPER(Interface, IQCW_UObject)
// Likewise every property wrapper maps to IQCW_FField, not to its direct base
// (IQCW_FObjectProperty maps to IQCW_FField, not IQCW_FObjectPropertyBase).
#define QCW_PROPERTY_WRAPPER(Interface) QCW_DECLARE_WRAPPER(Interface, IQCW_FField)

// The roots are declared before any registration because each specialization names its Root in a
// using-declaration, and that name must already denote a declared type.
class IQCW_UObject;
class IQCW_FField;
class IQCW_UEdGraphPin;

// Object wrappers (root IQCW_UObject).
QCW_OBJECT_WRAPPER(IQCW_UObject)
QCW_OBJECT_WRAPPER(IQCW_UField)
QCW_OBJECT_WRAPPER(IQCW_UStruct)
QCW_OBJECT_WRAPPER(IQCW_UClass)
QCW_OBJECT_WRAPPER(IQCW_UBlueprintGeneratedClass)
QCW_OBJECT_WRAPPER(IQCW_UWidgetBlueprintGeneratedClass)
QCW_OBJECT_WRAPPER(IQCW_UFunction)
QCW_OBJECT_WRAPPER(IQCW_UScriptStruct)
QCW_OBJECT_WRAPPER(IQCW_UUserDefinedStruct)
QCW_OBJECT_WRAPPER(IQCW_UUserDefinedStructEditorData)
QCW_OBJECT_WRAPPER(IQCW_UEnum)
QCW_OBJECT_WRAPPER(IQCW_UUserDefinedEnum)
QCW_OBJECT_WRAPPER(IQCW_UBlueprint)
QCW_OBJECT_WRAPPER(IQCW_UWidgetBlueprint)
QCW_OBJECT_WRAPPER(IQCW_UAnimBlueprint)
QCW_OBJECT_WRAPPER(IQCW_AActor)
QCW_OBJECT_WRAPPER(IQCW_UActorComponent)
QCW_OBJECT_WRAPPER(IQCW_USceneComponent)
QCW_OBJECT_WRAPPER(IQCW_UWidgetComponent)
QCW_OBJECT_WRAPPER(IQCW_UPackage)
QCW_OBJECT_WRAPPER(IQCW_UMetaData)
QCW_OBJECT_WRAPPER(IQCW_USimpleConstructionScript)
QCW_OBJECT_WRAPPER(IQCW_USCS_Node)
QCW_OBJECT_WRAPPER(IQCW_UInheritableComponentHandler)
QCW_OBJECT_WRAPPER(IQCW_UWidgetTree)
QCW_OBJECT_WRAPPER(IQCW_UWidget)
QCW_OBJECT_WRAPPER(IQCW_UProjectSettings)
QCW_OBJECT_WRAPPER(IQCW_UDataAsset)
QCW_OBJECT_WRAPPER(IQCW_UDataTable)
QCW_OBJECT_WRAPPER(IQCW_UBlackboardData)
QCW_OBJECT_WRAPPER(IQCW_UBlackboardKeyType)
QCW_OBJECT_WRAPPER(IQCW_UBlackboardKeyType_Enum)
QCW_OBJECT_WRAPPER(IQCW_UStateTree)
QCW_OBJECT_WRAPPER(IQCW_ULevelSequence)
QCW_OBJECT_WRAPPER(IQCW_UWorld)
QCW_OBJECT_WRAPPER(IQCW_ULevel)
QCW_OBJECT_WRAPPER(IQCW_UBehaviorTree)
QCW_OBJECT_WRAPPER(IQCW_UObjectRedirector)
QCW_OBJECT_WRAPPER(IQCW_UPropertyWrapper)
QCW_OBJECT_WRAPPER(IQCW_UEdGraph)
QCW_OBJECT_WRAPPER(IQCW_UAnimationGraph)
QCW_OBJECT_WRAPPER(IQCW_UEdGraphNode)
QCW_OBJECT_WRAPPER(IQCW_UK2Node)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_EditablePinBase)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_FunctionTerminator)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_FunctionEntry)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_FunctionResult)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_Event)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CustomEvent)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_ComponentBoundEvent)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CallFunction)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CallParentFunction)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CallArrayFunction)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_Message)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_SwitchEnum)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_ForEachElementInEnum)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CastByteToEnum)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_Select)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_DynamicCast)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_EnumEquality)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_BaseMCDelegate)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_AddDelegate)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_RemoveDelegate)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_CreateDelegate)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_Self)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_SpawnActorFromClass)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_Variable)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_VariableSet)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_StructOperation)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_StructMemberGet)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_StructMemberSet)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_BreakStruct)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_MakeStruct)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_SetFieldsInStruct)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_MacroInstance)
QCW_OBJECT_WRAPPER(IQCW_UK2Node_AddComponent)
QCW_OBJECT_WRAPPER(IQCW_UEdGraphSchema_K2)

// Property wrappers (root IQCW_FField).
QCW_PROPERTY_WRAPPER(IQCW_FField)
QCW_PROPERTY_WRAPPER(IQCW_FProperty)
QCW_PROPERTY_WRAPPER(IQCW_FNumericProperty)
QCW_PROPERTY_WRAPPER(IQCW_FByteProperty)
QCW_PROPERTY_WRAPPER(IQCW_FFloatProperty)
QCW_PROPERTY_WRAPPER(IQCW_FDoubleProperty)
QCW_PROPERTY_WRAPPER(IQCW_FBoolProperty)
QCW_PROPERTY_WRAPPER(IQCW_FEnumProperty)
QCW_PROPERTY_WRAPPER(IQCW_FNameProperty)
QCW_PROPERTY_WRAPPER(IQCW_FStrProperty)
QCW_PROPERTY_WRAPPER(IQCW_FTextProperty)
QCW_PROPERTY_WRAPPER(IQCW_FObjectPropertyBase)
QCW_PROPERTY_WRAPPER(IQCW_FObjectProperty)
QCW_PROPERTY_WRAPPER(IQCW_FClassProperty)
QCW_PROPERTY_WRAPPER(IQCW_FWeakObjectProperty)
QCW_PROPERTY_WRAPPER(IQCW_FSoftObjectProperty)
QCW_PROPERTY_WRAPPER(IQCW_FSoftClassProperty)
QCW_PROPERTY_WRAPPER(IQCW_FInterfaceProperty)
QCW_PROPERTY_WRAPPER(IQCW_FStructProperty)
QCW_PROPERTY_WRAPPER(IQCW_FArrayProperty)
QCW_PROPERTY_WRAPPER(IQCW_FSetProperty)
QCW_PROPERTY_WRAPPER(IQCW_FMapProperty)
QCW_PROPERTY_WRAPPER(IQCW_FDelegateProperty)
QCW_PROPERTY_WRAPPER(IQCW_FMulticastDelegateProperty)

// Pins (root IQCW_UEdGraphPin).
QCW_DECLARE_WRAPPER(IQCW_UEdGraphPin, IQCW_UEdGraphPin)

// Engine services and host records that are not wrappers of engine objects.
class IQCW_FBlackboardEntry;
// The records and services from here on get no TQCW_WrapperRoot specialization, so they have no
// root Type. A forward declaration is enough for the shared_ptr values and references the other
// headers pass, such as the IQCW_FInstancedPropertyBag& that a state tree's property-bag visit
// hands to its visitor.
class IQCW_FInstancedPropertyBag;
class IQCW_FBPVariableDescription;
class IQCW_FStructVariableDescription;
class IQCW_FImplementedInterface;
class IQCW_FBPInterfaceDescription;
class IQCW_FSubobjectDataHandle;
class IQCW_FSubobjectData;
class IQCW_FComponentKey;
class IQCW_FUserPinInfo;
class IQCW_FEdGraphPinType;
class IQCW_FEdGraphTerminalType;
class IQCW_FMemberReference;
class IQCW_FPinMemberReference;
class IQCW_GraphNodeCreator;
class IQCW_OstrelEngine;
class IQCW_ProgressTask;

#undef QCW_OBJECT_WRAPPER
#undef QCW_PROPERTY_WRAPPER
#undef QCW_DECLARE_WRAPPER
} // namespace Quorify

#include "Host/QCW_Handles.h"
