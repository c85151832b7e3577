// The types the headers of the modules a run writes into declare, for names the run makes up (a dispatcher's delegate
// type): a name such a header declares already would be declared twice once the generated code meets that header.

#include "Parsing/NativeHeaderLookup.h"

#include "Foundation/CppNames.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Parsing/CppTypeScan.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorify
{
namespace
{
// How many words after "class", "struct" or "enum" may be the name: a head holds macros (with arguments), attributes
// and an export macro before it.
constexpr int32_t HeadWords = 32;
// How many words after a "DECLARE_" macro may be the name: an event's or a return value's macro names it second.
constexpr int32_t MacroWords = 3;

bool IsIdentifierStart(wchar_t Character)
{
    return IsCppIdentifierChar(Character) && !(Character >= L'0' && Character <= L'9');
}

// Every word of Text that may name a type the text declares: the words of a type head up to its "{" or ";", and the
// first words after a declaration macro. Comments and literals are read as code: the exact scan decides later.
std::unordered_set<std::wstring> TypeNameWords(const std::wstring& Text)
{
    std::unordered_set<std::wstring> Words;
    int32_t HeadLeft = 0;
    int32_t MacroLeft = 0;
    std::size_t Index = 0;
    while (Index < Text.size())
    {
        const wchar_t Character = Text[Index];
        if (!IsCppIdentifierChar(Character))
        {
            if (Character == L';' || Character == L'{' || Character == L'}')
            {
                HeadLeft = 0;
            }
            ++Index;
            continue;
        }
        const bool bNumber = !IsIdentifierStart(Character);
        const std::size_t Start = Index;
        while (Index < Text.size() && IsCppIdentifierChar(Text[Index]))
        {
            ++Index;
        }
        if (bNumber)
        {
            continue;
        }
        const std::wstring_view Word(Text.data() + Start, Index - Start);
        if (HeadLeft > 0 || MacroLeft > 0)
        {
            Words.emplace(Word);
            HeadLeft = HeadLeft > 0 ? HeadLeft - 1 : 0;
            MacroLeft = MacroLeft > 0 ? MacroLeft - 1 : 0;
        }
        if (Word == L"class" || Word == L"struct" || Word == L"enum")
        {
            HeadLeft = HeadWords;
        }
        else if (Word.starts_with(L"DECLARE_"))
        {
            MacroLeft = MacroWords;
        }
    }
    return Words;
}
} // namespace

void NativeHeaderLookup::SetProjectTypeFolders(std::vector<std::wstring> Folders)
{
    ProjectTypeFolders = std::move(Folders);
    bProjectHeadersRead = false;
    ProjectHeaders.clear();
    ProjectHeadersByWord.clear();
}

const std::vector<uint32_t>* NativeHeaderLookup::ProjectHeadersHolding(const std::wstring& Word)
{
    if (!bProjectHeadersRead && Engine != nullptr)
    {
        bProjectHeadersRead = true;
        for (const std::wstring& Folder : ProjectTypeFolders)
        {
            Engine->IterateDirectoryRecursively(Folder, [this](const std::wstring& Path, bool bIsDirectory) {
                if (!bIsDirectory && (Path.ends_with(L".h") || Path.ends_with(L".hpp")))
                {
                    ProjectHeaders.push_back(Path);
                }
                return true;
            });
        }
        std::sort(ProjectHeaders.begin(), ProjectHeaders.end());
        ProjectHeaders.erase(std::unique(ProjectHeaders.begin(), ProjectHeaders.end()), ProjectHeaders.end());
        for (uint32_t Index = 0; Index < ProjectHeaders.size(); ++Index)
        {
            std::wstring Text;
            if (!Engine->LoadFileToString(Text, ProjectHeaders[Index]))
            {
                continue;
            }
            for (const std::wstring& Found : TypeNameWords(Text))
            {
                ProjectHeadersByWord[Found].push_back(Index);
            }
        }
    }
    const auto Holders = ProjectHeadersByWord.find(Word);
    return Holders != ProjectHeadersByWord.end() ? &Holders->second : nullptr;
}

QRFY_FString NativeHeaderLookup::FindProjectTypeDeclaration(const std::wstring& TypeName, const std::wstring& OwnClass)
{
    const std::vector<uint32_t>* Holders = ProjectHeadersHolding(TypeName);
    for (const uint32_t Index : Holders != nullptr ? *Holders : std::vector<uint32_t>())
    {
        const QRFY_FString* Text = GetHeaderText(QRFY_FString(ProjectHeaders[Index]));
        FTypeDefinition OwnDefinition;
        if (Text == nullptr || (!OwnClass.empty() && FindTypeDefinition(Text->GetData(), OwnClass,
                                                                        ETypeKeyword::ClassOrStruct, OwnDefinition)))
        {
            continue;
        }
        if (DeclaresTypeName(Text->GetData(), TypeName))
        {
            return QRFY_FString(ProjectHeaders[Index]);
        }
    }
    return QRFY_FString();
}

std::wstring NativeHeaderLookup::FindOwnDelegateType(const std::wstring& OwnClass, const std::wstring& MemberName)
{
    const std::vector<uint32_t>* Holders = ProjectHeadersHolding(OwnClass);
    for (const uint32_t Index : Holders != nullptr ? *Holders : std::vector<uint32_t>())
    {
        const QRFY_FString* Text = GetHeaderText(QRFY_FString(ProjectHeaders[Index]));
        FTypeDefinition Definition;
        if (Text == nullptr || !FindTypeDefinition(Text->GetData(), OwnClass, ETypeKeyword::ClassOrStruct, Definition))
        {
            continue;
        }
        const std::wstring Type = FindMemberTypeName(Text->GetData(), Definition, MemberName);
        return DeclaresDelegateType(Text->GetData(), Type) ? Type : std::wstring();
    }
    return std::wstring();
}
} // namespace Quorify
