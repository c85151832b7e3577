#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
class IQCW_UObject;

// One configuration (ini) reference to a referenced type found in class defaults: the
// configuration file's base name ("Default" and the configuration name for a default
// configuration), the path name of the class whose default object holds the value, and the
// property's name.
struct IniReference
{
    std::wstring IniName;
    std::wstring ClassPath;
    std::wstring PropertyName;
};

// One function rename made while the conversion contexts were filled.
struct FRenameRecord
{
    std::wstring PreviousName;
    std::wstring NewName;
    std::wstring OwnerTypeName;
    std::wstring NativeClassName;
    std::wstring NativeHeaderPath;
    int32_t NativePosition = -1;
};

// A host object with an optional text.
struct ObjectMessage
{
    std::shared_ptr<IQCW_UObject> Object;
    std::optional<std::wstring> Message;

    ObjectMessage() = default;
    explicit ObjectMessage(std::shared_ptr<IQCW_UObject> InObject) : Object(std::move(InObject)) {}
    ObjectMessage(std::shared_ptr<IQCW_UObject> InObject, std::wstring InMessage)
        : Object(std::move(InObject)), Message(std::move(InMessage))
    {
    }
};

// Orders entries by the host's order of their objects; an empty handle orders first.
struct ObjectMessageLess
{
    bool operator()(const ObjectMessage& Left, const ObjectMessage& Right) const;
};

// The outcome of a run and the payload of every exception of the core.
struct Results
{
    // 0 default, 1 success, 2 failure, 3 completed with unreplaced types, 4 nothing to requorify.
    uint32_t Code = 0;
    std::wstring Message;
    std::map<std::wstring, std::vector<IniReference>> IniReferences;
    std::vector<ObjectMessage> ConvertedBlueprints;
    std::set<ObjectMessage, ObjectMessageLess> UpdatedAssets;
    std::vector<ObjectMessage> ConvertedTypes;
    std::set<std::wstring> UnreplacedTypes;
    std::vector<FRenameRecord> Renames;

    Results() = default;
    Results(const Results&) = default;
    Results(Results&& Other) noexcept;
    Results& operator=(const Results&) = default;
    Results& operator=(Results&& Other) noexcept;
    ~Results() = default;

    // Empties both lists of converted assets and the renames; the unreplaced type names stay.
    void ClearLists();

    bool IsSuccess() const { return Code == 1 || Code == 3 || Code == 4; }

private:
    // Leaves a moved-from record with valid, empty lists.
    void Clear() noexcept;
};
} // namespace Quorify
