// Whole runs over data tables whose row struct holds a converted enum or struct in containers and nested structs, or
// both in one table, over the member defaults of a struct that holds them, over the values of a state tree's
// property bags, over the values of data assets of a converted Blueprint class, and over a Blueprint's pin, variable
// and object values (also of a child Blueprint converted with it, and of objects placed in levels that are not open
// during the run): what the table, the struct's default instance, the bags, the data assets, the Blueprint and the
// levels hold after the run, as the editor reads them; and what a run that fails after re-parenting names.
#include "Backup/FaultInjectingFileSystem.h"
#include "Run/PackageBackupWatch.h"
#include "Run/RunFixture.h"

#include "StandInHost/Builders/AssetBuilder.h"
#include "StandInHost/Editor/InstanceBuilder.h"
#include "StandInHost/Editor/Instances.h"
#include "StandInHost/Editor/PackageFiles.h"
#include "StandInHost/Objects/Assets.h"
#include "StandInHost/Objects/Enums.h"
#include "StandInHost/Objects/LevelAssets.h"
#include "StandInHost/Objects/Packages.h"
#include "StandInHost/Objects/StructEditorData.h"
#include "StandInHost/Objects/Types.h"

#include "IFileBackupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
using Texts = std::vector<std::wstring>;

// A user enum of door states and a user struct of a door hinge; what the compile makes of them (and of the other
// structs a case converts): native types named as the generated code names them and their members.
class DataTableRunTest : public RunFixture
{
protected:
    DataTableRunTest()
    {
        State = Build.UserEnum(L"DoorState")
                    .Entry(L"NewEnumerator0", L"Closed")
                    .Entry(L"NewEnumerator1", L"Open")
                    .Entry(L"NewEnumerator2", L"Half Open");
        Hinge = Build.UserStruct(L"DoorHinge");
        Angle = Hinge.Property(EPropertyKind::Float, L"Open Angle").Record()->Name;
        Instanced = Build.NativeStruct(L"InstancedStruct", L"CoreUObject");
        Scene.Editor.OnCompiled = [this] {
            const StandIn::EnumRef NativeState =
                Build.NativeEnum(L"EDoorState", L"Sample").Entry(L"Closed", 0).Entry(L"Open", 1).Entry(L"HalfOpen", 2);
            StandIn::StructRef NativeHinge = Build.NativeStruct(L"DoorHinge", L"Sample");
            NativeHinge.Property(EPropertyKind::Float, L"OpenAngle");
            if (bHingeHasRestState)
            {
                NativeHinge.Property(EPropertyKind::Enum, L"RestState").Of(NativeState);
            }
            for (const auto& [Name, Members] : OtherNativeStructs)
            {
                StandIn::StructRef Native = Build.NativeStruct(Name, L"Sample");
                for (const auto& [Kind, Member] : Members)
                {
                    StandIn::PropertyRef Made = Native.Property(Kind, Member);
                    if (Kind == EPropertyKind::Struct)
                    {
                        Made.Of(NativeHinge);
                    }
                    else if (Kind == EPropertyKind::Enum)
                    {
                        Made.Of(NativeState);
                    }
                }
            }
            if (AfterNativeTypes)
            {
                AfterNativeTypes();
            }
        };
    }

    // The hinge gets a member of the door state (so converting it converts the enum too).
    std::wstring AddRestState()
    {
        bHingeHasRestState = true;
        return Hinge.Property(EPropertyKind::Byte, L"Rest State").Of(State).Record()->Name;
    }

    Results RunOn(const std::shared_ptr<IQCW_UObject>& Root)
    {
        EXPECT_TRUE(Collect(Root).IsValid());
        PlaceOutputs();
        return Core->Quorify(nullptr);
    }

    // The names a message lists after Lead, up to the end of its line.
    // The assets a message names after Lead; where the message names a few and leaves the rest to the log, the log's
    // list of them all, which must begin with those the message names.
    Texts NamedAfter(const std::wstring& Message, const std::wstring& Lead) const
    {
        const std::size_t Listed = Message.find(Lead);
        if (Listed == std::wstring::npos)
        {
            return {};
        }
        const std::size_t Start = Listed + Lead.size();
        std::wstring Line = Message.substr(Start, Message.find(L'\n', Start) - Start);
        const std::wstring LogNamesAll = L" (the log names them all)";
        const bool bCounted = Line.ends_with(LogNamesAll);
        if (bCounted)
        {
            Line = Line.substr(0, Line.rfind(L" and "));
        }
        Texts Named = SplitNames(Line);
        if (!bCounted)
        {
            return Named;
        }
        const std::wstring LogLead = L"Assets the run changed in the editor: ";
        // The latest run's.
        for (auto Logged = Scene.Logs.rbegin(); Logged != Scene.Logs.rend(); ++Logged)
        {
            if (Logged->Message.starts_with(LogLead))
            {
                Texts All = SplitNames(Logged->Message.substr(LogLead.size()));
                EXPECT_TRUE(std::equal(Named.begin(), Named.end(), All.begin())) << WideToUtf8(Message);
                return All;
            }
        }
        ADD_FAILURE() << "The message leaves assets to the log, which names none: " << WideToUtf8(Message);
        return Named;
    }

    static Texts SplitNames(const std::wstring& Line)
    {
        std::wstringstream List(Line);
        Texts Named;
        for (std::wstring Name; std::getline(List, Name, L',');)
        {
            Named.push_back(Name.substr(Name.find_first_not_of(L' ')));
        }
        return Named;
    }

    // The table's rows as the editor splits its text.
    std::vector<std::vector<std::wstring>> Rows(const StandIn::DataTableRef& Table) const
    {
        return StandIn::Engine::Get().GetDataTableRows(Table.Get()->GetTableAsString());
    }

    StandIn::AssetBuilder Assets{Scene};
    StandIn::EnumRef State{Scene.Objects, nullptr};
    StandIn::StructRef Hinge{Scene.Objects, nullptr};
    StandIn::StructRef Instanced{Scene.Objects, nullptr};
    std::wstring Angle;
    bool bHingeHasRestState = false;
    // Further native structs the compile makes: name, then members (a struct member is a hinge, an enum member a
    // door state).
    std::vector<std::pair<std::wstring, std::vector<std::pair<EPropertyKind, std::wstring>>>> OtherNativeStructs;
    // What else the compile makes, once the native types above are there.
    std::function<void()> AfterNativeTypes;
};

TEST_F(DataTableRunTest, ArraySetAndMapCellsOfAConvertedEnumNameTheNativeEnumerators)
{
    StandIn::StructRef Row = Build.UserStruct(L"DoorRow");
    Row.Property(EPropertyKind::Array, L"States").Element(EPropertyKind::Byte).Of(State);
    Row.Property(EPropertyKind::Set, L"Seen").Element(EPropertyKind::Byte).Of(State);
    StandIn::PropertyRef ByState = Row.Property(EPropertyKind::Map, L"By State");
    ByState.Element(EPropertyKind::Byte).Of(State);
    ByState.Value(EPropertyKind::Int);
    StandIn::PropertyRef BySide = Row.Property(EPropertyKind::Map, L"By Side");
    BySide.Element(EPropertyKind::Name);
    BySide.Value(EPropertyKind::Byte).Of(State);
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Doors", Row);
    Table.Row(L"Front", {{L"States", L"(NewEnumerator1,NewEnumerator2)"},
                         {L"Seen", L"(NewEnumerator0,NewEnumerator2)"},
                         {L"By State", L"((NewEnumerator1, 3),(NewEnumerator2, 4))"},
                         {L"By Side", L"((Left, NewEnumerator2),(Right, NewEnumerator0))"}});

    const Results R = RunOn(State.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Rows(Table), (std::vector<std::vector<std::wstring>>{
                               {L"---", L"States", L"Seen", L"By State", L"By Side"},
                               {L"Front", L"(Open,HalfOpen)", L"(Closed,HalfOpen)", L"((Open, 3),(HalfOpen, 4))",
                                L"((Left, HalfOpen),(Right, Closed))"}}));
    // The map's value took the native enum as its key did.
    EXPECT_EQ(Row.Record()->Properties[3]->Value->TypeObject.lock()->Name, L"EDoorState");
}

TEST_F(DataTableRunTest, AConvertedStructNestedInUnconvertedStructsNamesTheNativeMembersAtEveryDepth)
{
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    const std::wstring Note = Frame.Property(EPropertyKind::Str, L"Note").Record()->Name;
    StandIn::StructRef Row = Build.UserStruct(L"DoorRow");
    Row.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Row.Property(EPropertyKind::Struct, L"Frame").Of(Frame);
    Row.Property(EPropertyKind::Array, L"Spares").Element(EPropertyKind::Struct).Of(Hinge);
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Doors", Row);
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    // A string that reads like a hinge is no hinge; a row without values keeps its empty cells.
    const std::wstring NoteText = L"\"(" + Angle + L"=1.0, NewEnumerator1)\"";
    Table
        .Row(L"Front",
             {{L"Hinge", HingeText(L"45.000000", L"NewEnumerator2")},
              {L"Frame", L"(" + FrameHinge + L"=" + HingeText(L"30.000000", L"NewEnumerator1") + L"," + Width +
                             L"=2.000000," + Note + L"=" + NoteText + L")"},
              {L"Spares", L"(" + HingeText(L"10.000000", L"NewEnumerator0") + L",(" + Angle + L"=20.000000))"}})
        .Row(L"Back", {});

    // Converting the hinge converts the door state it uses.
    const Results R = RunOn(Hinge.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Rows(Table), (std::vector<std::vector<std::wstring>>{
                               {L"---", L"Hinge", L"Frame", L"Spares"},
                               {L"Front", L"(OpenAngle=45.000000,RestState=HalfOpen)",
                                L"(" + FrameHinge + L"=(OpenAngle=30.000000,RestState=Open)," + Width + L"=2.000000," +
                                    Note + L"=" + NoteText + L")",
                                L"((OpenAngle=10.000000,RestState=Closed),(OpenAngle=20.000000))"},
                               {L"Back", L"", L"", L""}}));
}

TEST_F(DataTableRunTest, MemberDefaultsOfAConvertedEnumOrStructNameTheNativeNamesAtEveryDepth)
{
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    // A struct the run does not convert; each case adds one member with its default.
    StandIn::StructRef Defaults = Build.UserStruct(L"DoorDefaults");
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    struct FDefaultCase
    {
        const wchar_t* Member;
        std::function<StandIn::PropertyRef(const wchar_t*)> Add;
        std::wstring Default;
        std::wstring Expected;
    };
    const auto OfState = [&](EPropertyKind Kind) {
        return [&, Kind](const wchar_t* Name) {
            StandIn::PropertyRef Member = Defaults.Property(Kind, Name);
            Member.Element(EPropertyKind::Byte).Of(State);
            return Member;
        };
    };
    const auto Plain = [&](EPropertyKind Kind, const StandIn::StructRef* Struct) {
        return [&, Kind, Struct](const wchar_t* Name) {
            StandIn::PropertyRef Member = Defaults.Property(Kind, Name);
            if (Struct != nullptr)
            {
                Member.Of(*Struct);
            }
            return Member;
        };
    };
    // A string that reads like a hinge is no hinge.
    const std::wstring NoteText = L"\"(" + Angle + L"=1.0, NewEnumerator1)\"";
    const std::vector<FDefaultCase> Cases = {
        {L"States", OfState(EPropertyKind::Array), L"(NewEnumerator1,NewEnumerator2)", L"(Open,HalfOpen)"},
        {L"Seen", OfState(EPropertyKind::Set), L"(NewEnumerator0)", L"(Closed)"},
        {L"By State",
         [&](const wchar_t* Name) {
             StandIn::PropertyRef Member = OfState(EPropertyKind::Map)(Name);
             Member.Value(EPropertyKind::Int);
             return Member;
         },
         L"((NewEnumerator1, 3),(NewEnumerator2, 4))", L"((Open, 3),(HalfOpen, 4))"},
        {L"By Side",
         [&](const wchar_t* Name) {
             StandIn::PropertyRef Member = Defaults.Property(EPropertyKind::Map, Name);
             Member.Element(EPropertyKind::Name);
             Member.Value(EPropertyKind::Byte).Of(State);
             return Member;
         },
         L"((Left, NewEnumerator2),(Right, NewEnumerator0))", L"((Left, HalfOpen),(Right, Closed))"},
        {L"State", [&](const wchar_t* Name) { return Defaults.Property(EPropertyKind::Byte, Name).Of(State); },
         L"NewEnumerator1", L"Open"},
        {L"Hinge", Plain(EPropertyKind::Struct, &Hinge), HingeText(L"45.000000", L"NewEnumerator2"),
         L"(OpenAngle=45.000000,RestState=HalfOpen)"},
        {L"Frame", Plain(EPropertyKind::Struct, &Frame),
         L"(" + FrameHinge + L"=" + HingeText(L"30.000000", L"NewEnumerator1") + L"," + Width + L"=2.000000)",
         L"(" + FrameHinge + L"=(OpenAngle=30.000000,RestState=Open)," + Width + L"=2.000000)"},
        {L"Spares",
         [&](const wchar_t* Name) {
             StandIn::PropertyRef Member = Defaults.Property(EPropertyKind::Array, Name);
             Member.Element(EPropertyKind::Struct).Of(Hinge);
             return Member;
         },
         L"(" + HingeText(L"10.000000", L"NewEnumerator0") + L",(" + Angle + L"=20.000000))",
         L"((OpenAngle=10.000000,RestState=Closed),(OpenAngle=20.000000))"},
        {L"Note", Plain(EPropertyKind::Str, nullptr), NoteText, NoteText},
    };
    std::vector<std::shared_ptr<StandIn::PropertyRecord>> Members;
    for (const FDefaultCase& Case : Cases)
    {
        Members.push_back(Case.Add(Case.Member).Default(Case.Default).Record());
    }

    // Converting the hinge converts the door state it uses.
    const Results R = RunOn(Hinge.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    for (std::size_t Index = 0; Index < Cases.size(); ++Index)
    {
        // What the user wrote names the native types, and the compiled struct keeps it.
        EXPECT_EQ(Members[Index]->DefaultText, Cases[Index].Expected) << Cases[Index].Member;
        EXPECT_EQ(StandIn::DefaultInstanceValue(*Defaults.Record(), *Members[Index]), Cases[Index].Expected)
            << Cases[Index].Member;
    }
}

TEST_F(DataTableRunTest, StateTreeBagValuesOfAConvertedEnumOrStructNameTheNativeNamesAtEveryDepth)
{
    using EContainer = EPropertyBagContainerType;
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    // The entries of the tree's parameters, then of a node's bag (in this order); the path of each entry's type after
    // the run.
    struct FBagCase
    {
        const wchar_t* Entry;
        bool bNodeBag;
        std::shared_ptr<StandIn::EngineObject> Type;
        EContainer Container;
        std::wstring Text;
        std::wstring Expected;
        std::wstring ExpectedType;
    };
    const std::vector<FBagCase> Cases = {
        {L"State", false, State.Record(), EContainer::None, L"NewEnumerator1", L"Open", L"/Script/Sample.EDoorState"},
        {L"States", false, State.Record(), EContainer::Array, L"(NewEnumerator1,NewEnumerator2)", L"(Open,HalfOpen)",
         L"/Script/Sample.EDoorState"},
        {L"Seen", false, State.Record(), EContainer::Set, L"(NewEnumerator0)", L"(Closed)",
         L"/Script/Sample.EDoorState"},
        {L"Count", false, nullptr, EContainer::None, L"3", L"3", L""},
        {L"Hinge", false, Hinge.Record(), EContainer::None, HingeText(L"45.000000", L"NewEnumerator2"),
         L"(OpenAngle=45.000000,RestState=HalfOpen)", L"/Script/Sample.DoorHinge"},
        {L"Frame", true, Frame.Record(), EContainer::None,
         L"(" + FrameHinge + L"=" + HingeText(L"30.000000", L"NewEnumerator1") + L"," + Width + L"=2.000000)",
         L"(" + FrameHinge + L"=(OpenAngle=30.000000,RestState=Open)," + Width + L"=2.000000)",
         L"/Game/DoorFrame.DoorFrame"},
        {L"Spares", true, Hinge.Record(), EContainer::Array,
         L"(" + HingeText(L"10.000000", L"NewEnumerator0") + L",(" + Angle + L"=20.000000))",
         L"((OpenAngle=10.000000,RestState=Closed),(OpenAngle=20.000000))", L"/Script/Sample.DoorHinge"},
    };
    StandIn::StateTreeRef Tree = Assets.StateTree(L"ST_Door");
    for (const bool bNodeBag : {false, true})
    {
        if (bNodeBag)
        {
            Tree.NewBag();
        }
        for (const FBagCase& Case : Cases)
        {
            if (Case.bNodeBag == bNodeBag)
            {
                Tree.Parameter(Case.Entry, Case.Type, Case.Text, Case.Container);
            }
        }
    }

    // Converting the hinge converts the door state it uses.
    const Results R = RunOn(Hinge.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    // Each entry's name, value and type.
    using FEntry = std::tuple<std::wstring, std::wstring, std::wstring>;
    std::vector<FEntry> Found;
    std::vector<FEntry> Expected;
    for (const std::shared_ptr<StandIn::PropertyBagRecord>& Bag : Tree.Record()->Bags)
    {
        for (const StandIn::PropertyBagEntry& Entry : Bag->Entries)
        {
            const std::shared_ptr<StandIn::EngineObject> Type = Entry.ValueType.lock();
            Found.emplace_back(Entry.Name, Entry.ValueText, Type ? Type->PathName() : L"");
        }
    }
    for (const FBagCase& Case : Cases)
    {
        Expected.emplace_back(Case.Entry, Case.Expected, Case.ExpectedType);
    }
    EXPECT_EQ(Found, Expected);
}

// A Blueprint the run does not convert, whose values hold the converted hinge and door state: what its pins, class
// default object, instance and variables hold after the run, as the editor reads them once the types changed.
TEST_F(DataTableRunTest, BlueprintValuesOfAConvertedEnumOrStructNameTheNativeNamesAtEveryDepth)
{
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    const auto FrameOf = [&](const std::wstring& Hinged) {
        return L"(" + FrameHinge + L"=" + Hinged + L"," + Width + L"=2.000000)";
    };
    const std::wstring FrameText = FrameOf(HingeText(L"30.000000", L"NewEnumerator1"));
    const std::wstring NativeFrameText = FrameOf(L"(OpenAngle=30.000000,RestState=Open)");

    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    const std::shared_ptr<IQCW_UObject> DefaultObject = Gate.GeneratedClass().Get()->GetDefaultObject();
    // Each variable's default text is what the class default object holds.
    const auto AddVariable = [&](EPropertyKind Kind, const wchar_t* Name, const std::wstring& Text) {
        StandIn::PropertyRef Made = Gate.Variable(Kind, Name, Text).Flags(PropertyFlags::Edit);
        StandIn::SetPropertyValueText(*Made.Record(), *DefaultObject, Text);
        return Made;
    };
    StandIn::PropertyRef FrameVariable = AddVariable(EPropertyKind::Struct, L"Frame", FrameText).Of(Frame);
    StandIn::PropertyRef StatesVariable =
        AddVariable(EPropertyKind::Array, L"States", L"(NewEnumerator1,NewEnumerator2)");
    StatesVariable.Element(EPropertyKind::Byte).Of(State);
    const std::wstring BySideText = L"((Left, NewEnumerator2),(Right, NewEnumerator0))";
    StandIn::PropertyRef BySideVariable = AddVariable(EPropertyKind::Map, L"By Side", BySideText);
    BySideVariable.Element(EPropertyKind::Name);
    BySideVariable.Value(EPropertyKind::Byte).Of(State);
    StandIn::PropertyRef HingeVariable =
        AddVariable(EPropertyKind::Struct, L"Hinge", HingeText(L"50.000000", L"NewEnumerator0")).Of(Hinge);
    StandIn::InstanceBuilder Instances(Scene);
    StandIn::InstanceRef Placed = Instances.Object(L"Gate1", Gate.GeneratedClass());
    Instances.Archetype(Placed, Gate.GeneratedClass());
    Placed.Set(HingeVariable, HingeText(L"60.000000", L"NewEnumerator2"));
    Placed.Set(FrameVariable, FrameOf(HingeText(L"70.000000", L"NewEnumerator0")));
    StandIn::FunctionRef Check = Gate.GeneratedClass().Function(L"Check");
    StandIn::NodeRef CheckEntry = Gate.FunctionGraph(Check).Entry().Local(
        L"Spare", HingeText(L"20.000000", L"NewEnumerator1"), StandIn::PinTypes::Of(L"struct", Hinge));
    StandIn::GraphRef Events = Gate.EventGraph();
    const std::shared_ptr<StandIn::PinTypeRecord> SeenType = StandIn::PinTypes::Of(L"byte", State);
    SeenType->Kind = 2;
    StandIn::NodeRef Opened = Events.CustomEvent(L"Opened");
    Opened.UserPin(L"Seen", 1, SeenType, L"(NewEnumerator2)");
    StandIn::NodeRef Swing = Events.Node(L"Swing");
    Swing.In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge)).Default(HingeText(L"45.000000", L"NewEnumerator2"));
    const std::shared_ptr<StandIn::PinTypeRecord> StatesType = StandIn::PinTypes::Of(L"byte", State);
    StatesType->Kind = 1;
    Swing.In(L"States", StatesType).Default(L"(NewEnumerator0,NewEnumerator1)");
    const std::shared_ptr<StandIn::PinTypeRecord> BySideType = StandIn::PinTypes::Of(L"name");
    BySideType->Kind = 3;
    BySideType->ValueTypeObject = State.Record();
    Swing.In(L"By Side", BySideType).Default(L"((Left, NewEnumerator1))");
    Swing.In(L"Frame", StandIn::PinTypes::Of(L"struct", Frame))
        .Default(FrameOf(HingeText(L"10.000000", L"NewEnumerator2")));

    // Converting the hinge converts the door state it uses.
    const Results R = RunOn(Hinge.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    const auto VariableDefault = [&](const wchar_t* Name) {
        for (const std::shared_ptr<StandIn::VariableDescriptionRecord>& Variable : Gate.Record()->NewVariables)
        {
            if (Variable->VarName == Name)
            {
                return Variable->DefaultValue;
            }
        }
        return std::wstring(L"(no variable)");
    };
    struct FValueCase
    {
        const wchar_t* What;
        std::wstring Found;
        std::wstring Expected;
    };
    const FValueCase Cases[] = {
        // The node was rebuilt: its pins now.
        {L"struct pin", Swing.Pin(L"Hinge").Record()->DefaultValue, L"(OpenAngle=45.000000,RestState=HalfOpen)"},
        {L"enum-array pin", Swing.Pin(L"States").Record()->DefaultValue, L"(Closed,Open)"},
        {L"map pin to the enum", Swing.Pin(L"By Side").Record()->DefaultValue, L"((Left, Open))"},
        {L"pin of an unconverted struct holding the hinge", Swing.Pin(L"Frame").Record()->DefaultValue,
         FrameOf(L"(OpenAngle=10.000000,RestState=HalfOpen)")},
        {L"enum-set user pin", Opened.Record()->UserPins[0]->DefaultValue, L"(HalfOpen)"},
        {L"struct local variable", CheckEntry.Record()->LocalVariables[0]->DefaultValue,
         L"(OpenAngle=20.000000,RestState=Open)"},
        {L"class default of an unconverted struct holding the hinge",
         StandIn::PropertyValueText(*FrameVariable.Record(), DefaultObject.get()), NativeFrameText},
        {L"its variable's default", VariableDefault(L"Frame"), NativeFrameText},
        {L"class default of the hinge", StandIn::PropertyValueText(*HingeVariable.Record(), DefaultObject.get()),
         L"(OpenAngle=50.000000,RestState=Closed)"},
        {L"instance value of the hinge", Placed.Value(HingeVariable), L"(OpenAngle=60.000000,RestState=HalfOpen)"},
        {L"instance value of an unconverted struct holding the hinge", Placed.Value(FrameVariable),
         FrameOf(L"(OpenAngle=70.000000,RestState=Closed)")},
        {L"variable default of an array of the enum", VariableDefault(L"States"), L"(Open,HalfOpen)"},
        {L"class default of an array of the enum",
         StandIn::PropertyValueText(*StatesVariable.Record(), DefaultObject.get()), L"(Open,HalfOpen)"},
        {L"variable default of a map to the enum", VariableDefault(L"By Side"), L"((Left, HalfOpen),(Right, Closed))"},
    };
    for (const FValueCase& Case : Cases)
    {
        EXPECT_EQ(Case.Found, Case.Expected) << Case.What;
    }
}

// Instanced structs that hold the hinge, or an unconverted frame that holds it: a table's instanced-struct columns, a
// state tree's bag entries and a Blueprint's variables of instanced-struct type (its class default object holds the
// same). The run converts the hinge with the door state it uses, or the door state alone; after it each value names
// the native enumerators, and the native struct and its members where the hinge was converted.
class InstancedStructRunTest : public DataTableRunTest, public testing::WithParamInterface<bool>
{
};

TEST_P(InstancedStructRunTest, InstancedStructValuesNameTheNativeTypesTheyHold)
{
    const bool bHingeConverted = GetParam();
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    // What each place holds of the hinge and of the frame, and what it holds after the run.
    const std::wstring HingeValue = L"/Game/DoorHinge.DoorHinge" + HingeText(L"60.000000", L"NewEnumerator1");
    const std::wstring FrameValue =
        L"/Game/DoorFrame.DoorFrame(" + FrameHinge + L"=" + HingeText(L"30.000000", L"NewEnumerator2") + L")";
    const std::wstring NativeHingeValue = bHingeConverted
                                              ? L"/Script/Sample.DoorHinge(OpenAngle=60.000000,RestState=Open)"
                                              : L"/Game/DoorHinge.DoorHinge" + HingeText(L"60.000000", L"Open");
    const std::wstring NativeFrameValue =
        L"/Game/DoorFrame.DoorFrame(" + FrameHinge + L"=" +
        (bHingeConverted ? L"(OpenAngle=30.000000,RestState=HalfOpen)" : HingeText(L"30.000000", L"HalfOpen")) + L")";

    StandIn::StructRef Row = Build.UserStruct(L"DoorRow");
    Row.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
    Row.Property(EPropertyKind::Struct, L"Framed").Of(Instanced);
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Doors", Row);
    Table.Row(L"Front", {{L"Payload", HingeValue}, {L"Framed", FrameValue}});
    StandIn::StateTreeRef Tree = Assets.StateTree(L"ST_Door");
    Tree.Parameter(L"Payload", Instanced.Record(), HingeValue).Parameter(L"Framed", Instanced.Record(), FrameValue);
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    const std::shared_ptr<IQCW_UObject> DefaultObject = Gate.GeneratedClass().Get()->GetDefaultObject();
    std::vector<std::shared_ptr<StandIn::PropertyRecord>> Variables;
    for (const auto& [Name, Text] : {std::pair{L"Payload", HingeValue}, std::pair{L"Framed", FrameValue}})
    {
        StandIn::PropertyRef Made =
            Gate.Variable(EPropertyKind::Struct, Name, Text).Of(Instanced).Flags(PropertyFlags::Edit);
        StandIn::SetPropertyValueText(*Made.Record(), *DefaultObject, Text);
        Variables.push_back(Made.Record());
    }

    // Converting the hinge converts the door state it uses.
    const Results R = RunOn(bHingeConverted ? std::shared_ptr<IQCW_UObject>(Hinge.Get())
                                            : std::shared_ptr<IQCW_UObject>(State.Get()));

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Rows(Table), (std::vector<std::vector<std::wstring>>{{L"---", L"Payload", L"Framed"},
                                                                   {L"Front", NativeHingeValue, NativeFrameValue}}));
    const std::vector<StandIn::PropertyBagEntry>& Entries = Tree.Record()->Bags[0]->Entries;
    EXPECT_EQ(Entries[0].ValueText, NativeHingeValue);
    EXPECT_EQ(Entries[1].ValueText, NativeFrameValue);
    for (std::size_t Index = 0; Index < Variables.size(); ++Index)
    {
        const std::wstring& Expected = Index == 0 ? NativeHingeValue : NativeFrameValue;
        EXPECT_EQ(Gate.Record()->NewVariables[Index]->DefaultValue, Expected) << Index;
        EXPECT_EQ(StandIn::PropertyValueText(*Variables[Index], DefaultObject.get()), Expected) << Index;
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, InstancedStructRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "HingeAndState" : "StateAlone";
                         });

// Instanced structs held below a value's top: an array of them (a hinge and a frame), a map to them, and a mount (a
// struct the run does not convert) held as an instanced value whose member holds a frame as an instanced value in
// turn. Each shape sits in places of its own: a table's cell, a state tree's bag entry (a bag holds no map) and a
// Blueprint's variable, whose class default object holds the same. The run converts the frame with the hinge and the
// door state it uses: the editor lists each place as a referencer of the structs it holds, and after the run every
// value names the native structs, members and enumerators at every depth.
TEST_F(DataTableRunTest, InstancedStructsInsideContainersAndInstancedValuesNameTheNativeTypesAtEveryDepth)
{
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring LockState = Frame.Property(EPropertyKind::Byte, L"Lock State").Of(State).Record()->Name;
    OtherNativeStructs = {{L"DoorFrame", {{EPropertyKind::Struct, L"Hinge"}, {EPropertyKind::Enum, L"LockState"}}}};
    StandIn::StructRef Mount = Build.UserStruct(L"DoorMount");
    const std::wstring Fitting = Mount.Property(EPropertyKind::Struct, L"Fitting").Of(Instanced).Record()->Name;
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    const std::wstring FrameValue = L"/Game/DoorFrame.DoorFrame(" + FrameHinge + L"=" +
                                    HingeText(L"30.000000", L"NewEnumerator2") + L"," + LockState + L"=NewEnumerator1)";
    const std::wstring NativeFrame = L"/Script/Sample.DoorFrame(Hinge=(OpenAngle=30.000000,RestState=HalfOpen),"
                                     L"LockState=Open)";
    // The mount's member default holds a frame too.
    Mount.Record()->Properties[0]->DefaultText = FrameValue;
    struct FShape
    {
        std::wstring Name;
        EPropertyKind Kind;
        std::wstring Value;
        std::wstring Expected;
    };
    const FShape Shapes[] = {
        {L"Array", EPropertyKind::Array,
         L"(/Game/DoorHinge.DoorHinge" + HingeText(L"60.000000", L"NewEnumerator1") + L"," + FrameValue + L")",
         L"(/Script/Sample.DoorHinge(OpenAngle=60.000000,RestState=Open)," + NativeFrame + L")"},
        {L"Map", EPropertyKind::Map, L"((Left, " + FrameValue + L"))", L"((Left, " + NativeFrame + L"))"},
        {L"Nested", EPropertyKind::Struct, L"/Game/DoorMount.DoorMount(" + Fitting + L"=" + FrameValue + L")",
         L"/Game/DoorMount.DoorMount(" + Fitting + L"=" + NativeFrame + L")"},
    };
    // A member of the shape's type: an array of instanced structs, a map of names to them, or one of them.
    const auto OfShape = [&](StandIn::PropertyRef Member, EPropertyKind Kind) {
        if (Kind == EPropertyKind::Struct)
        {
            Member.Of(Instanced);
            return;
        }
        if (Kind == EPropertyKind::Map)
        {
            Member.Element(EPropertyKind::Name);
            Member.Value(EPropertyKind::Struct).Of(Instanced);
            return;
        }
        Member.Element(EPropertyKind::Struct).Of(Instanced);
    };
    struct FPlaces
    {
        StandIn::DataTableRef Table;
        std::shared_ptr<StandIn::StateTreeRecord> Tree;
        StandIn::BlueprintRef Blueprint;
        std::shared_ptr<StandIn::PropertyRecord> Variable;
    };
    std::vector<FPlaces> Places;
    for (const FShape& Shape : Shapes)
    {
        StandIn::StructRef Row = Build.UserStruct(L"DoorRow" + Shape.Name);
        OfShape(Row.Property(Shape.Kind, L"Held"), Shape.Kind);
        StandIn::DataTableRef Table = Assets.DataTable(L"DT_" + Shape.Name, Row);
        Table.Row(L"Front", {{L"Held", Shape.Value}});
        std::shared_ptr<StandIn::StateTreeRecord> Tree;
        if (Shape.Kind != EPropertyKind::Map)
        {
            Tree = Assets.StateTree(L"ST_" + Shape.Name)
                       .Parameter(L"Held", Instanced.Record(), Shape.Value,
                                  Shape.Kind == EPropertyKind::Array ? EPropertyBagContainerType::Array
                                                                     : EPropertyBagContainerType::None)
                       .Record();
        }
        StandIn::BlueprintRef Blueprint = Build.Blueprint(L"BP_" + Shape.Name, Build.Actor());
        StandIn::PropertyRef Variable = Blueprint.Variable(Shape.Kind, L"Held", Shape.Value).Flags(PropertyFlags::Edit);
        OfShape(Variable, Shape.Kind);
        StandIn::SetPropertyValueText(*Variable.Record(), *Blueprint.GeneratedClass().Get()->GetDefaultObject(),
                                      Shape.Value);
        Places.push_back(FPlaces{Table, Tree, Blueprint, Variable.Record()});
    }

    const Results R = RunOn(Frame.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Mount.Record()->Properties[0]->DefaultText, NativeFrame);
    for (std::size_t Index = 0; Index < Places.size(); ++Index)
    {
        const FPlaces& Place = Places[Index];
        const std::wstring& Expected = Shapes[Index].Expected;
        SCOPED_TRACE(WideToUtf8(Shapes[Index].Name));
        EXPECT_EQ(Rows(Place.Table)[1], (std::vector<std::wstring>{L"Front", Expected}));
        if (Place.Tree)
        {
            EXPECT_EQ(Place.Tree->Bags[0]->Entries[0].ValueText, Expected);
        }
        EXPECT_EQ(Place.Blueprint.Record()->NewVariables[0]->DefaultValue, Expected);
        const std::shared_ptr<IQCW_UObject> DefaultObject = Place.Blueprint.GeneratedClass().Get()->GetDefaultObject();
        EXPECT_EQ(StandIn::PropertyValueText(*Place.Variable, DefaultObject.get()), Expected);
    }
}

// One table with a plain and an instanced column of the converted hinge and a column of the converted door state;
// the root struct's member order decides which of the two types the run visits first.
class BothRewritesRunTest : public DataTableRunTest, public testing::WithParamInterface<bool>
{
};

TEST_P(BothRewritesRunTest, StructAndEnumColumnsOfOneTableAreRightInEitherVisitOrder)
{
    const bool bStructFirst = GetParam();
    StandIn::StructRef Pair = Build.UserStruct(L"DoorPair");
    std::vector<std::pair<EPropertyKind, std::wstring>>& NativeMembers =
        OtherNativeStructs.emplace_back(L"DoorPair", std::vector<std::pair<EPropertyKind, std::wstring>>()).second;
    for (const bool bStruct : {bStructFirst, !bStructFirst})
    {
        if (bStruct)
        {
            Pair.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge);
            NativeMembers.emplace_back(EPropertyKind::Struct, L"Hinge");
        }
        else
        {
            Pair.Property(EPropertyKind::Byte, L"State").Of(State);
            NativeMembers.emplace_back(EPropertyKind::Enum, L"State");
        }
    }
    StandIn::StructRef Row = Build.UserStruct(L"DoorRow");
    Row.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Row.Property(EPropertyKind::Struct, L"Payload").Of(Instanced);
    // No default: a cell the editor cannot read in the native enum comes out empty.
    Row.Property(EPropertyKind::Byte, L"State").Of(State);
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Doors", Row);
    Table
        .Row(L"Front", {{L"Hinge", L"(" + Angle + L"=45.000000)"},
                        {L"Payload", L"/Game/DoorHinge.DoorHinge(" + Angle + L"=60.000000)"},
                        {L"State", L"NewEnumerator1"}})
        .Row(L"Back", {{L"Hinge", L"(" + Angle + L"=90.000000)"}, {L"State", L"NewEnumerator2"}});

    const Results R = RunOn(Pair.Get());

    EXPECT_EQ(R.Code, 1u) << R.Message;
    EXPECT_EQ(Rows(Table),
              (std::vector<std::vector<std::wstring>>{
                  {L"---", L"Hinge", L"Payload", L"State"},
                  {L"Front", L"(OpenAngle=45.000000)", L"/Script/Sample.DoorHinge(OpenAngle=60.000000)", L"Open"},
                  {L"Back", L"(OpenAngle=90.000000)", L"", L"HalfOpen"}}));
}

INSTANTIATE_TEST_SUITE_P(VisitOrders, BothRewritesRunTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "StructFirst" : "EnumFirst";
                         });

TEST_F(DataTableRunTest, APutBackThatDropsACellWithoutAProblemNamesTheTableTheRowAndTheColumn)
{
    // The converted row struct's native struct lacks the label, so the editor refuses the rewritten rows; putting the
    // table back brings the old hinge text into the member that has the native hinge type by then, which silently
    // drops the member the native hinge does not have.
    StandIn::StructRef Spec = Build.UserStruct(L"DoorSpec");
    Spec.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge);
    Spec.Property(EPropertyKind::Str, L"Label");
    OtherNativeStructs = {{L"DoorSpec", {{EPropertyKind::Struct, L"Hinge"}}}};
    StandIn::DataTableRef Table = Assets.DataTable(L"DT_Doors", Spec);
    Table.Row(L"Front", {{L"Hinge", L"(" + Angle + L"=45.000000)"}, {L"Label", L"front"}});

    const Results R = RunOn(Spec.Get());

    EXPECT_EQ(R.Code, 2u);
    EXPECT_NE(R.Message.find(L"Creating a data table returned errors, Column 'Label' names no member of DoorSpec.\n"
                             L"These cells of the data table /Game/DT_Doors.DT_Doors lost what they held before the "
                             L"run: row 'Front' column 'Hinge' (was '(" +
                             Angle + L"=45.000000)')."),
              std::wstring::npos)
        << R.Message;
    EXPECT_EQ(Rows(Table)[1], (std::vector<std::wstring>{L"Front", L"()", L"front"}));
}

TEST_F(DataTableRunTest, ADataAssetOfAConvertedClassKeepsEveryValueUnderTheNativeNamesOrStaysAsItWas)
{
    using StandIn::EngineObject;
    const std::wstring RestState = AddRestState();
    StandIn::StructRef Frame = Build.UserStruct(L"DoorFrame");
    const std::wstring FrameHinge = Frame.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge).Record()->Name;
    const std::wstring Width = Frame.Property(EPropertyKind::Float, L"Width").Record()->Name;
    OtherNativeStructs = {{L"DoorFrame", {{EPropertyKind::Struct, L"Hinge"}, {EPropertyKind::Float, L"Width"}}}};
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    // Each variable a user edits on the data asset: the native member the generated class has for it (none: the
    // compiled class lacks it), its default, the value the front asset holds and what the native member holds after
    // the run.
    struct FValueCase
    {
        const wchar_t* Variable;
        const wchar_t* Native;
        EPropertyKind Kind;
        StandIn::StructRef* Struct;
        std::wstring Default;
        std::wstring Value;
        std::wstring Expected;
    };
    const std::vector<FValueCase> Cases = {
        {L"Count", L"Count", EPropertyKind::Int, nullptr, L"1", L"7", L"7"},
        {L"Open Speed", L"OpenSpeed", EPropertyKind::Float, nullptr, L"100.000000", L"250.000000", L"250.000000"},
        {L"State", L"State", EPropertyKind::Byte, nullptr, L"NewEnumerator0", L"NewEnumerator2", L"HalfOpen"},
        {L"Hinge", L"Hinge", EPropertyKind::Struct, &Hinge, L"", HingeText(L"45.000000", L"NewEnumerator1"),
         L"(OpenAngle=45.000000,RestState=Open)"},
        {L"Frame", L"Frame", EPropertyKind::Struct, &Frame, L"",
         L"(" + FrameHinge + L"=" + HingeText(L"30.000000", L"NewEnumerator2") + L"," + Width + L"=2.000000)",
         L"(Hinge=(OpenAngle=30.000000,RestState=HalfOpen),Width=2.000000)"},
        {L"Notes", nullptr, EPropertyKind::Str, nullptr, L"", L"", L""},
        {L"Spare State", nullptr, EPropertyKind::Byte, nullptr, L"NewEnumerator0", L"", L""},
    };
    // The project's own data-asset class, the parent of the door data.
    const StandIn::ClassRef SampleData =
        NativeClassWithHeader(L"SampleData", Assets.DataAssetBase(), "", {"CoreMinimal.h", "Engine/DataAsset.h"});
    StandIn::BlueprintRef DoorData = Build.Blueprint(L"BP_DoorData", SampleData);
    std::vector<std::shared_ptr<StandIn::PropertyRecord>> Variables;
    for (const FValueCase& Case : Cases)
    {
        StandIn::PropertyRef Variable = DoorData.Variable(Case.Kind, Case.Variable, Case.Default);
        Variable.Flags(PropertyFlags::Edit).Default(Case.Default);
        if (Case.Kind == EPropertyKind::Byte)
        {
            Variable.Of(State);
        }
        else if (Case.Struct != nullptr)
        {
            Variable.Of(*Case.Struct);
        }
        Variables.push_back(Variable.Record());
    }
    // An instanced object the user made on an asset: the native class has the member, but no record carries it.
    const StandIn::ClassRef Object = Build.Object();
    StandIn::PropertyRef Lock = DoorData.Variable(EPropertyKind::Object, L"Lock", L"None").Of(Object);
    Lock.Flags(PropertyFlags::Edit | PropertyFlags::InstancedReference).Default(L"None");
    // The compiled class has a member for every variable but the notes, each with the variable's default.
    AfterNativeTypes = [&] {
        const auto Find = [&](const wchar_t* Path) { return Scene.Objects.FindByPath(Path); };
        const StandIn::EnumRef NativeState(
            Scene.Objects, std::dynamic_pointer_cast<StandIn::EnumRecord>(Find(L"/Script/Sample.EDoorState")));
        StandIn::ClassRef Native = Build.NativeClass(L"DoorData", SampleData, L"Sample").Prefix(L"U");
        for (const FValueCase& Case : Cases)
        {
            if (Case.Native == nullptr)
            {
                continue;
            }
            StandIn::PropertyRef Member =
                Native.Property(Case.Kind == EPropertyKind::Byte ? EPropertyKind::Enum : Case.Kind, Case.Native);
            Member.Flags(PropertyFlags::Edit).Default(Case.Kind == EPropertyKind::Byte ? L"Closed" : Case.Default);
            if (Case.Kind == EPropertyKind::Byte)
            {
                Member.Of(NativeState);
            }
            else if (Case.Struct != nullptr)
            {
                Member.Of(StandIn::StructRef(Scene.Objects,
                                             std::dynamic_pointer_cast<StandIn::ScriptStructRecord>(
                                                 Find((L"/Script/Sample." + Case.Struct->Record()->Name).c_str()))));
            }
        }
        Native.Property(EPropertyKind::Object, L"Lock")
            .Of(Object)
            .Flags(PropertyFlags::Edit | PropertyFlags::InstancedReference)
            .Default(L"None");
    };
    // The front asset holds a value in every variable but the notes and the spare state; the back asset has those
    // too, a state and a speed.
    const std::shared_ptr<StandIn::GenericAssetRecord> Front = Assets.DataAsset(L"DA_Front", DoorData.GeneratedClass());
    const std::shared_ptr<StandIn::GenericAssetRecord> Back = Assets.DataAsset(L"DA_Back", DoorData.GeneratedClass());
    for (std::size_t Index = 0; Index < Cases.size(); ++Index)
    {
        if (!Cases[Index].Value.empty())
        {
            StandIn::SetPropertyValueText(*Variables[Index], *StandIn::Wrap(Front), Cases[Index].Value);
        }
    }
    StandIn::SetPropertyValueText(*Variables[0], *StandIn::Wrap(Back), L"9");
    StandIn::SetPropertyValueText(*Variables[1], *StandIn::Wrap(Back), L"4.000000");
    StandIn::SetPropertyValueText(*Variables[2], *StandIn::Wrap(Back), L"NewEnumerator1");
    StandIn::SetPropertyValueText(*Variables[5], *StandIn::Wrap(Back), L"\"Hinge squeaks\"");
    StandIn::SetPropertyValueText(*Variables[6], *StandIn::Wrap(Back), L"NewEnumerator2");
    // The side asset holds only an instanced lock of its own.
    const std::shared_ptr<StandIn::GenericAssetRecord> Side = Assets.DataAsset(L"DA_Side", DoorData.GeneratedClass());
    StandIn::SetPropertyValueText(*Lock.Record(), *StandIn::Wrap(Side), L"/Game/DA_Side.DA_Side:DoorLock_0");
    // What an object holds in its class's property of that name.
    const auto ValueOf = [](const std::shared_ptr<EngineObject>& Object, const std::wstring& Name) {
        const std::shared_ptr<IQCW_UObject> Wrapped = StandIn::Wrap(Object);
        for (const std::shared_ptr<IQCW_FProperty>& Property :
             StandIn::Engine::Get().GetProperties(Wrapped->GetClass(), FieldListFlags::IncludeSuper))
        {
            if (Property->GetName() == Name)
            {
                std::wstring Text;
                Property->ExportText_InContainer(Text, Wrapped, 0);
                return Text;
            }
        }
        return std::wstring(L"<no property>");
    };

    EXPECT_TRUE(Collect(DoorData.Get()).IsValid());
    PlaceOutputs();
    NameOutput(L"BP_DoorData", L"DoorData");
    const Results R = Core->Quorify(nullptr);

    // The back asset's notes and spare state have no native member: the asset stays as it was, and the run says so.
    EXPECT_EQ(R.Code, 3u) << R.Message;
    EXPECT_NE(R.Message.find(L"\nBP_DoorData_C in /Game/DA_Back.DA_Back (DoorData has no property for its values of "
                             L"Notes, Spare State)\n"),
              std::wstring::npos)
        << R.Message;
    EXPECT_EQ(Scene.Objects.FindByPath(L"/Game/DA_Back.DA_Back").get(), Back.get());
    EXPECT_TRUE(StandIn::Engine::Get().IsValid(StandIn::Wrap(Back)));
    EXPECT_EQ(ValueOf(Back, L"Count"), L"9");
    EXPECT_EQ(ValueOf(Back, L"Notes"), L"\"Hinge squeaks\"");
    // Its state now holds the native enum, and the state it held under the native name; the speed is on the native
    // member, which the Blueprint's variable became; the spare state, which the Blueprint keeps, holds the native enum.
    EXPECT_EQ(ValueOf(Back, L"State"), L"Open");
    EXPECT_EQ(ValueOf(Back, L"OpenSpeed"), L"4.000000");
    EXPECT_EQ(ValueOf(Back, L"Open Speed"), L"<no property>");
    EXPECT_EQ(ValueOf(Back, L"Spare State"), L"HalfOpen");
    // The side asset's lock would not reach a new object: it stays as it was too.
    EXPECT_NE(R.Message.find(L"\nBP_DoorData_C in /Game/DA_Side.DA_Side (the instanced objects it holds in Lock "
                             L"cannot be carried over)\n"),
              std::wstring::npos)
        << R.Message;
    EXPECT_EQ(Scene.Objects.FindByPath(L"/Game/DA_Side.DA_Side").get(), Side.get());
    EXPECT_EQ(ValueOf(Side, L"Lock"), L"/Game/DA_Side.DA_Side:DoorLock_0");
    // The front asset is an object of the native class now, with every value it held under the native names.
    const std::shared_ptr<EngineObject> Recreated = Scene.Objects.FindByPath(L"/Game/DA_Front.DA_Front");
    ASSERT_TRUE(Recreated);
    EXPECT_NE(Recreated.get(), Front.get());
    EXPECT_EQ(StandIn::Wrap(Recreated)->GetClass()->GetName(), L"DoorData");
    for (const FValueCase& Case : Cases)
    {
        if (Case.Native != nullptr)
        {
            EXPECT_EQ(ValueOf(Recreated, Case.Native), Case.Expected) << Case.Variable;
        }
    }
    // The old front asset was merged into the new one, which alone takes the values the run kept.
    const std::vector<std::wstring>& Log = Scene.Editing.Log;
    EXPECT_NE(std::find_if(Log.begin(), Log.end(),
                           [](const std::wstring& Line) {
                               return Line.starts_with(L"ConsolidateObjects:/Game/DA_Front.DA_Front<-");
                           }),
              Log.end());
    EXPECT_FALSE(StandIn::Engine::Get().IsValid(StandIn::Wrap(Front)));
}

TEST_F(DataTableRunTest, TheDataAssetsARunMakesAnewTakeTheirReferencesInOneWalkOfTheEditorsObjects)
{
    const StandIn::ClassRef SampleData =
        NativeClassWithHeader(L"SampleData", Assets.DataAssetBase(), "", {"CoreMinimal.h", "Engine/DataAsset.h"});
    StandIn::BlueprintRef DoorData = Build.Blueprint(L"BP_DoorData", SampleData);
    const StandIn::PropertyRef Count =
        DoorData.Variable(EPropertyKind::Int, L"Count", L"1").Flags(PropertyFlags::Edit).Default(L"1");
    AfterNativeTypes = [&] {
        Build.NativeClass(L"DoorData", SampleData, L"Sample")
            .Prefix(L"U")
            .Property(EPropertyKind::Int, L"Count")
            .Flags(PropertyFlags::Edit)
            .Default(L"1");
    };
    // Three data assets, each with a count of its own, and a state tree that refers to each.
    const std::vector<std::wstring> Names{L"DA_Front", L"DA_Back", L"DA_Side"};
    std::vector<std::shared_ptr<StandIn::GenericAssetRecord>> Before;
    StandIn::StateTreeRef User = Assets.StateTree(L"ST_User");
    for (const std::wstring& Name : Names)
    {
        Before.push_back(Assets.DataAsset(Name, DoorData.GeneratedClass()));
        User.ObjectReference(Before.back());
        StandIn::SetPropertyValueText(*Count.Record(), *StandIn::Wrap(Before.back()), std::to_wstring(Before.size()));
    }

    EXPECT_TRUE(Collect(DoorData.Get()).IsValid());
    PlaceOutputs();
    NameOutput(L"BP_DoorData", L"DoorData");
    const Results R = Core->Quorify(nullptr);

    EXPECT_EQ(R.Code, 1u) << R.Message;
    for (std::size_t Index = 0; Index < Names.size(); ++Index)
    {
        const std::shared_ptr<StandIn::EngineObject> Made =
            Scene.Objects.FindByPath(L"/Game/" + Names[Index] + L"." + Names[Index]);
        ASSERT_TRUE(Made) << WideToUtf8(Names[Index]);
        EXPECT_NE(Made, Before[Index]);
        EXPECT_EQ(StandIn::Wrap(Made)->GetClass()->GetName(), L"DoorData");
        EXPECT_EQ(ValuesOf(StandIn::Wrap(Made), L"Count"),
                  std::vector<std::wstring>{L"native " + std::to_wstring(Index + 1)});
        EXPECT_EQ(User.Record()->ObjectReferences[Index].lock(), Made) << WideToUtf8(Names[Index]);
        EXPECT_FALSE(StandIn::Engine::Get().IsValid(StandIn::Wrap(Before[Index])));
    }
    // The editor re-points references by a walk of every object it holds: asked once for the three, not once each.
    const std::vector<std::wstring>& Log = Scene.Editing.Log;
    EXPECT_EQ(
        std::count_if(Log.begin(), Log.end(),
                      [](const std::wstring& Line) { return Line.starts_with(L"ReplaceAndConsolidateObjects:"); }),
        1);
    EXPECT_NE(std::find(Log.begin(), Log.end(), L"ReplaceAndConsolidateObjects:3"), Log.end());
    // The old objects are no assets to save.
    for (const ObjectMessage& Updated : R.UpdatedAssets)
    {
        EXPECT_NE(Updated.Object ? Updated.Object->GetPathName() : std::wstring(), L"/Engine/Transient");
    }
}

TEST_F(DataTableRunTest, APlacedDoorAndAChildBlueprintKeepEveryValueTheUserSetOnTheNativeMembers)
{
    const std::wstring RestState = AddRestState();
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    // Each variable of the door: the native member the compiled class declares for it, the door's default and the
    // native member's, the value a placed door and a child Blueprint set, and what the native member holds after the
    // run for the edited value and for the door's default.
    struct FVariableCase
    {
        const wchar_t* Variable;
        const wchar_t* Native;
        EPropertyKind Kind;
        std::wstring Default;
        std::wstring NativeDefault;
        std::wstring Edited;
        std::wstring EditedAfter;
        std::wstring DefaultAfter;
    };
    const std::vector<FVariableCase> Cases = {
        {L"State", L"State", EPropertyKind::Byte, L"NewEnumerator0", L"Open", L"NewEnumerator2", L"HalfOpen",
         L"Closed"},
        {L"Hinge", L"Hinge", EPropertyKind::Struct, HingeText(L"30.000000", L"NewEnumerator1"), L"",
         HingeText(L"60.000000", L"NewEnumerator2"), L"(OpenAngle=60.000000,RestState=HalfOpen)",
         L"(OpenAngle=30.000000,RestState=Open)"},
        {L"Health", L"Health", EPropertyKind::Float, L"120.000000", L"100.000000", L"75.000000", L"75.000000",
         L"120.000000"},
        // Named otherwise in C++: the Blueprint's variable goes, as one named like the native member does.
        {L"Open Speed", L"OpenSpeed", EPropertyKind::Float, L"2.000000", L"1.000000", L"3.500000", L"3.500000",
         L"2.000000"},
        {L"Door State", L"DoorState", EPropertyKind::Byte, L"NewEnumerator1", L"Closed", L"NewEnumerator2", L"HalfOpen",
         L"Open"},
        {L"Spare Hinges", L"SpareHinges", EPropertyKind::Array,
         L"(" + HingeText(L"10.000000", L"NewEnumerator0") + L")", L"",
         L"(" + HingeText(L"20.000000", L"NewEnumerator1") + L"," + HingeText(L"25.000000", L"NewEnumerator2") + L")",
         L"((OpenAngle=20.000000,RestState=Open),(OpenAngle=25.000000,RestState=HalfOpen))",
         L"((OpenAngle=10.000000,RestState=Closed))"},
    };
    // A variable's or member's type: a door state, a hinge or an array of hinges, of the user's types or the native.
    const auto Typed = [](StandIn::PropertyRef Made, EPropertyKind Kind, const StandIn::EnumRef& Enum,
                          const StandIn::StructRef& Struct) {
        if (Kind == EPropertyKind::Byte || Kind == EPropertyKind::Enum)
        {
            Made.Of(Enum);
        }
        else if (Kind == EPropertyKind::Struct)
        {
            Made.Of(Struct);
        }
        else if (Kind == EPropertyKind::Array)
        {
            Made.Element(EPropertyKind::Struct).Of(Struct);
        }
    };
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    const std::shared_ptr<IQCW_UObject> DoorDefaults = Door.GeneratedClass().Get()->GetDefaultObject();
    std::vector<StandIn::PropertyRef> Variables;
    for (const FVariableCase& Case : Cases)
    {
        StandIn::PropertyRef Made = Door.Variable(Case.Kind, Case.Variable, Case.Default).Flags(PropertyFlags::Edit);
        Typed(Made, Case.Kind, State, Hinge);
        StandIn::SetPropertyValueText(*Made.Record(), *DoorDefaults, Case.Default);
        Variables.push_back(Made);
    }
    AfterNativeTypes = [&] {
        const auto Find = [&](const wchar_t* Path) { return Scene.Objects.FindByPath(Path); };
        const StandIn::EnumRef NativeState(
            Scene.Objects, std::dynamic_pointer_cast<StandIn::EnumRecord>(Find(L"/Script/Sample.EDoorState")));
        const StandIn::StructRef NativeHinge(
            Scene.Objects, std::dynamic_pointer_cast<StandIn::ScriptStructRecord>(Find(L"/Script/Sample.DoorHinge")));
        StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
        for (const FVariableCase& Case : Cases)
        {
            StandIn::PropertyRef Member =
                Native.Property(Case.Kind == EPropertyKind::Byte ? EPropertyKind::Enum : Case.Kind, Case.Native);
            Member.Flags(PropertyFlags::Edit).Default(Case.NativeDefault);
            Typed(Member, Case.Kind, NativeState, NativeHinge);
        }
    };
    // The door's event graph reads every variable into a node of its own and sets it from another, one set after the
    // other.
    StandIn::GraphRef Events = Door.EventGraph();
    StandIn::PinRef Then = Events.Node(L"Start").Out(L"then", StandIn::PinTypes::Exec());
    for (const FVariableCase& Case : Cases)
    {
        const std::wstring Native = Case.Native;
        Events.VariableGet(Case.Variable)
            .Pin(Case.Variable)
            .LinkTo(Events.Node(L"Use" + Native).In(L"In", StandIn::PinTypes::Of(L"wildcard")));
        StandIn::NodeRef Set = Events.VariableSet(Case.Variable);
        Then.LinkTo(Set.Pin(L"execute"));
        Then = Set.Pin(L"then");
        Events.Node(L"Pick" + Native).Out(L"Out", StandIn::PinTypes::Of(L"wildcard")).LinkTo(Set.Pin(Case.Variable));
    }
    // A door placed in a level with every value edited, and a child Blueprint whose defaults set the same.
    StandIn::InstanceBuilder Instances(Scene);
    StandIn::InstanceRef Placed = Instances.Actor(L"Door1", Door.GeneratedClass());
    Instances.Archetype(Placed, Door.GeneratedClass());
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    const std::shared_ptr<IQCW_UObject> FrontDefaults = FrontDoor.GeneratedClass().Get()->GetDefaultObject();
    for (std::size_t Index = 0; Index < Cases.size(); ++Index)
    {
        Placed.Set(Variables[Index], Cases[Index].Edited);
        StandIn::SetPropertyValueText(*Variables[Index].Record(), *FrontDefaults, Cases[Index].Edited);
    }
    // The links as they are to be after the run: a variable node's value pin is named after the native member.
    std::vector<std::wstring> Links = StandIn::LinksOf(*Door.Record());
    for (std::wstring& Link : Links)
    {
        for (const FVariableCase& Case : Cases)
        {
            for (const std::wstring& Node :
                 {L"Get" + std::wstring(Case.Variable), L"Set" + std::wstring(Case.Variable)})
            {
                const std::wstring Pin = L" " + Node + L"." + Case.Variable;
                const std::size_t At = Link.find(Pin);
                if (At != std::wstring::npos &&
                    (At + Pin.size() == Link.size() || Link.compare(At + Pin.size(), 4, L" -> ") == 0))
                {
                    Link.replace(At, Pin.size(), L" " + Node + L"." + Case.Native);
                }
            }
        }
    }
    ASSERT_EQ(Links.size(), 3 * Cases.size());

    EXPECT_TRUE(Collect(Door.Get()).IsValid());
    PlaceOutputs();
    NameOutput(L"BP_Door", L"Door");
    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << R.Message;
    // One variable per value: the native member. The Blueprint keeps none of its own, whatever C++ names it.
    EXPECT_TRUE(Door.Record()->NewVariables.empty());
    const std::vector<std::shared_ptr<StandIn::NodeRecord>> Nodes = Door.Record()->AllNodes();
    for (const FVariableCase& Case : Cases)
    {
        SCOPED_TRACE(WideToUtf8(Case.Variable));
        EXPECT_EQ(ValuesOf(Placed.Get(), Case.Native), std::vector<std::wstring>{L"native " + Case.EditedAfter});
        EXPECT_EQ(ValuesOf(FrontDefaults, Case.Native), std::vector<std::wstring>{L"native " + Case.EditedAfter});
        EXPECT_EQ(ValuesOf(DoorDefaults, Case.Native), std::vector<std::wstring>{L"native " + Case.DefaultAfter});
        // Its get and set nodes read and write the native member.
        for (const wchar_t* Kind : {L"Get", L"Set"})
        {
            const std::wstring Name = Kind + std::wstring(Case.Variable);
            const auto Node =
                std::find_if(Nodes.begin(), Nodes.end(), [&](const auto& Each) { return Each->Name == Name; });
            ASSERT_NE(Node, Nodes.end()) << WideToUtf8(Name);
            const auto Variable = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(StandIn::Wrap(*Node));
            ASSERT_TRUE(Variable);
            const std::shared_ptr<IQCW_FProperty> Member = Variable->GetPropertyForVariable();
            ASSERT_TRUE(Member) << WideToUtf8(Name);
            EXPECT_EQ(Member->GetName(), Case.Native);
            EXPECT_TRUE(Member->IsNative());
        }
    }
    // Every link is there, on the pins the rebuilt nodes name after the native members.
    std::vector<std::wstring> After = StandIn::LinksOf(*Door.Record());
    std::sort(After.begin(), After.end());
    std::sort(Links.begin(), Links.end());
    EXPECT_EQ(After, Links);
}

// A child Blueprint converted in the same run as its parent, met before or after it: the child's defaults and a placed
// child keep what they set on the parent's variables, under the native members, and what they set on their own.
class ChildWithParentRunTest : public DataTableRunTest, public testing::WithParamInterface<bool>
{
};

TEST_P(ChildWithParentRunTest, TheChildKeepsWhatItSetsOnTheParentsVariables)
{
    const bool bChildFirst = GetParam();
    const std::wstring RestState = AddRestState();
    const auto HingeText = [&](const std::wstring& Degrees, const std::wstring& Rest) {
        return L"(" + Angle + L"=" + Degrees + L"," + RestState + L"=" + Rest + L")";
    };
    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    StandIn::PropertyRef DoorState =
        Door.Variable(EPropertyKind::Byte, L"State", L"NewEnumerator0").Flags(PropertyFlags::Edit).Of(State);
    StandIn::PropertyRef DoorHinge =
        Door.Variable(EPropertyKind::Struct, L"Hinge", HingeText(L"30.000000", L"NewEnumerator1"))
            .Flags(PropertyFlags::Edit)
            .Of(Hinge);
    // Named otherwise in C++.
    StandIn::PropertyRef DoorSpeed = Door.Variable(EPropertyKind::Float, L"Open Speed", L"").Flags(PropertyFlags::Edit);
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::PropertyRef Lock = FrontDoor.Variable(EPropertyKind::Int, L"Lock", L"0").Flags(PropertyFlags::Edit);
    // The door names the kind of its front door: collected from the door, the run meets the child first.
    Door.Variable(EPropertyKind::Class, L"Front Kind", L"None").MetaClass(FrontDoor.GeneratedClass());
    AfterNativeTypes = [&] {
        const auto Find = [&](const wchar_t* Path) { return Scene.Objects.FindByPath(Path); };
        StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
        NativeDoor.Property(EPropertyKind::Enum, L"State")
            .Flags(PropertyFlags::Edit)
            .Default(L"Closed")
            .Of(StandIn::EnumRef(Scene.Objects,
                                 std::dynamic_pointer_cast<StandIn::EnumRecord>(Find(L"/Script/Sample.EDoorState"))));
        NativeDoor.Property(EPropertyKind::Struct, L"Hinge")
            .Flags(PropertyFlags::Edit)
            .Of(StandIn::StructRef(Scene.Objects, std::dynamic_pointer_cast<StandIn::ScriptStructRecord>(
                                                      Find(L"/Script/Sample.DoorHinge"))));
        NativeDoor.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
        StandIn::ClassRef NativeFront = Build.NativeClass(L"FrontDoor", NativeDoor, L"Sample").Prefix(L"A");
        NativeFront.Property(EPropertyKind::Int, L"Lock").Flags(PropertyFlags::Edit).Default(L"0");
        NativeDoor.Property(EPropertyKind::Class, L"FrontKind").MetaClass(NativeFront).Default(L"None");
    };
    // The door's defaults; the child's set the parent's variables and its own; a placed child sets them otherwise.
    const std::shared_ptr<IQCW_UObject> DoorDefaults = Door.GeneratedClass().Get()->GetDefaultObject();
    StandIn::SetPropertyValueText(*DoorState.Record(), *DoorDefaults, L"NewEnumerator0");
    StandIn::SetPropertyValueText(*DoorHinge.Record(), *DoorDefaults, HingeText(L"30.000000", L"NewEnumerator1"));
    StandIn::SetPropertyValueText(*DoorSpeed.Record(), *DoorDefaults, L"2.000000");
    const std::shared_ptr<IQCW_UObject> FrontDefaults = FrontDoor.GeneratedClass().Get()->GetDefaultObject();
    StandIn::SetPropertyValueText(*DoorState.Record(), *FrontDefaults, L"NewEnumerator2");
    StandIn::SetPropertyValueText(*DoorHinge.Record(), *FrontDefaults, HingeText(L"60.000000", L"NewEnumerator2"));
    StandIn::SetPropertyValueText(*DoorSpeed.Record(), *FrontDefaults, L"3.500000");
    StandIn::SetPropertyValueText(*Lock.Record(), *FrontDefaults, L"7");
    StandIn::InstanceBuilder Instances(Scene);
    StandIn::InstanceRef Placed = Instances.Actor(L"FrontDoor1", FrontDoor.GeneratedClass());
    Instances.Archetype(Placed, FrontDoor.GeneratedClass());
    Placed.Set(DoorState, L"NewEnumerator1").Set(DoorHinge, HingeText(L"45.000000", L"NewEnumerator0"));
    Placed.Set(DoorSpeed, L"4.500000").Set(Lock, L"3");

    ASSERT_TRUE(Collect(bChildFirst ? Door.Get() : FrontDoor.Get()).IsValid());
    const std::vector<std::wstring> Met = VisitOrder();
    const auto Position = [&](const wchar_t* Name) { return std::find(Met.begin(), Met.end(), Name) - Met.begin(); };
    ASSERT_EQ(Position(L"/Game/BP_FrontDoor") < Position(L"/Game/BP_Door"), bChildFirst);
    PlaceOutputs();
    DropBlueprintPrefixes();
    const Results R = Core->Quorify(nullptr);

    ASSERT_EQ(R.Code, 1u) << R.Message;
    // Each value is on the native member alone: the door's defaults, the child's and the placed child's.
    const std::vector<std::tuple<std::shared_ptr<IQCW_UObject>, const wchar_t*, std::wstring>> Expected = {
        {DoorDefaults, L"State", L"Closed"},
        {DoorDefaults, L"Hinge", L"(OpenAngle=30.000000,RestState=Open)"},
        {DoorDefaults, L"OpenSpeed", L"2.000000"},
        {FrontDefaults, L"State", L"HalfOpen"},
        {FrontDefaults, L"Hinge", L"(OpenAngle=60.000000,RestState=HalfOpen)"},
        {FrontDefaults, L"OpenSpeed", L"3.500000"},
        {FrontDefaults, L"Lock", L"7"},
        {Placed.Get(), L"State", L"Open"},
        {Placed.Get(), L"Hinge", L"(OpenAngle=45.000000,RestState=Closed)"},
        {Placed.Get(), L"OpenSpeed", L"4.500000"},
        {Placed.Get(), L"Lock", L"3"},
    };
    for (const auto& [Object, Member, Value] : Expected)
    {
        EXPECT_EQ(ValuesOf(Object, Member), std::vector<std::wstring>{L"native " + Value})
            << WideToUtf8(Object->GetName() + L"." + Member);
    }
}

INSTANTIATE_TEST_SUITE_P(RunOrder, ChildWithParentRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "ChildFirst" : "ParentFirst";
                         });

// The door placed in levels that are open during the run or not. Castle (closed) places a door and Cellar (open)
// another of the same name, each with values of its own; Tower (closed) places only a front door, a child of the door the run does not convert; Gatehouse (closed)
// places only a gate, a Blueprint the run does not convert whose "Door State" is of the converted enum. The door's
// "Door State", "Hinge" and "Open Speed" become the native members DoorState, Hinge and OpenSpeed.
class LevelRunTest : public DataTableRunTest
{
protected:
    struct FPlaced
    {
        const wchar_t* Level;
        const wchar_t* Actor;
        // The door's values (the gate's state alone), as set and as the native members hold them after the run.
        const wchar_t* State;
        std::wstring Hinge;
        const wchar_t* Speed;
        const wchar_t* StateAfter;
        const wchar_t* HingeAfter;
        const wchar_t* SpeedAfter;
    };

    LevelRunTest()
    {
        DoorState = Door.Variable(EPropertyKind::Byte, L"Door State", L"NewEnumerator0").Flags(PropertyFlags::Edit);
        DoorState.Of(State);
        DoorHinge = Door.Variable(EPropertyKind::Struct, L"Hinge", L"(" + Angle + L"=30.000000)");
        DoorHinge.Flags(PropertyFlags::Edit).Of(Hinge);
        Speed = Door.Variable(EPropertyKind::Float, L"Open Speed", L"1.000000").Flags(PropertyFlags::Edit);
        GateState = Gate.Variable(EPropertyKind::Byte, L"Door State", L"NewEnumerator0").Flags(PropertyFlags::Edit);
        GateState.Of(State);
        AfterNativeTypes = [this] {
            const auto Find = [&](const wchar_t* Path) { return Scene.Objects.FindByPath(Path); };
            StandIn::ClassRef Native = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            Native.Property(EPropertyKind::Enum, L"DoorState")
                .Flags(PropertyFlags::Edit)
                .Default(L"Closed")
                .Of(StandIn::EnumRef(
                    Scene.Objects, std::dynamic_pointer_cast<StandIn::EnumRecord>(Find(L"/Script/Sample.EDoorState"))));
            Native.Property(EPropertyKind::Struct, L"Hinge")
                .Flags(PropertyFlags::Edit)
                .Of(StandIn::StructRef(Scene.Objects, std::dynamic_pointer_cast<StandIn::ScriptStructRecord>(
                                                          Find(L"/Script/Sample.DoorHinge"))));
            Native.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
        };
        StandIn::InstanceBuilder Instances(Scene);
        for (const FPlaced& Each : Placed)
        {
            const std::shared_ptr<StandIn::WorldRecord> World = Assets.World(Each.Level);
            const bool bGate = std::wstring(Each.Level) == L"Gatehouse";
            const StandIn::BlueprintRef& Class = bGate ? Gate : std::wstring(Each.Level) == L"Tower" ? FrontDoor : Door;
            StandIn::InstanceRef Actor = Instances.ActorIn(World, Each.Actor, Class.GeneratedClass());
            if (bGate)
            {
                Actor.Set(GateState, Each.State);
                continue;
            }
            Actor.Set(DoorState, Each.State).Set(DoorHinge, Each.Hinge).Set(Speed, Each.Speed);
            if (std::wstring(Each.Level) == L"Castle")
            {
                AddCastleScript(World);
            }
        }
        // A door the editor shows in a world of its own, in the transient package, which belongs to no asset.
        IQCW_OstrelEngine& Editor = StandIn::Engine::Get();
        const std::shared_ptr<IQCW_UWorld> Preview =
            Editor.CreateWorld(7, false, L"Preview", Editor.GetTransientPackage(), true, 5);
        Instances.ActorIn(StandIn::SharedRecordOf(*Preview), L"PreviewDoor", Door.GeneratedClass());
        for (const wchar_t* Closed : {L"/Game/Castle", L"/Game/Tower", L"/Game/Gatehouse"})
        {
            StandIn::SavePackage(Scene, Closed);
            StandIn::UnloadPackage(Scene, Closed);
        }
    }

    // Castle's level script holds a door: it reads the door's speed into a node and sets it to a value of its own.
    void AddCastleScript(const std::shared_ptr<StandIn::WorldRecord>& World)
    {
        StandIn::BlueprintRef Script = Assets.LevelScript(World, Build.Actor());
        Script.Variable(EPropertyKind::Object, L"Castle Door").Of(Door.GeneratedClass());
        StandIn::GraphRef Events = Script.EventGraph();
        for (const bool bSet : {false, true})
        {
            StandIn::NodeRef Made =
                Events.VariableNode(bSet ? L"SetSpeed" : L"GetSpeed", bSet,
                                    StandIn::MakeMemberReference(L"Open Speed", Door.GeneratedClass().Record()));
            Events.VariableGet(L"Castle Door").Pin(L"Castle Door").LinkTo(Made.Pin(L"self"));
            if (bSet)
            {
                Made.Pin(L"Open Speed").Default(L"2.500000");
            }
            else
            {
                Made.Pin(L"Open Speed").LinkTo(Events.Node(L"ShowSpeed").In(L"Value", StandIn::PinTypes::Of(L"real")));
            }
        }
    }

    // What the level script's variable node of that name reaches ("Class::Member"), with its value pin's links and
    // default: "<pin> -> Node.Pin" or "<pin> = text".
    Texts LevelScriptNode(const std::wstring& Level, const std::wstring& Name)
    {
        const std::shared_ptr<StandIn::EngineObject> World = Scene.Objects.FindByPath(L"/Game/" + Level + L"." + Level);
        const auto Record = std::dynamic_pointer_cast<StandIn::WorldRecord>(World);
        const std::shared_ptr<StandIn::LevelRecord> PersistentLevel = Record ? Record->PersistentLevel.lock() : nullptr;
        const std::shared_ptr<StandIn::BlueprintRecord> Script =
            PersistentLevel ? PersistentLevel->LevelScriptBlueprint.lock() : nullptr;
        Texts Found;
        for (const std::shared_ptr<StandIn::NodeRecord>& Node :
             Script ? Script->AllNodes() : std::vector<std::shared_ptr<StandIn::NodeRecord>>())
        {
            if (Node->Name != Name)
            {
                continue;
            }
            const auto Variable = std::dynamic_pointer_cast<IQCW_UK2Node_Variable>(StandIn::Wrap(Node));
            const std::shared_ptr<IQCW_FProperty> Property = Variable->GetPropertyForVariable();
            const StandIn::PropertyRecord* Member = Property ? StandIn::PropertyRecordOf(*Property) : nullptr;
            Found.push_back(Member ? Member->Owner.lock()->Name + L"::" + Member->Name : L"nothing");
            for (const std::shared_ptr<StandIn::PinRecord>& Pin : Node->Pins)
            {
                if (Pin->Name == L"self" || Pin->Name == L"execute" || Pin->Name == L"then")
                {
                    continue;
                }
                for (const std::weak_ptr<StandIn::PinRecord>& Linked : Pin->LinkedTo)
                {
                    Found.push_back(Pin->Name + L" -> " + Linked.lock()->Label());
                }
                if (!Pin->DefaultValue.empty())
                {
                    Found.push_back(Pin->Name + L" = " + Pin->DefaultValue);
                }
                if (Pin->bOrphaned)
                {
                    Found.push_back(Pin->Name + L" (orphaned)");
                }
            }
        }
        return Found;
    }

    Results Convert()
    {
        EXPECT_TRUE(Collect(Door.Get()).IsValid());
        PlaceOutputs();
        NameOutput(L"BP_Door", L"Door");
        return Core->Quorify(nullptr);
    }

    // The actor as the level holds it now, loaded anew from its saved file.
    std::shared_ptr<IQCW_UObject> LoadedAgain(const FPlaced& Each)
    {
        const std::wstring Package = L"/Game/" + std::wstring(Each.Level);
        StandIn::UnloadPackage(Scene, Package);
        const std::shared_ptr<IQCW_UPackage> Loaded = StandIn::Engine::Get().LoadPackage(Package);
        const std::shared_ptr<StandIn::EngineObject> World =
            Loaded ? Scene.Objects.FindLiveByName(StandIn::RecordOf(*Loaded), Each.Level) : nullptr;
        return StandIn::Wrap(World ? Scene.Objects.FindLiveByName(World.get(), Each.Actor) : nullptr);
    }

    const std::wstring AngleOf(const wchar_t* Degrees) const { return L"(" + Angle + L"=" + Degrees + L")"; }

    StandIn::BlueprintRef Door = Build.Blueprint(L"BP_Door", Pawn);
    StandIn::BlueprintRef FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
    StandIn::BlueprintRef Gate = Build.Blueprint(L"BP_Gate", Build.Actor());
    StandIn::PropertyRef DoorState{Scene.Objects, nullptr};
    StandIn::PropertyRef DoorHinge{Scene.Objects, nullptr};
    StandIn::PropertyRef Speed{Scene.Objects, nullptr};
    StandIn::PropertyRef GateState{Scene.Objects, nullptr};
    const std::vector<FPlaced> Placed = {
        {L"Castle", L"MainDoor", L"NewEnumerator2", AngleOf(L"60.000000"), L"3.500000", L"HalfOpen",
         L"(OpenAngle=60.000000)", L"3.500000"},
        {L"Cellar", L"MainDoor", L"NewEnumerator1", AngleOf(L"45.000000"), L"2.500000", L"Open",
         L"(OpenAngle=45.000000)", L"2.500000"},
        {L"Tower", L"TowerDoor", L"NewEnumerator2", AngleOf(L"15.000000"), L"4.500000", L"HalfOpen",
         L"(OpenAngle=15.000000)", L"4.500000"},
        {L"Gatehouse", L"Gate", L"NewEnumerator1", L"", L"", L"Open", L"", L""},
    };
};

TEST_F(LevelRunTest, ThePlacedDoorsOfLevelsThatAreNotOpenKeepTheirValuesOnTheNativeMembers)
{
    const Results R = Convert();

    ASSERT_EQ(R.Code, 1u) << R.Message;
    // The run loaded the closed levels before it changed the classes they place, and handed every level to the host
    // with the assets it updated.
    EXPECT_EQ(Scene.Assets.LoadedPackages, (Texts{L"/Game/Castle", L"/Game/Tower", L"/Game/Gatehouse"}));
    std::vector<std::wstring> Updated;
    for (const ObjectMessage& Package : R.UpdatedAssets)
    {
        Updated.push_back(Package.Object->GetName());
    }
    for (const wchar_t* Level : {L"/Game/Castle", L"/Game/Cellar", L"/Game/Tower", L"/Game/Gatehouse"})
    {
        EXPECT_NE(std::find(Updated.begin(), Updated.end(), Level), Updated.end()) << WideToUtf8(Level);
    }
    EXPECT_EQ(std::count(Updated.begin(), Updated.end(), L"/Engine/Transient"), 0);
    // The host saves them; each level loaded anew holds its values on the native members (the gate on its own
    // variable, now of the native enum).
    for (const std::wstring& Package : Updated)
    {
        StandIn::SavePackage(Scene, Package);
    }
    for (const FPlaced& Each : Placed)
    {
        SCOPED_TRACE(WideToUtf8(Each.Level));
        const std::shared_ptr<IQCW_UObject> Actor = LoadedAgain(Each);
        ASSERT_TRUE(Actor);
        if (std::wstring(Each.Level) == L"Gatehouse")
        {
            EXPECT_EQ(ValuesOf(Actor, L"Door State"), Texts{L"Blueprint " + std::wstring(Each.StateAfter)});
            continue;
        }
        EXPECT_EQ(ValuesOf(Actor, L"DoorState"), Texts{L"native " + std::wstring(Each.StateAfter)});
        EXPECT_EQ(ValuesOf(Actor, L"Hinge"), Texts{L"native " + std::wstring(Each.HingeAfter)});
        EXPECT_EQ(ValuesOf(Actor, L"OpenSpeed"), Texts{L"native " + std::wstring(Each.SpeedAfter)});
        EXPECT_EQ(ValuesOf(Actor, L"Door State"), Texts{});
        EXPECT_EQ(ValuesOf(Actor, L"Open Speed"), Texts{});
    }
    // Castle's level script, saved with its level, reads and writes the native member.
    EXPECT_EQ(LevelScriptNode(L"Castle", L"GetSpeed"), (Texts{L"Door::OpenSpeed", L"OpenSpeed -> ShowSpeed.Value"}));
    EXPECT_EQ(LevelScriptNode(L"Castle", L"SetSpeed"), (Texts{L"Door::OpenSpeed", L"OpenSpeed = 2.500000"}));
}

TEST_F(LevelRunTest, ARunThatFailsAfterChangingTheDoorsOfAClosedLevelNamesTheLevel)
{
    int DoorCompiles = 0;
    Scene.Editor.OnBlueprintCompiled = [&](const std::wstring& Name) {
        // The door's first compile re-parents it; its second is the post-processing's.
        if (Name == L"BP_Door" && ++DoorCompiles == 2)
        {
            throw std::runtime_error("The editor could not compile BP_Door");
        }
    };

    const Results R = Convert();

    EXPECT_EQ(R.Code, 2u);
    // The run loaded every closed level whose objects' class it changes, the gate's of the converted enum too, to keep
    // their values before its first change.
    EXPECT_EQ(Scene.Assets.LoadedPackages, (Texts{L"/Game/Castle", L"/Game/Tower", L"/Game/Gatehouse"}));
    const std::wstring Reload = L"reload them without saving: ";
    ASSERT_NE(R.Message.find(Reload), std::wstring::npos) << WideToUtf8(R.Message);
    // The closed levels were noted when the run loaded them, before anything changed.
    EXPECT_EQ(R.Message.substr(R.Message.find(Reload) + Reload.size()),
              L"/Game/Castle, /Game/Tower, /Game/Gatehouse, /Game/BP_Door, /Game/BP_FrontDoor and 1 more (the log "
              L"names them all)");
    EXPECT_EQ(NamedAfter(R.Message, Reload), (Texts{L"/Game/Castle", L"/Game/Tower", L"/Game/Gatehouse",
                                                     L"/Game/BP_Door", L"/Game/BP_FrontDoor", L"/Game/Cellar"}));
}

// A door ("Open Speed", the native OpenSpeed; and a hinge) and its child, both converted: the child's defaults set the
// speed, a front door placed in level FrontDoor1, another in the closed level Castle (whose level script has a node) and
// a data asset of the door set it otherwise; a grandchild the editor has not loaded sets it in its defaults. A hatch
// Blueprint the run does not convert splits a pin of the converted hinge.
class DoorFamilyRunTest : public DataTableRunTest
{
protected:
    // bChildClass: the compile makes the child's native class too (without it, the child cannot be re-parented).
    void BuildFamily(bool bChildClass)
    {
        Door = Build.Blueprint(L"BP_Door", Pawn);
        Speed = Door.Variable(EPropertyKind::Float, L"Open Speed", L"1.000000").Flags(PropertyFlags::Edit);
        Door.Variable(EPropertyKind::Struct, L"Hinge").Of(Hinge);
        FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
        StandIn::SetPropertyValueText(*Speed.Record(), *FrontDoor.GeneratedClass().Get()->GetDefaultObject(),
                                      L"2.000000");
        // A child of the front door the run does not convert, which the editor has not loaded: its defaults set the
        // speed.
        StandIn::BlueprintRef InnerDoor = Build.Blueprint(L"BP_InnerDoor", FrontDoor.GeneratedClass());
        StandIn::SetPropertyValueText(*Speed.Record(), *InnerDoor.GeneratedClass().Get()->GetDefaultObject(),
                                      L"4.000000");
        Build.Blueprint(L"BP_Hatch", Build.Actor())
            .EventGraph()
            .Node(L"Swing")
            .In(L"Hinge", StandIn::PinTypes::Of(L"struct", Hinge))
            .Split();
        StandIn::InstanceBuilder Instances(Scene);
        Instances.ActorIn(Assets.World(L"FrontDoor1"), L"FrontDoor1", FrontDoor.GeneratedClass())
            .Set(Speed, L"3.500000");
        const std::shared_ptr<StandIn::WorldRecord> Castle = Assets.World(L"Castle");
        Instances.ActorIn(Castle, L"CastleDoor", FrontDoor.GeneratedClass()).Set(Speed, L"4.500000");
        Assets.LevelScript(Castle, Build.Actor()).EventGraph().Node(L"Bolt").In(L"execute", StandIn::PinTypes::Exec());
        StandIn::SetPropertyValueText(*Speed.Record(),
                                      *StandIn::Wrap(Assets.DataAsset(L"DA_Door", Door.GeneratedClass())), L"5.000000");
        // The hinge holds the door-state enum, which the run converts with it; a lamp the run leaves out holds the enum
        // too, and the run's plan names it only as one of the enum's referencers. What the run's value pass reaches
        // through it: the lamp's child, which the editor has loaded, and the level Tower, which places the child and is
        // not open.
        AddRestState();
        StandIn::BlueprintRef Lamp = Build.Blueprint(L"BP_Lamp", Build.Actor());
        StandIn::PropertyRef Mode =
            Lamp.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator0").Flags(PropertyFlags::Edit);
        Mode.Of(State).Default(L"NewEnumerator0");
        StandIn::BlueprintRef LampChild = Build.Blueprint(L"BP_LampChild", Lamp.GeneratedClass());
        StandIn::SetPropertyValueText(*Mode.Record(), *LampChild.GeneratedClass().Get()->GetDefaultObject(),
                                      L"NewEnumerator1");
        const std::shared_ptr<StandIn::WorldRecord> Tower = Assets.World(L"Tower");
        Instances.ActorIn(Tower, L"TowerLamp", LampChild.GeneratedClass()).Set(Mode, L"NewEnumerator2");
        Assets.LevelScript(Tower, Build.Actor()).EventGraph().Node(L"Light").In(L"execute", StandIn::PinTypes::Exec());
        for (const wchar_t* Closed : {L"/Game/BP_InnerDoor", L"/Game/Castle", L"/Game/Tower"})
        {
            StandIn::SavePackage(Scene, Closed);
            StandIn::UnloadPackage(Scene, Closed);
        }
        AfterNativeTypes = [this, bChildClass] {
            StandIn::ClassRef NativeDoor = Build.NativeClass(L"Door", Pawn, L"Sample").Prefix(L"A");
            NativeDoor.Property(EPropertyKind::Float, L"OpenSpeed").Flags(PropertyFlags::Edit).Default(L"1.000000");
            if (bChildClass)
            {
                Build.NativeClass(L"FrontDoor", NativeDoor, L"Sample").Prefix(L"A");
            }
        };
        ASSERT_TRUE(Collect(FrontDoor.Get()).IsValid());
        PlaceOutputs();
        DropBlueprintPrefixes();
    }

    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef FrontDoor{Scene.Objects, nullptr};
    StandIn::PropertyRef Speed{Scene.Objects, nullptr};
};

// How the run ends after it has changed the door's family in the editor.
enum class EEnding
{
    // The editor fails an edit of a Blueprint stage (FailingEdit), or with none, the compile makes no class for the
    // child.
    FailedStage,
    // The run completes, but its session cannot be marked finished: its unfinished mark can neither be removed nor a
    // finished mark written beside it (a folder turned read-only), so the next start rolls it back.
    SessionNotClosed,
    // The run completes, and its unfinished mark cannot be removed, but a finished mark beside it keeps the run.
    SessionClosedBeside,
    // The run completes, and the host's callback throws on hearing of its success.
    CallbackThrows,
    // The editor's load of the closed level Castle throws midway (FailingEdit), before the run changed anything else.
    LoadFails,
    // The editor's load of the closed level Tower, which the value pass reaches, throws midway (FailingEdit).
    ValuePassLoadFails
};

// The run fails at a Blueprint stage after the door's re-parenting, or while the editor loads Castle, or completes and
// cannot say so: its message names every asset whose state in the editor is no longer what it was before the run, as a
// save of it would write it.
struct FFailingStage
{
    const char* Name;
    // The edit the editor fails (its edit-log line); none: the compile makes no class for the child.
    const wchar_t* FailingEdit;
    // What has changed by then: the door, its child, the grandchild, a data asset of the door and the placed front
    // doors at every stage, the hatch once its split pins are recombined for post-processing; only what the run had
    // the editor load, Castle or Tower half-loaded, when that load fails.
    bool bHatchChanged;
    EEnding Ending = EEnding::FailedStage;
};

void PrintTo(const FFailingStage& Stage, std::ostream* Out)
{
    *Out << Stage.Name;
}

const FFailingStage FailingStages[] = {
    {"TheCompileMakesNoClassForTheChild", nullptr, false},
    {"TheParentsReparentingThrows", L"RefreshBlueprintNodes:BP_FrontDoor", false},
    {"TheParentsPostProcessingThrows", L"CompileBlueprint:BP_Door=0x20", true},
    {"TheChildsReparentingThrows", L"CompileBlueprint:BP_FrontDoor=0xC00", false},
    {"TheChildsPostProcessingThrows", L"CompileBlueprint:BP_FrontDoor=0x20", true},
    {"TheSessionCannotBeMarkedFinished", nullptr, true, EEnding::SessionNotClosed},
    {"TheSessionIsMarkedFinishedBesideItsStuckMark", nullptr, true, EEnding::SessionClosedBeside},
    {"TheCallbackThrowsOnHearingOfSuccess", nullptr, true, EEnding::CallbackThrows},
    {"TheLoadOfAClosedLevelThrows", L"RebuildOnLoad:Bolt", false, EEnding::LoadFails},
    {"TheLoadOfAClosedLevelTheValuePassReachesThrows", L"RebuildOnLoad:Light", false, EEnding::ValuePassLoadFails},
};

class FailedRunAfterReparentingTest : public DoorFamilyRunTest, public testing::WithParamInterface<FFailingStage>
{
};

TEST_P(FailedRunAfterReparentingTest, TheMessageNamesEveryAssetTheRunChangedInTheEditor)
{
    const FFailingStage& Stage = GetParam();
    BuildFamily(Stage.FailingEdit != nullptr || Stage.Ending != EEnding::FailedStage);
    Scene.Editor.OnEdit = [&](const std::wstring& Edit) {
        if (Stage.FailingEdit != nullptr && Edit == Stage.FailingEdit)
        {
            throw std::runtime_error("The editor could not make " + WideToUtf8(Edit));
        }
    };
    if (Stage.Ending == EEnding::SessionNotClosed || Stage.Ending == EEnding::SessionClosedBeside)
    {
        const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
        const bool bBeside = Stage.Ending == EEnding::SessionClosedBeside;
        Files->FailWhen = [bBeside](const std::string& Operation, const std::wstring& Path) {
            return (Operation == "RemoveFile" && Path.ends_with(L"/session.unfinished")) ||
                   (!bBeside && Operation == "WriteFile" && Path.ends_with(L"/session.finished"));
        };
        Core->SetBackupFileSystem(Files);
    }
    const std::map<std::wstring, std::wstring> Before = ContentAsSaved();

    const Results R = Core->Quorify([&](Results Heard) {
        if (Stage.Ending == EEnding::CallbackThrows && Heard.IsSuccess())
        {
            throw std::runtime_error("The host failed on hearing of the run's success");
        }
    });

    EXPECT_EQ(R.Code, 2u);
    const bool bKept = Stage.Ending == EEnding::SessionClosedBeside || Stage.Ending == EEnding::CallbackThrows;
    // A run that completed and is kept says that its files are kept, and what to do with the editor's changes; no
    // other tells the user to save anything: the one the next start rolls back says so.
    EXPECT_EQ(R.Message.find(L"save them to keep the run; to undo it, restore the backup session and reload them "
                             L"without saving: ") != std::wstring::npos,
              bKept)
        << WideToUtf8(R.Message);
    EXPECT_EQ(R.Message.find(L"\n\nThe next start rolls the run back: ") != std::wstring::npos,
              Stage.Ending == EEnding::SessionNotClosed)
        << WideToUtf8(R.Message);
    const Texts Named = NamedAfter(R.Message, L"reload them without saving: ");
    ASSERT_FALSE(Named.empty()) << WideToUtf8(R.Message);
    Texts Changed;
    for (const auto& [Package, Text] : ContentAsSaved())
    {
        const auto Was = Before.find(Package);
        if (Was == Before.end() || Was->second != Text)
        {
            Changed.push_back(Package);
            EXPECT_NE(std::find(Named.begin(), Named.end(), Package), Named.end())
                << WideToUtf8(Package) << " changed and is not named: " << WideToUtf8(R.Message);
        }
    }
    if (Stage.Ending == EEnding::LoadFails || Stage.Ending == EEnding::ValuePassLoadFails)
    {
        // The run failed before it wrote a file or changed anything else: only the packages it had the editor load are
        // named, the level the editor holds half-loaded among them, and the message does not say that nothing was
        // changed.
        Texts Loaded{L"/Game/BP_InnerDoor", L"/Game/Castle"};
        if (Stage.Ending == EEnding::ValuePassLoadFails)
        {
            Loaded.push_back(L"/Game/Tower");
        }
        EXPECT_EQ(Scene.Assets.LoadedPackages, Loaded);
        EXPECT_EQ(Named, Loaded);
        EXPECT_EQ(R.Message.find(L"Nothing was changed"), std::wstring::npos) << WideToUtf8(R.Message);
        EXPECT_NE(R.Message.find(L"\n\nEvery file is as it was before the run."), std::wstring::npos);
        return;
    }
    // Every stage comes after the door's values moved to the native member, on the child's and grandchild's defaults
    // (the grandchild loaded by the run) and the placed front doors (the closed level's loaded by the run), and after
    // the data asset lost its value with the door's variable; and after the value pass loaded Tower, which is named
    // with the rest.
    Texts Loaded = Scene.Assets.LoadedPackages;
    std::sort(Loaded.begin(), Loaded.end());
    EXPECT_EQ(Loaded, (Texts{L"/Game/BP_InnerDoor", L"/Game/Castle", L"/Game/Tower"}));
    for (const std::wstring& Package : Loaded)
    {
        EXPECT_NE(std::find(Named.begin(), Named.end(), Package), Named.end())
            << WideToUtf8(Package) << " was loaded and is not named: " << WideToUtf8(R.Message);
    }
    Texts Expected{L"/Game/BP_Door", L"/Game/BP_FrontDoor", L"/Game/BP_InnerDoor",
                   L"/Game/Castle",  L"/Game/DA_Door",      L"/Game/FrontDoor1"};
    if (Stage.bHatchChanged)
    {
        Expected.insert(Expected.begin() + 2, L"/Game/BP_Hatch");
    }
    if (Stage.Ending != EEnding::FailedStage)
    {
        // A run that completed updated the hinge and the lamp for the native enum, and the values of the lamp's child
        // and of the lamp Tower places.
        Expected.insert(Expected.begin() + 4, {L"/Game/BP_Lamp", L"/Game/BP_LampChild"});
        Expected.insert(Expected.begin() + 8, L"/Game/DoorHinge");
        Expected.push_back(L"/Game/Tower");
    }
    EXPECT_EQ(Changed, Expected);
}

INSTANTIATE_TEST_SUITE_P(Stages, FailedRunAfterReparentingTest, testing::ValuesIn(FailingStages),
                         [](const testing::TestParamInfo<FFailingStage>& Info) { return Info.param.Name; });

using FProjectFiles = std::map<std::string, std::string>;

// After a success the host saves every package the run names (the converted Blueprints and types, the assets it
// updated: among them a level that was closed, a grandchild the user never opened and what the value pass reached
// through the lamp), then undoes the run: every package file and every source is as it was before the run, or the
// undo names each package it could not put back. Every package the run changed or hands over was backed up, and noted,
// before its first change. A package file whose copy cannot be made stops the run before that package changes, and
// before the run writes or compiles anything; nothing is saved.
struct FUndoCase
{
    const char* Name;
    // The package whose file the session does not back up, and why: the editor names no file for it, or its copy
    // cannot be made.
    const wchar_t* NotBackedUp = nullptr;
    bool bNoFileNamed = false;
    // What the message of a run stopped by a copy says after the copy's failure: what it was doing, then what the
    // failure left.
    const wchar_t* Doing = nullptr;
    const wchar_t* Told = nullptr;
};

void PrintTo(const FUndoCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const FUndoCase UndoCases[] = {
    {"EveryPackageFileIsBackedUp"},
    {"TheEditorNamesNoFileForTheClosedLevel", L"/Game/Castle", true},
    // Noted, and backed up, when the walk is about to load it.
    {"TheGrandchildsFileCannotBeCopied", L"/Game/BP_InnerDoor", false, L"walking the assets around what it converts",
     L"Nothing was changed: every file is as it was before the run."},
    // Reached by the value pass through the lamp, which holds the converted enum: backed up with every package the
    // plan names, before anything changes.
    {"TheFileOfTheLampsChildCannotBeCopied", L"/Game/BP_LampChild", false,
     L"backing up the package files of the assets it changes",
     L"Every file is as it was before the run.\n\nThese assets were changed in the editor, which a restore of files "
     L"cannot undo; reload them without saving: /Game/BP_InnerDoor, /Game/Castle, /Game/Tower"},
};

class UndoAfterSuccessTest : public DoorFamilyRunTest, public testing::WithParamInterface<FUndoCase>
{
};

TEST_P(UndoAfterSuccessTest, EveryPackageTheHostSavedIsPutBackOrNamed)
{
    const FUndoCase& Case = GetParam();
    BuildFamily(true);
    // The project as the user keeps it: every asset saved.
    for (const std::shared_ptr<StandIn::EngineObject>& Object : Scene.Objects.All())
    {
        const auto* Package = dynamic_cast<const StandIn::PackageRecord*>(Object.get());
        if (Package != nullptr && Package->bLoaded && Object->PathName().starts_with(L"/Game/"))
        {
            StandIn::SavePackage(Scene, Object->PathName());
        }
    }
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Core->SetBackupFileSystem(Files);
    if (Case.NotBackedUp != nullptr && Case.bNoFileNamed)
    {
        Scene.Assets.PackagesWithoutFile.insert(Case.NotBackedUp);
    }
    else if (Case.NotBackedUp != nullptr)
    {
        const std::wstring Copied = std::wstring(Case.NotBackedUp).substr(6) + L".uasset";
        Files->FailWhen = [Copied](const std::string& Operation, const std::wstring& Path) {
            return Operation == "CopyFile" && Path.ends_with(Copied) &&
                   Path.find(L"QuorifyBackups") != std::wstring::npos;
        };
    }
    const FProjectFiles Before = ProjectFilesOf(Scene);
    FPackageBackupWatch Watch(Scene, *Core, *Files);
    if (Case.bNoFileNamed)
    {
        // Named by the run instead.
        Watch.NotBackedUp.insert(Case.NotBackedUp);
    }

    const Results R = Core->Quorify(nullptr);

    const std::set<std::wstring> Saved = PackagesTheHostSaves(R);
    Watch.RunReturned(Saved);
    EXPECT_EQ(Watch.Report(), L"");
    if (Case.NotBackedUp != nullptr && !Case.bNoFileNamed)
    {
        // The run stops when it backs up the package's file: nothing to save.
        EXPECT_EQ(R.Code, 2u);
        EXPECT_EQ(R.Message,
                  L"Failed to backup package file of " + std::wstring(Case.NotBackedUp) +
                      L", so the run stopped before it changed the package: Failed to create backup of: " +
                      ProjectPath("Content/" + WideToUtf8(std::wstring(Case.NotBackedUp).substr(6)) + ".uasset") +
                      StopNote(L"BP_FrontDoor", Case.Doing) + L"\n\n" + Case.Told);
        EXPECT_EQ(Scene.Editor.BuildRequests, Texts{});
        EXPECT_EQ(ProjectFilesOf(Scene), Before);
        return;
    }
    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    if (Case.NotBackedUp != nullptr)
    {
        // The run says which package an undo will not put back, before the host saves it.
        const std::wstring Lead = L"The files of these packages could not be backed up, so restoring the backup "
                                  L"session will not put them back: " +
                                  std::wstring(Case.NotBackedUp) + L": ";
        EXPECT_NE(R.Message.find(Lead), std::wstring::npos) << WideToUtf8(R.Message);
    }
    else
    {
        EXPECT_EQ(R.Message, L"");
    }
    // The host saves what the run names.
    for (const std::wstring& Package : Saved)
    {
        StandIn::SavePackage(Scene, Package);
    }
    // The saves wrote the run's work into the files of the closed levels, of the grandchild and of the lamp's child.
    const FProjectFiles Converted = ProjectFilesOf(Scene);
    for (const char* File : {"Content/Castle.umap", "Content/BP_InnerDoor.uasset", "Content/BP_Door.uasset",
                             "Content/Tower.umap", "Content/BP_LampChild.uasset"})
    {
        EXPECT_NE(Converted.at(File), Before.at(File)) << File;
    }

    const FileBackupResult Undone = Core->GetFileBackupManager()->RestoreAllBackups();

    EXPECT_TRUE(Undone.Success);
    // The undo names a few of the packages the host saved and it put back, to be reloaded, then counts the others; one
    // it did not put back is never among them.
    Texts Reload = NamedAfter(Undone.Message, L"reload them without saving: ");
    std::size_t PutBack = 0;
    for (const std::wstring& Package : Saved)
    {
        const bool bNotPutBack = Case.NotBackedUp != nullptr && Package == Case.NotBackedUp;
        PutBack += bNotPutBack ? 0 : 1;
        EXPECT_FALSE(bNotPutBack && std::find(Reload.begin(), Reload.end(), Package) != Reload.end())
            << WideToUtf8(Undone.Message);
    }
    ASSERT_GT(PutBack, 5u);
    const std::wstring More = L" and " + std::to_wstring(PutBack - 5) +
                              L" more (restarting the editor without saving reloads them all)";
    ASSERT_EQ(Reload.size(), 5u) << WideToUtf8(Undone.Message);
    ASSERT_TRUE(Reload.back().ends_with(More)) << WideToUtf8(Undone.Message);
    Reload.back().resize(Reload.back().size() - More.size());
    for (const std::wstring& Package : Reload)
    {
        EXPECT_TRUE(Saved.contains(Package)) << WideToUtf8(Package) << ": " << WideToUtf8(Undone.Message);
    }
    FProjectFiles After = ProjectFilesOf(Scene);
    if (Case.NotBackedUp != nullptr)
    {
        const std::string File = "Content/" + WideToUtf8(std::wstring(Case.NotBackedUp).substr(6)) +
                                 (std::wstring(Case.NotBackedUp) == L"/Game/Castle" ? ".umap" : ".uasset");
        EXPECT_NE(Undone.Message.find(L"These packages of the run could not be put back: " +
                                      std::wstring(Case.NotBackedUp) + L" ("),
                  std::wstring::npos)
            << WideToUtf8(Undone.Message);
        EXPECT_EQ(After.at(File), Converted.at(File));
        After[File] = Before.at(File);
    }
    EXPECT_EQ(After, Before);
}

INSTANTIATE_TEST_SUITE_P(Undo, UndoAfterSuccessTest, testing::ValuesIn(UndoCases),
                         [](const testing::TestParamInfo<FUndoCase>& Info) { return Info.param.Name; });
} // namespace

namespace
{
// Every object whose class the run changes keeps its values. The kind of object that holds them, and how its class
// relates to what the run converts: BP_Door (converted, with "Door State", "State" of the door-state enum and "Hinge"
// of the hinge struct), its child BP_FrontDoor left out, BP_InnerDoor below BP_MiddleDoor ("Latch"), which a run of
// its own converts with the door, BP_Lamp ("Mode" of the enum) and BP_Gate ("Gate Hinge" of the struct), which the
// run leaves out though it converts the types they hold, and BP_LampChild and BP_GateChild, children of the lamp and
// the gate. A data asset's classes derive from the project's data-asset class, every other's from the pawn. After the
// run, every package it changed or hands over was backed up, and noted, before its first change, and an undo after
// the host saved them gives every file back.
enum class EHolder
{
    DefaultObject,
    OpenLevel,
    ClosedLevel,
    DataAsset,
    ComponentTemplate,
};
enum class ERelation
{
    Converted,
    Child,
    GrandchildOfConvertedMiddle,
    HoldsConvertedEnum,
    HoldsConvertedStruct,
    // BP_LampChild, a child of BP_Lamp: the enum reaches its objects through its parent.
    ChildOfAHolderOfAConvertedEnum,
    // BP_GateChild, a child of BP_Gate: the struct reaches its objects through its parent.
    ChildOfAHolderOfAConvertedStruct,
};
struct FKeptValueCase
{
    const char* Name;
    EHolder Holder;
    ERelation Relation;
    // The native class's subobject for the template is of a class without the template's member: the value finds
    // no home, and the run names it.
    bool bNoHome = false;
};

class KeptValueRunTest : public DataTableRunTest, public testing::WithParamInterface<FKeptValueCase>
{
protected:
    // What the object holds in each member of that name, and what it should hold after the run.
    struct FExpected
    {
        std::wstring Member;
        std::wstring Value;
    };

    void BuildScene()
    {
        const FKeptValueCase& Case = GetParam();
        const bool bData = Case.Holder == EHolder::DataAsset;
        Base = bData ? NativeClassWithHeader(L"SampleData", Assets.DataAssetBase(), "",
                                             {"CoreMinimal.h", "Engine/DataAsset.h"})
                     : Pawn;
        Door = Build.Blueprint(L"BP_Door", Base);
        DoorState = Door.Variable(EPropertyKind::Float, L"Door State", L"1.000000").Flags(PropertyFlags::Edit);
        DoorState.Default(L"1.000000");
        DoorEnum = Door.Variable(EPropertyKind::Byte, L"State", L"NewEnumerator0").Flags(PropertyFlags::Edit);
        DoorEnum.Of(State).Default(L"NewEnumerator0");
        DoorHinge = Door.Variable(EPropertyKind::Struct, L"Hinge").Flags(PropertyFlags::Edit);
        DoorHinge.Of(Hinge);
        Mesh = Build.NativeClass(L"StaticMeshComponent", Build.SceneComponent(), L"Engine")
                   .Meta(L"IncludePath", L"Components/StaticMeshComponent.h");
        Width = Mesh.Property(EPropertyKind::Float, L"Width").Flags(PropertyFlags::Edit).Default(L"1.000000");
        if (Case.Holder == EHolder::ComponentTemplate)
        {
            Frame = Door.Component(L"Frame", Mesh).Template();
        }
        FrontDoor = Build.Blueprint(L"BP_FrontDoor", Door.GeneratedClass());
        MiddleDoor = Build.Blueprint(L"BP_MiddleDoor", Door.GeneratedClass());
        Latch = MiddleDoor.Variable(EPropertyKind::Float, L"Latch", L"1.000000").Flags(PropertyFlags::Edit);
        Latch.Default(L"1.000000");
        InnerDoor = Build.Blueprint(L"BP_InnerDoor", MiddleDoor.GeneratedClass());
        Lamp = Build.Blueprint(L"BP_Lamp", Base);
        Mode = Lamp.Variable(EPropertyKind::Byte, L"Mode", L"NewEnumerator0").Flags(PropertyFlags::Edit);
        Mode.Of(State).Default(L"NewEnumerator0");
        LampChild = Build.Blueprint(L"BP_LampChild", Lamp.GeneratedClass());
        Gate = Build.Blueprint(L"BP_Gate", Base);
        GateHinge = Gate.Variable(EPropertyKind::Struct, L"Gate Hinge").Flags(PropertyFlags::Edit);
        GateHinge.Of(Hinge);
        GateChild = Build.Blueprint(L"BP_GateChild", Gate.GeneratedClass());
        AfterNativeTypes = [this] {
            const auto Find = [&](const wchar_t* Path) { return Scene.Objects.FindByPath(Path); };
            // The prefix the generated code gives a class of its base.
            const wchar_t* Prefix = GetParam().Holder == EHolder::DataAsset ? L"U" : L"A";
            StandIn::ClassRef Native = Build.NativeClass(L"Door", Base, L"Sample").Prefix(Prefix);
            Native.Property(EPropertyKind::Float, L"DoorState").Flags(PropertyFlags::Edit).Default(L"1.000000");
            Native.Property(EPropertyKind::Enum, L"State")
                .Flags(PropertyFlags::Edit)
                .Default(L"Closed")
                .Of(StandIn::EnumRef(Scene.Objects,
                                     std::dynamic_pointer_cast<StandIn::EnumRecord>(Find(L"/Script/Sample.EDoorState"))));
            Native.Property(EPropertyKind::Struct, L"Hinge")
                .Flags(PropertyFlags::Edit)
                .Of(StandIn::StructRef(Scene.Objects, std::dynamic_pointer_cast<StandIn::ScriptStructRecord>(
                                                          Find(L"/Script/Sample.DoorHinge"))));
            if (GetParam().Holder == EHolder::ComponentTemplate)
            {
                Native.DefaultSubobject(L"Frame", GetParam().bNoHome ? Build.SceneComponent() : Mesh);
            }
            StandIn::ClassRef NativeMiddle = Build.NativeClass(L"MiddleDoor", Native, L"Sample").Prefix(Prefix);
            NativeMiddle.Property(EPropertyKind::Float, L"Latch").Flags(PropertyFlags::Edit).Default(L"1.000000");
        };
    }

    // The class of the object under test.
    const StandIn::BlueprintRef& Holding() const
    {
        switch (GetParam().Relation)
        {
        case ERelation::Converted: return Door;
        case ERelation::Child: return FrontDoor;
        case ERelation::GrandchildOfConvertedMiddle: return InnerDoor;
        case ERelation::HoldsConvertedEnum: return Lamp;
        case ERelation::HoldsConvertedStruct: return Gate;
        case ERelation::ChildOfAHolderOfAConvertedEnum: return LampChild;
        case ERelation::ChildOfAHolderOfAConvertedStruct:
            return GateChild;
        }
        return Door;
    }

    // The values the user set on the object, and what its class holds them in after the run.
    std::vector<std::pair<StandIn::PropertyRef, std::wstring>> Set() const
    {
        switch (GetParam().Relation)
        {
        case ERelation::HoldsConvertedEnum:
        case ERelation::ChildOfAHolderOfAConvertedEnum: return {{Mode, L"NewEnumerator2"}};
        case ERelation::HoldsConvertedStruct:
        case ERelation::ChildOfAHolderOfAConvertedStruct:
            return {{GateHinge, L"(" + Angle + L"=30.000000)"}};
        default: break;
        }
        std::vector<std::pair<StandIn::PropertyRef, std::wstring>> Values = {
            {DoorState, L"8.000000"}, {DoorEnum, L"NewEnumerator2"}, {DoorHinge, L"(" + Angle + L"=45.000000)"}};
        if (GetParam().Relation == ERelation::GrandchildOfConvertedMiddle)
        {
            Values.emplace_back(Latch, L"3.000000");
        }
        return Values;
    }
    std::vector<FExpected> Expected() const
    {
        switch (GetParam().Relation)
        {
        case ERelation::HoldsConvertedEnum:
        case ERelation::ChildOfAHolderOfAConvertedEnum: return {{L"Mode", L"Blueprint HalfOpen"}};
        case ERelation::HoldsConvertedStruct:
        case ERelation::ChildOfAHolderOfAConvertedStruct:
            return {{L"Gate Hinge", L"Blueprint (OpenAngle=30.000000)"}};
        default: break;
        }
        std::vector<FExpected> Values = {{L"DoorState", L"native 8.000000"},
                                         {L"State", L"native HalfOpen"},
                                         {L"Hinge", L"native (OpenAngle=45.000000)"},
                                         {L"Door State", L""}};
        if (GetParam().Relation == ERelation::GrandchildOfConvertedMiddle)
        {
            Values.push_back({L"Latch", L"native 3.000000"});
        }
        return Values;
    }

    // The edit with which the put-back at the end of the run starts to write the object at Path: its first member
    // that a compile or re-parenting of the run changes.
    std::wstring PutBackEdit(const std::wstring& Path) const
    {
        const std::wstring Object = Path.substr(Path.find_last_of(L".:") + 1);
        switch (GetParam().Relation)
        {
        case ERelation::HoldsConvertedEnum:
        case ERelation::ChildOfAHolderOfAConvertedEnum:
            return L"PreEditChange:" + Object + L".Mode";
        case ERelation::HoldsConvertedStruct:
        case ERelation::ChildOfAHolderOfAConvertedStruct:
            return L"PreEditChange:" + Object + L".Gate Hinge";
        default:
            break;
        }
        return GetParam().Holder == EHolder::ComponentTemplate ? L"PreEditChange:Frame.Width"
                                                               : L"PreEditChange:" + Object + L".DoorState";
    }

    // Makes the object of the row and sets its values; answers its path, by which it is found again.
    std::wstring MakeObject()
    {
        const FKeptValueCase& Case = GetParam();
        const StandIn::BlueprintRef& Class = Holding();
        std::shared_ptr<IQCW_UObject> Object;
        StandIn::InstanceBuilder Instances(Scene);
        switch (Case.Holder)
        {
        case EHolder::DefaultObject: Object = Class.GeneratedClass().Get()->GetDefaultObject(); break;
        case EHolder::OpenLevel:
        case EHolder::ClosedLevel:
            Object = Instances.ActorIn(Assets.World(Case.Holder == EHolder::OpenLevel ? L"Hall" : L"Castle"), L"Placed",
                                       Class.GeneratedClass())
                         .Get();
            break;
        case EHolder::DataAsset: Object = StandIn::Wrap(Assets.DataAsset(L"DA_Test", Class.GeneratedClass())); break;
        case EHolder::ComponentTemplate:
            StandIn::SetPropertyValueText(*Width.Record(), *StandIn::Wrap(Frame), L"2.500000");
            return Frame->PathName();
        }
        for (const auto& [Property, Value] : Set())
        {
            StandIn::SetPropertyValueText(*Property.Record(), *Object, Value);
        }
        const std::wstring Path = Object->GetPathName();
        if (Case.Holder == EHolder::ClosedLevel)
        {
            StandIn::SavePackage(Scene, L"/Game/Castle");
            StandIn::UnloadPackage(Scene, L"/Game/Castle");
        }
        return Path;
    }

    // What the object now at the path holds in each expected member.
    void ExpectValues(const std::wstring& Path, const std::string& When)
    {
        SCOPED_TRACE(When);
        if (GetParam().Holder == EHolder::ComponentTemplate)
        {
            // The template's value is on the subobject the native class makes for it, which the door's default
            // object has.
            const std::shared_ptr<IQCW_UObject> Defaults = Door.GeneratedClass().Get()->GetDefaultObject();
            QRFY_TArray<std::shared_ptr<IQCW_UActorComponent>> Components;
            std::dynamic_pointer_cast<IQCW_AActor>(Defaults)->GetComponents(Components, false);
            std::vector<std::wstring> Widths;
            for (const std::shared_ptr<IQCW_UActorComponent>& Component : Components)
            {
                Widths.push_back(Component->GetName() + L"=" +
                                 StandIn::PropertyValueText(*Width.Record(), Component.get()));
            }
            EXPECT_EQ(Widths, Texts{L"Frame=2.500000"});
            return;
        }
        const std::shared_ptr<IQCW_UObject> Object =
            GetParam().Holder == EHolder::DefaultObject ? Holding().GeneratedClass().Get()->GetDefaultObject()
                                                        : StandIn::Wrap(Scene.Objects.FindByPath(Path));
        ASSERT_TRUE(Object) << WideToUtf8(Path);
        for (const FExpected& Each : Expected())
        {
            EXPECT_EQ(ValuesOf(Object, Each.Member), Each.Value.empty() ? Texts{} : Texts{Each.Value})
                << WideToUtf8(Each.Member);
        }
    }

    StandIn::ClassRef Base{Scene.Objects, nullptr};
    StandIn::ClassRef Mesh{Scene.Objects, nullptr};
    StandIn::BlueprintRef Door{Scene.Objects, nullptr};
    StandIn::BlueprintRef FrontDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef MiddleDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef InnerDoor{Scene.Objects, nullptr};
    StandIn::BlueprintRef Lamp{Scene.Objects, nullptr};
    StandIn::BlueprintRef LampChild{Scene.Objects, nullptr};
    StandIn::BlueprintRef Gate{Scene.Objects, nullptr};
    StandIn::BlueprintRef GateChild{Scene.Objects, nullptr};
    StandIn::PropertyRef DoorState{Scene.Objects, nullptr};
    StandIn::PropertyRef DoorEnum{Scene.Objects, nullptr};
    StandIn::PropertyRef DoorHinge{Scene.Objects, nullptr};
    StandIn::PropertyRef Latch{Scene.Objects, nullptr};
    StandIn::PropertyRef Mode{Scene.Objects, nullptr};
    StandIn::PropertyRef GateHinge{Scene.Objects, nullptr};
    StandIn::PropertyRef Width{Scene.Objects, nullptr};
    std::shared_ptr<StandIn::ComponentObjectRecord> Frame;
};

TEST_P(KeptValueRunTest, EveryValueIsWhereItsClassNowKeepsItAfterTheRunAndAfterSaveCloseAndReload)
{
    BuildScene();
    const std::wstring Path = MakeObject();
    const bool bMiddle = GetParam().Relation == ERelation::GrandchildOfConvertedMiddle;
    ASSERT_TRUE(Collect(bMiddle ? MiddleDoor.Get() : Door.Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Core->SetBackupFileSystem(Files);
    const std::map<std::string, std::string> FilesBefore = ProjectFilesOf(Scene);
    FPackageBackupWatch Watch(Scene, *Core, *Files);
    const Results R = Core->Quorify(nullptr);

    // Every package the run changed, noted or hands over was backed up and noted before its first change.
    const std::set<std::wstring> Saved = PackagesTheHostSaves(R);
    Watch.RunReturned(Saved);
    EXPECT_EQ(Watch.Report(), L"");
    // The host saves what the run hands it, and then undoes the run: every file is as it was before the run.
    const auto SaveAndUndo = [&] {
        for (const std::wstring& Package : Saved)
        {
            StandIn::SavePackage(Scene, Package);
        }
        const FileBackupResult Undone = Core->GetFileBackupManager()->RestoreAllBackups();
        EXPECT_TRUE(Undone.Success) << WideToUtf8(Undone.Message);
        EXPECT_EQ(ProjectFilesOf(Scene), FilesBefore);
    };
    if (GetParam().bNoHome)
    {
        ASSERT_EQ(R.Code, 3u) << WideToUtf8(R.Message);
        const std::wstring Defaults = Door.GeneratedClass().Get()->GetDefaultObject()->GetPathName();
        EXPECT_NE(R.Message.find(L"\nFrame.Width of " + Defaults + L" (no member holds its value after the run)\n"),
                  std::wstring::npos)
            << WideToUtf8(R.Message);
        SaveAndUndo();
        return;
    }
    ASSERT_EQ(R.Code, 1u) << WideToUtf8(R.Message);
    ExpectValues(Path, "after the run");
    // The host saves what the run hands it; the object's package, closed and loaded again, holds the same.
    for (const std::wstring& Package : Saved)
    {
        StandIn::SavePackage(Scene, Package);
    }
    const std::wstring Package = Path.substr(0, Path.find(L'.'));
    if (GetParam().Holder == EHolder::DefaultObject)
    {
        // The editor here keeps a class with default values loaded: its saved file holds the default object's values
        // under the members that hold them now.
        const std::shared_ptr<IQCW_UClass> Class = Holding().GeneratedClass().Get();
        std::wifstream File(StandIn::PackageFile(Scene, Class->GetPackage()->GetName()));
        std::wstringstream Saved;
        Saved << File.rdbuf();
        for (const FExpected& Each : Expected())
        {
            if (!Each.Value.empty())
            {
                const std::wstring Text = Each.Value.substr(Each.Value.find(L' ') + 1);
                EXPECT_NE(Saved.str().find(L"Value\t" + Class->GetPathName() + L":Default\t" + Each.Member + L"\t" +
                                           Text + L"\n"),
                          std::wstring::npos)
                    << WideToUtf8(Each.Member) << " in the saved file";
            }
        }
    }
    const bool bOwnPackage = GetParam().Holder == EHolder::OpenLevel || GetParam().Holder == EHolder::ClosedLevel ||
                             GetParam().Holder == EHolder::DataAsset;
    if (bOwnPackage)
    {
        StandIn::UnloadPackage(Scene, Package);
        ASSERT_TRUE(StandIn::LoadPackage(Scene, Package));
        ExpectValues(Path, "after save, close and reload");
    }
    SaveAndUndo();
}

// The editor fails the put-back at the end of the run when it starts to write the row's object: the run fails, every
// file is restored, and its message names every package the run changed in the editor or loaded, each noted (and
// backed up) before its first change. Every row whose value finds a home.
class KeptValueFailedRunTest : public KeptValueRunTest
{
};

TEST_P(KeptValueFailedRunTest, ARunThatFailsInThePutBackNamesEveryPackageItChanged)
{
    BuildScene();
    const std::wstring Path = MakeObject();
    const bool bMiddle = GetParam().Relation == ERelation::GrandchildOfConvertedMiddle;
    ASSERT_TRUE(Collect(bMiddle ? MiddleDoor.Get() : Door.Get()).IsValid());
    PlaceOutputs();
    DropBlueprintPrefixes();
    const auto Files = std::make_shared<BackupTesting::FaultInjectingFileSystem>();
    Core->SetBackupFileSystem(Files);
    const std::map<std::string, std::string> FilesBefore = ProjectFilesOf(Scene);
    const std::map<std::wstring, std::wstring> Before = ContentAsSaved();
    const std::wstring Failing = PutBackEdit(Path);
    bool bFailed = false;
    Scene.Editor.OnEdit = [&](const std::wstring& Edit) {
        if (!bFailed && Edit == Failing)
        {
            bFailed = true;
            throw std::runtime_error("The editor could not make " + WideToUtf8(Edit));
        }
    };
    FPackageBackupWatch Watch(Scene, *Core, *Files);

    const Results R = Core->Quorify(nullptr);

    ASSERT_TRUE(bFailed) << WideToUtf8(Failing) << ": " << WideToUtf8(R.Message);
    EXPECT_EQ(R.Code, 2u) << WideToUtf8(R.Message);
    Watch.RunReturned({});
    EXPECT_EQ(Watch.Report(), L"");
    const Texts Named = NamedAfter(R.Message, L"reload them without saving: ");
    for (const auto& [Package, Text] : ContentAsSaved())
    {
        const auto Was = Before.find(Package);
        if (Was == Before.end() || Was->second != Text)
        {
            EXPECT_NE(std::find(Named.begin(), Named.end(), Package), Named.end())
                << WideToUtf8(Package) << " changed and is not named: " << WideToUtf8(R.Message);
        }
    }
    for (const std::wstring& Package : Scene.Assets.LoadedPackages)
    {
        EXPECT_NE(std::find(Named.begin(), Named.end(), Package), Named.end())
            << WideToUtf8(Package) << " was loaded and is not named: " << WideToUtf8(R.Message);
    }
    EXPECT_EQ(ProjectFilesOf(Scene), FilesBefore);
}

const FKeptValueCase KeptValueCases[] = {
    {"DefaultObjectOfTheConvertedClass", EHolder::DefaultObject, ERelation::Converted},
    {"DefaultObjectOfAChild", EHolder::DefaultObject, ERelation::Child},
    {"DefaultObjectOfAGrandchildThroughAConvertedMiddle", EHolder::DefaultObject,
     ERelation::GrandchildOfConvertedMiddle},
    {"DefaultObjectHoldingAConvertedEnum", EHolder::DefaultObject, ERelation::HoldsConvertedEnum},
    {"DefaultObjectHoldingAConvertedStruct", EHolder::DefaultObject, ERelation::HoldsConvertedStruct},
    {"OpenLevelPlacesTheConvertedClass", EHolder::OpenLevel, ERelation::Converted},
    {"OpenLevelPlacesAChild", EHolder::OpenLevel, ERelation::Child},
    {"OpenLevelPlacesAGrandchildThroughAConvertedMiddle", EHolder::OpenLevel, ERelation::GrandchildOfConvertedMiddle},
    {"OpenLevelPlacesAHolderOfAConvertedEnum", EHolder::OpenLevel, ERelation::HoldsConvertedEnum},
    {"OpenLevelPlacesAHolderOfAConvertedStruct", EHolder::OpenLevel, ERelation::HoldsConvertedStruct},
    {"ClosedLevelPlacesTheConvertedClass", EHolder::ClosedLevel, ERelation::Converted},
    {"ClosedLevelPlacesAChild", EHolder::ClosedLevel, ERelation::Child},
    {"ClosedLevelPlacesAGrandchildThroughAConvertedMiddle", EHolder::ClosedLevel,
     ERelation::GrandchildOfConvertedMiddle},
    {"ClosedLevelPlacesAHolderOfAConvertedEnum", EHolder::ClosedLevel, ERelation::HoldsConvertedEnum},
    {"ClosedLevelPlacesAHolderOfAConvertedStruct", EHolder::ClosedLevel, ERelation::HoldsConvertedStruct},
    {"DataAssetOfTheConvertedClass", EHolder::DataAsset, ERelation::Converted},
    // Fault: the child's data asset lost the converted door's values.
    {"DataAssetOfAChild", EHolder::DataAsset, ERelation::Child},
    {"DataAssetOfAGrandchildThroughAConvertedMiddle", EHolder::DataAsset, ERelation::GrandchildOfConvertedMiddle},
    // Fault: the data asset of an unconverted class lost its value of the converted enum or struct.
    {"DataAssetHoldingAConvertedEnum", EHolder::DataAsset, ERelation::HoldsConvertedEnum},
    {"DataAssetHoldingAConvertedStruct", EHolder::DataAsset, ERelation::HoldsConvertedStruct},
    // Left out before: the default object of a child of a class that holds the enum.
    {"DefaultObjectOfAChildOfAHolderOfAConvertedEnum", EHolder::DefaultObject,
     ERelation::ChildOfAHolderOfAConvertedEnum},
    {"ClosedLevelPlacesAChildOfAHolderOfAConvertedEnum", EHolder::ClosedLevel,
     ERelation::ChildOfAHolderOfAConvertedEnum},
    {"DataAssetOfAChildOfAHolderOfAConvertedEnum", EHolder::DataAsset, ERelation::ChildOfAHolderOfAConvertedEnum},
    // What the value pass reaches beyond the plan's first listing: the open level of the child of a class that holds
    // the enum; and the objects of a child of a class that holds the struct.
    {"OpenLevelPlacesAChildOfAHolderOfAConvertedEnum", EHolder::OpenLevel, ERelation::ChildOfAHolderOfAConvertedEnum},
    {"DefaultObjectOfAChildOfAHolderOfAConvertedStruct", EHolder::DefaultObject,
     ERelation::ChildOfAHolderOfAConvertedStruct},
    {"ClosedLevelPlacesAChildOfAHolderOfAConvertedStruct", EHolder::ClosedLevel,
     ERelation::ChildOfAHolderOfAConvertedStruct},
    {"DataAssetOfAChildOfAHolderOfAConvertedStruct", EHolder::DataAsset, ERelation::ChildOfAHolderOfAConvertedStruct},
    {"ComponentTemplateOfTheConvertedClass", EHolder::ComponentTemplate, ERelation::Converted},
    {"ComponentTemplateWhoseSubobjectLacksTheMember", EHolder::ComponentTemplate, ERelation::Converted, true},
};
INSTANTIATE_TEST_SUITE_P(Holders, KeptValueRunTest, testing::ValuesIn(KeptValueCases),
                         [](const testing::TestParamInfo<FKeptValueCase>& Info) { return Info.param.Name; });
std::vector<FKeptValueCase> CasesWithAHome()
{
    std::vector<FKeptValueCase> Cases;
    std::copy_if(std::begin(KeptValueCases), std::end(KeptValueCases), std::back_inserter(Cases),
                 [](const FKeptValueCase& Case) { return !Case.bNoHome; });
    return Cases;
}
INSTANTIATE_TEST_SUITE_P(Holders, KeptValueFailedRunTest, testing::ValuesIn(CasesWithAHome()),
                         [](const testing::TestParamInfo<FKeptValueCase>& Info) { return Info.param.Name; });
} // namespace
