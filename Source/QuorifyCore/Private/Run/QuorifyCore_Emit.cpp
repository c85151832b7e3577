// Code emission: every convertible node of the tree, children first, into the code builder of its output file.
#include "Run/QuorifyCoreImpl.h"

#include "CodeGen/RequorifyCodeBuilder.h"
#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/NodeKindDispatch.h"
#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/HeldText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/OutputLocation.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "Parsing/CppFileModel.h"
#include "Parsing/NativeClassModel.h"
#include "Settings/QuorifyCoreSettings.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <map>
#include <set>

namespace Quorify
{
namespace
{
CodeBuilder::FunctionParameterArgs MakeParameterArgs(const FunctionParameterConversionContext& Parameter,
                                                     const QRFY_FString& BasePath, bool bWithParamSpecifiers)
{
    CodeBuilder::FunctionParameterArgs Args;
    Args.Name = Parameter.QuorifiedName;
    Args.CppType = Parameter.CppType;
    Args.DefaultValue = Parameter.DefaultValue;
    Args.Metadata = Parameter.MetaSpecifiers;
    Args.Specifiers = Parameter.PropertySpecifiers;
    Args.IsConst = Parameter.IsConst;
    Args.IsReference = Parameter.IsReference;
    if (bWithParamSpecifiers)
    {
        Args.UParamSpecifiers = Parameter.ParamSpecifiers;
    }
    Args.ParameterDependencies = QuorifyCore::MakeParameterDependencies(Parameter.TypeDependencies, BasePath);
    return Args;
}

CodeBuilder::FunctionArgs MakeFunctionArgs(const FunctionConversionContext& Function, const QRFY_FString& BasePath)
{
    CodeBuilder::FunctionArgs Args;
    Args.Name = Function.TypeName;
    Args.Kind = Function.Kind;
    Args.Specifiers = Function.Specifiers;
    Args.Metadata = Function.MetaSpecifiers;
    Args.AutoCreateRefTermNames = Function.ConstRefParameterNames;
    for (const FunctionParameterConversionContext& Parameter : Function.Parameters)
    {
        Args.Parameters.Add(MakeParameterArgs(Parameter, BasePath, true));
    }
    if (Function.ReturnValue)
    {
        Args.ReturnValue = MakeParameterArgs(*Function.ReturnValue, BasePath, true);
    }
    return Args;
}

// The fields a Blueprint variable and a struct member share; each caller adds its own metadata.
CodeBuilder::PropertyArgs MakePropertyArgs(const FieldConversionContext& Field, const QRFY_FString& BasePath)
{
    CodeBuilder::PropertyArgs Args;
    Args.Name = Field.QuorifiedName;
    Args.CppType = Field.CppType;
    Args.DefaultValue = Field.DefaultValue;
    Args.Specifiers = Field.PropertySpecifiers;
    Args.Dependencies = QuorifyCore::MakeParameterDependencies(Field.TypeDependencies, BasePath);
    return Args;
}

// "BlueprintPrivate" entries are dropped; one whose value is "true" makes the property private.
void FilterPrivateMetadata(const QRFY_TArray<QRFY_FString>& Metadata, CodeBuilder::PropertyArgs& Args)
{
    for (const QRFY_FString& Entry : Metadata)
    {
        if (!Entry.StartsWith(L"BlueprintPrivate", 1))
        {
            Args.Metadata.Add(Entry);
            continue;
        }
        if (Entry.EndsWith(L"\"true\"", 1))
        {
            Args.IsPrivate = true;
        }
    }
}

// The path behind the first "/Source/"; the include path behind its Public or Private folder, else the file name.
QRFY_FString MakeIncludePath(const QRFY_FString& FullPathAndFilename, const QRFY_FString& FileName)
{
    QRFY_FString ModuleRelativePath = FullPathAndFilename;
    const int32_t Source = ModuleRelativePath.Find(L"/Source/", 1, 0, 0);
    if (Source != -1)
    {
        ModuleRelativePath.RightChopInline(Source + 8);
    }
    for (const wchar_t* Folder : {L"/Public/", L"\\Public\\", L"/Private/", L"\\Private\\"})
    {
        const int32_t Found = ModuleRelativePath.Find(Folder, 1, 0, 0);
        if (Found != -1)
        {
            return ModuleRelativePath.RightChop(Found + static_cast<int32_t>(std::wcslen(Folder)));
        }
    }
    return FileName;
}

// The components of the class with their events bound to its functions, and its own delegates bound to its functions.
void AddComponentsAndBindings(const BlueprintConversionContext& Context, CodeBuilder::ClassArgs& Args)
{
    const auto FindFunction = [&Args](const std::wstring& Name) {
        return Args.Functions.FindByPredicate(
            [&Name](const CodeBuilder::FunctionArgs& Function) { return Function.Name.GetData() == Name; });
    };

    for (const ComponentConversionContext& Component : Context.Components)
    {
        CodeBuilder::ComponentArgs& ComponentArgs = Args.Components.AddDefaulted_GetRef();
        ComponentArgs.VariableName = Component.VariableName;
        ComponentArgs.ComponentName = Component.OriginalName;
        ComponentArgs.SubobjectName = Component.SubobjectName;
        ComponentArgs.ComponentClass = Component.ClassName;
        ComponentArgs.IsSceneComponent = Component.IsSceneComponent;
        ComponentArgs.Parent = Component.ParentExpression;
        ComponentArgs.Socket = Component.AttachSocketName;
        ComponentArgs.RelativeTransform = Component.RelativeTransform;
        for (const DelegateBind& Bind : Component.DelegateBinds)
        {
            if (CodeBuilder::FunctionArgs* Bound = FindFunction(Bind.FunctionName))
            {
                ComponentArgs.Bindings.Add(
                    CodeBuilder::ComponentDelegateBinding{QRFY_FString(Bind.DelegateName), Bound});
                Bound->IsBoundToComponentEvent = true;
            }
        }
    }

    for (const DelegateBind& Bind : Context.DelegateBinds)
    {
        CodeBuilder::FunctionArgs* Bound = FindFunction(Bind.FunctionName);
        if (Bound == nullptr)
        {
            continue;
        }
        CodeBuilder::PropertyArgs* Delegate =
            Args.Properties.FindByPredicate([&Bind](const CodeBuilder::PropertyArgs& Property) {
                return Property.Name.GetData() == Bind.DelegateName;
            });
        if (Delegate != nullptr)
        {
            Args.DelegateBindings.Add(CodeBuilder::DelegateBinding{Delegate, Bound});
        }
    }
}

// What the arguments of every kind of type take from its context and its output files: the tooltip and the module,
// which every emitted type must lie in.
template <typename TArgs, typename TContext>
TArgs MakeTypeArgs(const TContext& Context, const OutputLocation::FOutputFiles& Files)
{
    TArgs Args;
    Args.Tooltip = Context.ToolTip;
    ModuleUtilities::RequireModule(Files.ModuleName, Files.ModulePath);
    Args.ModuleName = Files.ModuleName;
    Args.ModulePath = Files.ModulePath;
    return Args;
}
} // namespace

void QuorifyCore::EmitCode()
{
    // Each run emits into builders of its own: those of an earlier run hold its types already. Existing files are read
    // as the run's models of the native classes read them, before it writes any.
    Outputs.clear();
    HeaderBoilerplateArgs Boilerplate;
    if (const std::shared_ptr<IQCW_UProjectSettings> ProjectSettings = GetHostEngine()->GetProjectSettingsObject())
    {
        Boilerplate.Notice = ProjectSettings->GetNotice();
    }
    // How many nodes of the tree each output file still takes: once the last one is emitted, the file's builder hands
    // its texts over, so that the run never holds the builders of every file at once.
    std::map<QRFY_FString, int32_t> NodesLeft;
    if (CurrentDependencies.Root)
    {
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, [&](const DependencyNode& Node) {
            if (Node.ShouldConvert() && Node.Object)
            {
                ++NodesLeft[FilesOf(Node).BasePath];
            }
        });
    }
    // Each node after its children.
    const auto EmitCodeForNode = [&](const DependencyNode& Node) {
        // A node whose asset could not be loaded again has nothing to emit.
        if (!Node.ShouldConvert() || !Node.Object)
        {
            return;
        }
        const FWorkingOn Working(*this, L"emitting the code of", Node.Object->GetName());
        const FConversionSettings& Settings = Node.ConversionSettings;
        // The names reach the generated code as they are; whatever the host checked, no other text is written.
        const std::wstring TypeString = Settings.TypePrefix + Settings.TypeName;
        if (const wchar_t* Why = WhyNotCppIdentifier(TypeString))
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Invalid type name, %s is not a C++ identifier: %s",
                                                     TypeString.c_str(), Why);
        }
        if (const wchar_t* Why = WhyNotFileName(Settings.OutputFileName))
        {
            ReportAndThrow<QuorifyCoreImplException>(L"Invalid output file name, %s: %s",
                                                     Settings.OutputFileName.c_str(), Why);
        }
        const OutputLocation::FOutputFiles& Files = FilesOf(Node);
        if (const std::wstring Why = OutputLocation::WhyNotWritable(Files); !Why.empty())
        {
            ReportAndThrow<QuorifyCoreImplException>(L"%s", Why.c_str());
        }
        VisitByKind<QuorifyCoreImplException>(Node, L"(2) Trying to resolve unsupported type",
                                              [&](const auto& Object) { EmitCode(*Object, Files); });
        Boilerplate.FileName = Settings.OutputFileName;
        Boilerplate.IncludePath = MakeIncludePath(Files.BasePath, QRFY_FString(Settings.OutputFileName));
        GetCodeBuilderForOutput(Files)->InitializeBoilerplate(Boilerplate);
        if (--NodesLeft[Files.BasePath] == 0)
        {
            HandOverText(Outputs.at(Files.BasePath));
        }
    };
    if (CurrentDependencies.Root)
    {
        ForEachNodeChildrenFirst(*CurrentDependencies.Root, EmitCodeForNode);
    }
}

void QuorifyCore::EmitCode(const IQCW_UBlueprint& Blueprint, const OutputLocation::FOutputFiles& Files)
{
    const QRFY_FString& BasePath = Files.BasePath;
    BlueprintConversionContext* Context = ContextManager.GetContextForBlueprint(Blueprint);
    if (Context == nullptr)
    {
        return;
    }
    auto Args = MakeTypeArgs<CodeBuilder::ClassArgs>(*Context, Files);
    Args.ClassName = Context->TypeName;
    Args.ParentClassName = Context->ParentTypeName;
    Args.ParentDependency = MakeParameterDependency(Context->ParentDependency, BasePath);
    Args.ParentConstructorKind = Context->ParentConstructorInfo.Kind;
    Args.MergedClassBaseConstructorKind = Context->ParentBaseConstructorKind;
    Args.MergedClassMacros = Context->ParentMacros;
    for (const ImplementedInterfaceConversionContext& Interface : Context->ImplementedInterfaces)
    {
        CodeBuilder::ImplementedInterface& Implemented = Args.Interfaces.AddDefaulted_GetRef();
        Implemented.Name = Interface.Name;
        Implemented.Dependency = MakeParameterDependency(Interface.Dependency, BasePath);
    }
    Args.Specifiers = Context->ClassSpecifiers;
    Args.Metadata = Context->MetaSpecifiers;

    for (const FieldConversionContext& Variable : Context->Variables)
    {
        CodeBuilder::PropertyArgs& Property = Args.Properties.Add_GetRef(MakePropertyArgs(Variable, BasePath));
        FilterPrivateMetadata(Variable.MetaSpecifiers, Property);
        if (Variable.IsMulticastDelegate)
        {
            CodeBuilder::DelegateArgs Delegate;
            Delegate.Name = Property.CppType;
            Delegate.Metadata = Variable.SignatureMetaSpecifiers;
            for (const FunctionParameterConversionContext& Parameter : Variable.SignatureParameters)
            {
                Delegate.Parameters.Add(MakeParameterArgs(Parameter, BasePath, false));
            }
            Property.Delegate = std::move(Delegate);
        }
        if (Variable.IsReplicated)
        {
            Property.IsReplicated = true;
            Property.ReplicationCondition = Variable.ReplicationCondition;
            Property.RepNotifyFunction = Variable.RepNotifyFunctionName;
        }
    }

    for (const FunctionConversionContext& Function : Context->Functions)
    {
        CodeBuilder::FunctionArgs& FunctionArgs = Args.Functions.Add_GetRef(MakeFunctionArgs(Function, BasePath));
        FunctionArgs.IsNetFunction = Function.IsNetFunction;
        FunctionArgs.HasValidation = Function.HasValidation;
    }
    // Members are complete: bindings and owners may now point into them.
    for (CodeBuilder::FunctionArgs& FunctionArgs : Args.Functions)
    {
        FunctionArgs.OwnerClass = &Args;
    }
    AddComponentsAndBindings(*Context, Args);
    Args.IsRequorify = Context->IsRequorify;
    GetCodeBuilderForOutput(Files)->Class(Args);
    // The context lives to the end of the run; what only its code needed goes now, before the run saves.
    Context->ForgetEmittedText();
}

void QuorifyCore::EmitCode(const IQCW_UClass& Interface, const OutputLocation::FOutputFiles& Files)
{
    const QRFY_FString& BasePath = Files.BasePath;
    const InterfaceConversionContext* Context = ContextManager.GetContextForInterface(Interface);
    if (Context == nullptr)
    {
        return;
    }
    auto Args = MakeTypeArgs<CodeBuilder::InterfaceArgs>(*Context, Files);
    Args.Name = Context->TypeName;
    for (const FunctionConversionContext& Function : Context->Functions)
    {
        Args.Functions.Add(MakeFunctionArgs(Function, BasePath));
    }
    for (CodeBuilder::FunctionArgs& FunctionArgs : Args.Functions)
    {
        FunctionArgs.OwnerInterface = &Args;
    }
    GetCodeBuilderForOutput(Files)->Interface(Args);
}

void QuorifyCore::EmitCode(const IQCW_UUserDefinedEnum& Enum, const OutputLocation::FOutputFiles& Files)
{
    const EnumConversionContext* Context = ContextManager.GetContextForEnum(Enum);
    if (Context == nullptr)
    {
        return;
    }
    auto Args = MakeTypeArgs<CodeBuilder::EnumArgs>(*Context, Files);
    Args.Name = Context->TypeName;
    Args.Values = Context->Values;
    Args.Metadata = Context->MetaSpecifiers;
    GetCodeBuilderForOutput(Files)->Enum(Args);
}

void QuorifyCore::EmitCode(const IQCW_UUserDefinedStruct& Struct, const OutputLocation::FOutputFiles& Files)
{
    const QRFY_FString& BasePath = Files.BasePath;
    const StructConversionContext* Context = ContextManager.GetContextForStruct(Struct);
    if (Context == nullptr)
    {
        return;
    }
    auto Args = MakeTypeArgs<CodeBuilder::StructArgs>(*Context, Files);
    Args.Name = Context->TypeName;
    Args.ParentName = Context->ParentTypeName;
    Args.ParentDependency = MakeParameterDependency(Context->ParentDependency, BasePath);
    for (const FieldConversionContext& Field : Context->Fields)
    {
        CodeBuilder::PropertyArgs& Property = Args.Properties.Add_GetRef(MakePropertyArgs(Field, BasePath));
        Property.Metadata = Field.MetaSpecifiers;
    }
    GetCodeBuilderForOutput(Files)->Struct(Args);
}

CodeBuilder* QuorifyCore::GetCodeBuilderForOutput(const OutputLocation::FOutputFiles& Files)
{
    // The first node of a file decides its builder and where its files go.
    const auto Found = Outputs.find(Files.BasePath);
    if (Found != Outputs.end())
    {
        return Found->second.Builder.get();
    }
    const QRFY_FString& HeaderPath = Files.HeaderPath;
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    std::unique_ptr<CodeBuilder> Builder;
    if (Engine.FileExists(HeaderPath.GetData()))
    {
        // An existing header is merged into together with its source, as the run's one reading of them. Without a
        // source to read, only a header an earlier run generated is made anew; any other is never replaced.
        NativeCodeFiles& Code = ContextManager.GetNativeClasses()->Files();
        const std::wstring Header = Engine.ConvertRelativePathToFull(HeaderPath.GetData());
        const std::wstring Source = Engine.ConvertRelativePathToFull(Files.SourcePath.GetData());
        CppFileModel* HeaderModel = Code.Model(Header, {});
        CppFileModel* SourceModel = HeaderModel != nullptr ? Code.Model(Source, {}) : nullptr;
        if (SourceModel != nullptr)
        {
            // The builder reads both until it hands its texts over.
            Code.Hold(Header);
            Code.Hold(Source);
            ModuleUtilities::RequireModule(Files.ModuleName, Files.ModulePath);
            Builder = std::make_unique<RequorifyCodeBuilder>(
                RequorifyCodeBuilder::FReadFile{HeaderPath, Code.Text(Header), HeaderModel},
                RequorifyCodeBuilder::FReadFile{Files.SourcePath, Code.Text(Source), SourceModel}, Files.ModuleName);
        }
        else if (HeaderModel == nullptr || !HoldsQuorifiedDeclaration(HeaderModel->Original()))
        {
            ReportAndThrow<QuorifyCoreImplException>(
                L"Cannot merge into %s: the header and its source file could not both be found and read", *HeaderPath);
        }
    }
    if (!Builder)
    {
        Builder = std::make_unique<CodeBuilder>();
    }
    CodeBuilder* Result = Builder.get();
    Outputs.emplace(Files.BasePath, FPendingOutput{&Files, std::move(Builder), std::nullopt, false, {}});
    return Result;
}

void QuorifyCore::HandOverText(FPendingOutput& Output)
{
    if (!Output.Builder)
    {
        return;
    }
    // A merge that the existing files refuse is not made: the merge-target check reports it.
    auto* Merge = dynamic_cast<RequorifyCodeBuilder*>(Output.Builder.get());
    if (Merge != nullptr)
    {
        if (!Output.bMerges)
        {
            GiveModuleSources(*Merge, *Output.Files);
        }
        Output.bMerges = true;
        Output.MergeRefusal = Merge->MergeRefusal(Output.Files->HeaderPath, Output.Files->SourcePath);
        if (!Output.MergeRefusal.IsEmpty())
        {
            return;
        }
    }
    // Each text is held in its compact form from here until its file is written, encoded from the builder's pieces
    // into a block of its size.
    FOutputText& Text = Output.Text.emplace();
    CodeBuilder::FTextPieces Header;
    CodeBuilder::FTextPieces Source;
    Text.bFailed = !Output.Builder->GetCodePieces(Header, Source);
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    NativeCodeFiles* Code = Merge != nullptr ? &ContextManager.GetNativeClasses()->Files() : nullptr;
    // What the run read of each file goes with its text, so that the file is written only while it is still that: a
    // merge's files are read (and held until here), a new output's are not there.
    const auto ReadOf = [&](const QRFY_FString& Path) {
        if (Code == nullptr)
        {
            return Engine.FileExists(Path.GetData()) ? FReadOfFile() : FReadOfFile::Absent();
        }
        const std::wstring* Read = Code->Text(Engine.ConvertRelativePathToFull(Path.GetData()));
        return Read != nullptr ? FReadOfFile::OfText(*Read) : FReadOfFile();
    };
    Text.Files.push_back(FOutputFile{&Output.Files->HeaderPath, {}, Header.Held(), ReadOf(Output.Files->HeaderPath)});
    if (!Source.IsEmpty())
    {
        Text.Files.push_back(FOutputFile{&Output.Files->SourcePath, {}, Source.Held(), ReadOf(Output.Files->SourcePath)});
    }
    if (Merge != nullptr)
    {
        // The other sources of the module the merge added to are written with the output's files. The files the merge
        // read are done with once nothing else holds them.
        for (RequorifyCodeBuilder::FModuleSource& Other : Merge->ModuleSources)
        {
            if (Other.bChanged)
            {
                Text.Files.push_back(
                    FOutputFile{nullptr, Other.Path, HeldText::Encoded(Other.Text.GetData()),
                                Other.Read != nullptr ? FReadOfFile::OfText(*Other.Read) : FReadOfFile()});
            }
            Code->LetGo(Other.Path.GetData());
        }
        Code->LetGo(Engine.ConvertRelativePathToFull(Output.Files->HeaderPath.GetData()));
        Code->LetGo(Engine.ConvertRelativePathToFull(Output.Files->SourcePath.GetData()));
    }
    Text.ModulePath = Output.Builder->ModulePath;
    Text.DependencyModules = std::move(Output.Builder->DependencyModules);
    Output.Builder.reset();
}

void QuorifyCore::GiveModuleSources(RequorifyCodeBuilder& Merge, const OutputLocation::FOutputFiles& Files)
{
    IQCW_OstrelEngine& Engine = *GetHostEngine();
    if (Files.ModulePath.IsEmpty())
    {
        return;
    }
    // The folder of the module's build-rules file holds its files; those of the output are read already. Each file is
    // the one the run read for the class's model.
    NativeCodeFiles& Code = ContextManager.GetNativeClasses()->Files();
    const std::wstring ModuleFolder = Engine.GetPath(Engine.ConvertRelativePathToFull(Files.ModulePath.GetData()));
    std::set<std::wstring> Given{Engine.ConvertRelativePathToFull(Files.SourcePath.GetData()),
                                 Engine.ConvertRelativePathToFull(Files.HeaderPath.GetData())};
    for (const QRFY_FString& Name : Merge.EmissionOrder)
    {
        const auto Type = Merge.EmittedTypes.find(Name);
        if (Type == Merge.EmittedTypes.end() || Type->second.Kind != CodeBuilder::EmittedType::EKind::Class)
        {
            continue;
        }
        for (const std::wstring& Path : Code.FilesNaming(ModuleFolder, Name.GetData()))
        {
            CppFileModel* Model = Given.insert(Path).second ? Code.Model(Path, {}) : nullptr;
            if (Model != nullptr)
            {
                Code.Hold(Path);
                RequorifyCodeBuilder::FModuleSource& Other = Merge.ModuleSources.emplace_back();
                Other.Path = QRFY_FString(Path);
                Other.Read = Code.Text(Path);
                Other.Model = Model;
            }
        }
    }
}

QRFY_FString QuorifyCore::WhyFileWrittenTwice() const
{
    // Paths compare as the host's file system does: ignoring case, of every letter.
    const auto Key = [](const QRFY_FString& Path) {
        return FoldedCase(GetHostEngine()->ConvertRelativePathToFull(Path.GetData()));
    };
    struct FWriter
    {
        QRFY_FString Header;
        QRFY_FString Path;
    };
    std::map<std::wstring, FWriter> Writers;
    for (const auto& [BasePath, Output] : Outputs)
    {
        if (!Output.Text)
        {
            continue;
        }
        for (const FOutputFile& File : Output.Text->Files)
        {
            const QRFY_FString& Path = File.Path();
            const auto [Writer, bFirst] = Writers.emplace(Key(Path), FWriter{Output.Files->HeaderPath, Path});
            if (bFirst || Writer->second.Header == Output.Files->HeaderPath)
            {
                continue;
            }
            if (Writer->second.Path != Path)
            {
                return QRFY_FString::Printf(L"Cannot write both %s and %s: their names differ only in the case of "
                                            L"their letters, and a file system that ignores case, as the editor's "
                                            L"do, holds them as one file. Give the outputs names that differ "
                                            L"otherwise.",
                                            *Writer->second.Path, *Path);
            }
            return QRFY_FString::Printf(L"Cannot merge: %s would be changed by the outputs of both %s and %s, "
                                        L"each from the file as it is now. Convert them in separate runs.",
                                        *Path, *Writer->second.Header, *Output.Files->HeaderPath);
        }
    }
    return QRFY_FString();
}

ParameterDependency QuorifyCore::MakeParameterDependency(const TypeDependencyInfo& Info, const QRFY_FString& BasePath)
{
    ParameterDependency Dependency;
    Dependency.ModuleName = Info.ModuleName;
    Dependency.TypeInfo = Info;
    const QRFY_FString IncludePath(Info.IncludePath);
    if (IncludePath.Len() < 2)
    {
        return Dependency;
    }
    // A type generated into the same file is not included by it. The same file is a whole path: the header's own
    // path when known, else an include path that ends the base path at a folder boundary (DoorState is not
    // DoorStateHolder).
    bool bSameFile = false;
    if (!Info.HeaderPath.IsEmpty())
    {
        bSameFile = QRFY_FString(Info.HeaderPath.Get()).Equals(QRFY_FString::Printf(L"%s.h", *BasePath), 1);
    }
    else
    {
        const QRFY_FString IncludeBase = IncludePath.LeftChop(2);
        const int32_t Start = BasePath.Len() - IncludeBase.Len();
        bSameFile = BasePath.EndsWith(IncludeBase, 1) &&
                    (Start == 0 || BasePath[Start - 1] == L'/' || BasePath[Start - 1] == L'\\');
    }
    if (!bSameFile)
    {
        Dependency.IncludePath = IncludePath;
    }
    return Dependency;
}

QRFY_TArray<ParameterDependency> QuorifyCore::MakeParameterDependencies(const QRFY_TArray<TypeDependencyInfo>& Infos,
                                                                        const QRFY_FString& BasePath)
{
    QRFY_TArray<ParameterDependency> Dependencies;
    for (const TypeDependencyInfo& Info : Infos)
    {
        Dependencies.Add(MakeParameterDependency(Info, BasePath));
    }
    return Dependencies;
}
} // namespace Quorify
