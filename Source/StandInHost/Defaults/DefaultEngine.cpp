/*
 * Gives DefaultEngine and DefaultProgressTask their method bodies. Every operation defined here,
 * apart from the three heap functions, throws NotModeled labelled with the interface and operation
 * name, so none of them returns a value, writes an output parameter or inspects its arguments.
 * Malloc, Free and Realloc are built on the C heap instead. Malloc gets aligned blocks from
 * posix_memalign, Free releases them with std::free, and Realloc moves data between two such
 * blocks, using malloc_usable_size to bound the copy. Realloc allocates through Malloc, so both
 * follow the same alignment and zero-size rules.
 */
#include "StandInHost/Defaults/DefaultEngine.h"

#include "StandInHost/NotModeled.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace StandIn
{
using namespace Quorify;

// IQCW_OstrelEngine

int32_t DefaultEngine::GetStringDistance(const std::wstring&, const std::wstring&)
{
    // This signals by exception rather than by a sentinel distance, so a caller cannot mistake an
    // unmodelled call for a real result.
    throw NotModeled("IQCW_OstrelEngine::GetStringDistance");
}

void DefaultEngine::CopyComponentPropertyValue(std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>,
                                               std::shared_ptr<const IQCW_FProperty>)
{
    throw NotModeled("IQCW_OstrelEngine::CopyComponentPropertyValue");
}

std::shared_ptr<IQCW_FProperty> DefaultEngine::FindComponentProperty(std::shared_ptr<const IQCW_UClass>,
                                                                     std::shared_ptr<const IQCW_UActorComponent>)
{
    throw NotModeled("IQCW_OstrelEngine::FindComponentProperty");
}

std::shared_ptr<IQCW_UObject> DefaultEngine::GetReparentData(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::GetReparentData");
}

void DefaultEngine::BlueprintRefreshBegin(std::shared_ptr<IQCW_UBlueprint>)
{
    // None of the refresh hooks (Begin, Prepare, Final1 to Final5) is modelled. A wrapper that
    // drives a refresh must override every step it calls, because the first step it reaches
    // without an override throws before any later step runs.
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshBegin");
}

bool DefaultEngine::IsBlueprintClassRefreshNeeded(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::IsBlueprintClassRefreshNeeded");
}

std::shared_ptr<IQCW_UActorComponent> DefaultEngine::FindComponentTemplate(std::shared_ptr<IQCW_UBlueprint>,
                                                                           const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::FindComponentTemplate");
}

std::shared_ptr<IQCW_UActorComponent> DefaultEngine::FindComponentTemplateFor(std::shared_ptr<IQCW_USCS_Node>,
                                                                              std::shared_ptr<IQCW_UClass>)
{
    throw NotModeled("IQCW_OstrelEngine::FindComponentTemplateFor");
}

std::shared_ptr<IQCW_USCS_Node> DefaultEngine::GetRootComponentNode(std::shared_ptr<IQCW_USimpleConstructionScript>)
{
    throw NotModeled("IQCW_OstrelEngine::GetRootComponentNode");
}

std::shared_ptr<IQCW_USCS_Node> DefaultEngine::AddComponentNode(std::shared_ptr<IQCW_USimpleConstructionScript>,
                                                                std::shared_ptr<IQCW_UClass>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::AddComponentNode");
}

void DefaultEngine::FinalizeTouchedAsset(std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::FinalizeTouchedAsset");
}

void DefaultEngine::ExecuteConsoleCommand(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::ExecuteConsoleCommand");
}

std::shared_ptr<IQCW_UProjectSettings> DefaultEngine::GetProjectSettingsObject()
{
    throw NotModeled("IQCW_OstrelEngine::GetProjectSettingsObject");
}

void DefaultEngine::AttachComponentNode(std::shared_ptr<IQCW_USCS_Node>, std::shared_ptr<IQCW_USCS_Node>)
{
    throw NotModeled("IQCW_OstrelEngine::AttachComponentNode");
}

bool DefaultEngine::IsPropertyDefaultSupported(std::shared_ptr<const IQCW_UClass>)
{
    throw NotModeled("IQCW_OstrelEngine::IsPropertyDefaultSupported");
}

bool DefaultEngine::IsFieldConvertible(std::shared_ptr<const IQCW_UClass>)
{
    throw NotModeled("IQCW_OstrelEngine::IsFieldConvertible");
}

std::vector<std::shared_ptr<IQCW_FProperty>> DefaultEngine::GetProperties(std::shared_ptr<const IQCW_UStruct>,
                                                                          int32_t)
{
    throw NotModeled("IQCW_OstrelEngine::GetProperties");
}

std::vector<std::shared_ptr<IQCW_UFunction>> DefaultEngine::GetFunctions(std::shared_ptr<const IQCW_UStruct>, int32_t)
{
    throw NotModeled("IQCW_OstrelEngine::GetFunctions");
}

std::vector<std::shared_ptr<IQCW_UDataTable>> DefaultEngine::GetRowStructDataTables(
    std::shared_ptr<const IQCW_UScriptStruct>)
{
    throw NotModeled("IQCW_OstrelEngine::GetRowStructDataTables");
}

bool DefaultEngine::GenerateProjectFiles(const std::wstring&, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::GenerateProjectFiles");
}

void DefaultEngine::GetAssetReferencers(const std::wstring&, QRFY_TArray<std::shared_ptr<IQCW_UObject>>&)
{
    // Throws before writing, so the caller's OutReferencers array keeps whatever it held before
    // the call.
    throw NotModeled("IQCW_OstrelEngine::GetAssetReferencers");
}

std::shared_ptr<IQCW_UPackage> DefaultEngine::LoadPackage(const std::wstring&)
{
    // Nothing is loaded, and no package pointer, not even an empty one, is returned.
    throw NotModeled("IQCW_OstrelEngine::LoadPackage");
}

void DefaultEngine::SearchAllAssets(bool)
{
    throw NotModeled("IQCW_OstrelEngine::SearchAllAssets");
}

std::shared_ptr<IQCW_UBlueprint> DefaultEngine::FindBlueprintObject(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::FindBlueprintObject");
}

bool DefaultEngine::GetChildNodes(std::shared_ptr<IQCW_UBlueprint>, QRFY_TArray<std::shared_ptr<IQCW_UBlueprint>>&)
{
    // Produces neither true nor false, and the output array is left as it was.
    throw NotModeled("IQCW_OstrelEngine::GetChildNodes");
}

bool DefaultEngine::CanReplaceAsset(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::CanReplaceAsset");
}

void DefaultEngine::BlueprintRefreshFinal1(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshFinal1");
}

void DefaultEngine::BlueprintRefreshFinal2(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshFinal2");
}

void DefaultEngine::BlueprintRefreshFinal3(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshFinal3");
}

void DefaultEngine::RefreshBlueprintNodes(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::RefreshBlueprintNodes");
}

void DefaultEngine::MarkBlueprintModified(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::MarkBlueprintModified");
}

void DefaultEngine::ApplyComponentProperty(std::shared_ptr<IQCW_UObject>, std::shared_ptr<const IQCW_FProperty>,
                                           const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::ApplyComponentProperty");
}

void DefaultEngine::ExportPropertyValueText(std::shared_ptr<const IQCW_FProperty>,
                                            std::shared_ptr<const IQCW_UObject>, std::wstring&)
{
    // InOutValue is left unchanged because the throw happens before the string is used.
    throw NotModeled("IQCW_OstrelEngine::ExportPropertyValueText");
}

void DefaultEngine::ReconstructBlueprintNodes(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::ReconstructBlueprintNodes");
}

void DefaultEngine::ReplaceGraphNode(std::shared_ptr<IQCW_UEdGraphNode>, std::shared_ptr<IQCW_UEdGraphNode>)
{
    throw NotModeled("IQCW_OstrelEngine::ReplaceGraphNode");
}

void DefaultEngine::RefreshBlueprintMember(std::shared_ptr<IQCW_UBlueprint>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::RefreshBlueprintMember");
}

std::wstring DefaultEngine::GetObjectPathName(std::shared_ptr<const IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::GetObjectPathName");
}

void DefaultEngine::BlueprintRefreshFinal4(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshFinal4");
}

void DefaultEngine::BlueprintRefreshFinal5(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshFinal5");
}

std::vector<std::vector<std::wstring>> DefaultEngine::GetDataTableRows(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::GetDataTableRows");
}

bool DefaultEngine::SaveStringToFile(const std::wstring&, const std::wstring&)
{
    // No file is written. The throw comes before any I/O, so the target path is untouched.
    throw NotModeled("IQCW_OstrelEngine::SaveStringToFile");
}

bool DefaultEngine::LoadFileToString(std::wstring&, const std::wstring&)
{
    // OutText is not cleared on this path, so a caller that catches NotModeled still sees its old
    // contents.
    throw NotModeled("IQCW_OstrelEngine::LoadFileToString");
}

bool DefaultEngine::GetFileStamp(const std::wstring&, int64_t&, int64_t&)
{
    // Neither OutSize nor OutModifiedTime is written, so values read after catching are whatever
    // the caller had stored before.
    throw NotModeled("IQCW_OstrelEngine::GetFileStamp");
}

std::shared_ptr<IQCW_GraphNodeCreator> DefaultEngine::CreateReplacementNode(std::shared_ptr<IQCW_UEdGraph>)
{
    throw NotModeled("IQCW_OstrelEngine::CreateReplacementNode");
}

std::shared_ptr<IQCW_GraphNodeCreator> DefaultEngine::CreateAddDelegateNode(std::shared_ptr<IQCW_UEdGraph>)
{
    throw NotModeled("IQCW_OstrelEngine::CreateAddDelegateNode");
}

std::shared_ptr<IQCW_FObjectProperty> DefaultEngine::FindObjectProperty(std::shared_ptr<const IQCW_UClass>,
                                                                        const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::FindObjectProperty");
}

std::wstring DefaultEngine::FormatPinDefault(std::shared_ptr<const IQCW_UEdGraphPin>)
{
    throw NotModeled("IQCW_OstrelEngine::FormatPinDefault");
}

void DefaultEngine::CompileBlueprint(std::shared_ptr<IQCW_UBlueprint>, uint32_t)
{
    throw NotModeled("IQCW_OstrelEngine::CompileBlueprint");
}

void DefaultEngine::BlueprintRefreshPrepare(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::BlueprintRefreshPrepare");
}

std::wstring DefaultEngine::GetRedirectedName(const std::wstring&, int32_t)
{
    throw NotModeled("IQCW_OstrelEngine::GetRedirectedName");
}

bool DefaultEngine::TryGetSoftObjectPath(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::TryGetSoftObjectPath");
}

bool DefaultEngine::StartLiveCodingCompile()
{
    // Reports no compile status; callers get an exception rather than false.
    throw NotModeled("IQCW_OstrelEngine::StartLiveCodingCompile");
}

bool DefaultEngine::WaitForLiveCodingCompile()
{
    throw NotModeled("IQCW_OstrelEngine::WaitForLiveCodingCompile");
}

void DefaultEngine::CheckOutOrAddFiles(const std::vector<std::wstring>&)
{
    // An empty Paths vector throws just as a full one does, because the argument is never
    // inspected.
    throw NotModeled("IQCW_OstrelEngine::CheckOutOrAddFiles");
}

std::wstring DefaultEngine::GetModuleFilename(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::GetModuleFilename");
}

std::vector<std::shared_ptr<IQCW_UClass>> DefaultEngine::GetAllBlueprintAssets(int32_t, bool)
{
    throw NotModeled("IQCW_OstrelEngine::GetAllBlueprintAssets");
}

std::vector<std::shared_ptr<IQCW_UEnum>> DefaultEngine::GetAllUserDefinedEnumAssets(int32_t, bool)
{
    throw NotModeled("IQCW_OstrelEngine::GetAllUserDefinedEnumAssets");
}

std::vector<std::shared_ptr<IQCW_UScriptStruct>> DefaultEngine::GetAllUserDefinedStructAssets(int32_t, bool)
{
    throw NotModeled("IQCW_OstrelEngine::GetAllUserDefinedStructAssets");
}

bool DefaultEngine::FileExists(const std::wstring&)
{
    // FileExists and DoesFileExist both throw here, so neither can stand in for the other until a
    // wrapper overrides it.
    throw NotModeled("IQCW_OstrelEngine::FileExists");
}

std::wstring DefaultEngine::ConvertRelativePathToFull(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::ConvertRelativePathToFull");
}

std::wstring DefaultEngine::GetProjectSourceDir()
{
    throw NotModeled("IQCW_OstrelEngine::GetProjectSourceDir");
}

std::wstring DefaultEngine::GetBaseFilename(const std::wstring&, bool)
{
    throw NotModeled("IQCW_OstrelEngine::GetBaseFilename");
}

std::wstring DefaultEngine::GetExtension(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::GetExtension");
}

std::wstring DefaultEngine::GetPath(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::GetPath");
}

std::wstring DefaultEngine::GetProjectFilePath()
{
    throw NotModeled("IQCW_OstrelEngine::GetProjectFilePath");
}

std::wstring DefaultEngine::GetProjectStorageDir()
{
    throw NotModeled("IQCW_OstrelEngine::GetProjectStorageDir");
}

bool DefaultEngine::MakePathRelativeTo(std::wstring*, const std::wstring&)
{
    // The pointer argument is never dereferenced, so a null InOutPath makes no difference here;
    // the throw comes first.
    throw NotModeled("IQCW_OstrelEngine::MakePathRelativeTo");
}

void DefaultEngine::NormalizeDirectoryName(std::wstring*)
{
    throw NotModeled("IQCW_OstrelEngine::NormalizeDirectoryName");
}

void DefaultEngine::NormalizeFilename(std::wstring*)
{
    throw NotModeled("IQCW_OstrelEngine::NormalizeFilename");
}

std::wstring DefaultEngine::GetRootDir()
{
    throw NotModeled("IQCW_OstrelEngine::GetRootDir");
}

bool DefaultEngine::DirectoryExists(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::DirectoryExists");
}

bool DefaultEngine::DoesFileExist(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::DoesFileExist");
}

bool DefaultEngine::IterateDirectory(const std::wstring&, const FDirectoryVisitor&)
{
    throw NotModeled("IQCW_OstrelEngine::IterateDirectory");
}

bool DefaultEngine::IterateDirectoryRecursively(const std::wstring&, const FDirectoryVisitor&)
{
    throw NotModeled("IQCW_OstrelEngine::IterateDirectoryRecursively");
}

bool DefaultEngine::SetReadOnly(const std::wstring&, bool)
{
    throw NotModeled("IQCW_OstrelEngine::SetReadOnly");
}

bool DefaultEngine::FindModulePath(const std::wstring&, std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::FindModulePath");
}

std::shared_ptr<IQCW_ProgressTask> DefaultEngine::CreateProgressTask(int32_t, const std::wstring&, bool)
{
    // Never produces a task, so this default cannot hand out a DefaultProgressTask or any other
    // progress object.
    throw NotModeled("IQCW_OstrelEngine::CreateProgressTask");
}

std::wstring DefaultEngine::GetPackageName(std::shared_ptr<const IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::GetPackageName");
}

std::shared_ptr<IQCW_UPackage> DefaultEngine::GetTransientPackage()
{
    throw NotModeled("IQCW_OstrelEngine::GetTransientPackage");
}

bool DefaultEngine::IsValid(std::shared_ptr<const IQCW_UObject>)
{
    // Throws even for an empty pointer instead of answering false, so this default gives no
    // validity answer for any input.
    throw NotModeled("IQCW_OstrelEngine::IsValid");
}

void DefaultEngine::Log(int32_t, int32_t, const std::wstring&, const std::wstring&, int32_t)
{
    // Logging is not modelled either. Any code path that logs through an engine without a Log
    // override throws at that point instead of continuing.
    throw NotModeled("IQCW_OstrelEngine::Log");
}

std::shared_ptr<IQCW_UObject> DefaultEngine::LoadObject(std::shared_ptr<const IQCW_UClass>, const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::LoadObject");
}

std::shared_ptr<IQCW_UEnum> DefaultEngine::FindEnum(std::shared_ptr<IQCW_UObject>, const std::wstring&, int32_t)
{
    throw NotModeled("IQCW_OstrelEngine::FindEnum");
}

std::wstring DefaultEngine::MakeUniqueObjectName(std::shared_ptr<IQCW_UObject>, std::shared_ptr<const IQCW_UClass>,
                                                 const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::MakeUniqueObjectName");
}

std::shared_ptr<IQCW_UObject> DefaultEngine::NewObject(std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UClass>,
                                                       const std::wstring&, int32_t)
{
    // No object is created and no name is reserved, so a repeated call has no effect beyond the
    // exception.
    throw NotModeled("IQCW_OstrelEngine::NewObject");
}

std::shared_ptr<IQCW_UClass> DefaultEngine::CreateRefreshedClass(std::shared_ptr<IQCW_UBlueprint>)
{
    throw NotModeled("IQCW_OstrelEngine::CreateRefreshedClass");
}

void DefaultEngine::ConsolidateObjects(std::shared_ptr<IQCW_UObject>,
                                       const std::vector<std::shared_ptr<IQCW_UObject>>&, bool)
{
    // Throws before the flag or any object is looked at, so an empty Objects list behaves the same
    // as a full one.
    throw NotModeled("IQCW_OstrelEngine::ConsolidateObjects");
}

bool DefaultEngine::ValidateNewClassPath(const std::wstring&, const FConversionSettings&, std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::ValidateNewClassPath");
}

void DefaultEngine::ReplaceObjectReferences(std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::ReplaceObjectReferences");
}

void DefaultEngine::ReplaceAndConsolidateObjects(
    const std::vector<std::pair<std::shared_ptr<IQCW_UObject>, std::shared_ptr<IQCW_UObject>>>&)
{
    throw NotModeled("IQCW_OstrelEngine::ReplaceAndConsolidateObjects");
}

FMetaDataMap DefaultEngine::GetMetaDataMap(std::shared_ptr<const IQCW_UObject>)
{
    throw NotModeled("IQCW_OstrelEngine::GetMetaDataMap");
}

std::wstring DefaultEngine::NormalizeMetaDataKey(const std::wstring&)
{
    throw NotModeled("IQCW_OstrelEngine::NormalizeMetaDataKey");
}

void DefaultEngine::RemoveGraphNode(std::shared_ptr<IQCW_UEdGraphNode>)
{
    throw NotModeled("IQCW_OstrelEngine::RemoveGraphNode");
}

void DefaultEngine::SetParentComponent(std::shared_ptr<IQCW_USCS_Node>, std::shared_ptr<IQCW_USCS_Node>)
{
    throw NotModeled("IQCW_OstrelEngine::SetParentComponent");
}

std::shared_ptr<IQCW_UWorld> DefaultEngine::CreateWorld(int32_t, bool, const std::wstring&,
                                                        std::shared_ptr<IQCW_UPackage>, bool, int32_t)
{
    throw NotModeled("IQCW_OstrelEngine::CreateWorld");
}

std::shared_ptr<IQCW_UClass> DefaultEngine::GetWorldClass()
{
    throw NotModeled("IQCW_OstrelEngine::GetWorldClass");
}

int32_t DefaultEngine::ShowMessageDialog(int32_t, int32_t, const std::wstring&, const std::wstring&)
{
    // No dialog is shown and no button code is returned.
    throw NotModeled("IQCW_OstrelEngine::ShowMessageDialog");
}

void DefaultEngine::MarkDataTableModified(std::shared_ptr<IQCW_UDataTable>)
{
    throw NotModeled("IQCW_OstrelEngine::MarkDataTableModified");
}

std::shared_ptr<IQCW_OstrelEngine> DefaultEngine::GetSharedEngine()
{
    // Even fetching the shared engine throws, so this default cannot hand out itself or another
    // engine.
    throw NotModeled("IQCW_OstrelEngine::GetSharedEngine");
}

// IQCW_ProgressTask

void DefaultProgressTask::Initialize()
{
    // The progress-task defaults follow the same rule as the engine: each of its four operations
    // throws with an IQCW_ProgressTask label.
    throw NotModeled("IQCW_ProgressTask::Initialize");
}

void DefaultProgressTask::Finish()
{
    throw NotModeled("IQCW_ProgressTask::Finish");
}

void DefaultProgressTask::MakeDialog(bool, bool)
{
    throw NotModeled("IQCW_ProgressTask::MakeDialog");
}

void DefaultProgressTask::EnterProgressFrame(float, const std::wstring&)
{
    // ExpectedWork and Text are ignored, and no progress is recorded before the throw.
    throw NotModeled("IQCW_ProgressTask::EnterProgressFrame");
}

void* DefaultEngine::Malloc(uint64_t Size, uint32_t Alignment)
{
    // Block is read only when posix_memalign reports success; otherwise the ternary below returns
    // nullptr without looking at it.
    void* Block = nullptr;
    // posix_memalign requires an alignment that is a power of two and a multiple of sizeof(void*),
    // so smaller requests are raised. With 8-byte pointers, Alignment 0, 1 or 4 becomes 8, while
    // 16 or 64 pass through. A value such as 24 is passed on unchanged, posix_memalign rejects it,
    // and the result is nullptr.
    const std::size_t Align = Alignment < sizeof(void*) ? sizeof(void*) : Alignment;
    // A zero Size is raised to 1, so a successful call yields a distinct block that can be freed
    // rather than an implementation-defined result. Any nonzero return, from a bad alignment or
    // from running out of memory, maps to nullptr, so the allocator reports failure without
    // throwing.
    return posix_memalign(&Block, Align, Size == 0 ? 1 : Size) == 0 ? Block : nullptr;
}

void DefaultEngine::Free(void* Block)
{
    // Blocks from posix_memalign are released with plain free, and free on nullptr does nothing.
    // Free(nullptr), and freeing a failed Malloc result, are therefore both no-ops.
    std::free(Block);
}

void* DefaultEngine::Realloc(void* Block, uint64_t Size, uint32_t Alignment)
{
    // A null Block makes this a plain allocation, as with C realloc.
    if (Block == nullptr)
    {
        return Malloc(Size, Alignment);
    }
    // The data is always moved, never resized in place. Block is still allocated while Moved is
    // obtained, so a non-null result never equals Block.
    void* Moved = Malloc(Size, Alignment);
    // If allocation fails, nullptr is returned and Block stays allocated and unchanged, so the
    // caller still owns it.
    if (Moved != nullptr)
    {
        // malloc_usable_size reports the old block's real capacity, which can exceed the size
        // first asked for; the copy takes the smaller of that and the new Size. Example: a block
        // asked for as 10 bytes with 24 usable copies 24 bytes when grown to 100 and 16 bytes when
        // shrunk to 16. With Size 0, Malloc returns a 1-byte block and 0 bytes are copied.
        const std::size_t Old = malloc_usable_size(Block);
        std::memcpy(Moved, Block, Old < Size ? Old : Size);
        // From here Block no longer points to live memory, and callers must switch to the returned
        // pointer.
        std::free(Block);
    }
    return Moved;
}
} // namespace StandIn
