#include "Contexts/ContextHelpers.h"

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
    {0x200, L"Exec"},
    {0x200040, L"Server"},
    {0x1000040, L"Client"},
    {0x4040, L"NetMulticast"},
    {0x80, L"Reliable"},
    {0x4000000, L"BlueprintCallable"},
    {0x14000000, L"BlueprintPure"},
    {0x40000000, L"Const"},
    {0x4, L"BlueprintAuthorityOnly"},
    {0x8, L"BlueprintCosmetic"},
    {0x80000000, L"WithValidation"},
};
constexpr uint32_t BlueprintEventFlags = 0x8000000 | 0x800;
constexpr uint32_t NativeFunctionFlag = 0x400;
constexpr uint32_t NetFunctionFlag = 0x40;
constexpr uint32_t NetReliableFlag = 0x80;

// Property flag groups: the first matching row of a group gives its one specifier.
constexpr FlagText64 EditingRows[] = {
    {0x30001, L"VisibleDefaultsOnly"}, {0x20801, L"VisibleInstanceOnly"}, {0x20001, L"VisibleAnywhere"},
    {0x10001, L"EditDefaultsOnly"},    {0x801, L"EditInstanceOnly"},      {0x1, L"EditAnywhere"},
};
constexpr FlagText64 BlueprintAccessRows[] = {
    {0x14, L"BlueprintReadOnly"},
    {0x4, L"BlueprintReadWrite"},
};
constexpr FlagText64 ConfigRows[] = {
    {0x44000, L"GlobalConfig"},
    {0x4000, L"Config"},
};
// Independent property rows before "NotReplicated" ...
constexpr FlagText64 TransientRows[] = {
    {0x2000, L"Transient"},        {0x200000, L"DuplicateTransient"}, {0x400000000000, L"TextExportTransient"},
    {0x800000000000, L"NonPIEDuplicateTransient"}, {0x8, L"Export"},  {0x2000000, L"NoClear"},
    {0x40, L"EditFixedSize"},
};
constexpr uint64_t NotReplicatedFlag = 0x80000000;
// ... and after it.
constexpr FlagText64 LaterRows[] = {
    {0x200000005, L"Interp"},
    {0x400000000, L"NonTransactional"},
    {0x10000000, L"BlueprintAssignable"},
    {0x100000000000, L"BlueprintCallable"},
    {0x200000000000, L"BlueprintAuthorityOnly"},
    {0x10000000000, L"AssetRegistrySearchable"},
    {0x20000000000, L"SimpleDisplay"},
    {0x40000000000, L"AdvancedDisplay"},
    {0x1000000, L"SaveGame"},
    {0x20, L"Replicated"},
    {0x100000020, L"ReplicatedUsing"},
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
// the property's name.
bool IsConstructionScriptComponent(const IQCW_FProperty& Property, const IQCW_UObject& Owner)
{
    const auto ObjectProperty = std::dynamic_pointer_cast<const IQCW_FObjectPropertyBase>(Property.AsShared());
    if (!ObjectProperty)
    {
        return false;
    }
    const std::shared_ptr<IQCW_UClass> PropertyClass = ObjectProperty->GetPropertyClass();
    if (!PropertyClass || !PropertyClass->TestForPropertySpecifiers())
    {
        return false;
    }
    const auto OwnerClass = std::dynamic_pointer_cast<const IQCW_UBlueprintGeneratedClass>(Owner.AsSharedConst());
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
    if (HasAllFlags(Flags, BlueprintEventFlags))
    {
        Specifiers.Add(QRFY_FString(HasAllFlags(Flags, NativeFunctionFlag) ? L"BlueprintNativeEvent"
                                                                            : L"BlueprintImplementableEvent"));
    }
    if (HasAllFlags(Flags, NetFunctionFlag) && !HasAllFlags(Flags, NetReliableFlag))
    {
        Specifiers.Add(QRFY_FString(L"Unreliable"));
    }
    return Specifiers;
}

QRFY_TArray<QRFY_FString> ContextHelpers::GetPropertySpecifiers(const IQCW_FProperty& Property,
                                                                const IQCW_UObject& Owner)
{
    const uint64_t Flags = Property.GetPropertyFlags();
    QRFY_TArray<QRFY_FString> Specifiers;
    AddFirstMatch(Flags, EditingRows, Specifiers);
    AddFirstMatch(Flags, BlueprintAccessRows, Specifiers);
    AddFirstMatch(Flags, ConfigRows, Specifiers);
    AddEveryMatch(Flags, TransientRows, Specifiers);
    // Members of classes declare their replication elsewhere.
    if (HasAllFlags(Flags, NotReplicatedFlag) && !IsA<IQCW_UClass>(&Owner))
    {
        Specifiers.Add(QRFY_FString(L"NotReplicated"));
    }
    AddEveryMatch(Flags, LaterRows, Specifiers);

    // Components made by the construction script are visible and read-only to Blueprints.
    if (IsConstructionScriptComponent(Property, Owner))
    {
        Specifiers.Remove(QRFY_FString(L"NonTransactional"));
        Specifiers.Remove(QRFY_FString(L"BlueprintReadWrite"));
        Specifiers.AddUnique(QRFY_FString(L"VisibleAnywhere"));
        Specifiers.AddUnique(QRFY_FString(L"BlueprintReadOnly"));
    }
    return Specifiers;
}
} // namespace Quorify
