// The UFUNCTION and UPROPERTY specifiers that function and property flags stand for, in their written order.

#include "Contexts/ContextHelpers.h"

#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_CachedCast.h"
#include "Host/QCW_Objects.h"
#include "Host/QCW_Properties.h"

#include <iterator>

namespace Quorify
{
namespace
{
struct FlagText32
{
    uint32_t Mask;
    const wchar_t* Text;
};

struct FlagText64
{
    uint64_t Mask;
    const wchar_t* Text;
};

// Function flags that stand for themselves, in specifier order. The event and unreliable rows follow them.
constexpr FlagText32 FunctionFlagRows[] = {
    {FunctionFlags::Exec, L"Exec"},
    {FunctionFlags::NetServer | FunctionFlags::Net, L"Server"},
    {FunctionFlags::NetClient | FunctionFlags::Net, L"Client"},
    {FunctionFlags::NetMulticast | FunctionFlags::Net, L"NetMulticast"},
    {FunctionFlags::NetReliable, L"Reliable"},
    {FunctionFlags::BlueprintCallable, L"BlueprintCallable"},
    {FunctionFlags::BlueprintCallable | FunctionFlags::BlueprintPure, L"BlueprintPure"},
    {FunctionFlags::Const, L"Const"},
    {FunctionFlags::BlueprintAuthorityOnly, L"BlueprintAuthorityOnly"},
    {FunctionFlags::BlueprintCosmetic, L"BlueprintCosmetic"},
    {FunctionFlags::NetValidate, L"WithValidation"},
};

// Property flag groups: the first matching row of a group gives its one specifier.
constexpr FlagText64 EditingRows[] = {
    {PropertyFlags::Edit | PropertyFlags::EditConst | PropertyFlags::DisableEditOnInstance, L"VisibleDefaultsOnly"},
    {PropertyFlags::Edit | PropertyFlags::EditConst | PropertyFlags::DisableEditOnTemplate, L"VisibleInstanceOnly"},
    {PropertyFlags::Edit | PropertyFlags::EditConst, L"VisibleAnywhere"},
    {PropertyFlags::Edit | PropertyFlags::DisableEditOnInstance, L"EditDefaultsOnly"},
    {PropertyFlags::Edit | PropertyFlags::DisableEditOnTemplate, L"EditInstanceOnly"},
    {PropertyFlags::Edit, L"EditAnywhere"},
};
constexpr FlagText64 BlueprintAccessRows[] = {
    {PropertyFlags::BlueprintVisible | PropertyFlags::BlueprintReadOnly, L"BlueprintReadOnly"},
    {PropertyFlags::BlueprintVisible, L"BlueprintReadWrite"},
};
constexpr FlagText64 ConfigRows[] = {
    {PropertyFlags::GlobalConfig | PropertyFlags::Config, L"GlobalConfig"},
    {PropertyFlags::Config, L"Config"},
};
// Independent property rows before "NotReplicated" ...
constexpr FlagText64 TransientRows[] = {
    {PropertyFlags::Transient, L"Transient"},
    {PropertyFlags::DuplicateTransient, L"DuplicateTransient"},
    {PropertyFlags::TextExportTransient, L"TextExportTransient"},
    {PropertyFlags::NonPIEDuplicateTransient, L"NonPIEDuplicateTransient"},
    {PropertyFlags::ExportObject, L"Export"},
    {PropertyFlags::NoClear, L"NoClear"},
    {PropertyFlags::EditFixedSize, L"EditFixedSize"},
};
// ... and after it.
constexpr FlagText64 LaterRows[] = {
    {PropertyFlags::Interp | PropertyFlags::BlueprintVisible | PropertyFlags::Edit, L"Interp"},
    {PropertyFlags::NonTransactional, L"NonTransactional"},
    {PropertyFlags::BlueprintAssignable, L"BlueprintAssignable"},
    {PropertyFlags::BlueprintCallable, L"BlueprintCallable"},
    {PropertyFlags::BlueprintAuthorityOnly, L"BlueprintAuthorityOnly"},
    {PropertyFlags::AssetRegistrySearchable, L"AssetRegistrySearchable"},
    {PropertyFlags::SimpleDisplay, L"SimpleDisplay"},
    {PropertyFlags::AdvancedDisplay, L"AdvancedDisplay"},
    {PropertyFlags::SaveGame, L"SaveGame"},
    {PropertyFlags::Net, L"Replicated"},
    {PropertyFlags::RepNotify | PropertyFlags::Net, L"ReplicatedUsing"},
};

template <std::size_t Count>
void AddFirstMatch(uint64_t Flags, const FlagText64 (&Rows)[Count], QRFY_TArray<QRFY_FString>& Specifiers)
{
    for (const FlagText64& Row : Rows)
    {
        if (ContextHelpers::HasAllFlags(Flags, Row.Mask))
        {
            Specifiers.Add(QRFY_FString(Row.Text));
            return;
        }
    }
}

template <std::size_t Count>
void AddEveryMatch(uint64_t Flags, const FlagText64 (&Rows)[Count], QRFY_TArray<QRFY_FString>& Specifiers)
{
    for (const FlagText64& Row : Rows)
    {
        if (ContextHelpers::HasAllFlags(Flags, Row.Mask))
        {
            Specifiers.Add(QRFY_FString(Row.Text));
        }
    }
}

// True when the property is a component variable of its owner's construction script: an object reference to a
// class that asks for the construction-script specifiers, owned by a Blueprint class whose script has a node of
// the property's name (asked of the manager's names of the script's nodes, when given).
bool IsConstructionScriptComponent(const IQCW_FProperty& Property, const IQCW_UObject& Owner,
                                   const ConversionContextManager* Manager)
{
    const auto ObjectProperty = CachedPointerCast<const IQCW_FObjectPropertyBase>(Property.AsShared());
    if (!ObjectProperty)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UClass> PropertyClass = ObjectProperty->GetPropertyClass();
    if (!PropertyClass || !PropertyClass->TestForPropertySpecifiers())
    {
        return false;
    }
    const auto OwnerClass = CachedPointerCast<const IQCW_UBlueprintGeneratedClass>(Owner.AsSharedConst());
    if (!OwnerClass)
    {
        return false;
    }
    const std::shared_ptr<IQCW_USimpleConstructionScript> Script = OwnerClass->GetSimpleConstructionScript();
    if (!Script)
    {
        return false;
    }
    const std::wstring PropertyName = Property.GetName();
    if (Manager != nullptr)
    {
        return Manager->ConstructionScriptHasNode(*Script, PropertyName);
    }
    for (const std::shared_ptr<IQCW_USCS_Node>& Node : Script->GetAllNodes())
    {
        if (Node && Node->GetVariableName() == PropertyName)
        {
            return true;
        }
    }
    return false;
}
} // namespace

bool ContextHelpers::HasAllFlags(uint32_t Flags, uint32_t Mask)
{
    return (Flags & Mask) == Mask;
}

bool ContextHelpers::HasAllFlags(uint64_t Flags, uint64_t Mask)
{
    return (Flags & Mask) == Mask;
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetFunctionSpecifiers(IQCW_UFunction& Function)
{
    const uint32_t Flags = Function.GetFunctionFlags();
    QRFY_TArray<QRFY_FString> Specifiers;
    for (const FlagText32& Row : FunctionFlagRows)
    {
        if (HasAllFlags(Flags, Row.Mask))
        {
            Specifiers.Add(QRFY_FString(Row.Text));
        }
    }
    // Both event kinds carry the same two flags; only a native implementation tells them apart, and a function
    // is never both.
    if (HasAllFlags(Flags, FunctionFlags::BlueprintEventFlags))
    {
        Specifiers.Add(QRFY_FString(HasAllFlags(Flags, FunctionFlags::Native) ? L"BlueprintNativeEvent"
                                                                              : L"BlueprintImplementableEvent"));
    }
    if (HasAllFlags(Flags, FunctionFlags::Net) && !HasAllFlags(Flags, FunctionFlags::NetReliable))
    {
        Specifiers.Add(QRFY_FString(L"Unreliable"));
    }
    return Specifiers;
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetPropertySpecifiers(const IQCW_FProperty& Property,
                                                                const IQCW_UObject& Owner,
                                                                const ConversionContextManager* Manager)
{
    const uint64_t Flags = Property.GetPropertyFlags();
    QRFY_TArray<QRFY_FString> Specifiers;
    AddFirstMatch(Flags, EditingRows, Specifiers);
    AddFirstMatch(Flags, BlueprintAccessRows, Specifiers);
    AddFirstMatch(Flags, ConfigRows, Specifiers);
    AddEveryMatch(Flags, TransientRows, Specifiers);
    // Members of classes declare their replication elsewhere.
    if (HasAllFlags(Flags, PropertyFlags::RepSkip) && !IsKind<IQCW_UClass>(&Owner))
    {
        Specifiers.Add(QRFY_FString(L"NotReplicated"));
    }
    AddEveryMatch(Flags, LaterRows, Specifiers);

    // Components made by the construction script are visible and read-only to Blueprints.
    if (IsConstructionScriptComponent(Property, Owner, Manager))
    {
        Specifiers.Remove(QRFY_FString(L"NonTransactional"));
        Specifiers.Remove(QRFY_FString(L"BlueprintReadWrite"));
        Specifiers.AddUnique(QRFY_FString(L"VisibleAnywhere"));
        Specifiers.AddUnique(QRFY_FString(L"BlueprintReadOnly"));
    }
    return Specifiers;
}
} // namespace Quorify
