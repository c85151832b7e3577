// The one enumerator remap that pin defaults, select-node pins, value texts and recorded values use, on the stand-in
// editor's enums: a user-defined enum and the native enum of the same values that replaced it.
#include "Foundation/EnumeratorRemap.h"

#include "Host/QCW_Objects.h"
#include "Support/ProjectFixture.h"

#include <string>
#include <vector>

using namespace Quorify;

namespace
{
class EnumeratorRemapTest : public ProjectFixture
{
protected:
    EnumeratorRemapTest()
    {
        // As the editor makes them: generated names, authored names the user typed. One authored name is another
        // enumerator's name; the native enum lacks value 7.
        Colors.Entry(L"NewEnumerator0", L"Bright Red")
            .Entry(L"NewEnumerator1", L"Green")
            .Entry(L"NewEnumerator2", 5, L"NewEnumerator0")
            .Entry(L"NewEnumerator3", 7, L"Purple");
        // As a run generates it: names made from the authored names, and an explicit MAX of the hidden one's value.
        EColor.Entry(L"BrightRed", 0).Entry(L"Green", 1).Entry(L"NewEnumerator0", 5).Entry(L"MAX", 8);
    }

    StandIn::EnumRef Colors = Build.UserEnum(L"Colors");
    StandIn::EnumRef EColor = Build.NativeEnum(L"EColor");
};
} // namespace

TEST_F(EnumeratorRemapTest, MapsByValueFromANameElseAnAuthoredName)
{
    struct FCase
    {
        std::wstring Text;
        std::wstring Expected;
        const char* Why;
    };
    const std::vector<FCase> Cases{
        {L"NewEnumerator1", L"Green", "by name"},
        {L"Colors::NewEnumerator1", L"Green", "by the full name the host accepts"},
        {L"Bright Red", L"BrightRed", "by authored name"},
        {L"Green", L"Green", "an authored name the native enum spells alike"},
        {L"NewEnumerator0", L"BrightRed", "a name wins over another enumerator's authored name"},
        {L"NewEnumerator3", L"", "a value the native enum lacks, by name"},
        {L"Purple", L"", "a value the native enum lacks, by authored name"},
        {L"Violet", L"", "an unknown text"},
        {L"", L"", "an empty text"},
        {L"Colors_MAX", L"MAX", "the hidden MAX maps to the native MAX by value"},
        {L"MAX", L"", "no enumerator of the user enum is called MAX"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(RemapEnumerator(*Colors.Get(), *EColor.Get(), Case.Text), Case.Expected) << Case.Why;
    }
}
