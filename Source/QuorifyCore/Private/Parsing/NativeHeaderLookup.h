#pragma once

#include "Host/QCW_Handles.h"
#include "Parsing/NativeClassInfo.h"
#include "Parsing/NativeHeaderText.h"
#include "QRFY_FString.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorify
{
class IQCW_UClass;
class IQCW_UObject;
class NativeClassModel;
class NativeClassModels;

// What the contexts ask of native headers: the native ancestor of a class whose body declares a given member (each
// ancestor's model read once: its header, and the members of the macros its body uses), and the types the headers of
// the project declare. Every failure is an empty answer; nothing is thrown or logged.
//
// The conversion context manager owns one with the native class models it reads, made whenever it is cleared.
class NativeHeaderLookup
{
public:
    explicit NativeHeaderLookup(NativeClassModels& InClasses) : Classes(InClasses) {}

    // The nearest native ancestor of Class whose body declares a member FunctionName that Use counts (a function
    // unless asked otherwise), with the line of that declaration in its header.
    std::optional<NativeClassInfo> FindNativeParentHeader(const IQCW_UClass& Class, const QRFY_FString& FunctionName,
                                                          EMemberUse Use = EMemberUse::Function);
    bool IsDeclaredInNativeParent(const IQCW_UClass& Class, const QRFY_FString& FunctionName);
    // The nearest native ancestor of Class when Name is a macro once its header is read (the header a class of Class
    // includes, or merges into): a member of that name would be the macro's expansion. Its line is -1.
    std::optional<NativeClassInfo> FindNativeMacro(const IQCW_UClass& Class, const QRFY_FString& Name);
    // The nearest native class among the super classes of Class (every class above it is native too), or null. Found
    // once per class for the lookup's life, a pass's fills, while no class changes its parent: each Blueprint's chain
    // is read up to its native ancestors once, not once per question.
    std::shared_ptr<IQCW_UClass> NearestNativeSuper(const IQCW_UClass& Class);

    // The folders whose headers (".h", ".hpp", at any depth) FindProjectTypeDeclaration and FindOwnDelegateType read:
    // the module folders a run writes into and the project's source and plugin folders. Set before the first question.
    void SetProjectTypeFolders(std::vector<std::wstring> Folders);
    // The first header of those folders (in path order) that declares a type named TypeName (DeclaresTypeName),
    // passing over each header that defines the class OwnClass: that class's own header, into which a run merges.
    // Empty when none.
    QRFY_FString FindProjectTypeDeclaration(const std::wstring& TypeName, const std::wstring& OwnClass);
    // The type that the definition of OwnClass in those headers gives its member MemberName, when that header also
    // declares it with a delegate macro (DeclaresDelegateType): the delegate type an earlier run named for the member.
    // Empty when there is none.
    std::wstring FindOwnDelegateType(const std::wstring& OwnClass, const std::wstring& MemberName);

private:
    NativeClassModels& Classes;
    // NearestNativeSuper of each class asked, and of each class on the way, with its model once FindNativeMacro asked.
    struct FNearest
    {
        std::shared_ptr<IQCW_UClass> Class;
        bool bModelFound = false;
        const NativeClassModel* Model = nullptr;
    };
    std::map<std::shared_ptr<const IQCW_UObject>, FNearest> NativeSupers;
};
} // namespace Quorify
