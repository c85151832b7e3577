#pragma once

// A Blueprint "BP_Gate" in the stand-in editor that refers to converted types, and the reference update of it as the
// Blueprint branch of a reference update runs it: with the run's context, context manager and pin-link tracker.
//
// The converted types and their native replacements differ on purpose: the user enum E_State (NewEnumerator0
// "Closed" = 0, NewEnumerator1 "Open" = 1, NewEnumerator2 "Broken" = 2) becomes EDoorState, declared as Open = 1,
// Broken = 2, Closed = 0; the user struct S_Hinge ("Open Angle", "Locked", "Speed") becomes DoorHinge ("OpenAngle",
// "bLocked", "Speed"); the Blueprint class BP_Door_C becomes the native Door.

#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "Run/QuorifyCoreImpl.h"
#include "ReferenceUpdating/ReferenceUpdater.h"
#include "RunState/QuorificationContext.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "Utilities/PinLinkTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class BlueprintUpdateFixture : public ProjectFixture
{
protected:
    using Texts = std::vector<std::wstring>;
    using EPropertyKind = StandIn::EPropertyKind;
    using PinTypes = StandIn::PinTypes;

    BlueprintUpdateFixture()
        : State(Build.UserEnum(L"E_State")
                    .Entry(L"NewEnumerator0", L"Closed")
                    .Entry(L"NewEnumerator1", L"Open")
                    .Entry(L"NewEnumerator2", L"Broken")),
          DoorState(Build.NativeEnum(L"EDoorState").Entry(L"Open", 1).Entry(L"Broken", 2).Entry(L"Closed", 0)),
          Hinge(Build.UserStruct(L"S_Hinge")), DoorHinge(Build.NativeStruct(L"DoorHinge")),
          Door(Build.Blueprint(L"BP_Door", Build.Actor())), NativeDoor(Build.NativeClass(L"Door", Build.Actor())),
          Gate(Build.Blueprint(L"BP_Gate", Build.Actor())), Events(Gate.EventGraph())
    {
        Hinge.Property(EPropertyKind::Float, L"Open Angle");
        Hinge.Property(EPropertyKind::Bool, L"Locked");
        Hinge.Property(EPropertyKind::Float, L"Speed");
        DoorHinge.Property(EPropertyKind::Float, L"OpenAngle");
        DoorHinge.Property(EPropertyKind::Bool, L"bLocked");
        DoorHinge.Property(EPropertyKind::Float, L"Speed");
        Context.Engine = Quorify::GSharedHostEngine;
        Manager.Clear();
        Quorify::GConversionContextManager = &Manager;
    }
    ~BlueprintUpdateFixture() override { Quorify::GConversionContextManager = nullptr; }

    // The reference update of the Blueprint (by default BP_Gate) from Referenced to Replacement; the edit log
    // starts empty.
    template <typename R, typename N>
    void Update(const R& Referenced, const N& Replacement)
    {
        Update(Gate, Referenced, Replacement);
    }
    template <typename R, typename N>
    void Update(const StandIn::BlueprintRef& Blueprint, const R& Referenced, const N& Replacement)
    {
        Scene.Editing.Log.clear();
        const auto ReferencedType = Referenced.Get();
        const auto ReplacementType = Replacement.Get();
        Quorify::FRecreatedObjects Recreated = Quorify::ReferenceUpdater::UpdateReferencesInAsset(
            Context, *Blueprint.Get(), *ReferencedType, *ReplacementType, Manager, Tracker, UnreplacedTypes);
        Quorify::HandOverRecreated(*Context.Engine, Recreated);
    }
    // The actions the update left for the end of the run, run once as the run's completion step does.
    void RunDeferredActions() { Context.DeferredActions.RunAll(); }
    // Both: the update, then the end of the run.
    template <typename R, typename N>
    void UpdateAndFinishRun(const R& Referenced, const N& Replacement)
    {
        Update(Referenced, Replacement);
        RunDeferredActions();
    }

    Texts Edits(const std::wstring& Prefix = L"") const { return Scene.Editing.LogOf(Prefix); }
    // The edits that start with one of the prefixes, in order.
    Texts EditsOf(std::initializer_list<std::wstring> Prefixes) const
    {
        Texts Lines;
        for (const std::wstring& Line : Scene.Editing.Log)
        {
            if (std::any_of(Prefixes.begin(), Prefixes.end(),
                            [&](const std::wstring& Prefix) { return Line.starts_with(Prefix); }))
            {
                Lines.push_back(Line);
            }
        }
        return Lines;
    }
    // Every link of the Blueprint's graphs, "Graph: Node.Pin -> Node.Pin", once from its output pin.
    static Texts LinksOf(const StandIn::BlueprintRef& Blueprint) { return StandIn::LinksOf(*Blueprint.Record()); }
    // The names of the node's pins in pin order (orphans last, marked "(orphan)").
    static Texts PinsOf(const StandIn::NodeRef& Node)
    {
        Texts Names;
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Record()->Pins)
        {
            Names.push_back(Pin->Name + (Pin->bOrphaned ? L" (orphan)" : L""));
        }
        return Names;
    }
    static std::shared_ptr<StandIn::PinRecord> PinOf(const StandIn::NodeRef& Node, const std::wstring& Name)
    {
        return Node.Record()->FindPin(Name);
    }
    // The member pin of a struct node that shows the member's authored name.
    static StandIn::PinRef MemberPin(const StandIn::NodeRef& Node, const std::wstring& Authored)
    {
        for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node.Record()->Pins)
        {
            if (Pin->FriendlyName == Authored)
            {
                return StandIn::PinRef(Pin);
            }
        }
        throw std::logic_error("no member pin of that name");
    }
    // The name of what the pin's type carries, "" for nothing.
    static std::wstring CarriedBy(const std::shared_ptr<StandIn::PinRecord>& Pin)
    {
        const std::shared_ptr<StandIn::EngineObject> Object = Pin ? Pin->Type->SubCategoryObject.lock() : nullptr;
        return Object ? Object->Name : std::wstring();
    }
    static std::wstring NameOf(const std::weak_ptr<StandIn::EngineObject>& Object)
    {
        const std::shared_ptr<StandIn::EngineObject> Locked = Object.lock();
        return Locked ? Locked->Name : std::wstring();
    }
    // "Member@Class" ("Member@self", "Member@Scope (local)") of the node's reference.
    static std::wstring ReferenceOf(const StandIn::NodeRef& Node)
    {
        const StandIn::MemberReferenceRecord& Reference = *Node.Record()->Reference;
        if (Reference.bLocalScope)
        {
            return Reference.MemberName + L"@" + Reference.ScopeName + L" (local)";
        }
        return Reference.MemberName + L"@" +
               (Reference.bSelfContext ? std::wstring(L"self") : NameOf(Reference.ParentClass));
    }

    StandIn::EnumRef State;
    StandIn::EnumRef DoorState;
    StandIn::StructRef Hinge;
    StandIn::StructRef DoorHinge;
    StandIn::BlueprintRef Door;
    StandIn::ClassRef NativeDoor;
    StandIn::BlueprintRef Gate;
    StandIn::GraphRef Events;

    Quorify::QuorificationContext Context;
    Quorify::ConversionContextManager Manager;
    Quorify::PinLinkTracker Tracker;
    std::set<std::wstring> UnreplacedTypes;
};
