// Writing a backup session's manifest as JSON and reading it back with strict types, root and verification kept.

#include "Backup/BackupManifest.h"

#include "TextConversion.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <stdexcept>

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
constexpr const char* ModificationOrder = "ModificationOrder";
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
constexpr const char* OriginalPath = "OriginalPath";
constexpr const char* OriginalSize = "OriginalSize";
constexpr const char* OriginalTimestamp = "OriginalTimestamp";
constexpr const char* State = "State";
constexpr const char* WasReadOnly = "WasReadOnly";
} // namespace Key

std::string Utf8(const QRFY_FString& Text)
{
    return WideToUtf8(Text.GetData());
}

Json EntryToJson(const BackupEntry& Entry)
{
    Json Object = Json::object();
    Object[Key::BackupPath] = Utf8(Entry.BackupPath);
    Object[Key::ContentHash] = Utf8(Entry.ContentHash);
    Object[Key::FileExistedBeforeBackup] = Entry.FileExistedBeforeBackup;
    Object[Key::OriginalPath] = Utf8(Entry.OriginalPath);
    Object[Key::OriginalSize] = Entry.OriginalSize;
    Object[Key::OriginalTimestamp] = Entry.OriginalTimestamp;
    Object[Key::State] = static_cast<int32_t>(Entry.State);
    Object[Key::WasReadOnly] = Entry.WasReadOnly;
    return Object;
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

// Strict typed reads: the library would convert a signed or fractional number to an unsigned
// one silently.
const Json* Find(const Json& Object, const char* Name)
{
    const auto Found = Object.find(Name);
    return Found == Object.end() ? nullptr : &*Found;
}

const Json& RequiredArray(const Json& Object, const char* Name, const char* Expected)
{
    const Json* Value = Find(Object, Name);
    if (Value == nullptr)
    {
        throw std::invalid_argument(std::string("\"") + Name + "\" is missing");
    }
    if (!Value->is_array())
    {
        WrongType(Name, Expected);
    }
    return *Value;
}

void ReadText(const Json& Object, const char* Name, QRFY_FString& Out)
{
    if (const Json* Value = Find(Object, Name))
    {
        if (!Value->is_string())
        {
            WrongType(Name, "a string");
        }
        Out = QRFY_FString(Utf8ToWide(Value->get_ref<const std::string&>()));
    }
}

void ReadBool(const Json& Object, const char* Name, bool& Out)
{
    if (const Json* Value = Find(Object, Name))
    {
        if (!Value->is_boolean())
        {
            WrongType(Name, "a boolean");
        }
        Out = Value->get<bool>();
    }
}

void ReadUnsigned(const Json& Object, const char* Name, uint64_t& Out)
{
    if (const Json* Value = Find(Object, Name))
    {
        if (!Value->is_number_unsigned())
        {
            WrongType(Name, "an unsigned integer");
        }
        Out = Value->get<uint64_t>();
    }
}

void ReadInt32(const Json& Object, const char* Name, int32_t& Out)
{
    if (const Json* Value = Find(Object, Name))
    {
        const bool bFits = Value->is_number_unsigned()
                               ? Value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                               : Value->is_number_integer() &&
                                     Value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                     Value->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!bFits)
        {
            WrongType(Name, "a 32-bit integer");
        }
        Out = static_cast<int32_t>(Value->get<int64_t>());
    }
}

void ReadState(const Json& Object, EBackupEntryState& Out)
{
    const Json* Value = Find(Object, Key::State);
    if (Value == nullptr)
    {
        return;
    }
    if (!Value->is_number_integer())
    {
        WrongType(Key::State, "an integer");
    }
    Out = EBackupEntryState::None;
    if (Value->is_number_unsigned() ? Value->get<uint64_t>() > 5 : Value->get<int64_t>() < 0)
    {
        return;
    }
    switch (Value->get<int64_t>())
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

BackupEntry EntryFromJson(const Json& Object)
{
    if (!Object.is_object())
    {
        WrongType(Key::BackupEntries, "an array of objects");
    }
    BackupEntry Entry;
    ReadText(Object, Key::BackupPath, Entry.BackupPath);
    ReadText(Object, Key::ContentHash, Entry.ContentHash);
    ReadBool(Object, Key::FileExistedBeforeBackup, Entry.FileExistedBeforeBackup);
    ReadText(Object, Key::OriginalPath, Entry.OriginalPath);
    ReadUnsigned(Object, Key::OriginalSize, Entry.OriginalSize);
    ReadUnsigned(Object, Key::OriginalTimestamp, Entry.OriginalTimestamp);
    ReadState(Object, Entry.State);
    ReadBool(Object, Key::WasReadOnly, Entry.WasReadOnly);
    return Entry;
}

void ReadConfiguration(const Json& Object, BackupConfig& Configuration)
{
    if (!Object.is_object())
    {
        WrongType(Key::Configuration, "an object");
    }
    // The root and the verification of copies are never taken from the file: the root decides
    // which folders clean-up may remove, and a file that could switch verification off could
    // have any copy restored.
    ReadBool(Object, Key::EnableLogging, Configuration.EnableLogging);
    ReadUnsigned(Object, Key::MaxBackupSizeMB, Configuration.MaxBackupSizeMB);
    ReadInt32(Object, Key::MaxBackupsToRetain, Configuration.MaxBackupsToRetain);
    ReadBool(Object, Key::PreserveReadOnlyState, Configuration.PreserveReadOnlyState);
    ReadBool(Object, Key::UseTimestampedFolders, Configuration.UseTimestampedFolders);
    bool bVerifyInFile = false;
    ReadBool(Object, Key::VerifyBackupIntegrity, bVerifyInFile); // type-checked like every key, not applied
}
} // namespace

std::string BackupManifest::Write(const QRFY_FString& SessionId, const QRFY_FString& SessionDirectory,
                                  uint64_t TotalBackupSize, const BackupConfig& Configuration,
                                  const std::map<QRFY_FString, BackupEntry>& Entries,
                                  const QRFY_TArray<QRFY_FString>& ModificationOrder)
{
    Json Document = Json::object();
    Document[Key::Version] = "1.0";
    Document[Key::SessionId] = Utf8(SessionId);
    Document[Key::SessionDirectory] = Utf8(SessionDirectory);
    Document[Key::TotalBackupSize] = TotalBackupSize;
    Document[Key::Configuration] = ConfigurationToJson(Configuration);
    Json EntryArray = Json::array();
    for (const auto& [Path, Entry] : Entries)
    {
        EntryArray.push_back(EntryToJson(Entry));
    }
    Document[Key::BackupEntries] = std::move(EntryArray);
    Json OrderArray = Json::array();
    for (const QRFY_FString& Path : ModificationOrder)
    {
        OrderArray.push_back(Utf8(Path));
    }
    Document[Key::ModificationOrder] = std::move(OrderArray);

    // Strings never hold a raw line break, so every line feed of the text ends a line.
    const std::string Lines = Document.dump(2, ' ', false, Json::error_handler_t::strict);
    std::string Text;
    Text.reserve(Lines.size() + Lines.size() / 16);
    for (const char Character : Lines)
    {
        if (Character == '\n')
        {
            Text += '\r';
        }
        Text += Character;
    }
    return Text;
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
    // commas between them, a line break, the indentation and "}".
    return 1 + 2 + 4 + 1 + MemberBytes(Key::BackupPath, QuotedBytes(Entry.BackupPath)) +
           MemberBytes(Key::ContentHash, QuotedBytes(Entry.ContentHash)) +
           MemberBytes(Key::FileExistedBeforeBackup, BoolBytes(Entry.FileExistedBeforeBackup)) +
           MemberBytes(Key::OriginalPath, QuotedBytes(Entry.OriginalPath)) +
           MemberBytes(Key::OriginalSize, DigitCount(Entry.OriginalSize)) +
           MemberBytes(Key::OriginalTimestamp, DigitCount(Entry.OriginalTimestamp)) +
           MemberBytes(Key::State, SignedDigitCount(static_cast<int32_t>(Entry.State))) +
           MemberBytes(Key::WasReadOnly, BoolBytes(Entry.WasReadOnly)) + 7 + 2 + 4 + 1;
}

uint64_t BackupManifest::OrderBytes(const QRFY_FString& Path)
{
    // ",", a line break and the indentation of the second level, then the quoted path.
    return 1 + 2 + 4 + QuotedBytes(Path);
}

FParsedBackupManifest BackupManifest::Parse(const std::string& Text, const BackupConfig& Base)
{
    const Json Document = Json::parse(Text);
    if (!Document.is_object())
    {
        throw std::invalid_argument("the manifest is not a JSON object");
    }
    FParsedBackupManifest Parsed;
    Parsed.Configuration = Base;
    if (Find(Document, Key::SessionId) != nullptr)
    {
        QRFY_FString SessionId;
        ReadText(Document, Key::SessionId, SessionId);
        Parsed.SessionId = std::move(SessionId);
    }
    if (Find(Document, Key::TotalBackupSize) != nullptr)
    {
        uint64_t Total = 0;
        ReadUnsigned(Document, Key::TotalBackupSize, Total);
        Parsed.TotalBackupSize = Total;
    }
    if (const Json* Configuration = Find(Document, Key::Configuration))
    {
        ReadConfiguration(*Configuration, Parsed.Configuration);
    }
    // Every manifest a session writes has both lists: one without them is damaged, not a session of no files, and
    // an entry the order does not list would never be put back.
    const Json& Entries = RequiredArray(Document, Key::BackupEntries, "an array of objects");
    for (const Json& Element : Entries)
    {
        Parsed.Entries.push_back(EntryFromJson(Element));
    }
    const Json& Order = RequiredArray(Document, Key::ModificationOrder, "an array of strings");
    std::set<QRFY_FString> Ordered;
    for (const Json& Element : Order)
    {
        if (!Element.is_string())
        {
            WrongType(Key::ModificationOrder, "an array of strings");
        }
        const QRFY_FString Path(Utf8ToWide(Element.get_ref<const std::string&>()));
        Parsed.ModificationOrder.Add(Path);
        Ordered.insert(Path);
    }
    for (const BackupEntry& Entry : Parsed.Entries)
    {
        if (!Ordered.contains(Entry.OriginalPath))
        {
            throw std::invalid_argument(std::string("\"") + Key::ModificationOrder + "\" does not list \"" +
                                        Utf8(Entry.OriginalPath) + "\"");
        }
    }
    return Parsed;
}
} // namespace Quorify
