#pragma once

// Texts a merge into an existing class writes besides the generated code: the constructor it adds, and why the existing
// files cannot take what is merged into them.

#include "QRFY_FString.h"

#include <cstdint>

namespace Quorify
{
class CppFileModel;
struct FCppClassBody;

namespace RequorifyMergeText
{
// The constructor a merge adds to ClassName: its declaration and the head of its definition, in the form the class's
// parent needs (BaseConstructorKind 2: the parent's constructor takes the object initializer).
QRFY_FString AddedConstructorDeclaration(const QRFY_FString& ClassName, int32_t BaseConstructorKind);
QRFY_FString AddedConstructorHead(const QRFY_FString& ClassName, int32_t BaseConstructorKind);

// Why the header, named Where, cannot take the members of ClassName, or empty when it can: it does not define the class
// ("no definition of the class was found in <Where>"), the head of the definition cannot be read ("the head of its
// definition at line N of <Where> could not be read"), or the class is defined more than once in live code ("the class
// is defined more than once in <Where>, at lines N and M").
QRFY_FString NoClassBody(const CppFileModel& Header, const QRFY_FString& ClassName, const QRFY_FString& Where);

// Why the class's head cannot gain the interface Base in every build: the head of a build cannot be read (Body's heads
// have no place), or names Base in some builds only, where a base added for the others would stand twice. Empty when
// it can. The header is named Where.
QRFY_FString NoBasePlace(const CppFileModel& Header, const FCppClassBody& Body, const QRFY_FString& Base,
                         const QRFY_FString& Where);

// Why the file has no place for include lines (FileKind 0 header, 1 source), naming it as Where.
QRFY_FString NoIncludePlace(const CppFileModel& File, int32_t FileKind, const QRFY_FString& Where);

// Why definitions cannot be appended to the source, named Where, in the conditional regions its includes stand in;
// empty when they can.
QRFY_FString NoDefinitionPlace(const CppFileModel& Source, const QRFY_FString& Where);

// Why the header, named Where, has no place for the new types of its file.
QRFY_FString NoTypePlace(const QRFY_FString& Where);
} // namespace RequorifyMergeText
} // namespace Quorify
