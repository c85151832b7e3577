/*
 * Tests how ConversionContextManager fills an EnumConversionContext from a user-defined enum built
 * on the project fixture. The type name comes from the manager's quorified-name table under "E"
 * plus the enum's name. Each enumerator gets a C++ name, a value, an escaped display text and a
 * tool tip, and an implicit "<Enum>_MAX" entry follows them. The fixture's Fill registers the name
 * and then asks the manager for the context, and Entries flattens the values into rows that
 * compare as a whole. The last test builds a context by hand to show what is already filled when
 * the name lookup fails.
 */
#include "Support/ErrorMessage.h"
#include "Support/ProjectFixture.h"

#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;

namespace
{
// Each test gets a fresh Manager, so names registered in one test never reach another.
class EnumConversionContextTest : public ProjectFixture
{
protected:
    // Fills the context of a user-defined enum whose type name the manager knows as "E<Name>".
    EnumConversionContext& Fill(const StandIn::EnumRef& Enum)
    {
        // The name has to be registered before the fill, because the fill looks "E<Name>" up and
        // fails without an entry, as the last test shows. Mapping the name to itself keeps
        // TypeName equal to "E<Name>".
        Manager.AddQuorifiedTypeName(QRFY_FString(L"E" + Enum.Record()->Name),
                                     QRFY_FString(L"E" + Enum.Record()->Name));
        return Manager.FillContextForEnum(*std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Enum.Get()), false);
    }

    // The five compared fields of one enumerator value. The defaulted == compares them member by
    // member, so a single EXPECT_EQ checks whole lists.
    struct Entry
    {
        std::wstring EnumName;
        std::wstring QuorifiedEnumName;
        int64_t Value;
        std::wstring EnumDisplayText;
        std::wstring EnumToolTip;

        bool operator==(const Entry&) const = default;
    };
    // Copies the values in the context's own order, so the expectations also check that order,
    // including where the MAX entry sits.
    static std::vector<Entry> Entries(const EnumConversionContext& Context)
    {
        std::vector<Entry> Out;
        for (const EnumValueInfo& Value : Context.Values)
        {
            Out.push_back(
                {Value.EnumName, Value.QuorifiedEnumName, Value.Value, Value.EnumDisplayText, Value.EnumToolTip});
        }
        return Out;
    }

    ConversionContextManager Manager;
};
} // namespace

// Traced through the expectations: NewEnumerator1 has the explicit value 5, the next enumerator
// follows with 6, and MAX is 7, one past the last. C++ names drop spaces from the display text
// ("Red Fire" gives "RedFire"), and a leading digit gets "_" ("2 Players" gives "_2Players"). An
// entry without display text uses its enumerator name. Every metadata pair, the per-enumerator
// tool tip included, is also kept as Key="Value" in the order it was given.
TEST_F(EnumConversionContextTest, FillsEnumeratorsValuesTextsAndToolTips)
{
    StandIn::EnumRef Colors = Build.UserEnum(L"Colors")
                                  .Entry(L"NewEnumerator0", L"Red Fire")
                                  .Entry(L"NewEnumerator1", 5, L"2 Players")
                                  .Entry(L"NewEnumerator2")
                                  .Meta(L"NewEnumerator0.ToolTip", L"Hot")
                                  .Meta(L"ToolTip", L"Paint colours")
                                  .EnumFlag(true);
    const EnumConversionContext& Context = Fill(Colors);

    EXPECT_EQ(Context.TypeName, L"EColors");
    EXPECT_EQ(Entries(Context), (std::vector<Entry>{
                                    {L"NewEnumerator0", L"RedFire", 0, L"Red Fire", L"Hot"},
                                    {L"NewEnumerator1", L"_2Players", 5, L"2 Players", L""},
                                    {L"NewEnumerator2", L"NewEnumerator2", 6, L"NewEnumerator2", L""},
                                    {L"Colors_MAX", L"MAX", 7, L"MAX", L""},
                                }));
    EXPECT_TRUE(Context.EnumFlag);
    EXPECT_EQ(Context.ToolTip, L"Paint colours");
    EXPECT_EQ(Context.MetaSpecifiers.ToStdVector(),
              (std::vector<std::wstring>{L"NewEnumerator0.ToolTip=\"Hot\"", L"ToolTip=\"Paint colours\""}));
    EXPECT_TRUE(Context.Enum == Colors.Get());
    // The enumerator names are worked out without being added to the global unique-name cache.
    EXPECT_TRUE(GUniqueNameCache.empty()) << "enumerator names are not registered";
}

// Traced: a quote becomes \", a backslash is doubled ("C:\Doors" is shown as "C:\\Doors"), and a
// carriage return is written as the two characters \r. The C++ names keep letters only, giving
// "SayHi" and "CDoors".
TEST_F(EnumConversionContextTest, DisplayTextsAndToolTipsCannotEndTheirStringLiteral)
{
    // Both are written between double quotes in the generated enum: they come escaped, line feeds removed; the C++
    // name is made from the text as the user typed it.
    const EnumConversionContext& Context = Fill(Build.UserEnum(L"Quotes")
                                                    .Entry(L"NewEnumerator0", L"Say \"Hi\")")
                                                    .Entry(L"NewEnumerator1", L"C:\\Doors")
                                                    .Meta(L"NewEnumerator0.ToolTip", L"Line one\r\nsays \"two\""));
    EXPECT_EQ(Entries(Context), (std::vector<Entry>{
                                    {L"NewEnumerator0", L"SayHi", 0, L"Say \\\"Hi\\\")",
                                     L"Line one\\rsays \\\"two\\\""},
                                    {L"NewEnumerator1", L"CDoors", 1, L"C:\\\\Doors", L""},
                                    {L"Quotes_MAX", L"MAX", 2, L"MAX", L""},
                                }));
}

// Without EnumFlag or ToolTip metadata, those two fields stay false and empty.
TEST_F(EnumConversionContextTest, EnumeratorNamesLoseTheEnumQualifierOnly)
{
    // A plain enum's enumerators come without the enum's name.
    const EnumConversionContext& Plain = Fill(Build.UserEnum(L"Plain").CppForm(0).Entry(L"First"));
    EXPECT_EQ(Plain.Values[0].EnumName, L"First");
    EXPECT_EQ(Plain.Values[1].EnumName, L"Plain_MAX");
    EXPECT_FALSE(Plain.EnumFlag);
    EXPECT_TRUE(Plain.ToolTip.empty());

    // Only the implicit maximum: one "MAX" entry.
    const EnumConversionContext& Empty = Fill(Build.UserEnum(L"Nothing"));
    // With no enumerators the MAX entry has the value 0, because there is no earlier value to
    // follow.
    ASSERT_EQ(Empty.Values.Num(), 1);
    EXPECT_EQ(Empty.Values[0].QuorifiedEnumName, L"MAX");
    EXPECT_EQ(Empty.Values[0].EnumDisplayText, L"MAX");
    EXPECT_EQ(Empty.Values[0].Value, 0);
}

// "Green" is registered first. "Gr een" cleans to the same identifier and, registered second, gets
// "Green_DUPLICATE_0". The fill then takes each display text's cached identifier instead of
// computing it again, so the entry named "Gr een" carries the suffix even though it comes first in
// the enum.
TEST_F(EnumConversionContextTest, RegisteredNamesStillAnswerFromTheCache)
{
    // Registered earlier in the pass (as a member name, say): the cached identifier is used.
    ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString(L"Green"), false, nullptr, 0);
    ContextHelpers::EnsureUniqueCppIdentifier(QRFY_FString(L"Gr een"), false, nullptr, 0);
    const EnumConversionContext& Context = Fill(Build.UserEnum(L"Shades").Entry(L"A", L"Gr een").Entry(L"B", L"Green"));
    EXPECT_EQ(Context.Values[0].QuorifiedEnumName, L"Green_DUPLICATE_0");
    EXPECT_EQ(Context.Values[1].QuorifiedEnumName, L"Green");
}

// ESide is registered with an empty quorified name. FillFromEnum has already copied the metadata
// when it raises the error, but TypeName, Values and Enum are still unset.
TEST_F(EnumConversionContextTest, AnEmptyTypeNameFailsAfterTheMetadata)
{
    StandIn::EnumRef Side = Build.UserEnum(L"Side").Entry(L"Left").Meta(L"BlueprintType", L"true");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"ESide"), QRFY_FString());
    EnumConversionContext Context;
    // FillFromEnum is called directly here, so the Manager pointer that the name lookup goes
    // through has to be set by hand.
    Context.Manager = &Manager;
    const auto Enum = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Side.Get());
    EXPECT_EQ(ErrorMessageOf<EnumConversionContextException>([&] { Context.FillFromEnum(*Enum); }),
              L"Received empty Quorified type name for Enum class, Side");
    EXPECT_EQ(Context.MetaSpecifiers.ToStdVector(), std::vector<std::wstring>{L"BlueprintType=\"true\""});
    EXPECT_TRUE(Context.TypeName.empty());
    EXPECT_EQ(Context.Values.Num(), 0);
    EXPECT_EQ(Context.Enum, nullptr);

    // Without an entry the name lookup's own error passes through.
    EnumConversionContext Unknown;
    Unknown.Manager = &Manager;
    // "EOther" was never registered, so the error is the manager's own
    // ConversionContextManagerException, passed through unwrapped.
    const auto Other = std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Build.UserEnum(L"Other").Get());
    EXPECT_EQ(ErrorMessageOf<ConversionContextManagerException>([&] { Unknown.FillFromEnum(*Other); }),
              L"Could not find quorified type name for EOther");
}
