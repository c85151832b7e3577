/*
 * Checks ContextHelpers::RemapPropertyValueText, which rewrites value text written with a
 * user-defined enum's entry names into the names of the native enum the property now uses,
 * matching entries by value. Container texts have their outer parentheses stripped, their
 * top-level segments remapped one by one, and are re-joined as "(a,b)". Map pairs remap the key
 * with ValueEnum and the value with MapEnum. GetPropertyEnum and the splitting helpers
 * SplitTopLevelSegments, StripOuterParentheses and SplitPair are checked alongside.
 */
#include "Contexts/ContextHelpers.h"
#include "Contexts/PropertyValueText.h"

#include "DefaultValueTestSupport.h"

#include "Host/QCW_Objects.h"

using namespace Quorify;
using DefaultValueTests::Texts;
using StandIn::EPropertyKind;

namespace
{
class PropertyValueText : public ProjectFixture
{
protected:
    PropertyValueText()
    {
        // The user-defined enums values were written with, and the native ones that replaced them.
        UserColors.Entry(L"NewEnumerator0").Entry(L"NewEnumerator1").Entry(L"NewEnumerator2", 5);
        Colors.Entry(L"Red").Entry(L"Green").Entry(L"Blue", 5);
        UserSizes.Entry(L"NewEnumerator0").Entry(L"NewEnumerator1");
        Sizes.Entry(L"Small").Entry(L"Large");
    }

    std::wstring Remap(const wchar_t* Text, const StandIn::PropertyRef& Property,
                       std::shared_ptr<const IQCW_UObject> ValueEnum, std::shared_ptr<const IQCW_UObject> MapEnum = {})
    {
        return ContextHelpers::RemapPropertyValueText(QRFY_FString(Text), Property.Get(), ValueEnum, MapEnum)
            .GetData();
    }

    StandIn::EnumRef UserColors = Build.UserEnum(L"Colors");
    StandIn::EnumRef Colors = Build.NativeEnum(L"EColor");
    StandIn::EnumRef UserSizes = Build.UserEnum(L"Sizes");
    StandIn::EnumRef Sizes = Build.NativeEnum(L"ESize");
    StandIn::ClassRef Owner = Build.BlueprintClass(L"BP_Palette_C", Build.Actor());
};
} // namespace

TEST_F(PropertyValueText, SingleEnumValues)
{
    StandIn::PropertyRef Color = Owner.Property(EPropertyKind::Byte, L"Color").Of(Colors);
    StandIn::PropertyRef EnumColor = Owner.Property(EPropertyKind::Enum, L"EnumColor").Of(Colors);
    EXPECT_EQ(Remap(L"NewEnumerator1", Color, UserColors.Get()), L"Green");
    // NewEnumerator2 has value 5, and Blue carries the same value in EColor.
    EXPECT_EQ(Remap(L"NewEnumerator2", EnumColor, UserColors.Get()), L"Blue") << "matched by value, not index";
    // Unknown names, enums that are not user-defined and missing enums leave the text alone.
    EXPECT_EQ(Remap(L"Purple", Color, UserColors.Get()), L"Purple");
    // ESize is native, not user-defined, so nothing is remapped.
    EXPECT_EQ(Remap(L"NewEnumerator1", Color, Sizes.Get()), L"NewEnumerator1");
    EXPECT_EQ(Remap(L"NewEnumerator1", Color, nullptr), L"NewEnumerator1");
    EXPECT_EQ(Remap(L"", Color, UserColors.Get()), L"");
    EXPECT_EQ(ContextHelpers::RemapPropertyValueText(QRFY_FString(L"NewEnumerator1"), nullptr, UserColors.Get(), {})
                  .GetData(),
              L"NewEnumerator1");
    // The value has no name in the property's enum.
    StandIn::PropertyRef Size = Owner.Property(EPropertyKind::Byte, L"Size").Of(Sizes);
    // Value 5 has no entry in ESize, so the text stays.
    EXPECT_EQ(Remap(L"NewEnumerator2", Size, UserColors.Get()), L"NewEnumerator2");
    // A plain byte is no enum value.
    EXPECT_EQ(Remap(L"NewEnumerator1", Owner.Property(EPropertyKind::Byte, L"Plain"), UserColors.Get()),
              L"NewEnumerator1");
}

TEST_F(PropertyValueText, ArraysAndSets)
{
    StandIn::PropertyRef Array = Owner.Property(EPropertyKind::Array, L"Colors");
    Array.Element(EPropertyKind::Byte).Of(Colors);
    StandIn::PropertyRef Set = Owner.Property(EPropertyKind::Set, L"ColorSet");
    Set.Element(EPropertyKind::Enum).Of(Colors);

    // Whitespace after commas is dropped when segments are re-joined.
    EXPECT_EQ(Remap(L"(NewEnumerator0, NewEnumerator1)", Array, UserColors.Get()), L"(Red,Green)");
    // Text without parentheses still comes out wrapped in them.
    EXPECT_EQ(Remap(L"NewEnumerator0,NewEnumerator2", Set, UserColors.Get()), L"(Red,Blue)");
    EXPECT_EQ(Remap(L"()", Array, UserColors.Get()), L"()");
    // Elements are remapped one by one: Purple stays while NewEnumerator1 becomes Green.
    EXPECT_EQ(Remap(L"(NewEnumerator1,Purple)", Array, UserColors.Get()), L"(Green,Purple)");
    // Elements of other kinds are only re-joined.
    StandIn::PropertyRef Names = Owner.Property(EPropertyKind::Array, L"Names");
    Names.Element(EPropertyKind::Str);
    // The comma inside quotes does not split; only the space outside the quotes is dropped.
    EXPECT_EQ(Remap(L"(\"a, b\", \"c\")", Names, UserColors.Get()), L"(\"a, b\",\"c\")");
}

TEST_F(PropertyValueText, MapsRemapKeysAndValuesWithTheirOwnEnums)
{
    StandIn::PropertyRef Map = Owner.Property(EPropertyKind::Map, L"SizeByColor");
    Map.Element(EPropertyKind::Byte).Of(Colors);
    Map.Value(EPropertyKind::Byte).Of(Sizes);

    // Each pair is split into key and value. (K3) has no top-level comma, so it passes through
    // unchanged.
    EXPECT_EQ(Remap(L"((NewEnumerator0,NewEnumerator1),(NewEnumerator2, NewEnumerator0),(K3))", Map,
                    UserColors.Get(), UserSizes.Get()),
              L"((Red,Large),(Blue,Small),(K3))");
    EXPECT_EQ(Remap(L"()", Map, UserColors.Get(), UserSizes.Get()), L"()");
    // Without a map-value enum the values stay.
    EXPECT_EQ(Remap(L"((NewEnumerator1,NewEnumerator1))", Map, UserColors.Get()), L"((Green,NewEnumerator1))");
}

TEST_F(PropertyValueText, PropertyEnum)
{
    // Only byte and enum properties with an enum attached yield it; a plain byte, an int or null
    // yield nullptr.
    EXPECT_EQ(GetPropertyEnum(Owner.Property(EPropertyKind::Byte, L"Plain").Get()), nullptr);
    EXPECT_TRUE(GetPropertyEnum(Owner.Property(EPropertyKind::Byte, L"Color").Of(Colors).Get()) == Colors.Get());
    EXPECT_TRUE(GetPropertyEnum(Owner.Property(EPropertyKind::Enum, L"EnumColor").Of(Colors).Get()) == Colors.Get());
    EXPECT_EQ(GetPropertyEnum(Owner.Property(EPropertyKind::Int, L"Count").Get()), nullptr);
    EXPECT_EQ(GetPropertyEnum(nullptr), nullptr);
}

TEST(PropertyValueTextSplitting, TopLevelSegments)
{
    using Segments = std::vector<std::wstring>;
    // Segments split at top-level commas outside quotes and are trimmed. An empty middle segment
    // is kept, a trailing empty one is dropped, and whitespace-only text yields none. A
    // backslashed quote does not close a quoted run.
    const std::vector<std::pair<std::wstring, Segments>> Cases{
        {L"a, ,b", {L"a", L"", L"b"}},
        {L"a,", {L"a"}},
        {L"", {}},
        {L" \t\r\n", {}},
        {L"\"x,y\" , (c,d)", {L"\"x,y\"", L"(c,d)"}},
        {L"\"a\\\",b\",c", {L"\"a\\\",b\"", L"c"}},
        // An escaped backslash escapes nothing: the quote after it closes the run.
        {L"\"a\\\\\",b", {L"\"a\\\\\"", L"b"}},
        {L"((1,2),3),4", {L"((1,2),3)", L"4"}},
        // After an unmatched ")" the depth is negative and commas no longer split.
        {L")a,b", {L")a,b"}},
    };
    for (const auto& [Text, Expected] : Cases)
    {
        EXPECT_EQ(Texts(SplitTopLevelSegments(QRFY_FString(Text))), Expected) << testing::PrintToString(Text);
    }
}

TEST(PropertyValueTextSplitting, OuterParenthesesAndPairs)
{
    const std::vector<std::pair<std::wstring, std::wstring>> Stripped{
        {L"(", L"("}, {L"()", L""}, {L"(a)(b)", L"a)(b"}, {L"a", L"a"}, {L"(a", L"(a"}, {L"", L""}};
    for (const auto& [Text, Expected] : Stripped)
    {
        EXPECT_EQ(StripOuterParentheses(QRFY_FString(Text)).GetData(), Expected) << testing::PrintToString(Text);
    }

    // SplitPair strips outer parentheses and takes the first two top-level segments, dropping any
    // more. With fewer than two, the whole input is the key and the value is empty, as in (x).
    const std::vector<std::pair<std::wstring, std::pair<std::wstring, std::wstring>>> Pairs{
        {L"(k,v,w)", {L"k", L"v"}},
        {L"(x)", {L"(x)", L""}},
        {L"(\"a,b\", (1,2))", {L"\"a,b\"", L"(1,2)"}},
        {L"k,v", {L"k", L"v"}},
    };
    for (const auto& [Text, Expected] : Pairs)
    {
        const auto [Key, Value] = SplitPair(QRFY_FString(Text));
        EXPECT_EQ(std::make_pair(Key.GetData(), Value.GetData()), Expected) << testing::PrintToString(Text);
    }
}
