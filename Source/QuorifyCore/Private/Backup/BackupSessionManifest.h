#pragma once

#include "Backup/BackupConfig.h"
#include "Backup/BackupEntry.h"
#include "Backup/BackupManifest.h"
#include "Backup/BackupManifestBudget.h"
#include "Backup/BackupManifestDiskState.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
class BackupSession;
struct FBackupFileStatus;

// What a backup session lists in its manifest, and the manifest on disk: the registered files with their entries and
// order, the packages of the editor whose files are backed up, the entries a manifest read back left out; the
// manifest's byte budget; and whether the manifest on disk is the session's state, so that a file is listed on disk
// before it changes.
class BackupSessionManifest
{
public:
    BackupSessionManifest(BackupSession& InSession, uint64_t InMaxBytes) : Session(InSession), Budget(InMaxBytes) {}

    std::map<QRFY_FString, BackupEntry>& Entries() { return BackupEntries; }
    const std::map<QRFY_FString, BackupEntry>& Entries() const { return BackupEntries; }
    const FBackupPathOrder& Order() const { return ModificationOrder; }
    uint64_t TotalBackupSize() const { return TotalSize; }
    const FBackupCopyPaths& CopyPaths() const { return BackupPaths; }
    // Paths of a loaded manifest's entries left out as unsafe: the session cannot be restored whole.
    const QRFY_TArray<QRFY_FString>& UnsafeEntries() const { return Unsafe; }
    // An entry left out as unsafe as a message names it: its path, and what is wrong with it where that is more than
    // its place ("<path> (its manifest entry is damaged: "OriginalSize" is not an unsigned integer)").
    QRFY_FString DescribeUnsafe(const QRFY_FString& Path) const;
    const std::vector<FBackedUpPackage>& Packages() const { return BackedUpPackages; }
    bool IsPackageListed(const QRFY_FString& Name) const { return ListedPackages.contains(Name); }
    // What of the list of packages a manifest read back could not read; empty when it read it whole.
    const QRFY_FString& PackagesDamage() const { return Damage; }
    // What the session's undos and rollbacks kept aside that may hold someone's work, in the order kept.
    const std::vector<FKeptFile>& KeptFiles() const { return Kept; }
    const BackupManifestDiskState& OnDisk() const { return DiskState; }
    BackupManifestBudget& GetBudget() { return Budget; }
    const BackupManifestBudget& GetBudget() const { return Budget; }

    // The size of the manifest the session writes now, exactly.
    uint64_t Bytes() const;
    // Entries that failed to be restored, or were left out of a loaded manifest as unsafe.
    bool HasFailedEntries() const;
    // A registration passed every check: its entry and path are the session's; on disk already when bOnDisk, else with
    // the next write of the manifest.
    void Add(BackupEntry&& Entry, bool bOnDisk);
    // A package listed, not on disk yet; its bytes were counted while its file was registered.
    void ListPackage(const FBackedUpPackage& Package);
    // Records Hash as what the run wrote to the registered file Path, on disk with the next write of the manifest, at
    // once outside a batch. Nothing for a file not registered, nor for a hash the manifest has no room for.
    void NoteWrite(const QRFY_FString& Path, const QRFY_FString& Hash);
    // Lists a file an undo or a rollback kept aside, on disk with the next write of the manifest; one listed already
    // is listed once. False when the manifest has no room for it.
    bool AddKept(const FKeptFile& File);
    // No session: nothing listed, nothing counted, no manifest on disk.
    void Forget();
    // Counts the manifest's parts again from the session's state.
    void Recount();

    // Writes the manifest; answers whether the manifest on disk is now the session's.
    bool Save();
    // Writes the manifest as it would be with Entry registered, before the session's first copy is made: a folder that
    // holds a copy always holds a manifest that lists it. False when it could not be written.
    bool SaveListing(const BackupEntry& Entry);
    // Writes the manifest after a registration, or leaves it to the end of the open batch; false when it could not be
    // written, the registrations not on disk then undone.
    bool SaveAfterRegistration();
    // Writes the manifest with the registrations not on disk yet; when it cannot be written, undoes them (their copies
    // removed, their packages no longer listed) and answers them.
    BackupManifestDiskState::FUnsaved SaveUnsaved();
    QRFY_FString WriteFailure(const BackupManifestDiskState::FUnsaved& NotSaved) const;
    // The manifest on disk failed to be written again after a registration that failed once it was listed.
    void MarkBehind() { DiskState.MarkWriteFailed(); }

    // Batches nest; registrations inside one are written once, when the outermost ends.
    void OpenBatch() { ++OpenBatches; }
    // Closes a batch; true when it was the outermost.
    bool CloseBatch() { return --OpenBatches == 0; }
    bool IsInNestedBatch() const { return OpenBatches > 1; }
    BackupOperationResult EndBatch();

    // What a manifest read back gives the session.
    struct FLoaded
    {
        FParsedBackupManifest Parsed;
        std::map<QRFY_FString, BackupEntry> Entries;
        // A log line for each entry left out, and its path; what is wrong with a damaged one, by its path.
        QRFY_TArray<QRFY_FString> Skipped;
        QRFY_TArray<QRFY_FString> SkippedPaths;
        std::map<QRFY_FString, QRFY_FString> Damage;
    };
    enum class ERead
    {
        Loaded,
        Missing,
        // The file could not be opened or read.
        Unreadable,
        // Not a regular file, too large, or not a manifest.
        Failed
    };
    // Reads and checks the manifest of the session's folder into OutManifest; OutError says why it failed.
    ERead Read(FLoaded& OutManifest, QRFY_FString& OutError);
    // Makes the session's state the manifest's (the session's activity aside).
    void Apply(FLoaded&& Manifest);
    // Keeps of the entries read those a restore may act on, and says what it leaves out and why: a damaged entry, one
    // of two naming the same file, one UnsafeEntryReason finds against.
    void VetEntries(FLoaded& Manifest, const std::wstring& Project, const std::wstring& Root) const;

    // A manifest read back would act on an entry of that path (UnsafeEntryReason finds nothing against it).
    bool IsRestorableAfterRestart(const QRFY_FString& NormalizedPath) const;
    // The project folder and the backup root with every link resolved, without trailing slashes; the project empty when
    // it cannot be told. Resolved once per session for its registrations (as they were when the session began); a
    // manifest read back resolves them anew.
    void ResolveProjectAndRoot(std::wstring& OutProject, std::wstring& OutRoot) const;
    // Where the file at the normalised Path really is when a symbolic link leads there (its own name is a link, or a
    // folder on its way): OutTarget is that place, empty when the path is the file's own or where it leads cannot be
    // told. Answers why a backup of it could not be put back (empty when it can): a link to nothing, or a place an undo
    // may not write to (outside the project folder, in the backups), with Project and Root as ResolveProjectAndRoot
    // gives them.
    QRFY_FString WhyLinkCannotBePutBack(const QRFY_FString& Path, const FBackupFileStatus& Status,
                                        const std::wstring& Project, const std::wstring& Root,
                                        QRFY_FString& OutTarget) const;
    // A symbolic link on the way of the normalised Path leads elsewhere (or where cannot be told).
    bool LeadsElsewhere(const QRFY_FString& Path) const;
    // The packages listed whose files are not backed up, each as "<package>: <why>", in the order listed.
    QRFY_TArray<QRFY_FString> PackagesNotBackedUp() const;

private:
    // Makes the list of packages a manifest read back the session's, with what of it could not be read: a package is
    // listed once, and a file that is no package's file is not taken for one.
    void ApplyPackages(std::vector<FBackedUpPackage>&& Read, QRFY_FString&& ReadDamage);
    // Why a manifest entry must not be acted on (empty when it may): Project and BackupRoot are the resolved project
    // folder (empty when unknown) and backup root.
    QRFY_FString UnsafeEntryReason(const BackupEntry& Entry, const std::wstring& Project,
                                   const std::wstring& BackupRoot) const;
    void ResolveProjectAndRootAnew(std::wstring& OutProject, std::wstring& OutRoot) const;
    // Not an absolute, normalised path without "." or ".." parts.
    bool IsMalformedPath(const std::wstring& Path) const;
    // Why a path of an entry (its own, or where a link on its way leads) lies where an undo must not act: outside the
    // project folder or inside the backups, the links on the way to its folder followed. Empty when it may.
    QRFY_FString PlaceReason(const std::wstring& Path, const std::wstring& Project,
                             const std::wstring& BackupRoot) const;
    // The folder with every link resolved, as the file system resolves it; once per folder while a manifest is read.
    bool ResolveFolder(const std::wstring& Folder, std::wstring& OutResolved) const;
    void Log(int32_t Level, const QRFY_FString& Message, const char* SourceFile, int32_t Line) const;

    BackupSession& Session;
    std::map<QRFY_FString, BackupEntry> BackupEntries;
    // Each path the key of its entry in BackupEntries, or one of UnlistedOrderPaths.
    FBackupPathOrder ModificationOrder;
    // The paths a manifest read back lists in its order with no entry kept for them.
    std::set<QRFY_FString> UnlistedOrderPaths;
    uint64_t TotalSize = 0;
    // The copy paths of BackupEntries, so that a new copy name is checked against them in one lookup; each is the
    // entry's own text, not a copy.
    FBackupCopyPaths BackupPaths;
    QRFY_TArray<QRFY_FString> Unsafe;
    std::map<QRFY_FString, QRFY_FString> UnsafeDamage;
    // The packages listed for the host's saves, and their names.
    std::vector<FBackedUpPackage> BackedUpPackages;
    std::set<QRFY_FString> ListedPackages;
    QRFY_FString Damage;
    std::vector<FKeptFile> Kept;
    BackupManifestBudget Budget;
    BackupManifestDiskState DiskState;
    int32_t OpenBatches = 0;
    // While a manifest is read, the folders of its entries resolved so far (none where a folder could not be).
    mutable std::map<std::wstring, std::optional<std::wstring>>* ResolvedFolders = nullptr;
    // The project folder and backup root as ResolveProjectAndRoot found them for the session, once it could.
    mutable std::optional<std::pair<std::wstring, std::wstring>> ProjectAndRoot;
};
} // namespace Quorify
