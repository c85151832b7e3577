#pragma once

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorify
{
class ConversionContextManager;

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

    // A valid, unique C++ identifier for a host name. Prefix may be null. Type names (IsTypeName) and member names
    // are cached apart: a member named like a type keeps its own name, and a member's identifier is also kept apart
    // from every registered type name.
    static QRFY_FString EnsureUniqueCppIdentifier(QRFY_FString Name, bool Deprecated, const wchar_t* Prefix,
                                                  int32_t SkipRegistration, bool IsTypeName = false);
    // EnsureUniqueCppIdentifier without prefix, then without a trailing "__pf" and with "_" before a leading digit.
    static QRFY_FString GetCppIdentifier(const QRFY_FString& Name, bool Deprecated, int32_t SkipRegistration);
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
    // The C++ names of a user-defined enum's enumerators, in index order, the last one (the implicit maximum) "MAX".
    // Each is GetCppIdentifier of the display text without registration (a keyword or a text without identifier
    // characters gives "__INVALID_CPP_IDENTIFIER__"); one that is "MAX", a name the engine's code declares, or the
    // name of an earlier enumerator gets "_DUPLICATE_" and a number counted within the enum, so that the enum and
    // every default value that names one of its enumerators agree, whatever else the pass has named. OutRenamed,
    // when given, receives each such name and what it became.
    static QRFY_TArray<QRFY_FString> GetEnumeratorIdentifiers(
        const IQCW_UEnum& Enum, std::vector<std::pair<QRFY_FString, QRFY_FString>>* OutRenamed = nullptr);
    // Letters, digits and '_' of ASCII.
    static bool IsValidCppIdentifierChar(wchar_t Character);
    // Empties the name caches and restarts the duplicate numbering at 0.
    static void ResetUniqueNames();

    // --- Specifiers (ContextHelpers_Specifiers.cpp) ---------------------------------------------------------------

    // The UFUNCTION specifiers of the function's flags, in their fixed order.
    static QRFY_TArray<QRFY_FString> GetFunctionSpecifiers(IQCW_UFunction& Function);
    // The UPROPERTY specifiers of the property's flags, in their fixed order; Owner is the object that declares
    // the property. With a manager, a construction script's nodes are read once per fill (by name) for every
    // component variable of its class.
    static QRFY_TArray<QRFY_FString> GetPropertySpecifiers(const IQCW_FProperty& Property, const IQCW_UObject& Owner,
                                                           const ConversionContextManager* Manager = nullptr);
    // True when every bit of Mask is set in Flags.
    static bool HasAllFlags(uint32_t Flags, uint32_t Mask);
    static bool HasAllFlags(uint64_t Flags, uint64_t Mask);

    // --- Metadata (ContextHelpers_MetaData.cpp) -------------------------------------------------------------------
    // Metadata entries are "Key" or "Key=\"escaped value\"", in key order; a key that is not a plain name (identifier
    // characters and ".") leaves its entry out.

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
    // A copy of Text escaped for a C++ string literal (CppText::StringLiteral).
    static QRFY_FString ReplaceCharsWithEscapes(const std::wstring& Text);

    // --- Property types (ContextHelpers_PropertyTypes.cpp) --------------------------------------------------------

    // The type object a property's type names (enum, class, interface or struct), or empty.
    static std::shared_ptr<IQCW_UField> GetPropertyTypeField(const IQCW_FProperty& Property);

    // --- Default values ------------------------------------------------------------------------------------------
    // Exported property defaults (engine text such as "True", "(1,2,3)" or "(X=1.000000,Y=2.000000)") become C++
    // initialiser texts; an empty initialiser means the member gets none. A null Manager is allowed wherever no
    // converted type has to be named.

    // Answer of a container parse callback: Stop ends the walk, any other value carries on.
    enum class EParseCallbackResult : int32_t
    {
        Stop = 0,
        Continue = 1
    };
    // Receives one group of a container text; the text is valid only during the call.
    using FParseCallback = std::function<EParseCallbackResult(const QRFY_FString& Group)>;

    // Container texts (ContextHelpers_ContainerDefaults.cpp).
    // Hands each top-level group of Text to Callback: a parenthesised group whole, any other character at depth 0
    // alone; separating commas belong to no group, and an unclosed group at the end is dropped. Quoted runs (with
    // backslash escapes) do not count. Text must start with "(" unless it is empty.
    static void ParseContainerDefaultValue(const QRFY_FString& Text, FParseCallback Callback);
    // Value starts with "NSLOCTEXT" and Index is on its last character in Text: appends the rest of the call up to
    // its first closing parenthesis outside strings, and leaves Index on that parenthesis.
    static void CompleteNsLocTextInline(QRFY_FString& Value, const QRFY_FString& Text, int32_t& Index);
    // Replaces a comma-separated number list by the engine's constant ("FVector::ZeroVector", "FVector::OneVector",
    // "FRotator::ZeroRotator", "FQuat::Identity") for those types; true when it did. Raises nothing: a part that is no
    // number, or lies beyond single precision, stands for no constant.
    static bool FormatVectorDefaultValue(const QRFY_FString& TypeName, QRFY_FString& Text);

    // Property value text (ContextHelpers_PropertyValueText.cpp).
    // Rewrites enum values written with the names of a user-defined enum (ValueEnum; MapValueEnum for the values of a
    // map) with the names of the property's own enum, through arrays, sets and maps.
    static QRFY_FString RemapPropertyValueText(const QRFY_FString& ValueText,
                                               std::shared_ptr<const IQCW_FProperty> Property,
                                               std::shared_ptr<const IQCW_UObject> ValueEnum,
                                               std::shared_ptr<const IQCW_UObject> MapValueEnum);

    // Property lookup (ContextHelpers_PropertyLookup.cpp).
    // The C++ type text of a member of that property; never empty. ExtendedTypeText may be null; CPPExportFlags,
    // bAddFlag2 (adds the flag 2) and Prefix apply to class and object references only.
    static QRFY_FString GetCppTypeNameFromProperty(std::shared_ptr<const IQCW_FProperty> Property,
                                                   QRFY_FString* ExtendedTypeText, uint32_t CPPExportFlags,
                                                   bool bAddFlag2, const QRFY_FString& Prefix);

    // Constructed defaults and class defaults (ContextHelpers_DefaultConstruction.cpp).
    // The explicit empty value of the property's type ("false", "0", "nullptr", "{ }", the first enumerator ...).
    static QRFY_FString ConstructDefaultValue(const IQCW_FProperty& Property, const ConversionContextManager* Manager);
    // The value Property has on Class's default object, as engine text; an empty text (or "\"\"") becomes the
    // constructed default when the setting InitializeEmptyDefaults is on. Empty handles leave InOutValue as it is.
    static void GetClassDefaultValue(std::shared_ptr<IQCW_UClass> Class, std::shared_ptr<const IQCW_FProperty> Property,
                                     QRFY_FString& InOutValue, const ConversionContextManager* Manager);
    // The nearest native class at or above Class.
    static std::shared_ptr<IQCW_UClass> FindNativeClass(std::shared_ptr<IQCW_UClass> Class);

    // Default value formatting (ContextHelpers_DefaultValues.cpp; structs in ContextHelpers_StructDefaults.cpp).
    // InnerProperty is the element of an array or set or the key of a map, SecondInnerProperty the value of a map;
    // empty otherwise.
    static QRFY_FString FormatDefaultValueFor(const QRFY_FString& DefaultValue,
                                              std::shared_ptr<const IQCW_FProperty> Property,
                                              std::shared_ptr<const IQCW_FProperty> InnerProperty,
                                              std::shared_ptr<const IQCW_FProperty> SecondInnerProperty,
                                              const ConversionContextManager* Manager);
    // One map entry "(key,value)" as its (key initialiser, value initialiser).
    static std::pair<QRFY_FString, QRFY_FString> FormatMapEntryDefaultValue(
        const QRFY_FString& EntryText, std::shared_ptr<const IQCW_FProperty> KeyProperty,
        std::shared_ptr<const IQCW_FProperty> ValueProperty, const ConversionContextManager* Manager);
};
} // namespace Quorify
