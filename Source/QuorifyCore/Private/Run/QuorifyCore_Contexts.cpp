// Context filling: the new name of every converted type first, then the contexts (leaves first), then the type
// records that point at types converted in the same run.
#include "Run/QuorifyCoreImpl.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/SubobjectNames.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/NodeKindDispatch.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "Parsing/NativeClassModel.h"

#include <exception>
#include <unordered_map>
#include <vector>

namespace Quorify
{
namespace
{
void AddQuorifiedTypeName(const DependencyNode& Node, ConversionContextManager& Manager)
{
    if (Node.IsConvertibleBlueprint() && Node.Object)
    {
        const FConversionSettings& Settings = Node.ConversionSettings;
        const QRFY_FString NewName(Settings.TypePrefix + Settings.TypeName);
        std::shared_ptr<IQCW_UObject> Named = Node.Object;
        const bool bIsClass =
            Node.DependencyType == EDependencyType::Blueprint || Node.DependencyType == EDependencyType::Class;
        if (Node.DependencyType == EDependencyType::Blueprint)
        {
            const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Node.Object);
            Named = Blueprint ? Blueprint->GetGeneratedClass() : nullptr;
        }
        QRFY_FString ExistingName = ContextHelpers::GetCppTypeName(Named, 0, false);
        if (bIsClass)
        {
            ExistingName.RemoveFromEnd(L"_C");
        }
        Manager.AddQuorifiedTypeName(ExistingName, NewName);
    }
}

// The context of the topmost converted Blueprint above each context, found once per run: the chain above a Blueprint
// is as long as the project makes it, and each context below takes its answer from its parent's.
using FTopmostContexts = std::unordered_map<const BlueprintConversionContext*, const BlueprintConversionContext*>;

// The constructor form of the class generated for a parent Blueprint the run converts too: the form its nearest native
// ancestor's constructor takes, which each generated constructor down the chain takes and passes on. The topmost
// context's own form is never changed here (it has no converted parent), so an answer found once stays true.
int32_t GeneratedParentConstructorKind(const BlueprintConversionContext& Context,
                                       const ConversionContextManager& Manager, FTopmostContexts& Topmost)
{
    std::vector<const BlueprintConversionContext*> Path;
    const BlueprintConversionContext* Top = &Context;
    for (;;)
    {
        if (const auto Known = Topmost.find(Top); Known != Topmost.end())
        {
            Top = Known->second;
            break;
        }
        Path.push_back(Top);
        const BlueprintConversionContext* Parent = Manager.GetContextForParent(*Top);
        if (Parent == nullptr)
        {
            break;
        }
        Top = Parent;
    }
    for (const BlueprintConversionContext* Below : Path)
    {
        Topmost.emplace(Below, Top);
    }
    return Top->ParentConstructorInfo.Kind;
}

void FillContextForNode(const DependencyNode& Node, ConversionContextManager& Manager)
{
    if (!Node.IsConvertibleBlueprint() || !Node.Object)
    {
        return;
    }
    VisitByKind<QuorifyCoreImplException>(
        Node, L"(1) Trying to resolve unsupported type",
        KindHandlers{
            [&](const std::shared_ptr<IQCW_UBlueprint>& Blueprint) {
                BlueprintConversionContext& Context =
                    Manager.FillContextForBlueprint(*Blueprint, Node.IsDataTableRowStruct);
                Context.IsRequorify = Node.IsRequorify && Node.ConversionSettings.ParentIsQuorifiedClass;
            },
            [&](const std::shared_ptr<IQCW_UUserDefinedStruct>& Struct) {
                Manager.FillContextForStruct(*Struct, Node.IsDataTableRowStruct);
            },
            [&](const std::shared_ptr<IQCW_UUserDefinedEnum>& Enum) {
                Manager.FillContextForEnum(*Enum, Node.IsDataTableRowStruct);
            },
            [&](const std::shared_ptr<IQCW_UClass>& Interface) {
                Manager.FillContextForInterface(*Interface, Node.IsDataTableRowStruct);
            },
        });
}
} // namespace

void QuorifyCore::FillConversionContexts()
{
    try
    {
        ContextHelpers::ResetUniqueNames();
        if (!CurrentDependencies.Root)
        {
            return;
        }
        MakeNativeClassModels();
        // Every new name first, each node before its children; then the contexts, each node after its children.
        ForEachNodeParentFirst(*CurrentDependencies.Root,
                               [this](const DependencyNode& Node) { AddQuorifiedTypeName(Node, ContextManager); });
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, [this](const DependencyNode& Node) {
            const FWorkingOn Working(*this, L"filling the conversion context of",
                                     Node.Object ? Node.Object->GetName() : Node.Name);
            FillContextForNode(Node, ContextManager);
        });
        // The subobject each component becomes, named once for the whole run from the models of the native classes.
        if (NativeClassModels* Classes = ContextManager.GetNativeClasses())
        {
            ContextManager.ForEachBlueprintContext(
                [&](std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext& Context) {
                    NameSubobjects(Context, *Classes, Context.IsRequorify);
                });
        }
        ResolveTypeDependenciesOfContexts();
    }
    catch (const std::exception& Exception)
    {
        LogRunException(Exception, __FILE__, __LINE__);
        throw;
    }
}

void QuorifyCore::MakeNativeClassModels()
{
    // The native classes above the tree's Blueprints are read once, before any context is filled, into the models every
    // step reads.
    std::vector<std::shared_ptr<IQCW_UClass>> Parents;
    for (const std::shared_ptr<IQCW_UBlueprint>& Blueprint : CurrentDependencies.Blueprints)
    {
        if (std::shared_ptr<IQCW_UClass> Parent = Blueprint ? Blueprint->GetParentClass() : nullptr)
        {
            Parents.push_back(std::move(Parent));
        }
    }
    if (NativeClassModels* Classes = ContextManager.GetNativeClasses())
    {
        Classes->MakeModels(Parents);
    }
}

void QuorifyCore::KeepFilesTheOutputsMergeInto()
{
    // The files the outputs merge into are read once, for the models and the merges alike.
    NativeClassModels* Classes = ContextManager.GetNativeClasses();
    if (!Classes)
    {
        return;
    }
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    for (const auto& [Asset, Node] : DependencyNodes.Blueprints)
    {
        if (Node && Node->ShouldConvert() && Node->Object)
        {
            Classes->Files().KeepFile(Engine.ConvertRelativePathToFull(FilesOf(*Node).HeaderPath.GetData()));
            Classes->Files().KeepFile(Engine.ConvertRelativePathToFull(FilesOf(*Node).SourcePath.GetData()));
        }
    }
}

void QuorifyCore::KeepFilesTheTreeMergesInto()
{
    // The header and source each merge node found for its native parent: the run that follows reads them through this
    // fill's reader, which keeps them whatever else of their module it indexes.
    NativeClassModels* Classes = ContextManager.GetNativeClasses();
    if (!Classes)
    {
        return;
    }
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    for (const auto& [Asset, Node] : DependencyNodes.Blueprints)
    {
        if (Node && Node->IsRequorify)
        {
            for (const std::wstring& Path : {Node->NativeHeaderPath, Node->NativeSourcePath})
            {
                if (!Path.empty())
                {
                    Classes->Files().KeepFile(Engine.ConvertRelativePathToFull(Path));
                }
            }
        }
    }
}

void QuorifyCore::ResolveTypeDependenciesOfContexts()
{
    // Resolves the unresolved records of one member; its type text is rebuilt once when any was resolved.
    const auto ResolveMember = [this](FieldConversionContext& Member) {
        bool bResolved = false;
        for (TypeDependencyInfo& Info : Member.TypeDependencies)
        {
            if (Info.Unresolved == 1)
            {
                ResolveTypeDependency(Info);
                bResolved = true;
            }
        }
        if (bResolved)
        {
            Member.ResolveTypeText();
        }
    };
    const auto ResolveFunctions = [&ResolveMember](QRFY_TArray<FunctionConversionContext>& Functions) {
        for (FunctionConversionContext& Function : Functions)
        {
            for (FunctionParameterConversionContext& Parameter : Function.Parameters)
            {
                ResolveMember(Parameter);
            }
            // A return value of a converted type needs the include of that type's header like a parameter.
            if (Function.ReturnValue)
            {
                ResolveMember(*Function.ReturnValue);
            }
        }
    };

    FTopmostContexts Topmost;
    ContextManager.ForEachBlueprintContext(
        [&](std::shared_ptr<IQCW_UBlueprint>, BlueprintConversionContext& Context) {
            if (Context.ParentDependency.Unresolved == 1)
            {
                ResolveTypeDependency(Context.ParentDependency);
                Context.ParentTypeName = Context.ParentDependency.CPPTypeName;
                Context.ParentConstructorInfo.Kind = GeneratedParentConstructorKind(Context, ContextManager, Topmost);
            }
            for (FieldConversionContext& Variable : Context.Variables)
            {
                ResolveMember(Variable);
                // An event dispatcher's parameters name the types of its declaration.
                for (FunctionParameterConversionContext& Parameter : Variable.SignatureParameters)
                {
                    ResolveMember(Parameter);
                }
            }
            ResolveFunctions(Context.Functions);
            for (ImplementedInterfaceConversionContext& Interface : Context.ImplementedInterfaces)
            {
                if (Interface.Dependency.Unresolved == 1)
                {
                    ResolveTypeDependency(Interface.Dependency);
                }
            }
        });
    ContextManager.ForEachStructContext(
        [&](std::shared_ptr<IQCW_UUserDefinedStruct>, StructConversionContext& Context) {
            for (FieldConversionContext& Field : Context.Fields)
            {
                ResolveMember(Field);
            }
        });
    ContextManager.ForEachInterfaceContext([&](std::shared_ptr<IQCW_UClass>, InterfaceConversionContext& Context) {
        ResolveFunctions(Context.Functions);
    });
}

void QuorifyCore::ResolveTypeDependency(TypeDependencyInfo& Info)
{
    const std::shared_ptr<IQCW_UField> Type = Info.UnresolvedField ? Info.UnresolvedField : Info.Field;
    const std::wstring TypeName = Type ? Type->GetName() : std::wstring();
    std::shared_ptr<DependencyNode> Node;
    std::wstring GeneratedName;

    const auto GeneratedClass = CachedPointerCast<IQCW_UBlueprintGeneratedClass>(Type);
    const auto Class = CachedPointerCast<IQCW_UClass>(Type);
    if (GeneratedClass && !GeneratedClass->HasAnyClassFlags(ClassFlags::Interface))
    {
        const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(GeneratedClass->GetClassGeneratedBy());
        if (!Blueprint)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Generated class, %s for dependency returned a null function",
                                                     TypeName.c_str());
        }
        const BlueprintConversionContext* Context = ContextManager.GetContextForBlueprint(*Blueprint);
        if (Context == nullptr)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Couldn't get manager for generated class, %s", TypeName.c_str());
        }
        GeneratedName = Context->TypeName.GetData();
        const auto Found = DependencyNodes.Blueprints.find(Blueprint);
        Node = Found != DependencyNodes.Blueprints.end() ? Found->second : nullptr;
    }
    else if (const auto Struct = CachedPointerCast<IQCW_UUserDefinedStruct>(Type))
    {
        const StructConversionContext* Context = ContextManager.GetContextForStruct(*Struct);
        if (Context == nullptr)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Couldn't get manager for struct, %s", TypeName.c_str());
        }
        GeneratedName = Context->TypeName;
        const auto Found = DependencyNodes.Structs.find(Struct);
        Node = Found != DependencyNodes.Structs.end() ? Found->second : nullptr;
    }
    else if (const auto Enum = CachedPointerCast<IQCW_UUserDefinedEnum>(Type))
    {
        const EnumConversionContext* Context = ContextManager.GetContextForEnum(*Enum);
        if (Context == nullptr)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Couldn't get manager for enum, %s", TypeName.c_str());
        }
        GeneratedName = Context->TypeName;
        const auto Found = DependencyNodes.Enums.find(Enum);
        Node = Found != DependencyNodes.Enums.end() ? Found->second : nullptr;
    }
    else if (Class && Class->HasAnyClassFlags(ClassFlags::Interface))
    {
        const InterfaceConversionContext* Context = ContextManager.GetContextForInterface(*Class);
        if (Context == nullptr)
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Couldn't get manager for interface, %s", TypeName.c_str());
        }
        GeneratedName = Context->TypeName;
        const auto Found = DependencyNodes.Interfaces.find(Class);
        Node = Found != DependencyNodes.Interfaces.end() ? Found->second : nullptr;
    }
    else
    {
        ReportAndThrow<QuorifyCoreImplException>(L"(0) Trying to resolve unsupported type, %s", TypeName.c_str());
    }
    // A context without a node cannot be placed in a module; report it like a missing context.
    if (!Node)
    {
        ReportAndThrow<QuorifyCoreImplException>(L"(0) Trying to resolve unsupported type, %s", TypeName.c_str());
    }

    QRFY_FString IncludePath(Info.IncludePath);
    ModuleUtilities::GetModuleOfOutputFile(*Node, Info.ModuleName, IncludePath, bStrictModuleResolution);
    Info.IncludePath = IncludePath.GetData();
    Info.CPPTypeName = GeneratedName;
    Info.Unresolved = 0;
}
} // namespace Quorify
