// The names of the default subobjects a converted Blueprint's components become, chosen once before emission.

#include "Contexts/SubobjectNames.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/CaseFold.h"
#include "Foundation/CppText.h"
#include "Host/QCW_Objects.h"
#include "Parsing/NativeClassModel.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Quorify
{
namespace
{
// A subobject the object gets from native code: the class whose code creates it, and the file and line of the call.
struct FExisting
{
    std::wstring ClassName;
    std::wstring Path;
    int32_t Line = 0;
};
} // namespace

void NameSubobjects(BlueprintConversionContext& Context, NativeClassModels& Classes, bool bMerged)
{
    if (Context.Components.IsEmpty() || !Context.Blueprint)
    {
        return;
    }
    // What the native classes above the Blueprint's class create, as far as they are classes of the project (those of
    // the engine are not read): the nearest first, so that a clash names the class nearest to the object.
    std::map<std::wstring, FExisting> Existing;
    const NativeClassModel* MergedInto = nullptr;
    for (std::shared_ptr<IQCW_UClass> Class = Context.Blueprint->GetParentClass(); Class && Class->IsNative();
         Class = Class->GetSuperClass())
    {
        const NativeClassModel* Model = Classes.ModelOf(*Class);
        if (Model == nullptr || !Model->bInProject)
        {
            break;
        }
        MergedInto = MergedInto == nullptr && bMerged ? Model : MergedInto;
        for (const FClassSubobject& Subobject : Model->Subobjects())
        {
            // A name that is no string literal cannot be known; a merge refuses it, a parent's is not kept apart from.
            if (!Subobject.Creation.Name.empty())
            {
                const NativeClassModel::FFile& File = Model->Files()[Subobject.File];
                Existing.emplace(
                    FoldedCase(Subobject.Creation.Name),
                    FExisting{Model->CppName.GetData(), File.Path, File.Model->LineAt(Subobject.Creation.Call)});
            }
        }
    }
    if (Existing.empty())
    {
        return;
    }
    // The components created: in a merge, those whose members the class does not declare yet.
    const FCppClassBody* MergedBody = MergedInto != nullptr ? MergedInto->Body() : nullptr;
    const auto IsCreated = [&](const ComponentConversionContext& Component) {
        return MergedBody == nullptr || MergedBody->Members.Find(Component.VariableName, EMemberUse::Variable) == -1;
    };
    std::set<std::wstring> Taken;
    for (const auto& [Name, Where] : Existing)
    {
        Taken.insert(Name);
    }
    for (const ComponentConversionContext& Component : Context.Components)
    {
        Taken.insert(FoldedCase(CppText::StringLiteral(Component.SubobjectName).GetData()));
    }
    for (ComponentConversionContext& Component : Context.Components)
    {
        const auto Clash = Existing.find(FoldedCase(CppText::StringLiteral(Component.SubobjectName).GetData()));
        if (Clash == Existing.end() || !IsCreated(Component))
        {
            continue;
        }
        QRFY_FString NewName = ContextHelpers::MakeDuplicateName(Component.OriginalName);
        while (Taken.contains(FoldedCase(CppText::StringLiteral(NewName).GetData())))
        {
            NewName = ContextHelpers::MakeDuplicateName(Component.OriginalName);
        }
        Taken.insert(FoldedCase(CppText::StringLiteral(NewName).GetData()));
        FRenameRecord Rename;
        Rename.PreviousName = Component.SubobjectName.GetData();
        Rename.NewName = NewName.GetData();
        Rename.OwnerTypeName = Context.TypeName.GetData();
        Rename.NativeClassName = Clash->second.ClassName;
        Rename.NativeHeaderPath = Clash->second.Path;
        Rename.NativePosition = Clash->second.Line;
        Context.Manager->AddRename(Rename);
        Component.SubobjectName = NewName;
    }
}
} // namespace Quorify
