#pragma once

// Engine services and the progress display.

#include "Host/QCW_Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
// The editor's service interface. The editor module implements it and hands it to QC::CreateCoreInstance; the core
// keeps a shared handle to it for its whole life.
class IQCW_OstrelEngine
{
public:
    virtual ~IQCW_OstrelEngine() = default;

    // Visitor of a directory listing: the entry's path and whether it is a folder; false stops the listing.
    using FDirectoryVisitor = std::function<bool(const std::wstring& Path, bool bIsDirectory)>;

    // 0 for equal texts, larger for less alike ones.
    virtual int32_t GetStringDistance(const std::wstring& First, const std::wstring& Second) = 0;
    virtual void CopyComponentPropertyValue(std::shared_ptr<IQCW_UObject> From, std::shared_ptr<IQCW_UObject> To,
                                            std::shared_ptr<const IQCW_FProperty> Property) = 0;
    // The property of the class that holds the component.
    virtual std::shared_ptr<IQCW_FProperty> FindComponentProperty(
        std::shared_ptr<const IQCW_UClass> Class, std::shared_ptr<const IQCW_UActorComponent> Component) = 0;
    virtual std::shared_ptr<IQCW_UObject> GetReparentData(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void BlueprintRefreshBegin(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual bool IsBlueprintClassRefreshNeeded(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual std::shared_ptr<IQCW_UActorComponent> FindComponentTemplate(std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                                                        const std::wstring& ComponentName) = 0;
    virtual std::shared_ptr<IQCW_UActorComponent> FindComponentTemplateFor(std::shared_ptr<IQCW_USCS_Node> Node,
                                                                           std::shared_ptr<IQCW_UClass> Class) = 0;
    virtual std::shared_ptr<IQCW_USCS_Node> GetRootComponentNode(
        std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript) = 0;
    virtual std::shared_ptr<IQCW_USCS_Node> AddComponentNode(
        std::shared_ptr<IQCW_USimpleConstructionScript> ConstructionScript,
        std::shared_ptr<IQCW_UClass> ComponentClass, const std::wstring& VariableName) = 0;
    virtual void FinalizeTouchedAsset(std::shared_ptr<IQCW_UObject> Asset) = 0;
    virtual void ExecuteConsoleCommand(const std::wstring& Command) = 0;
    virtual std::shared_ptr<IQCW_UProjectSettings> GetProjectSettingsObject() = 0;
    virtual void AttachComponentNode(std::shared_ptr<IQCW_USCS_Node> Node,
                                     std::shared_ptr<IQCW_USCS_Node> Parent) = 0;
    // True: an object reference of that class gets no initialiser.
    virtual bool IsPropertyDefaultSupported(std::shared_ptr<const IQCW_UClass> Class) = 0;
    virtual bool IsFieldConvertible(std::shared_ptr<const IQCW_UClass> Class) = 0;
    // The members in the host's order.
    virtual std::vector<std::shared_ptr<IQCW_FProperty>> GetProperties(std::shared_ptr<const IQCW_UStruct> Struct,
                                                                       int32_t Flags) = 0;
    virtual std::vector<std::shared_ptr<IQCW_UFunction>> GetFunctions(std::shared_ptr<const IQCW_UStruct> Struct,
                                                                      int32_t Flags) = 0;
    virtual std::vector<std::shared_ptr<IQCW_UDataTable>> GetRowStructDataTables(
        std::shared_ptr<const IQCW_UScriptStruct> RowStruct) = 0;
    virtual bool GenerateProjectFiles(const std::wstring& RootDir, const std::wstring& ProjectFilePath) = 0;
    // The assets that refer to the package. An asset whose package is not loaded is listed as that package, which
    // holds none of its objects until LoadPackage loads it.
    virtual void GetAssetReferencers(const std::wstring& PackagePath,
                                     QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutReferencers) = 0;
    // The package of that path with its objects in memory: one that is not loaded is loaded, its objects read from
    // what was saved of it. Empty when there is no such package.
    virtual std::shared_ptr<IQCW_UPackage> LoadPackage(const std::wstring& PackagePath) = 0;
    // With true it returns when the scan is done.
    virtual void SearchAllAssets(bool bSynchronous) = 0;
    virtual std::shared_ptr<IQCW_UBlueprint> FindBlueprintObject(const std::wstring& PathName) = 0;
    // True when the Blueprint has child Blueprints.
    virtual bool GetChildNodes(std::shared_ptr<IQCW_UBlueprint> Blueprint,
                               QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>>& OutChildren) = 0;
    virtual bool CanReplaceAsset(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void BlueprintRefreshFinal1(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void BlueprintRefreshFinal2(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void BlueprintRefreshFinal3(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void RefreshBlueprintNodes(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void MarkBlueprintModified(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void ApplyComponentProperty(std::shared_ptr<IQCW_UObject> Component,
                                        std::shared_ptr<const IQCW_FProperty> Property,
                                        const std::wstring& ValueText) = 0;
    // The value as engine text.
    virtual void ExportPropertyValueText(std::shared_ptr<const IQCW_FProperty> Property,
                                         std::shared_ptr<const IQCW_UObject> Container, std::wstring& InOutValue) = 0;
    virtual void ReconstructBlueprintNodes(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void ReplaceGraphNode(std::shared_ptr<IQCW_UEdGraphNode> OldNode,
                                  std::shared_ptr<IQCW_UEdGraphNode> NewNode) = 0;
    virtual void RefreshBlueprintMember(std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                        const std::wstring& MemberName) = 0;
    virtual std::wstring GetObjectPathName(std::shared_ptr<const IQCW_UObject> Object) = 0;
    virtual void BlueprintRefreshFinal4(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void BlueprintRefreshFinal5(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    // The rows of a CSV text, each a list of cells.
    virtual std::vector<std::vector<std::wstring>> GetDataTableRows(const std::wstring& CsvText) = 0;
    // False: not written.
    virtual bool SaveStringToFile(const std::wstring& Content, const std::wstring& Path) = 0;
    virtual bool LoadFileToString(std::wstring& OutText, const std::wstring& Path) = 0;
    // The file's size in bytes and the time it was last written (nanoseconds on the file system's clock); false, with
    // neither set, when no file is at Path.
    virtual bool GetFileStamp(const std::wstring& Path, int64_t& OutSize, int64_t& OutModifiedTime) = 0;
    // Creates an event node in the graph.
    virtual std::shared_ptr<IQCW_GraphNodeCreator> CreateReplacementNode(std::shared_ptr<IQCW_UEdGraph> Graph) = 0;
    // Creates a create-delegate node in the graph.
    virtual std::shared_ptr<IQCW_GraphNodeCreator> CreateAddDelegateNode(std::shared_ptr<IQCW_UEdGraph> Graph) = 0;
    // Empty when absent.
    virtual std::shared_ptr<IQCW_FObjectProperty> FindObjectProperty(std::shared_ptr<const IQCW_UClass> Class,
                                                                     const std::wstring& PropertyName) = 0;
    virtual std::wstring FormatPinDefault(std::shared_ptr<const IQCW_UEdGraphPin> Pin) = 0;
    virtual void CompileBlueprint(std::shared_ptr<IQCW_UBlueprint> Blueprint, uint32_t Options) = 0;
    virtual void BlueprintRefreshPrepare(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    // The name after the host's redirects.
    virtual std::wstring GetRedirectedName(const std::wstring& Name, int32_t Flags) = 0;
    virtual bool TryGetSoftObjectPath(const std::wstring& ConfigName) = 0;
    virtual bool StartLiveCodingCompile() = 0;
    // True for a finished, successful compile.
    virtual bool WaitForLiveCodingCompile() = 0;
    // Checks out files under source control, marks the others for adding.
    virtual void CheckOutOrAddFiles(const std::vector<std::wstring>& Paths) = 0;
    // Size is never 0.
    virtual void* Malloc(uint64_t Size, uint32_t Alignment = 16) = 0;
    virtual void Free(void* Block) = 0;
    virtual void* Realloc(void* Block, uint64_t Size, uint32_t Alignment = 16) = 0;
    virtual std::wstring GetModuleFilename(const std::wstring& ModuleName) = 0;
    // All classes.
    virtual std::vector<std::shared_ptr<IQCW_UClass>> GetAllBlueprintAssets(int32_t Flags, bool bRecursive) = 0;
    // All enums.
    virtual std::vector<std::shared_ptr<IQCW_UEnum>> GetAllUserDefinedEnumAssets(int32_t Flags, bool bRecursive) = 0;
    // All structs.
    virtual std::vector<std::shared_ptr<IQCW_UScriptStruct>> GetAllUserDefinedStructAssets(int32_t Flags,
                                                                                           bool bRecursive) = 0;
    virtual bool FileExists(const std::wstring& Path) = 0;
    virtual std::wstring ConvertRelativePathToFull(const std::wstring& Path) = 0;
    // Ends with a separator.
    virtual std::wstring GetProjectSourceDir() = 0;
    // Without the last extension.
    virtual std::wstring GetBaseFilename(const std::wstring& Path, bool bRemovePath) = 0;
    // Empty when the last component has none.
    virtual std::wstring GetExtension(const std::wstring& Path) = 0;
    // The part before the last component.
    virtual std::wstring GetPath(const std::wstring& Path) = 0;
    virtual std::wstring GetProjectFilePath() = 0;
    virtual std::wstring GetProjectStorageDir() = 0;
    // In place.
    virtual bool MakePathRelativeTo(std::wstring* InOutPath, const std::wstring& RelativeTo) = 0;
    // In place.
    virtual void NormalizeDirectoryName(std::wstring* InOutPath) = 0;
    // In place.
    virtual void NormalizeFilename(std::wstring* InOutPath) = 0;
    virtual std::wstring GetRootDir() = 0;
    virtual bool DirectoryExists(const std::wstring& Path) = 0;
    virtual bool DoesFileExist(const std::wstring& Path) = 0;
    // One level.
    virtual bool IterateDirectory(const std::wstring& Directory, const FDirectoryVisitor& Visitor) = 0;
    virtual bool IterateDirectoryRecursively(const std::wstring& Directory, const FDirectoryVisitor& Visitor) = 0;
    virtual bool SetReadOnly(const std::wstring& Path, bool bReadOnly) = 0;
    virtual bool FindModulePath(const std::wstring& ModuleName, std::wstring& OutDirectory) = 0;
    // A progress display of that many steps.
    virtual std::shared_ptr<IQCW_ProgressTask> CreateProgressTask(int32_t Steps, const std::wstring& Message,
                                                                  bool bShowDialog) = 0;
    // "/Script/", the module name, a dot and the type name.
    virtual std::wstring GetPackageName(std::shared_ptr<const IQCW_UObject> Type) = 0;
    virtual std::shared_ptr<IQCW_UPackage> GetTransientPackage() = 0;
    // False for an object that must not be touched.
    virtual bool IsValid(std::shared_ptr<const IQCW_UObject> Object) = 0;
    // Category 1; level 2 error, 3 warning, 4 success, 5 routine.
    virtual void Log(int32_t Category, int32_t Level, const std::wstring& Message, const std::wstring& SourceFile,
                     int32_t Line) = 0;
    // Class may be empty.
    virtual std::shared_ptr<IQCW_UObject> LoadObject(std::shared_ptr<const IQCW_UClass> Class,
                                                     const std::wstring& Name) = 0;
    // The enum of that path name, or empty; ExactClass 1 accepts an enum object only.
    virtual std::shared_ptr<IQCW_UEnum> FindEnum(std::shared_ptr<IQCW_UObject> Outer, const std::wstring& PathName,
                                                 int32_t ExactClass) = 0;
    virtual std::wstring MakeUniqueObjectName(std::shared_ptr<IQCW_UObject> Outer,
                                              std::shared_ptr<const IQCW_UClass> Class,
                                              const std::wstring& BaseName) = 0;
    virtual std::shared_ptr<IQCW_UObject> NewObject(std::shared_ptr<IQCW_UObject> Outer,
                                                    std::shared_ptr<IQCW_UClass> Class, const std::wstring& Name,
                                                    int32_t Flags) = 0;
    virtual std::shared_ptr<IQCW_UClass> CreateRefreshedClass(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void ConsolidateObjects(std::shared_ptr<IQCW_UObject> Target,
                                    const std::vector<std::shared_ptr<IQCW_UObject>>& Objects,
                                    bool bShowDeleteConfirmation) = 0;
    virtual bool ValidateNewClassPath(const std::wstring& TypeText, const FConversionSettings& Settings,
                                      std::wstring& OutReason) = 0;
    virtual void ReplaceObjectReferences(std::shared_ptr<IQCW_UObject> OldObject,
                                         std::shared_ptr<IQCW_UObject> NewObject) = 0;
    // For each pair (old object, new object): what ReplaceObjectReferences and then ConsolidateObjects (the new object,
    // the old one alone, no confirmation) do, for every pair in one pass over the editor's objects. Every reference to
    // an old object leads to its new one, and the old objects are destroyed.
    virtual void ReplaceAndConsolidateObjects(
        const std::vector<std::pair<std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>>>& Pairs) = 0;
    virtual FMetaDataMap GetMetaDataMap(std::shared_ptr<const IQCW_UObject> Object) = 0;
    // "None" when the key needs no change.
    virtual std::wstring NormalizeMetaDataKey(const std::wstring& Key) = 0;
    virtual void RemoveGraphNode(std::shared_ptr<IQCW_UEdGraphNode> Node) = 0;
    virtual void SetParentComponent(std::shared_ptr<IQCW_USCS_Node> Node, std::shared_ptr<IQCW_USCS_Node> Parent) = 0;
    virtual std::shared_ptr<IQCW_UWorld> CreateWorld(int32_t WorldType, bool bInformEngine, const std::wstring& Name,
                                                     std::shared_ptr<IQCW_UPackage> Package, bool bAddToRoot,
                                                     int32_t FeatureLevel) = 0;
    virtual std::shared_ptr<IQCW_UClass> GetWorldClass() = 0;
    // Category 0 question, 1 error notice; buttons 1 yes/no, 0 OK; 1 = yes.
    virtual int32_t ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                                      const std::wstring& Title) = 0;
    virtual void MarkDataTableModified(std::shared_ptr<IQCW_UDataTable> Table) = 0;
    // A shared handle to this engine wrapper.
    virtual std::shared_ptr<IQCW_OstrelEngine> GetSharedEngine() = 0;
    // True: the Blueprint may have a construction script.
    virtual bool CanHaveConstructionScript(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual std::shared_ptr<IQCW_USimpleConstructionScript> CreateConstructionScript(
        std::shared_ptr<IQCW_UClass> GeneratedClass, const std::wstring& Name) = 0;
    // Removes the Blueprint's nodes of that variable.
    virtual void RemoveVariableNodes(std::shared_ptr<IQCW_UBlueprint> Blueprint, const std::wstring& VariableName) = 0;
    // Removes the Blueprint's variable of that name: its property leaves the generated class, with the values objects
    // held in it, and the nodes that name it name a member that no longer resolves.
    virtual void RemoveMemberVariable(std::shared_ptr<IQCW_UBlueprint> Blueprint, const std::wstring& VariableName) = 0;
    // The user construction script graph, or empty.
    virtual std::shared_ptr<IQCW_UEdGraph> FindUserConstructionScript(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    // Handles of the roots of the object's subobject tree.
    virtual void GatherSubobjectData(std::shared_ptr<IQCW_UObject> Object,
                                     QRFY_TArray<std::shared_ptr<IQCW_FSubobjectDataHandle>>& OutHandles) = 0;
    // The key of the component a construction-script node creates.
    virtual void MakeComponentKeyFromSCSNode(std::shared_ptr<IQCW_FComponentKey>& OutKey,
                                             std::shared_ptr<IQCW_USCS_Node> Node) = 0;
    // The key of the component an add-component node adds in that Blueprint.
    virtual void MakeComponentKeyFromUCSNode(std::shared_ptr<IQCW_FComponentKey>& OutKey,
                                             std::shared_ptr<IQCW_UBlueprint> Blueprint,
                                             std::shared_ptr<IQCW_UK2Node_AddComponent> Node) = 0;
    // The actor's component that corresponds to the component, or empty.
    virtual void FindMatchingComponent(std::shared_ptr<IQCW_UActorComponent>& OutComponent,
                                       std::shared_ptr<IQCW_UActorComponent> Component,
                                       std::shared_ptr<IQCW_AActor> Actor) = 0;
    virtual void NotifyBlueprintDefaultsChanged(std::shared_ptr<IQCW_UBlueprint> Blueprint) = 0;
    virtual void RenameGraph(std::shared_ptr<IQCW_UEdGraph> Graph, const std::wstring& NewName) = 0;
    // A text that makes an object name unique when appended to it.
    virtual std::wstring GetUniqueNameSuffix() = 0;
    // The classes derived from the class; with bRecursive, at every depth.
    virtual void GetDerivedClasses(std::shared_ptr<IQCW_UClass> Class,
                                   QRFY_TArray<std::shared_ptr<IQCW_UClass>>& OutClasses, bool bRecursive) = 0;
    // The object of that name inside the outer, or empty; Flags from ObjectSearchFlags.
    virtual std::shared_ptr<IQCW_UObject> FindObjectByName(std::shared_ptr<IQCW_UObject> Outer, int32_t Flags,
                                                           const std::wstring& Name) = 0;
    // The Blueprint stops implementing the interface of that path name; its graphs may then hold new event nodes.
    virtual void RemoveImplementedInterface(std::shared_ptr<IQCW_UObject> Blueprint,
                                            const std::wstring& InterfacePathName, bool bPreserveFunctions) = 0;
    // Gives the subobject entry behind the handle that class.
    virtual void ChangeSubobjectClass(std::shared_ptr<IQCW_FSubobjectDataHandle> Handle,
                                      std::shared_ptr<IQCW_UClass> Class) = 0;
    // The file a save of the package writes, as a full path: the file it was loaded from or last saved to, else the
    // one its first save makes. Empty for a package that has no file (a script or the transient package).
    virtual std::wstring GetPackageFilename(std::shared_ptr<const IQCW_UObject> Package) = 0;
};

// A progress display created by the engine.
class IQCW_ProgressTask
{
public:
    virtual ~IQCW_ProgressTask() = default;

    virtual void Initialize() = 0;
    // At the end and on every error path.
    virtual void Finish() = 0;
    virtual void MakeDialog(bool bShowCancelButton, bool bAllowInPIE) = 0;
    virtual void EnterProgressFrame(float ExpectedWork, const std::wstring& Text) = 0;
};
} // namespace Quorify
