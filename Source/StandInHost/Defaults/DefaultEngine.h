#pragma once

// Stand-in defaults: one class per host interface, mirroring the interface hierarchy. Every operation a
// default declares answers with NotModeled naming the operation; concrete stand-in wrappers derive from
// these and override only what they model. The allocator is a plain C heap, since it must not throw.

#include "Host/IQCW_OstrelEngine.h"

namespace StandIn
{
// No constructors or fields are declared, so the class is default-constructible and copying it
// copies nothing of its own; all its behaviour comes from the overrides below.
class DefaultEngine : public virtual Quorify::IQCW_OstrelEngine
{
public:
    int32_t GetStringDistance(const std::wstring& First, const std::wstring& Second) override;
    // Pointer parameters are shared_ptr taken by value, so each call copies them and holds a
    // reference for its duration. Property is a pointer to const, so it cannot be modified through
    // this argument.
    void CopyComponentPropertyValue(std::shared_ptr<Quorify::IQCW_UObject> From,
                                    std::shared_ptr<Quorify::IQCW_UObject> To,
                                    std::shared_ptr<const Quorify::IQCW_FProperty> Property) override;
    std::shared_ptr<Quorify::IQCW_FProperty> FindComponentProperty(
        std::shared_ptr<const Quorify::IQCW_UClass> Class,
        std::shared_ptr<const Quorify::IQCW_UActorComponent> Component) override;
    std::shared_ptr<Quorify::IQCW_UObject> GetReparentData(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // The refresh steps are separate virtual hooks, so a wrapper can model some of them and leave
    // the others to throw.
    void BlueprintRefreshBegin(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    bool IsBlueprintClassRefreshNeeded(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::shared_ptr<Quorify::IQCW_UActorComponent> FindComponentTemplate(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, const std::wstring& ComponentName) override;
    std::shared_ptr<Quorify::IQCW_UActorComponent> FindComponentTemplateFor(
        std::shared_ptr<Quorify::IQCW_USCS_Node> Node, std::shared_ptr<Quorify::IQCW_UClass> Class) override;
    std::shared_ptr<Quorify::IQCW_USCS_Node> GetRootComponentNode(
        std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScript) override;
    std::shared_ptr<Quorify::IQCW_USCS_Node> AddComponentNode(
        std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> ConstructionScript,
        std::shared_ptr<Quorify::IQCW_UClass> ComponentClass, const std::wstring& VariableName) override;
    void FinalizeTouchedAsset(std::shared_ptr<Quorify::IQCW_UObject> Asset) override;
    void ExecuteConsoleCommand(const std::wstring& Command) override;
    std::shared_ptr<Quorify::IQCW_UProjectSettings> GetProjectSettingsObject() override;
    void AttachComponentNode(std::shared_ptr<Quorify::IQCW_USCS_Node> Node,
                             std::shared_ptr<Quorify::IQCW_USCS_Node> Parent) override;
    bool IsPropertyDefaultSupported(std::shared_ptr<const Quorify::IQCW_UClass> Class) override;
    bool IsFieldConvertible(std::shared_ptr<const Quorify::IQCW_UClass> Class) override;
    std::vector<std::shared_ptr<Quorify::IQCW_FProperty>> GetProperties(
        std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t Flags) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UFunction>> GetFunctions(
        std::shared_ptr<const Quorify::IQCW_UStruct> Struct, int32_t Flags) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UDataTable>> GetRowStructDataTables(
        std::shared_ptr<const Quorify::IQCW_UScriptStruct> RowStruct) override;
    bool GenerateProjectFiles(const std::wstring& RootDir, const std::wstring& ProjectFilePath) override;
    // Output arrays such as OutReferencers are passed by non-const reference for the override to
    // fill. The defaults throw before touching them.
    void GetAssetReferencers(const std::wstring& PackagePath,
                             Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UObject>>& OutReferencers) override;
    std::shared_ptr<Quorify::IQCW_UPackage> LoadPackage(const std::wstring& PackagePath) override;
    void SearchAllAssets(bool bSynchronous) override;
    std::shared_ptr<Quorify::IQCW_UBlueprint> FindBlueprintObject(const std::wstring& PathName) override;
    // The array output comes with a bool result, so an override reports both a flag and the
    // children; the default produces neither.
    bool GetChildNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                       Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UBlueprint>>& OutChildren) override;
    bool CanReplaceAsset(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal1(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal2(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal3(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void RefreshBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void MarkBlueprintModified(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void ApplyComponentProperty(std::shared_ptr<Quorify::IQCW_UObject> Component,
                                std::shared_ptr<const Quorify::IQCW_FProperty> Property,
                                const std::wstring& ValueText) override;
    // InOutValue is a non-const string reference, so an override can both read the incoming value
    // and replace it.
    void ExportPropertyValueText(std::shared_ptr<const Quorify::IQCW_FProperty> Property,
                                 std::shared_ptr<const Quorify::IQCW_UObject> Container,
                                 std::wstring& InOutValue) override;
    void ReconstructBlueprintNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void ReplaceGraphNode(std::shared_ptr<Quorify::IQCW_UEdGraphNode> OldNode,
                          std::shared_ptr<Quorify::IQCW_UEdGraphNode> NewNode) override;
    void RefreshBlueprintMember(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                                const std::wstring& MemberName) override;
    std::wstring GetObjectPathName(std::shared_ptr<const Quorify::IQCW_UObject> Object) override;
    void BlueprintRefreshFinal4(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void BlueprintRefreshFinal5(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::vector<std::vector<std::wstring>> GetDataTableRows(const std::wstring& CsvText) override;
    bool SaveStringToFile(const std::wstring& Content, const std::wstring& Path) override;
    bool LoadFileToString(std::wstring& OutText, const std::wstring& Path) override;
    // Both outputs are 64-bit integers returned through references; the default writes neither.
    bool GetFileStamp(const std::wstring& Path, int64_t& OutSize, int64_t& OutModifiedTime) override;
    std::shared_ptr<Quorify::IQCW_GraphNodeCreator> CreateReplacementNode(
        std::shared_ptr<Quorify::IQCW_UEdGraph> Graph) override;
    std::shared_ptr<Quorify::IQCW_GraphNodeCreator> CreateAddDelegateNode(
        std::shared_ptr<Quorify::IQCW_UEdGraph> Graph) override;
    std::shared_ptr<Quorify::IQCW_FObjectProperty> FindObjectProperty(
        std::shared_ptr<const Quorify::IQCW_UClass> Class, const std::wstring& PropertyName) override;
    std::wstring FormatPinDefault(std::shared_ptr<const Quorify::IQCW_UEdGraphPin> Pin) override;
    // Options is an unsigned 32-bit value whose meaning this class does not define.
    void CompileBlueprint(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint, uint32_t Options) override;
    void BlueprintRefreshPrepare(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::wstring GetRedirectedName(const std::wstring& Name, int32_t Flags) override;
    bool TryGetSoftObjectPath(const std::wstring& ConfigName) override;
    bool StartLiveCodingCompile() override;
    bool WaitForLiveCodingCompile() override;
    void CheckOutOrAddFiles(const std::vector<std::wstring>& Paths) override;
    // Returns nullptr on failure rather than throwing. An alignment below sizeof(void*) is raised
    // to it, and a zero Size allocates one byte.
    void* Malloc(uint64_t Size, uint32_t Alignment) override;
    // Accepts nullptr and anything that Malloc or Realloc returned. It releases memory with
    // std::free, so memory from operator new must not be passed to it.
    void Free(void* Block) override;
    // Always returns a new block, or nullptr with Block left intact. The copy length is the
    // smaller of Size and the old block's usable size.
    void* Realloc(void* Block, uint64_t Size, uint32_t Alignment) override;
    std::wstring GetModuleFilename(const std::wstring& ModuleName) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UClass>> GetAllBlueprintAssets(int32_t Flags, bool bRecursive) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UEnum>> GetAllUserDefinedEnumAssets(int32_t Flags,
                                                                                  bool bRecursive) override;
    std::vector<std::shared_ptr<Quorify::IQCW_UScriptStruct>> GetAllUserDefinedStructAssets(int32_t Flags,
                                                                                            bool bRecursive) override;
    bool FileExists(const std::wstring& Path) override;
    std::wstring ConvertRelativePathToFull(const std::wstring& Path) override;
    std::wstring GetProjectSourceDir() override;
    std::wstring GetBaseFilename(const std::wstring& Path, bool bRemovePath) override;
    std::wstring GetExtension(const std::wstring& Path) override;
    std::wstring GetPath(const std::wstring& Path) override;
    std::wstring GetProjectFilePath() override;
    std::wstring GetProjectStorageDir() override;
    // InOutPath is a raw pointer edited in place, so an override must deal with a null argument
    // itself; the default never dereferences it.
    bool MakePathRelativeTo(std::wstring* InOutPath, const std::wstring& RelativeTo) override;
    void NormalizeDirectoryName(std::wstring* InOutPath) override;
    void NormalizeFilename(std::wstring* InOutPath) override;
    std::wstring GetRootDir() override;
    bool DirectoryExists(const std::wstring& Path) override;
    bool DoesFileExist(const std::wstring& Path) override;
    // The same FDirectoryVisitor type serves both the flat and the recursive walk, so one visitor
    // can be passed to either.
    bool IterateDirectory(const std::wstring& Directory, const FDirectoryVisitor& Visitor) override;
    bool IterateDirectoryRecursively(const std::wstring& Directory, const FDirectoryVisitor& Visitor) override;
    bool SetReadOnly(const std::wstring& Path, bool bReadOnly) override;
    bool FindModulePath(const std::wstring& ModuleName, std::wstring& OutDirectory) override;
    std::shared_ptr<Quorify::IQCW_ProgressTask> CreateProgressTask(int32_t Steps, const std::wstring& Message,
                                                                   bool bShowDialog) override;
    std::wstring GetPackageName(std::shared_ptr<const Quorify::IQCW_UObject> Type) override;
    std::shared_ptr<Quorify::IQCW_UPackage> GetTransientPackage() override;
    bool IsValid(std::shared_ptr<const Quorify::IQCW_UObject> Object) override;
    // The source file and line are plain arguments, so callers pass their own location explicitly.
    void Log(int32_t Category, int32_t Level, const std::wstring& Message, const std::wstring& SourceFile,
             int32_t Line) override;
    std::shared_ptr<Quorify::IQCW_UObject> LoadObject(std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                                      const std::wstring& Name) override;
    std::shared_ptr<Quorify::IQCW_UEnum> FindEnum(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                  const std::wstring& PathName, int32_t ExactClass) override;
    std::wstring MakeUniqueObjectName(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                      std::shared_ptr<const Quorify::IQCW_UClass> Class,
                                      const std::wstring& BaseName) override;
    std::shared_ptr<Quorify::IQCW_UObject> NewObject(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                     std::shared_ptr<Quorify::IQCW_UClass> Class,
                                                     const std::wstring& Name, int32_t Flags) override;
    std::shared_ptr<Quorify::IQCW_UClass> CreateRefreshedClass(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // Objects is a const vector reference, so an override reads the list without copying it or its
    // pointers.
    void ConsolidateObjects(std::shared_ptr<Quorify::IQCW_UObject> Target,
                            const std::vector<std::shared_ptr<Quorify::IQCW_UObject>>& Objects,
                            bool bShowDeleteConfirmation) override;
    // OutReason is a caller-owned string written by reference alongside the bool result.
    bool ValidateNewClassPath(const std::wstring& TypeText, const Quorify::FConversionSettings& Settings,
                              std::wstring& OutReason) override;
    void ReplaceObjectReferences(std::shared_ptr<Quorify::IQCW_UObject> OldObject,
                                 std::shared_ptr<Quorify::IQCW_UObject> NewObject) override;
    void ReplaceAndConsolidateObjects(
        const std::vector<std::pair<std::shared_ptr<Quorify::IQCW_UObject>, std::shared_ptr<Quorify::IQCW_UObject>>>&
            Pairs) override;
    Quorify::FMetaDataMap GetMetaDataMap(std::shared_ptr<const Quorify::IQCW_UObject> Object) override;
    std::wstring NormalizeMetaDataKey(const std::wstring& Key) override;
    void RemoveGraphNode(std::shared_ptr<Quorify::IQCW_UEdGraphNode> Node) override;
    void SetParentComponent(std::shared_ptr<Quorify::IQCW_USCS_Node> Node,
                            std::shared_ptr<Quorify::IQCW_USCS_Node> Parent) override;
    std::shared_ptr<Quorify::IQCW_UWorld> CreateWorld(int32_t WorldType, bool bInformEngine, const std::wstring& Name,
                                                      std::shared_ptr<Quorify::IQCW_UPackage> Package,
                                                      bool bAddToRoot, int32_t FeatureLevel) override;
    std::shared_ptr<Quorify::IQCW_UClass> GetWorldClass() override;
    // Category and Buttons are plain integers, and the result comes back as an int32_t.
    int32_t ShowMessageDialog(int32_t Category, int32_t Buttons, const std::wstring& Message,
                              const std::wstring& Title) override;
    void MarkDataTableModified(std::shared_ptr<Quorify::IQCW_UDataTable> Table) override;
    std::shared_ptr<Quorify::IQCW_OstrelEngine> GetSharedEngine() override;
    bool CanHaveConstructionScript(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> CreateConstructionScript(
        std::shared_ptr<Quorify::IQCW_UClass> GeneratedClass, const std::wstring& Name) override;
    void RemoveVariableNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                             const std::wstring& VariableName) override;
    void RemoveMemberVariable(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                              const std::wstring& VariableName) override;
    std::shared_ptr<Quorify::IQCW_UEdGraph> FindUserConstructionScript(
        std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    // OutHandles is a caller-owned array of shared handle pointers written by reference.
    void GatherSubobjectData(std::shared_ptr<Quorify::IQCW_UObject> Object,
                             Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_FSubobjectDataHandle>>& OutHandles) override;
    // OutKey is a reference to a shared_ptr, so an override can replace the caller's pointer
    // itself rather than fill an object it points to.
    void MakeComponentKeyFromSCSNode(std::shared_ptr<Quorify::IQCW_FComponentKey>& OutKey,
                                     std::shared_ptr<Quorify::IQCW_USCS_Node> Node) override;
    void MakeComponentKeyFromUCSNode(std::shared_ptr<Quorify::IQCW_FComponentKey>& OutKey,
                                     std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                                     std::shared_ptr<Quorify::IQCW_UK2Node_AddComponent> Node) override;
    // OutComponent comes back through a shared_ptr reference, as OutKey does above. Component and
    // Actor are taken by value, which adds a reference for the duration of the call.
    void FindMatchingComponent(std::shared_ptr<Quorify::IQCW_UActorComponent>& OutComponent,
                               std::shared_ptr<Quorify::IQCW_UActorComponent> Component,
                               std::shared_ptr<Quorify::IQCW_AActor> Actor) override;
    void NotifyBlueprintDefaultsChanged(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint) override;
    void RenameGraph(std::shared_ptr<Quorify::IQCW_UEdGraph> Graph, const std::wstring& NewName) override;
    std::wstring GetUniqueNameSuffix() override;
    void GetDerivedClasses(std::shared_ptr<Quorify::IQCW_UClass> Class,
                           Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UClass>>& OutClasses,
                           bool bRecursive) override;
    // Flags sits between Outer and Name, whereas FindEnum puts its integer last, so callers must
    // match this order.
    std::shared_ptr<Quorify::IQCW_UObject> FindObjectByName(std::shared_ptr<Quorify::IQCW_UObject> Outer,
                                                            int32_t Flags, const std::wstring& Name) override;
    // Blueprint is typed as IQCW_UObject here, not IQCW_UBlueprint as in the neighbouring methods,
    // so any object pointer can be passed.
    void RemoveImplementedInterface(std::shared_ptr<Quorify::IQCW_UObject> Blueprint,
                                    const std::wstring& InterfacePathName, bool bPreserveFunctions) override;
    // The handle and the class are both shared_ptr by value, so the caller keeps its own
    // references after the call.
    void ChangeSubobjectClass(std::shared_ptr<Quorify::IQCW_FSubobjectDataHandle> Handle,
                              std::shared_ptr<Quorify::IQCW_UClass> Class) override;
    std::wstring GetPackageFilename(std::shared_ptr<const Quorify::IQCW_UObject> Package) override;
};

// Like DefaultEngine, it holds no state and inherits its interface virtually. Its four bodies in
// DefaultEngine.cpp all throw with an IQCW_ProgressTask label.
class DefaultProgressTask : public virtual Quorify::IQCW_ProgressTask
{
public:
    void Initialize() override;
    void Finish() override;
    void MakeDialog(bool bShowCancelButton, bool bAllowInPIE) override;
    void EnterProgressFrame(float ExpectedWork, const std::wstring& Text) override;
};
} // namespace StandIn
