#pragma once

#include "StandInHost/HeapCount.h"
#include "StandInHost/Recorders.h"

#include "StandInHost/Defaults/DefaultEngine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace StandIn
{
class Scenario;

// Calls the stand-in's allocator has seen. Blocks come from posix_memalign and are released
// with free, so the allocator accepts any malloc block, also ones it did not hand out.
struct AllocatorCounters
{
    std::atomic<uint64_t> MallocCalls{0};
    std::atomic<uint64_t> FreeCalls{0};
    std::atomic<uint64_t> ReallocCalls{0};
    std::atomic<uint64_t> LastMallocSize{0};
    std::atomic<uint32_t> LastMallocAlignment{0};
    std::atomic<uint32_t> MinMallocAlignment{UINT32_MAX};
    // When set, FreeCalls of exactly this block are counted in TrackedFreeCalls.
    std::atomic<void*> TrackedBlock{nullptr};
    std::atomic<uint64_t> TrackedFreeCalls{0};
    // While non-zero, each Malloc of at least FailingMallocMinimumSize bytes fails (returns
    // null) and counts it down.
    std::atomic<uint64_t> FailingMallocs{0};
    std::atomic<uint64_t> FailingMallocMinimumSize{0};
    // The bytes the allocator holds for its callers, counted once started (a benchmark reads the core's heap here).
    HeapCount Heap;
};

// The process-lifetime engine given to the module. It forwards host work to the current
// Scenario (one per test); without one it records nothing and answers defaults. Operations it
// does not model answer NotModeled (DefaultEngine).
class Engine final : public DefaultEngine
{
public:
    static Engine& Get();

    AllocatorCounters& Counters() { return Allocator; }
    Scenario* CurrentScenario() const { return Current; }
    void SetScenario(Scenario* InScenario) { Current = InScenario; }

    // Paths, with the editor's path-function semantics (StandInEngine_Paths.cpp).
    std::wstring GetBaseFilename(const std::wstring& Path, bool bRemovePath) override;
    std::wstring GetExtension(const std::wstring& Path) override;
    std::wstring GetPath(const std::wstring& Path) override;
    void NormalizeDirectoryName(std::wstring* InOutPath) override;
    std::wstring ConvertRelativePathToFull(const std::wstring& Path) override;
    bool MakePathRelativeTo(std::wstring* InOutPath, const std::wstring& RelativeTo) override;
    std::wstring GetProjectSourceDir() override;
    bool FindModulePath(const std::wstring& ModuleName, std::wstring& OutDirectory) override;
    std::wstring GetPackageName(std::shared_ptr<const Quorify::IQCW_UObject> Type) override;
    // Files, folders and source control on the real disk (StandInEngine_FileSystem.cpp).
    bool FileExists(const std::wstring& Path) override;
    bool DirectoryExists(const std::wstring& Path) override;
    bool IterateDirectory(const std::wstring& Directory, const FDirectoryVisitor& Visitor) override;
    bool IterateDirectoryRecursively(const std::wstring& Directory, const FDirectoryVisitor& Visitor) override;
    bool LoadFileToString(std::wstring& OutText, const std::wstring& Path) override;
    bool GetFileStamp(const std::wstring& Path, int64_t& OutSize, int64_t& OutModifiedTime) override;
    bool SaveStringToFile(const std::wstring& Content, const std::wstring& Path) override;
    void CheckOutOrAddFiles(const std::vector<std::wstring>& Paths) override;

    void* Malloc(uint64_t Size, uint32_t Alignment) override;
    void Free(void* Block) override;
    void* Realloc(void* Block, uint64_t Size, uint32_t Alignment) override;
    void Log(int32_t Category, int32_t Level, const std::wstring& Message, const std::wstring& SourceFile,
             int32_t Line) override;
    int32_t ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                              const std::wstring& Title) override;
    std::shared_ptr<Quorify::IQCW_ProgressTask> CreateProgressTask(int32_t Steps, const std::wstring& Message,
                                                                   bool bShowDialog) override;
    std::shared_ptr<Quorify::IQCW_OstrelEngine> GetSharedEngine() override;

    // Metadata (StandInEngine_MetaData.cpp).
    Quorify::FMetaDataMap GetMetaDataMap(std::shared_ptr<const Quorify::IQCW_UObject> Object) override;
    std::wstring NormalizeMetaDataKey(const std::wstring& Key) override;

    // Members, class defaults and property values (StandInEngine_Properties.cpp).
    bool IsPropertyDefaultSupported(std::shared_ptr<const Quorify::IQCW_UClass> Class) override;
    std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> GetProperties(
        std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t Flags) override;
    void ExportPropertyValueText(std::shared_ptr<const Quorify::IQCW_FProperty> Property,
                                 std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                 std::wstring& InOutValue) override;

    // Widgets (StandInEngine_Widgets.cpp).
    bool IsFieldConvertible(std::shared_ptr<const Quorify::IQCW_UClass> Class) override;

    // Objects and new classes (StandInEngine_Objects.cpp).
    std::shared_ptr<Quorify::IQCW_UObject> LoadObject(std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                                      const std::wstring& Name) override;
    // Native enums by their path name ("/Script/<Module>.<Name>"); empty for any other object.
    std::shared_ptr<Quorify::IQCW_UEnum> FindEnum(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                  const std::wstring& PathName, int32_t ExactClass) override;
    bool ValidateNewClassPath(const std::wstring& TypeText, const Quorify::FConversionSettings& Settings,
                              std::wstring& OutReason) override;

    // Blueprint classes (StandInEngine_Blueprints.cpp).
    std::shared_ptr<Quorify::IQCW_FObjectProperty> FindObjectProperty(std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                                                      const std::wstring& PropertyName) override;

    // Paths and folders (StandInEngine_Files.cpp).
    std::wstring GetProjectStorageDir() override;
    void NormalizeFilename(std::wstring* InOutPath) override;

    // Editor work of a conversion run (StandInEngine_Editor.cpp).
    std::wstring GetModuleFilename(const std::wstring& ModuleName) override;
    std::wstring GetRootDir() override;
    std::wstring GetProjectFilePath() override;
    bool GenerateProjectFiles(const std::wstring& RootDir, const std::wstring& ProjectFilePath) override;
    bool StartLiveCodingCompile() override;
    bool WaitForLiveCodingCompile() override;
    void ExecuteConsoleCommand(const std::wstring& Command) override;
    void CompileBlueprint(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, uint32_t Options) override;
    void SearchAllAssets(bool bSynchronous) override;
    void FinalizeTouchedAsset(std::shared_ptr<Quorify::IQCW_UObject> Asset) override;
    // Every class, enum and struct of the scenario (native and assets), in creation order.
    std::vector<std::shared_ptr<Quorify::IQCW_UClass>> GetAllBlueprintAssets(int32_t Flags, bool bRecursive) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEnum>> GetAllUserDefinedEnumAssets(int32_t Flags,
                                                                                  bool bRecursive) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UScriptStruct>> GetAllUserDefinedStructAssets(int32_t Flags,
                                                                                            bool bRecursive) override;
    // A class's own functions in declaration order.
    std::vector<std::shared_ptr<Quorify::IQCW_UFunction>> GetFunctions(std::shared_ptr<const Quorify::IQCW_UStruct> Struct,
                                                                       int32_t Flags) override;
    void GetAssetReferencers(const std::wstring& PackagePath,
                             Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutReferencers) override;
    // A level package that is not loaded is read from its saved file (Editor/PackageFiles.h).
    std::shared_ptr<Quorify::IQCW_UPackage> LoadPackage(const std::wstring& PackagePath) override;
    std::wstring GetPackageFilename(std::shared_ptr<const Quorify::IQCW_UObject> Package) override;
    std::shared_ptr<Quorify::IQCW_UProjectSettings> GetProjectSettingsObject() override;
    // On the real disk.
    bool SetReadOnly(const std::wstring& Path, bool bReadOnly) override;
    bool DoesFileExist(const std::wstring& Path) override;

    // Object validity, names and child Blueprints (those built on a Blueprint's generated class) for graph editing
    // (Editor/StandInEngine_Editor.cpp).
    bool IsValid(std::shared_ptr<const Quorify::IQCW_UObject> Object) override;
    int32_t GetStringDistance(const std::wstring& First, const std::wstring& Second) override;
    bool GetChildNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                       Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UBlueprint>>& OutChildren) override;
    std::wstring GetRedirectedName(const std::wstring& Name, int32_t Flags) override;
    // Blueprint refreshes; each is logged (Editor/StandInEngine_Refresh.cpp).
    void BlueprintRefreshBegin(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshPrepare(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal1(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal2(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal3(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal4(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal5(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void ReconstructBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // Creators of one new node in a graph: an event node, a create-delegate node
    // (Editor/StandInEngine_NodeCreation.cpp).
    std::shared_ptr<Quorify::IQCW_GraphNodeCreator> CreateReplacementNode(
        std::shared_ptr<Quorify::IQCW_UEdGraph> Graph) override;
    std::shared_ptr<Quorify::IQCW_GraphNodeCreator> CreateAddDelegateNode(
        std::shared_ptr<Quorify::IQCW_UEdGraph> Graph) override;
    void RefreshBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // The graph takes the new name (a function graph names its function).
    void RenameGraph(std::shared_ptr<Quorify::IQCW_UEdGraph> Graph, const std::wstring& NewName) override;
    void MarkBlueprintModified(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    bool CanHaveConstructionScript(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> CreateConstructionScript(
        std::shared_ptr<Quorify::IQCW_UClass> GeneratedClass, const std::wstring& Name) override;
    void RemoveVariableNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                             const std::wstring& VariableName) override;
    void RemoveMemberVariable(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                              const std::wstring& VariableName) override;
    std::shared_ptr<Quorify::IQCW_UEdGraph> FindUserConstructionScript(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // Subobject trees and property copies of instances (Editor/StandInEngine_Instances.cpp).
    void GatherSubobjectData(std::shared_ptr<Quorify::IQCW_UObject> Object,
                             Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FSubobjectDataHandle>>& OutHandles) override;
    void CopyComponentPropertyValue(std::shared_ptr<Quorify::IQCW_UObject> From, std::shared_ptr<Quorify::IQCW_UObject> To,
                                    std::shared_ptr<const Quorify::IQCW_FProperty> Property) override;
    // Component templates and their overrides in child Blueprints (Editor/ComponentTemplates.cpp).
    void MakeComponentKeyFromSCSNode(std::shared_ptr<Quorify::IQCW_FComponentKey>& OutKey,
                                     std::shared_ptr<Quorify::IQCW_USCS_Node> Node) override;
    void MakeComponentKeyFromUCSNode(std::shared_ptr<Quorify::IQCW_FComponentKey>& OutKey,
                                     std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                                     std::shared_ptr<Quorify::IQCW_UK2Node_AddComponent> Node) override;
    void FindMatchingComponent(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutComponent,
                               std::shared_ptr<Quorify::IQCW_UActorComponent> Component,
                               std::shared_ptr<Quorify::IQCW_AActor> Actor) override;
    void NotifyBlueprintDefaultsChanged(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // The entry's object takes the class (Editor/StandInEngine_Instances.cpp).
    void ChangeSubobjectClass(std::shared_ptr<Quorify::IQCW_FSubobjectDataHandle> Handle,
                              std::shared_ptr<Quorify::IQCW_UClass> Class) override;

    // What re-parenting a Blueprint asks of the editor (Editor/StandInEngine_Reparenting.cpp): the classes derived
    // from a class, objects by name, unique names, the transient package, worlds, and removing an interface.
    void GetDerivedClasses(std::shared_ptr<Quorify::IQCW_UClass> Class,
                           Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UClass>>& OutClasses,
                           bool bRecursive) override;
    std::shared_ptr<Quorify::IQCW_UObject> FindObjectByName(std::shared_ptr<Quorify::IQCW_UObject> Outer, int32_t Flags,
                                                            const std::wstring& Name) override;
    // "0", "1", ... in call order.
    std::wstring GetUniqueNameSuffix() override;
    // "<BaseName>_<N>" with the class's next number that no object in the outer bears.
    std::wstring MakeUniqueObjectName(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                      std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                      const std::wstring& BaseName) override;
    // "/Engine/Transient".
    std::shared_ptr<Quorify::IQCW_UPackage> GetTransientPackage() override;
    std::shared_ptr<Quorify::IQCW_UClass> GetWorldClass() override;
    // A new world in the package; empty when the scenario says the editor refuses.
    std::shared_ptr<Quorify::IQCW_UWorld> CreateWorld(int32_t WorldType, bool bInformEngine, const std::wstring& Name,
                                                      std::shared_ptr<Quorify::IQCW_UPackage> Package, bool bAddToRoot,
                                                      int32_t FeatureLevel) override;
    // The Blueprint stops implementing the interface: its events of the interface become new custom event nodes
    // that take over their links, and its graphs of the interface become function graphs (with bPreserveFunctions)
    // or leave it.
    void RemoveImplementedInterface(std::shared_ptr<Quorify::IQCW_UObject> Blueprint,
                                    const std::wstring& InterfacePathName, bool bPreserveFunctions) override;

    // Asset work of reference updates and the asset registry's referencers (StandInEngine_Assets.cpp).
    std::vector<std::vector<std::wstring>> GetDataTableRows(const std::wstring& CsvText) override;
    void MarkDataTableModified(std::shared_ptr<Quorify::IQCW_UDataTable> Table) override;
    bool CanReplaceAsset(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::shared_ptr<Quorify::IQCW_UObject> NewObject(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                     std::shared_ptr<Quorify::IQCW_UClass> Class,
                                                     const std::wstring& Name, int32_t Flags) override;
    void ReplaceObjectReferences(std::shared_ptr<Quorify::IQCW_UObject> OldObject,
                                 std::shared_ptr<Quorify::IQCW_UObject> NewObject) override;
    void ConsolidateObjects(std::shared_ptr<Quorify::IQCW_UObject> Target,
                            const std::vector<std::shared_ptr<Quorify::IQCW_UObject>>& Objects,
                            bool bShowDeleteConfirmation) override;
    // One walk of every object re-points the references of every pair; the edit log holds both calls per pair.
    void ReplaceAndConsolidateObjects(
        const std::vector<std::pair<std::shared_ptr<Quorify::IQCW_UObject>, std::shared_ptr<Quorify::IQCW_UObject>>>&
            Pairs) override;
    // True when the project has the default configuration file "Config/Default<ConfigName>.ini".
    bool TryGetSoftObjectPath(const std::wstring& ConfigName) override;

private:
    Engine();

    AllocatorCounters Allocator;
    Scenario* Current = nullptr;
};
} // namespace StandIn
