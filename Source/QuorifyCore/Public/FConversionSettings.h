#pragma once

#include <string>

namespace Quorify
{
// Where and under which name one node of the dependency tree is generated. The host shows and edits the fields;
// the dependency collection fills them from the converted type's C++ class name.
struct FConversionSettings
{
    // Folder of the generated header and source.
    std::wstring OutputDirectory;
    // Base name of the generated files, without extension.
    std::wstring OutputFileName;
    // Name of the generated type without its prefix.
    std::wstring TypeName;
    // The type's one-letter C++ prefix.
    std::wstring TypePrefix;
    // Readiness message written by the node's validation.
    std::wstring StatusMessage;
    // For a node merged into an existing native class: whether that class is the one an earlier run generated
    // from this Blueprint.
    bool ParentIsQuorifiedClass = true;
    // The values computed for a node merged into an existing native class, kept for the host.
    std::wstring DefaultOutputDirectory;
    std::wstring DefaultOutputFileName;
    std::wstring DefaultTypeName;
    std::wstring DefaultTypePrefix;

    // True when the output location lies inside a module of the project.
    bool IsDirectoryInAnyModule() const;
    // Fills TypePrefix, TypeName and OutputFileName from a C++ class name such as "ABP_Door"; OutputDirectory
    // stays as it is.
    void PopulateFromClassName(const std::wstring& ClassName);
    // Copies the four output fields into their Default fields.
    void SaveDefaults();
    // KeepDefaults false: copies every field; true: the five strings up to StatusMessage and
    // ParentIsQuorifiedClass, leaving the Default fields as they are.
    void CopyFrom(const FConversionSettings& Other, bool KeepDefaults);
};
} // namespace Quorify
