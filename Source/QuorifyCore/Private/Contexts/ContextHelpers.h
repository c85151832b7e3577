#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorify
{
// Static helpers of the conversion contexts, grouped by topic; each topic has its own source file
// (ContextHelpers_<Topic>.cpp).
class ContextHelpers
{
public:
    ContextHelpers() = delete;

    // --- C++ identifiers (ContextHelpers_Identifiers.cpp) ---------------------------------------------------------
    // Names generated for host names are unique between two ResetUniqueNames calls: the module-wide cache maps
    // every registered host name to its identifier. SkipRegistration 0 registers the result (uniqueness scan and
    // cache entry); any other value does neither, though a cached name still answers from the cache.

    // A valid, unique C++ identifier for a host name. Prefix may be null; Owner may be empty (when set, a name
    // that a parent of Owner already has as a property becomes a numbered duplicate).
    static QRFY_FString EnsureUniqueCppIdentifier(QRFY_FString Name, bool Deprecated, const wchar_t* Prefix,
                                                  int32_t SkipRegistration, std::shared_ptr<IQCW_UStruct> Owner);
    // EnsureUniqueCppIdentifier without prefix, then without a trailing "__pf" and with "_" before a leading digit.
    static QRFY_FString GetCppIdentifier(const QRFY_FString& Name, bool Deprecated, int32_t SkipRegistration,
                                         std::shared_ptr<IQCW_UStruct> Owner);
    // The C++ member name of a property: generated for members of Blueprint classes, non-native types and
    // function parameters (or when forced), the host's C++ name otherwise.
    static QRFY_FString GetCppPropertyName(const IQCW_FProperty& Property, int32_t SkipRegistration,
                                           bool ForceGeneration);
    // The C++ type name of a class, interface, struct, enum or function with its prefix. Throws
    // StructConversionContextException for an empty handle or a type it cannot name.
    static QRFY_FString GetCppTypeName(std::shared_ptr<IQCW_UObject> Object, int32_t SkipRegistration,
                                       bool InterfacePrefixI);
    // Name followed by "_DUPLICATE_" and the next duplicate number.
    static QRFY_FString MakeDuplicateName(const QRFY_FString& Name);
    // Letters, digits and '_' of ASCII.
    static bool IsValidCppIdentifierChar(wchar_t Character);
    // Empties the name cache and restarts the duplicate numbering at 0.
    static void ResetUniqueNames();

    // --- Specifiers (ContextHelpers_Specifiers.cpp) ---------------------------------------------------------------

    // The UFUNCTION specifiers of the function's flags, in their fixed order.
    static QRFY_TArray<QRFY_FString> GetFunctionSpecifiers(IQCW_UFunction& Function);
    // The UPROPERTY specifiers of the property's flags, in their fixed order; Owner is the object that declares
    // the property.
    static QRFY_TArray<QRFY_FString> GetPropertySpecifiers(const IQCW_FProperty& Property, const IQCW_UObject& Owner);
    // True when every bit of Mask is set in Flags.
    static bool HasAllFlags(uint32_t Flags, uint32_t Mask);
    static bool HasAllFlags(uint64_t Flags, uint64_t Mask);

    // --- Metadata (ContextHelpers_MetaData.cpp) -------------------------------------------------------------------
    // Metadata entries are "Key" or "Key=\"escaped value\"", in key order.

    // The entries of a property's metadata; an empty handle gives none.
    static QRFY_TArray<QRFY_FString> GetMetaDataSpecifiers(std::shared_ptr<const IQCW_FProperty> Property);
    // The entries of an object's metadata as the engine reports it.
    static QRFY_TArray<QRFY_FString> GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject> Object);
    // The entries of a metadata map; Owner (may be empty) is the object the metadata belongs to.
    static QRFY_TArray<QRFY_FString> GetMetaDataSpecifiers(const FMetaDataMap& MetaData,
                                                           std::shared_ptr<const IQCW_UObject> Owner);
    // False for keys that never reach generated code: "ModuleRelativePath", "MakeStructureDefaultValue" and, for a
    // function, the names of its parameters.
    static bool IsMetaDataAllowed(const QRFY_FString& Key, std::shared_ptr<const IQCW_UObject> Owner);
    // Range keys ("UIMin", "UIMax", "ClampMin", "ClampMax") need a numeric value; every other key is valid.
    static bool IsMetaDataValueValid(const std::wstring& Key, const std::wstring& Value);
    // Not empty and decimal digits only.
    static bool IsNumeric(const std::wstring& Text);
    // For each key in order: the first entry of MetaData that starts with it (ignoring case) moves to Specifiers,
    // and every entry that starts with it leaves MetaData.
    static void MoveMetadataSpecifiers(const QRFY_TArray<QRFY_FString>& Keys, QRFY_TArray<QRFY_FString>& MetaData,
                                       QRFY_TArray<QRFY_FString>& Specifiers);
    // Removes the "_<number>_<GUID>" suffix that the editor gives to the members of user-defined structs.
    static void ChopGuidInline(QRFY_FString& Name);
    // A copy of Text escaped for a C++ string literal.
    static QRFY_FString ReplaceCharsWithEscapes(const std::wstring& Text);

    // --- Property types (ContextHelpers_PropertyTypes.cpp) --------------------------------------------------------

    // The type object a property's type names (enum, class, interface or struct), or empty.
    static std::shared_ptr<IQCW_UField> GetPropertyTypeField(const IQCW_FProperty& Property);
};
} // namespace Quorify
