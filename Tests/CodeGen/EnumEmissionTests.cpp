/*
 * Checks the text that CodeBuilder::Enum writes for one enum: the UENUM line with its metadata,
 * the enum class body with values, UMETA display names and tooltips, and which module path the
 * builder keeps. Helpers build the same door-state enum each time, and EnumText runs a fresh
 * builder over it and reads back the emitted code by the enum's name. Two tests change Settings()
 * first (the tooltip comment style, the tag), and the expected text depends on those settings.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
// Fills an EnumValueInfo from its short name, C++ name, number, display name and tooltip. The
// tooltip defaults to empty, and the expected texts show no comment above an enumerator without
// one (Open, MAX).
EnumValueInfo Value(const wchar_t* ShortName, const wchar_t* CppName, int64_t Number, const wchar_t* DisplayName,
                    const wchar_t* ToolTip = L"")
{
    EnumValueInfo Info;
    Info.EnumName = ShortName;
    Info.QuorifiedEnumName = CppName;
    Info.Value = Number;
    Info.EnumDisplayText = DisplayName;
    Info.EnumToolTip = ToolTip;
    return Info;
}

CodeBuilder::EnumArgs DoorStateEnum()
{
    CodeBuilder::EnumArgs Args;
    Args.Name = QRFY_FString(L"EDoorState");
    Args.ModulePath = QRFY_FString(L"/Project/Source/Game/Game.Build.cs");
    Args.Tooltip = QRFY_FString(L"How far the door is open");
    // The metadata repeats the tooltips given in Tooltip and in the values, so the tests can see
    // which entries the emitter removes and which (DisplayName) it keeps.
    Args.Metadata = Strings({L"BlueprintType", L"ToolTip=\"How far the door is open\"", L"newenumerator0.ToolTip=\"Shut\"",
                             L"DisplayName=\"Door State\""});
    Args.Values.Add(Value(L"NewEnumerator0", L"Closed", 0, L"Closed", L"Shut"));
    // The display name already carries backslash-escaped quotes, and the expected UMETA shows it
    // unchanged, not escaped a second time.
    Args.Values.Add(Value(L"NewEnumerator1", L"Open", 1, L"Wide \\\"open\\\""));
    // 4294967298 is 2^32 + 2, so the expected MAX = 2 is its low 32 bits.
    Args.Values.Add(Value(L"EDoorState_MAX", L"MAX", 4294967298, L"MAX"));
    return Args;
}

std::wstring EnumText(const CodeBuilder::EnumArgs& Args)
{
    CodeBuilder Builder;
    Builder.Enum(Args);
    // Each call uses a new builder, so exactly one type must have been emitted before the code is
    // looked up by the enum's name.
    EXPECT_EQ(Builder.EmissionOrder.Num(), 1);
    return Builder.EmittedTypes[Args.Name].GetCode().GetData();
}
} // namespace

TEST(EnumEmission, EnumeratorsWithValuesDisplayNamesAndTooltipComments)
{
    // The enum's own tooltip, BlueprintType and per-enumerator entries (matched by short name, ignoring case) stay
    // out of the UENUM line; 64-bit values are written as 32-bit numbers.
    EXPECT_EQ(EnumText(DoorStateEnum()),
              L"/* How far the door is open */\n"
              L"UENUM(BlueprintType, meta = (DisplayName=\"Door State\", QUORIFIED))\n"
              L"enum class EDoorState : uint8\n{\n"
              L"\t/* Shut */\n"
              L"\tClosed = 0 UMETA(DisplayName = \"Closed\"),\n"
              L"\tOpen = 1 UMETA(DisplayName = \"Wide \\\"open\\\"\"),\n"
              L"\tMAX = 2 UMETA(DisplayName = \"MAX\")\n"
              L"};");
}

TEST(EnumEmission, WithTooltipsAsMetadataTheyStayInTheMetaAndUMeta)
{
    // Style 0 makes the expected text keep the enum tooltip inside meta and the enumerator tooltip
    // as a UMETA ToolTip, with no comments written.
    Settings().SetToolTipCommentStyle(0);
    EXPECT_EQ(EnumText(DoorStateEnum()),
              L"UENUM(BlueprintType, meta = (ToolTip=\"How far the door is open\", DisplayName=\"Door State\", "
              L"QUORIFIED))\n"
              L"enum class EDoorState : uint8\n{\n"
              L"\tClosed = 0 UMETA(DisplayName = \"Closed\", ToolTip = \"Shut\"),\n"
              L"\tOpen = 1 UMETA(DisplayName = \"Wide \\\"open\\\"\"),\n"
              L"\tMAX = 2 UMETA(DisplayName = \"MAX\")\n"
              L"};");
}

TEST(EnumEmission, AnEnumWithoutEnumeratorsOrTagKeepsItsBraces)
{
    // With an empty tag the UENUM has no meta section, yet BlueprintType is still written although
    // Metadata is empty.
    Settings().SetQuorifiedTag(L"");
    CodeBuilder::EnumArgs Args;
    Args.Name = QRFY_FString(L"EEmpty");
    CodeBuilder Builder;
    Builder.Enum(Args);
    const CodeBuilder::EmittedType& Type = Builder.EmittedTypes[Args.Name];
    EXPECT_EQ(Type.Declaration.GetData(), L"UENUM(BlueprintType)\nenum class EEmpty : uint8\n{\n\n};");
    // The declaration keeps an empty line between the braces and GetCode drops it, so both texts
    // are checked.
    EXPECT_EQ(Type.GetCode().GetData(), L"UENUM(BlueprintType)\nenum class EEmpty : uint8\n{\n};");
}

TEST(EnumEmission, TheFirstTypeWithAModulePathGivesTheBuilderItsModule)
{
    CodeBuilder Builder;
    CodeBuilder::EnumArgs First = DoorStateEnum();
    First.ModulePath = QRFY_FString();
    CodeBuilder::EnumArgs Second = DoorStateEnum();
    Second.Name = QRFY_FString(L"EOther");
    CodeBuilder::EnumArgs Third = DoorStateEnum();
    Third.Name = QRFY_FString(L"EThird");
    Third.ModulePath = QRFY_FString(L"/Elsewhere/Other.Build.cs");
    Builder.Enum(First);
    Builder.Enum(Second);
    Builder.Enum(Third);
    // The first enum has no path and the third a different one. The builder keeps the second's,
    // the first nonempty path, and a later path does not replace it.
    EXPECT_EQ(Builder.ModulePath.GetData(), L"/Project/Source/Game/Game.Build.cs");
}
