// Renaming a Blueprint's members whose names the native class's own code, or a function's "_Deprecated" companion,
// already uses, and recording each rename.

#include "Contexts/MemberClashRenames.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Contexts/FunctionClashRenames.h"
#include "Foundation/CaseFold.h"
#include "Foundation/CppNames.h"
#include "Foundation/EngineVirtuals.h"
#include "Host/QCW_Objects.h"
#include "Parsing/NativeHeaderLookup.h"
#include "Results.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>
#include <set>
#include <string>

namespace Quorify
{
namespace
{
void Record(ConversionContextManager& Manager, const QRFY_FString& OldName, const QRFY_FString& NewName,
            const std::wstring& OwnerTypeName, const std::optional<NativeClassInfo>& Native)
{
    FRenameRecord Rename;
    Rename.PreviousName = OldName.GetData();
    Rename.NewName = NewName.GetData();
    Rename.OwnerTypeName = OwnerTypeName;
    Rename.NativePosition = -1;
    if (Native)
    {
        Rename.NativeClassName = Native->ClassName.GetData();
        Rename.NativeHeaderPath = Native->HeaderPath.GetData();
        Rename.NativePosition = Native->Position;
    }
    Manager.AddRename(Rename);
}

// A new name for the variables and the components that go by OldName, and for what names them.
QRFY_FString RenameVariable(BlueprintConversionContext& Context, const QRFY_FString& OldName)
{
    const QRFY_FString NewName = ContextHelpers::MakeDuplicateName(OldName);
    for (FieldConversionContext& Variable : Context.Variables)
    {
        if (Variable.QuorifiedName == OldName)
        {
            Variable.QuorifiedName = NewName;
            Context.Manager->AddQuorifiedVariableName(Variable.PropertyName, NewName);
        }
    }
    for (ComponentConversionContext& Component : Context.Components)
    {
        if (Component.VariableName == OldName)
        {
            Component.VariableName = NewName;
        }
        if (Component.ParentExpression == OldName.GetData())
        {
            Component.ParentExpression = NewName.GetData();
        }
    }
    return NewName;
}

// The native ancestor of Class that has a member of that name its authors wrote: one whose header declares it by hand,
// or whose header, or a header it includes, defines a macro of the name (at line -1), else an engine class that
// declares a virtual function of the name, which the engine does not reflect (its header and line are not known then).
// None when no ancestor has one.
std::optional<NativeClassInfo> HandWrittenMember(ConversionContextManager& Manager, const IQCW_UClass& Class,
                                                 const QRFY_FString& Name)
{
    if (Name.IsEmpty())
    {
        return std::nullopt;
    }
    NativeHeaderLookup* Lookup = Manager.GetNativeHeaderLookup();
    if (Lookup != nullptr)
    {
        if (std::optional<NativeClassInfo> Found =
                Lookup->FindNativeParentHeader(Class, Name, EMemberUse::HandWrittenMember))
        {
            return Found;
        }
        // A macro the native header defines, or a header it includes: the member's name would be its expansion.
        if (std::optional<NativeClassInfo> Found = Lookup->FindNativeMacro(Class, Name))
        {
            return Found;
        }
    }
    // Only a native ancestor is an engine class: the walk starts at the nearest one.
    for (std::shared_ptr<IQCW_UClass> Ancestor = Lookup != nullptr ? Lookup->NearestNativeSuper(Class)
                                                                    : Class.GetSuperClass();
         Ancestor; Ancestor = Ancestor->GetSuperClass())
    {
        QRFY_FString AncestorName;
        if (Ancestor->IsNative() && GetEngineCppTypeName(Ancestor, false, AncestorName) &&
            IsEngineVirtualOf(AncestorName.GetData(), Name.GetData()))
        {
            return NativeClassInfo{AncestorName, QRFY_FString(), -1};
        }
    }
    return std::nullopt;
}
} // namespace

QRFY_FString CompanionNameOf(const FunctionConversionContext& Function)
{
    QRFY_FString Name = Function.NativeName();
    Name.Append(L"_Deprecated");
    return Name;
}

void RenameVariablesOnHandWrittenMember(BlueprintConversionContext& Context, const IQCW_UClass& Class)
{
    // Each name once: a component and its variable share theirs.
    std::set<QRFY_FString> Names;
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        Names.insert(Variable.QuorifiedName);
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        Names.insert(Component.VariableName);
    }
    for (const QRFY_FString& Name : Names)
    {
        if (const std::optional<NativeClassInfo> Native = HandWrittenMember(*Context.Manager, Class, Name))
        {
            const QRFY_FString NewName = RenameVariable(Context, Name);
            Record(*Context.Manager, Name, NewName, Context.TypeName.GetData(), Native);
        }
    }
}

void RenameVariablesOnDescendantMember(BlueprintConversionContext& Context, const IQCW_UBlueprint& Blueprint)
{
    const ConversionContextManager::FTakenBelow& TakenBelow = Context.Manager->TakenBelow;
    if (!TakenBelow)
    {
        return;
    }
    // Each generated name once, with the Blueprint names that go by it (a component and its variable share theirs).
    std::map<QRFY_FString, std::vector<QRFY_FString>> Names;
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        Names[Variable.QuorifiedName].push_back(Variable.PropertyName);
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        Names[Component.VariableName].push_back(Component.OriginalName);
    }
    for (const auto& Entry : Names)
    {
        const QRFY_FString& Name = Entry.first;
        const bool bTaken = std::any_of(Entry.second.begin(), Entry.second.end(),
                                        [&](const QRFY_FString& Own) { return TakenBelow(Blueprint, Name, Own); });
        if (bTaken)
        {
            Record(*Context.Manager, Name, RenameVariable(Context, Name), Context.TypeName.GetData(), std::nullopt);
        }
    }
}

void RenameFunctionOnDescendantMember(FunctionConversionContext& Function, BlueprintConversionContext& Context,
                                      const IQCW_UBlueprint& Blueprint)
{
    const ConversionContextManager::FTakenBelow& TakenBelow = Context.Manager->TakenBelow;
    if (TakenBelow && TakenBelow(Blueprint, Function.TypeName, QRFY_FString(Function.OriginalName)))
    {
        const QRFY_FString OldName = Function.TypeName;
        Record(*Context.Manager, OldName, RenameFunction(Function, {&Context.Variables, &Context.Components}),
               Context.TypeName.GetData(), std::nullopt);
    }
}

void RenameFunctionOnHandWrittenMember(FunctionConversionContext& Function, BlueprintConversionContext& Context,
                                       const IQCW_UClass& Class)
{
    std::optional<NativeClassInfo> Native = HandWrittenMember(*Context.Manager, Class, Function.TypeName);
    if (!Native)
    {
        Native = HandWrittenMember(*Context.Manager, Class, CompanionNameOf(Function));
    }
    if (Native)
    {
        const QRFY_FString OldName = Function.TypeName;
        Record(*Context.Manager, OldName, RenameFunction(Function, {&Context.Variables, &Context.Components}),
               Context.TypeName.GetData(), Native);
    }
}

void ReserveCompanionNames(BlueprintConversionContext& Context)
{
    // Every companion ends in "_Deprecated": without a member that does, nothing can meet one.
    const auto EndsLikeACompanion = [](const QRFY_FString& Name) {
        return Name.EndsWith(L"_Deprecated", ESearchCase::CaseSensitive);
    };
    const bool bAnyCandidate = Context.Variables.ContainsByPredicate([&](const FieldConversionContext& Variable) {
        return EndsLikeACompanion(Variable.QuorifiedName);
    }) || Context.Components.ContainsByPredicate([&](const ComponentConversionContext& Component) {
        return EndsLikeACompanion(Component.VariableName);
    }) || Context.Functions.ContainsByPredicate([&](const FunctionConversionContext& Function) {
        return EndsLikeACompanion(Function.TypeName);
    });
    if (!bAnyCandidate)
    {
        return;
    }
    const std::wstring Owner = Context.TypeName.GetData();
    for (bool bRenamedFunction = true; bRenamedFunction;)
    {
        bRenamedFunction = false;
        std::set<std::wstring> Companions;
        for (const FunctionConversionContext& Function : Context.Functions)
        {
            Companions.insert(WithFirstLetterFolded(CompanionNameOf(Function).GetData()));
        }
        std::set<QRFY_FString> Variables;
        for (const FieldConversionContext& Variable : Context.Variables)
        {
            Variables.insert(Variable.QuorifiedName);
        }
        for (const ComponentConversionContext& Component : Context.Components)
        {
            Variables.insert(Component.VariableName);
        }
        for (const QRFY_FString& Name : Variables)
        {
            if (Companions.contains(WithFirstLetterFolded(Name.GetData())))
            {
                Record(*Context.Manager, Name, RenameVariable(Context, Name), Owner, std::nullopt);
            }
        }
        for (FunctionConversionContext& Function : Context.Functions)
        {
            // A function's own companion never has its name: a match is another function's.
            if (Companions.contains(WithFirstLetterFolded(Function.TypeName.GetData())))
            {
                const QRFY_FString OldName = Function.TypeName;
                Record(*Context.Manager, OldName, RenameFunction(Function, {&Context.Variables, &Context.Components}),
                       Owner, std::nullopt);
                bRenamedFunction = true;
                break;
            }
        }
    }
}
} // namespace Quorify
