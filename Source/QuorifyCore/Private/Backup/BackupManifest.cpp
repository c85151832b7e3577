// Writing a backup session's manifest as JSON and reading it back with strict types, root and verification kept.

#include "Backup/BackupManifest.h"

#include "TextConversion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
using Json = nlohmann::json;

// Manifest keys, in the order the library writes them (ascending).
namespace Key
{
constexpr const char* BackupEntries = "BackupEntries";
constexpr const char* Configuration = "Configuration";
constexpr const char* KeptFiles = "KeptFiles";
constexpr const char* ModificationOrder = "ModificationOrder";
constexpr const char* Packages = "Packages";
constexpr const char* SessionDirectory = "SessionDirectory";
constexpr const char* SessionId = "SessionId";
constexpr const char* TotalBackupSize = "TotalBackupSize";
constexpr const char* Version = "Version";

constexpr const char* BackupRootDirectory = "BackupRootDirectory";
constexpr const char* EnableLogging = "EnableLogging";
constexpr const char* MaxBackupSizeMB = "MaxBackupSizeMB";
constexpr const char* MaxBackupsToRetain = "MaxBackupsToRetain";
constexpr const char* PreserveReadOnlyState = "PreserveReadOnlyState";
constexpr const char* UseTimestampedFolders = "UseTimestampedFolders";
constexpr const char* VerifyBackupIntegrity = "VerifyBackupIntegrity";

constexpr const char* BackupPath = "BackupPath";
constexpr const char* ContentHash = "ContentHash";
constexpr const char* FileExistedBeforeBackup = "FileExistedBeforeBackup";
constexpr const char* LinkTarget = "LinkTarget";
constexpr const char* OriginalPath = "OriginalPath";
constexpr const char* OriginalSize = "OriginalSize";
constexpr const char* OriginalTimestamp = "OriginalTimestamp";
constexpr const char* State = "State";
constexpr const char* WasReadOnly = "WasReadOnly";
constexpr const char* WrittenHash = "WrittenHash";

constexpr const char* File = "File";
constexpr const char* Package = "Package";

constexpr const char* Holds = "Holds";
constexpr const char* KeptAs = "KeptAs";
constexpr const char* Removed = "Removed";
} // namespace Key

// What a kept file may hold, as the manifest names it; just the run's output is never listed.
const char* HoldsName(FKeptFile::EHolds Holds)
{
    switch (Holds)
    {
    case FKeptFile::EHolds::WorkAfterTheRun:
        return "WorkAfterTheRun";
    case FKeptFile::EHolds::APackage:
        return "APackage";
    case FKeptFile::EHolds::TheRunsOutput:
    case FKeptFile::EHolds::NotKnown:
        break;
    }
    return "NotKnown";
}

bool ReadHolds(const std::string& Name, FKeptFile::EHolds& Out)
{
    for (const FKeptFile::EHolds Holds :
         {FKeptFile::EHolds::WorkAfterTheRun, FKeptFile::EHolds::APackage, FKeptFile::EHolds::NotKnown})
    {
        if (Name == HoldsName(Holds))
        {
            Out = Holds;
            return true;
        }
    }
    return false;
}

std::string Utf8(const QRFY_FString& Text)
{
    return WideToUtf8(Text.GetData());
}

// An object of the manifest's lists kept from element to element, its members set in place: writing an element makes
// no object of its own.
class ReusedObject
{
public:
    const Json& Get() const { return Object; }

    void SetText(const char* Name, const QRFY_FString& Value)
    {
        Json& Member = Slot(Name);
        if (Member.is_string())
        {
            Member.get_ref<std::string&>() = Utf8(Value);
        }
        else
        {
            Member = Utf8(Value);
        }
    }

    template <typename TValue>
    void Set(const char* Name, TValue Value)
    {
        Slot(Name) = Value;
    }

    // A member the element leaves out.
    void Drop(const char* Name)
    {
        Json::object_t& Members = Object.get_ref<Json::object_t&>();
        if (const auto Found = Members.find(std::string_view(Name)); Found != Members.end())
        {
            Members.erase(Found);
        }
    }

private:
    Json& Slot(const char* Name)
    {
        Json::object_t& Members = Object.get_ref<Json::object_t&>();
        auto Found = Members.find(std::string_view(Name));
        if (Found == Members.end())
        {
            Found = Members.emplace(Name, Json()).first;
        }
        return Found->second;
    }

    Json Object = Json::object();
};

const Json& EntryToJson(const BackupEntry& Entry, ReusedObject& Object)
{
    Object.SetText(Key::BackupPath, Entry.BackupPath);
    Object.SetText(Key::ContentHash, Entry.ContentHash);
    Object.Set(Key::FileExistedBeforeBackup, Entry.FileExistedBeforeBackup);
    Object.SetText(Key::OriginalPath, Entry.OriginalPath);
    Object.Set(Key::OriginalSize, Entry.OriginalSize);
    Object.Set(Key::OriginalTimestamp, Entry.OriginalTimestamp);
    Object.Set(Key::State, static_cast<int32_t>(Entry.State));
    Object.Set(Key::WasReadOnly, Entry.WasReadOnly);
    // Written only when there is one, so that an entry without them is what earlier versions wrote; they pass over
    // them.
    for (const auto& [Name, Value] : {std::pair{Key::LinkTarget, &Entry.LinkTarget},
                                      std::pair{Key::WrittenHash, &Entry.WrittenHash}})
    {
        if (Value->IsEmpty())
        {
            Object.Drop(Name);
        }
        else
        {
            Object.SetText(Name, *Value);
        }
    }
    return Object.Get();
}

Json ConfigurationToJson(const BackupConfig& Configuration)
{
    Json Object = Json::object();
    Object[Key::BackupRootDirectory] = Utf8(Configuration.BackupRootDirectory);
    Object[Key::EnableLogging] = Configuration.EnableLogging;
    Object[Key::MaxBackupSizeMB] = Configuration.MaxBackupSizeMB;
    Object[Key::MaxBackupsToRetain] = Configuration.MaxBackupsToRetain;
    Object[Key::PreserveReadOnlyState] = Configuration.PreserveReadOnlyState;
    Object[Key::UseTimestampedFolders] = Configuration.UseTimestampedFolders;
    Object[Key::VerifyBackupIntegrity] = Configuration.VerifyBackupIntegrity;
    return Object;
}

[[noreturn]] void WrongType(const char* Name, const char* Expected)
{
    throw std::invalid_argument(std::string("\"") + Name + "\" is not " + Expected);
}

// One value the parser met that is no object or array.
struct FScalar
{
    enum class EKind
    {
        Null,
        Bool,
        Signed,
        Unsigned,
        Float,
        Text,
        // An object or an array.
        Container
    };
    EKind Kind = EKind::Null;
    bool bValue = false;
    int64_t Signed = 0;
    uint64_t Unsigned = 0;
    std::string* Text = nullptr;
};

// Strict typed reads: a signed or fractional number never passes for an unsigned one.
void ReadText(const FScalar& Value, const char* Name, QRFY_FString& Out)
{
    if (Value.Kind != FScalar::EKind::Text)
    {
        WrongType(Name, "a string");
    }
    Out = QRFY_FString(Utf8ToWide(*Value.Text));
}

void ReadBool(const FScalar& Value, const char* Name, bool& Out)
{
    if (Value.Kind != FScalar::EKind::Bool)
    {
        WrongType(Name, "a boolean");
    }
    Out = Value.bValue;
}

void ReadUnsigned(const FScalar& Value, const char* Name, uint64_t& Out)
{
    if (Value.Kind != FScalar::EKind::Unsigned)
    {
        WrongType(Name, "an unsigned integer");
    }
    Out = Value.Unsigned;
}

void ReadInt32(const FScalar& Value, const char* Name, int32_t& Out)
{
    const bool bFits =
        Value.Kind == FScalar::EKind::Unsigned
            ? Value.Unsigned <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : Value.Kind == FScalar::EKind::Signed && Value.Signed >= std::numeric_limits<int32_t>::min() &&
                  Value.Signed <= std::numeric_limits<int32_t>::max();
    if (!bFits)
    {
        WrongType(Name, "a 32-bit integer");
    }
    Out = static_cast<int32_t>(Value.Kind == FScalar::EKind::Unsigned ? static_cast<int64_t>(Value.Unsigned)
                                                                       : Value.Signed);
}

void ReadState(const FScalar& Value, EBackupEntryState& Out)
{
    if (Value.Kind != FScalar::EKind::Signed && Value.Kind != FScalar::EKind::Unsigned)
    {
        WrongType(Key::State, "an integer");
    }
    Out = EBackupEntryState::None;
    if (Value.Kind == FScalar::EKind::Signed)
    {
        // The parser gives only a negative number as signed.
        return;
    }
    switch (Value.Unsigned)
    {
    case 1:
        Out = EBackupEntryState::Registered;
        break;
    case 2:
        Out = EBackupEntryState::Modified;
        break;
    case 3:
        Out = EBackupEntryState::Restored;
        break;
    case 5:
        Out = EBackupEntryState::Failed;
        break;
    default:
        break;
    }
}

// Reads a manifest as the parser meets its values, keeping only what the manager takes: a manifest as large as the bound
// costs about the memory of its entries, never that of a document tree several times its size. A value of a known key
// is checked for its type when it is met; the values of other keys, at any depth, are passed over. A key given twice
// takes its last value, a list or the configuration given twice its last one as a whole.
class ManifestReader final : public nlohmann::json_sax<Json>
{
public:
    ManifestReader(const BackupConfig& InBase, FParsedBackupManifest& OutParsed) : Base(InBase), Parsed(OutParsed)
    {
        Parsed.Configuration = Base;
    }

    bool bHasEntries = false;
    bool bHasOrder = false;

    bool null() override { return Value(FScalar{}); }
    bool boolean(bool Flag) override
    {
        FScalar Scalar;
        Scalar.Kind = FScalar::EKind::Bool;
        Scalar.bValue = Flag;
        return Value(Scalar);
    }
    bool number_integer(number_integer_t Number) override
    {
        FScalar Scalar;
        Scalar.Kind = FScalar::EKind::Signed;
        Scalar.Signed = Number;
        return Value(Scalar);
    }
    bool number_unsigned(number_unsigned_t Number) override
    {
        FScalar Scalar;
        Scalar.Kind = FScalar::EKind::Unsigned;
        Scalar.Unsigned = Number;
        return Value(Scalar);
    }
    bool number_float(number_float_t, const string_t&) override
    {
        FScalar Scalar;
        Scalar.Kind = FScalar::EKind::Float;
        return Value(Scalar);
    }
    bool string(string_t& Text) override
    {
        FScalar Scalar;
        Scalar.Kind = FScalar::EKind::Text;
        Scalar.Text = &Text;
        return Value(Scalar);
    }
    bool binary(binary_t&) override { return Value(FScalar{}); }
    bool key(string_t& Name) override
    {
        if (Skipped == 0)
        {
            Frames.back().Key = std::move(Name);
        }
        return true;
    }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& Error) override
    {
        throw std::invalid_argument(Error.what());
    }

private:
    enum class EFrame
    {
        Document,
        Configuration,
        Entries,
        Entry,
        Order,
        Packages,
        Package,
        KeptFiles,
        KeptFile
    };
    struct FFrame
    {
        EFrame Kind;
        std::string Key;
    };

    // An object or array begins: the frame it opens, or a value passed over.
    bool Open(bool bObject)
    {
        if (Skipped > 0)
        {
            ++Skipped;
            return true;
        }
        if (Frames.empty())
        {
            if (!bObject)
            {
                throw std::invalid_argument("the manifest is not a JSON object");
            }
            Frames.push_back({EFrame::Document, {}});
            return true;
        }
        const FFrame& Frame = Frames.back();
        const std::string& Name = Frame.Key;
        switch (Frame.Kind)
        {
        case EFrame::Document:
            if (Name == Key::Configuration)
            {
                if (!bObject)
                {
                    WrongType(Key::Configuration, "an object");
                }
                Parsed.Configuration = Base;
                Frames.push_back({EFrame::Configuration, {}});
                return true;
            }
            if (Name == Key::BackupEntries)
            {
                if (bObject)
                {
                    WrongType(Key::BackupEntries, "an array of objects");
                }
                bHasEntries = true;
                Parsed.Entries.clear();
                Parsed.DamagedEntries.clear();
                EntryIndex = 0;
                Frames.push_back({EFrame::Entries, {}});
                return true;
            }
            if (Name == Key::ModificationOrder)
            {
                if (bObject)
                {
                    WrongType(Key::ModificationOrder, "an array of strings");
                }
                bHasOrder = true;
                Parsed.ModificationOrder.Empty();
                Frames.push_back({EFrame::Order, {}});
                return true;
            }
            if (Name == Key::Packages)
            {
                Parsed.Packages.clear();
                if (bObject)
                {
                    NotePackagesDamage("\"Packages\" is not an array of objects");
                    Skipped = 1;
                    return true;
                }
                Frames.push_back({EFrame::Packages, {}});
                return true;
            }
            if (Name == Key::KeptFiles)
            {
                Parsed.KeptFiles.clear();
                if (bObject)
                {
                    NoteKeptDamage("\"KeptFiles\" is not an array of objects");
                    Skipped = 1;
                    return true;
                }
                Frames.push_back({EFrame::KeptFiles, {}});
                return true;
            }
            break;
        case EFrame::Entries:
            if (!bObject)
            {
                WrongType(Key::BackupEntries, "an array of objects");
            }
            Parsed.Entries.emplace_back();
            EntryDamage.clear();
            Frames.push_back({EFrame::Entry, {}});
            return true;
        case EFrame::Packages:
            if (!bObject)
            {
                NotePackagesDamage("an element of \"Packages\" is not an object");
                Skipped = 1;
                return true;
            }
            Parsed.Packages.emplace_back();
            bPackageDamaged = false;
            Frames.push_back({EFrame::Package, {}});
            return true;
        case EFrame::KeptFiles:
            if (!bObject)
            {
                NoteKeptDamage("an element of \"KeptFiles\" is not an object");
                Skipped = 1;
                return true;
            }
            Parsed.KeptFiles.emplace_back();
            KeptRead = 0;
            bKeptDamaged = false;
            Frames.push_back({EFrame::KeptFile, {}});
            return true;
        case EFrame::KeptFile:
            // An object or array is no value of an element of the list.
            if (Name == Key::File || Name == Key::KeptAs || Name == Key::Holds || Name == Key::Removed)
            {
                NoteKeptDamage("an element of \"KeptFiles\" holds a value of the wrong type");
                bKeptDamaged = true;
            }
            Skipped = 1;
            return true;
        case EFrame::Order:
            WrongType(Key::ModificationOrder, "an array of strings");
        case EFrame::Configuration:
        case EFrame::Entry:
        case EFrame::Package:
            break;
        }
        // An object or array is of the wrong type for every other known key; another key's is passed over.
        FScalar Container;
        Container.Kind = FScalar::EKind::Container;
        Value(Container);
        Skipped = 1;
        return true;
    }

    bool Close()
    {
        if (Skipped > 0)
        {
            --Skipped;
            return true;
        }
        if (Frames.back().Kind == EFrame::Package && !bPackageDamaged && Parsed.Packages.back().Name.IsEmpty())
        {
            NotePackagesDamage("an element of \"Packages\" names no package");
            bPackageDamaged = true;
        }
        if (Frames.back().Kind == EFrame::Package && bPackageDamaged)
        {
            Parsed.Packages.pop_back();
        }
        if (Frames.back().Kind == EFrame::KeptFile && !bKeptDamaged && KeptRead != 7)
        {
            NoteKeptDamage("an element of \"KeptFiles\" lacks its \"File\", \"Holds\" or \"KeptAs\"");
            bKeptDamaged = true;
        }
        if (Frames.back().Kind == EFrame::KeptFile && bKeptDamaged)
        {
            Parsed.KeptFiles.pop_back();
        }
        if (Frames.back().Kind == EFrame::Entry && !EntryDamage.empty())
        {
            // Left out, and named by what of it could be read.
            Parsed.DamagedEntries.push_back(
                {Parsed.Entries.back().OriginalPath, EntryIndex, QRFY_FString(Utf8ToWide(EntryDamage))});
            Parsed.Entries.pop_back();
        }
        if (Frames.back().Kind == EFrame::Entry)
        {
            ++EntryIndex;
        }
        Frames.pop_back();
        return true;
    }

    // Keeps the first damage met in the list of packages.
    void NotePackagesDamage(const char* What)
    {
        if (Parsed.PackagesDamage.IsEmpty())
        {
            Parsed.PackagesDamage = QRFY_FString(Utf8ToWide(What));
        }
    }

    // Keeps the first damage met in the list of kept files.
    void NoteKeptDamage(const char* What)
    {
        if (Parsed.KeptFilesDamage.IsEmpty())
        {
            Parsed.KeptFilesDamage = QRFY_FString(Utf8ToWide(What));
        }
    }

    // One value of an element of the list of kept files; KeptRead gathers which of its three required ones were read.
    // "Removed", which earlier versions do not write, is optional: without it the file was replaced.
    void ReadKeptValue(const std::string& Name, const FScalar& Scalar)
    {
        if (Name == Key::Removed && !bKeptDamaged)
        {
            if (Scalar.Kind != FScalar::EKind::Bool)
            {
                NoteKeptDamage("an element of \"KeptFiles\" holds a value of the wrong type");
                bKeptDamaged = true;
                return;
            }
            Parsed.KeptFiles.back().bRemoved = Scalar.bValue;
            return;
        }
        const int Bit = Name == Key::File ? 1 : Name == Key::KeptAs ? 2 : Name == Key::Holds ? 4 : 0;
        if (Bit == 0 || bKeptDamaged)
        {
            return;
        }
        FKeptFile& Kept = Parsed.KeptFiles.back();
        if (Scalar.Kind != FScalar::EKind::Text || (Bit == 4 && !ReadHolds(*Scalar.Text, Kept.Holds)))
        {
            NoteKeptDamage("an element of \"KeptFiles\" holds a value of the wrong type");
            bKeptDamaged = true;
            return;
        }
        if (Bit != 4)
        {
            (Bit == 1 ? Kept.Path : Kept.KeptAs) = QRFY_FString(Utf8ToWide(*Scalar.Text));
        }
        KeptRead |= Bit;
    }

    // A value that is no object or array, or (as a Container) the start of one where no frame opens.
    bool Value(const FScalar& Scalar)
    {
        if (Skipped > 0)
        {
            return true;
        }
        if (Frames.empty())
        {
            throw std::invalid_argument("the manifest is not a JSON object");
        }
        FFrame& Frame = Frames.back();
        const std::string& Name = Frame.Key;
        switch (Frame.Kind)
        {
        case EFrame::Document:
            if (Name == Key::SessionId)
            {
                QRFY_FString SessionId;
                ReadText(Scalar, Key::SessionId, SessionId);
                Parsed.SessionId = std::move(SessionId);
            }
            else if (Name == Key::TotalBackupSize)
            {
                uint64_t Total = 0;
                ReadUnsigned(Scalar, Key::TotalBackupSize, Total);
                Parsed.TotalBackupSize = Total;
            }
            else if (Name == Key::Configuration)
            {
                WrongType(Key::Configuration, "an object");
            }
            else if (Name == Key::BackupEntries)
            {
                WrongType(Key::BackupEntries, "an array of objects");
            }
            else if (Name == Key::ModificationOrder)
            {
                WrongType(Key::ModificationOrder, "an array of strings");
            }
            else if (Name == Key::Packages)
            {
                Parsed.Packages.clear();
                NotePackagesDamage("\"Packages\" is not an array of objects");
            }
            else if (Name == Key::KeptFiles)
            {
                Parsed.KeptFiles.clear();
                NoteKeptDamage("\"KeptFiles\" is not an array of objects");
            }
            break;
        case EFrame::Configuration:
            ReadConfigurationValue(Name, Scalar);
            break;
        case EFrame::Entries:
            WrongType(Key::BackupEntries, "an array of objects");
        case EFrame::Entry:
            ReadEntryValueOf(Name, Scalar);
            break;
        case EFrame::Packages:
            NotePackagesDamage("an element of \"Packages\" is not an object");
            break;
        case EFrame::Package:
            if (Name == Key::File || Name == Key::Package)
            {
                if (Scalar.Kind != FScalar::EKind::Text)
                {
                    NotePackagesDamage(Name == Key::File ? "\"File\" of an element of \"Packages\" is not a string"
                                                         : "\"Package\" of an element of \"Packages\" is not a string");
                    bPackageDamaged = true;
                    break;
                }
                (Name == Key::File ? Parsed.Packages.back().File : Parsed.Packages.back().Name) =
                    QRFY_FString(Utf8ToWide(*Scalar.Text));
            }
            break;
        case EFrame::KeptFiles:
            NoteKeptDamage("an element of \"KeptFiles\" is not an object");
            break;
        case EFrame::KeptFile:
            ReadKeptValue(Name, Scalar);
            break;
        case EFrame::Order:
            if (Scalar.Kind != FScalar::EKind::Text)
            {
                WrongType(Key::ModificationOrder, "an array of strings");
            }
            Parsed.ModificationOrder.Add(QRFY_FString(Utf8ToWide(*Scalar.Text)));
            break;
        }
        return true;
    }

    void ReadConfigurationValue(const std::string& Name, const FScalar& Scalar)
    {
        // The root and the verification of copies are never taken from the file: the root decides which folders
        // clean-up may remove, and a file that could switch verification off could have any copy restored.
        BackupConfig& Configuration = Parsed.Configuration;
        if (Name == Key::EnableLogging)
        {
            ReadBool(Scalar, Key::EnableLogging, Configuration.EnableLogging);
        }
        else if (Name == Key::MaxBackupSizeMB)
        {
            ReadUnsigned(Scalar, Key::MaxBackupSizeMB, Configuration.MaxBackupSizeMB);
        }
        else if (Name == Key::MaxBackupsToRetain)
        {
            ReadInt32(Scalar, Key::MaxBackupsToRetain, Configuration.MaxBackupsToRetain);
        }
        else if (Name == Key::PreserveReadOnlyState)
        {
            ReadBool(Scalar, Key::PreserveReadOnlyState, Configuration.PreserveReadOnlyState);
        }
        else if (Name == Key::UseTimestampedFolders)
        {
            ReadBool(Scalar, Key::UseTimestampedFolders, Configuration.UseTimestampedFolders);
        }
        else if (Name == Key::VerifyBackupIntegrity)
        {
            bool bVerifyInFile = false;
            ReadBool(Scalar, Key::VerifyBackupIntegrity, bVerifyInFile); // type-checked like every key, not applied
        }
    }

    // A value of the wrong type damages the entry, not the manifest: the first is kept, and the entry's other values
    // are still read, its path among them.
    void ReadEntryValueOf(const std::string& Name, const FScalar& Scalar)
    {
        try
        {
            ReadEntryValue(Name, Scalar, Parsed.Entries.back());
        }
        catch (const std::invalid_argument& Error)
        {
            if (EntryDamage.empty())
            {
                EntryDamage = Error.what();
            }
        }
    }

    static void ReadEntryValue(const std::string& Name, const FScalar& Scalar, BackupEntry& Entry)
    {
        if (Name == Key::BackupPath)
        {
            ReadText(Scalar, Key::BackupPath, Entry.BackupPath);
        }
        else if (Name == Key::ContentHash)
        {
            ReadText(Scalar, Key::ContentHash, Entry.ContentHash);
        }
        else if (Name == Key::FileExistedBeforeBackup)
        {
            ReadBool(Scalar, Key::FileExistedBeforeBackup, Entry.FileExistedBeforeBackup);
        }
        else if (Name == Key::LinkTarget)
        {
            ReadText(Scalar, Key::LinkTarget, Entry.LinkTarget);
        }
        else if (Name == Key::OriginalPath)
        {
            ReadText(Scalar, Key::OriginalPath, Entry.OriginalPath);
        }
        else if (Name == Key::OriginalSize)
        {
            ReadUnsigned(Scalar, Key::OriginalSize, Entry.OriginalSize);
        }
        else if (Name == Key::OriginalTimestamp)
        {
            ReadUnsigned(Scalar, Key::OriginalTimestamp, Entry.OriginalTimestamp);
        }
        else if (Name == Key::State)
        {
            ReadState(Scalar, Entry.State);
        }
        else if (Name == Key::WasReadOnly)
        {
            ReadBool(Scalar, Key::WasReadOnly, Entry.WasReadOnly);
        }
        else if (Name == Key::WrittenHash)
        {
            ReadText(Scalar, Key::WrittenHash, Entry.WrittenHash);
        }
    }

    const BackupConfig& Base;
    FParsedBackupManifest& Parsed;
    // The objects and arrays open around the value the parser is at, the document's first; Skipped counts those
    // open inside a value passed over.
    std::vector<FFrame> Frames;
    uint64_t Skipped = 0;
    // The element of the list of packages being read is left out.
    bool bPackageDamaged = false;
    // The element of the list of kept files being read: which of "File" (1), "KeptAs" (2) and "Holds" (4) it gave, and
    // whether it is left out.
    int KeptRead = 0;
    bool bKeptDamaged = false;
    // What damages the entry being read (empty while nothing does), and its position.
    std::string EntryDamage;
    int32_t EntryIndex = 0;
};
} // namespace

namespace
{
// Hands the manifest's text to Put in pieces of a few kilobytes, each value laid out by the library as it lays out a
// whole document: indented by the depth it stands at, a carriage return before every line feed (strings never hold
// a raw line break, so every line feed ends a line).
class ManifestPieces
{
public:
    explicit ManifestPieces(const std::function<bool(std::string_view)>& InPut)
        : Put(InPut), Out(std::make_shared<LineBreaks>(Buffer)),
          Serializer(Out, ' ', Json::error_handler_t::strict)
    {
        Buffer.reserve(PieceBytes + PieceBytes / 4);
    }

    // Layout text of the document's own.
    bool Text(std::string_view Layout)
    {
        Out->write_characters(Layout.data(), Layout.size());
        return Pass();
    }

    // A value at Depth (the document's members at 1).
    bool Value(const Json& Element, unsigned int Depth)
    {
        Serializer.dump(Element, true, false, 2, Depth * 2);
        return Pass();
    }

    // A member of the document: its key and value, after a comma unless it is the first.
    bool Member(const char* Name, const Json& Element, bool bFirst = false)
    {
        return Key(Name, bFirst) && Value(Element, 1);
    }

    // A member that is a list: "[]" when Count is 0; else each element, at the third level, from MakeElement.
    template <typename TMake>
    bool List(const char* Name, std::size_t Count, TMake&& MakeElement, bool bFirst = false)
    {
        if (!Key(Name, bFirst))
        {
            return false;
        }
        if (Count == 0)
        {
            return Text("[]");
        }
        for (std::size_t Index = 0; Index < Count; ++Index)
        {
            if (!Text(Index == 0 ? "[\n    " : ",\n    ") || !Value(MakeElement(Index), 2))
            {
                return false;
            }
        }
        return Text("\n  ]");
    }

    // Hands over what is left.
    bool End() { return Buffer.empty() || Put(Buffer); }

private:
    static constexpr std::size_t PieceBytes = 16 * 1024;

    // Appends to the text, a carriage return before each line feed.
    struct LineBreaks final : nlohmann::detail::output_adapter_protocol<char>
    {
        explicit LineBreaks(std::string& InText) : Text(InText) {}
        void write_character(char Character) override
        {
            if (Character == '\n')
            {
                Text += '\r';
            }
            Text += Character;
        }
        void write_characters(const char* Characters, std::size_t Length) override
        {
            for (std::size_t Index = 0; Index < Length; ++Index)
            {
                write_character(Characters[Index]);
            }
        }
        std::string& Text;
    };

    bool Key(const char* Name, bool bFirst)
    {
        return Text(bFirst ? "\n  \"" : ",\n  \"") && Text(Name) && Text("\": ");
    }

    // Hands the text made so far over once it fills a piece.
    bool Pass()
    {
        if (Buffer.size() < PieceBytes)
        {
            return true;
        }
        const bool bTaken = Put(Buffer);
        Buffer.clear();
        return bTaken;
    }

    const std::function<bool(std::string_view)>& Put;
    std::string Buffer;
    std::shared_ptr<LineBreaks> Out;
    nlohmann::detail::serializer<Json> Serializer;
};
} // namespace

std::string BackupManifest::Write(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                                  uint64_t TotalBackupSize, const BackupConfig& Configuration,
                                  const std::map<QRFY_FString, BackupEntry>& Entries,
                                  const FBackupPathOrder& ModificationOrder,
                                  const std::vector<FBackedUpPackage>& Packages,
                                  const std::vector<FKeptFile>& KeptFiles)
{
    std::string Text;
    WriteInPieces(SessionId, SessionDirectory, TotalBackupSize, Configuration, Entries, ModificationOrder, Packages,
                  KeptFiles, [&Text](std::string_view Piece) {
                      Text.append(Piece);
                      return true;
                  });
    return Text;
}

bool BackupManifest::WriteInPieces(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                                   uint64_t TotalBackupSize, const BackupConfig& Configuration,
                                   const std::map<QRFY_FString, BackupEntry>& Entries,
                                   const FBackupPathOrder& ModificationOrder,
                                   const std::vector<FBackedUpPackage>& Packages,
                                   const std::vector<FKeptFile>& KeptFiles,
                                   const std::function<bool(std::string_view)>& Put)
{
    // The members in ascending order of their keys, as the library writes an object's.
    ManifestPieces Pieces(Put);
    ReusedObject Element;
    auto Entry = Entries.begin();
    bool bWritten = Pieces.Text("{") && Pieces.List(
                                            Key::BackupEntries, Entries.size(),
                                            [&](std::size_t) -> const Json& {
                                                return EntryToJson((Entry++)->second, Element);
                                            },
                                            true);
    bWritten = bWritten && Pieces.Member(Key::Configuration, ConfigurationToJson(Configuration));
    if (bWritten && !KeptFiles.empty())
    {
        bWritten = Pieces.List(Key::KeptFiles, KeptFiles.size(), [&KeptFiles](std::size_t Index) {
            const FKeptFile& Kept = KeptFiles[Index];
            Json Object = Json::object();
            Object[Key::File] = Utf8(Kept.Path);
            Object[Key::Holds] = HoldsName(Kept.Holds);
            Object[Key::KeptAs] = Utf8(Kept.KeptAs);
            // Written only for a file the undo removed, so that a list without one is what earlier versions wrote.
            if (Kept.bRemoved)
            {
                Object[Key::Removed] = true;
            }
            return Object;
        });
    }
    Json Path = std::string();
    bWritten = bWritten && Pieces.List(Key::ModificationOrder, static_cast<std::size_t>(ModificationOrder.Num()),
                                       [&](std::size_t Index) -> const Json& {
                                           Path.get_ref<std::string&>() =
                                               Utf8(ModificationOrder[static_cast<int32_t>(Index)]);
                                           return Path;
                                       });
    if (bWritten && !Packages.empty())
    {
        ReusedObject Package;
        bWritten = Pieces.List(Key::Packages, Packages.size(), [&](std::size_t Index) -> const Json& {
            Package.SetText(Key::File, Packages[Index].File);
            Package.SetText(Key::Package, Packages[Index].Name);
            return Package.Get();
        });
    }
    return bWritten && Pieces.Member(Key::SessionDirectory, Json(Utf8(SessionDirectory))) &&
           Pieces.Member(Key::SessionId, Json(Utf8(SessionId))) &&
           Pieces.Member(Key::TotalBackupSize, Json(TotalBackupSize)) && Pieces.Member(Key::Version, Json("1.0")) &&
           Pieces.Text("\n}") && Pieces.End();
}

namespace
{
// Bytes of a string value as Write gives it: the UTF-8 text with its quotes, the quotation mark, the backslash and the
// usual control characters escaped in two characters, the other control characters in six.
uint64_t QuotedBytes(const QRFY_FString& Text)
{
    uint64_t Bytes = 2;
    for (const char Character : Utf8(Text))
    {
        const auto Byte = static_cast<unsigned char>(Character);
        switch (Byte)
        {
        case '"':
        case '\\':
        case '\b':
        case '\f':
        case '\n':
        case '\r':
        case '\t':
            Bytes += 2;
            break;
        default:
            Bytes += Byte < 0x20 ? 6 : 1;
            break;
        }
    }
    return Bytes;
}

uint64_t SignedDigitCount(int64_t Value)
{
    return Value < 0 ? 1 + BackupManifest::DigitCount(static_cast<uint64_t>(-(Value + 1)) + 1)
                     : BackupManifest::DigitCount(static_cast<uint64_t>(Value));
}

// What an optional list of the document adds: nothing for none; else its own share and each element's.
template <typename TElement>
uint64_t ListBytes(const std::vector<TElement>& Elements, uint64_t (*ElementBytes)(const TElement&), uint64_t OwnShare)
{
    if (Elements.empty())
    {
        return 0;
    }
    uint64_t Bytes = OwnShare;
    for (const TElement& Element : Elements)
    {
        Bytes += ElementBytes(Element);
    }
    return Bytes;
}

// The share of an optional list itself, whatever else the manifest holds: what a list of one sample element (given in
// one of the two lists) adds to a document without it, less SampleBytes, that element's share.
uint64_t ListShare(const std::vector<FBackedUpPackage>& OnePackage, const std::vector<FKeptFile>& OneKeptFile,
                   uint64_t SampleBytes)
{
    const BackupConfig Configuration;
    const std::map<QRFY_FString, BackupEntry> Entries;
    const FBackupPathOrder Order;
    return BackupManifest::Write(QRFY_FString(), QRFY_FString(), 0, Configuration, Entries, Order, OnePackage,
                                 OneKeptFile)
               .size() -
           BackupManifest::Write(QRFY_FString(), QRFY_FString(), 0, Configuration, Entries, Order).size() -
           SampleBytes;
}

uint64_t BoolBytes(bool bValue)
{
    return bValue ? 4 : 5;
}

// One member line of an element of a list, without its comma: a line break, the indentation of the third level, the
// quoted key, ": " and the value.
uint64_t MemberBytes(const char* Name, uint64_t ValueBytes)
{
    return 2 + 6 + std::char_traits<char>::length(Name) + 2 + 2 + ValueBytes;
}
} // namespace

uint64_t BackupManifest::DigitCount(uint64_t Value)
{
    uint64_t Digits = 1;
    for (; Value >= 10; Value /= 10)
    {
        ++Digits;
    }
    return Digits;
}

uint64_t BackupManifest::EmptyBytes(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                                    uint64_t TotalBackupSize, const BackupConfig& Configuration)
{
    return Write(SessionId, SessionDirectory, TotalBackupSize, Configuration, {}, QRFY_TArray<QRFY_FString>()).size();
}

uint64_t BackupManifest::EntryBytes(const BackupEntry& Entry)
{
    // ",", a line break and the indentation of the second level before the entry; "{", its eight members with seven
    // commas between them, and each optional member with its comma, a line break, the indentation and "}".
    const uint64_t Optional =
        (Entry.LinkTarget.IsEmpty() ? 0 : 1 + MemberBytes(Key::LinkTarget, QuotedBytes(Entry.LinkTarget))) +
        (Entry.WrittenHash.IsEmpty() ? 0 : 1 + MemberBytes(Key::WrittenHash, QuotedBytes(Entry.WrittenHash)));
    return Optional + 1 + 2 + 4 + 1 + MemberBytes(Key::BackupPath, QuotedBytes(Entry.BackupPath)) +
           MemberBytes(Key::ContentHash, QuotedBytes(Entry.ContentHash)) +
           MemberBytes(Key::FileExistedBeforeBackup, BoolBytes(Entry.FileExistedBeforeBackup)) +
           MemberBytes(Key::OriginalPath, QuotedBytes(Entry.OriginalPath)) +
           MemberBytes(Key::OriginalSize, DigitCount(Entry.OriginalSize)) +
           MemberBytes(Key::OriginalTimestamp, DigitCount(Entry.OriginalTimestamp)) +
           MemberBytes(Key::State, SignedDigitCount(static_cast<int32_t>(Entry.State))) +
           MemberBytes(Key::WasReadOnly, BoolBytes(Entry.WasReadOnly)) + 7 + 2 + 4 + 1;
}

uint64_t BackupManifest::PackagesBytes(const std::vector<FBackedUpPackage>& Packages)
{
    static const uint64_t OwnShare = ListShare({FBackedUpPackage()}, {}, PackageBytes(FBackedUpPackage()));
    return ListBytes(Packages, &BackupManifest::PackageBytes, OwnShare);
}

uint64_t BackupManifest::PackageBytes(const FBackedUpPackage& Package)
{
    // ",", a line break and the indentation of the second level before the package; "{", its two members with a comma
    // between them, a line break, the indentation and "}".
    return 1 + 2 + 4 + 1 + MemberBytes(Key::File, QuotedBytes(Package.File)) +
           MemberBytes(Key::Package, QuotedBytes(Package.Name)) + 1 + 2 + 4 + 1;
}

uint64_t BackupManifest::KeptFilesBytes(const std::vector<FKeptFile>& KeptFiles)
{
    static const uint64_t OwnShare = ListShare({}, {FKeptFile()}, KeptFileBytes(FKeptFile()));
    return ListBytes(KeptFiles, &BackupManifest::KeptFileBytes, OwnShare);
}

uint64_t BackupManifest::KeptFileBytes(const FKeptFile& Kept)
{
    // ",", a line break and the indentation of the second level before the element; "{", its three members with two
    // commas between them, "Removed" with its comma for a file that was removed, a line break, the indentation and
    // "}".
    return 1 + 2 + 4 + 1 + MemberBytes(Key::File, QuotedBytes(Kept.Path)) +
           MemberBytes(Key::Holds, 2 + std::char_traits<char>::length(HoldsName(Kept.Holds))) +
           MemberBytes(Key::KeptAs, QuotedBytes(Kept.KeptAs)) + (Kept.bRemoved ? 1 + MemberBytes(Key::Removed, 4) : 0) +
           2 + 2 + 4 + 1;
}

uint64_t BackupManifest::OrderBytes(const QRFY_FString& Path)
{
    // ",", a line break and the indentation of the second level, then the quoted path.
    return 1 + 2 + 4 + QuotedBytes(Path);
}

FParsedBackupManifest BackupManifest::Parse(const std::string& Text, const BackupConfig& Base)
{
    FParsedBackupManifest Parsed;
    ManifestReader Reader(Base, Parsed);
    Json::sax_parse(Text, &Reader);
    // Every manifest a session writes has both lists: one without them is damaged, not a session of no files, and
    // an entry the order does not list would never be put back.
    for (const auto& [bHas, Name] : {std::pair{Reader.bHasEntries, Key::BackupEntries},
                                     std::pair{Reader.bHasOrder, Key::ModificationOrder}})
    {
        if (!bHas)
        {
            throw std::invalid_argument(std::string("\"") + Name + "\" is missing");
        }
    }
    std::set<std::wstring_view> Ordered;
    for (const QRFY_FString& Path : Parsed.ModificationOrder)
    {
        Ordered.insert(Path.GetData());
    }
    for (const BackupEntry& Entry : Parsed.Entries)
    {
        if (!Ordered.contains(Entry.OriginalPath.GetData()))
        {
            throw std::invalid_argument(std::string("\"") + Key::ModificationOrder + "\" does not list \"" +
                                        Utf8(Entry.OriginalPath) + "\"");
        }
    }
    return Parsed;
}
} // namespace Quorify
