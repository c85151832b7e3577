// The component phases of the Blueprint fill: what the native side provides as the root component, the walk over
// the construction script's nodes, and the default root scene component.
#include "Contexts/BlueprintConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
const wchar_t* const RootComponentName = L"RootComponent";

// What the native side says about the root component.
struct FNativeRoot
{
    // The name of the first default subobject that can serve as the native root; empty when none can.
    std::wstring NativeRootComponentFallback;
    // The name of the object the native "RootComponent" property holds, or "RootComponent".
    std::wstring RootComponentPropertyName = RootComponentName;
    // The class has a "RootComponent" property whose value in the class default object is empty.
    bool RootComponentIsEmpty = false;
};

bool IsNativeRootCandidate(const std::shared_ptr<IQCW_UObject>& Subobject)
{
    if (!Subobject)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UClass> Class = Subobject->GetClass();
    if (!Class || !Class->HasAnyClassFlags(ClassFlags::DefaultToInstanced) || Subobject->IsEditorOnly())
    {
        return false;
    }
    const auto Scene = std::dynamic_pointer_cast<IQCW_USceneComponent>(Subobject);
    return Scene && !Scene->GetAttachParent() && !Scene->QueryComponentFlag();
}

FNativeRoot FindNativeRoot(const IQCW_UBlueprintGeneratedClass& GeneratedClass)
{
    FNativeRoot Root;
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Subobjects;
    GeneratedClass.GetDefaultObjectSubobjects(Subobjects);
    for (const std::shared_ptr<IQCW_UObject>& Subobject : Subobjects)
    {
        if (IsNativeRootCandidate(Subobject))
        {
            Root.NativeRootComponentFallback = Subobject->GetName();
            break;
        }
    }

    const std::shared_ptr<IQCW_FObjectProperty> RootComponentProperty =
        GSharedHostEngine->FindObjectProperty(GeneratedClass.AsShared(), RootComponentName);
    if (RootComponentProperty)
    {
        const std::shared_ptr<IQCW_UObject> RootComponent =
            RootComponentProperty->GetObjectValue(GeneratedClass.GetClassDefaultObject(false), 0);
        if (RootComponent)
        {
            Root.RootComponentPropertyName = RootComponent->GetName();
        }
        Root.RootComponentIsEmpty = !RootComponent;
    }
    return Root;
}

// What the walk over the construction script's nodes keeps, and its tests.
struct FComponentWalk
{
    QRFY_TArray<QRFY_FString>& PropertyIgnoreList;
    std::shared_ptr<IQCW_USimpleConstructionScript> SCS;
    bool RootComponentIsEmpty = false;
    std::wstring RootComponentPropertyName;
    // The script's default scene root node, or empty: then no template or name matches it.
    std::shared_ptr<IQCW_USCS_Node> DefaultSceneRootNode;

    bool IsDefaultSceneRootTemplate(const std::shared_ptr<IQCW_UObject>& Template) const
    {
        return IsA<IQCW_USceneComponent>(Template.get()) && DefaultSceneRootNode &&
               Template->Equals(std::shared_ptr<const IQCW_UObject>(DefaultSceneRootNode->GetComponentTemplate()));
    }

    bool IsRootNode(const IQCW_USCS_Node& Node) const
    {
        const std::shared_ptr<const IQCW_USCS_Node> Self = Node.AsShared();
        const std::vector<std::shared_ptr<IQCW_USCS_Node>> Roots = SCS->GetRootNodes();
        return std::any_of(Roots.begin(), Roots.end(),
                           [&](const std::shared_ptr<IQCW_USCS_Node>& Root) { return Root == Self; });
    }

    bool IsNameOfDefaultSceneRoot(const std::wstring& Name) const
    {
        return DefaultSceneRootNode && Name == DefaultSceneRootNode->GetVariableName();
    }

    void FillParent(ComponentConversionContext& CCC, IQCW_USCS_Node& Node,
                    const std::shared_ptr<IQCW_USCS_Node>& ParentNode) const
    {
        const std::wstring ParentName =
            ParentNode ? ParentNode->GetVariableName() : Node.GetParentComponentOrVariableName();
        if (ParentName == RootComponentPropertyName || IsNameOfDefaultSceneRoot(ParentName))
        {
            CCC.ParentExpression = L"GetRootComponent()";
        }
        else if (Node.IsParentComponentNative())
        {
            // The name is asset text inside a string literal: escaped.
            CCC.ParentExpression = QRFY_FString::Printf(L"Cast<USceneComponent>(GetDefaultSubobjectByName(\"%s\"))",
                                                        *ContextHelpers::ReplaceCharsWithEscapes(ParentName))
                                       .GetData();
        }
        else
        {
            CCC.ParentExpression = ContextHelpers::GetCppIdentifier(QRFY_FString(ParentName), false, 1);
        }
        CCC.AttachSocketName = Node.GetAttachToName();
    }
};
} // namespace

void BlueprintConversionContext::FillComponents(const IQCW_UBlueprintGeneratedClass& GeneratedClass,
                                                QRFY_TArray<QRFY_FString>& PropertyIgnoreList)
{
    const FNativeRoot NativeRoot = FindNativeRoot(GeneratedClass);

    const std::shared_ptr<IQCW_USimpleConstructionScript> SCS = GeneratedClass.GetSimpleConstructionScript();
    if (!SCS)
    {
        return;
    }
    const FComponentWalk Walk{PropertyIgnoreList, SCS, NativeRoot.RootComponentIsEmpty,
                              NativeRoot.RootComponentPropertyName, SCS->GetDefaultSceneRootNode()};

    // Every node that the native class has to create itself becomes a component, parents before children; the
    // variables of the others go to the ignore list. A node that becomes no component still has its children
    // walked.
    const auto addComponent = [&Walk](IQCW_USCS_Node& Node, BlueprintConversionContext& Context,
                                      const std::shared_ptr<IQCW_USCS_Node>& ParentNode) {
        const std::shared_ptr<IQCW_UObject> Template = Node.GetComponentTemplate();
        const bool IsDefaultSceneRoot = Walk.IsDefaultSceneRootTemplate(Template);
        const bool IsParentlessRoot = !Node.IsParentComponentNative() && !IsA<IQCW_UActorComponent>(Template.get()) &&
                                      Walk.IsRootNode(Node) && Node.GetParentComponentOrVariableName() == GNoneName;

        if (IsDefaultSceneRoot || (IsParentlessRoot && !Walk.RootComponentIsEmpty))
        {
            // The native side provides it.
            Walk.PropertyIgnoreList.Add(QRFY_FString(Node.GetVariableName()));
        }
        else
        {
            ComponentConversionContext& CCC = Context.Components.AddDefaulted_GetRef();
            // Registered, so that the member the variable phase declares for this component, and the parent
            // expressions of its children, get this very identifier even when another name filters to the same
            // text.
            CCC.VariableName = ContextHelpers::GetCppIdentifier(QRFY_FString(Node.GetVariableName()), false, 0);
            CCC.OriginalName = QRFY_FString(Node.GetVariableName());
            CCC.SubobjectName = CCC.OriginalName;
            CCC.ClassName = Context.Manager->GetQuorifiedTypeName(Node.GetComponentClass()).GetData();
            const auto SceneComponent = std::dynamic_pointer_cast<IQCW_USceneComponent>(Template);
            CCC.IsSceneComponent = SceneComponent != nullptr;
            // A parentless root keeps "None" as its parent: it is the root component.
            if (!IsParentlessRoot)
            {
                Walk.FillParent(CCC, Node, ParentNode);
                if (SceneComponent)
                {
                    CCC.RelativeTransform = SceneComponent->GetRelativeTransform();
                }
            }
        }
    };

    // Each root's tree, each node before its children and children in order; the nodes still to add wait in a list
    // with their parents, the next one last, as a tree of attached components can be as deep as the project makes it.
    std::vector<std::pair<std::shared_ptr<IQCW_USCS_Node>, std::shared_ptr<IQCW_USCS_Node>>> Pending;
    for (const std::shared_ptr<IQCW_USCS_Node>& RootNode : SCS->GetRootNodes())
    {
        if (RootNode)
        {
            Pending.emplace_back(RootNode, nullptr);
        }
        while (!Pending.empty())
        {
            const auto [Node, ParentNode] = std::move(Pending.back());
            Pending.pop_back();
            addComponent(*Node, *this, ParentNode);
            const std::shared_ptr<IQCW_USCS_Node> NodeHandle = Node->AsShared();
            const std::vector<std::shared_ptr<IQCW_USCS_Node>> Children = Node->GetChildNodes();
            for (auto Child = Children.rbegin(); Child != Children.rend(); ++Child)
            {
                if (*Child)
                {
                    Pending.emplace_back(*Child, NodeHandle);
                }
            }
        }
    }

    const bool bHasRoot = Components.ContainsByPredicate(
        [](const ComponentConversionContext& Component) { return Component.ParentExpression == GNoneName; });
    if (bHasRoot || !NativeRoot.NativeRootComponentFallback.empty())
    {
        return;
    }
    // Nothing is the root: the generated class makes a scene component its root.
    ComponentConversionContext DefaultRoot;
    DefaultRoot.VariableName = QRFY_FString(GRootSceneComponentName);
    DefaultRoot.OriginalName = QRFY_FString(GRootSceneComponentName);
    DefaultRoot.SubobjectName = DefaultRoot.OriginalName;
    DefaultRoot.ClassName = L"USceneComponent";
    DefaultRoot.IsSceneComponent = true;
    Components.Insert(DefaultRoot, 0);

    FieldConversionContext DefaultRootField;
    DefaultRootField.Manager = Manager;
    DefaultRootField.QuorifiedName = QRFY_FString(GRootSceneComponentName);
    DefaultRootField.CppType = QRFY_FString(L"TObjectPtr<USceneComponent>");
    DefaultRootField.PropertySpecifiers.Add(QRFY_FString(L"VisibleAnywhere"));
    DefaultRootField.PropertySpecifiers.Add(QRFY_FString(L"BlueprintReadOnly"));
    DefaultRootField.PropertySpecifiers.Add(QRFY_FString(L"Category=\"Default\""));
    // The engine's scene component, where the engine declares it: the member needs its forward declaration and the
    // constructor its header.
    TypeDependencyInfo& SceneComponent = DefaultRootField.TypeDependencies.AddDefaulted_GetRef();
    SceneComponent.ModuleName = QRFY_FString(L"Engine");
    SceneComponent.IncludePath = L"Components/SceneComponent.h";
    SceneComponent.CPPTypeName = L"USceneComponent";
    SceneComponent.Kind = ETypeDependencyKind::Class;
    Variables.Insert(DefaultRootField, 0);
}

const QRFY_FString* BlueprintConversionContext::SubobjectNameOf(const QRFY_FString& ComponentName) const
{
    for (const BlueprintConversionContext* Owner = this; Owner != nullptr;
         Owner = Owner->Manager != nullptr ? Owner->Manager->GetContextForParent(*Owner) : nullptr)
    {
        const ComponentConversionContext* Component = Owner->Components.FindByPredicate(
            [&](const ComponentConversionContext& Each) { return Each.OriginalName == ComponentName; });
        if (Component != nullptr)
        {
            return &Component->SubobjectName;
        }
    }
    return nullptr;
}
} // namespace Quorify
