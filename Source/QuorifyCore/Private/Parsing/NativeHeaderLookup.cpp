// Finding the header of a native class and the native ancestor whose header declares a given member name.

#include "Parsing/NativeHeaderLookup.h"

#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "Parsing/NativeHeaderText.h"

#include <memory>
#include <string>

namespace Quorify
{
namespace
{
constexpr std::size_t ScriptPrefixLength = 8; // "/Script/"

// The module part of a type's path name "/Script/<Module>.<Name>": the text after the first
// eight characters, cut before its first "." when that is not its first character.
std::wstring ModuleOfPathName(const std::wstring& PathName)
{
    std::wstring Module = PathName.size() > ScriptPrefixLength ? PathName.substr(ScriptPrefixLength) : std::wstring();
    const std::size_t Dot = Module.find(L'.');
    if (Dot != std::wstring::npos && Dot != 0)
    {
        Module.resize(Dot);
    }
    return Module;
}
} // namespace

QRFY_FString ResolveNativeHeaderPath(const IQCW_UClass& NativeClass, IQCW_OstrelEngine& Engine)
{
    const std::wstring StructPathName =
        Engine.GetPackageName(static_cast<const IQCW_UObject&>(NativeClass).AsSharedConst());
    const std::wstring AfterPrefix =
        StructPathName.size() > ScriptPrefixLength ? StructPathName.substr(ScriptPrefixLength) : std::wstring();
    const std::size_t Dot = AfterPrefix.find(L'.');
    if (Dot == std::wstring::npos || Dot == 0)
    {
        return QRFY_FString();
    }
    const std::wstring ModuleName = AfterPrefix.substr(0, Dot);

    QRFY_FString Path(NativeClass.GetMetaData(L"IncludePath"));
    if (Path.IsEmpty())
    {
        Path = QRFY_FString(NativeClass.GetMetaData(L"ModuleRelativePath"));
    }
    if (Path.IsEmpty())
    {
        return QRFY_FString();
    }
    Path.RemoveFromStart(L"Classes/");
    Path.RemoveFromStart(L"Public/");
    Path.RemoveFromStart(L"Private/");

    std::wstring Folder;
    if (!Engine.FindModulePath(ModuleName, Folder))
    {
        return QRFY_FString();
    }
    const QRFY_FString ModulePath(Folder);
    for (const QRFY_FString& Candidate : {ModulePath / L"Public" / Path, ModulePath / L"Classes" / Path, ModulePath / Path})
    {
        if (Engine.FileExists(Candidate.GetData()))
        {
            return QRFY_FString(Engine.ConvertRelativePathToFull(Candidate.GetData()));
        }
    }
    return QRFY_FString();
}

const QRFY_FString* NativeHeaderLookup::GetHeaderText(const QRFY_FString& HeaderPath)
{
    const auto Cached = HeaderCache.find(HeaderPath);
    if (Cached != HeaderCache.end())
    {
        return Cached->second.IsEmpty() ? nullptr : &Cached->second;
    }
    std::wstring Text;
    const bool bLoaded = Engine != nullptr && Engine->LoadFileToString(Text, HeaderPath.GetData());
    QRFY_FString& Entry = HeaderCache[HeaderPath];
    if (!bLoaded)
    {
        return nullptr;
    }
    Entry = QRFY_FString(std::move(Text));
    return Entry.IsEmpty() ? nullptr : &Entry;
}

int32_t NativeHeaderLookup::FindMemberDeclaration(const QRFY_FString& Text, const QRFY_FString& ClassName,
                                                  const QRFY_FString& ModuleName, const QRFY_FString& FunctionName,
                                                  EMemberUse Use)
{
    return FindMemberDeclarationIn(Text, ClassName, ModuleName, FunctionName, Use);
}

const NativeHeaderLookup::FAncestor& NativeHeaderLookup::AncestorOf(const IQCW_UClass& NativeClass)
{
    const auto [Entry, bAdded] = Ancestors.try_emplace(NativeClass.GetPathName());
    FAncestor& Ancestor = Entry->second;
    if (!bAdded)
    {
        return Ancestor;
    }
    Ancestor.HeaderPath = ResolveNativeHeaderPath(NativeClass, *Engine);
    if (Ancestor.HeaderPath.IsEmpty())
    {
        return Ancestor;
    }
    const QRFY_FString StructPathName(
        Engine->GetPackageName(static_cast<const IQCW_UObject&>(NativeClass).AsSharedConst()));
    if (!StructPathName.StartsWith(L"/Script/", ESearchCase::IgnoreCase))
    {
        return Ancestor;
    }
    Ancestor.ModuleName = QRFY_FString(ModuleOfPathName(StructPathName.GetData()));
    Ancestor.ClassName = QRFY_FString::Printf(L"%s%s", NativeClass.GetPrefixCPP(), NativeClass.GetName().c_str());
    Ancestor.bUsable = true;
    return Ancestor;
}

const MemberNameIndex* NativeHeaderLookup::MembersOf(const FAncestor& Ancestor)
{
    const QRFY_FString* Text = GetHeaderText(Ancestor.HeaderPath);
    if (Text == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<MemberNameIndex>& Index = MemberIndexes[{Ancestor.HeaderPath, Ancestor.ClassName}];
    if (!Index)
    {
        Index = std::make_unique<MemberNameIndex>(*Text, Ancestor.ClassName, Ancestor.ModuleName);
    }
    return Index.get();
}

std::optional<NativeClassInfo> NativeHeaderLookup::FindNativeParentHeader(const IQCW_UClass& Class,
                                                                          const QRFY_FString& FunctionName,
                                                                          EMemberUse Use)
{
    if (Engine == nullptr)
    {
        return std::nullopt;
    }
    for (std::shared_ptr<IQCW_UClass> SuperClass = Class.GetSuperClass(); SuperClass;
         SuperClass = SuperClass->GetSuperClass())
    {
        if (!SuperClass->IsNative())
        {
            continue;
        }
        const FAncestor& Ancestor = AncestorOf(*SuperClass);
        const MemberNameIndex* Members = Ancestor.bUsable ? MembersOf(Ancestor) : nullptr;
        const int32_t Position = Members != nullptr ? Members->Find(FunctionName, Use) : -1;
        if (Position < 0)
        {
            continue;
        }
        return NativeClassInfo{Ancestor.ClassName, Ancestor.HeaderPath,
                               GetLineNumber(*GetHeaderText(Ancestor.HeaderPath), Position)};
    }
    return std::nullopt;
}

bool NativeHeaderLookup::IsDeclaredInNativeParent(const IQCW_UClass& Class, const QRFY_FString& FunctionName)
{
    return FindNativeParentHeader(Class, FunctionName).has_value();
}
} // namespace Quorify
