#pragma once

#include "Parsing/ParserBase.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorify
{
// Reads the dependency and include-path lists of a module's build-rules file
// ("<Module>.build.cs") and adds module names to it as one marked statement at the end of the
// module's constructor.
//
// The text is read as C#: list names, brackets and entries count only in code, not in comments,
// string literals or preprocessor lines ("#if" regions are code on both sides). Recognised list
// statements: the list name directly followed by ".", then "Add" with one argument, or
// "AddRange" with the elements of an initializer ("new string[] { ... }", "new[] { ... }") or a
// collection expression ("[ ... ]") in its argument. Entries that are one string literal
// (regular or verbatim) are read with the value C# gives them; other entries (calls such as
// Path.Combine, variables, interpolated strings) are not names and are passed over. A reading
// never leaves the statement's parentheses. Any other use of a list name raises
// BuildCsParsingHelperException.
class BuildCsParsingHelper : public ParserBase
{
public:
    // ModuleName comes from the file name of Path (the host's base name, without a trailing
    // ".Build"). Reads no file.
    BuildCsParsingHelper(const QRFY_FString& Path, const QRFY_FString& InContent);
    ~BuildCsParsingHelper() override;

    // Appends the entries of "PublicDependencyModuleNames", "PrivateDependencyModuleNames",
    // "PublicIncludePaths" and "PrivateIncludePaths" to the four lists. False only for an empty
    // text.
    bool ParseModuleLists(QRFY_TArray<QRFY_FString>& PublicModules, QRFY_TArray<QRFY_FString>& PrivateModules,
                          QRFY_TArray<QRFY_FString>& PublicPaths, QRFY_TArray<QRFY_FString>& PrivatePaths);
    // Reads the list statement whose name ends under the head; leaves the head on the end of the
    // statement's call.
    void ParseDependencies(QRFY_TArray<QRFY_FString>& List);
    // Reads the entries of the call whose method name the head is on: its argument ("(" and
    // ")"), or the elements between Open and Close (or "[" and "]") inside its argument.
    void ParseDependencyList(wchar_t Open, wchar_t Close, QRFY_TArray<QRFY_FString>& List);

    // Adds the names that the file does not list yet (in either dependency list) to the public
    // (ListKind 0) or private (1) list, as one block under
    // "// Quorify: Automatically added modules" before the end of the module's constructor
    // (FindConstructor): on lines of their own, ending as the file's
    // lines there end (LF or CRLF), right before the closing brace's line, which stays byte for
    // byte as every other line does (a brace after code on its line starts a new line instead).
    // The module's own name, duplicates and names
    // that are not plain identifiers (letters, digits, underscore; logged as a warning) are left
    // out. False when the constructor, a body right after its signature or the body's end is
    // not found, the list statements cannot be read, or ListKind is neither 0 nor 1; true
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
    // constructor, no body after it or no end of its body, or list statements it cannot read.
    // Changes nothing and reports nothing.
    QRFY_FString WhyModulesCannotBeAdded();

    // Whether a name may be written into the file: one or more ASCII letters, digits and
    // underscores.
    static bool IsPlainModuleName(const QRFY_FString& Name);

    QRFY_FString ModuleName;

private:
    // The ")" that closes the call opened at OpeningParenthesis (or the ";" of a statement that
    // leaves it unclosed, or the end of the text).
    std::size_t CallEnd(std::size_t OpeningParenthesis) const;
    // With the head on a method name "Remove" followed by its call: moves the head to the call's end and returns true.
    bool SkipsRemoveCall();
    // The "{" of the constructor body that follows the constructor's signature, or npos.
    std::size_t ConstructorBodyStart(std::size_t SignatureEnd) const;
    // The braces of the module constructor's body; false when either is not found.
    bool FindConstructorBody(std::size_t& OutBodyStart, std::size_t& OutBodyEnd) const;
    // Reads every module the dependency lists name into Listed without reporting; false when a
    // list statement cannot be read. The head is kept.
    bool ReadListedModulesQuietly(QRFY_TArray<QRFY_FString>& Listed);
    // Reads the entries between Start and End, separated by commas outside brackets.
    void ReadEntries(std::size_t Start, std::size_t End, QRFY_TArray<QRFY_FString>& List);
    void ReadEntry(std::size_t Start, std::size_t End, QRFY_TArray<QRFY_FString>& List);
    [[noreturn]] void Fail(const wchar_t* Phrase, const wchar_t* Operation);

    // While set, failures throw a quiet internal signal instead of the reported exception:
    // set while AddModules reads the lists of its own text.
    bool bQuietFailures = false;
};

// Whether the build-rules file at BuildCsPath lists IncludePath (exactly) in
// "PublicIncludePaths" or "PrivateIncludePaths". False when the file cannot be read.
bool BuildCsHasIncludePath(const QRFY_FString& BuildCsPath, const QRFY_FString& IncludePath);
} // namespace Quorify
