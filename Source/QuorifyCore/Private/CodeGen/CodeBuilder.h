#pragma once

// The code builder of one generated output file pair (header and source), with the argument records of its
// emitters: plain records that the code emission stage fills from the conversion contexts and the emitters only
// read. Every field of a record starts empty, false or 0.

#include "Contexts/ConversionContextRecords.h"
#include "Dependencies/TypeDependencyInfo.h"
#include "Parsing/NativeHeaderText.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"
#include "QRFY_Values.h"
#include "Results.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quorify
{
// What the top of a generated header and source needs.
struct HeaderBoilerplateArgs
{
    // The node's output file name; the generated-header include is formed from it.
    QRFY_FString FileName;
    // The path by which the source includes the header.
    QRFY_FString IncludePath;
    // The host project's notice, written as a comment at the top of both files; empty for none.
    QRFY_FString Notice;
};

// One type an emitted declaration needs.
struct ParameterDependency
{
    // The module that holds the type; added to the output's modules.
    QRFY_FString ModuleName;
    // The header to include; empty when the type is generated into the file being built.
    QRFY_FString IncludePath;
    // The type's record, for its forward declaration and kind.
    TypeDependencyInfo TypeInfo;

    // Both the module and the include path are known: only then is the dependency recorded.
    bool IsValid() const { return !ModuleName.IsEmpty() && !IncludePath.IsEmpty(); }
};

// One output file pair (header and source) being built. The emitters register each type of the file as an
// EmittedType (a declaration with section markers and the texts of its six access sections) and add includes,
// forward declarations, modules and source definitions; GetCodePieces assembles the final texts.
class CodeBuilder
{
public:
    struct FunctionParameterArgs;
    struct FunctionArgs;
    struct ClassArgs;
    struct InterfaceArgs;

    // One delegate type.
    struct DelegateArgs
    {
        QRFY_FString Name;
        QRFY_TArray<QRFY_FString> Metadata;
        QRFY_TArray<FunctionParameterArgs> Parameters;
    };

    // One member variable.
    struct PropertyArgs
    {
        QRFY_FString Name;
        QRFY_FString CppType;
        // Empty for none.
        QRFY_FString DefaultValue;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<QRFY_FString> Metadata;
        // Private in its Blueprint: declared in the protected section.
        bool IsPrivate = false;
        QRFY_TArray<ParameterDependency> Dependencies;
        // Present for a delegate-typed property; the delegate type is declared from it.
        std::optional<DelegateArgs> Delegate;
        bool IsReplicated = false;
        QRFY_FString RepNotifyFunction;
        // 0 for none.
        int32_t ReplicationCondition = 0;
    };

    // One parameter or return value; of the property part only the name, type, default, specifiers and metadata
    // are used.
    struct FunctionParameterArgs : PropertyArgs
    {
        bool IsConst = false;
        bool IsReference = false;
        QRFY_TArray<ParameterDependency> ParameterDependencies;
        // Joined into "UPARAM(...)".
        QRFY_TArray<QRFY_FString> UParamSpecifiers;
    };

    // One function.
    struct FunctionArgs
    {
        QRFY_FString Name;
        // The function kind of the context; NativeEventImplementationKind implements a native event an ancestor
        // declares (its name ends in "_Implementation").
        static constexpr int32_t NativeEventImplementationKind = 2;
        int32_t Kind = 0;
        QRFY_TArray<FunctionParameterArgs> Parameters;
        std::optional<FunctionParameterArgs> ReturnValue;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<QRFY_FString> Metadata;
        // Parameter names for "AutoCreateRefTerm".
        QRFY_TArray<QRFY_FString> AutoCreateRefTermNames;
        // The access section of the declaration: 0 public, 1 protected, 2 private.
        uint8_t Access = 0;
        // The record that holds the function, when it is a class or an interface; not owned. A function of a class
        // gets a definition in the source.
        ClassArgs* OwnerClass = nullptr;
        InterfaceArgs* OwnerInterface = nullptr;
        // A "_Deprecated" copy made by the class emitter.
        bool IsDeprecatedCopy = false;
        // A remote function, and one with validation (class functions only).
        bool IsNetFunction = false;
        bool HasValidation = false;
        // A component event is bound to the function.
        bool IsBoundToComponentEvent = false;
    };

    // One implemented interface of a class.
    struct ImplementedInterface
    {
        // The name written in the base list.
        QRFY_FString Name;
        ParameterDependency Dependency;
    };

    // A component's event bound to a function of the class.
    struct ComponentDelegateBinding
    {
        QRFY_FString DelegateName;
        // An element of the class's Functions; not owned.
        FunctionArgs* Function = nullptr;
    };

    // One component of the class; its first seven fields mirror the component context.
    struct ComponentArgs
    {
        QRFY_FString VariableName;
        // The component's name in the Blueprint.
        QRFY_FString ComponentName;
        // The name of the default subobject the constructor creates for it, as the contexts chose it (apart from the
        // subobjects the class's object gets from other code); ComponentName when empty.
        QRFY_FString SubobjectName;
        QRFY_FString ComponentClass;
        bool IsSceneComponent = false;
        // The parent expression; "None" for the root component.
        QRFY_FString Parent;
        // "None" for none.
        QRFY_FString Socket;
        QRFY_FTransform RelativeTransform;
        QRFY_TArray<ComponentDelegateBinding> Bindings;
    };

    // A delegate property of the class whose event is bound to one of its functions; both point into the same
    // ClassArgs.
    struct DelegateBinding
    {
        PropertyArgs* Property = nullptr;
        FunctionArgs* Function = nullptr;
    };

    // One Blueprint class.
    struct ClassArgs
    {
        QRFY_FString ClassName;
        QRFY_FString ParentClassName;
        ParameterDependency ParentDependency;
        QRFY_FString Tooltip;
        // The output's module and the path of its build-rules file.
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<ImplementedInterface> Interfaces;
        QRFY_TArray<QRFY_FString> Metadata;
        QRFY_TArray<QRFY_FString> Specifiers;
        QRFY_TArray<FunctionArgs> Functions;
        QRFY_TArray<PropertyArgs> Properties;
        QRFY_TArray<ComponentArgs> Components;
        QRFY_TArray<DelegateBinding> DelegateBindings;
        // Merged into an existing native class.
        bool IsRequorify = false;
        // The constructor form of the parent's header; 2 takes an FObjectInitializer.
        int32_t ParentConstructorKind = 0;
        // Merged into an existing native class (the parent): the constructor form of that class's own parent, which
        // a constructor the merge adds to the class calls; 2 takes an FObjectInitializer.
        int32_t MergedClassBaseConstructorKind = 0;
        // Merged into an existing native class: what the macros its body uses declare beyond its text.
        FClassMacros MergedClassMacros;
    };

    struct InterfaceArgs
    {
        QRFY_FString Name;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<FunctionArgs> Functions;
    };

    struct EnumArgs
    {
        QRFY_FString Name;
        QRFY_TArray<EnumValueInfo> Values;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<QRFY_FString> Metadata;
    };

    struct StructArgs
    {
        QRFY_FString Name;
        QRFY_FString Tooltip;
        QRFY_FString ModuleName;
        QRFY_FString ModulePath;
        QRFY_TArray<PropertyArgs> Properties;
        // The parent struct's C++ name ("FTableRowBase" for a data-table row struct); empty for none.
        QRFY_FString ParentName;
        ParameterDependency ParentDependency;
    };

    // One type of the file: its declaration with section markers and the texts of its access sections.
    struct EmittedType
    {
        // Which emitter registered the type.
        enum class EKind : uint8_t
        {
            Class,
            Struct,
            Enum,
            Interface
        };

        // One member declaration as its emitter wrote it into a section.
        struct FMember
        {
            QRFY_FString Name;
            uint8_t Access = 0;
            bool IsProperty = false;
            // A delegate type declared in the class (its name is the macro's first argument).
            bool IsDelegateType = false;
            QRFY_FString Text;
        };

        // One definition of the source, under the qualified name it defines ("ADoor::Open").
        struct FDefinition
        {
            QRFY_FString QualifiedName;
            QRFY_FString Text;
        };

        // An interface in a class's base list, with the header that declares it (empty when none is included).
        struct FBase
        {
            QRFY_FString Name;
            QRFY_FString IncludePath;
        };

        // Lines of the constructor or replication body that serve one member.
        struct FMemberLines
        {
            QRFY_FString MemberName;
            QRFY_FString Text;
        };

        // A default subobject the constructor body creates for a component: its member, its name as the string
        // literal writes it, and the line that creates it.
        struct FSubobject
        {
            QRFY_FString VariableName;
            QRFY_FString Name;
            QRFY_FString CreationLine;
        };

        // The type's text; a class's holds all six section markers, a struct's or interface's the one its members
        // use, an enum's none.
        QRFY_FString Declaration;
        QRFY_FString PublicFunctions;
        QRFY_FString ProtectedFunctions;
        QRFY_FString PrivateFunctions;
        QRFY_FString PublicProperties;
        QRFY_FString ProtectedProperties;
        QRFY_FString PrivateProperties;
        // A class merged into an existing native class.
        bool IsRequorified = false;
        // Kept for a merged class: the constructor body, the function definitions and the replication lines.
        QRFY_FString ConstructorBody;
        QRFY_FString SourceDefinitions;
        QRFY_FString ReplicationBody;
        EKind Kind = EKind::Class;
        // The members, definitions and body lines by what they serve: a merge into a type an existing header already
        // declares adds only what that type lacks.
        QRFY_TArray<FMember> Members;
        QRFY_TArray<FDefinition> Definitions;
        QRFY_TArray<FMemberLines> ConstructorLines;
        QRFY_TArray<FMemberLines> ReplicationLines;
        // A class's implemented interfaces, in its base list after the parent: a merge adds those the existing class
        // does not derive from.
        QRFY_TArray<FBase> Interfaces;
        // The headers the constructor's code needs: its components' classes, and the standard header of the limits a
        // transform that is not finite uses. The plain file pair's source includes them; a merge that writes the
        // code into a constructor its header defines includes them there.
        std::set<QRFY_FString> ConstructorIncludes;
        // The headers the replication lines need.
        std::set<QRFY_FString> ReplicationIncludes;
        // The subobjects the constructor body creates, in its order.
        QRFY_TArray<FSubobject> Subobjects;
        // A merged class: the constructor form of its parent (ClassArgs::MergedClassBaseConstructorKind).
        int32_t BaseConstructorKind = 0;
        // A merged class: what the macros its body uses declare (ClassArgs::MergedClassMacros).
        FClassMacros ClassMacros;
        // The stretch of the builder's SourceCode that the type's definitions take (offset, length).
        int32_t SourceOffset = 0;
        int32_t SourceLength = 0;

        // Appends Text to the function (IsProperty false) or property section of the access (0 public,
        // 1 protected, 2 private); any other access appends nothing.
        void AddCode(const QRFY_FString& Text, uint8_t Access, bool IsProperty);
        // AddCode, remembering the text as the member's declaration.
        void AddMember(const QRFY_FString& Name, const QRFY_FString& Text, uint8_t Access, bool IsProperty,
                       bool IsDelegateType = false);
        // All six section texts are empty.
        bool IsEmpty() const;
        // The declaration with its sections filled in, empty access labels dropped and the blank lines before
        // the closing brace reduced to none. Throws CodeBuilderException for a text too short to close.
        QRFY_FString GetCode() const;
    };

    CodeBuilder();
    virtual ~CodeBuilder();
    CodeBuilder(const CodeBuilder&) = delete;
    CodeBuilder& operator=(const CodeBuilder&) = delete;

    // Writes the header and source boilerplate, once: later calls do nothing.
    void InitializeBoilerplate(const HeaderBoilerplateArgs& Args);
    // IncludeTarget 0 adds the path to the header's includes, 1 to the source's; any other value does nothing.
    void AddInclude(const QRFY_FString& Path, uint8_t IncludeTarget);
    // A forward declaration line of the header; IncludePath (when given) names the header that declares the type,
    // so that the declaration is dropped when that header is included anyway.
    void AddForwardDeclaration(const QRFY_FString& Declaration, const QRFY_FString& IncludePath);
    // "meta = (Entries)" with the configured spaces around the equals sign, after ", " when LeadingComma is set.
    static QRFY_FString FormatMetaSpecifier(const QRFY_FString& Entries, bool LeadingComma);
    // Records what a declaration needs of a type: by reference (or for a class or interface) a forward declaration
    // and a source include, otherwise a header include; and the type's module. Only a valid dependency counts.
    void RecordDependency(const ParameterDependency& Dependency, bool ByReference);

    // Type emitters; each registers its type (CodeBuilder_Class.cpp, _Enum.cpp, _Struct.cpp, _Interface.cpp).
    CodeBuilder& Class(const ClassArgs& Args);
    void Enum(const EnumArgs& Args);
    void Struct(const StructArgs& Args);
    void Interface(const InterfaceArgs& Args);

    // Member emitters, writing into the type of their owner.
    // The declaration, then the definition when the function belongs to a class and is no remote function.
    void Function(const FunctionArgs& Args, EmittedType& Type, bool IsFirst);
    void FunctionDeclaration(const FunctionArgs& Args, EmittedType& Type, bool IsFirst);
    // The out-of-class definition that forwards to the function's "_Deprecated" event; OwnerClass must be set.
    void FunctionDefinition(const FunctionArgs& Args, EmittedType& Type);
    void Property(const PropertyArgs& Args, EmittedType& Type, bool IsFirst);
    void Delegate(const DelegateArgs& Args, uint8_t Access, EmittedType& Type);
    // The constructor's declaration and definition, with the components and delegate bindings in its body.
    CodeBuilder& Constructor(const ClassArgs& Args);
    // GetLifetimeReplicatedProps of a class with replicated properties: its declaration, its definition with a line per
    // property, and those lines by property.
    void Replication(const ClassArgs& Args, const QRFY_TArray<const PropertyArgs*>& ReplicatedProperties,
                     EmittedType& Type);

    // A text in pieces, in order: texts that outlive the pieces (the builder's own, unchanged while the pieces are
    // read, and literals), and texts made for them, which they hold. The output's text is made from the pieces
    // without a whole wide copy of it.
    class FTextPieces
    {
    public:
        void Borrow(const QRFY_FString& Text) { Pieces.push_back(FPiece{Text.GetData(), NotMade}); }
        void Borrow(QRFY_FString&&) = delete;
        void Borrow(const wchar_t* Literal) { Pieces.push_back(FPiece{Literal, NotMade}); }
        void Take(QRFY_FString Text);
        // The whole text is empty.
        bool IsEmpty() const;
        QRFY_FString Joined() const;
        // The held form of the whole text (Foundation/HeldText.h), in a block of its exact size.
        std::string Held() const;

    private:
        static constexpr std::size_t NotMade = static_cast<std::size_t>(-1);
        struct FPiece
        {
            std::wstring_view Borrowed;
            std::size_t Made = NotMade;
        };
        std::wstring_view View(const FPiece& Piece) const;
        std::vector<FPiece> Pieces;
        std::vector<QRFY_FString> Made;
    };

    // The final header and source texts in pieces; an empty source text is no file. The plain builder is not
    // changed by it; failures are exceptions.
    virtual bool GetCodePieces(FTextPieces& Header, FTextPieces& Source);
    // The final header and source texts, joined from GetCodePieces.
    bool GetCodeText(QRFY_FString& Header, QRFY_FString& Source);

    // The header boilerplate with its include block and (when asked) its forward declaration block, and the source
    // boilerplate with its include block and the blank line that ends it.
    QRFY_FString FilledHeaderBoilerplate(bool WithForwardDeclarations) const;
    QRFY_FString FilledSourceBoilerplate() const;

    // One include line per path, sorted ordinally, without a line feed after the last; paths in angle brackets
    // ("<limits>") are standard headers, written as they are after the others.
    static QRFY_FString ConcatenateIncludes(const QRFY_TArray<QRFY_FString>& Includes);
    // One line per declaration, sorted ordinally, and a blank line after them; empty for none.
    static QRFY_FString ConcatenateForwardDeclarations(const QRFY_TArray<QRFY_FString>& Declarations);

    // Definitions of the source file.
    QRFY_FString SourceCode;
    // The openings of both files, with their placeholders.
    QRFY_FString HeaderBoilerplate;
    QRFY_FString SourceBoilerplate;
    // The path by which a source includes the output's header ("Doors/Door.h"); empty before the boilerplate.
    QRFY_FString OwnHeaderInclude;
    // Delegate declarations at file scope, written after the forward declarations and the file's structs and enums.
    QRFY_FString DelegateDeclarations;
    // The same declarations one by one (name, text without the separating lines), for a merge that writes only the
    // ones an existing header lacks.
    QRFY_TArray<std::pair<QRFY_FString, QRFY_FString>> FileScopeDelegates;
    std::set<QRFY_FString> HeaderIncludes;
    std::set<QRFY_FString> SourceIncludes;
    std::set<QRFY_FString> ForwardDeclarations;
    // For a forward declaration, the header that declares its type.
    std::map<QRFY_FString, QRFY_FString> ForwardDeclarationIncludes;
    // Modules the file's types refer to; added to the build rules of ModulePath's module.
    std::set<QRFY_FString> DependencyModules;
    // Build-rules file of the output's module; set by the first type emitter.
    QRFY_FString ModulePath;
    std::map<QRFY_FString, EmittedType> EmittedTypes;
    // Type names in the order the emitters registered them; the header writes the types in this order.
    QRFY_TArray<QRFY_FString> EmissionOrder;

protected:
    // Appends the name to EmissionOrder and gives its type (made when missing).
    EmittedType& RegisterType(const QRFY_FString& Name, EmittedType::EKind Kind);
    // The builder's ModulePath, when it has none yet.
    void TakeModulePath(const QRFY_FString& Path);
    // A valid dependency's include (header) and its module, without a forward declaration.
    void RecordHeaderDependency(const ParameterDependency& Dependency);
    // Adds ModuleName when it is more than blanks.
    void AddDependencyModule(const QRFY_FString& ModuleName);
};
} // namespace Quorify
