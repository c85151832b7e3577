// The types the headers of the modules a run writes into declare, for names the run makes up (a dispatcher's delegate
// type): a name such a header declares already would be declared twice once the generated code meets that header.

#include "Parsing/NativeHeaderLookup.h"

#include "Parsing/CppTypeScan.h"
#include "Parsing/NativeClassModel.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quorify
{
void NativeHeaderLookup::SetProjectTypeFolders(std::vector<std::wstring> Folders)
{
    Classes.SetProjectFolders(std::move(Folders));
}

QRFY_FString NativeHeaderLookup::FindProjectTypeDeclaration(const std::wstring& TypeName, const std::wstring& OwnClass)
{
    NativeCodeFiles& Files = Classes.Files();
    for (const std::wstring& Path : Files.ProjectHeadersHolding(TypeName))
    {
        const std::wstring* Text = Files.Text(Path);
        FTypeDefinition OwnDefinition;
        if (Text == nullptr || Text->empty() ||
            (!OwnClass.empty() && FindTypeDefinition(*Text, OwnClass, ETypeKeyword::ClassOrStruct, OwnDefinition)))
        {
            continue;
        }
        if (DeclaresTypeName(*Text, TypeName))
        {
            return QRFY_FString(Path);
        }
    }
    return QRFY_FString();
}

std::wstring NativeHeaderLookup::FindOwnDelegateType(const std::wstring& OwnClass, const std::wstring& MemberName)
{
    NativeCodeFiles& Files = Classes.Files();
    for (const std::wstring& Path : Files.ProjectHeadersHolding(OwnClass))
    {
        const std::wstring* Text = Files.Text(Path);
        FTypeDefinition Definition;
        if (Text == nullptr || !FindTypeDefinition(*Text, OwnClass, ETypeKeyword::ClassOrStruct, Definition))
        {
            continue;
        }
        const std::wstring Type = FindMemberTypeName(*Text, Definition, MemberName);
        return DeclaresDelegateType(*Text, Type) ? Type : std::wstring();
    }
    return std::wstring();
}
} // namespace Quorify
