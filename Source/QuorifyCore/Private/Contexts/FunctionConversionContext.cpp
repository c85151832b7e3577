// Filling a function's conversion context: specifiers, metadata, parameters and return value with how each is passed.

#include "Contexts/FunctionConversionContext.h"

#include "Contexts/ContextHelpers.h"
#include "Foundation/CppText.h"
#include "Foundation/ModuleGlobals.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// Kinds that are cheap to copy and stay passed by value.
bool IsPassedByValue(const std::shared_ptr<const IQCW_FProperty>& Property)
{
    // Bool, enum, numeric, object-pointer, delegate and interface kinds return true. Every other
    // kind returns false and may become a const reference.
    return CachedPointerCast<const IQCW_FBoolProperty>(Property) ||
           CachedPointerCast<const IQCW_FEnumProperty>(Property) ||
           CachedPointerCast<const IQCW_FNumericProperty>(Property) ||
           CachedPointerCast<const IQCW_FObjectPropertyBase>(Property) ||
           CachedPointerCast<const IQCW_FDelegateProperty>(Property) ||
           CachedPointerCast<const IQCW_FInterfaceProperty>(Property);
}
} // namespace

FunctionConversionContext::FunctionConversionContext() = default;
FunctionConversionContext::FunctionConversionContext(const FunctionConversionContext&) = default;
FunctionConversionContext::FunctionConversionContext(FunctionConversionContext&&) noexcept = default;
FunctionConversionContext& FunctionConversionContext::operator=(const FunctionConversionContext&) = default;
FunctionConversionContext& FunctionConversionContext::operator=(FunctionConversionContext&&) noexcept = default;
FunctionConversionContext::~FunctionConversionContext() = default;

// TypeName, specifiers and metadata are filled first. Then each parameter and the return value get
// a context with their passing mode, and finally Specifiers is scanned for net, validation and
// pure flags.
void FunctionConversionContext::FillFromFunction(std::shared_ptr<IQCW_UFunction> InFunction, bool KeepParameterPassing)
{
    // An empty C++ name is reported and thrown as FunctionConversionContextException before any
    // other field is touched.
    TypeName = ContextHelpers::GetCppTypeName(InFunction, 0, false);
    if (TypeName.IsEmpty())
    {
        ReportAndThrow<FunctionConversionContextException>(L"Received empty Quorified type name for function, %s",
                                                           InFunction->GetName().c_str());
    }
    OriginalName = InFunction->GetName();
    Specifiers = ContextHelpers::GetFunctionSpecifiers(*InFunction);
    MetaSpecifiers = ContextHelpers::GetMetaDataSpecifiers(std::shared_ptr<const IQCW_UObject>(InFunction));
    // Only the "Category" key is handed to MoveMetadataSpecifiers, and this happens before the
    // specifier scans below read Specifiers.
    QRFY_TArray<QRFY_FString> CategoryKey;
    CategoryKey.Add(QRFY_FString(L"Category"));
    ContextHelpers::MoveMetadataSpecifiers(CategoryKey, MetaSpecifiers, Specifiers);
    Function = InFunction;

    bool HasReturnValue = false;
    bool HasOutParameter = false;
    // The list holds every member, locals included. Non-parameters are filtered out below.
    const std::vector<std::shared_ptr<IQCW_FProperty>> Properties =
        GetHostEngine()->GetProperties(InFunction, FieldListFlags::AllMembers);
    // Every parameter but the return value gets a context: room for them all at once, the contexts being large.
    Parameters.Reserve(Parameters.Num() +
                       std::count_if(Properties.begin(), Properties.end(), [](const auto& Property) {
                           return Property->HasAnyPropertyFlags(PropertyFlags::Parm) &&
                                  !Property->HasAnyPropertyFlags(PropertyFlags::ReturnParm);
                       }));
    for (const std::shared_ptr<IQCW_FProperty>& Property : Properties)
    {
        // A property with neither Parm nor ReturnParm is skipped.
        if (!Property->HasAnyPropertyFlags(PropertyFlags::Parm | PropertyFlags::ReturnParm))
        {
            continue;
        }

        // ReturnParm is tested before anything else, so a return value never lands in Parameters.
        // This matches the count passed to Reserve.
        if (Property->HasAnyPropertyFlags(PropertyFlags::ReturnParm))
        {
            FunctionParameterConversionContext& Result = ReturnValue.emplace();
            Result.Manager = Manager;
            Result.FillFrom(Property, QRFY_FString(), *InFunction);
            // A return value of a kind not cheap to copy becomes a const reference, unless
            // KeepParameterPassing is set.
            Result.IsReference = Property->HasAnyPropertyFlags(PropertyFlags::ReferenceParm);
            if (!Result.IsReference && !KeepParameterPassing && !IsPassedByValue(Property))
            {
                Result.IsReference = true;
                Result.IsConst = true;
            }
            HasReturnValue = true;
            continue;
        }

        // The returned reference is used only within this iteration, before the next element is
        // added.
        FunctionParameterConversionContext& Parameter = Parameters.AddDefaulted_GetRef();
        Parameter.Manager = Manager;
        Parameter.FillFrom(Property, QRFY_FString(), *InFunction);

        // An interface that is no output cannot be changed through the parameter.
        Parameter.IsConst = Property->HasAnyPropertyFlags(PropertyFlags::ConstParm) ||
                            (CachedPointerCast<const IQCW_FInterfaceProperty>(Property) &&
                             !Property->HasAllPropertyFlags(PropertyFlags::OutParm));
        // An output is passed by reference even without ReferenceParm, so it becomes a non-const
        // reference unless it was made const above.
        Parameter.IsReference = Property->HasAnyPropertyFlags(PropertyFlags::ReferenceParm | PropertyFlags::OutParm);
        // This is the same promotion as for the return value. A const flag already set above stays
        // set.
        if (!Parameter.IsReference && !KeepParameterPassing && !IsPassedByValue(Property))
        {
            Parameter.IsReference = true;
            Parameter.IsConst = true;
        }
        else if (Parameter.IsReference && !Parameter.IsConst &&
                 Property->HasAllPropertyFlags(PropertyFlags::ReferenceParm | PropertyFlags::OutParm))
        {
            // A non-const reference that is an output as well: marked so that it stays an input of the node.
            Parameter.ParamSpecifiers.Add(QRFY_FString(L"Ref"));
        }

        const QRFY_FString HostName(Property->GetName());
        // Only spaces are removed for the comparison. Host "Max Speed" with QuorifiedName
        // "MaxSpeed" adds nothing, and any other difference adds DisplayName = "Max Speed".
        if (Parameter.QuorifiedName != HostName.Replace(L" ", L"", ESearchCase::CaseSensitive))
        {
            // Keeps the pin's name as the user sees it; the value is a C++ string literal, escaped as metadata
            // values are (line feeds dropped, the rest escaped).
            const QRFY_FString Value = CppText::MetadataValue(HostName, CppText::EMetadataLineBreaks::DropLineFeeds);
            Parameter.ParamSpecifiers.Add(QRFY_FString::Printf(L"DisplayName = \"%s\"", *Value));
            // The raw, unescaped host name is kept, and RenamedParameterPins maps it to the C++
            // name.
            Parameter.DisplayName = HostName;
        }

        // Any OutParm counts as a result, including a reference output marked "Ref".
        if (Property->HasAnyPropertyFlags(PropertyFlags::OutParm))
        {
            HasOutParameter = true;
        }
        if (Parameter.IsReference && Parameter.IsConst)
        {
            // The name is recorded after promotion, so const references added here are listed too.
            // RenameParameter keeps this list in step.
            ConstRefParameterNames.Add(Parameter.QuorifiedName);
        }
    }

    for (const QRFY_FString& Specifier : Specifiers)
    {
        const std::wstring& Text = Specifier.GetData();
        // Each specifier is compared whole and case-sensitively.
        if (Text == L"Server" || Text == L"Client" || Text == L"NetMulticast")
        {
            IsNetFunction = true;
        }
        else if (Text == L"WithValidation")
        {
            HasValidation = true;
        }
    }

    // A pure function without any result would be dropped from graphs.
    if (!HasReturnValue && !HasOutParameter && Specifiers.Contains(QRFY_FString(L"BlueprintPure")))
    {
        Specifiers.Remove(QRFY_FString(L"BlueprintPure"));
    }
}
} // namespace Quorify
