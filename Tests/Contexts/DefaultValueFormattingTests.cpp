/*
 * Checks how ContextHelpers::FormatDefaultValueFor turns a default value exported as text into the
 * initialiser written into generated C++. Each row pairs a property on Door with its exported text
 * and the expected initialiser. An empty expected text means the member gets no initialiser. The
 * tests cover single values, the narrow form each kind must keep, the same checks per container
 * item and struct member, string escaping, object references, arrays, sets, maps and the errors
 * that pass through. Format passes the property's element and map value properties but no manager,
 * so user enums are tested separately with a ConversionContextManager.
 */
#include "Contexts/ContextHelpers.h"
#include "Contexts/ConversionContextManager.h"

#include "DefaultValueTestSupport.h"

#include "StandInHost/Objects/Properties.h"

using namespace Quorify;
using DefaultValueTests::ErrorOf;
using StandIn::EPropertyKind;

namespace
{
// One formatting case: the property, its exported text and the expected initialiser. An empty
// Expected means the text is refused or takes no initialiser.
struct Row
{
    StandIn::PropertyRef Property;
    std::wstring Text;
    std::wstring Expected;
};

class DefaultValueFormatting : public ProjectFixture
{
protected:
    // Resets the helper's unique names before each test so outputs do not depend on test order.
    DefaultValueFormatting() { ContextHelpers::ResetUniqueNames(); }

    // Formats as the field fill does: containers with their element (or key and value) properties.
    static std::wstring Format(const std::wstring& Text, const StandIn::PropertyRef& Property)
    {
        // Record->Inner is the element or map key property and Record->Value is the map value
        // property, both as set through Element and Value on the ref.
        const PropertyRecordPtr& Record = Property.Record();
        return ContextHelpers::FormatDefaultValueFor(QRFY_FString(Text), Property.Get(),
                                                     StandIn::WrapProperty(Record->Inner),
                                                     StandIn::WrapProperty(Record->Value), nullptr)
            .GetData();
    }

    // Every row runs even after one fails. The message names the property and the text so the
    // failing row can be found.
    static void ExpectRows(const std::vector<Row>& Rows)
    {
        for (const Row& Case : Rows)
        {
            EXPECT_EQ(Format(Case.Text, Case.Property), Case.Expected)
                << testing::PrintToString(Case.Property.Record()->Name + L": " + Case.Text);
        }
    }

    // A property with no element, used for single values.
    StandIn::PropertyRef Property(EPropertyKind Kind, const wchar_t* Name) { return Door.Property(Kind, Name); }
    // Sets only the element property, so it serves arrays and sets. Map rows set Element and Value
    // themselves.
    StandIn::PropertyRef Container(EPropertyKind Kind, const wchar_t* Name, EPropertyKind Element)
    {
        StandIn::PropertyRef Made = Door.Property(Kind, Name);
        Made.Element(Element);
        return Made;
    }

    using PropertyRecordPtr = std::shared_ptr<StandIn::PropertyRecord>;
    // Door derives from Actor, and every tested property is added to it.
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
};
} // namespace

TEST_F(DefaultValueFormatting, SingleValues)
{
    // ExposeOnSpawn metadata makes this double format like a float: "2.500000" gives "2.5f" here
    // but "2.5" for a plain double.
    StandIn::PropertyRef Exposed = Property(EPropertyKind::Double, L"Exposed").Meta(L"ExposeOnSpawn", L"true");
    // A double keeps one digit after trimming, so "1.000000" becomes "1.0". A float keeps the bare
    // point before its suffix, so "0.000000" becomes "0.f" and "1.500000" becomes "1.5f". Booleans
    // are read in any case, so "FALSE" becomes "false". An empty text stays empty.
    ExpectRows({
        {Property(EPropertyKind::Bool, L"bOpen"), L"True", L"true"},
        {Property(EPropertyKind::Bool, L"bLocked"), L"FALSE", L"false"},
        {Property(EPropertyKind::Enum, L"State").Of(Build.NativeEnum(L"EColor")), L"Red", L"EColor::Red"},
        {Property(EPropertyKind::Byte, L"Side").Of(Build.NativeEnum(L"ETeam")), L"Blue", L"ETeam::Blue"},
        {Property(EPropertyKind::Byte, L"Level"), L"7", L"7"},
        {Property(EPropertyKind::Int, L"Count"), L"42", L"42"},
        {Property(EPropertyKind::Float, L"Speed"), L"0.000000", L"0.f"},
        {Property(EPropertyKind::Float, L"Scale"), L"1.500000", L"1.5f"},
        // A float text without a decimal point still gets one before the suffix.
        {Property(EPropertyKind::Float, L"Whole"), L"5", L"5.f"},
        {Property(EPropertyKind::Float, L"Huge"), L"1e+10", L"1e+10f"},
        {Property(EPropertyKind::Double, L"Angle"), L"2.500000", L"2.5"},
        {Property(EPropertyKind::Double, L"Turns"), L"1.000000", L"1.0"},
        {Exposed, L"2.500000", L"2.5f"},
        {Property(EPropertyKind::Float, L"Empty"), L"", L""},
        // No literal is infinite or not a number: those values are the limits of the member's C++ type, and the
        // smallest 64-bit integer is written so that it is a signed constant.
        {Property(EPropertyKind::Float, L"Reach"), L"inf", L"std::numeric_limits<float>::infinity()"},
        {Property(EPropertyKind::Float, L"Floor"), L"-inf", L"-std::numeric_limits<float>::infinity()"},
        {Property(EPropertyKind::Float, L"Unset"), L"nan", L"std::numeric_limits<float>::quiet_NaN()"},
        {Property(EPropertyKind::Float, L"Shouted"), L"+INFINITY", L"std::numeric_limits<float>::infinity()"},
        {Property(EPropertyKind::Double, L"Depth"), L"-inf", L"-std::numeric_limits<double>::infinity()"},
        {Property(EPropertyKind::Double, L"Noise"), L"-nan(ind)", L"-std::numeric_limits<double>::quiet_NaN()"},
        {Exposed, L"inf", L"std::numeric_limits<float>::infinity()"},
        {Property(EPropertyKind::Int64, L"Oldest"), L"-9223372036854775808", L"(-9223372036854775807LL - 1)"},
        {Property(EPropertyKind::Int64, L"Newest"), L"9223372036854775807", L"9223372036854775807"},
        {Property(EPropertyKind::Int64, L"Early"), L"-9223372036854775807", L"-9223372036854775807"},
    });
}

// Text from the asset reaches the generated code only in the form its kind allows; anything else gives no
// initialiser.
TEST_F(DefaultValueFormatting, ValuesKeepOnlyTheFormOfTheirKind)
{
    // Each property below is reused across many rows, one row per text tried against its kind.
    StandIn::PropertyRef Flag = Property(EPropertyKind::Bool, L"bFlag");
    StandIn::PropertyRef State = Property(EPropertyKind::Enum, L"State").Of(Build.NativeEnum(L"EColor"));
    StandIn::PropertyRef Side = Property(EPropertyKind::Byte, L"Side").Of(Build.NativeEnum(L"ETeam"));
    StandIn::PropertyRef Level = Property(EPropertyKind::Byte, L"Level");
    StandIn::PropertyRef Count = Property(EPropertyKind::Int, L"Count");
    StandIn::PropertyRef Speed = Property(EPropertyKind::Float, L"Speed");
    StandIn::PropertyRef Angle = Property(EPropertyKind::Double, L"Angle");
    // NeedsPropertyDefault marks the class whose references the host writes with their exported
    // text. So Mesh and Watched exercise the path check rather than being left out.
    StandIn::ClassRef Placed = Build.NativeClass(L"StaticMesh", Build.Object(), L"Engine").NeedsPropertyDefault();
    StandIn::PropertyRef Mesh = Property(EPropertyKind::Object, L"Mesh").Of(Placed);
    StandIn::PropertyRef Watched = Property(EPropertyKind::WeakObject, L"Watched").Of(Placed);
    // An interface never takes its exported text, and that includes "None".
    StandIn::PropertyRef Lock = Property(EPropertyKind::Interface, L"Lock").Of(Build.NativeInterface(L"Lockable"));
    // OnLock is a single delegate and OnHit a multicast one; only OnLock can keep a binding.
    StandIn::PropertyRef OnLock = Property(EPropertyKind::Delegate, L"OnLock").Of(Door.Function(L"OnLocked"));
    StandIn::PropertyRef OnHit = Property(EPropertyKind::MulticastDelegate, L"OnHit").Of(Door.Function(L"OnHit"));
    // The rows show the accepted forms. A bool is only a true or false word in any case, not "1".
    // An enumerator is a single identifier, qualified only by its own enum. An int is an optional
    // sign and decimal digits, with no leading zero, space, comma or hex. A float needs a digit
    // before the point and digits after an exponent. An infinity or NaN counts only as the whole
    // text. A path may hold no empty segment, quote, semicolon or line break. A delegate binding
    // has exactly one dot between two names.
    ExpectRows({
        {Flag, L"True; Explode()", L""},
        {Flag, L"1", L""},
        {Flag, L"Truely", L""},
        {State, L"Red; Explode()", L""},
        {State, L"Red Green", L""},
        {State, L"1Red", L""},
        // An enumerator already qualified by its own enum is not qualified twice; any other qualifier is refused.
        {State, L"EColor::Red", L"EColor::Red"},
        {State, L"EOther::Red", L""},
        {Side, L"Blue }; void Explode() {", L""},
        {Side, L"ETeam::Blue", L"ETeam::Blue"},
        {Level, L"7); Explode(", L""},
        {Level, L"0x7", L""},
        {Count, L"-42", L"-42"},
        {Count, L"+3", L"+3"},
        {Count, L"0", L"0"},
        {Count, L"42;Explode()", L""},
        {Count, L"1,5", L""},
        {Count, L"010", L""}, // octal in C++
        {Count, L" 42", L""},
        {Speed, L"-0.000000", L"-0.f"},
        {Speed, L"1.500000e+10", L"1.5e+10f"},
        {Speed, L"1.e5", L"1.e5f"},
        {Speed, L"1e10); Explode(", L""},
        {Speed, L"nan; Explode()", L""},
        {Speed, L"inf)", L""},
        {Speed, L"nan(x y)", L""},
        {Speed, L"infinite", L""},
        {Count, L"inf", L""},
        {Count, L"nan", L""},
        {Speed, L".5", L""},
        {Speed, L"1e", L""},
        {Angle, L"1.000000e+10", L"1.0e+10"},
        {Angle, L"010.5", L"010.5"}, // a floating literal is decimal whatever its leading zeros
        {Angle, L"2.5x", L""},
        // A reference the host lets stand as written keeps only a text that cannot reach beyond itself.
        {Mesh, L"/Game/Props/M_Door-1.M_Door-1", L"/Game/Props/M_Door-1.M_Door-1"},
        {Mesh, L"/Game/M.M; Explode()", L""},
        {Mesh, L"/Game//M.M", L""},
        {Mesh, L"StaticMesh'/Game/M.M'", L""},
        {Watched, L"/Game/M.M\n#include <x>", L""},
        // An interface or multicast delegate never takes its exported text; a delegate keeps only its
        // "Object.Function" binding.
        {Lock, L"/Game/BP_Lock.BP_Lock_C", L""},
        {Lock, L"None", L""},
        {OnHit, L"Door.OnHit", L""},
        {OnLock, L"Door.Lock", L"Door.Lock"},
        {OnLock, L"Door.Lock; Explode()", L""},
        {OnLock, L"Door..Lock", L""},
    });
}

// The same checks hold for every item of a container or struct; an item that fails keeps its place with its
// constructed default.
TEST_F(DefaultValueFormatting, ContainerAndStructItemsKeepOnlyTheFormOfTheirKind)
{
    // Placed lets weak references keep a path, so an item that fails the path check shows up as
    // nullptr instead of the whole container being left out.
    StandIn::ClassRef Placed = Build.NativeClass(L"StaticMesh", Build.Object(), L"Engine").NeedsPropertyDefault();
    StandIn::PropertyRef Sides = Door.Property(EPropertyKind::Array, L"Sides");
    // Red is the first entry, so an item that fails takes ETeam::Red as its constructed default.
    // That is why the second item of the Sides row reads Red.
    Sides.Element(EPropertyKind::Byte).Of(Build.NativeEnum(L"ETeam").Entry(L"Red").Entry(L"Blue"));
    StandIn::PropertyRef Watched = Door.Property(EPropertyKind::Array, L"Watched");
    Watched.Element(EPropertyKind::WeakObject).Of(Placed);
    StandIn::PropertyRef Locks = Door.Property(EPropertyKind::Map, L"Locks");
    Locks.Element(EPropertyKind::Int);
    Locks.Value(EPropertyKind::Bool);
    StandIn::StructRef Hinge = Build.NativeStruct(L"DoorHinge");
    Hinge.Property(EPropertyKind::Bool, L"bOpen");
    Hinge.Property(EPropertyKind::Float, L"Angle");
    StandIn::ClassRef Lockable = Build.NativeInterface(L"Lockable");
    // Items are written as escaped quoted literals with no wrapper type, and "None" becomes
    // nullptr.
    StandIn::PropertyRef Icons = Door.Property(EPropertyKind::Array, L"Icons");
    Icons.Element(EPropertyKind::SoftObject).Of(Build.NativeClass(L"Texture2D", Build.Object(), L"Engine"));
    StandIn::PropertyRef Spawns = Door.Property(EPropertyKind::Set, L"Spawns");
    // A soft class set behaves like the soft object items: an empty item and "None" both become
    // nullptr.
    Spawns.Element(EPropertyKind::SoftClass).MetaClass(Build.Actor());
    StandIn::PropertyRef Latches = Door.Property(EPropertyKind::Array, L"Latches");
    // Each interface item becomes nullptr, whatever its text.
    Latches.Element(EPropertyKind::Interface).Of(Lockable);
    StandIn::PropertyRef Guards = Door.Property(EPropertyKind::Map, L"Guards");
    Guards.Element(EPropertyKind::Name);
    Guards.Value(EPropertyKind::Interface).Of(Lockable);
    // The interface member is always nullptr. The delegate member keeps a valid binding and falls
    // back to "{ }" when the binding fails.
    StandIn::StructRef Binding = Build.NativeStruct(L"DoorBinding");
    Binding.Property(EPropertyKind::Interface, L"Lock").Of(Lockable);
    Binding.Property(EPropertyKind::Delegate, L"OnLock").Of(Door.Function(L"OnLocked"));
    StandIn::PropertyRef Turns = Door.Property(EPropertyKind::Array, L"Turns");
    // A Quat item whose members all parse becomes "FQuat { ... }". If one member fails, the whole
    // item becomes "{ }" rather than keeping the members that passed.
    Turns.Element(EPropertyKind::Struct).Of(Build.NativeStruct(L"Quat"));
    // With the outer characters stripped, the text splits at top-level commas. "(1,2); Explode();
    // (3)" leaves "1" and "2); Explode(); (3", so the second item fails and becomes 0. An empty
    // item, as in "(4,,5)", likewise takes its constructed default. A double item that passes
    // stays untrimmed as "1.500000". Each struct member is checked on its own, so Hinge's two
    // failing members give false and 0.0. A string item with no comma keeps all its text, and
    // escaping stops it from ending the literal.
    ExpectRows({
        {Container(EPropertyKind::Array, L"Flags", EPropertyKind::Bool), L"(True,Explode(),FALSE)",
         L"{ true, false, false }"},
        {Container(EPropertyKind::Array, L"Ints", EPropertyKind::Int), L"(1,2); Explode(); (3)", L"{ 1, 0 }"},
        {Container(EPropertyKind::Set, L"Codes", EPropertyKind::Int), L"(4,,5)", L"{ 4, 0, 5 }"},
        {Container(EPropertyKind::Array, L"Floats", EPropertyKind::Double), L"(1.500000,x)", L"{ 1.500000, 0.0 }"},
        {Container(EPropertyKind::Set, L"Limits", EPropertyKind::Float), L"(inf,-inf,nan)",
         L"{ std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), "
         L"std::numeric_limits<float>::quiet_NaN() }"},
        {Container(EPropertyKind::Array, L"Stamps", EPropertyKind::Int64), L"(-9223372036854775808,1)",
         L"{ (-9223372036854775807LL - 1), 1 }"},
        {Sides, L"(Blue,Red}; Explode(); {)", L"{ ETeam::Blue, ETeam::Red }"},
        {Watched, L"(None,/Game/M.M,/Game/M.M;Explode())", L"{ nullptr, /Game/M.M, nullptr }"},
        {Locks, L"((1,True),(2,Explode()))", L"{ { 1, true }, { 2, false } }"},
        {Door.Property(EPropertyKind::Struct, L"Hinge").Of(Hinge), L"(bOpen=True; Explode(),Angle=1e9; Explode())",
         L"{ false, 0.0 }"},
        {Door.Property(EPropertyKind::Struct, L"Swing").Of(Hinge), L"(bOpen=True,Angle=inf)",
         L"{ true, std::numeric_limits<float>::infinity() }"},
        // Strings and names: each item a literal of its own, as a single value is.
        {Container(EPropertyKind::Array, L"Labels", EPropertyKind::Str), L"(x); Explode(); (y)",
         L"{ TEXT(\"x); Explode(); (y\") }"},
        {Container(EPropertyKind::Array, L"Quoted", EPropertyKind::Str), L"(\"a\"); Explode(); (\"b\")",
         L"{ TEXT(\"\\\"a\\\"); Explode(); (\\\"b\\\"\") }"},
        {Container(EPropertyKind::Array, L"Lines", EPropertyKind::Str), L"(\"a\",,b\nc,TEXT(\"\"))",
         L"{ TEXT(\"a\"), TEXT(\"\"), TEXT(\"b\\nc\"), TEXT(\"\") }"},
        {Container(EPropertyKind::Set, L"Tags", EPropertyKind::Name), L"(Door,\"Gate\",,Explode())",
         L"{ TEXT(\"Door\"), TEXT(\"Gate\"), NAME_NONE, TEXT(\"Explode()\") }"},
        // Soft references: the path as an escaped literal, "None" as no reference.
        {Icons, L"(\"/Game/T.T\",None,/Game/U.U,\"/Game/A\\\"B.C\")",
         L"{ \"/Game/T.T\", nullptr, \"/Game/U.U\", \"/Game/A\\\"B.C\" }"},
        {Icons, L"(\"/Game/T.T\"); Explode(); (\"x\")", L"{ \"/Game/T.T\\\"); Explode(); (\\\"x\" }"},
        {Spawns, L"(/Game/BP.BP_C,,None)", L"{ \"/Game/BP.BP_C\", nullptr, nullptr }"},
        // Interfaces take no exported text; a delegate member keeps only its binding.
        {Latches, L"(/Game/BP_Lock.BP_Lock_C,Explode())", L"{ nullptr, nullptr }"},
        {Guards, L"((\"Front\",Explode()))", L"{ { TEXT(\"Front\"), nullptr } }"},
        {Door.Property(EPropertyKind::Struct, L"Bound").Of(Binding), L"(Lock=Explode(),OnLock=Door.Lock)",
         L"{ nullptr, Door.Lock }"},
        {Door.Property(EPropertyKind::Struct, L"Forged").Of(Binding), L"(OnLock=Door.Lock; Explode())",
         L"{ nullptr, { } }"},
        // A math struct whose numbers are not all plain numbers takes its constructed default.
        {Turns, L"((X=0.500000,Y=0.000000,Z=0.000000,W=0.500000),(X=0,Y=0,Z=0,W=1e9; Explode()))",
         L"{ FQuat { 0.5,  0.0,  0.0,  0.5 }, { } }"},
    });
}

TEST_F(DefaultValueFormatting, StringsNamesAndTexts)
{
    StandIn::PropertyRef Label = Property(EPropertyKind::Str, L"Label");
    StandIn::PropertyRef Tag = Property(EPropertyKind::Name, L"Tag");
    StandIn::PropertyRef Caption = Property(EPropertyKind::Text, L"Caption");
    // A string loses one pair of surrounding quotes and is escaped into TEXT("..."); text already
    // written as TEXT("") passes unchanged. A name uses the same literal, so "None" becomes
    // TEXT("None"), not NAME_NONE. A text becomes FText::FromString over a wide literal. With only
    // an opening quote, as in "\"unterminated", nothing is stripped and that quote is escaped with
    // the rest. Control characters become escapes: tab as \t and 0x01 as the three-digit octal
    // \001.
    ExpectRows({
        {Label, L"Hello", L"TEXT(\"Hello\")"},
        {Label, L"\"Hello\"", L"TEXT(\"Hello\")"},
        {Label, L"TEXT(\"\")", L"TEXT(\"\")"},
        {Label, L"\"a\\\"b\\\\\"", L"TEXT(\"a\\\"b\\\\\")"},
        {Tag, L"None", L"TEXT(\"None\")"},
        // Every string and name is the engine's wide literal: characters beyond ASCII keep their value.
        {Label, L"Caf\u00e9 \u00e0 la Stra\u00dfe", L"TEXT(\"Caf\u00e9 \u00e0 la Stra\u00dfe\")"},
        {Tag, L"\"T\u00fcr\"", L"TEXT(\"T\u00fcr\")"},
        // Text that becomes a literal is escaped, so it cannot end the literal or change the code around it.
        {Label, L"say \"hi\"", L"TEXT(\"say \\\"hi\\\"\")"},
        {Label, L"C:\\Doors\\", L"TEXT(\"C:\\\\Doors\\\\\")"},
        {Label, L"one\ntwo\r\tthree\x01", L"TEXT(\"one\\ntwo\\r\\tthree\\001\")"},
        {Label, L"\"\"); Explode(); (\"", L"TEXT(\"\\\"\\\"); Explode(); (\\\"\")"},
        {Label, L"\"unterminated", L"TEXT(\"\\\"unterminated\")"},
        {Label, L"\"ends in an escape\\\"", L"TEXT(\"\\\"ends in an escape\\\\\\\"\")"},
        {Tag, L"Door \"A\"", L"TEXT(\"Door \\\"A\\\"\")"},
        {Caption, L"\"Hi\"", L"FText::FromString(L\"Hi\")"},
        {Caption, L"Hi", L"FText::FromString(L\"Hi\")"},
        {Caption, L"\"say \\\"hi\\\"\"", L"FText::FromString(L\"say \\\"hi\\\"\")"},
        {Caption, L"say \"hi\"\n", L"FText::FromString(L\"say \\\"hi\\\"\\n\")"},
        {Caption, L"\"a\"b\"", L"FText::FromString(L\"a\\\"b\")"},
        {Caption, L"\"", L"FText::FromString(L\"\\\"\")"},
    });
}

// A control character inside a literal the engine wrote (a NUL above all, which would end the text early) is
// escaped like any other, in single values, container items and struct members alike.
TEST_F(DefaultValueFormatting, ControlCharactersInsideLiteralsAreEscaped)
{
    using namespace std::string_literals;
    // Each literal kind (string, name, text and soft path) is checked both alone and as a
    // container item or struct member.
    StandIn::PropertyRef Label = Property(EPropertyKind::Str, L"Label");
    StandIn::StructRef Entry = Build.NativeStruct(L"DoorEntry");
    Entry.Property(EPropertyKind::Str, L"Label");
    StandIn::PropertyRef Captions = Door.Property(EPropertyKind::Map, L"Captions");
    Captions.Element(EPropertyKind::Name);
    Captions.Value(EPropertyKind::Text);
    // NUL becomes \000 and 0x7f becomes \177, three octal digits each. A backslash before a NUL
    // escapes nothing, so it is doubled and the NUL is escaped after it. A single soft object is
    // wrapped in TSoftObjectPtr<UObject>, while a set item is only the escaped quoted path.
    ExpectRows({
        {Label, L"\"a\0\""s, L"TEXT(\"a\\000\")"},
        {Label, L"\"tab\there\x7f\""s, L"TEXT(\"tab\\there\\177\")"},
        {Label, L"\"two\nlines\""s, L"TEXT(\"two\\nlines\")"},
        // A backslash before a control character escapes nothing and stands for itself.
        {Label, L"\"a\\\0b\""s, L"TEXT(\"a\\\\\\000b\")"},
        {Property(EPropertyKind::Name, L"Tag"), L"\"\0\""s, L"TEXT(\"\\000\")"},
        {Property(EPropertyKind::Text, L"Caption"), L"\"a\0\""s, L"FText::FromString(L\"a\\000\")"},
        {Property(EPropertyKind::SoftObject, L"Icon").Of(Build.Object()), L"\"/Game/T\0.T\""s,
         L"TSoftObjectPtr<UObject>{ FSoftObjectPath{ L\"/Game/T\\000.T\" } }"},
        {Container(EPropertyKind::Array, L"Labels", EPropertyKind::Str), L"(\"a\0\",b\0c)"s,
         L"{ TEXT(\"a\\000\"), TEXT(\"b\\000c\") }"},
        {Container(EPropertyKind::Array, L"Texts", EPropertyKind::Text), L"(\"a\0\")"s,
         L"{ FText::FromString(L\"a\\000\") }"},
        {Container(EPropertyKind::Set, L"Icons", EPropertyKind::SoftObject), L"(\"/Game/\0\")"s,
         L"{ \"/Game/\\000\" }"},
        {Captions, L"((\"k\0\",\"v\0\"))"s, L"{ { TEXT(\"k\\000\"), FText::FromString(L\"v\\000\") } }"},
        {Door.Property(EPropertyKind::Struct, L"Entry").Of(Entry), L"(Label=\"a\0\")"s, L"{ TEXT(\"a\\000\") }"},
    });
}

TEST_F(DefaultValueFormatting, ObjectReferences)
{
    StandIn::ClassRef Texture = Build.NativeClass(L"Texture2D", Build.Object(), L"Engine");
    StandIn::ClassRef Placed = Build.NativeClass(L"StaticMesh", Build.Object(), L"Engine").NeedsPropertyDefault();
    // Soft references wrap the unquoted path in a wide literal inside a typed holder: Texture2D
    // appears as UTexture2D and Actor as AActor. A hard class reference gives nullptr whatever its
    // path. An object reference gives no initialiser unless its class is marked
    // NeedsPropertyDefault, in which case the path stands as written. "None" gives nullptr.
    ExpectRows({
        {Property(EPropertyKind::Object, L"Target").Of(Placed), L"None", L"nullptr"},
        {Property(EPropertyKind::Class, L"Spawns").MetaClass(Build.Actor()), L"/Game/BP_Enemy.BP_Enemy_C",
         L"nullptr"},
        {Property(EPropertyKind::SoftClass, L"Lazy").MetaClass(Build.Actor()), L"\"/Game/BP_Enemy.BP_Enemy_C\"",
         L"TSoftClassPtr<AActor>{ FSoftClassPath{ L\"/Game/BP_Enemy.BP_Enemy_C\" } }"},
        {Property(EPropertyKind::SoftObject, L"Icon").Of(Texture), L"\"/Game/T.T\"",
         L"TSoftObjectPtr<UTexture2D>{ FSoftObjectPath{ L\"/Game/T.T\" } }"},
        {Property(EPropertyKind::SoftObject, L"Bare").Of(Texture), L"/Game/T.T",
         L"TSoftObjectPtr<UTexture2D>{ FSoftObjectPath{ L\"/Game/T.T\" } }"},
        // A path becomes a literal too: it cannot end the literal either.
        {Property(EPropertyKind::SoftObject, L"Forged").Of(Texture), L"/Game/T.T\" } }; Explode(); { L\"",
         L"TSoftObjectPtr<UTexture2D>{ FSoftObjectPath{ L\"/Game/T.T\\\" } }; Explode(); { L\\\"\" } }"},
        {Property(EPropertyKind::SoftClass, L"Escaped").MetaClass(Build.Actor()), L"\"/Game/A\\\"B.C\"",
         L"TSoftClassPtr<AActor>{ FSoftClassPath{ L\"/Game/A\\\"B.C\" } }"},
        // The host decides whether the reference gets an initialiser: none, or the exported text.
        {Property(EPropertyKind::Object, L"Skin").Of(Texture), L"/Game/T.T", L""},
        {Property(EPropertyKind::Object, L"Mesh").Of(Placed), L"/Game/M.M", L"/Game/M.M"},
        {Property(EPropertyKind::WeakObject, L"Watched").Of(Placed), L"/Game/M.M", L"/Game/M.M"},
    });

    // The wrapper is the generic object-reference base, a kind the formatter has no case for.
    const auto Unknown = std::make_shared<StandIn::ObjectReferenceWrapper<StandIn::DefaultFObjectPropertyBase>>(
        StandIn::MakePropertyRecord(EPropertyKind::Object, L"Lazy"));
    // Any text other than "None" reaches the kind check and throws.
    EXPECT_EQ(ErrorOf<StructConversionContextException>([&] {
                  ContextHelpers::FormatDefaultValueFor(QRFY_FString(L"/Game/M.M"), Unknown, nullptr, nullptr,
                                                        nullptr);
              }),
              L"Attempting formatting an unknown object property base");
    // "None" gives nullptr before the kind is looked at, so it does not throw.
    EXPECT_EQ(ContextHelpers::FormatDefaultValueFor(QRFY_FString(L"None"), Unknown, nullptr, nullptr, nullptr)
                  .GetData(),
              L"nullptr");
}

TEST_F(DefaultValueFormatting, ArraysAndSets)
{
    StandIn::PropertyRef Ints = Container(EPropertyKind::Array, L"Ints", EPropertyKind::Int);
    StandIn::PropertyRef Floats = Container(EPropertyKind::Array, L"Floats", EPropertyKind::Float);
    StandIn::PropertyRef Labels = Container(EPropertyKind::Array, L"Labels", EPropertyKind::Str);
    StandIn::PropertyRef Captions = Container(EPropertyKind::Array, L"Captions", EPropertyKind::Text);
    StandIn::PropertyRef Sides = Door.Property(EPropertyKind::Array, L"Sides");
    // Enumerator items are qualified with their enum, just as single values are.
    Sides.Element(EPropertyKind::Byte).Of(Build.NativeEnum(L"ETeam"));
    StandIn::PropertyRef States = Door.Property(EPropertyKind::Set, L"States");
    States.Element(EPropertyKind::Enum).Of(Build.NativeEnum(L"EState"));
    // "()" and whitespace-only contents give no initialiser rather than an empty list. A float
    // array keeps "1.500000" as written. Hard object references leave the whole container without
    // an initialiser, while soft ones pass as quoted literals. A text item that is "" becomes
    // FText::GetEmpty().
    ExpectRows({
        {Ints, L"(1,2,3)", L"{ 1, 2, 3 }"},
        {Ints, L"()", L""},
        {Ints, L"( \t)", L""},
        // The enclosing characters are removed without looking at them.
        {Ints, L"x1,2y", L"{ 1, 2 }"},
        {Container(EPropertyKind::Set, L"Codes", EPropertyKind::Int), L"(4,5)", L"{ 4, 5 }"},
        {Container(EPropertyKind::Array, L"Flags", EPropertyKind::Bool), L"(True,False)", L"{ true, false }"},
        // The floating-point step looks at the container, not at its elements.
        {Floats, L"(1.500000,2.000000)", L"{ 1.500000, 2.000000 }"},
        // Commas inside strings keep their text.
        {Labels, L"(\"a,b\",\"c\")", L"{ TEXT(\"a,b\"), TEXT(\"c\") }"},
        {Labels, L"(\"x\\\",\",\"y\")", L"{ TEXT(\"x\\\",\"), TEXT(\"y\") }"},
        // Every text element is written as a single text default.
        {Captions, L"(\"\",\"x\")", L"{ FText::GetEmpty(), FText::FromString(L\"x\") }"},
        {Captions, L"(\"a, b\", \"\", \"say \\\"hi\\\"\")",
         L"{ FText::FromString(L\"a, b\"), FText::GetEmpty(), FText::FromString(L\"say \\\"hi\\\"\") }"},
        {Container(EPropertyKind::Array, L"Targets", EPropertyKind::Object), L"(/Game/A.A,None)", L""},
        // Enumerators name their enum, as a single enum default does.
        {Sides, L"(Red,Blue)", L"{ ETeam::Red, ETeam::Blue }"},
        {States, L"(Open)", L"{ EState::Open }"},
        // Only hard references are left out; soft ones are written as they come.
        {Container(EPropertyKind::Array, L"Icons", EPropertyKind::SoftObject), L"(\"/Game/T.T\")",
         L"{ \"/Game/T.T\" }"},
    });
}

TEST_F(DefaultValueFormatting, ArraysOfStructsFormatEachElement)
{
    StandIn::StructRef Vector = Build.NativeStruct(L"Vector");
    Vector.Property(EPropertyKind::Double, L"X");
    Vector.Property(EPropertyKind::Double, L"Y");
    Vector.Property(EPropertyKind::Double, L"Z");
    StandIn::StructRef Entry = Build.NativeStruct(L"DoorEntry");
    Entry.Property(EPropertyKind::Int, L"Count");
    Entry.Property(EPropertyKind::Str, L"Label");

    StandIn::PropertyRef Points = Door.Property(EPropertyKind::Array, L"Points");
    Points.Element(EPropertyKind::Struct).Of(Vector);
    StandIn::PropertyRef Entries = Door.Property(EPropertyKind::Set, L"Entries");
    Entries.Element(EPropertyKind::Struct).Of(Entry);
    StandIn::StructRef Handle = Build.NativeStruct(L"DoorHandle");
    Handle.Property(EPropertyKind::Int, L"Id");
    // RequiresListedDefault means a Handle element gets no initialiser of its own, so each one
    // keeps its place as "{ }", in arrays and map values alike.
    Handle.RequiresListedDefault();
    StandIn::PropertyRef Handles = Door.Property(EPropertyKind::Array, L"Handles");
    Handles.Element(EPropertyKind::Struct).Of(Handle);
    StandIn::PropertyRef HandleMap = Door.Property(EPropertyKind::Map, L"HandleMap");
    HandleMap.Element(EPropertyKind::Int);
    HandleMap.Value(EPropertyKind::Struct).Of(Handle);
    // A Vector element of all zeros is written as FVector::ZeroVector and any other as a brace
    // list. The comma step turns each ", " inside an element into two spaces, giving "{ 1.0,  2.0,
    // 3.0 }". A member missing from the text takes its constructed value: Count in "(Label=\"c\")"
    // gives 0.
    ExpectRows({
        // The comma step runs over the element texts too and doubles the space after their commas.
        {Points, L"((X=1.000000,Y=2.000000,Z=3.000000),(X=0.000000,Y=0.000000,Z=0.000000))",
         L"{ { 1.0,  2.0,  3.0 }, FVector::ZeroVector }"},
        {Entries, L"((Count=5,Label=\"a, b\"),(Label=\"c\"))", L"{ { 5,  TEXT(\"a, b\") }, { 0,  TEXT(\"c\") } }"},
        // An element that gets no initialiser of its own keeps its place with its constructed default.
        {Handles, L"((Id=1),(Id=2))", L"{ { }, { } }"},
        {HandleMap, L"((1,(Id=1)))", L"{ { 1, { } } }"},
    });
}

TEST_F(DefaultValueFormatting, Maps)
{
    StandIn::PropertyRef Codes = Door.Property(EPropertyKind::Map, L"Codes");
    Codes.Element(EPropertyKind::Int);
    Codes.Value(EPropertyKind::Int);
    StandIn::PropertyRef Captions = Door.Property(EPropertyKind::Map, L"Captions");
    Captions.Element(EPropertyKind::Str);
    Captions.Value(EPropertyKind::Text);
    StandIn::PropertyRef Owners = Door.Property(EPropertyKind::Map, L"Owners");
    Owners.Element(EPropertyKind::Object).Of(Build.Actor());
    Owners.Value(EPropertyKind::Int);
    StandIn::PropertyRef Speeds = Door.Property(EPropertyKind::Map, L"Speeds");
    Speeds.Element(EPropertyKind::Name);
    Speeds.Value(EPropertyKind::Float);
    // A map's text is a list of (key,value) pairs, each written as "{ key, value }", and commas
    // inside quoted keys stay in the key. A float value is trimmed, so "0.500000" becomes "0.5f",
    // unlike a float array item. A hard object key leaves the map without an initialiser.
    ExpectRows({
        {Codes, L"((1,2),(3,4))", L"{ { 1, 2 }, { 3, 4 } }"},
        {Codes, L"()", L""},
        {Captions, L"((\"a,b\",\"Hi\"),(\"c\",\"say \\\"x\\\"\"))",
         L"{ { TEXT(\"a,b\"), FText::FromString(L\"Hi\") }, { TEXT(\"c\"), FText::FromString(L\"say \\\"x\\\"\") } }"},
        {Owners, L"((/Game/A.A,1))", L""},
        {Speeds, L"((Slow,0.500000))", L"{ { TEXT(\"Slow\"), 0.5f } }"},
    });

    // FormatMapEntryDefaultValue formats a single pair and returns the key and value texts
    // separately, here using the key and value properties of Speeds.
    const auto [Key, Value] = ContextHelpers::FormatMapEntryDefaultValue(
        QRFY_FString(L"(\"A\",1.000000)"), StandIn::WrapProperty(Speeds.Record()->Inner),
        StandIn::WrapProperty(Speeds.Record()->Value), nullptr);
    EXPECT_EQ(Key.GetData(), L"TEXT(\"A\")");
    EXPECT_EQ(Value.GetData(), L"1.f");
}

TEST_F(DefaultValueFormatting, ContainerFailures)
{
    StandIn::PropertyRef Ints = Door.Property(EPropertyKind::Array, L"Ints");
    StandIn::PropertyRef Codes = Door.Property(EPropertyKind::Map, L"Codes");
    // Lets each row pass its own element and value properties, including null ones.
    const auto FormatWith = [](const wchar_t* Text, const StandIn::PropertyRef& Property,
                               std::shared_ptr<const IQCW_FProperty> Inner,
                               std::shared_ptr<const IQCW_FProperty> Second) {
        return ContextHelpers::FormatDefaultValueFor(QRFY_FString(Text), Property.Get(), Inner, Second, nullptr)
            .GetData();
    };
    // A non-empty array text with a null element property throws.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { FormatWith(L"(1)", Ints, nullptr, nullptr); }),
              L"Invalid inner property on container");
    // An empty list returns before the element property is checked.
    EXPECT_EQ(FormatWith(L"()", Ints, nullptr, nullptr), L"");
    // A map checks both of its properties before it reads the text; an empty text returns first.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { FormatWith(L"()", Codes, nullptr, nullptr); }),
              L"Invalid first inner property on container");
    // Element gives the new key property, while the map's value property is still null.
    const StandIn::PropertyRef Key = Codes.Element(EPropertyKind::Int);
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { FormatWith(L"()", Codes, Key.Get(), nullptr); }),
              L"Invalid second inner property on container");
    // A completely empty text returns "" before either property is checked.
    EXPECT_EQ(FormatWith(L"", Codes, nullptr, nullptr), L"");
    // A one-character container text loses it, then cannot lose its other end.
    StandIn::PropertyRef Element = Ints.Element(EPropertyKind::Int);
    // "(" loses its first character, then chopping the last one from the now empty text exceeds
    // its length, and the string class throws.
    EXPECT_TRUE(ErrorOf<QRFY_FStringException>([&] { FormatWith(L"(", Ints, Element.Get(), nullptr); })
                    .starts_with(L"LeftChopInline count exceeds string length"));
    // The container parser's own failures pass through.
    StandIn::PropertyRef Points = Door.Property(EPropertyKind::Array, L"Points");
    StandIn::PropertyRef Point = Points.Element(EPropertyKind::Struct).Of(Build.NativeStruct(L"Vector"));
    // "x(1)" as a struct element fails in the container parser, which expects each element to open
    // with '('. Its message, naming the parsing lambda, reaches the caller unchanged.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { FormatWith(L"(x(1))", Points, Point.Get(), nullptr); }),
              L"Bad start to parsing value - expected '(' in "
              L"Quorify::ContextHelpers::ParseContainerDefaultValue::<lambda_1>::operator ()");
}

TEST_F(DefaultValueFormatting, UserEnumWithoutManager)
{
    StandIn::EnumRef Colors = Build.UserEnum(L"Colors").Entry(L"NewEnumerator0", L"Red").Entry(L"NewEnumerator1",
                                                                                               L"Green");
    // Formatting a user enum with no manager throws StructConversionContextException, whereas
    // constructing one with no manager throws ContextHelperException.
    EXPECT_EQ(ErrorOf<StructConversionContextException>(
                  [&] { Format(L"NewEnumerator1", Door.Property(EPropertyKind::Byte, L"Color").Of(Colors)); }),
              L"Attempting formatting with a null manager");
}

TEST_F(DefaultValueFormatting, UserEnumsAreNamedAsTheConversionNamesThem)
{
    StandIn::EnumRef Colors =
        Build.UserEnum(L"Colors").Entry(L"NewEnumerator0", L"Light Red").Entry(L"NewEnumerator1", L"Green");
    StandIn::PropertyRef Color = Door.Property(EPropertyKind::Byte, L"Color").Of(Colors);
    ConversionContextManager Manager;
    // Unlike Format, this passes the manager.
    const auto FormatWith = [&](const wchar_t* Text) {
        return ContextHelpers::FormatDefaultValueFor(QRFY_FString(Text), Color.Get(), nullptr, nullptr, &Manager)
            .GetData();
    };
    // Without a generated name the enum keeps "E" and its own name.
    EXPECT_EQ(FormatWith(L"NewEnumerator1"), L"EColors::Green");
    Manager.AddQuorifiedTypeName(QRFY_FString(L"EColors"), QRFY_FString(L"EMyColors"));
    EXPECT_EQ(FormatWith(L"NewEnumerator1"), L"EMyColors::Green");
    // The display name "Light Red" loses its space and gives LightRed.
    EXPECT_EQ(FormatWith(L"NewEnumerator0"), L"EMyColors::LightRed");
    // Inside a container the element is formatted as the container's text, not by name.
    StandIn::PropertyRef Palette = Door.Property(EPropertyKind::Map, L"Palette");
    Palette.Element(EPropertyKind::Str);
    Palette.Value(EPropertyKind::Byte).Of(Colors);
    // The map's enum value item is named through the registered EMyColors, as a single value would
    // be.
    EXPECT_EQ(ContextHelpers::FormatDefaultValueFor(QRFY_FString(L"((\"door\",NewEnumerator1))"), Palette.Get(),
                                                    StandIn::WrapProperty(Palette.Record()->Inner),
                                                    StandIn::WrapProperty(Palette.Record()->Value), &Manager)
                  .GetData(),
              L"{ { TEXT(\"door\"), EMyColors::Green } }");
    StandIn::PropertyRef Choices = Door.Property(EPropertyKind::Array, L"Choices");
    Choices.Element(EPropertyKind::Byte).Of(Colors);
    // Array items use the manager too, so both come out under EMyColors in their listed order.
    EXPECT_EQ(ContextHelpers::FormatDefaultValueFor(QRFY_FString(L"(NewEnumerator1,NewEnumerator0)"), Choices.Get(),
                                                    StandIn::WrapProperty(Choices.Record()->Inner), nullptr, &Manager)
                  .GetData(),
              L"{ EMyColors::Green, EMyColors::LightRed }");
}
