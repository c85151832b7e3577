#pragma once

#include "Support/ProjectFixture.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "PostProcessing/BlueprintPostProcessor.h"
#include "Run/QuorifyCoreImpl.h"
#include "RunState/QuorificationContext.h"
#include "StandInHost/Builders/BlueprintBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Objects/GraphWrappers.h"
#include "Utilities/PinLinkTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace PostProcessingTest
{
using namespace Quorify;
using Texts = std::vector<std::wstring>;

// A converted Blueprint's run: the stand-in editor, the run's context, a context manager holding the conversion
// contexts a fill would have made, and the run's pin-link tracker.
class PostProcessingFixture : public ProjectFixture
{
protected:
    PostProcessingFixture()
    {
        Context.Engine = GSharedHostEngine;
        // As PreQuorify publishes the run's manager, which the tracker's restore reads.
        GConversionContextManager = &Manager;
        Pawn = Build.NativeClass(L"Pawn", Build.Actor(), L"Engine").Prefix(L"A");
        Mesh = Build.NativeClass(L"MeshComponent", Build.SceneComponent(), L"Engine");
    }

    ~PostProcessingFixture() override { GConversionContextManager = nullptr; }

    // The conversion context the run's fill would have made for the Blueprint.
    BlueprintConversionContext& ContextFor(const StandIn::BlueprintRef& Blueprint, const std::wstring& TypeName,
                                           bool bRequorify = false)
    {
        BlueprintConversionContext& Made = Manager.BlueprintContexts[Blueprint.Get()];
        Made.Manager = &Manager;
        Made.TypeName = TypeName;
        Made.IsRequorify = bRequorify;
        Made.Blueprint = Blueprint.Get();
        return Made;
    }
    // The context the fill makes for the Blueprint's multicast delegate Name (its signature "Name__DelegateSignature"):
    // the native class declares it under the same name.
    static FieldConversionContext& DelegateField(BlueprintConversionContext& Context, const std::wstring& Name)
    {
        FieldConversionContext& Field = Context.Variables.AddDefaulted_GetRef();
        Field.IsMulticastDelegate = true;
        Field.CppType = QRFY_FString(L"F" + Name);
        Field.PropertyName = QRFY_FString(Name);
        Field.QuorifiedName = QRFY_FString(Name);
        return Field;
    }
    // The binding the fill records for an add-delegate node bound to a custom event: the native constructor makes it.
    static void NativeBinding(BlueprintConversionContext& Context, const std::wstring& Delegate,
                              const StandIn::NodeRef& Node)
    {
        DelegateBind& Made = Context.DelegateBinds.AddDefaulted_GetRef();
        Made.DelegateName = Delegate;
        Made.FunctionName = L"Handle";
        Made.Node = Node.Get();
    }
    std::shared_ptr<BlueprintPostProcessor> PostProcessorFor(const StandIn::BlueprintRef& Blueprint)
    {
        return std::make_shared<BlueprintPostProcessor>(&Context, Blueprint.Get(),
                                                        Manager.GetContextForBlueprint(*Blueprint.Get()), Tracker);
    }
    // The edits the stand-in editor logged that start with Prefix.
    Texts Edits(const std::wstring& Prefix) const { return Scene.Editing.LogOf(Prefix); }
    // What a compile does to the editor's objects: every default object and instance is made anew with its class's
    // defaults.
    void RemakeObjects() { Scene.Editing.PropertyValues.clear(); }
    static bool IsGone(const std::shared_ptr<StandIn::EngineObject>& Record)
    {
        return (Record->Flags & Quorify::ObjectFlags::Garbage) != 0;
    }
    static std::shared_ptr<StandIn::EngineObject> DefaultObjectOf(const StandIn::ClassRef& Class)
    {
        return StandIn::ClassDefaultObjectOf(Class.Record());
    }

    ConversionContextManager Manager;
    QuorificationContext Context;
    std::shared_ptr<PinLinkTracker> Tracker = std::make_shared<PinLinkTracker>();
    StandIn::InstanceBuilder Instances{Scene};
    StandIn::ClassRef Pawn{Scene.Objects, nullptr};
    StandIn::ClassRef Mesh{Scene.Objects, nullptr};
};
} // namespace PostProcessingTest
