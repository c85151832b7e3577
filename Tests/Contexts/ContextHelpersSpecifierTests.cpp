/*
 * Checks how ContextHelpers maps function and property flag bits to specifier names and finds the
 * field a property's type refers to. The fixture holds a Blueprint class Door derived from Actor.
 * FunctionSpecifiers and PropertySpecifiers add a fresh member with the given flags to Door, or to
 * another owner, and return GetFunctionSpecifiers or GetPropertySpecifiers as plain strings.
 * Table-driven tests pin which flag combinations give a name, which give none, and the order names
 * come out in. Further tests cover owner-dependent NotReplicated, the read-only rewrite of
 * construction-script component variables with and without a ConversionContextManager, and the
 * type field per property kind.
 */
#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
// Copies the array's strings into a vector in order so results compare with EXPECT_EQ.
std::vector<std::wstring> Named(const QRFY_TArray<QRFY_FString>& List)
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
    // Names each function after its flags in decimal, so every row of a table adds its own
    // function to Door.
    std::vector<std::wstring> FunctionSpecifiers(uint32_t Flags)
    {
        StandIn::FunctionRef Function = Door.Function(L"Fn" + std::to_wstring(Flags)).Flags(Flags);
        return Named(ContextHelpers::GetFunctionSpecifiers(*Function.Get()));
    }

    // The specifiers of a new member with these flags, declared by Owner.
    template <typename OwnerRef>
    std::vector<std::wstring> PropertySpecifiers(OwnerRef& Owner, uint64_t Flags)
    {
        // Every call adds another Int property called Value. Rows differ only by flags, and the
        // owner passed decides owner-dependent names such as NotReplicated.
        StandIn::PropertyRef Property = Owner.Property(EPropertyKind::Int, L"Value").Flags(Flags);
        return Named(ContextHelpers::GetPropertySpecifiers(*Property.Get(), *Owner.Get()));
    }

    // Initialized after the ProjectFixture base is constructed, so Build is ready; each test gets
    // a fresh Door.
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
    using namespace FunctionFlags;
    // Net gives Unreliable unless NetReliable is set, which gives Reliable with or without Net.
    // BlueprintPure needs BlueprintCallable. Event with BlueprintEvent gives
    // BlueprintImplementableEvent, which Native turns into BlueprintNativeEvent. The all-bits row
    // fixes the output order, with only Reliable and only the native event form.
    const std::vector<Case> Cases{
        {0, {}},
        {Exec, {L"Exec"}},
        {NetServer | Net, {L"Server", L"Unreliable"}},
        {NetServer | Net | NetReliable, {L"Server", L"Reliable"}},
        {NetClient | Net, {L"Client", L"Unreliable"}},
        {NetMulticast | Net | NetReliable, {L"NetMulticast", L"Reliable"}},
        {Net, {L"Unreliable"}},
        {NetReliable, {L"Reliable"}},
        {BlueprintCallable, {L"BlueprintCallable"}},
        {BlueprintCallable | BlueprintPure, {L"BlueprintCallable", L"BlueprintPure"}},
        {BlueprintPure, {}},
        {BlueprintCallable | Const, {L"BlueprintCallable", L"Const"}},
        {BlueprintAuthorityOnly | BlueprintCosmetic, {L"BlueprintAuthorityOnly", L"BlueprintCosmetic"}},
        {NetValidate | NetServer | Net | NetReliable, {L"Server", L"Reliable", L"WithValidation"}},
        {BlueprintEvent | Event, {L"BlueprintImplementableEvent"}},
        {BlueprintEvent | Event | Native, {L"BlueprintNativeEvent"}},
        {Event, {}},
        {BlueprintEvent, {}},
        {0xFFFFFFFF,
         {L"Exec", L"Server", L"Client", L"NetMulticast", L"Reliable", L"BlueprintCallable", L"BlueprintPure",
          L"Const", L"BlueprintAuthorityOnly", L"BlueprintCosmetic", L"WithValidation", L"BlueprintNativeEvent"}},
    };
    for (const Case& Each : Cases)
    {
        // Printing the flags in hex makes a failing row easy to match against its constants.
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
    using namespace PropertyFlags;
    // Edit picks one name from the edit group: with EditConst it becomes a Visible form, and
    // DisableEditOnInstance or DisableEditOnTemplate narrows it to defaults or instances.
    // EditConst, BlueprintReadOnly and GlobalConfig alone give nothing, and RepNotify needs Net.
    // Interp alone, and RepSkip on a class, give nothing. ExportObject is written as Export.
    const std::vector<Case> Cases{
        {0, {}},
        {Edit | EditConst | DisableEditOnInstance, {L"VisibleDefaultsOnly"}},
        {Edit | EditConst | DisableEditOnTemplate, {L"VisibleInstanceOnly"}},
        {Edit | EditConst, {L"VisibleAnywhere"}},
        {Edit | DisableEditOnInstance, {L"EditDefaultsOnly"}},
        {Edit | DisableEditOnTemplate, {L"EditInstanceOnly"}},
        {Edit, {L"EditAnywhere"}},
        {EditConst, {}},
        {BlueprintVisible | BlueprintReadOnly, {L"BlueprintReadOnly"}},
        {BlueprintVisible, {L"BlueprintReadWrite"}},
        {BlueprintReadOnly, {}},
        {GlobalConfig | Config, {L"GlobalConfig"}},
        {Config, {L"Config"}},
        {GlobalConfig, {}},
        {Edit | EditConst | BlueprintVisible, {L"VisibleAnywhere", L"BlueprintReadWrite"}},
        {Transient | DuplicateTransient | TextExportTransient | NonPIEDuplicateTransient | ExportObject | NoClear |
             EditFixedSize,
         {L"Transient", L"DuplicateTransient", L"TextExportTransient", L"NonPIEDuplicateTransient", L"Export",
          L"NoClear", L"EditFixedSize"}},
        {Interp | Edit | BlueprintVisible, {L"EditAnywhere", L"BlueprintReadWrite", L"Interp"}},
        {Interp, {}},
        {NonTransactional | BlueprintAssignable | BlueprintCallable | BlueprintAuthorityOnly,
         {L"NonTransactional", L"BlueprintAssignable", L"BlueprintCallable", L"BlueprintAuthorityOnly"}},
        {AssetRegistrySearchable | SimpleDisplay | AdvancedDisplay | SaveGame,
         {L"AssetRegistrySearchable", L"SimpleDisplay", L"AdvancedDisplay", L"SaveGame"}},
        {Net, {L"Replicated"}},
        {RepNotify | Net, {L"Replicated", L"ReplicatedUsing"}},
        {RepNotify, {}},
        {RepSkip, {}},
    };
    for (const Case& Each : Cases)
    {
        // Door is a class owner, so the RepSkip row gives no NotReplicated here.
        EXPECT_EQ(PropertySpecifiers(Door, Each.Flags), Each.Expected) << std::hex << Each.Flags;
    }
}

TEST_F(ContextHelpersSpecifiers, NotReplicatedOnlyOutsideClasses)
{
    using namespace PropertyFlags;
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    // For a struct owner RepSkip gives NotReplicated, placed after the edit and Blueprint names.
    EXPECT_EQ(PropertySpecifiers(Stats, RepSkip), Names{L"NotReplicated"});
    EXPECT_EQ(PropertySpecifiers(Stats, RepSkip | Edit | BlueprintVisible),
              (Names{L"EditAnywhere", L"BlueprintReadWrite", L"NotReplicated"}));
    // The same flag on the class owner Door gives nothing.
    EXPECT_EQ(PropertySpecifiers(Door, RepSkip), Names{});
    StandIn::FunctionRef Open = Door.Function(L"Open");
    // A parameter's owner is its function, which counts as outside a class.
    StandIn::PropertyRef Parameter = Open.Param(EPropertyKind::Bool, L"bFast").Flags(RepSkip);
    EXPECT_EQ(Named(ContextHelpers::GetPropertySpecifiers(*Parameter.Get(), *Open.Get())),
              (Names{L"NotReplicated"}))
        << "a function is no class";
}

TEST_F(ContextHelpersSpecifiers, ConstructionScriptComponentsBecomeVisibleAndReadOnly)
{
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Sound = Build.NativeClass(L"SoundBase", Build.Object(), L"Engine");
    // Adds three construction-script nodes to Door: Frame, Leaf attached under Frame, and Chime,
    // whose class is not a component.
    Door.Component(L"Frame", Mesh).Component(L"Leaf", Mesh, L"Frame").Component(L"Chime", Sound);
    // A fill asks its manager, which reads the script's nodes once by name: the same answers.
    ConversionContextManager Manager;
    // Clear readies the manager, creating its native header lookup, before it is passed in below.
    Manager.Clear();
    // Adds an Object property of Type with these flags, computes its specifiers without and with
    // the manager, expects both to match, and returns the list computed without it.
    const auto Specifiers = [&](const wchar_t* Name, const StandIn::ClassRef& Type, uint64_t Flags) {
        StandIn::PropertyRef Property = Door.Property(EPropertyKind::Object, Name).Of(Type).Flags(Flags);
        const std::vector<std::wstring> Alone =
            Named(ContextHelpers::GetPropertySpecifiers(*Property.Get(), *Door.Get()));
        EXPECT_EQ(Named(ContextHelpers::GetPropertySpecifiers(*Property.Get(), *Door.Get(), &Manager)), Alone) << Name;
        return Alone;
    };

    using namespace PropertyFlags;
    // On a plain property these flags give EditAnywhere, BlueprintReadWrite and NonTransactional.
    // As a component variable, NonTransactional goes, and VisibleAnywhere with BlueprintReadOnly
    // follow EditAnywhere.
    EXPECT_EQ(Specifiers(L"Leaf", Mesh, NonTransactional | Edit | BlueprintVisible),
              (Names{L"EditAnywhere", L"VisibleAnywhere", L"BlueprintReadOnly"}));
    // Already read-only, Frame only gains VisibleAnywhere at the end of its list.
    EXPECT_EQ(Specifiers(L"Frame", Mesh, EditConst | BlueprintReadOnly | BlueprintVisible),
              (Names{L"BlueprintReadOnly", L"VisibleAnywhere"}));
    // No node of that name, no component class, or no Blueprint class: unchanged.
    EXPECT_EQ(Specifiers(L"Spare", Mesh, NonTransactional | BlueprintVisible),
              (Names{L"BlueprintReadWrite", L"NonTransactional"}));
    // Chime has a node, but its class is no component, so the list is unchanged.
    EXPECT_EQ(Specifiers(L"Chime", Sound, NonTransactional | BlueprintVisible),
              (Names{L"BlueprintReadWrite", L"NonTransactional"}));
    // A native owner is no Blueprint class, so a component-named object property keeps
    // BlueprintReadWrite.
    StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Build.Actor());
    StandIn::PropertyRef Native = NativeDoor.Property(EPropertyKind::Object, L"Leaf").Of(Mesh).Flags(BlueprintVisible);
    EXPECT_EQ(Named(ContextHelpers::GetPropertySpecifiers(*Native.Get(), *NativeDoor.Get())),
              (Names{L"BlueprintReadWrite"}));
}

TEST_F(ContextHelpersSpecifiers, PropertyTypeFieldByKind)
{
    StandIn::EnumRef Colors = Build.UserEnum(L"Colors").Entry(L"Red");
    StandIn::ClassRef Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine");
    StandIn::ClassRef Usable = Build.NativeInterface(L"Usable");
    StandIn::StructRef Stats = Build.UserStruct(L"S_Stats");
    // GetPropertyTypeField returns the field a property's type refers to, or null when the kind
    // refers to none.
    const auto TypeOf = [](const StandIn::PropertyRef& Property) {
        return ContextHelpers::GetPropertyTypeField(*Property.Get());
    };
    // Compares by Equals rather than by pointer, and treats a null field as no match.
    const auto Is = [](const std::shared_ptr<IQCW_UField>& Field, const auto& Ref) {
        return Field && Field->Equals(*Ref.Get());
    };

    // A byte property reports its enum only when it has one; Raw, with none, gives null.
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Byte, L"Color").Of(Colors)), Colors));
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Byte, L"Raw")));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Enum, L"Tint").Of(Colors)), Colors));
    // Class and soft class kinds report the class set by MetaClass; object, soft, weak, interface
    // and struct kinds report the type set by Of.
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Class, L"MeshClass").MetaClass(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::SoftClass, L"LazyClass").MetaClass(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Object, L"Mesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::SoftObject, L"LazyMesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::WeakObject, L"WeakMesh").Of(Mesh)), Mesh));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Interface, L"User").Of(Usable)), Usable));
    EXPECT_TRUE(Is(TypeOf(Door.Property(EPropertyKind::Struct, L"Stats").Of(Stats)), Stats));
    // Float gives null, and so does an Array property built without a type.
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Float, L"Health")));
    EXPECT_FALSE(TypeOf(Door.Property(EPropertyKind::Array, L"Stats List")));
}
