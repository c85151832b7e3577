// The property a recorded value goes to is the first member of the record's name, own ones before the super class's,
// that is neither deprecated nor holds an instanced reference; names compare exactly.
#include "Utilities/UtilitiesFixture.h"

#include "TextConversion.h"
#include "ValuePass/UObjectUtilities.h"

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class PropertyToApplyTest : public UtilitiesFixture
{
};
} // namespace

TEST_F(PropertyToApplyTest, TheRecordsPropertyIsTheFirstMemberOfItsExactNameThatTakesAValue)
{
    StandIn::ClassRef Base = Build.NativeClass(L"DoorBase", Build.Actor());
    Base.Property(EPropertyKind::Float, L"Speed");
    Base.Property(EPropertyKind::Object, L"Mesh").Of(Build.SceneComponent());
    Base.Property(EPropertyKind::Float, L"Weight");
    StandIn::ClassRef Door = Build.NativeClass(L"Door", Base);
    Door.Property(EPropertyKind::Float, L"Health");
    Door.Property(EPropertyKind::Object, L"Mesh").Of(Build.SceneComponent()).Flags(PropertyFlags::InstancedReference);
    Door.Property(EPropertyKind::Float, L"Weight").Flags(PropertyFlags::Deprecated);
    Door.Property(EPropertyKind::Object, L"Frame")
        .Of(Build.SceneComponent())
        .Flags(PropertyFlags::ContainsInstancedReference);

    struct Row
    {
        const wchar_t* Name;
        // "<owner>.<name>" of the member the value goes to, or "".
        const wchar_t* Expected;
    };
    const Row Rows[] = {
        {L"Health", L"Door.Health"},
        {L"health", L""},
        {L"Speed", L"DoorBase.Speed"},
        {L"Mesh", L"DoorBase.Mesh"},
        {L"Weight", L"DoorBase.Weight"},
        {L"Frame", L""},
        {L"Missing", L""},
    };
    for (const Row& Each : Rows)
    {
        FPropertyRecord Record;
        Record.PropertyName = QRFY_FString(Each.Name);
        const std::shared_ptr<IQCW_FProperty> Found =
            UObjectUtilities::FindPropertyToApply(Door.Get(), Record, nullptr);
        const std::shared_ptr<IQCW_UStruct> Owner = Found ? Found->GetOwnerStruct() : nullptr;
        EXPECT_EQ(Found ? Owner->GetName() + L"." + Found->GetName() : L"", Each.Expected) << WideToUtf8(Each.Name);
    }
}
