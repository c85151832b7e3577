#pragma once

#include "Parsing/CppTypeScan.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Quorify
{
// Where a class's constructor stands in C++ text. Positions index the text; npos where there is
// nothing.
struct FConstructorSite
{
    // 0: after "public:"; 1: after "protected:"; 2: after "private:". After "GENERATED_BODY()" the access in effect
    // before the macro: a label's, else the default of the class (private) or struct (public). 3: no label or
    // macro before it.
    int32_t Access = 3;
    // Its "(" and the ")" that closes it (the end of the scanned range when none does).
    std::size_t ParametersOpen = std::wstring::npos;
    std::size_t ParametersClose = std::wstring::npos;
    // The "{" of its body, after the parameters and any member initializer list; npos for a
    // constructor that is only declared (";", "= default", "= delete").
    std::size_t BodyOpen = std::wstring::npos;
    // The "}" that closes the body; npos when the braces do not balance.
    std::size_t BodyClose = std::wstring::npos;
    // Declared by the older class-body macro "GENERATED_UCLASS_BODY()", which declares the public constructor
    // taking an FObjectInitializer itself; the parameters are the macro's.
    bool bDeclaredByClassMacro = false;
};

// The first constructor declared directly in the class body that runs from BodyStart (its "{")
// to BodyEnd (its "}"): the class name (ignoring case) as a whole word at the top level of the
// body, that is not inside a member's body, a nested class or parentheses, not after "~" (a
// destructor), and followed by spaces or tabs and "(". Access labels count at the top
// level only, and so does "GENERATED_BODY(", which keeps the access in effect before it: a label's when one
// precedes it, else the default access of the body (private in a class, public when bIsStruct). Comments,
// literals and preprocessor lines are not code. A "GENERATED_UCLASS_BODY(" at the top level declares the
// constructor (public, taking an FObjectInitializer). False when there is none.
bool FindConstructorInClassBody(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                                const std::wstring& ClassName, FConstructorSite& Out, bool bIsStruct = false);

// Every constructor declared or defined directly in the class body, as FindConstructorInClassBody reads the first, in
// text order (the older class-body macro counts as one), up to Limit of them.
std::vector<FConstructorSite> FindConstructorsInClassBody(const std::wstring& Text, std::size_t BodyStart,
                                                         std::size_t BodyEnd, const std::wstring& ClassName,
                                                         bool bIsStruct = false,
                                                         std::size_t Limit = static_cast<std::size_t>(-1));

// What a constructor does with the object it is called for.
enum class EConstructorRole : uint8_t
{
    // It makes the object: its body is what the object's construction runs.
    Makes,
    // It delegates to another constructor of its class (": ADoor(...)" or ": ThisClass(...)" as its initializer),
    // which makes the object.
    Delegates,
    // A copy or move constructor ("const ADoor&", "ADoor&&") or the engine's vtable helper constructor: no object is
    // made through it.
    Special
};
EConstructorRole ConstructorRoleOf(const std::wstring& Text, const FConstructorSite& Site,
                                   const std::wstring& ClassName);

// The first place at or after From (a position in code) where "<Scope>::<Name>" stands in code as tokens: Scope and
// Name whole words (exact case, or ignoring it), blanks, line breaks and comments allowed around the "::" ("ADoor
// ::Open", "ADoor::\n\tOpen"). NameEnd receives where Name ends. npos when there is none.
std::size_t FindQualifiedName(const std::wstring& Text, const std::wstring& Scope, const std::wstring& Name,
                              std::size_t From, std::size_t& NameEnd, bool bIgnoreCase = false);

// A member function or constructor of a class defined out of the class's body: "<Scope>::<Name>(...) {...}".
struct FMemberDefinition
{
    // The class's name as written right before "::", and the member's.
    std::wstring Scope;
    std::wstring Name;
    // The namespaces the definition names the class in, outermost first: those around the definition, then the scopes
    // written before the class ("Legacy::ADoor::Open" in no namespace: "Legacy"). An unnamed namespace is an empty name.
    std::vector<std::wstring> Namespaces;
    // Its parameters and body (BodyClose npos when the braces do not balance).
    FConstructorSite Site;
    // The "#" of the directive that begins the innermost conditional branch around it ("#if WITH_EDITOR", "#else"),
    // npos outside any; set by the file's reading (CppFileModel).
    std::size_t Branch = std::wstring::npos;
};

// Every definition, at namespace scope, of a member of a class whose name Scopes holds: its qualified name as tokens
// (FindQualifiedName's blanks, line breaks and comments allowed around "::"), its parameters, then for a constructor
// a member initializer list, for another member what a declarator may carry after its parameters (qualifiers such as
// "const", "override", "&"; "noexcept(...)"; a macro, with or without arguments; a trailing return type "-> int"), and
// a body. A declaration, a call or anything inside a body, a class body or parentheses is none. In text order, in one
// pass over the text that passes over each body found.
std::vector<FMemberDefinition> FindMemberDefinitions(const std::wstring& Text, const FTypeNames& Scopes);

// The first definition in place of the function FunctionName (exact case, a whole word, in code)
// between BodyStart (the class body's "{") and BodyEnd (its "}"), with its body as above; a mere
// declaration or a call inside another member's body is passed over. False when there is none.
bool FindFunctionDefinitionInClassBody(const std::wstring& Text, std::size_t BodyStart, std::size_t BodyEnd,
                                       const std::wstring& FunctionName, FConstructorSite& Out);

// A default subobject that a constructor's body creates: "CreateDefaultSubobject<T>(TEXT("Name"))", its optional,
// editor-only and abstract forms, and the object initializer's "CreateDefaultSubobject<T>(this, TEXT("Name"))".
struct FSubobjectCreation
{
    // The name as its string literal writes it, between the quotes (inside "TEXT(...)" or "FName(...)" or bare, with
    // any encoding prefix), "DefaultSceneRoot" for the scene component's call that gives the engine's fixed name of a
    // default scene root, or a class's name for "UType::StaticClass()->GetFName()" ("Type"); empty when the name is
    // none of them (a variable, a constant, another call).
    std::wstring Name;
    // Without a literal, the identifier that names it, as written without blanks ("ItemName",
    // "AItemActor::ItemName"): an FName constant, which the class's files may define (FNameConstantDefinitions).
    std::wstring Identifier;
    // The first character of the call's name.
    std::size_t Call = std::wstring::npos;
};

// The subobjects created in code between BodyOpen (a body's "{") and BodyClose (its "}"), in order; a call in a
// comment, a literal or a branch "#if 0" disables is none.
std::vector<FSubobjectCreation> SubobjectsCreatedIn(const std::wstring& Text, std::size_t BodyOpen,
                                                    std::size_t BodyClose);

// The literals the FName constant a creation of Class names by Identifier is defined with in Text, added to Literals:
// "const FName AItemActor::ItemName(TEXT("Item"));", "FName AItemActor::ItemName = TEXT("Item");", a file-scope or
// static member "static const FName ItemName{FName(TEXT("Item"))};", in code; for an identifier a namespace qualifies
// ("ItemNames::Item"), a definition qualified by it or standing inside a block of it. An identifier qualified by another
// class than Class (or ThisClass) has none here. bOther is set when a definition has no one literal.
void FNameConstantDefinitions(const std::wstring& Text, const std::wstring& Class, const std::wstring& Identifier,
                              std::set<std::wstring>& Literals, bool& bOther);

// How a text writes a class's constructor (CPPParser::ConstructorForm, the merge's reading of a class body).
enum class EConstructorForm : uint8_t
{
    // No constructor.
    None,
    // With its body here.
    WithBody,
    // Only declared here ("ADoor();", or by the older class-body macro): its body is elsewhere, if anywhere.
    Declared,
    // "= default".
    Defaulted,
    // "= delete".
    Deleted
};

// How a constructor without a body (BodyOpen npos) is declared after its parameters.
enum class EBodilessForm : uint8_t
{
    // ";", or a body in another file.
    Declared,
    // "= default".
    Defaulted,
    // "= delete".
    Deleted
};
EBodilessForm BodilessFormOf(const std::wstring& Text, const FConstructorSite& Site);

// 2 when one of the constructor's parameters is a reference to an FObjectInitializer, however it
// is written ("const FObjectInitializer& ObjectInitializer", "const class FObjectInitializer&",
// "const FObjectInitializer &Init", with or without a default argument) or the older class-body
// macro declares it; 1 otherwise.
int32_t ConstructorKindOf(const std::wstring& Text, const FConstructorSite& Site);
} // namespace Quorify
