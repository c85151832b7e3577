#pragma once

#include "Parsing/CodeScan.h"
#include "Parsing/ConstructorInfo.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/ParserBase.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// Where a header takes include lines: the "#" of the line that includes its generated header (the first
// ".generated.h" outside comments); npos when there is none, or the directive there is no "#include".
std::size_t HeaderIncludePlace(const std::wstring& Text);
// The start of the line after the first generated-header include (comments the parser's head lands on passed over);
// npos for none.
std::size_t LineAfterGeneratedInclude(const std::wstring& Text);
// The start of the line after the last generated-header include that ends its line, or the end of the text when it
// ends the text; npos for none.
std::size_t LineAfterLastGeneratedInclude(const std::wstring& Text);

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

    // Header: the first constructor declared in the class body (FindConstructorInClassBody:
    // not a destructor, a factory returning the class or a mention inside a member's body) and
    // its access section. Source: the form of the first out-of-class constructor definition
    // with a closed body (access 3). Kind 2 when a parameter is an FObjectInitializer
    // reference, however written. Throws CPPParserException "(2) Could not find class
    // declaration" when a declaration form is contained (ignoring case) but not found as
    // written.
    ConstructorInfo FindConstructor();
    // The Kind of the same constructor; "(1) ..." on failure.
    int32_t GetConstructorKind();
    // Header: declared or defined in the class's definition; source: "<ClassName>::GetLifetimeReplicatedProps"
    // stands in code (FindQualifiedName, ignoring case).
    bool HasGetLifetimeReplicatedProps();
    // Whether the text defines the class (FindTypeDefinition with "class" or "struct"), with a closed body.
    bool HasClassDefinition() const;
    // Why the class's definition cannot take members, or empty when it can: it is not found ("no definition of the
    // class was found in <Where>"), its head cannot be read ("the head of its definition at line N of <Where> could
    // not be read"), or the class is defined more than once in live code ("the class is defined more than once in
    // <Where>, at lines N and M"). Where names the file.
    QRFY_FString WhyNoClassBody(const QRFY_FString& Where) const;
    // Whether the class's base clause names Base (a whole word, in code); false without a definition.
    bool NamesBase(const QRFY_FString& Base) const;
    // Whether the class's definition has a base clause.
    bool HasBaseClause() const;
    // The namespaces around the class's definition, outermost first (an unnamed one is empty); none without it.
    std::vector<std::wstring> ClassNamespaces() const;
    // Whether Text occurs outside the comments the head steps over (case-sensitive).
    bool Contains(const QRFY_FString& Text);
    // Whether Text, without the blanks around it, stands in code: starting outside comments, literals and branches
    // that "#if 0" disables (case-sensitive).
    bool ContainsCode(const QRFY_FString& Text) const;
    // Whether the text defines the function QualifiedName ("<Class>::<Function>"; a constructor when both names are
    // one) in code: the qualified name as tokens (FindQualifiedName), its parameters and a body. A mention in a
    // comment, a literal or a disabled branch, a call or a declaration is none.
    bool DefinesFunction(const QRFY_FString& QualifiedName) const;
    // The class's constructor (the one FindConstructor finds) as this text writes it; Line receives the line (from 1)
    // of its parameters, 0 without one. Throws as GetConstructorKind does.
    EConstructorForm ConstructorForm(int32_t& Line);

    // The subobjects that the body of the class's constructor (the one FindConstructor finds, with its body here)
    // creates; none without such a body. Throws as GetConstructorKind does.
    std::vector<FSubobjectCreation> ConstructorSubobjects();
    // The "}" of the body of that constructor here, or of the class's GetLifetimeReplicatedProps (where
    // AddCodeToGetLifetimeReplicatedProps puts code); -1 without one.
    int32_t ConstructorBodyEnd();
    int32_t ReplicationBodyEnd();
    // The line (from 1) of Position.
    int32_t LineAt(std::size_t Position) const;
    // Of a source: where includes and appended definitions go (LineAfterLeadingIncludes).
    FIncludePlace SourcePlaces() const;

    // Insertions: true when Code is now in Content, false when no place was found (nothing
    // changed). Code is inserted as given. Bodies end at the "}" that balances their "{" in
    // code: braces in comments, literals and preprocessor lines do not count.
    //
    // Into the body of the constructor FindConstructor finds (after its member initializer
    // list); false when that constructor is only declared here, or there is none.
    bool AddCodeToConstructor(const QRFY_FString& Code);
    // Into the body of the class's GetLifetimeReplicatedProps: in a header, defined in the class body or as
    // "<ClassName>::GetLifetimeReplicatedProps" after it; in a source, the latter. False when it is only declared.
    bool AddCodeToGetLifetimeReplicatedProps(const QRFY_FString& Code);
    // Before the closing brace of the class's definition; false when the text does not define the class.
    bool AddCodeToClassBody(const QRFY_FString& Code);
    // At the end of the class's head: after the last code of its base clause (or of its name, without one), before
    // any comment or line break that comes before the body; false when the text does not define the class.
    bool AddCodeToClassHead(const QRFY_FString& Code);
    bool AddCodeAfterGeneratedInclude(const QRFY_FString& Code);
    bool AddCodeAfterLastGeneratedInclude(const QRFY_FString& Code);
    // FileKind 0: before the generated-header include of a header; 1: on the line after the last
    // "#include" line that a source file starts with (LineAfterLeadingIncludes: other directives,
    // such as a "#define", may stand between it and the first code; includes are never put into a
    // conditional region that holds code below them, unless it holds the whole text). False when
    // there is no such place.
    bool AddIncludes(const QRFY_FString& Code, int32_t FileKind);
    // Whether AddIncludes finds its place.
    bool HasIncludePlace(int32_t FileKind);
    // The paths (as written between quotes or angle brackets) of the "#include" lines that hold where AddIncludes puts
    // new ones (ConditionalBranches): above that place, outside any conditional region or in a branch that holds the
    // place too. An include only the editor's build compiles holds nothing for code every build compiles.
    std::set<std::wstring> IncludesHoldingAtIncludePlace(int32_t FileKind);
    // Whether a header declares Declaration (a forward declaration, "class UStaticMesh;") where new forward
    // declarations go, after the generated-header include: as code that begins a declaration (not "friend class
    // UStaticMesh;"), outside branches that do not hold that place.
    bool HasForwardDeclaration(const QRFY_FString& Declaration);
    // Whether the class's definition declares the dynamic delegate type Name in its body, or the text declares it
    // anywhere: as the first argument of a "DECLARE_DYNAMIC_MULTICAST_DELEGATE..." macro in code. One in a comment, a
    // literal or a branch that "#if 0" disables is none. (One in a live conditional branch counts: a second
    // declaration would not compile where that branch is taken.)
    bool DeclaresDelegateTypeInClass(const QRFY_FString& Name) const;
    bool DeclaresDelegateType(const QRFY_FString& Name) const;
    // For a source without a place for includes because its includes stand only inside the conditional region that
    // holds its first code: the line (from 1) of that region's "#if"; 0 otherwise.
    int32_t LineOfRegionHoldingFirstCode() const;
    bool AddCodeAtEnd(const QRFY_FString& Code);
    // Definitions for the end of a source: at its end, or, when its includes stand inside conditional regions that
    // hold the rest of the text, before the "#endif" of the innermost of them, on a line of their own, so that the
    // definitions stand in the regions the includes stand in (SourcePlaces). False, nothing changed, when the branch
    // of that region is followed by another ("#else"): LineOfRegionSplittingDefinitions names it.
    bool AddDefinitionsAtEnd(const QRFY_FString& Code);
    int32_t LineOfRegionSplittingDefinitions() const;

    // The class's C++ name as written in the code, with its prefix letter.
    QRFY_FString ClassName;
    QRFY_FString ModuleName;

private:
    // Puts the head at the start of the text, past any comments the text begins with.
    void Rewind();
    bool IsHeader() const;
    bool FindClassDefinition(FTypeDefinition& Definition) const;
    // Moves the head to the class definition's "{"; the index of the matching "}", or -1. A text
    // without the definition is searched for the declaration forms ("class <Name>:", with the
    // export macro, with a space before the colon); one that is contained (ignoring case) but not
    // found as written throws the numbered "Could not find class declaration", and without any
    // the first brace block is taken. bIsStruct tells whether the body is a struct's (its default access is public).
    int32_t LocateClassBody(int32_t MessageNumber, bool& bIsStruct);
    // The "}" that balances the "{" at Open, counted in code (not in comments, literals or
    // preprocessor lines), or -1.
    int32_t MatchingBrace(int32_t Open) const;
    // The constructor: in a header, the first one declared in the class body (MessageNumber
    // numbers the declaration error); in a source, the first out-of-class definition.
    bool FindConstructorSite(int32_t MessageNumber, FConstructorSite& Site);
    ConstructorInfo FindConstructorReporting(int32_t MessageNumber);
    // The class's GetLifetimeReplicatedProps with its body: in a header, in the class body or after it; in a source,
    // out of the class.
    bool FindReplicationSite(FConstructorSite& Site);
    // Where AddIncludes inserts, or -1.
    int32_t IncludePlace(int32_t FileKind);
    // The start of the line after the first generated-header include, or -1.
    int32_t LineAfterGeneratedInclude();
    bool InsertBefore(int32_t Index, const QRFY_FString& Code);
    // Inserts at the head, which stands at the start of a following line; when that line does
    // not exist (the text ends without a line feed), a line end is put first.
    void InsertAtLineStart(const QRFY_FString& Code);
};
} // namespace Quorify
