// One type being emitted: its members sorted into access sections, and its declaration with the sections filled in.

#include "CodeGen/CodeBuilder.h"

#include "CodeGen/CodeText.h"
#include "Foundation/CaseFold.h"
#include "Foundation/ReportAndThrow.h"
#include "Settings/QuorifyCoreSettings.h"

#include <cstddef>
#include <string>

namespace Quorify
{
namespace
{
constexpr const wchar_t* TrimOperation = L"Quorify::CodeBuilder::EmittedType::GetCode::TrimClosingLineFeeds";

struct SectionMarker
{
    const wchar_t* Marker;
    const QRFY_FString* Text;
};

bool StartsWithIgnoringCase(const std::wstring& Text, std::size_t Position, const wchar_t* Word)
{
    for (std::size_t Offset = 0; Word[Offset] != L'\0'; ++Offset)
    {
        if (Position + Offset >= Text.size() || FoldCase(Text[Position + Offset]) != FoldCase(Word[Offset]))
        {
            return false;
        }
    }
    return true;
}

// Fills the section markers in one pass. A marker counts where the declaration's template puts it, at the start of
// a line, and the section texts put in are not searched again: text inside a member (a tooltip comment, a literal)
// can never stand for a section.
QRFY_FString FillSections(const QRFY_FString& Declaration, const SectionMarker (&Markers)[6])
{
    const std::wstring& Data = Declaration.GetData();
    std::wstring Out;
    Out.reserve(Data.size());
    std::size_t Position = 0;
    while (Position < Data.size())
    {
        bool Replaced = false;
        if (Position == 0 || Data[Position - 1] == L'\n')
        {
            for (const SectionMarker& Section : Markers)
            {
                if (StartsWithIgnoringCase(Data, Position, Section.Marker))
                {
                    Out.append(Section.Text->GetData());
                    Position += std::wstring(Section.Marker).size();
                    Replaced = true;
                    break;
                }
            }
        }
        if (!Replaced)
        {
            Out.push_back(Data[Position]);
            ++Position;
        }
    }
    return QRFY_FString(std::move(Out));
}

// Exactly one line feed stays in front of the final two characters (normally the closing "};").
void TrimClosingLineFeeds(QRFY_FString& Text)
{
    const int32_t Length = Text.Len();
    if (Length < 3)
    {
        ReportAndThrow<CodeBuilderException>(L"Code string too short for processing in %s", TrimOperation);
    }
    const int32_t RunEnd = Length - 3;
    const int32_t BeforeRun = WrapStringFailures<CodeBuilderException>(L"String access error", TrimOperation, [&] {
        int32_t Index = RunEnd;
        while (Index >= 0 && Text[Index] == L'\n')
        {
            --Index;
        }
        return Index;
    });
    const int32_t RunLength = RunEnd - BeforeRun;
    if (RunLength < 2)
    {
        return;
    }
    const int32_t Start = BeforeRun + 1;
    if (Start < 0 || Start >= Length)
    {
        ReportAndThrow<CodeBuilderException>(L"Invalid start index for RemoveAt in %s", TrimOperation);
    }
    WrapStringFailures<CodeBuilderException>(L"RemoveAt failed", TrimOperation,
                                             [&] { Text.RemoveAt(Start, RunLength - 1); });
}
} // namespace

void CodeBuilder::EmittedType::AddCode(const QRFY_FString& Text, uint8_t Access, bool IsProperty)
{
    QRFY_FString* Sections[2][3] = {{&PublicFunctions, &ProtectedFunctions, &PrivateFunctions},
                                    {&PublicProperties, &ProtectedProperties, &PrivateProperties}};
    if (Access < 3)
    {
        Sections[IsProperty ? 1 : 0][Access]->Append(Text);
    }
}

void CodeBuilder::EmittedType::AddMember(const QRFY_FString& Name, const QRFY_FString& Text, uint8_t Access,
                                         bool IsProperty, bool IsDelegateType)
{
    AddCode(Text, Access, IsProperty);
    Members.Add(FMember{Name, Access, IsProperty, IsDelegateType, Text});
}

bool CodeBuilder::EmittedType::IsEmpty() const
{
    return PublicFunctions.IsEmpty() && ProtectedFunctions.IsEmpty() && PrivateFunctions.IsEmpty() &&
           PublicProperties.IsEmpty() && ProtectedProperties.IsEmpty() && PrivateProperties.IsEmpty();
}

QRFY_FString CodeBuilder::EmittedType::GetCode() const
{
    const QuorifyCoreSettings* Settings = GetCoreSettings();
    const QRFY_FString& FunctionsToProperties = Settings->GetNewLinesBetweenFunctionsAndProperties_Str();

    // Public functions are separated from the properties only when properties follow; protected and private
    // functions always are. A declaration that ends without a line feed (the replication declaration) still ends
    // its line before a label or the closing brace.
    QRFY_FString PublicFunctionsText =
        PublicProperties.IsEmpty() ? PublicFunctions : PublicFunctions + FunctionsToProperties;
    if (PublicProperties.IsEmpty() && !PublicFunctions.IsEmpty() && !PublicFunctions.EndsWith(L"\n", ESearchCase::CaseSensitive))
    {
        PublicFunctionsText.Append(L"\n");
    }
    const QRFY_FString ProtectedFunctionsText =
        ProtectedFunctions.IsEmpty() ? QRFY_FString() : ProtectedFunctions + FunctionsToProperties;
    const QRFY_FString PrivateFunctionsText =
        PrivateFunctions.IsEmpty() ? QRFY_FString() : PrivateFunctions + FunctionsToProperties;
    const SectionMarker Markers[6] = {
        {L"#PUBLIC_FUNCTION_SECTION#\n", &PublicFunctionsText},
        {L"#PUBLIC_PROPERTY_SECTION#\n", &PublicProperties},
        {L"#PROTECTED_FUNCTION_SECTION#\n", &ProtectedFunctionsText},
        {L"#PROTECTED_PROPERTY_SECTION#\n", &ProtectedProperties},
        {L"#PRIVATE_FUNCTION_SECTION#\n", &PrivateFunctionsText},
        {L"#PRIVATE_PROPERTY_SECTION#\n", &PrivateProperties},
    };
    QRFY_FString Text = FillSections(Declaration, Markers);

    if (PublicFunctions.IsEmpty() && PublicProperties.IsEmpty())
    {
        CodeText::ReplaceLabels(Text, L"public:\n", QRFY_FString());
    }
    if (ProtectedFunctions.IsEmpty() && ProtectedProperties.IsEmpty())
    {
        CodeText::ReplaceLabels(Text, L"protected:\n", QRFY_FString());
    }
    if (PrivateFunctions.IsEmpty() && PrivateProperties.IsEmpty())
    {
        CodeText::ReplaceLabels(Text, L"private:\n", QRFY_FString());
    }

    TrimClosingLineFeeds(Text);

    const QRFY_FString& BeforeLabels = Settings->GetNewLinesBeforeAccessSpecifiers_Str();
    CodeText::ReplaceLabels(Text, L"protected:", BeforeLabels + L"protected:");
    CodeText::ReplaceLabels(Text, L"private:", BeforeLabels + L"private:");
    return Text;
}
} // namespace Quorify
