// The default subobject each component of a Blueprint becomes, named once before any code is emitted: apart from what
// the code of the native class it derives from (or, in a merge, the class it merges into) and of that class's parents
// in the project creates.
#include "BlueprintFixture.h"

#include "Contexts/SubobjectNames.h"
#include "Parsing/NativeClassModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;

namespace
{
class SubobjectNameTest : public BlueprintFixture
{
protected:
    StandIn::ClassRef Arrow = Build.NativeClass(L"ArrowComponent", Build.SceneComponent(), L"Engine")
                                  .Meta(L"IncludePath", L"Components/ArrowComponent.h");
};

// One shape of the native code: what the door's header body and source hold, what its parent's source holds, the
// component the Blueprint adds, and how the run names it: unchanged, or apart (with the class, file and line it met).
struct FNameRow
{
    const char* Name;
    std::string DoorBody;
    std::string DoorSource;
    std::string BaseSource;
    std::wstring Component;
    bool bMerged;
    // The class and file of the subobject the component is named apart from, and its line; none when it keeps its name.
    std::wstring Class = {};
    std::string File = {};
    int32_t Line = 0;
};

std::string DoorMaking(const std::string& Line)
{
    return "#include \"Door.h\"\n#include \"Components/ArrowComponent.h\"\n\nADoor::ADoor()\n{\n\t" + Line + "\n}\n";
}

const std::string HingeArrow = "HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));";
const std::string Declared = "public:\n\tADoor();\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n";
const std::string BaseMaking = "#include \"BaseDoor.h\"\n\nABaseDoor::ABaseDoor()\n{\n\tBaseArrow = "
                               "CreateDefaultSubobject<UArrowComponent>(TEXT(\"arrow\"));\n}\n";

const std::vector<FNameRow> NameRows{
    {"AnotherMemberMadeAsTheSubobject", Declared, DoorMaking(HingeArrow), "", L"Arrow", true, L"ADoor",
     "Source/Game/Private/Door.cpp", 6},
    {"TheInitializersFormInAnotherCase", Declared,
     DoorMaking("HingeArrow = ObjectInitializer.CreateDefaultSubobject<UArrowComponent>(this, TEXT(\"arrow\"));"), "",
     L"Arrow", true, L"ADoor", "Source/Game/Private/Door.cpp", 6},
    {"AConstructorTheHeaderDefines",
     "public:\n\tADoor()\n\t{\n\t\t" + HingeArrow + "\n\t}\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> HingeArrow;\n",
     "#include \"Door.h\"\n", "", L"Arrow", true, L"ADoor", "Source/Game/Public/Door.h", 11},
    {"AFunctionTheConstructorCalls", Declared + "\tvoid CreateHinge();\n",
     "#include \"Door.h\"\n\nADoor::ADoor()\n{\n\tCreateHinge();\n}\n\nvoid ADoor::CreateHinge()\n{\n\t" + HingeArrow +
         "\n}\n",
     "", L"Arrow", true, L"ADoor", "Source/Game/Private/Door.cpp", 10},
    {"ALetterBeyondAsciiInAnotherCase", Declared,
     DoorMaking("HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"T\xc3\x9cR\"));"), "", L"T\u00fcr", true,
     L"ADoor", "Source/Game/Private/Door.cpp", 6},
    {"ANameTheClassDoesNotUse", Declared,
     DoorMaking("HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Hinge\"));"), "", L"Arrow", true},
    // A class converted anew keeps its components apart from what its parents in the project create: the door it
    // derives from and the door's own parent.
    {"AParentsSubobject", Declared, DoorMaking(HingeArrow), "", L"Arrow", false, L"ADoor",
     "Source/Game/Private/Door.cpp", 6},
    {"AGrandparentsSubobject", Declared,
     DoorMaking("HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Hinge\"));"), BaseMaking, L"Arrow", false,
     L"ABaseDoor", "Source/Game/Private/BaseDoor.cpp", 5},
    {"AParentsSubobjectBeyondAscii", Declared,
     DoorMaking("HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"T\xc3\x9cR\"));"), "", L"T\u00fcr", false,
     L"ADoor", "Source/Game/Private/Door.cpp", 6},
    {"ANameThatDiffersBeyondCase", Declared,
     DoorMaking("HingeArrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"TUR\"));"), "", L"T\u00fcr", false},
};

class SubobjectNameRowTest : public SubobjectNameTest, public testing::WithParamInterface<FNameRow>
{
};

void PrintTo(const FNameRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

TEST_P(SubobjectNameRowTest, AComponentIsNamedApartFromWhatTheNativeCodeAboveItCreatesOnce)
{
    const FNameRow& Row = GetParam();
    StandIn::ClassRef BaseDoor =
        NativeClassWithHeader(L"BaseDoor", Build.Actor(),
                              "public:\n\tABaseDoor();\n\tUPROPERTY()\n\tTObjectPtr<UArrowComponent> "
                              "BaseArrow;\n");
    Write("Source/Game/Private/BaseDoor.cpp", Row.BaseSource.empty() ? "#include \"BaseDoor.h\"\n" : Row.BaseSource);
    StandIn::ClassRef Door = NativeClassWithHeader(L"Door", BaseDoor, Row.DoorBody);
    Write("Source/Game/Private/Door.cpp", Row.DoorSource);
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    Blueprint.Component(Row.Component, Arrow);
    Converts(L"ABP_Door", Row.bMerged ? L"ADoor" : L"ANewDoor");

    BlueprintConversionContext& Context = Fill(Blueprint);
    NameSubobjects(Context, *Manager.GetNativeClasses(), Row.bMerged);
    // Named once: asking again changes nothing.
    NameSubobjects(Context, *Manager.GetNativeClasses(), Row.bMerged);

    ASSERT_EQ(Context.Components.Num(), 1);
    const ComponentConversionContext& Component = Context.Components[0];
    if (Row.Class.empty())
    {
        EXPECT_EQ(Component.SubobjectName.GetData(), Row.Component);
        EXPECT_TRUE(Manager.Renames.empty());
        return;
    }
    ASSERT_EQ(Manager.Renames.size(), 1u);
    const FRenameRecord& Rename = Manager.Renames[0];
    EXPECT_EQ(Rename.PreviousName, Row.Component);
    EXPECT_TRUE(Rename.NewName.starts_with(Row.Component + L"_DUPLICATE_")) << WideToUtf8(Rename.NewName);
    EXPECT_EQ(Component.SubobjectName.GetData(), Rename.NewName);
    EXPECT_EQ(Rename.OwnerTypeName, Context.TypeName.GetData());
    EXPECT_EQ(Rename.NativeClassName, Row.Class);
    EXPECT_EQ(Rename.NativeHeaderPath, ProjectPath(Row.File));
    EXPECT_EQ(Rename.NativePosition, Row.Line);
}

INSTANTIATE_TEST_SUITE_P(Code, SubobjectNameRowTest, testing::ValuesIn(NameRows),
                         [](const testing::TestParamInfo<FNameRow>& Info) { return std::string(Info.param.Name); });

TEST_F(SubobjectNameTest, AMergedComponentTheClassDeclaresAlreadyKeepsItsNameAndTheEnginesClassesAreNotRead)
{
    // An earlier merge gave the door its Arrow, which its constructor creates: the Blueprint's Arrow is that member,
    // and is not created again. The engine's actor is read for nothing: its code is not the project's.
    StandIn::ClassRef Door = NativeClassWithHeader(
        L"Door", Build.Actor(),
        "public:\n\tADoor();\n\tUPROPERTY(meta = (QUORIFIED))\n\tTObjectPtr<UArrowComponent> Arrow;\n");
    Write("Source/Game/Private/Door.cpp",
          DoorMaking("Arrow = CreateDefaultSubobject<UArrowComponent>(TEXT(\"Arrow\"));"));
    StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_Door", Door);
    Blueprint.Component(L"Arrow", Arrow);
    Converts(L"ABP_Door", L"ADoor");

    BlueprintConversionContext& Context = Fill(Blueprint);
    NameSubobjects(Context, *Manager.GetNativeClasses(), true);

    EXPECT_EQ(Context.Components[0].SubobjectName.GetData(), std::wstring(L"Arrow"));
    EXPECT_TRUE(Manager.Renames.empty());
}
} // namespace
