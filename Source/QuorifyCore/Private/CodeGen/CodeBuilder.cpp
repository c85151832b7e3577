// Assembling the generated header and source: boilerplate, includes, forward declarations, dependencies and types.

#include "CodeGen/CodeBuilder.h"

#include "Foundation/CppText.h"
#include "Foundation/HeldText.h"
#include "Settings/QuorifyCoreSettings.h"

namespace Quorify
{
namespace
{
// The header and source boilerplate keep these markers until the final text is built, when they
// are replaced by the include and forward-declaration blocks collected meanwhile.
constexpr const wchar_t* IncludesPlaceholder = L"### INCLUDES_PLACEHOLDER ###";
constexpr const wchar_t* ForwardDeclarationsPlaceholder = L"### FORWARDDECLARATIONS_PLACEHOLDER ###";
constexpr uint8_t HeaderTarget = 0;
constexpr uint8_t SourceTarget = 1;
// Characters trimmed from a module name before deciding whether it is empty.
constexpr const wchar_t* Blanks = L" \t\n\r";

// Sorts a copy, so callers can pass the builder's own sets without reordering them.
QRFY_TArray<QRFY_FString> Sorted(const QRFY_TArray<QRFY_FString>& Lines)
{
    QRFY_TArray<QRFY_FString> Copy(Lines);
    Copy.Sort();
    return Copy;
}
} // namespace

CodeBuilder::CodeBuilder() = default;
CodeBuilder::~CodeBuilder() = default;

void CodeBuilder::InitializeBoilerplate(const HeaderBoilerplateArgs& Args)
{
    if (!HeaderBoilerplate.IsEmpty())
    {
        return;
    }
    if (!Args.Notice.IsEmpty())
    {
        // The notice is the host project's text: each of its lines stays inside the comment.
        const QRFY_FString NoticeLine = CppText::LineComment(Args.Notice);
        HeaderBoilerplate.Append(NoticeLine);
        SourceBoilerplate.Append(NoticeLine);
    }
    HeaderBoilerplate.Append(L"\n\n#pragma once\n");
    // CoreMinimal goes into the header include set, so it is printed sorted with the other
    // includes at the placeholder.
    AddInclude(QRFY_FString(L"CoreMinimal.h"), HeaderTarget);
    HeaderBoilerplate.Append(IncludesPlaceholder);
    HeaderBoilerplate.Appendf(L"\n#include \"%s.generated.h\"\n\n", *Args.FileName);
    HeaderBoilerplate.Append(ForwardDeclarationsPlaceholder);

    // The source file includes its own header first, ahead of the placeholder for the source
    // includes.
    OwnHeaderInclude = Args.IncludePath + L".h";
    SourceBoilerplate.Appendf(L"\n\n#include \"%s\"\n", *OwnHeaderInclude);
    SourceBoilerplate.Append(IncludesPlaceholder).Append(L"\n");
}

// A target other than the header or source value is ignored; the sets also drop duplicate paths.
void CodeBuilder::AddInclude(const QRFY_FString& Path, uint8_t IncludeTarget)
{
    if (IncludeTarget == HeaderTarget)
    {
        HeaderIncludes.insert(Path);
    }
    else if (IncludeTarget == SourceTarget)
    {
        SourceIncludes.insert(Path);
    }
}

void CodeBuilder::AddForwardDeclaration(const QRFY_FString& Declaration, const QRFY_FString& IncludePath)
{
    ForwardDeclarations.insert(Declaration);
    if (!IncludePath.IsEmpty())
    {
        // With no include path, the declaration is always printed; with one, the header filter may
        // drop it.
        ForwardDeclarationIncludes[Declaration] = IncludePath;
    }
}

// With equal spaces " ", Entries "A=1" and LeadingComma true this gives ", meta = (A=1)".
QRFY_FString CodeBuilder::FormatMetaSpecifier(const QRFY_FString& Entries, bool LeadingComma)
{
    const QRFY_FString& EqualSpaces = GetCoreSettings()->GetEqualSpaces();
    return QRFY_FString::Printf(L"%smeta%s=%s(%s)", LeadingComma ? L", " : L"", *EqualSpaces, *EqualSpaces,
                                *Entries);
}

void CodeBuilder::RecordDependency(const ParameterDependency& Dependency, bool ByReference)
{
    const ETypeDependencyKind Kind = Dependency.TypeInfo.Kind;
    if (!Dependency.IsValid())
    {
        // A class needs no header to be declared: one whose header is unknown, or which is generated into this very
        // file (possibly below its first use), is still forward-declared.
        const bool IsClass = Kind == ETypeDependencyKind::Class || Kind == ETypeDependencyKind::Interface;
        // A class with unresolved parts or no C++ name has no usable declaration and is skipped.
        if (IsClass && Dependency.TypeInfo.Unresolved == 0 && !Dependency.TypeInfo.CPPTypeName.empty())
        {
            AddForwardDeclaration(QRFY_FString(Dependency.TypeInfo.GetForwardDeclaration()), QRFY_FString());
        }
        return;
    }
    // A type used by reference, or any kind other than an enum or struct, only needs a declaration
    // in the header: its include goes to the source and a forward declaration is recorded. An enum
    // or struct used by value needs its full definition, so its header is included in the header.
    if (ByReference || (Kind != ETypeDependencyKind::Enum && Kind != ETypeDependencyKind::Struct))
    {
        AddInclude(Dependency.IncludePath, SourceTarget);
        AddForwardDeclaration(QRFY_FString(Dependency.TypeInfo.GetForwardDeclaration()), Dependency.IncludePath);
    }
    else
    {
        AddInclude(Dependency.IncludePath, HeaderTarget);
    }
    AddDependencyModule(Dependency.ModuleName);
}

void CodeBuilder::RecordHeaderDependency(const ParameterDependency& Dependency)
{
    if (!Dependency.IsValid())
    {
        return;
    }
    AddInclude(Dependency.IncludePath, HeaderTarget);
    AddDependencyModule(Dependency.ModuleName);
}

void CodeBuilder::AddDependencyModule(const QRFY_FString& ModuleName)
{
    // A name that is empty or only blanks is not recorded; a kept name is stored untrimmed.
    if (!ModuleName.TrimStartAndEnd(Blanks).IsEmpty())
    {
        DependencyModules.insert(ModuleName);
    }
}

CodeBuilder::EmittedType& CodeBuilder::RegisterType(const QRFY_FString& Name, EmittedType::EKind Kind)
{
    // The order of calls sets the order of types in the header, while the map gives each name a
    // single entry whose kind is overwritten by the latest call.
    EmissionOrder.Add(Name);
    EmittedType& Type = EmittedTypes[Name];
    Type.Kind = Kind;
    return Type;
}

void CodeBuilder::TakeModulePath(const QRFY_FString& Path)
{
    // The first non-empty path sticks; an empty path leaves the field open for a later call.
    if (ModulePath.IsEmpty())
    {
        ModulePath = Path;
    }
}

void CodeBuilder::FTextPieces::Take(QRFY_FString Text)
{
    Made.push_back(std::move(Text));
    // The piece refers to its text by index rather than by pointer, so growing Made does not
    // invalidate earlier pieces.
    Pieces.push_back(FPiece{std::wstring_view(), Made.size() - 1});
}

std::wstring_view CodeBuilder::FTextPieces::View(const FPiece& Piece) const
{
    // An owned piece is read up to its first null character through GetData.
    return Piece.Made == NotMade ? Piece.Borrowed : std::wstring_view(Made[Piece.Made].GetData());
}

bool CodeBuilder::FTextPieces::IsEmpty() const
{
    for (const FPiece& Piece : Pieces)
    {
        if (!View(Piece).empty())
        {
            return false;
        }
    }
    return true;
}

QRFY_FString CodeBuilder::FTextPieces::Joined() const
{
    std::wstring Text;
    for (const FPiece& Piece : Pieces)
    {
        Text.append(View(Piece));
    }
    return QRFY_FString(std::move(Text));
}

std::string CodeBuilder::FTextPieces::Held() const
{
    // Sizes are summed first so the byte string is allocated once before encoding.
    std::size_t Size = 0;
    for (const FPiece& Piece : Pieces)
    {
        Size += HeldText::EncodedSize(View(Piece));
    }
    std::string Bytes;
    Bytes.reserve(Size);
    for (const FPiece& Piece : Pieces)
    {
        HeldText::Append(View(Piece), Bytes);
    }
    return Bytes;
}

bool CodeBuilder::GetCodeText(QRFY_FString& Header, QRFY_FString& Source)
{
    FTextPieces HeaderPieces;
    FTextPieces SourcePieces;
    const bool bMade = GetCodePieces(HeaderPieces, SourcePieces);
    Header = HeaderPieces.Joined();
    Source = SourcePieces.Joined();
    // Both texts are joined before returning, while the borrowed member texts they view are still
    // unchanged.
    return bMade;
}

bool CodeBuilder::GetCodePieces(FTextPieces& Header, FTextPieces& Source)
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();

    if (!HeaderBoilerplate.IsEmpty())
    {
        Header.Take(FilledHeaderBoilerplate(true));
    }

    // File-scope delegates name the structs and enums of the file and are named by its classes: they stand in front
    // of the first class (in front of every type when the file has no class).
    const bool WritesDelegates = !Settings->GetDeclareDelegatesInClass() && !DelegateDeclarations.IsEmpty();
    // Finds the index of the first class: for order [enum, struct, class] it stops at 2, so the
    // delegates are written just before the class.
    int32_t DelegatesBefore = 0;
    while (DelegatesBefore < EmissionOrder.Num())
    {
        const auto Found = EmittedTypes.find(EmissionOrder[DelegatesBefore]);
        if (Found != EmittedTypes.end() && Found->second.Kind == EmittedType::EKind::Class)
        {
            break;
        }
        ++DelegatesBefore;
    }
    if (DelegatesBefore == EmissionOrder.Num())
    {
        // With no class at all the loop ends at Num, and the delegates go before the first type
        // instead.
        DelegatesBefore = 0;
    }
    // With no types the loop below never runs, so the delegates are written here.
    if (WritesDelegates && EmissionOrder.Num() == 0)
    {
        Header.Borrow(DelegateDeclarations);
        Header.Borrow(L"\n");
    }

    const int64_t TypeCount = static_cast<int64_t>(EmittedTypes.size());
    for (int32_t Index = 0; Index < EmissionOrder.Num(); ++Index)
    {
        if (WritesDelegates && Index == DelegatesBefore)
        {
            Header.Borrow(DelegateDeclarations);
            Header.Borrow(L"\n");
        }
        const auto Found = EmittedTypes.find(EmissionOrder[Index]);
        Header.Take(Found != EmittedTypes.end() ? Found->second.GetCode() : EmittedType().GetCode());
        Header.Borrow(L"\n");
        // The setting's blank lines go between types, not after the last: with three distinct
        // types, only after indices 0 and 1.
        if (Index < TypeCount - 1)
        {
            Header.Borrow(Settings->GetNewLinesBetweenTypes_Str());
        }
    }

    // Without source code, no source boilerplate or includes are written either.
    if (!SourceCode.IsEmpty())
    {
        if (!SourceBoilerplate.IsEmpty())
        {
            Source.Take(FilledSourceBoilerplate());
        }
        Source.Borrow(SourceCode);
    }
    return true;
}

QRFY_FString CodeBuilder::FilledHeaderBoilerplate(bool WithForwardDeclarations) const
{
    // A forward declaration is dropped when the header that declares its type is included anyway.
    QRFY_TArray<QRFY_FString> FilteredForwardDeclarations;
    for (const QRFY_FString& Declaration : ForwardDeclarations)
    {
        const auto Include = ForwardDeclarationIncludes.find(Declaration);
        // A declaration is kept when it has no recorded include, or that include is not among the
        // header includes; passing false drops every forward declaration.
        if (WithForwardDeclarations &&
            (Include == ForwardDeclarationIncludes.end() || !HeaderIncludes.contains(Include->second)))
        {
            FilteredForwardDeclarations.Add(Declaration);
        }
    }
    QRFY_FString Text(HeaderBoilerplate);
    Text.ReplaceInline(IncludesPlaceholder, *ConcatenateIncludes(QRFY_TArray<QRFY_FString>(HeaderIncludes)),
                       ESearchCase::CaseSensitive);
    Text.ReplaceInline(ForwardDeclarationsPlaceholder, *ConcatenateForwardDeclarations(FilteredForwardDeclarations),
                       ESearchCase::CaseSensitive);
    return Text;
}

QRFY_FString CodeBuilder::FilledSourceBoilerplate() const
{
    QRFY_FString Text(SourceBoilerplate);
    Text.ReplaceInline(IncludesPlaceholder, *ConcatenateIncludes(QRFY_TArray<QRFY_FString>(SourceIncludes)),
                       ESearchCase::CaseSensitive);
    // The placeholder is followed directly by text in the boilerplate, so a newline is appended
    // only when includes were actually printed.
    if (!SourceIncludes.empty())
    {
        Text.Append(L"\n");
    }
    return Text;
}

QRFY_FString CodeBuilder::ConcatenateIncludes(const QRFY_TArray<QRFY_FString>& Includes)
{
    QRFY_FString Block;
    QRFY_FString StandardHeaders;
    // Quoted paths come first and angle-bracket paths last: {"B.h", "<vector>", "A.h"} prints A.h,
    // B.h, then <vector>.
    for (const QRFY_FString& Path : Sorted(Includes))
    {
        // A path in angle brackets names a standard header; those follow the project's and the engine's.
        if (Path.StartsWith(L"<", ESearchCase::CaseSensitive))
        {
            StandardHeaders.Appendf(L"#include %s\n", *Path);
        }
        else
        {
            Block.Appendf(L"#include \"%s\"\n", *Path);
        }
    }
    Block.Append(StandardHeaders);
    if (!Block.IsEmpty())
    {
        // Drops the trailing newline, since the boilerplate supplies the one that follows the
        // placeholder.
        Block.LeftChopInline(1);
    }
    return Block;
}

QRFY_FString CodeBuilder::ConcatenateForwardDeclarations(const QRFY_TArray<QRFY_FString>& Declarations)
{
    if (Declarations.Num() == 0)
    {
        // An empty set leaves the placeholder replaced by nothing, with no blank line.
        return QRFY_FString();
    }
    QRFY_FString Block;
    for (const QRFY_FString& Declaration : Sorted(Declarations))
    {
        Block.Append(Declaration).Append(L"\n");
    }
    // A blank line separates the declarations from the code that follows.
    return Block.Append(L"\n");
}
} // namespace Quorify
