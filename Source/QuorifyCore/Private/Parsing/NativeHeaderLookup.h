#pragma once

#include "Parsing/NativeClassInfo.h"
#include "Parsing/NativeHeaderText.h"
#include "QRFY_FString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorify
{
class IQCW_OstrelEngine;
class IQCW_UClass;

// Finds the native ancestor of a class whose header declares a given member: walks the
// super-class chain, resolves each native ancestor's header from its metadata and module folder,
// reads it through the host (once per header) and looks among the declarations of the ancestor's
// class body for a function (or, as asked, any member) of that name (NativeHeaderText.h). Each
// ancestor is resolved and each class body indexed once, so that asking about every member of a
// class costs a lookup each. Every failure is an empty answer; nothing is thrown or logged.
//
// The conversion context manager owns one, made from GetHostEngine() whenever it is cleared, so
// the header cache lives from one clear to the next.
class NativeHeaderLookup
{
public:
    explicit NativeHeaderLookup(IQCW_OstrelEngine* InEngine) : Engine(InEngine) {}

    // Use AnyMember also finds a variable of that name (NativeHeaderText.h).
    std::optional<NativeClassInfo> FindNativeParentHeader(const IQCW_UClass& Class, const QRFY_FString& FunctionName,
                                                          EMemberUse Use = EMemberUse::Function);
    bool IsDeclaredInNativeParent(const IQCW_UClass& Class, const QRFY_FString& FunctionName);
    // The cached text of a header, read on first use; null when it cannot be read or is empty
    // (such a header is not read again).
    const QRFY_FString* GetHeaderText(const QRFY_FString& HeaderPath);
    // Index of the first character of the first declaration of FunctionName in the body of
    // ClassName that Use counts (FindMemberDeclarationIn); -1 when none.
    static int32_t FindMemberDeclaration(const QRFY_FString& Text, const QRFY_FString& ClassName,
                                         const QRFY_FString& ModuleName, const QRFY_FString& FunctionName,
                                         EMemberUse Use = EMemberUse::Function);

    // The folders whose headers (".h", ".hpp", at any depth) FindProjectTypeDeclaration and FindOwnDelegateType read:
    // the module folders a run writes into. Set before the first question; none reads nothing.
    void SetProjectTypeFolders(std::vector<std::wstring> Folders);
    // The first header of those folders (in path order) that declares a type named TypeName (DeclaresTypeName),
    // passing over each header that defines the class OwnClass: that class's own header, into which a run merges.
    // Empty when none.
    QRFY_FString FindProjectTypeDeclaration(const std::wstring& TypeName, const std::wstring& OwnClass);
    // The type that the definition of OwnClass in those headers gives its member MemberName, when that header also
    // declares it with a delegate macro (DeclaresDelegateType): the delegate type an earlier run named for the member.
    // Empty when there is none.
    std::wstring FindOwnDelegateType(const std::wstring& OwnClass, const std::wstring& MemberName);

    // Not owned.
    IQCW_OstrelEngine* Engine = nullptr;
    std::map<QRFY_FString, QRFY_FString> HeaderCache;

private:
    // A native ancestor as the lookup needs it: its header and the names its class goes by there.
    struct FAncestor
    {
        // False when its header or module cannot be resolved: it is passed over.
        bool bUsable = false;
        QRFY_FString HeaderPath;
        QRFY_FString ClassName;
        QRFY_FString ModuleName;
    };
    // The ancestor's record, resolved on first use (by its path name).
    const FAncestor& AncestorOf(const IQCW_UClass& NativeClass);
    // The member names of the ancestor's class body in its header, indexed on first use; null without a header.
    const MemberNameIndex* MembersOf(const FAncestor& Ancestor);

    std::map<std::wstring, FAncestor> Ancestors;
    // By header path and class name.
    std::map<std::pair<QRFY_FString, QRFY_FString>, std::unique_ptr<MemberNameIndex>> MemberIndexes;
    // The headers of the folders, listed and indexed on the first question: by each word that may name a type a
    // header declares, the headers (by index) that hold it there.
    const std::vector<uint32_t>* ProjectHeadersHolding(const std::wstring& Word);
    std::vector<std::wstring> ProjectTypeFolders;
    bool bProjectHeadersRead = false;
    std::vector<std::wstring> ProjectHeaders;
    std::unordered_map<std::wstring, std::vector<uint32_t>> ProjectHeadersByWord;
};

// Full path of a native class's header: its "IncludePath" (or "ModuleRelativePath") metadata
// without a leading "Classes/", "Public/", "Private/", tried under the module folder's "Public",
// "Classes" and the folder itself. Empty when it cannot be resolved.
QRFY_FString ResolveNativeHeaderPath(const IQCW_UClass& NativeClass, IQCW_OstrelEngine& Engine);
} // namespace Quorify
