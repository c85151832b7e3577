#pragma once

// The host's flag bits, one name per bit, grouped by the host operations that take them. Sets used in several
// places are built here from the named bits. Values are the engine's: the host passes them through unchanged.

#include <concepts>
#include <cstdint>

namespace Quorify
{
// Class flags: IQCW_UClass::HasAnyClassFlags and HasAllClassFlags.
namespace ClassFlags
{
inline constexpr uint32_t Config = 0x4;
inline constexpr uint32_t Native = 0x80;
inline constexpr uint32_t Interface = 0x4000;
// The class was generated from a Blueprint.
inline constexpr uint32_t CompiledFromBlueprint = 0x40000;
// Passed on from a class to the classes derived from it.
inline constexpr uint32_t DefaultToInstanced = 0x200000;
} // namespace ClassFlags

// Function flags: IQCW_UFunction::GetFunctionFlags, and as an EFunctionFlags set (EFunctionFlags{Bits})
// HasAnyFunctionFlags and HasAllFunctionFlags.
namespace FunctionFlags
{
inline constexpr uint32_t BlueprintAuthorityOnly = 0x4;
inline constexpr uint32_t BlueprintCosmetic = 0x8;
inline constexpr uint32_t Net = 0x40;
inline constexpr uint32_t NetReliable = 0x80;
inline constexpr uint32_t Exec = 0x200;
inline constexpr uint32_t Native = 0x400;
inline constexpr uint32_t Event = 0x800;
inline constexpr uint32_t Static = 0x2000;
inline constexpr uint32_t NetMulticast = 0x4000;
// The function of a Blueprint's event graph.
inline constexpr uint32_t UbergraphFunction = 0x8000;
// A delegate's signature function.
inline constexpr uint32_t Delegate = 0x100000;
inline constexpr uint32_t NetServer = 0x200000;
inline constexpr uint32_t NetClient = 0x1000000;
inline constexpr uint32_t BlueprintCallable = 0x4000000;
inline constexpr uint32_t BlueprintEvent = 0x8000000;
inline constexpr uint32_t BlueprintPure = 0x10000000;
inline constexpr uint32_t Const = 0x40000000;
inline constexpr uint32_t NetValidate = 0x80000000;

// An event a Blueprint implements.
inline constexpr uint32_t BlueprintEventFlags = Event | BlueprintEvent;
} // namespace FunctionFlags

// Function-flag set asked of IQCW_UFunction; its values are the FunctionFlags bits.
enum class EFunctionFlags : uint32_t
{
    None = 0
};

// Property flags: IQCW_FProperty::GetPropertyFlags, HasAnyPropertyFlags, HasAllPropertyFlags and SetFlagValue.
namespace PropertyFlags
{
inline constexpr uint64_t Edit = 0x1;
inline constexpr uint64_t ConstParm = 0x2;
inline constexpr uint64_t BlueprintVisible = 0x4;
inline constexpr uint64_t ExportObject = 0x8;
inline constexpr uint64_t BlueprintReadOnly = 0x10;
// Replicated.
inline constexpr uint64_t Net = 0x20;
inline constexpr uint64_t EditFixedSize = 0x40;
inline constexpr uint64_t Parm = 0x80;
inline constexpr uint64_t OutParm = 0x100;
inline constexpr uint64_t ReturnParm = 0x400;
// Not editable on templates.
inline constexpr uint64_t DisableEditOnTemplate = 0x800;
inline constexpr uint64_t Transient = 0x2000;
inline constexpr uint64_t Config = 0x4000;
inline constexpr uint64_t DisableEditOnInstance = 0x10000;
inline constexpr uint64_t EditConst = 0x20000;
inline constexpr uint64_t GlobalConfig = 0x40000;
inline constexpr uint64_t InstancedReference = 0x80000;
inline constexpr uint64_t DuplicateTransient = 0x200000;
inline constexpr uint64_t SaveGame = 0x1000000;
inline constexpr uint64_t NoClear = 0x2000000;
inline constexpr uint64_t ReferenceParm = 0x8000000;
inline constexpr uint64_t BlueprintAssignable = 0x10000000;
inline constexpr uint64_t Deprecated = 0x20000000;
// Not replicated.
inline constexpr uint64_t RepSkip = 0x80000000;
// Replicated with a notify function.
inline constexpr uint64_t RepNotify = 0x100000000;
inline constexpr uint64_t Interp = 0x200000000;
inline constexpr uint64_t NonTransactional = 0x400000000;
inline constexpr uint64_t ContainsInstancedReference = 0x8000000000;
inline constexpr uint64_t AssetRegistrySearchable = 0x10000000000;
inline constexpr uint64_t SimpleDisplay = 0x20000000000;
inline constexpr uint64_t AdvancedDisplay = 0x40000000000;
inline constexpr uint64_t BlueprintCallable = 0x100000000000;
inline constexpr uint64_t BlueprintAuthorityOnly = 0x200000000000;
inline constexpr uint64_t TextExportTransient = 0x400000000000;
inline constexpr uint64_t NonPIEDuplicateTransient = 0x800000000000;

// Editable in some way: at least one of these is set.
inline constexpr uint64_t EditableFlags = Edit | Interp;
// An instanced reference, or a value that holds one.
inline constexpr uint64_t InstancedReferenceFlags = InstancedReference | ContainsInstancedReference;
// A parameter, output or return value of a function.
inline constexpr uint64_t SignatureParameterFlags = Parm | OutParm | ReturnParm | ReferenceParm;
} // namespace PropertyFlags

// Object flags: IQCW_UObject::GetFlags, HasAnyFlags, TestObjectFlags and SetFlags.
namespace ObjectFlags
{
// Set on a new construction script and on components before they are first changed.
inline constexpr int32_t Transactional = 0x8;
inline constexpr int32_t ClassDefaultObject = 0x10;
inline constexpr int32_t Archetype = 0x20;
// A stale object left behind by a reload.
inline constexpr int32_t Stale = 0x4000;
// With Archetype, marks an instance a component removal leaves alone (the host's meaning).
inline constexpr int32_t KeptOnComponentRemoval = 0x400000;
// An object the editor has destroyed.
inline constexpr int32_t Garbage = 0x40000000;

// A class default object or an archetype.
inline constexpr int32_t TemplateFlags = ClassDefaultObject | Archetype;
} // namespace ObjectFlags

// Options of IQCW_OstrelEngine::CompileBlueprint.
namespace CompileOptions
{
inline constexpr uint32_t None = 0;
inline constexpr uint32_t SkipGarbageCollection = 0x20;
// The two options of the compile that re-parents a Blueprint; what they mean is the host's compiler's matter.
inline constexpr uint32_t ReparentOptionA = 0x400;
inline constexpr uint32_t ReparentOptionB = 0x800;
inline constexpr uint32_t Reparent = ReparentOptionA | ReparentOptionB;
} // namespace CompileOptions

// Export flags of a property's C++ type text: IQCW_FProperty::GetCPPType and GetCPPTypeCustom.
namespace ExportFlags
{
inline constexpr uint32_t ArgumentOrReturnValue = 0x2;
inline constexpr uint32_t CustomTypeName = 0x8;
inline constexpr uint32_t NoConst = 0x10;
inline constexpr uint32_t NoRef = 0x20;
inline constexpr uint32_t NoStaticArray = 0x40;
inline constexpr uint32_t BlueprintCppBackend = 0x80;

// The type text of a delegate.
inline constexpr uint32_t DelegateTypeFlags = CustomTypeName | NoConst | NoRef | NoStaticArray | BlueprintCppBackend;
} // namespace ExportFlags

// Change kinds of IQCW_UObject::PostEditChangeProperty.
namespace PropertyChange
{
inline constexpr int32_t Unspecified = 0x1;
inline constexpr int32_t Interactive = 0x40;
} // namespace PropertyChange

// Rename-flag set of IQCW_UObject::Rename.
enum class ERenameFlags : uint32_t
{
    None = 0,
    DoNotDirty = 0x4,
    DontCreateRedirectors = 0x10,
};

// Member listing of IQCW_OstrelEngine::GetProperties and GetFunctions: the type's own members, plus those of its
// super types (after its own) and deprecated ones when asked.
namespace FieldListFlags
{
inline constexpr int32_t IncludeSuper = 0x1;
inline constexpr int32_t IncludeDeprecated = 0x2;
inline constexpr int32_t AllMembers = IncludeSuper | IncludeDeprecated;
} // namespace FieldListFlags

// Whether IQCW_UClass::FindFunctionByName also searches the super classes.
namespace FunctionSearch
{
inline constexpr int32_t ExcludeSuper = 0;
inline constexpr int32_t IncludeSuper = 1;
} // namespace FunctionSearch

// A pin's direction (IQCW_UEdGraphPin::GetDirection), and the direction a pin search takes (IQCW_UEdGraphNode::FindPin
// and FindPinChecked), where Any takes either.
namespace PinDirection
{
inline constexpr int32_t Input = 0;
inline constexpr int32_t Output = 1;
inline constexpr int32_t Any = 2;
} // namespace PinDirection

// Name lookup of IQCW_UEnum::GetValueByNameString and GetIndexByNameString.
namespace EnumLookupFlags
{
inline constexpr int32_t None = 0;
// Also match an enumerator's authored (display) name.
inline constexpr int32_t CheckAuthoredName = 0x4;
} // namespace EnumLookupFlags

// Search of IQCW_OstrelEngine::FindObjectByName.
namespace ObjectSearchFlags
{
inline constexpr int32_t DirectChildrenOnly = 0x1;
} // namespace ObjectSearchFlags

// The flag word of IQCW_OstrelEngine::GetAllBlueprintAssets, GetAllUserDefinedEnumAssets and
// GetAllUserDefinedStructAssets; the core passes this one value, whose meaning is the host's.
namespace AssetListFlags
{
inline constexpr int32_t Standard = 0x10;
} // namespace AssetListFlags

// The bitwise operations of the typed flag sets.
template <typename E>
concept CHostFlagSet = std::same_as<E, EFunctionFlags> || std::same_as<E, ERenameFlags>;

template <CHostFlagSet E>
constexpr E operator|(E Left, E Right)
{
    return static_cast<E>(static_cast<uint32_t>(Left) | static_cast<uint32_t>(Right));
}

template <CHostFlagSet E>
constexpr E operator&(E Left, E Right)
{
    return static_cast<E>(static_cast<uint32_t>(Left) & static_cast<uint32_t>(Right));
}

template <CHostFlagSet E>
constexpr E operator~(E Flags)
{
    return static_cast<E>(~static_cast<uint32_t>(Flags));
}
} // namespace Quorify
