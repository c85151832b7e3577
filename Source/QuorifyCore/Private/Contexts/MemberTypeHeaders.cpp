// Messages for member types whose native headers are not found.

#include "Contexts/MemberTypeHeaders.h"

#include "Contexts/FieldConversionContext.h"
#include "Contexts/FunctionConversionContext.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/NativeHeaderLocation.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_Objects.h"
#include "StringUtilities.h"

#include <algorithm>

namespace Quorify
{
std::wstring MissingTypeHeaderMessage(const TypeDependencyInfo& Type, const std::wstring& UsedBy)
{
    if (!Type.HeaderNotFound || !Type.Field)
    {
        return std::wstring();
    }
    return StringUtilities::Printf(
        L"Unable to load contents from: the header of %s (%s), %s, is not found: %s. Put the header where its module "
        L"keeps its headers, or correct the type's include path, then compile and run Quorify again.",
        Type.CPPTypeName.c_str(), Type.Field->GetPathName().c_str(), UsedBy.c_str(),
        WhereNativeHeaderIsSought(*Type.Field, *GetHostEngine()).c_str());
}

void AddMissingTypeHeader(const TypeDependencyInfo& Type, const std::wstring& UsedBy, std::wstring& Messages)
{
    const std::wstring Message = MissingTypeHeaderMessage(Type, UsedBy);
    if (Message.empty())
    {
        return;
    }
    if (!Messages.empty())
    {
        Messages += L"\n";
    }
    Messages += Message;
}

bool HasMissingTypeHeader(const FieldConversionContext& Member)
{
    return Member.TypeDependencies.ContainsByPredicate(
        [](const TypeDependencyInfo& Type) { return Type.HeaderNotFound && Type.Field; });
}

void AddMissingTypeHeaders(const FieldConversionContext& Member, const std::wstring& UsedBy, std::wstring& Messages)
{
    const QRFY_TArray<TypeDependencyInfo>& Types = Member.TypeDependencies;
    for (int64_t Index = 0; Index < Types.Num(); ++Index)
    {
        const auto SameType = [&](const TypeDependencyInfo& Earlier) {
            return Earlier.Field && Types[Index].Field && Earlier.Field->Equals(Types[Index].Field);
        };
        if (std::none_of(Types.begin(), Types.begin() + Index, SameType))
        {
            AddMissingTypeHeader(Types[Index], UsedBy, Messages);
        }
    }
}
void AddMissingFunctionTypeHeaders(const QRFY_TArray<FunctionConversionContext>& Functions, const std::wstring& Owner,
                                   std::wstring& Messages)
{
    for (const FunctionConversionContext& Function : Functions)
    {
        if (!Function.Parameters.ContainsByPredicate(HasMissingTypeHeader) &&
            !(Function.ReturnValue && HasMissingTypeHeader(*Function.ReturnValue)))
        {
            continue;
        }
        const std::wstring OfFunction = L" of the function " + Function.OriginalName + L" of " + Owner;
        for (const FunctionParameterConversionContext& Parameter : Function.Parameters)
        {
            if (!HasMissingTypeHeader(Parameter))
            {
                continue;
            }
            AddMissingTypeHeaders(
                Parameter, L"the type of the parameter " + Parameter.AuthoredName.GetData() + OfFunction, Messages);
        }
        if (Function.ReturnValue)
        {
            AddMissingTypeHeaders(*Function.ReturnValue, L"the type of the return value" + OfFunction, Messages);
        }
    }
}
} // namespace Quorify
