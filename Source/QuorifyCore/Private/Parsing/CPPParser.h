#pragma once

#include "Parsing/ConstructorInfo.h"
#include "Parsing/ParserBase.h"
#include "QRFY_FString.h"

#include <cstdint>

namespace Quorify
{
// Reads and edits an existing native C++ header or source file: where a class's constructor
// is and in which access section, whether GetLifetimeReplicatedProps exists, and insertion of
// prepared code at well-defined places. Head steps skip comments; no transcript is kept
// (ReadText stays empty except for inserted and appended text).
//
// A text is a header when it contains ".generated.h\"" (ignoring case), a source file
// otherwise. Every operation starts from the beginning of the text, so one parser serves
// several calls; insertions stay in Content and are seen by later calls. Forward searches see
// no text inside comments, also at the start of the text and in consecutive comments.
class CPPParser : public ParserBase
{
public:
    // ModuleName upper-cased and followed by "_API" is the export macro the class declaration
    // may carry.
    CPPParser(const QRFY_FString& InContent, const QRFY_FString& InClassName, const QRFY_FString& InModuleName);
    ~CPPParser() override;

    // Header: the first constructor in the class body and its access section. Source: the form
    // of the out-of-class constructor definition (access 3). Throws CPPParserException
    // "(2) Could not find class declaration" when a declaration form is contained (ignoring
    // case) but not found as written.
    ConstructorInfo FindConstructor();
    // A simpler constructor-form test (the Kind of FindConstructor); "(1) ..." on failure.
    int32_t GetConstructorKind();
    bool HasGetLifetimeReplicatedProps();
    // Whether Text occurs outside the comments the head steps over (case-sensitive).
    bool Contains(const QRFY_FString& Text);

    // Insertions: true when Code is now in Content, false when no place was found (nothing
    // changed). Code is inserted as given.
    bool AddCodeToConstructor(const QRFY_FString& Code);
    bool AddCodeToGetLifetimeReplicatedProps(const QRFY_FString& Code);
    bool AddCodeToClassBody(const QRFY_FString& Code);
    bool AddCodeAfterGeneratedInclude(const QRFY_FString& Code);
    bool AddCodeAfterLastGeneratedInclude(const QRFY_FString& Code);
    // FileKind 0: before the generated-header include of a header; 1: on the line after the
    // last directive before the first qualified name of a source file.
    bool AddIncludes(const QRFY_FString& Code, int32_t FileKind);
    bool AddCodeAtEnd(const QRFY_FString& Code);
    // Tells source control about Path, then writes Content to it through the host.
    bool WriteFile(const QRFY_FString& Path);

    // The class's C++ name as written in the code, with its prefix letter.
    QRFY_FString ClassName;
    QRFY_FString ModuleName;

private:
    // Puts the head at the start of the text, past any comments the text begins with.
    void Rewind();
    bool IsHeader() const;
    // Moves the head to the class declaration and its "{"; the index of the matching "}", or
    // -1. Throws the numbered "Could not find class declaration".
    int32_t LocateClassBody(int32_t MessageNumber);
    // The source branch of the constructor queries.
    ConstructorInfo FindConstructorDefinition();
    bool InsertBefore(int32_t Index, const QRFY_FString& Code);
    // Inserts at the head, which stands at the start of a following line; when that line does
    // not exist (the text ends without a line feed), a line end is put first.
    void InsertAtLineStart(const QRFY_FString& Code);
};
} // namespace Quorify
