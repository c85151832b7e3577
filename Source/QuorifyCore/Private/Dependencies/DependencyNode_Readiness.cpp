// Readiness of a dependency node: the checks the host runs before it lets the user convert.
#include "DependencyNode.h"

#include "Foundation/CppNames.h"
#include "Foundation/OutputLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Handles.h"
#include "Host/QCW_Objects.h"
#include "IConversionContextManager.h"
#include "QRFY_FString.h"
#include "Settings/QuorifyCoreSettings.h"
#include "StringUtilities.h"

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
} // namespace

NodeErrorStatus DependencyNode::SetError(std::wstring Message)
{
    ConversionSettings.StatusMessage = std::move(Message);
    return SetReadyForOutput(NodeErrorStatus::Error);
}

NodeErrorStatus DependencyNode::UpdateReadyState()
{
    FConversionSettings& Settings = ConversionSettings;
    Settings.StatusMessage.clear();
    const std::wstring TypeString = Settings.TypePrefix + Settings.TypeName;
    const auto ObjectName = [this] { return Object->GetName(); };

    // A stale asset that could not be reloaded (or the root of an empty tree) has nothing to check.
    if (!Object)
    {
        return SetError(L"The asset of this node could not be loaded.");
    }

    if (DependencyType != EDependencyType::UserDefinedEnum && ContextManager != nullptr)
    {
        const std::wstring HeaderPath = Settings.GetFullFilePath(false);
        if (const std::shared_ptr<IQCW_UObject> ConflictingDependency =
                ContextManager->FindConflictingDependency(HeaderPath, *Object))
        {
            return SetError(StringUtilities::Printf(L"Header file %s contains a conflicting dependency: %s",
                                                    HeaderPath.c_str(), ConflictingDependency->GetName().c_str()));
        }
    }

    const std::shared_ptr<IQCW_UBlueprint> Blueprint = BlueprintOf(*this);
    if (Blueprint)
    {
        if (Blueprint->GetStatus() == FailedCompileStatus)
        {
            return SetError(StringUtilities::Printf(
                L"Node, %s failed to compile. Exit the Quorify Graph and fix its errors before continuing.",
                ObjectName().c_str()));
        }
        if (Blueprint->GetGenerateAbstractClass())
        {
            return SetError(StringUtilities::Printf(L"Node, %s is abstract. Quorify does not accept abstract classes.",
                                                    ObjectName().c_str()));
        }
    }

    if (DependencyType == EDependencyType::Blueprint && ContextManager != nullptr)
    {
        std::wstring ParentError = ContextManager->GetConversionError(*Object);
        if (!ParentError.empty())
        {
            return SetError(std::move(ParentError));
        }
    }

    // A class node is located by its Blueprint; a native class, or a generated class without a Blueprint, is not.
    const std::shared_ptr<IQCW_UPackage> Package = DependencyType == EDependencyType::Class
                                                       ? (Blueprint ? Blueprint->GetPackage() : nullptr)
                                                       : Object->GetPackage();
    if (Package)
    {
        const std::wstring Path = Package->GetName();
        if (Path.starts_with(L"/Engine/"))
        {
            return SetError(StringUtilities::Printf(
                L"Asset, %s is in the engine's Content directory. Replace usages with asset's native parent or with "
                L"an asset in this project before continuing.",
                ObjectName().c_str()));
        }
        if (!Path.starts_with(L"/Game/"))
        {
            const std::wstring Name = ObjectName();
            Settings.StatusMessage = StringUtilities::Printf(L"Asset, %s is not in the game's Content directory. Are "
                                                             L"you sure you want to Quorify this?\n%s is in %s",
                                                             Name.c_str(), Name.c_str(), MountPointOf(Path).c_str());
            return SetReadyForOutput(NodeErrorStatus::Warning);
        }
    }

    std::vector<std::shared_ptr<DependencyNode>> ConflictingNodes;
    FindNodesWithConflictingTypeName(ConflictingNodes);
    if (!ConflictingNodes.empty())
    {
        std::vector<std::wstring> Names;
        for (const std::shared_ptr<DependencyNode>& ConflictingNode : ConflictingNodes)
        {
            // A node whose asset could not be reloaded has no object to name: it goes by its type name.
            const FConversionSettings& Other = ConflictingNode->ConversionSettings;
            Names.push_back(ConflictingNode->Object ? ConflictingNode->Object->GetName()
                                                    : Other.TypePrefix + Other.TypeName);
        }
        return SetError(StringUtilities::Printf(L"This node's type name conflicts with the following nodes: %s",
                                                StringUtilities::Join(Names, L", ").c_str()));
    }

    if (ContextManager != nullptr)
    {
        FMemberNameConflicts NameConflicts;
        if (ContextManager->FindMemberNameConflicts(*Object, TypeString, NameConflicts) != NodeErrorStatus::Ready)
        {
            const bool bIsEnum = IsA<IQCW_UUserDefinedEnum>(Object.get());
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
                    Noun = ContextManager->GetConflictingMemberTypeName(Kind, true);
                }
                ConflictErrors.push_back(StringUtilities::Printf(L"%s has a name conflict with one or more of its %s.",
                                                                 TypeString.c_str(), Noun.c_str()));
            }
            return SetError(StringUtilities::Join(ConflictErrors, L"\n"));
        }
    }

    if (Settings.OutputDirectory.empty())
    {
        return SetError(L"Invalid output directory, empty output directory");
    }
    if (!Engine->DirectoryExists(Settings.OutputDirectory))
    {
        return SetError(L"Invalid output directory, output directory doesn't exist");
    }
    if (Settings.OutputFileName.empty())
    {
        return SetError(L"Invalid output file name, empty file name");
    }
    if (const wchar_t* Why = WhyNotFileName(Settings.OutputFileName))
    {
        return SetError(StringUtilities::Printf(L"Invalid output file name, %s: %s", Settings.OutputFileName.c_str(), Why));
    }
    if (!Settings.IsDirectoryInAnyModule())
    {
        return SetError(L"Invalid output directory, output directory is not in any module");
    }
    // The files go where the folder leads once links are followed, and never through a link.
    QRFY_FString HeaderPath;
    QRFY_FString SourcePath;
    OutputLocation::MakeFilePaths(QRFY_FString(Settings.OutputDirectory) / QRFY_FString(Settings.OutputFileName),
                                  HeaderPath, SourcePath);
    if (IsRequorify && !NativeSourcePath.empty() && HeaderPath.GetData() == NativeHeaderPath)
    {
        SourcePath = QRFY_FString(NativeSourcePath);
    }
    if (std::wstring Why = OutputLocation::WhyNotWritable(Settings.OutputDirectory, HeaderPath.GetData(),
                                                          SourcePath.GetData());
        !Why.empty())
    {
        return SetError(std::move(Why));
    }
    if (Settings.TypeName.empty())
    {
        return SetError(L"Invalid type name, empty type name");
    }
    // The type name is written into the generated code as it is: it must be a C++ identifier.
    if (const wchar_t* Why = WhyNotCppIdentifier(TypeString))
    {
        return SetError(
            StringUtilities::Printf(L"Invalid type name, %s is not a C++ identifier: %s", TypeString.c_str(), Why));
    }

    if (Settings.ParentIsQuorifiedClass && IsRequorify)
    {
        // Merged into the class an earlier run generated: that class exists already, and so must its files.
        if (HeaderPath.GetData() != NativeHeaderPath || !Engine->FileExists(NativeHeaderPath))
        {
            return SetError(StringUtilities::Printf(
                L"Cannot merge into the native parent class: its header file was not found at %s", *HeaderPath));
        }
        if (NativeSourcePath.empty() || !Engine->FileExists(NativeSourcePath))
        {
            return SetError(StringUtilities::Printf(
                L"Cannot merge into the native parent class: no source file was found for its header %s",
                *HeaderPath));
        }
        return SetReadyForOutput(NodeErrorStatus::Ready);
    }
    // An existing header is merged into together with its source. Without a source to read, only a header an earlier
    // run generated is made anew: any other may be a file the user wrote, and it is never replaced.
    if (Engine->FileExists(HeaderPath.GetData()))
    {
        std::wstring Header;
        std::wstring Source;
        if (!Engine->LoadFileToString(Header, HeaderPath.GetData()))
        {
            return SetError(StringUtilities::Printf(
                L"Invalid output file name, %s: the existing header %s cannot be read to merge into",
                Settings.OutputFileName.c_str(), *HeaderPath));
        }
        if (!Engine->LoadFileToString(Source, SourcePath.GetData()) && !HoldsQuorifiedDeclaration(Header))
        {
            return SetError(StringUtilities::Printf(
                L"Invalid output file name, %s: the existing header %s was not generated by Quorify, and it cannot be "
                L"merged into as its source file %s cannot be read",
                Settings.OutputFileName.c_str(), *HeaderPath, *SourcePath));
        }
    }
    if (!Engine->ValidateNewClassPath(TypeString, Settings, Settings.StatusMessage))
    {
        return SetReadyForOutput(NodeErrorStatus::Error);
    }
    // Names the host need not know as classes: the engine's structs, templates and macros.
    if (IsEngineDeclaredName(TypeString))
    {
        return SetError(
            StringUtilities::Printf(L"Invalid type name, %s is declared by the engine already", TypeString.c_str()));
    }
    return SetReadyForOutput(NodeErrorStatus::Ready);
}
} // namespace Quorify
