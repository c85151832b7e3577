// Readiness of a dependency node: the checks the host runs before it lets the user convert, as a list of named checks
// in their fixed order (ReadinessChecks).
#include "DependencyNode.h"

#include "Foundation/CppNames.h"
#include "Foundation/MessageLists.h"
#include "Foundation/ModuleUtilities.h"
#include "Foundation/OutputLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "IConversionContextManager.h"
#include "QRFY_FString.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// Compile status of a Blueprint that failed to compile.
constexpr uint8_t FailedCompileStatus = 2;

// The Blueprint behind a Blueprint node, or behind the generated class of a class node; null for other nodes and
// for a class that is native or has no generating Blueprint.
std::shared_ptr<IQCW_UBlueprint> BlueprintOf(const DependencyNode& Node)
{
    if (Node.DependencyType == EDependencyType::Blueprint)
    {
        return std::dynamic_pointer_cast<IQCW_UBlueprint>(Node.Object);
    }
    if (Node.DependencyType == EDependencyType::Class)
    {
        if (const auto GeneratedClass = std::dynamic_pointer_cast<IQCW_UBlueprintGeneratedClass>(Node.Object))
        {
            return std::dynamic_pointer_cast<IQCW_UBlueprint>(GeneratedClass->GetClassGeneratedBy());
        }
    }
    return nullptr;
}

// The top folder of a package path: "/MyPlugin/Doors/BP_Door" gives "MyPlugin".
std::wstring MountPointOf(const std::wstring& Path)
{
    const std::size_t FirstSlash = Path.find(L'/');
    const std::size_t Start = FirstSlash == std::wstring::npos ? 0 : FirstSlash + 1;
    const std::size_t NextSlash = Path.find(L'/', Start);
    return Path.substr(Start, NextSlash == std::wstring::npos ? std::wstring::npos : NextSlash - Start);
}

// What the checks of one update read: the node, its settings, and what is worked out once for all of them.
class FReadiness
{
public:
    explicit FReadiness(DependencyNode& InNode)
        : Node(InNode), Settings(InNode.ConversionSettings), TypeString(Settings.TypePrefix + Settings.TypeName)
    {
    }

    DependencyNode& Node;
    FConversionSettings& Settings;
    // The C++ name of the type: prefix and name.
    const std::wstring TypeString;

    std::wstring ObjectName() const { return Node.Object->GetName(); }
    const std::shared_ptr<IQCW_UBlueprint>& Blueprint()
    {
        if (!bBlueprintFound)
        {
            FoundBlueprint = BlueprintOf(Node);
            bBlueprintFound = true;
        }
        return FoundBlueprint;
    }
    // Where the node's files go, with the native files of the class it is merged into.
    const OutputLocation::FOutputFiles& Files()
    {
        if (!OutputFiles)
        {
            OutputLocation::FMergedSources MergedSources;
            if (Node.IsRequorify && !Node.NativeSourcePath.empty())
            {
                MergedSources.emplace(Node.NativeHeaderPath, Node.NativeSourcePath);
            }
            OutputFiles = OutputLocation::OutputFilesOf(Settings, MergedSources);
        }
        return *OutputFiles;
    }
    // The check decides: the node is in error, for this reason.
    std::optional<NodeErrorStatus> Error(std::wstring Message)
    {
        Settings.StatusMessage = std::move(Message);
        return NodeErrorStatus::Error;
    }

private:
    std::shared_ptr<IQCW_UBlueprint> FoundBlueprint;
    bool bBlueprintFound = false;
    std::optional<OutputLocation::FOutputFiles> OutputFiles;
};

// One readiness check: a status when it decides (its message written), nothing to let the next check run.
using FReadinessCheck = std::optional<NodeErrorStatus> (*)(FReadiness&);

// A stale asset that could not be reloaded (or the root of an empty tree) has nothing to check.
std::optional<NodeErrorStatus> AssetIsLoaded(FReadiness& Check)
{
    if (!Check.Node.Object)
    {
        return Check.Error(StringUtilities::Printf(
            L"The asset of this node could not be loaded. Make sure %s exists and opens in the editor (restore it, or "
            L"fix what it refers to), then choose the asset to quorify again.",
            Check.Node.Name.empty() ? L"it" : Check.Node.Name.c_str()));
    }
    return std::nullopt;
}

// The node's header is not the header of a type the node itself depends on. An enum depends on nothing.
std::optional<NodeErrorStatus> HeaderHoldsNoDependency(FReadiness& Check)
{
    const DependencyNode& Node = Check.Node;
    if (Node.DependencyType == EDependencyType::UserDefinedEnum || Node.ContextManager == nullptr)
    {
        return std::nullopt;
    }
    const QRFY_FString& HeaderPath = Check.Files().HeaderPath;
    if (const std::shared_ptr<IQCW_UObject> ConflictingDependency =
            Node.ContextManager->FindConflictingDependency(HeaderPath.GetData(), *Node.Object))
    {
        return Check.Error(StringUtilities::Printf(L"Header file %s contains a conflicting dependency: %s. Give this "
                                                   L"node an output file name of its own.",
                                                   *HeaderPath, ConflictingDependency->GetName().c_str()));
    }
    return std::nullopt;
}

// The Blueprint behind the node compiles, and its class is not abstract.
std::optional<NodeErrorStatus> BlueprintCompilesAndIsConcrete(FReadiness& Check)
{
    const std::shared_ptr<IQCW_UBlueprint>& Blueprint = Check.Blueprint();
    if (!Blueprint)
    {
        return std::nullopt;
    }
    if (Blueprint->GetStatus() == FailedCompileStatus)
    {
        return Check.Error(StringUtilities::Printf(
            L"Node, %s failed to compile. Exit the Quorify Graph and fix its errors before continuing.",
            Check.ObjectName().c_str()));
    }
    if (Blueprint->GetGenerateAbstractClass())
    {
        return Check.Error(StringUtilities::Printf(L"Node, %s is abstract. Quorify does not accept abstract classes. "
                                                   L"Clear its Generate Abstract Class setting, then choose the asset "
                                                   L"to quorify again.",
                                                   Check.ObjectName().c_str()));
    }
    return std::nullopt;
}

// What filling the context of a Blueprint, a struct or an interface found that it cannot convert (a private parent
// constructor, a member whose native type's header is not found, a member default whose text cannot be read).
std::optional<NodeErrorStatus> ContextHasNoConversionError(FReadiness& Check)
{
    const DependencyNode& Node = Check.Node;
    if (Node.DependencyType == EDependencyType::UserDefinedEnum || Node.ContextManager == nullptr)
    {
        return std::nullopt;
    }
    std::wstring ConversionError = Node.ContextManager->GetConversionError(*Node.Object);
    if (!ConversionError.empty())
    {
        return Check.Error(std::move(ConversionError));
    }
    return std::nullopt;
}

// An asset of the engine's content is refused; one outside the game's content (a plugin's) is a warning, and then
// no later check runs.
std::optional<NodeErrorStatus> AssetIsInTheGameContent(FReadiness& Check)
{
    const DependencyNode& Node = Check.Node;
    // A class node is located by its Blueprint; a native class, or a generated class without a Blueprint, is not.
    const std::shared_ptr<IQCW_UPackage> Package = Node.DependencyType == EDependencyType::Class
                                                       ? (Check.Blueprint() ? Check.Blueprint()->GetPackage() : nullptr)
                                                       : Node.Object->GetPackage();
    if (!Package)
    {
        return std::nullopt;
    }
    const std::wstring Path = Package->GetName();
    if (Path.starts_with(L"/Engine/"))
    {
        return Check.Error(StringUtilities::Printf(
            L"Asset, %s is in the engine's Content directory. Replace usages with asset's native parent or with "
            L"an asset in this project before continuing.",
            Check.ObjectName().c_str()));
    }
    if (!Path.starts_with(L"/Game/"))
    {
        const std::wstring Name = Check.ObjectName();
        Check.Settings.StatusMessage = StringUtilities::Printf(L"Asset, %s is not in the game's Content directory. Are "
                                                               L"you sure you want to Quorify this?\n%s is in %s",
                                                               Name.c_str(), Name.c_str(), MountPointOf(Path).c_str());
        return NodeErrorStatus::Warning;
    }
    return std::nullopt;
}

// No other node of the tree has the same type name.
std::optional<NodeErrorStatus> TypeNameIsUnique(FReadiness& Check)
{
    std::vector<std::shared_ptr<DependencyNode>> ConflictingNodes;
    Check.Node.FindNodesWithConflictingTypeName(ConflictingNodes);
    if (ConflictingNodes.empty())
    {
        return std::nullopt;
    }
    std::vector<std::wstring> Names;
    for (const std::shared_ptr<DependencyNode>& ConflictingNode : ConflictingNodes)
    {
        // A node whose asset could not be reloaded has no object to name: it goes by its type name.
        const FConversionSettings& Other = ConflictingNode->ConversionSettings;
        Names.push_back(ConflictingNode->Object ? ConflictingNode->Object->GetName()
                                                : Other.TypePrefix + Other.TypeName);
    }
    // A few of them, then how many more: each of them says the same of this one.
    return Check.Error(StringUtilities::Printf(L"This node's type name conflicts with the following nodes: %s. Give "
                                               L"each of them a type name of its own.",
                                               MessageLists::FewThenCount(Names, L", ").c_str()));
}

// No two members of the type share a name, and none is named like the type.
std::optional<NodeErrorStatus> MemberNamesAreUnique(FReadiness& Check)
{
    const DependencyNode& Node = Check.Node;
    if (Node.ContextManager == nullptr)
    {
        return std::nullopt;
    }
    FMemberNameConflicts NameConflicts;
    if (Node.ContextManager->FindMemberNameConflicts(*Node.Object, Check.TypeString, NameConflicts) ==
        NodeErrorStatus::Ready)
    {
        return std::nullopt;
    }
    const bool bIsEnum = IsA<IQCW_UUserDefinedEnum>(Node.Object.get());
    std::vector<std::wstring> ConflictErrors;
    for (const auto& [Kind, Names] : NameConflicts)
    {
        std::wstring Noun;
        if (Kind == EConflictingMemberType::OtherType)
        {
            Noun = bIsEnum ? L"enumerators" : L"members";
        }
        else if (Kind >= EConflictingMemberType::Component && Kind <= EConflictingMemberType::Property)
        {
            Noun = Node.ContextManager->GetConflictingMemberTypeName(Kind, true);
        }
        ConflictErrors.push_back(StringUtilities::Printf(L"%s has a name conflict with one or more of its %s.",
                                                         Check.TypeString.c_str(), Noun.c_str()));
    }
    // What to do closes the last line.
    return Check.Error(StringUtilities::Join(ConflictErrors, L"\n") +
                       L" Rename them in the editor so that no two share a name and none is named like the type, then "
                       L"choose the asset to quorify again.");
}

// The output folder is named and exists.
std::optional<NodeErrorStatus> OutputDirectoryExists(FReadiness& Check)
{
    if (Check.Settings.OutputDirectory.empty())
    {
        return Check.Error(L"Invalid output directory, empty output directory. Choose the folder the generated files "
                           L"go to, inside a code module of the project.");
    }
    if (!Check.Node.Engine->DirectoryExists(Check.Files().Folder.GetData()))
    {
        return Check.Error(StringUtilities::Printf(
            L"Invalid output directory, output directory doesn't exist: %s. Create it, or choose an existing folder "
            L"inside a code module of the project.",
            Check.Settings.OutputDirectory.c_str()));
    }
    return std::nullopt;
}

// The file name is named, holds no path separator or "..", is a name Windows takes for a file, and is not longer than
// the file system takes.
std::optional<NodeErrorStatus> OutputFileNameIsValid(FReadiness& Check)
{
    const std::wstring& FileName = Check.Settings.OutputFileName;
    if (FileName.empty())
    {
        return Check.Error(L"Invalid output file name, empty file name. Give the node a file name.");
    }
    if (const wchar_t* Why = WhyNotFileName(FileName))
    {
        return Check.Error(StringUtilities::Printf(L"Invalid output file name, %s: %s. Choose another file name.",
                                                   FileName.c_str(), Why));
    }
    return std::nullopt;
}

std::optional<NodeErrorStatus> OutputDirectoryIsInAModule(FReadiness& Check)
{
    if (Check.Files().ModuleName.IsEmpty())
    {
        return Check.Error(StringUtilities::Printf(
            L"Invalid output directory, output directory is not in any module: %s. Choose a folder inside a code "
            L"module of the project, below the folder that holds the module's build rules (<Module>.build.cs).",
            Check.Settings.OutputDirectory.c_str()));
    }
    return std::nullopt;
}

// The files go where the folder leads once links are followed, inside the module, and never through a link.
std::optional<NodeErrorStatus> OutputStaysInItsModule(FReadiness& Check)
{
    if (std::wstring Why = OutputLocation::WhyNotWritable(Check.Files()); !Why.empty())
    {
        return Check.Error(std::move(Why));
    }
    return std::nullopt;
}

// The run adds the modules the generated code needs to the build rules of the output's module once its files are
// written: a rules file without the module's constructor, which it could not extend, is refused now. (What else
// would stop the edit is checked by the run once a crashed run's files are put back, before it writes any file.)
std::optional<NodeErrorStatus> BuildRulesCanTakeModules(FReadiness& Check)
{
    const OutputLocation::FOutputFiles& Files = Check.Files();
    if (Files.ModulePath.IsEmpty())
    {
        return std::nullopt;
    }
    const std::wstring Why = ModuleUtilities::WhyBuildRulesCannotTakeModules(Files.ModulePath, true);
    if (Why.empty())
    {
        return std::nullopt;
    }
    return Check.Error(StringUtilities::Printf(L"Invalid output directory, the build rules of module %s cannot take "
                                               L"the modules the generated code needs: %s: %s. Fix the build rules, "
                                               L"or choose a folder of another module.",
                                               *Files.ModuleName, *Files.ModulePath, Why.c_str()));
}

// The type name is written into the generated code as it is: it must be a C++ identifier.
std::optional<NodeErrorStatus> TypeNameIsAnIdentifier(FReadiness& Check)
{
    if (Check.Settings.TypeName.empty())
    {
        return Check.Error(L"Invalid type name, empty type name. Give the node a type name.");
    }
    if (const wchar_t* Why = WhyNotCppIdentifier(Check.TypeString))
    {
        return Check.Error(StringUtilities::Printf(L"Invalid type name, %s is not a C++ identifier: %s. Choose "
                                                   L"another type name.",
                                                   Check.TypeString.c_str(), Why));
    }
    return std::nullopt;
}

// Merged into the class an earlier run generated: that class exists already, and so must its files. Such a node is
// ready without asking the host.
std::optional<NodeErrorStatus> MergeTargetFilesExist(FReadiness& Check)
{
    const DependencyNode& Node = Check.Node;
    if (!Check.Settings.ParentIsQuorifiedClass || !Node.IsRequorify)
    {
        return std::nullopt;
    }
    const QRFY_FString& HeaderPath = Check.Files().HeaderPath;
    if (HeaderPath.GetData() != Node.NativeHeaderPath || !Node.Engine->FileExists(Node.NativeHeaderPath))
    {
        return Check.Error(StringUtilities::Printf(
            L"Cannot merge into the native parent class: its header file was not found at %s. Put the class's header "
            L"back there, then choose the asset to quorify again.",
            *HeaderPath));
    }
    if (Node.NativeSourcePath.empty() || !Node.Engine->FileExists(Node.NativeSourcePath))
    {
        return Check.Error(StringUtilities::Printf(
            L"Cannot merge into the native parent class: no source file was found for its header %s. Put the "
            L"class's source file back in its module, then choose the asset to quorify again.",
            *HeaderPath));
    }
    return NodeErrorStatus::Ready;
}

// An existing header is merged into together with its source. Without a source to read, only a header an earlier
// run generated is made anew: any other may be a file the user wrote, and it is never replaced.
std::optional<NodeErrorStatus> ExistingHeaderCanBeMergedInto(FReadiness& Check)
{
    IQCW_OstrelEngine& Engine = *Check.Node.Engine;
    const OutputLocation::FOutputFiles& Files = Check.Files();
    if (!Engine.FileExists(Files.HeaderPath.GetData()))
    {
        return std::nullopt;
    }
    std::wstring Header;
    std::wstring Source;
    if (!Engine.LoadFileToString(Header, Files.HeaderPath.GetData()))
    {
        return Check.Error(StringUtilities::Printf(
            L"Invalid output file name, %s: the existing header %s cannot be read to merge into. Make it readable, or "
            L"choose another file name.",
            Check.Settings.OutputFileName.c_str(), *Files.HeaderPath));
    }
    if (!Engine.LoadFileToString(Source, Files.SourcePath.GetData()) && !HoldsQuorifiedDeclaration(Header))
    {
        return Check.Error(StringUtilities::Printf(
            L"Invalid output file name, %s: the existing header %s was not generated by Quorify, and it cannot be "
            L"merged into as its source file %s cannot be read. Make the source file readable, or choose another "
            L"file name.",
            Check.Settings.OutputFileName.c_str(), *Files.HeaderPath, *Files.SourcePath));
    }
    return std::nullopt;
}

// The host accepts a new class of that name at that place; when it does not, it writes its reason.
std::optional<NodeErrorStatus> HostAcceptsTheClass(FReadiness& Check)
{
    if (!Check.Node.Engine->ValidateNewClassPath(Check.TypeString, Check.Settings, Check.Settings.StatusMessage))
    {
        return NodeErrorStatus::Error;
    }
    return std::nullopt;
}

// Names the host need not know as classes: the engine's structs, templates and macros.
std::optional<NodeErrorStatus> EngineDoesNotDeclareTheName(FReadiness& Check)
{
    if (IsEngineDeclaredName(Check.TypeString))
    {
        return Check.Error(StringUtilities::Printf(L"Invalid type name, %s is declared by the engine already. Choose "
                                                   L"another type name.",
                                                   Check.TypeString.c_str()));
    }
    return std::nullopt;
}

// The checks in their order: the first that decides ends the update; a node that passes them all is ready.
constexpr FReadinessCheck ReadinessChecks[] = {
    &AssetIsLoaded,
    &HeaderHoldsNoDependency,
    &BlueprintCompilesAndIsConcrete,
    &ContextHasNoConversionError,
    &AssetIsInTheGameContent,
    &TypeNameIsUnique,
    &MemberNamesAreUnique,
    &OutputDirectoryExists,
    &OutputFileNameIsValid,
    &OutputDirectoryIsInAModule,
    &OutputStaysInItsModule,
    &BuildRulesCanTakeModules,
    &TypeNameIsAnIdentifier,
    &MergeTargetFilesExist,
    &ExistingHeaderCanBeMergedInto,
    &HostAcceptsTheClass,
    &EngineDoesNotDeclareTheName,
};
} // namespace

NodeErrorStatus DependencyNode::UpdateReadyState()
{
    ConversionSettings.StatusMessage.clear();
    FReadiness Check(*this);
    for (const FReadinessCheck Each : ReadinessChecks)
    {
        if (const std::optional<NodeErrorStatus> Decided = Each(Check))
        {
            return SetReadyForOutput(*Decided);
        }
    }
    return SetReadyForOutput(NodeErrorStatus::Ready);
}
} // namespace Quorify
