#include "Contexts/DelegateTypeNames.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"
#include "Results.h"

#include <memory>

namespace Quorify
{
void NameDelegateTypesApart(BlueprintConversionContext& Context, ConversionContextManager& Manager)
{
    for (FieldConversionContext& Variable : Context.Variables)
    {
        const auto Delegate = std::dynamic_pointer_cast<const IQCW_FMulticastDelegateProperty>(Variable.Property);
        const std::shared_ptr<const IQCW_UObject> Signature = Delegate ? Delegate->GetSignatureFunction() : nullptr;
        if (!Variable.IsMulticastDelegate || !Signature || Variable.CppType.IsEmpty())
        {
            continue;
        }
        const auto Claimed = Manager.DelegateTypeSignatures.find(Variable.CppType.GetData());
        if (Claimed == Manager.DelegateTypeSignatures.end())
        {
            Manager.DelegateTypeSignatures.emplace(Variable.CppType.GetData(), Signature);
            continue;
        }
        // The same dispatcher filled again keeps its name.
        if (Claimed->second && Claimed->second->Equals(Signature))
        {
            continue;
        }
        QRFY_FString NewName = ContextHelpers::MakeDuplicateName(Variable.CppType);
        while (Manager.DelegateTypeSignatures.contains(NewName.GetData()))
        {
            NewName = ContextHelpers::MakeDuplicateName(Variable.CppType);
        }
        Manager.DelegateTypeSignatures.emplace(NewName.GetData(), Signature);
        FRenameRecord Rename;
        Rename.PreviousName = Variable.CppType.GetData();
        Rename.NewName = NewName.GetData();
        Rename.OwnerTypeName = Context.TypeName.GetData();
        Manager.AddRename(Rename);
        Variable.CppType = NewName;
    }
}
} // namespace Quorify
