#pragma once

// What may stand as a name in generated C++ code, and the names of the types the engine names itself.

#include "Host/QCW_Fwd.h"
#include "QRFY_FString.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace Quorify
{
// True for every keyword of C++20 and for the alternative tokens ("and", "not", ...).
bool IsCppKeyword(std::wstring_view Word);

// Why Text cannot be a C++ identifier ("it is empty", "it may hold only ASCII letters, digits and underscores", "it
// cannot start with a digit", "it is a C++ keyword"), or null when it can.
const wchar_t* WhyNotCppIdentifier(std::wstring_view Text);

// Why Text cannot name a generated file, or null when it can. The name stands inside the quotes of include lines
// ("it holds a double quote or a control character"), names a file in the output folder itself ("it holds a path
// separator", "it holds \"..\""), must be a file name Windows takes ("it holds one of < > : | ? *, ...", "it ends in a
// dot or a blank, ...", "Windows reserves it for a device ...") and must fit the file system with the longest suffix
// its files get, the engine's ".generated.h" ("it is longer than the file system takes: ...").
const wchar_t* WhyNotFileName(std::wstring_view Text);
// True for a name Windows takes for a device whatever extension follows: CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to
// LPT9 (also with a superscript one, two or three), in any letter case, before the end or the first dot, blanks
// before that dot aside ("nul", "Com1.h", "LPT2 .txt").
bool IsWindowsDeviceName(std::wstring_view Text);
// The longest base name of a generated file, in bytes of UTF-8: a file system's 255 less ".generated.h".
inline constexpr std::size_t MaxOutputFileNameBytes = 255 - 12;

// True for a name that the engine's code declares for every generated file: a type of the engine that generated code
// or the engine's headers use ("FString", "AActor", "TArray", "int32", ...), a name the reflection macros declare in
// every class or struct ("Super", "ThisClass", "StaticClass", ...), or a macro ("TEXT", "check", "UPROPERTY", a
// module's "..._API", ..., and every macro of <cstdint>, <climits>, <cfloat>, <cstdio>, <cerrno> and <cassert>:
// "SIZE_MAX", "INT_MAX", "EOF", ...). A type or member of that name does not compile, or changes what the engine's
// code means.
bool IsEngineDeclaredName(std::wstring_view Name);

// Letters, digits and '_' of ASCII.
inline bool IsCppIdentifierChar(wchar_t Character)
{
    return (Character >= L'0' && Character <= L'9') || (Character >= L'A' && Character <= L'Z') ||
           (Character >= L'a' && Character <= L'z') || Character == L'_';
}

// The base of the name given to a host name that leaves no C++ identifier.
inline constexpr const wchar_t* InvalidCppIdentifierBase = L"__INVALID_CPP_IDENTIFIER__";
// The characters of Name that may stand in a C++ identifier, in their order.
QRFY_FString FilterCppIdentifierChars(const QRFY_FString& Name);
// Cuts a trailing "__pf" (any letter case) from Name.
void RemoveTrailingPf(QRFY_FString& Name);

// The C++ type name of a type whose name is not generated: an interface class ("I" or "U" with InterfacePrefixI, and
// its name filtered to identifier characters), a native class or struct (its prefix and name), any other native object
// (its name); a trailing "__pf" removed. Throws StructConversionContextException for an interface class that is not a
// proper child of the interface base, or a class or struct that is no struct. False, OutName untouched, for a type
// whose name is generated (a type that is not native). User-defined enums are always named by generation: a caller
// that may meet one asks about it first.
bool GetEngineCppTypeName(const std::shared_ptr<IQCW_UObject>& Object, bool InterfacePrefixI, QRFY_FString& OutName);
} // namespace Quorify
