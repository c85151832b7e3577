#include "CodeGen/RequorifyCodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "FilterExistingIncludes.h"
#include "Foundation/ReportAndThrow.h"
#include "Parsing/CPPParser.h"
#include "Settings/QuorifyCoreSettings.h"

#include <string>

namespace Quorify
{
namespace
{
constexpr const wchar_t* Marker = L"// Requorified code below\n\n";
constexpr const wchar_t* RemoveOperation =
    L"Quorify::RequorifyCodeBuilder::RemoveRedundantGetLifetimeReplicatedPropsDefinition";
constexpr int32_t HeaderFile = 0;
constexpr int32_t SourceFile = 1;

// Whether the header's GetLifetimeReplicatedProps (the one the parser inserts into, the first after a blank) is
// defined in place: its "{" comes before any ";". A mere declaration has no body to take the lines; the parser would
// put them into the next body of the file, or drop them when there is none.
bool DefinesGetLifetimeReplicatedPropsInPlace(const QRFY_FString& Header)
{
    const std::wstring& Text = Header.GetData();
    const std::size_t Name = Text.find(L" GetLifetimeReplicatedProps");
    if (Name == std::wstring::npos)
    {
        return false;
    }
    const std::size_t End = Text.find_first_of(L"{;", Name);
    return End != std::wstring::npos && Text[End] == L'{';
}
} // namespace

RequorifyCodeBuilder::RequorifyCodeBuilder(const QRFY_FString& InExistingHeader, const QRFY_FString& InExistingSource,
                                           const QRFY_FString& InModuleName)
    : ExistingHeader(InExistingHeader), ExistingSource(InExistingSource), ModuleName(InModuleName)
{
}

RequorifyCodeBuilder::~RequorifyCodeBuilder() = default;

bool RequorifyCodeBuilder::GetCodeText(QRFY_FString& Header, QRFY_FString& Source)
{
    if (ExistingHeader.IsEmpty() && ExistingSource.IsEmpty())
    {
        return CodeBuilder::GetCodeText(Header, Source);
    }
    Header = ExistingHeader;
    Source = ExistingSource;
    int32_t InsertedTypes = 0;
    // From the last type to the first: new types are all inserted at one place, so they end up in emission order.
    for (int32_t Index = static_cast<int32_t>(EmissionOrder.Num()) - 1; Index >= 0; --Index)
    {
        const QRFY_FString Name = EmissionOrder[Index];
        EmittedType& Type = EmittedTypes[Name];
        if (Type.IsRequorified && Type.IsEmpty())
        {
            continue;
        }
        CPPParser HeaderParser(Header, Name, ModuleName);
        CPPParser CppParser(Source, Name, ModuleName);
        if (Type.IsRequorified)
        {
            MergeRequorifiedClass(Name, Type, HeaderParser, CppParser);
        }
        else
        {
            InsertNewType(Type, InsertedTypes, HeaderParser, CppParser);
            ++InsertedTypes;
        }
        Header = HeaderParser.Content;
        Source = CppParser.Content;
    }
    return true;
}

void RequorifyCodeBuilder::MergeRequorifiedClass(const QRFY_FString& ClassName, EmittedType& Type,
                                                 CPPParser& HeaderParser, CPPParser& CppParser)
{
    const QRFY_FString& Indentation = GetCoreSettings()->GetIndentation();

    if (HeaderParser.HasGetLifetimeReplicatedProps())
    {
        RemoveRedundantGetLifetimeReplicatedPropsDefinition(Type);
    }
    if (!Type.ConstructorBody.IsEmpty() && HeaderParser.GetConstructorKind() == 0)
    {
        Type.PublicFunctions.Appendf(L"%s%s();\n", *Indentation, *ClassName);
    }
    if (!HeaderIncludes.empty())
    {
        AddIncludesToFile(HeaderParser, HeaderIncludes, HeaderFile);
    }
    if (!SourceIncludes.empty())
    {
        AddIncludesToFile(CppParser, SourceIncludes, SourceFile);
    }
    if (!ForwardDeclarations.empty())
    {
        HeaderParser.AddCodeAfterGeneratedInclude(
            QRFY_FString::Printf(L"\n%s%s\n", Marker, *JoinSet(ForwardDeclarations, L"\n")));
    }

    Type.Declaration = MakeSectionTemplate();

    if (!Type.ConstructorBody.IsEmpty())
    {
        const QRFY_FString BodyCode = QRFY_FString::Printf(L"\n%s%s%s", *Indentation, Marker, *Type.ConstructorBody);
        if (CppParser.GetConstructorKind() != 0)
        {
            CppParser.AddCodeToConstructor(BodyCode);
        }
        else if (HeaderParser.GetConstructorKind() != 0)
        {
            HeaderParser.AddCodeToConstructor(BodyCode);
        }
        else
        {
            Type.SourceDefinitions.Appendf(L"%s::%s()\n{\n%s}\n", *ClassName, *ClassName, *Type.ConstructorBody);
        }
    }

    if (!Type.SourceDefinitions.IsEmpty())
    {
        CppParser.AddCodeAtEnd(QRFY_FString::Printf(L"\n%s%s", Marker, *Type.SourceDefinitions));
    }

    if (!Type.ReplicationBody.IsEmpty())
    {
        const QRFY_FString ReplicationCode = QRFY_FString::Printf(L"\n%s%s", Marker, *Type.ReplicationBody);
        if (CppParser.HasGetLifetimeReplicatedProps())
        {
            CppParser.AddCodeToGetLifetimeReplicatedProps(ReplicationCode);
        }
        else if (HeaderParser.HasGetLifetimeReplicatedProps() &&
                 DefinesGetLifetimeReplicatedPropsInPlace(HeaderParser.Content))
        {
            HeaderParser.AddCodeToGetLifetimeReplicatedProps(ReplicationCode);
        }
        else
        {
            // The marker is written once at the end of the source: here only when no definitions carried it.
            QRFY_FString Definition = Type.SourceDefinitions.IsEmpty() ? QRFY_FString::Printf(L"\n%s", Marker)
                                                                        : QRFY_FString();
            Definition.Appendf(L"void %s::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) "
                               L"const\n{\n%sSuper::GetLifetimeReplicatedProps(OutLifetimeProps);\n\n%s}",
                               *ClassName, *Indentation, *Type.ReplicationBody);
            CppParser.AddCodeAtEnd(Definition);
        }
    }

    HeaderParser.AddCodeToClassBody(Type.GetCode());
}

void RequorifyCodeBuilder::InsertNewType(EmittedType& Type, int32_t InsertedTypes, CPPParser& HeaderParser,
                                         CPPParser& CppParser)
{
    QRFY_FString TypeCode = QRFY_FString::Printf(L"\n%s\n", *Type.GetCode());
    if (InsertedTypes < static_cast<int64_t>(EmittedTypes.size()) - 1)
    {
        TypeCode.Append(GetCoreSettings()->GetNewLinesBetweenTypes_Str());
    }
    HeaderParser.AddCodeAfterLastGeneratedInclude(TypeCode);

    if (!HeaderIncludes.empty())
    {
        AddIncludesToFile(HeaderParser, HeaderIncludes, HeaderFile);
    }
    if (!SourceIncludes.empty())
    {
        AddIncludesToFile(CppParser, SourceIncludes, SourceFile);
    }

    if (!SourceCode.IsEmpty())
    {
        // The definitions of a merged class are written into the existing source by its merge; only the other
        // types' definitions are appended here.
        QRFY_TArray<CodeText::TextEdit> Removals;
        for (const auto& [Offset, Length] : RequorifiedSourceCode)
        {
            Removals.Add(CodeText::TextEdit{Offset, Length, QRFY_FString()});
        }
        const QRFY_FString NewDefinitions = CodeText::ApplyTextEdits(SourceCode, Removals);
        if (!NewDefinitions.IsEmpty())
        {
            CppParser.AddCodeAtEnd(NewDefinitions);
        }
        SourceCode.Empty();
        RequorifiedSourceCode = QRFY_TArray<std::pair<int32_t, int32_t>>();
    }
}

void RequorifyCodeBuilder::AddIncludesToFile(CPPParser& Parser, const std::set<QRFY_FString>& Includes,
                                             int32_t FileKind)
{
    const QRFY_TArray<QRFY_FString> FilteredIncludes = FilterExistingIncludes(Parser, Includes);
    if (FilteredIncludes.Num() == 0)
    {
        return;
    }
    Parser.AddIncludes(QRFY_FString::Printf(L"\n%s%s\n\n", Marker, *ConcatenateIncludes(FilteredIncludes)), FileKind);
}

QRFY_FString RequorifyCodeBuilder::MakeSectionTemplate() const
{
    return QRFY_FString::Printf(L"\n%s%spublic:\n%s%sprotected:\n%s%sprivate:\n%s%s\n",
                                *GetCoreSettings()->GetIndentation(), Marker, L"#PUBLIC_FUNCTION_SECTION#\n",
                                L"#PUBLIC_PROPERTY_SECTION#\n", L"#PROTECTED_FUNCTION_SECTION#\n",
                                L"#PROTECTED_PROPERTY_SECTION#\n", L"#PRIVATE_FUNCTION_SECTION#\n",
                                L"#PRIVATE_PROPERTY_SECTION#\n");
}

void RequorifyCodeBuilder::RemoveRedundantGetLifetimeReplicatedPropsDefinition(EmittedType& Type)
{
    QRFY_FString& Text = Type.PublicFunctions;
    const int32_t Found =
        Text.Find(L"void GetLifetimeReplicatedProps", ESearchCase::CaseSensitive, ESearchDir::FromStart, 0);
    if (Found == -1)
    {
        return;
    }
    // From the line feed before the declaration (or the start) to the semicolon and a line feed right after it.
    int32_t Start = Text.Find(L"\n", ESearchCase::CaseSensitive, ESearchDir::FromEnd, Found);
    if (Start == -1)
    {
        Start = 0;
    }
    const int32_t Semicolon = Text.Find(L";", ESearchCase::CaseSensitive, ESearchDir::FromStart, Found);
    if (Semicolon == -1)
    {
        return;
    }
    int32_t End = Semicolon + 1;
    if (End < Text.Len())
    {
        try
        {
            if (Text[End] == L'\n')
            {
                ++End;
            }
        }
        catch (const QRFY_FStringException& Failure)
        {
            ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
                std::wstring(L"String access error in ") + RemoveOperation + L": " + Failure.GetOperation(),
                Text.GetData(), std::wstring(RemoveOperation), End);
        }
    }
    if (Start < 0 || Start >= Text.Len())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"Invalid start index for RemoveAt in ") + RemoveOperation, Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
    const int32_t Count = End - Start;
    if (Count < 0 || Start + Count > Text.Len())
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"Invalid count for RemoveAt in ") + RemoveOperation, Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
    try
    {
        Text.RemoveAt(Start, Count);
    }
    catch (const QRFY_FStringException& Failure)
    {
        ReportAndThrowDiagnostic<RequorifyCodeBuilderException>(
            std::wstring(L"RemoveAt failed in ") + RemoveOperation + L": " + Failure.GetOperation(), Text.GetData(),
            std::wstring(RemoveOperation), Start);
    }
}

QRFY_FString JoinSet(const std::set<QRFY_FString>& Elements, const wchar_t* Separator)
{
    QRFY_FString Joined;
    for (const QRFY_FString& Element : Elements)
    {
        Joined.Append(Element).Append(Separator);
    }
    if (!Joined.IsEmpty())
    {
        Joined.LeftChopInline(QRFY_FString(Separator).Len());
    }
    return Joined;
}
} // namespace Quorify
