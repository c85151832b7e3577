// Names of a function context: renaming a parameter (the parameter, the return value and the const-reference names
// follow), the pins a rename changes, and the name the native class gives the function.

#include "Contexts/FunctionConversionContext.h"

namespace Quorify
{
void FunctionConversionContext::RenameParameter(QRFY_FString OldName, const QRFY_FString& NewName)
{
    // OldName is a copy: it may be the name of the parameter that is renamed here.
    if (FunctionParameterConversionContext* Parameter = Parameters.FindByPredicate(
            [&](const FunctionParameterConversionContext& Each) { return Each.QuorifiedName == OldName; }))
    {
        Parameter->QuorifiedName = NewName;
    }
    if (ReturnValue.has_value() && ReturnValue->QuorifiedName == OldName)
    {
        ReturnValue->QuorifiedName = NewName;
    }
    if (QRFY_FString* ConstRefName = ConstRefParameterNames.Find(OldName))
    {
        *ConstRefName = NewName;
    }
}

std::vector<std::pair<std::wstring, std::wstring>> FunctionConversionContext::RenamedParameterPins() const
{
    return RenamedParameterPins(Parameters);
}

std::vector<std::pair<std::wstring, std::wstring>> FunctionConversionContext::RenamedParameterPins(
    const QRFY_TArray<FunctionParameterConversionContext>& InParameters)
{
    std::vector<std::pair<std::wstring, std::wstring>> Renames;
    for (const FunctionParameterConversionContext& Parameter : InParameters)
    {
        for (const QRFY_FString* OldName : {&Parameter.PropertyName, &Parameter.DisplayName})
        {
            if (!OldName->IsEmpty() && *OldName != Parameter.QuorifiedName)
            {
                Renames.emplace_back(OldName->GetData(), Parameter.QuorifiedName.GetData());
            }
        }
    }
    return Renames;
}

QRFY_FString FunctionConversionContext::NativeName() const
{
    // An implementation of an interface function (kind 2) is named "<Name>_Implementation".
    QRFY_FString Name = TypeName;
    if (Kind == 2)
    {
        Name.RemoveFromEnd(L"_Implementation");
    }
    return Name;
}
} // namespace Quorify
