/*
 * Abstract options interface through which the host reads and writes the core's code-layout and
 * conversion settings. Each option has a getter and a setter of the same value type, with the
 * setters repeating the getters' sequence. The list-valued getters return const references rather
 * than copies.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
// The forward declaration is enough because this header only names the struct type inside
// shared_ptr and vector.
class IQCW_UScriptStruct;

// The core's options as the host reads and writes them. The order of the operations is part of the interface the
// host calls: the destructor, the getters of the settings in their order, the setters in the same order, then the
// project-file setting.
class IQuorifyCoreSettings
{
public:
    // Being virtual, the destructor lets the host delete the settings through this interface and
    // still run the implementing class's destructor.
    virtual ~IQuorifyCoreSettings() = default;

    virtual bool GetDeclareDelegatesInClass() const = 0;
    virtual bool GetIndentWithSpaces() const = 0;
    virtual int32_t GetIndentSpaceCount() const = 0;
    virtual int32_t GetNewLinesBetweenTypes() const = 0;
    virtual int32_t GetNewLinesBetweenFunctionsAndProperties() const = 0;
    virtual int32_t GetNewLinesBetweenProperties() const = 0;
    virtual int32_t GetNewLinesBetweenFunctions() const = 0;
    virtual int32_t GetNewLinesBeforeAccessSpecifiers() const = 0;
    virtual int32_t GetEqualSpaceCount() const = 0;
    virtual const std::vector<std::wstring>& GetNamePrefixesToRemove() const = 0;
    virtual bool GetInitializeEmptyDefaults() const = 0;
    virtual uint8_t GetToolTipCommentStyle() const = 0;
    virtual const std::wstring& GetQuorifiedTag() const = 0;
    virtual const std::vector<std::wstring>& GetQuorifiedTags() const = 0;
    virtual const std::wstring& GetUnreadStringSetting() const = 0;
    // The elements are shared_ptr, so copying the returned list shares each struct rather than
    // duplicating it.
    virtual const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& GetDefaultValueStructs() const = 0;
    virtual const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& GetDefaultValueStructs2() const = 0;

    // The setters follow the getters' sequence, so adding an option means adding both a getter and
    // a setter at matching positions.
    virtual void SetDeclareDelegatesInClass(bool Value) = 0;
    virtual void SetIndentWithSpaces(bool Value) = 0;
    virtual void SetIndentSpaceCount(int32_t Value) = 0;
    virtual void SetNewLinesBetweenTypes(int32_t Value) = 0;
    virtual void SetNewLinesBetweenFunctionsAndProperties(int32_t Value) = 0;
    virtual void SetNewLinesBetweenProperties(int32_t Value) = 0;
    virtual void SetNewLinesBetweenFunctions(int32_t Value) = 0;
    virtual void SetNewLinesBeforeAccessSpecifiers(int32_t Value) = 0;
    virtual void SetEqualSpaceCount(int32_t Value) = 0;
    virtual void SetNamePrefixesToRemove(const std::vector<std::wstring>& Value) = 0;
    virtual void SetInitializeEmptyDefaults(bool Value) = 0;
    virtual void SetToolTipCommentStyle(uint8_t Value) = 0;
    virtual void SetQuorifiedTag(const std::wstring& Value) = 0;
    virtual void SetQuorifiedTags(const std::vector<std::wstring>& Value) = 0;
    virtual void SetUnreadStringSetting(const std::wstring& Value) = 0;
    virtual void SetDefaultValueStructs(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value) = 0;
    virtual void SetDefaultValueStructs2(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value) = 0;

    // This pair sits after all the setters; moving it between them would shift every later slot
    // the host calls through.
    virtual bool GetGenerateProjectFiles() const = 0;
    virtual void SetGenerateProjectFiles(bool Value) = 0;
};
} // namespace Quorify
