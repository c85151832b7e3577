/*
 * Declares a widget class derived from UObject whose virtual members are the construction, tick,
 * paint, focus, key, mouse and drag-and-drop hooks a widget subclass overrides. The geometry,
 * event and reply types are only forward-declared, so these declarations compile with them
 * incomplete, but a subclass body that builds or reads an FReply, FGeometry or event needs that
 * type complete at that point. A subclass member marked override compiles only when its
 * parameters, return type and constness match a declaration here exactly.
 */
#pragma once

// Stand-in for user interface widgets made in the editor, with the virtual members widgets override.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UDragDropOperation;
struct FDragDropEvent;
struct FFocusEvent;
struct FGeometry;
struct FKeyEvent;
struct FPaintArgs;
struct FPointerEvent;
struct FReply;

class UUserWidget : public UObject
{
public:
    UUserWidget();
    UUserWidget(const FObjectInitializer& ObjectInitializer);
    // Not virtual: a subclass member with this name hides it instead of overriding it, and marking
    // that member override fails to compile.
    void AddToViewport(int32 ZOrder = 0);

    virtual bool Initialize();
    virtual void NativeOnInitialized();
    virtual void NativePreConstruct();
    virtual void NativeConstruct();
    virtual void NativeDestruct();
    virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime);
    virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, int32 LayerId) const;
    virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent);
    virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent);
    virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent);
    // OutOperation is a reference to a pointer, so an override must take UDragDropOperation*& as
    // well.
    virtual void NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent,
                                      UDragDropOperation*& OutOperation);
    virtual bool NativeOnDrop(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent,
                              UDragDropOperation* InOperation);
    virtual void RemoveFromParent();
    virtual void SynchronizeProperties();
    virtual void ReleaseSlateResources(bool bReleaseChildren);
};
