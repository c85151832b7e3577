// The texts a merge writes besides the generated code: the constructor it adds, and why the existing files refuse it.

#include "CodeGen/RequorifyMergeText.h"

#include "Parsing/CppFileModel.h"

#include <vector>

namespace Quorify
{
namespace
{
// The parent's constructor takes the object initializer.
constexpr int32_t ObjectInitializerKind = 2;
} // namespace

namespace RequorifyMergeText
{
// Any kind other than ObjectInitializerKind yields a default constructor: "ADoor" with kind 2
// gives "ADoor(const FObjectInitializer& ObjectInitializer);", and with any other kind it gives
// "ADoor();".
QRFY_FString AddedConstructorDeclaration(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s(const FObjectInitializer& ObjectInitializer);", *ClassName)
               : QRFY_FString::Printf(L"%s();", *ClassName);
}

// The head has no body and no semicolon, so the caller appends them. Kind 2 forwards the
// initializer to the parent through Super, so "ADoor" gives "ADoor::ADoor(const
// FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)". Any other kind gives
// "ADoor::ADoor()", which has no initializer list.
QRFY_FString AddedConstructorHead(const QRFY_FString& ClassName, int32_t BaseConstructorKind)
{
    return BaseConstructorKind == ObjectInitializerKind
               ? QRFY_FString::Printf(L"%s::%s(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)",
                                      *ClassName, *ClassName)
               : QRFY_FString::Printf(L"%s::%s()", *ClassName, *ClassName);
}

QRFY_FString NoClassBody(const CppFileModel& Header, const QRFY_FString& ClassName, const QRFY_FString& Where)
{
    // A header that has no record of the name gives null. That case is treated as an empty list of
    // class definitions, so the checks below still pick a message.
    const FTypeDefinitions* Found = Header.TypeDefinitionsOf(ClassName.GetData());
    // None lives until the function returns, so the reference bound below never dangles when Found
    // is null.
    const std::vector<FTypeDefinition> None;
    const std::vector<FTypeDefinition>& Definitions = Found != nullptr ? Found->Classes : None;
    // Duplicates are reported before any other case. Only the first two definitions are named,
    // even when there are three or more.
    if (Definitions.size() > 1)
    {
        return QRFY_FString::Printf(L"the class is defined more than once in %s, at lines %d and %d", *Where,
                                    Header.LineAt(Definitions[0].Keyword), Header.LineAt(Definitions[1].Keyword));
    }
    // A single definition whose body never closes (BodyClose is NotFound) is not accepted. It
    // falls through to the last message, "no definition of the class was found".
    if (Definitions.size() == 1 && Definitions[0].BodyClose != NotFound)
    {
        return QRFY_FString();
    }
    // This message appears only when no definition was read at all. If a definition was read, the
    // unreadable head is not mentioned.
    if (Definitions.empty() && Found != nullptr && Found->UnreadableHead != NotFound)
    {
        return QRFY_FString::Printf(L"the head of its definition at line %d of %s could not be read",
                                    Header.LineAt(Found->UnreadableHead), *Where);
    }
    return QRFY_FString::Printf(L"no definition of the class was found in %s", *Where);
}

QRFY_FString NoBasePlace(const CppFileModel& Header, const FCppClassBody& Body, const QRFY_FString& Base,
                         const QRFY_FString& Where)
{
    const FClassHeads& Heads = Body.Heads;
    // No places at all means that some build's head could not be read. Heads.Unreadable then gives
    // the line that the message names.
    if (Heads.Places.empty())
    {
        return QRFY_FString::Printf(
            L"the head of its definition at line %d of %s cannot be read for every build, so the interface %s it now "
            L"implements cannot be added to the head of each build: write the head once for every build, or each "
            L"build's head whole in a branch of its own (\"#if\", \"#elif\", \"#else\"), and convert again",
            Header.LineAt(Heads.Unreadable), *Where, *Base);
    }
    // The first place that names Base for only some builds decides the message. Named->second is
    // the position of that naming, turned into a line.
    for (const FBasePlace& Place : Heads.Places)
    {
        if (const auto Named = Place.PartlyNamed.find(Base.GetData()); Named != Place.PartlyNamed.end())
        {
            return QRFY_FString::Printf(
                L"its head names %s at line %d of %s for some builds only, so the interface it now implements cannot "
                L"be added to the head of the other builds without naming it twice in those: name it in the head of "
                L"every build, and convert again",
                *Base, Header.LineAt(Named->second), *Where);
        }
    }
    // The text is empty when no place names Base partly: either every build names it or none does,
    // so Base can be added to each head.
    return QRFY_FString();
}

QRFY_FString NoIncludePlace(const CppFileModel& File, int32_t FileKind, const QRFY_FString& Where)
{
    // A header takes includes above its generated-header include. The message therefore speaks of
    // that line, and it is the only header case.
    if (FileKind == 0)
    {
        return QRFY_FString::Printf(L"%s has no line that includes its generated header, above which the includes "
                                    L"the merged code needs could go",
                                    *Where);
    }
    // For a source, SourcePlaces reports a Region when its first code stands inside a conditional
    // block. Includes placed there would compile only in that branch.
    if (const std::size_t Region = File.SourcePlaces().Region; Region != NotFound)
    {
        return QRFY_FString::Printf(L"%s has no #include line above the conditional region at line %d, which holds "
                                    L"its first code: includes the merged code needs would hold only where that region "
                                    L"is compiled",
                                    *Where, File.LineAt(Region));
    }
    return QRFY_FString::Printf(L"%s has no #include line before its first code, below which the includes the merged "
                                L"code needs could go",
                                *Where);
}

QRFY_FString NoDefinitionPlace(const CppFileModel& Source, const QRFY_FString& Where)
{
    // An empty source is never refused. Its text is checked before SourcePlaces is consulted, and
    // only a found AppendRegion leads to a refusal.
    const std::size_t Region = Source.Text().empty() ? NotFound : Source.SourcePlaces().AppendRegion;
    if (Region == NotFound)
    {
        return QRFY_FString();
    }
    return QRFY_FString::Printf(L"%s holds its includes in a branch of the conditional region at line %d that another "
                                L"branch follows: the definitions the merge appends would stand in another branch than "
                                L"the includes they need",
                                *Where, Source.LineAt(Region));
}

// No file model is read, so the text differs only by Where.
QRFY_FString NoTypePlace(const QRFY_FString& Where)
{
    return QRFY_FString::Printf(
        L"%s has no line that includes its generated header, below which the new types could go", *Where);
}
} // namespace RequorifyMergeText
} // namespace Quorify
