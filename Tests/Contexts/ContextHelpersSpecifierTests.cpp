#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
std::vector<std::wstring> Texts(const QRFY_TArray<QRFY_FString>& List)
{
    std::vector<std::wstring> Out;
    for (int32_t Index = 0; Index < List.Num(); ++Index)
    {
        Out.push_back(List[Index].GetData());
    }
    return Out;
}

class ContextHelpersSpecifiers : public ProjectFixture
{
protected:
    std::vector<std::wstring> FunctionSpecifiers(uint32_t Flags)
    {
        StandIn::FunctionRef Function = Door.Function(L"Fn" + std::to_wstring(Flags)).Flags(Flags);
        return Texts(ContextHelpers::GetFunctionSpecifiers(*Function.Get()));
    }

    // The specifiers of a new member with these flags, declared by Owner.
    template <typename OwnerRef>
    std::vector<std::wstring> PropertySpecifiers(OwnerRef& Owner, uint64_t Flags)
    {
        StandIn::PropertyRef Property = Owner.Property(EPropertyKind::Int, L"Value").Flags(Flags);
        return Texts(ContextHelpers::GetPropertySpecifiers(*Property.Get(), *Owner.Get()));
    }

    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
};

using Names = std::vector<std::wstring>;
} // namespace

TEST_F(ContextHelpersSpecifiers, FunctionFlagRows)
{
    struct Case
    {
        uint32_t Flags;
        Names Expected;
    };
    const std::vector<Case> Cases{
        {0x0, {}},
        {0x200, {L"Exec"}},
        {0x200040, {L"Server", L"Unreliable"}},
        {0x2000C0, {L"Server", L"Reliable"}},
        {0x1000040, {L"Client", L"Unreliable"}},
        {0x40C0, {L"NetMulticast", L"Reliable"}},
        {0x40, {L"Unreliable"}},
        {0x80, {L"Reliable"}},
        {0x4000000, {L"BlueprintCallable"}},
        {0x14000000, {L"BlueprintCallable", L"BlueprintPure"}},
        {0x10000000, {}},
        {0x44000000, {L"BlueprintCallable", L"Const"}},
        {0xC, {L"BlueprintAuthorityOnly", L"BlueprintCosmetic"}},
        {0x802000C0, {L"Server", L"Reliable", L"WithValidation"}},
        {0x8000800, {L"BlueprintImplementableEvent"}},
        {0x8000C00, {L"BlueprintNativeEvent"}},
        {0x800, {}},
        {0x8000000, {}},
        {0xFFFFFFFF,
         {L"Exec", L"Server", L"Client", L"NetMulticast", L"Reliable", L"BlueprintCallable", L"BlueprintPure",
          L"Const", L"BlueprintAuthorityOnly", L"BlueprintCosmetic", L"WithValidation", L"BlueprintNativeEvent"}},
    };
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(FunctionSpecifiers(Each.Flags), Each.Expected) << std::hex << Each.Flags;
    }
}

TEST_F(ContextHelpersSpecifiers, PropertyFlagGroupsAndRows)
{
    struct Case
    {
        uint64_t Flags;
        Names Expected;
    };
    const std::vector<Case> Cases{
        {0x0, {}},
        {0x30001, {L"VisibleDefaultsOnly"}},
        {0x20801, {L"VisibleInstanceOnly"}},
        {0x20001, {L"VisibleAnywhere"}},
        {0x10001, {L"EditDefaultsOnly"}},
        {0x801, {L"EditInstanceOnly"}},
        {0x1, {L"EditAnywhere"}},
        {0x20000, {}},
        {0x14, {L"BlueprintReadOnly"}},
        {0x4, {L"BlueprintReadWrite"}},
        {0x10, {}},
        {0x44000, {L"GlobalConfig"}},
        {0x4000, {L"Config"}},
        {0x40000, {}},
        {0x20005, {L"VisibleAnywhere", L"BlueprintReadWrite"}},
        {0x2000 | 0x200000 | 0x400000000000 | 0x800000000000 | 0x8 | 0x2000000 | 0x40,
         {L"Transient", L"DuplicateTransient", L"TextExportTransient", L"NonPIEDuplicateTransient", L"Export",
          L"NoClear", L"EditFixedSize"}},
        {0x200000005, {L"EditAnywhere", L"BlueprintReadWrite", L"Interp"}},
        {0x200000000, {}},
        {0x400000000 | 0x10000000 | 0x100000000000 | 0x200000000000,
         {L"NonTransactional", L"BlueprintAssignable", L"BlueprintCallable", L"BlueprintAuthorityOnly"}},
        {0x10000000000 | 0x20000000000 | 0x40000000000 | 0x1000000,
         {L"AssetRegistrySearchable", L"SimpleDisplay", L"AdvancedDisplay", L"SaveGame"}},
        {0x20, {L"Replicated"}},
        {0x100000020, {L"Replicated", L"ReplicatedUsing"}},
        {0x100000000, {}},
        {0x80000000, {}},
    };
    for (const Case& Each : Cases)
    {
        EXPECT_EQ(PropertySpecifiers(Door, Each.Flags), Each.Expected) << std::hex << Each.Flags;
    }
}

TEST_F(ContextHelpersSpecifiers, NotReplicatedOnlyOutsideClasses)
{
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    EXPECT_EQ(PropertySpecifiers(Stats, 0x80000000), Names{L"NotReplicated"});
    EXPECT_EQ(PropertySpecifiers(Stats, 0x80000005), (Names{L"EditAnywhere", L"BlueprintReadWrite", L"NotReplicated"}));
    EXPECT_EQ(PropertySpecifiers(Door, 0x80000000), Names{});
    StandIn::FunctionRef Open = Door.Function(L"Open");
    StandIn::PropertyRef Parameter = Open.Param(EPropertyKind::Bool, L"bFast").Flags(0x80000000);
    EXPECT_EQ(Texts(ContextHelpers::GetPropertySpecifiers(*Parameter.Get(), *Open.Get())),
              (Names{L"NotReplicated"}))
        << "a function is no class";
}

TEST_F(ContextHelpersSpecifiers, ConstructionScriptComponentsBecomeVisibleAndReadOnly)
{
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Sound = Build.NativeClass(L"SoundBase", Build.Object(), L"Engine");
    Door.Component(L"Frame", Mesh).Component(L"Leaf", Mesh, L"Frame").Component(L"Chime", Sound);
    const auto Specifiers = [&](const wchar_t* Name, const StandIn::ClassRef& Type, uint64_t Flags) {
        StandIn::PropertyRef Property = Door.Property(EPropertyKind::Object, Name).Of(Type).Flags(Flags);
        return Texts(ContextHelpers::GetPropertySpecifiers(*Property.Get(), *Door.Get()));
    };

    EXPECT_EQ(Specifiers(L"Leaf", Mesh, 0x400000005), (Names{L"EditAnywhere", L"VisibleAnywhere", L"BlueprintReadOnly"}));
    EXPECT_EQ(Specifiers(L"Frame", Mesh, 0x20014), (Names{L"BlueprintReadOnly", L"VisibleAnywhere"}));
    // No node of that name, no component class, or no Blueprint class: unchanged.
    EXPECT_EQ(Specifiers(L"Spare", Mesh, 0x400000004), (Names{L"BlueprintReadWrite", L"NonTransactional"}));
    EXPECT_EQ(Specifiers(L"Chime", Sound, 0x400000004), (Names{L"BlueprintReadWrite", L"NonTransactional"}));
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    StandIn::PropertyRef Native = NativeDoor.Property(EPropertyKind::Object, L"Leaf").Of(Mesh).Flags(0x4);
    EXPECT_EQ(Texts(ContextHelpers::GetPropertySpecifiers(*Native.Get(), *NativeDoor.Get())),
              (Names{L"BlueprintReadWrite"}));
}

TEST_F(ContextHelpersSpecifiers, PropertyTypeFieldByKind)
{
    StandIn::EnumRef Colors = Build.UserEnum(L"Colors").Entry(L"Red");
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    const auto TypeOf = [](const StandIn::PropertyRef& Property) {
        return ContextHelpers::GetPropertyTypeField(*Property.Get());
    };
    const auto Is = [](const std::shared_ptr<IQCW_UField>& Field, const auto& Ref) {
        return Field && Field->Equals(*Ref.Get());
    };

    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Byte, L"Color").Of(Colors)), Colors));
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Byte, L"Raw")));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Enum, L"Tint").Of(Colors)), Colors));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Class, L"MeshClass").MetaClass(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::SoftClass, L"LazyClass").MetaClass(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Object, L"Mesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::SoftObject, L"LazyMesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::WeakObject, L"WeakMesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Interface, L"User").Of(Usable)), Usable));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Struct, L"Stats").Of(Stats)), Stats));
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Float, L"Health")));
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Array, L"Stats List")));
}
