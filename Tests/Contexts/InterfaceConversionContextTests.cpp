/*
 * Checks how the manager fills an interface's conversion context. The type name comes from the
 * Converts mapping and the tooltip from the class's metadata. Only the interface's own non-native
 * functions are listed. Functions whose names clash with a parent's or a native header's
 * declaration are renamed once and recorded in Manager.Renames.
 */
#include "BlueprintFixture.h"

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class InterfaceConversionContextTest : public BlueprintFixture
{
protected:
    InterfaceConversionContext& Fill(const StandIn::ClassRef& Interface)
    {
        // The second argument is always false in these tests.
        return Manager.FillContextForInterface(*Interface.Get(), false);
    }
};
} // namespace

TEST_F(InterfaceConversionContextTest, FillsNameToolTipAndTheInterfacesOwnFunctions)
{
    StandIn::ClassRef Usable = Build.BlueprintInterface(L"BPI_Usable_C").Meta(L"Tooltip", L"Things to use");
    Converts(L"UBPI_Usable", L"UUsable");
    Usable.Function(L"Use").Param(EPropertyKind::Float, L"Strength");
    Usable.Function(L"Native").Flags(FunctionFlags::Native);
    Usable.Function(L"Drop");

    const InterfaceConversionContext& Context = Fill(Usable);

    EXPECT_EQ(Context.TypeName, L"UUsable");
    EXPECT_EQ(Context.ToolTip, L"Things to use");
    EXPECT_EQ(FunctionsOf(Context), (Texts{L"Use:1", L"Drop:1"})) << "native functions are left out";
    EXPECT_EQ(Context.Functions[0].Parameters.Num(), 1);
    EXPECT_TRUE(Context.Class == Usable.Get());
    // No function clashes, so nothing is recorded as renamed.
    EXPECT_TRUE(Manager.Renames.empty());
}

TEST_F(InterfaceConversionContextTest, FunctionsClashingWithAParentOrANativeDeclarationAreRenamedOnce)
{
    StandIn::ClassRef Native =
        NativeClassWithHeader(L"Interactable", Build.InterfaceBase(), "public:\n\tvoid Interact();\n\tvoid Poke();\n")
            .Flags(ClassFlags::Interface);
    Native.Function(L"Interact");
    StandIn::ClassRef Base = Build.BlueprintClass(L"BPI_Base_C", Native).Flags(ClassFlags::Interface);
    Base.Function(L"Use");
    StandIn::ClassRef Child = Build.BlueprintClass(L"BPI_Child_C", Base).Flags(ClassFlags::Interface);
    // Interact and Poke clash with the native header, Use with the Blueprint parent, and Stay with
    // nothing.
    for (const wchar_t* Name : {L"Interact", L"Use", L"Poke", L"Stay"})
    {
        Child.Function(Name);
    }
    Converts(L"UBPI_Child", L"UChild");

    const InterfaceConversionContext& Context = Fill(Child);

    // The _DUPLICATE_ counter runs across the whole interface in declaration order (0, 1, 2),
    // while Stay keeps its name.
    EXPECT_EQ(FunctionsOf(Context),
              (Texts{L"Interact_DUPLICATE_0:1", L"Use_DUPLICATE_1:1", L"Poke_DUPLICATE_2:1", L"Stay:1"}));
    const std::wstring Header = HeaderPathOf(L"Interactable");
    // Native clashes record the native type, its header path and a number; Use, which clashes only
    // with the Blueprint parent, has empty fields and -1.
    EXPECT_EQ(Renames(), (Texts{L"Interact->Interact_DUPLICATE_0|UChild|UInteractable|" + Header + L"|9",
                                L"Use->Use_DUPLICATE_1|UChild|||-1",
                                L"Poke->Poke_DUPLICATE_2|UChild|UInteractable|" + Header + L"|10"}));
}
