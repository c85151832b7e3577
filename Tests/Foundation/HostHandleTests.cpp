#include "Host/QCW_All.h"
#include "StandInHost/Defaults/DefaultGraph.h"
#include "StandInHost/Defaults/DefaultObjects.h"
#include "StandInHost/Defaults/DefaultProperties.h"
#include "StandInHost/Objects/EngineObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace Quorify;

namespace
{
using StandIn::MakeEngineObject;

// Each call makes a new allocation, so two calls on the same Record give handles with different
// addresses.
template <typename T>
std::shared_ptr<T> Wrap(const std::shared_ptr<StandIn::EngineObject>& Record)
{
    return std::make_shared<T>(Record);
}

// A host object that answers true when asked whether it equals an empty handle.
class EqualsEmptyObject final : public StandIn::DefaultUObject
{
public:
    using DefaultUObject::DefaultUObject;
    // An empty Other answers true; a set Other falls back to the inherited Object::Equals.
    bool Equals(std::shared_ptr<const IQCW_UObject> Other) const override { return !Other || Object::Equals(Other); }
};

// A property whose host order is its id.
class IdProperty final : public StandIn::DefaultFProperty
{
public:
    explicit IdProperty(int InId) : Id(InId) {}
    // The reference dynamic_cast throws std::bad_cast if Other is not an IdProperty, so this type
    // only compares with its own kind.
    bool IsLessThan(const IQCW_FField& Other) const override
    {
        return Id < dynamic_cast<const IdProperty&>(Other).Id;
    }
    const int Id;
};

// A pin whose host identity is its id.
class IdPin final : public StandIn::DefaultUEdGraphPin
{
public:
    explicit IdPin(int InId) : Id(InId) {}
    bool Equals(std::shared_ptr<const IQCW_UEdGraphPin> Other) const override
    {
        // A pointer cast gives null for an empty Other or another pin type, so those compare
        // unequal instead of throwing.
        const auto* OtherPin = dynamic_cast<const IdPin*>(Other.get());
        return OtherPin != nullptr && OtherPin->Id == Id;
    }
    const int Id;
};

// Not a wrapper: handles to it keep the standard address semantics.
struct PlainRecord
{
    int Value = 0;
    bool Equals(const PlainRecord& Other) const { return Value == Other.Value; }
};
} // namespace

TEST(HostHandles, EmptyHandlesAreEqualAndOrderBeforeSetOnes)
{
    // Two empty handles must be equal and neither less than the other, or set and map would treat
    // them as different keys.
    const std::shared_ptr<IQCW_UObject> Empty;
    const std::shared_ptr<IQCW_UObject> OtherEmpty;
    const std::shared_ptr<IQCW_UObject> Set = Wrap<StandIn::DefaultUObject>(MakeEngineObject(L"Door"));
    const std::equal_to<std::shared_ptr<IQCW_UObject>> Equal;
    const std::less<std::shared_ptr<IQCW_UObject>> Less;

    EXPECT_TRUE(Empty == OtherEmpty);
    EXPECT_TRUE(Equal(Empty, OtherEmpty));
    EXPECT_FALSE(Less(Empty, OtherEmpty));
    EXPECT_FALSE(Less(OtherEmpty, Empty));

    EXPECT_FALSE(Empty == Set);
    EXPECT_FALSE(Equal(Empty, Set));
    EXPECT_TRUE(Less(Empty, Set));
    EXPECT_FALSE(Less(Set, Empty));
    EXPECT_TRUE(Empty < Set);
    EXPECT_FALSE(Set < Empty);
}

TEST(HostHandles, ASetHandleAgainstAnEmptyOneIsTheHostsAnswer)
{
    const std::shared_ptr<IQCW_UObject> Empty;
    const std::shared_ptr<IQCW_UObject> Plain = Wrap<StandIn::DefaultUObject>(MakeEngineObject(L"Plain"));
    const std::shared_ptr<IQCW_UObject> Lenient = Wrap<EqualsEmptyObject>(MakeEngineObject(L"Lenient"));
    const std::equal_to<std::shared_ptr<IQCW_UObject>> Equal;

    // Equality with a set left handle asks that wrapper's Equals with the empty handle, so the
    // answer depends on the host and the comparison is not symmetric.
    EXPECT_FALSE(Plain == Empty);
    EXPECT_FALSE(Equal(Plain, Empty));
    EXPECT_TRUE(Lenient == Empty) << "the host is asked with the empty handle";
    EXPECT_TRUE(Equal(Lenient, Empty));
    EXPECT_FALSE(Empty == Lenient) << "an empty left handle equals only an empty one";
}

TEST(HostHandles, TwoWrappersOfOneEngineObjectAreOneKey)
{
    const auto Record = MakeEngineObject(L"BP_Door");
    const std::shared_ptr<IQCW_UBlueprint> First = Wrap<StandIn::DefaultUBlueprint>(Record);
    const std::shared_ptr<IQCW_UBlueprint> Second = Wrap<StandIn::DefaultUBlueprint>(Record);
    const std::shared_ptr<IQCW_UBlueprint> Other = Wrap<StandIn::DefaultUBlueprint>(MakeEngineObject(L"BP_Wall"));
    // The wrappers must be separate allocations, or the checks below would pass on addresses
    // alone.
    ASSERT_NE(First.get(), Second.get());

    EXPECT_TRUE(First == Second);
    EXPECT_FALSE(First != Second);
    EXPECT_TRUE(First != Other);
    EXPECT_TRUE(std::equal_to<std::shared_ptr<IQCW_UBlueprint>>()(First, Second));

    std::map<std::shared_ptr<IQCW_UBlueprint>, int> Map;
    Map[First] = 1;
    // Second finds the key First inserted, so this overwrites its value instead of adding an
    // entry: three assignments leave two keys, and First reads 2.
    Map[Second] = 2;
    Map[Other] = 3;
    EXPECT_EQ(Map.size(), 2u);
    EXPECT_EQ(Map.at(First), 2);

    // A set of const handles merges the two wrappers in the same way.
    const std::set<std::shared_ptr<const IQCW_UBlueprint>> Set{First, Second, Other};
    EXPECT_EQ(Set.size(), 2u);
    EXPECT_EQ(Set.count(Second), 1u);

    const std::vector<std::shared_ptr<IQCW_UBlueprint>> List{Other, First};
    // std::find uses ==, so Second matches First at index 1.
    EXPECT_EQ(std::find(List.begin(), List.end(), Second), List.begin() + 1);

    // Handles of different kinds compare through the object root.
    const std::shared_ptr<IQCW_UObject> AsObject = Second;
    const std::shared_ptr<const IQCW_UObject> AsConstObject = Second;
    // The mixed handle is checked on each side of ==.
    EXPECT_TRUE(First == AsObject);
    EXPECT_TRUE(AsConstObject == First);
}

TEST(HostHandles, KeyedContainersFollowTheHostOrderNotTheAddresses)
{
    // Records get ascending ids; the wrappers are made in another order, so their addresses do not follow the
    // ids. A container ordered by addresses would list them in allocation order.
    std::vector<std::shared_ptr<StandIn::EngineObject>> Records;
    for (int Index = 0; Index < 16; ++Index)
    {
        Records.push_back(MakeEngineObject(L"Object"));
    }
    // A permutation of 0 to 15, so every record is wrapped exactly once and all 16 keys are
    // distinct.
    const int Order[16] = {11, 3, 15, 0, 7, 12, 5, 9, 1, 14, 6, 2, 10, 13, 4, 8};
    std::set<std::shared_ptr<IQCW_UObject>> Objects;
    for (int Index : Order)
    {
        Objects.insert(Wrap<StandIn::DefaultUClass>(Records[Index]));
    }
    ASSERT_EQ(Objects.size(), 16u);
    size_t Position = 0;
    for (const auto& Object : Objects)
    {
        // Position walks the records in creation order, so a pass here means the set sorted its
        // wrappers by record Id.
        EXPECT_EQ(StandIn::RecordOf(*Object)->Id, Records[Position++]->Id);
    }
}

TEST(HostHandles, PropertyHandlesOrderByTheHost)
{
    const std::shared_ptr<const IQCW_FProperty> Low = std::make_shared<IdProperty>(1);
    const std::shared_ptr<const IQCW_FProperty> High = std::make_shared<IdProperty>(2);
    const std::shared_ptr<const IQCW_FProperty> LowAgain = std::make_shared<IdProperty>(1);
    const std::shared_ptr<const IQCW_FProperty> Empty;

    // LowAgain has the same id as Low, so its insert finds the existing key and is dropped; the
    // key keeps the first value given, 1.
    std::map<std::shared_ptr<const IQCW_FProperty>, int> Defaults{{High, 2}, {Low, 1}, {LowAgain, 3}, {Empty, 0}};
    ASSERT_EQ(Defaults.size(), 3u) << "the two wrappers of id 1 are one key";
    auto It = Defaults.begin();
    EXPECT_EQ(It->first, nullptr) << "the empty handle orders first";
    EXPECT_EQ((++It)->first, Low);
    EXPECT_EQ(It->second, 1);
    EXPECT_EQ((++It)->first, High);
}

TEST(HostHandles, PinsCompareByTheHostsPinIdentity)
{
    const std::shared_ptr<IQCW_UEdGraphPin> Pin = std::make_shared<IdPin>(7);
    const std::shared_ptr<IQCW_UEdGraphPin> SamePin = std::make_shared<IdPin>(7);
    const std::shared_ptr<const IQCW_UEdGraphPin> OtherPin = std::make_shared<IdPin>(8);
    const std::shared_ptr<IQCW_UEdGraphPin> Empty;

    // Separate allocations with the same id compare equal through IdPin::Equals; an empty handle
    // on either side is unequal to a set one.
    EXPECT_TRUE(Pin == SamePin);
    EXPECT_TRUE(OtherPin != Pin);
    EXPECT_FALSE(Pin == Empty);
    EXPECT_FALSE(Empty == Pin);
    EXPECT_TRUE(Empty == std::shared_ptr<IQCW_UEdGraphPin>());

    const std::vector<std::shared_ptr<IQCW_UEdGraphPin>> Pins{std::make_shared<IdPin>(8), Pin};
    // The first element is a fresh pin with id 8, so find passes it and stops at Pin.
    EXPECT_EQ(std::find(Pins.begin(), Pins.end(), SamePin), Pins.begin() + 1);
}

TEST(HostHandles, HandlesOfOtherTypesKeepTheStandardBehaviour)
{
    // PlainRecord matches none of the three wrapper concepts, so the comparisons below ignore its
    // Equals even though it returns true.
    static_assert(!CObjectWrapper<PlainRecord> && !CPropertyWrapper<PlainRecord> && !CPinWrapper<PlainRecord>);
    const auto First = std::make_shared<PlainRecord>();
    const auto Second = std::make_shared<PlainRecord>();
    ASSERT_TRUE(First->Equals(*Second));

    EXPECT_FALSE(First == Second);
    EXPECT_FALSE(std::equal_to<std::shared_ptr<PlainRecord>>()(First, Second));
    // std::less here is plain address order.
    EXPECT_EQ(std::less<std::shared_ptr<PlainRecord>>()(First, Second), First.get() < Second.get());
    const std::set<std::shared_ptr<PlainRecord>> Set{First, Second};
    // Both records hold Value 0 yet stay two set entries.
    EXPECT_EQ(Set.size(), 2u);
}

TEST(HostHandles, IsATestsTheWrapperKind)
{
    const std::shared_ptr<IQCW_UObject> Struct = Wrap<StandIn::DefaultUUserDefinedStruct>(MakeEngineObject(L"S_Row"));
    // A null pointer is never of any kind.
    EXPECT_FALSE(IsA<IQCW_UStruct>(nullptr));
    EXPECT_TRUE(IsA<IQCW_UUserDefinedStruct>(Struct.get()));
    // A user-defined struct also counts as its bases, struct and field, but not as a class or
    // enum.
    EXPECT_TRUE(IsA<IQCW_UStruct>(Struct.get()));
    EXPECT_TRUE(IsA<IQCW_UField>(Struct.get()));
    EXPECT_FALSE(IsA<IQCW_UClass>(Struct.get()));
    EXPECT_FALSE(IsA<IQCW_UUserDefinedEnum>(Struct.get()));
}

TEST(HostHandles, AFailedCastGivesAnEmptyHandleAndLeavesTheSource)
{
    const std::shared_ptr<IQCW_UObject> Source = Wrap<StandIn::DefaultUUserDefinedStruct>(MakeEngineObject(L"S_Row"));
    const IQCW_UObject* Before = Source.get();

    // A failed cast yields an empty handle and takes no share of ownership, so the count stays 1.
    const std::shared_ptr<IQCW_UClass> AsClass = std::dynamic_pointer_cast<IQCW_UClass>(Source);
    EXPECT_FALSE(AsClass);
    EXPECT_EQ(Source.get(), Before);
    EXPECT_EQ(Source.use_count(), 1);

    const std::shared_ptr<IQCW_UScriptStruct> AsStruct = std::dynamic_pointer_cast<IQCW_UScriptStruct>(Source);
    ASSERT_TRUE(AsStruct);
    EXPECT_EQ(Source.use_count(), 2) << "a successful cast shares ownership";
    // Casting an empty handle gives an empty one.
    EXPECT_FALSE(std::dynamic_pointer_cast<IQCW_UClass>(std::shared_ptr<IQCW_UObject>()));
}

TEST(HostHandles, TypedSelfHandlesShareOwnership)
{
    const auto Class = Wrap<StandIn::DefaultUClass>(MakeEngineObject(L"UDoor"));
    IQCW_UClass& AsClass = *Class;
    const IQCW_UClass& AsConstClass = *Class;

    const std::shared_ptr<IQCW_UClass> Typed = AsClass.AsShared();
    const std::shared_ptr<const IQCW_UClass> TypedConst = AsConstClass.AsShared();
    const std::shared_ptr<const IQCW_UField> FieldConst = AsConstClass.AsSharedConst();
    EXPECT_EQ(Typed.get(), &AsClass);
    EXPECT_EQ(TypedConst.get(), &AsConstClass);
    // A static_cast to the field base may move the pointer when there is multiple inheritance, so
    // the expected address is cast the same way.
    EXPECT_EQ(FieldConst.get(), static_cast<const IQCW_UField*>(&AsConstClass));
    // The count of 4 is Class itself plus the three handles from AsShared and AsSharedConst, which
    // all share its control block.
    EXPECT_EQ(Class.use_count(), 4);

    const auto Node = Wrap<StandIn::DefaultUK2Node_CallFunction>(MakeEngineObject(L"K2Node_CallFunction_0"));
    // The cast picks the call-function node interface, whose AsShared returns the node as a graph
    // node handle.
    const std::shared_ptr<IQCW_UEdGraphNode> NodeHandle = static_cast<IQCW_UK2Node_CallFunction&>(*Node).AsShared();
    EXPECT_EQ(NodeHandle.get(), static_cast<IQCW_UEdGraphNode*>(Node.get()));
}

TEST(HostHandles, FlagOperatorsWorkOnTheUnderlyingBits)
{
    using namespace FunctionFlags;
    // Wraps raw bits as EFunctionFlags so the enum operators are tested, while the expected values
    // use plain integer operators.
    const auto Function = [](uint32_t Bits) { return EFunctionFlags{Bits}; };
    EXPECT_EQ(static_cast<uint32_t>(Function(Event) | Function(BlueprintEvent)), Event | BlueprintEvent);
    EXPECT_EQ(static_cast<uint32_t>(Function(Event | BlueprintEvent) & Function(Event)), Event);
    // Two distinct flags AND to zero.
    EXPECT_EQ(static_cast<uint32_t>(Function(UbergraphFunction) & Function(Native)), 0u);
    EXPECT_EQ(static_cast<uint32_t>(~Function(Native)), ~Native);

    const auto Bits = [](ERenameFlags Flags) { return static_cast<uint32_t>(Flags); };
    const ERenameFlags Rename = ERenameFlags::DoNotDirty | ERenameFlags::DontCreateRedirectors;
    // For single distinct bits OR equals the sum, so an equal sum shows the two share no bit.
    EXPECT_EQ(Bits(Rename), Bits(ERenameFlags::DoNotDirty) + Bits(ERenameFlags::DontCreateRedirectors));
    // ~ followed by & clears one flag and keeps the other.
    EXPECT_EQ(Rename & ~ERenameFlags::DoNotDirty, ERenameFlags::DontCreateRedirectors);
    // ~None gives all ones in 32 bits, checked at compile time, so None holds none of those bits.
    static_assert(static_cast<uint32_t>(~ERenameFlags::None) == 0xFFFFFFFFu);
}

// Every name of a flag family stands for one bit, and no two names of a family share a bit.
TEST(HostHandles, EachFlagFamilyNamesDistinctSingleBits)
{
    const auto DistinctSingleBits = [](std::vector<uint64_t> Bits) {
        const bool bSingle = std::all_of(Bits.begin(), Bits.end(), [](uint64_t Bit) {
            // A nonzero value with exactly one bit set has Bit & (Bit - 1) zero: 8 & 7 is 0, while
            // 12 & 11 is 8.
            return Bit != 0 && (Bit & (Bit - 1)) == 0;
        });
        std::sort(Bits.begin(), Bits.end());
        // After sorting, a repeated bit sits next to its twin, so adjacent_find finding nothing
        // means all bits are distinct.
        return bSingle && std::adjacent_find(Bits.begin(), Bits.end()) == Bits.end();
    };
    {
        using namespace ClassFlags;
        EXPECT_TRUE(DistinctSingleBits({Config, Native, Interface, CompiledFromBlueprint, DefaultToInstanced}));
    }
    {
        using namespace FunctionFlags;
        EXPECT_TRUE(DistinctSingleBits({BlueprintAuthorityOnly, BlueprintCosmetic, Net, NetReliable, Exec, Native,
                                        Event, Static, NetMulticast, UbergraphFunction, Delegate, NetServer, NetClient,
                                        BlueprintCallable, BlueprintEvent, BlueprintPure, Const, NetValidate}));
    }
    {
        using namespace PropertyFlags;
        EXPECT_TRUE(DistinctSingleBits(
            {Edit, ConstParm, BlueprintVisible, ExportObject, BlueprintReadOnly, Net, EditFixedSize, Parm, OutParm,
             ReturnParm, DisableEditOnTemplate, Transient, Config, DisableEditOnInstance, EditConst, GlobalConfig,
             InstancedReference, DuplicateTransient, SaveGame, NoClear, ReferenceParm, BlueprintAssignable, Deprecated,
             RepSkip, RepNotify, Interp, NonTransactional, ContainsInstancedReference, AssetRegistrySearchable,
             SimpleDisplay, AdvancedDisplay, BlueprintCallable, BlueprintAuthorityOnly, TextExportTransient,
             NonPIEDuplicateTransient}));
    }
    {
        using namespace ObjectFlags;
        EXPECT_TRUE(DistinctSingleBits({Transactional, ClassDefaultObject, Archetype, Stale, KeptOnComponentRemoval,
                                        Garbage}));
    }
    {
        using namespace ExportFlags;
        EXPECT_TRUE(DistinctSingleBits(
            {ArgumentOrReturnValue, CustomTypeName, NoConst, NoRef, NoStaticArray, BlueprintCppBackend}));
    }
    EXPECT_TRUE(DistinctSingleBits({CompileOptions::SkipGarbageCollection, CompileOptions::ReparentOptionA,
                                    CompileOptions::ReparentOptionB}));
    EXPECT_TRUE(DistinctSingleBits({PropertyChange::Unspecified, PropertyChange::Interactive}));
    // ERenameFlags values do not convert implicitly, so they are cast before joining the list.
    EXPECT_TRUE(DistinctSingleBits({static_cast<uint32_t>(ERenameFlags::DoNotDirty),
                                    static_cast<uint32_t>(ERenameFlags::DontCreateRedirectors)}));
    EXPECT_TRUE(DistinctSingleBits({FieldListFlags::IncludeSuper, FieldListFlags::IncludeDeprecated}));
}
