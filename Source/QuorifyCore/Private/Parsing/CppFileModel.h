#pragma once

#include "Parsing/ClassHeads.h"
#include "Parsing/CodeScan.h"
#include "Parsing/ConditionalBranches.h"
#include "Parsing/CppConstructorScan.h"
#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeHeaderText.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
// How the file name of a generated-header include ends, with its closing quote.
inline constexpr std::wstring_view GeneratedInclude = L".generated.h\"";

// Where a header takes include lines: the "#" of the line that includes its generated header (the first
// ".generated.h" outside comments); npos when there is none, or the directive there is no "#include".
std::size_t HeaderIncludePlace(const std::wstring& Text);
// The start of the line after the first generated-header include (comments the search lands on passed over); npos for
// none.
std::size_t LineAfterGeneratedInclude(const std::wstring& Text);
// The start of the line after the last generated-header include that ends its line, or the end of the text when it
// ends the text; npos for none.
std::size_t LineAfterLastGeneratedInclude(const std::wstring& Text);

// What a merge asks of one C++ file, so that one reading answers all of it.
struct FCppFileQuestions
{
    // Types whose definitions are read (a class, struct or enum), each class or struct defined once with what its head
    // and body hold.
    FTypeNames Types;
    // Classes whose members defined out of their bodies are read.
    FTypeNames Scopes;
    // Forward declarations ("class UStaticMesh;") looked for where new ones go (CPPParser::HasForwardDeclaration).
    std::set<std::wstring> ForwardDeclarations;
};

// A class or struct the file defines once, with a closed body: what its head and body hold.
struct FCppClassBody
{
    FTypeDefinition Definition;
    bool bStruct = false;
    // Where its head takes new bases (CPPParser::AddCodeToClassHead), in every build's head.
    FClassHeads Heads;
    // The members the body declares, and the dynamic delegate types it declares.
    MemberNameIndex Members;
    std::set<std::wstring> DelegateTypes;
    // "GetLifetimeReplicatedProps" stands in the body's code.
    bool bNamesReplication = false;
    // The constructor the body declares or defines (FindConstructorInClassBody); Constructor.ParametersOpen is npos
    // without one.
    FConstructorSite Constructor;
    // Every constructor the body declares or defines, in text order (the first is Constructor).
    std::vector<FConstructorSite> Constructors;
    // GetLifetimeReplicatedProps defined in the body (FindFunctionDefinitionInClassBody); BodyOpen npos without.
    FConstructorSite Replication;
    // The default subobjects created anywhere in the body (in the members it defines in place), in order.
    std::vector<FSubobjectCreation> Subobjects;
};

// Whether a definition that names its class in DefinitionNamespaces (FMemberDefinition::Namespaces) defines a member of
// the class declared in ClassNamespaces: the same namespaces, or the outer ones of them only (a using-directive makes the
// class's name found there). A definition in another namespace defines a member of another class of the name.
bool NamesClassIn(const std::vector<std::wstring>& DefinitionNamespaces,
                  const std::vector<std::wstring>& ClassNamespaces);

// The lines of code of a body, read once, to tell which blocks of generated lines it has already.
class CodeLineIndex
{
public:
    CodeLineIndex() = default;
    // The body from its "{" at BodyOpen to its "}" at BodyClose in Text (which must outlive the index).
    CodeLineIndex(const std::wstring& Text, std::size_t BodyOpen, std::size_t BodyClose);

    // Whether Block, without the blanks around it, stands in the body from the first code of one of its lines
    // (comments, literals and disabled branches are no code); carriage returns before line feeds do not count.
    bool Contains(const std::wstring& Block) const;

private:
    const std::wstring* Text = nullptr;
    std::size_t End = 0;
    // Each line's text from its first code character, and that character's position, sorted.
    std::vector<std::pair<std::wstring, std::size_t>> Lines;
};

// One C++ header or source read once for a merge into the classes it holds: the definitions of the types asked for,
// the out-of-class definitions of the classes asked for, where includes, forward declarations and new types go and
// what holds there, the delegate types it declares, and its line ending. Each part is one walk over the text (or over
// a body), whatever the number of questions; the text must outlive the model.
class CppFileModel
{
public:
    CppFileModel(const std::wstring& InText, const FCppFileQuestions& Questions = {});
    ~CppFileModel();
    CppFileModel(const CppFileModel&) = delete;
    CppFileModel& operator=(const CppFileModel&) = delete;

    // Reads what Questions asks that no question asked before: each type, scope and forward declaration is read once,
    // the new ones of a question in one walk.
    void Ask(const FCppFileQuestions& Questions);

    // The text as the scans read it: the file's text, a carriage return that ends a line on its own read as a line
    // feed (of the same length, so that every position is the file's).
    const std::wstring& Text() const { return Scanned.empty() ? *TextOf : Scanned; }
    // The file's text as it is.
    const std::wstring& Original() const { return *TextOf; }
    // The text names its generated header (".generated.h\"", ignoring case).
    bool IsHeader() const { return bHeader; }
    // How the text's first line ends: "\r\n", "\r" or "\n" (also for a text of one line).
    const std::wstring& LineEnd() const { return LineEndText; }
    // How the line that holds Position ends, or, for a last line without an end, the line before it: lines inserted
    // there end as their neighbours do.
    std::wstring LineEndAt(std::size_t Position) const;
    // The "#" of the directive that begins the innermost conditional branch holding Position; npos for none.
    std::size_t BranchAt(std::size_t Position) const;
    // Those of Wanted (forward declarations, "class UStaticMesh;") the text has in force after the generated-header
    // include, as HasForwardDeclaration tells.
    std::set<std::wstring> ForwardDeclarationsOf(const std::set<std::wstring>& Wanted) const;

    // The definitions of a type asked for; null when the text defines none and names none in an unreadable head.
    const FTypeDefinitions* TypeDefinitionsOf(const std::wstring& Name) const;
    // A class or struct asked for that the text defines once, with a closed body; null otherwise.
    const FCppClassBody* ClassBodyOf(const std::wstring& Name) const;
    // The definitions out of their bodies of members of the classes asked for, in text order.
    const std::vector<FMemberDefinition>& MemberDefinitions() const { return Definitions; }
    // The subobjects created in the body of a definition.
    std::vector<FSubobjectCreation> SubobjectsOf(const FMemberDefinition& Definition) const;

    // Where includes go: in a header, the "#" of its generated-header include line (HeaderIncludePlace); in a source,
    // LineAfterLeadingIncludes. npos (Line) for none.
    std::size_t HeaderIncludePlace() const { return HeaderPlace; }
    const FIncludePlace& SourcePlaces() const { return SourcePlace; }
    // The includes that hold where FileKind's includes go (0 header, 1 source; without a place, at the text's end).
    const std::set<std::wstring>& IncludesHolding(int32_t FileKind) const
    {
        return FileKind == 0 ? HeaderIncludes : SourceIncludes;
    }
    // The line after the first and after the last generated-header include; npos for none.
    std::size_t LineAfterGeneratedInclude() const { return AfterGeneratedInclude; }
    std::size_t LineAfterLastGeneratedInclude() const { return AfterLastGeneratedInclude; }
    // Whether the text has the forward declaration (asked for) in force after the generated-header include.
    bool HasForwardDeclaration(const std::wstring& Declaration) const
    {
        return ForwardDeclarations.contains(Declaration);
    }
    // Whether the text declares the dynamic delegate type Name anywhere in code (CPPParser::DeclaresDelegateType).
    bool DeclaresDelegateType(const std::wstring& Name) const { return DelegateTypes.contains(Name); }

    // The line (from 1) of Position.
    int32_t LineAt(std::size_t Position) const;

    // The members of Class defined out of its body in Namespaces (NamesClassIn), in text order.
    std::vector<const FMemberDefinition*> DefinitionsOf(const std::wstring& Class,
                                                        const std::vector<std::wstring>& Namespaces) const;
    // The first definition of the member Member of Class out of its body in Namespaces; null for none.
    const FMemberDefinition* DefinitionOf(const std::wstring& Class, const std::wstring& Member,
                                          const std::vector<std::wstring>& Namespaces) const;
    // Every definition of the member Member of Class out of its body in Namespaces (each branch of a conditional
    // region holds its own), in text order.
    std::vector<const FMemberDefinition*> DefinitionsOf(const std::wstring& Class, const std::wstring& Member,
                                                        const std::vector<std::wstring>& Namespaces) const;

private:
    void ReadClassBody(const std::wstring& Name, const FTypeDefinition& Definition);
    void ReadDelegateTypes();
    void ReadForwardDeclarations(const std::set<std::wstring>& Wanted, std::set<std::wstring>& Found) const;
    void IndexDefinitions();

    const std::wstring* TextOf;
    // The scanned text when the file's text holds a carriage return that ends a line on its own; empty otherwise.
    std::wstring Scanned;
    std::unique_ptr<ConditionalBranches> Branches;
    FTypeNames AskedTypes;
    FTypeNames AskedScopes;
    std::set<std::wstring> AskedForwardDeclarations;
    bool bHeader = false;
    std::wstring LineEndText = L"\n";
    std::vector<std::size_t> LineStarts;
    std::map<std::wstring, FTypeDefinitions, std::less<>> Types;
    std::map<std::wstring, FCppClassBody, std::less<>> Bodies;
    std::vector<FMemberDefinition> Definitions;
    // The indexes of Definitions by class, and by class and member ("ADoor::Open").
    std::map<std::wstring, std::vector<std::size_t>, std::less<>> DefinitionsByClass;
    std::map<std::wstring, std::vector<std::size_t>, std::less<>> DefinitionsByName;
    std::size_t HeaderPlace = std::wstring::npos;
    FIncludePlace SourcePlace;
    std::set<std::wstring> HeaderIncludes;
    std::set<std::wstring> SourceIncludes;
    std::size_t AfterGeneratedInclude = std::wstring::npos;
    std::size_t AfterLastGeneratedInclude = std::wstring::npos;
    std::set<std::wstring> ForwardDeclarations;
    // Each dynamic delegate type declared in code, with where its name stands.
    std::vector<std::pair<std::wstring, std::size_t>> DelegateDeclarations;
    std::set<std::wstring> DelegateTypes;
};

// Of two or more definitions of one class name in a text, only those in the namespaces of the one the engine reflects
// (its declaration opened by "UCLASS(...)", "USTRUCT(...)" or "UINTERFACE(...)"): a class of the same short name in
// another namespace is another class. Left as they are when none is reflected.
void KeepTheReflectedNamespace(const std::wstring& Text, std::vector<FTypeDefinition>& Classes);

// A default subobject a definition of a class creates, with the file (an index into the files asked) that holds it and
// the member whose definition it is in (empty for the class body).
struct FClassSubobject
{
    FSubobjectCreation Creation;
    std::size_t File = 0;
    std::wstring Member;
};

// The default subobjects the definitions of Class create across Files: in its body, where a file defines it once, and in
// the members defined out of it in Namespaces (NamesClassIn), file by file, each in text order.
std::vector<FClassSubobject> SubobjectsOfClass(const std::vector<const CppFileModel*>& Files, const std::wstring& Class,
                                               const std::vector<std::wstring>& Namespaces);
} // namespace Quorify
