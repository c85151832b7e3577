#pragma once

#include "IQuorifyCoreSettings.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
// The one settings object of the process. Each setter of a layout option also rebuilds the ready-made text that
// code generation reads, so the texts always follow the stored values.
class QuorifyCoreSettings : public IQuorifyCoreSettings
{
public:
    QuorifyCoreSettings();
    ~QuorifyCoreSettings() override = default;
    QuorifyCoreSettings(const QuorifyCoreSettings&) = delete;
    QuorifyCoreSettings& operator=(const QuorifyCoreSettings&) = delete;

    bool GetDeclareDelegatesInClass() const override { return DeclareDelegatesInClass; }
    bool GetIndentWithSpaces() const override { return IndentWithSpaces; }
    int32_t GetIndentSpaceCount() const override { return IndentSpaceCount; }
    int32_t GetNewLinesBetweenTypes() const override { return NewLinesBetweenTypes; }
    int32_t GetNewLinesBetweenFunctionsAndProperties() const override { return NewLinesBetweenFunctionsAndProperties; }
    int32_t GetNewLinesBetweenProperties() const override { return NewLinesBetweenProperties; }
    int32_t GetNewLinesBetweenFunctions() const override { return NewLinesBetweenFunctions; }
    int32_t GetNewLinesBeforeAccessSpecifiers() const override { return NewLinesBeforeAccessSpecifiers; }
    int32_t GetEqualSpaceCount() const override { return EqualSpaceCount; }
    const std::vector<std::wstring>& GetNamePrefixesToRemove() const override { return NamePrefixesToRemove; }
    bool GetInitializeEmptyDefaults() const override { return InitializeEmptyDefaults; }
    uint8_t GetToolTipCommentStyle() const override { return ToolTipCommentStyle; }
    const std::wstring& GetQuorifiedTag() const override { return QuorifiedTag; }
    const std::vector<std::wstring>& GetQuorifiedTags() const override { return QuorifiedTags; }
    const std::wstring& GetUnreadStringSetting() const override { return UnreadStringSetting; }
    const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& GetDefaultValueStructs() const override
    {
        return DefaultValueStructs;
    }
    const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& GetDefaultValueStructs2() const override
    {
        return DefaultValueStructs2;
    }

    void SetDeclareDelegatesInClass(bool Value) override;
    void SetIndentWithSpaces(bool Value) override;
    void SetIndentSpaceCount(int32_t Value) override;
    void SetNewLinesBetweenTypes(int32_t Value) override;
    void SetNewLinesBetweenFunctionsAndProperties(int32_t Value) override;
    void SetNewLinesBetweenProperties(int32_t Value) override;
    void SetNewLinesBetweenFunctions(int32_t Value) override;
    void SetNewLinesBeforeAccessSpecifiers(int32_t Value) override;
    void SetEqualSpaceCount(int32_t Value) override;
    void SetNamePrefixesToRemove(const std::vector<std::wstring>& Value) override;
    void SetInitializeEmptyDefaults(bool Value) override;
    void SetToolTipCommentStyle(uint8_t Value) override;
    void SetQuorifiedTag(const std::wstring& Value) override;
    void SetQuorifiedTags(const std::vector<std::wstring>& Value) override;
    void SetUnreadStringSetting(const std::wstring& Value) override;
    void SetDefaultValueStructs(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value) override;
    void SetDefaultValueStructs2(const std::vector<std::shared_ptr<IQCW_UScriptStruct>>& Value) override;

    bool GetGenerateProjectFiles() const override { return GenerateProjectFiles; }
    void SetGenerateProjectFiles(bool Value) override;

    // Ready-made layout texts.
    const QRFY_FString& GetIndentation() const { return Indentation; }
    const QRFY_FString& GetNewLinesBetweenTypes_Str() const { return NewLinesBetweenTypes_Str; }
    const QRFY_FString& GetNewLinesBetweenFunctionsAndProperties_Str() const
    {
        return NewLinesBetweenFunctionsAndProperties_Str;
    }
    const QRFY_FString& GetNewLinesBetweenProperties_Str() const { return NewLinesBetweenProperties_Str; }
    const QRFY_FString& GetNewLinesBetweenFunctions_Str() const { return NewLinesBetweenFunctions_Str; }
    const QRFY_FString& GetNewLinesBeforeAccessSpecifiers_Str() const { return NewLinesBeforeAccessSpecifiers_Str; }
    const QRFY_FString& GetEqualSpaces() const { return EqualSpaces; }

    // The tooltip as a comment in the configured style; IndentLevel indentation units start its continuation
    // lines, the first line has none. Throws QuorifyCoreSettingsException for an unknown style.
    QRFY_FString FormatToolTipComment(QRFY_FString Text, int32_t IndentLevel) const;

    // Tests only: every setting back to its value at load, with its ready-made text.
    void ResetForTests();

private:
    QuorifyCoreSettings& operator=(QuorifyCoreSettings&&) = default;

    bool DeclareDelegatesInClass;
    bool IndentWithSpaces;
    int32_t IndentSpaceCount;
    int32_t NewLinesBetweenTypes;
    int32_t NewLinesBetweenFunctionsAndProperties;
    int32_t NewLinesBetweenProperties;
    int32_t NewLinesBetweenFunctions;
    int32_t NewLinesBeforeAccessSpecifiers;
    int32_t EqualSpaceCount;
    std::vector<std::wstring> NamePrefixesToRemove;
    bool InitializeEmptyDefaults;
    uint8_t ToolTipCommentStyle;
    std::wstring QuorifiedTag;
    std::vector<std::wstring> QuorifiedTags;
    std::wstring UnreadStringSetting;
    std::vector<std::shared_ptr<IQCW_UScriptStruct>> DefaultValueStructs;
    std::vector<std::shared_ptr<IQCW_UScriptStruct>> DefaultValueStructs2;
    bool GenerateProjectFiles;

    QRFY_FString Indentation;
    QRFY_FString NewLinesBetweenTypes_Str;
    QRFY_FString NewLinesBetweenFunctionsAndProperties_Str;
    QRFY_FString NewLinesBetweenProperties_Str;
    QRFY_FString NewLinesBetweenFunctions_Str;
    QRFY_FString NewLinesBeforeAccessSpecifiers_Str;
    QRFY_FString EqualSpaces;
};

// The settings object, made on first use and kept until the module unloads.
QuorifyCoreSettings* GetCoreSettings();
// The further tags that mark a native class as earlier output.
const std::vector<std::wstring>& GetQuorifiedTagList();
// The current tag, followed by ", " when WithComma is set.
QRFY_FString GetQuorifiedTagSpecifier(bool WithComma);
// True when Text (a header) holds a declaration that an earlier run generated: the current tag or one of the further
// tags stands in it as a whole word.
bool HoldsQuorifiedDeclaration(const std::wstring& Text);
} // namespace Quorify
