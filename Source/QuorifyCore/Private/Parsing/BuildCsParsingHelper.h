#pragma once

#include "Parsing/ParserBase.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
// Reads the dependency and include-path lists of a module's build-rules file
// ("<Module>.build.cs") and adds module names to it as one marked statement at the end of the
// module's constructor.
//
// The text is read as C#: list names, brackets and entries count only in code, not in comments,
// string literals or preprocessor lines ("#if" regions are code on both sides). Recognised list
// statements: the list name followed by "." (blanks and comments may stand between), then "Add" or "AddUnique" with
// one argument, or "AddRange" with the elements of an initializer ("new string[] { ... }", "new[] { ... }") or a
// collection expression ("[ ... ]") in its argument, or "Remove" with one argument. Entries that are one string
// literal (regular or verbatim) are read with the value C# gives them; other entries (calls such as
// Path.Combine, variables, interpolated strings) are not names and are passed over. A reading
// never leaves the statement's parentheses. Any other use of a list name (handed to a helper method, held by a local
// alias, one side of a condition, assigned, given another method) cannot be followed: it lists nothing and may take
// any entry off, as a "Remove" of what is no literal does. A string left unclosed raises
// BuildCsParsingHelperException.
//
// A file lists an entry only where it does so for every target: its statement stands in the module constructor's
// own sequence (in no "if", "else", "switch", loop, block, lambda or "#if" branch, after no "return" of the body), the
// entry itself in no "#if" branch, in an argument that is the entries and nothing else, and no "Remove" of it can run
// after it: one in the body's order after it, or one elsewhere (a lambda, a helper method) while other code of the
// body runs after it; a "Remove" of something that is no literal takes any entry. An entry listed otherwise holds for
// some builds only, and a module listed so is added again: a second entry of a list is harmless.
class BuildCsParsingHelper : public ParserBase
{
public:
    // ModuleName comes from the file name of Path (the host's base name, without a trailing
    // ".Build"). Reads no file.
    BuildCsParsingHelper(const QRFY_FString& Path, const QRFY_FString& InContent);
    ~BuildCsParsingHelper() override;

    // One list statement as read: what it adds or takes off, and where it stands.
    struct FListStatement
    {
        // 0 "PublicDependencyModuleNames", 1 "PrivateDependencyModuleNames", 2 "PublicIncludePaths",
        // 3 "PrivateIncludePaths".
        int32_t List = 0;
        bool bRemove = false;
        // A use the reader cannot follow (the list handed to a helper method or an alias, one side of a condition,
        // assigned, or given another method): it lists nothing and counts as a Remove that may take any entry.
        bool bUnfollowed = false;
        // The list name's first character, and the end of the statement's call.
        std::size_t Start = 0;
        std::size_t End = 0;
        // The call's argument is the entries and nothing else: for "AddRange", one initializer or collection
        // expression, not an expression that holds one (a condition that chooses between two).
        bool bEntriesOnly = false;
        // Every entry is one string literal.
        bool bOnlyLiterals = true;
        // The entries that are string literals, each with where it starts.
        std::vector<std::pair<std::wstring, std::size_t>> Entries;
    };

    // Appends the entries that "PublicDependencyModuleNames", "PrivateDependencyModuleNames",
    // "PublicIncludePaths" and "PrivateIncludePaths" hold for every target (see above) to the four lists, in the
    // order of the file. Every list statement of the text is read, also those that list nothing for every target; when
    // the call of one runs over a brace of the constructor's body (a text that is not C# there), nothing is appended.
    // False only for an empty text; a statement that cannot be read raises, and nothing is appended.
    bool ParseModuleLists(QRFY_TArray<QRFY_FString>& PublicModules, QRFY_TArray<QRFY_FString>& PrivateModules,
                          QRFY_TArray<QRFY_FString>& PublicPaths, QRFY_TArray<QRFY_FString>& PrivatePaths);
    // The entries of "PublicDependencyModuleNames" and "PrivateDependencyModuleNames" as ParseModuleLists reads them,
    // without reporting: false, and nothing appended, when a list statement cannot be read.
    bool ReadDependencyModulesQuietly(std::vector<std::wstring>& PublicModules, std::vector<std::wstring>& PrivateModules);
    // Reads the list statement whose name ends under the head into Statement; leaves the head on the end of the
    // statement's call.
    void ParseDependencies(FListStatement& Statement);
    // Reads the entries of the call whose method name the head is on: its argument ("(" and
    // ")"), or the elements between Open and Close (or "[" and "]") inside its argument.
    void ParseDependencyList(wchar_t Open, wchar_t Close, FListStatement& Statement);

    // Adds the names that the file does not list yet (in either dependency list) to the public
    // (ListKind 0) or private (1) list, as one block under
    // "// Quorify: Automatically added modules" before the end of the module's constructor
    // (FindConstructor): on lines of their own, ending as the file's
    // lines there end (LF or CRLF), right before the closing brace's line, which stays byte for
    // byte as every other line does (a brace after code on its line starts a new line instead).
    // The module's own name, duplicates and names
    // that are not plain identifiers (letters, digits, underscore; logged as a warning) are left
    // out. False when the constructor, a body right after its signature or the body's end is
    // not found, the body cannot take a statement that holds for every target (WhyModulesCannotBeAdded), the list
    // statements cannot be read, or ListKind is neither 0 nor 1; true
    // otherwise, also when nothing had to be added. Adding the same names again leaves the text
    // unchanged.
    bool AddModules(const QRFY_TArray<QRFY_FString>& ModuleNames, int32_t ListKind);

    // Where the module's constructor is in code: "public <Module>(<rules> <parameter>)", where
    // <rules> is "ReadOnlyTargetRules" or the older "TargetInfo" (optionally qualified by its
    // namespace) and the parameter has any name; blanks and comments may stand between the
    // words, and names are compared ignoring case. Start is the "public", End the position just
    // after ")"; both npos when the text has none.
    struct FConstructorSignature
    {
        std::size_t Start = std::wstring::npos;
        std::size_t End = std::wstring::npos;
    };
    FConstructorSignature FindConstructor() const;
    bool HasConstructor() const { return FindConstructor().Start != std::wstring::npos; }
    // The usual form of that signature, for messages: "public <Module>(ReadOnlyTargetRules Target)".
    QRFY_FString ExpectedConstructor() const;
    // Why AddModules could not add names to this text, or empty when it could: an empty text, no
    // constructor, no body after it or no end of its body; a body that stands in an "#if" branch, that can return
    // before its end or whose last statement is not complete, so that a statement added at its end would not run
    // for every target; or list statements it cannot read. Changes nothing and reports nothing.
    QRFY_FString WhyModulesCannotBeAdded();

    // Whether a name may be written into the file: one or more ASCII letters, digits and
    // underscores.
    static bool IsPlainModuleName(const QRFY_FString& Name);

    QRFY_FString ModuleName;

private:
    // The ")" that closes the call opened at OpeningParenthesis (or the ";" of a statement that
    // leaves it unclosed, or the end of the text).
    std::size_t CallEnd(std::size_t OpeningParenthesis) const;
    // The "{" of the constructor body that follows the constructor's signature, or npos.
    std::size_t ConstructorBodyStart(std::size_t SignatureEnd) const;
    // The braces of the module constructor's body; false when either is not found.
    bool FindConstructorBody(std::size_t& OutBodyStart, std::size_t& OutBodyEnd) const;
    // One reading of the text: the four lists as they hold for every target, and the constructor's body with whether
    // a statement added at its end would hold for every target.
    struct FReading
    {
        QRFY_TArray<QRFY_FString> Lists[4];
        // The braces of the constructor's body; npos when there is none to read.
        std::size_t BodyStart = std::wstring::npos;
        std::size_t BodyEnd = std::wstring::npos;
        // Why a statement added before the body's closing brace would not run for every target the body runs for
        // (the body stands in an "#if" branch, can return before its end, or its last statement is not whole), or
        // empty.
        QRFY_FString WhyNotAtTheEnd;
        // A list statement's call runs over a brace of the body (a text that is not C# there): what the body lists
        // is not known, and the lists stay empty.
        bool bCallOverTheBody = false;
    };
    // Reads the text into Out: the body first, then every list statement (raising as ParseModuleLists does).
    void Read(FReading& Out);
    // Every list statement of the text, in its order; leaves the head past the last.
    std::vector<FListStatement> ReadListStatements();
    // Read without reporting; false when a list statement cannot be read or runs over a brace of the body. The head
    // is kept.
    bool ReadQuietly(FReading& Out);
    // Reads the entries between Start and End, separated by commas outside brackets.
    void ReadEntries(std::size_t Start, std::size_t End, FListStatement& Statement);
    void ReadEntry(std::size_t Start, std::size_t End, FListStatement& Statement);
    [[noreturn]] void Fail(const wchar_t* Phrase, const wchar_t* Operation);

    // While set, failures throw a quiet internal signal instead of the reported exception:
    // set while AddModules reads the lists of its own text.
    bool bQuietFailures = false;
};

// The modules the build rules Text (the file at Path) depend on, public and private, as ReadDependencyModulesQuietly
// reads them; a text that cannot be read lists none.
bool ReadDependencyModules(const QRFY_FString& Path, const QRFY_FString& Text, std::vector<std::wstring>& PublicModules,
                           std::vector<std::wstring>& PrivateModules);

// Whether the build-rules file at BuildCsPath lists IncludePath (exactly) in
// "PublicIncludePaths" or "PrivateIncludePaths". False when the file cannot be read.
bool BuildCsHasIncludePath(const QRFY_FString& BuildCsPath, const QRFY_FString& IncludePath);
} // namespace Quorify
