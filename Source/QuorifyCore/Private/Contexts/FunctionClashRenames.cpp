// Renaming a function, with what names it, when an ancestor, a native parent's header or another member of its class
// already uses its name, and recording the rename.

#include "Contexts/FunctionClashRenames.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/ComponentConversionContext.h"
#include "Contexts/FieldConversionContext.h"
#include "Contexts/FunctionConversionContext.h"
#include "Host/QCW_Objects.h"
#include "Parsing/NativeHeaderLookup.h"
#include "Results.h"

#include <optional>

namespace Quorify
{
namespace
{
// The old and new name and the owner; the native part stays "not found" until the lookup says otherwise.
FRenameRecord MakeRename(const QRFY_FString& OriginalName, const QRFY_FString& NewName,
                         const std::wstring& OwnerTypeName)
{
    FRenameRecord Rename;
    // The record holds plain std::wstring copies of the names.
    Rename.PreviousName = OriginalName.GetData();
    Rename.NewName = NewName.GetData();
    Rename.OwnerTypeName = OwnerTypeName;
    Rename.NativePosition = -1;
    return Rename;
}

// A lookup hit overwrites the -1 position and fills in the native class name and header path.
void AddConflictInfo(FRenameRecord& Rename, const NativeClassInfo& ConflictInfo)
{
    Rename.NativeClassName = ConflictInfo.ClassName.GetData();
    Rename.NativeHeaderPath = ConflictInfo.HeaderPath.GetData();
    Rename.NativePosition = ConflictInfo.Position;
}
} // namespace

QRFY_FString RenameFunction(FunctionConversionContext& Function, const FFunctionNamers& Namers)
{
    // The old name is copied before TypeName changes, because bindings and notifications are
    // matched against it afterwards.
    const QRFY_FString OldName = Function.TypeName;
    Function.TypeName = ContextHelpers::MakeDuplicateName(OldName);
    // Either list may be null. A default FFunctionNamers, as used for an interface, renames only
    // the function itself.
    if (Namers.Components != nullptr)
    {
        for (ComponentConversionContext& Component : *Namers.Components)
        {
            for (DelegateBind& Bind : Component.DelegateBinds)
            {
                // Every matching bind of every component follows the rename, not only the first
                // match.
                if (Bind.FunctionName == OldName.GetData())
                {
                    Bind.FunctionName = Function.TypeName.GetData();
                }
            }
        }
    }
    if (Namers.Variables != nullptr)
    {
        for (FieldConversionContext& Variable : *Namers.Variables)
        {
            if (Variable.RepNotifyFunctionName == OldName)
            {
                Variable.RepNotifyFunctionName = Function.TypeName;
            }
        }
    }
    // The new name is returned so that callers can put it in their rename record.
    return Function.TypeName;
}

void RenameFunctionOnClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                           const IQCW_UClass& Class, const std::shared_ptr<IQCW_UClass>& SuperClass,
                           const std::wstring& OwnerTypeName, const FFunctionNamers& Namers)
{
    // This snapshot lets the second check tell whether the super-class check already renamed the
    // function.
    const QRFY_FString NameBeforeConflictCheck = Function.TypeName;
    // A null lookup leaves only the super-class check, and its records keep empty native texts and
    // -1.
    NativeHeaderLookup* Lookup = Manager.GetNativeHeaderLookup();

    // A null SuperClass skips this check. IncludeSuper makes the search cover SuperClass's parents
    // too.
    if (SuperClass && SuperClass->FindFunctionByName(Function.TypeName, FunctionSearch::IncludeSuper))
    {
        // The name is copied before RenameFunction overwrites TypeName, so the lookup and the
        // record both use the clashing name.
        const QRFY_FString OriginalName = Function.TypeName;
        FRenameRecord Rename = MakeRename(OriginalName, RenameFunction(Function, Namers), OwnerTypeName);
        if (Lookup != nullptr)
        {
            // The lookup is asked with the old name. A miss leaves the record's native part at
            // empty texts and -1.
            if (const std::optional<NativeClassInfo> ConflictInfo = Lookup->FindNativeParentHeader(Class, OriginalName))
            {
                AddConflictInfo(Rename, *ConflictInfo);
            }
        }
        Manager.AddRename(Rename);
    }

    // This check runs only on a name the first check left alone. A function "Foo" renamed for a
    // super-class clash is therefore not looked up again under its new name.
    if (Function.TypeName == NameBeforeConflictCheck && Lookup != nullptr)
    {
        if (const std::optional<NativeClassInfo> ConflictInfo =
                Lookup->FindNativeParentHeader(Class, Function.TypeName))
        {
            const QRFY_FString OriginalName = Function.TypeName;
            FRenameRecord Rename = MakeRename(OriginalName, RenameFunction(Function, Namers), OwnerTypeName);
            AddConflictInfo(Rename, *ConflictInfo);
            Manager.AddRename(Rename);
        }
    }
}

void RenameFunctionOnMemberClash(FunctionConversionContext& Function, ConversionContextManager& Manager,
                                 QRFY_TArray<FieldConversionContext>& Variables,
                                 QRFY_TArray<ComponentConversionContext>& Components, const std::wstring& OwnerTypeName)
{
    // One host name gives one identifier per pass: a function named like a variable of its class would get the
    // variable's identifier, and the class would declare it twice.
    const QRFY_FString& Name = Function.TypeName;
    // Matching is exact equality against a variable's QuorifiedName or a component's VariableName.
    const bool bClashes = Variables.ContainsByPredicate([&](const FieldConversionContext& Variable) {
        return Variable.QuorifiedName == Name;
    }) || Components.ContainsByPredicate([&](const ComponentConversionContext& Component) {
        return Component.VariableName == Name;
    });
    if (!bClashes)
    {
        return;
    }
    // Name refers to Function.TypeName itself, so the clashing text must be copied before
    // RenameFunction overwrites it.
    const QRFY_FString OriginalName = Function.TypeName;
    // The namers are built from this class's own arrays, so its notifications and delegate binds
    // follow the new name.
    Manager.AddRename(MakeRename(OriginalName, RenameFunction(Function, {&Variables, &Components}), OwnerTypeName));
}
} // namespace Quorify
