#pragma once

// The virtual member functions that the engine's classes of objects, actors, components and widgets declare
// themselves. The engine reflects none of them (they are no UFUNCTIONs), so no question to the host finds them: a
// member of a generated class that takes one of these names overrides the engine's function (or hides it), and the
// engine then runs the Blueprint's body in its place. Beside the names the engine declares for every file (CppNames.h).
// The stand-in engine headers of the compile check declare every one of them, virtual, on its class.

#include <span>
#include <string_view>

namespace Quorify
{
inline constexpr std::wstring_view ObjectVirtuals[] = {
    L"PostInitProperties", L"PostLoad", L"PostDuplicate", L"PostRename", L"PreSave", L"Serialize", L"BeginDestroy",
    L"FinishDestroy", L"IsReadyForFinishDestroy", L"GetLifetimeReplicatedProps", L"GetWorld",
    L"IsSupportedForNetworking", L"IsNameStableForNetworking", L"PreNetReceive", L"PostNetReceive",
    L"PostRepNotifies", L"ProcessEvent", L"IsEditorOnly", L"NeedsLoadForClient", L"NeedsLoadForServer",
    L"PreEditChange", L"PostEditChangeProperty", L"PostEditUndo", L"CanEditChange"};

inline constexpr std::wstring_view ActorVirtuals[] = {
    L"BeginPlay", L"EndPlay", L"Tick", L"TickActor", L"OnConstruction", L"PreInitializeComponents",
    L"PostInitializeComponents", L"PostActorCreated", L"PostRegisterAllComponents", L"PostUnregisterAllComponents",
    L"Destroyed", L"Reset", L"TakeDamage", L"NotifyActorBeginOverlap", L"NotifyActorEndOverlap", L"NotifyHit",
    L"NotifyActorBeginCursorOver", L"NotifyActorEndCursorOver", L"NotifyActorOnClicked", L"NotifyActorOnReleased",
    L"SetActorHiddenInGame", L"SetLifeSpan", L"GetLifeSpan", L"LifeSpanExpired", L"FellOutOfWorld",
    L"OutsideWorldBounds", L"SetOwner", L"TeleportTo", L"EnableInput", L"DisableInput", L"BecomeViewTarget",
    L"EndViewTarget", L"GetActorEyesViewPoint", L"PostNetInit", L"PreReplication", L"TornOff", L"OnRep_Owner",
    L"OnRep_Instigator", L"OnRep_ReplicatedMovement", L"OnRep_AttachmentReplication", L"IsNetRelevantFor",
    L"GetNetPriority", L"ShouldTickIfViewportsOnly", L"GetHumanReadableName", L"K2_DestroyActor"};

inline constexpr std::wstring_view PawnVirtuals[] = {
    L"PossessedBy", L"UnPossessed", L"SetupPlayerInputComponent", L"AddMovementInput", L"GetMovementComponent",
    L"PawnClientRestart", L"Restart", L"NotifyControllerChanged", L"SpawnDefaultController", L"GetPawnViewLocation",
    L"GetViewRotation", L"GetBaseAimRotation", L"FaceRotation", L"TurnOff", L"OnRep_Controller",
    L"OnRep_PlayerState", L"DetachFromControllerPendingDestroy"};

inline constexpr std::wstring_view ActorComponentVirtuals[] = {
    L"BeginPlay", L"EndPlay", L"TickComponent", L"InitializeComponent", L"UninitializeComponent", L"OnRegister",
    L"OnUnregister", L"OnComponentCreated", L"OnComponentDestroyed", L"Activate", L"Deactivate", L"SetActive",
    L"ToggleActive", L"SetAutoActivate", L"SetComponentTickEnabled", L"RegisterComponentTickFunctions",
    L"DestroyComponent", L"ReadyForReplication", L"OnRep_IsActive"};

inline constexpr std::wstring_view SceneComponentVirtuals[] = {
    L"OnUpdateTransform", L"OnAttachmentChanged", L"OnChildAttached", L"OnChildDetached", L"DetachFromComponent",
    L"OnVisibilityChanged", L"OnHiddenInGameChanged", L"CalcBounds", L"UpdateBounds", L"GetSocketTransform",
    L"DoesSocketExist", L"HasAnySockets", L"QuerySupportedSockets", L"GetComponentVelocity", L"IsWorldGeometry",
    L"GetCollisionEnabled", L"OnRep_Transform", L"OnRep_AttachParent", L"OnRep_AttachChildren", L"OnRep_Visibility"};

inline constexpr std::wstring_view PrimitiveComponentVirtuals[] = {
    L"CreateSceneProxy", L"GetMaterial", L"SetMaterial", L"GetNumMaterials", L"GetUsedMaterials",
    L"SetSimulatePhysics", L"IsSimulatingPhysics", L"AddImpulse", L"AddForce", L"SetPhysicsLinearVelocity",
    L"SetEnableGravity", L"IsGravityEnabled", L"SetCollisionEnabled", L"SetCollisionProfileName",
    L"SetCollisionObjectType", L"SetCollisionResponseToChannel", L"OnComponentCollisionSettingsChanged",
    L"CanCharacterStepUp", L"GetBodyInstance", L"WakeAllRigidBodies", L"PutAllRigidBodiesToSleep"};

inline constexpr std::wstring_view UserWidgetVirtuals[] = {
    L"Initialize", L"NativeOnInitialized", L"NativePreConstruct", L"NativeConstruct", L"NativeDestruct",
    L"NativeTick", L"NativePaint", L"NativeOnFocusReceived", L"NativeOnFocusLost", L"NativeOnKeyDown",
    L"NativeOnKeyUp", L"NativeOnMouseButtonDown", L"NativeOnMouseButtonUp", L"NativeOnMouseMove",
    L"NativeOnMouseEnter", L"NativeOnMouseLeave", L"NativeOnDragDetected", L"NativeOnDrop", L"RemoveFromParent",
    L"SynchronizeProperties", L"ReleaseSlateResources"};

// An engine class by its C++ name and the virtual members it declares itself (not those of its bases).
struct FEngineClassVirtuals
{
    std::wstring_view ClassName;
    std::span<const std::wstring_view> Names;
};

inline constexpr FEngineClassVirtuals EngineClassVirtuals[] = {
    {L"UObject", ObjectVirtuals},
    {L"AActor", ActorVirtuals},
    {L"APawn", PawnVirtuals},
    {L"UActorComponent", ActorComponentVirtuals},
    {L"USceneComponent", SceneComponentVirtuals},
    {L"UPrimitiveComponent", PrimitiveComponentVirtuals},
    {L"UUserWidget", UserWidgetVirtuals}};

// Whether the engine class of that C++ name ("AActor") declares a virtual member function named Name itself.
inline bool IsEngineVirtualOf(std::wstring_view ClassName, std::wstring_view Name)
{
    for (const FEngineClassVirtuals& Class : EngineClassVirtuals)
    {
        if (Class.ClassName != ClassName)
        {
            continue;
        }
        for (const std::wstring_view Virtual : Class.Names)
        {
            if (Virtual == Name)
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace Quorify
