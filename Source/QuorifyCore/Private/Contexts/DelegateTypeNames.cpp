#include "Contexts/DelegateTypeNames.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/CppNames.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Parsing/NativeHeaderLookup.h"
#include "Results.h"

#include <memory>
#include <string>

namespace Quorify
{
namespace
{
// A type of that name is declared where the Blueprint's header may meet it: by the engine, or by a header of the
// modules the run writes into other than the class's own (which declares the Blueprint's own types when it was
// converted before).
bool IsDeclaredOutsideTheRun(const std::wstring& Name, const std::wstring& OwnClass, NativeHeaderLookup* Lookup)
{
    return IsEngineDeclaredName(Name) ||
           (Lookup != nullptr && !Lookup->FindProjectTypeDeclaration(Name, OwnClass).IsEmpty());
}
} // namespace

void NameDelegateTypesApart(BlueprintConversionContext& Context, ConversionContextManager& Manager)
{
    const std::wstring& OwnClass = Context.TypeName.GetData();
    NativeHeaderLookup* Lookup = Manager.GetNativeHeaderLookup();
    for (FieldConversionContext& Variable : Context.Variables)
    {
        const auto Delegate = std::dynamic_pointer_cast<const IQCW_FMulticastDelegateProperty>(Variable.Property);
        const std::shared_ptr<const IQCW_UObject> Signature = Delegate ? Delegate->GetSignatureFunction() : nullptr;
        if (!Variable.IsMulticastDelegate || !Signature || Variable.CppType.IsEmpty())
        {
            continue;
        }
        // The same dispatcher filled again keeps the name it was given.
        if (const auto Given = Manager.DelegateTypeNamesBySignature.find(Signature);
            Given != Manager.DelegateTypeNamesBySignature.end())
        {
            Variable.CppType = QRFY_FString(Given->second);
            continue;
        }
        const auto IsTaken = [&](const std::wstring& Name) {
            return Manager.DelegateTypeSignatures.contains(Name) || IsDeclaredOutsideTheRun(Name, OwnClass, Lookup);
        };
        // A Blueprint converted before keeps the type its class's header declares for the member, so that code
        // which uses that type still compiles; otherwise the dispatcher's own name, numbered when it is taken.
        std::wstring Name = Lookup != nullptr ? Lookup->FindOwnDelegateType(OwnClass, Variable.QuorifiedName.GetData())
                                              : std::wstring();
        if (Name.empty() || IsTaken(Name))
        {
            Name = Variable.CppType.GetData();
            while (IsTaken(Name))
            {
                Name = ContextHelpers::MakeDuplicateName(Variable.CppType).GetData();
            }
        }
        Manager.DelegateTypeSignatures.emplace(Name, Signature);
        Manager.DelegateTypeNamesBySignature.emplace(Signature, Name);
        if (Name == Variable.CppType.GetData())
        {
            continue;
        }
        FRenameRecord Rename;
        Rename.PreviousName = Variable.CppType.GetData();
        Rename.NewName = Name;
        Rename.OwnerTypeName = OwnClass;
        Manager.AddRename(Rename);
        Variable.CppType = QRFY_FString(Name);
    }
}
} // namespace Quorify
