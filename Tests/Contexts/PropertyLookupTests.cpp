/*
 * Checks ContextHelpers::GetCppTypeNameFromProperty. Class, soft class, object and weak references
 * ask the host for type text with the caller's flags and get the prefix in front. Structs take
 * their converted names. Other kinds ask the host with flags 0. The property record's
 * TypeTextRequests shows which flags were asked. Failures throw ContextHelperException, with
 * messages numbered (0) or (1) depending on the path.
 */
#include "Contexts/ContextHelpers.h"

#include "DefaultValueTestSupport.h"

using namespace Quorify;
using DefaultValueTests::ErrorOf;
using StandIn::EPropertyKind;

namespace
{
class PropertyLookup : public ProjectFixture
{
protected:
    // ResetUniqueNames is a static call, so its state outlives each test; resetting it here keeps
    // tests independent.
    PropertyLookup() { ContextHelpers::ResetUniqueNames(); }

    static std::wstring Lookup(const StandIn::PropertyRef& Property, uint32_t Flags = 0, bool bAddFlag2 = false,
                               const wchar_t* Prefix = L"")
    {
        // Passing nullptr skips the extended-text output.
        return ContextHelpers::GetCppTypeNameFromProperty(Property.Get(), nullptr, Flags, bAddFlag2,
                                                          QRFY_FString(Prefix))
            .GetData();
    }

    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
};
} // namespace

TEST_F(PropertyLookup, ReferencesTakeTheHostsTextWithTheCallersFlagsAndPrefix)
{
    using namespace ExportFlags;
    StandIn::PropertyRef Spawns = Door.Property(EPropertyKind::Class, L"Spawns").MetaClass(Build.Actor());
    EXPECT_EQ(Lookup(Spawns, DelegateTypeFlags), L"TSubclassOf<AActor>");
    EXPECT_EQ(Lookup(Spawns, DelegateTypeFlags, false, L"const "), L"const TSubclassOf<AActor>");
    // A Class reference passes the caller's flags through unchanged, once per call.
    EXPECT_EQ(Spawns.Record()->TypeTextRequests, (std::vector<uint32_t>{DelegateTypeFlags, DelegateTypeFlags}));

    StandIn::PropertyRef Target = Door.Property(EPropertyKind::Object, L"Target").Of(Build.Actor());
    EXPECT_EQ(Lookup(Target, DelegateTypeFlags, true), L"AActor*");
    EXPECT_EQ(Lookup(Target, 0, false), L"AActor*");
    // bAddFlag2 ORs ArgumentOrReturnValue into the flags; without it the 0 is passed as is.
    EXPECT_EQ(Target.Record()->TypeTextRequests, (std::vector<uint32_t>{DelegateTypeFlags | ArgumentOrReturnValue, 0}));

    StandIn::PropertyRef Lazy = Door.Property(EPropertyKind::SoftClass, L"Lazy").MetaClass(Build.Actor());
    EXPECT_EQ(Lookup(Lazy, 0, true), L"TSoftClassPtr<AActor>");
    // With flags 0 and bAddFlag2, only ArgumentOrReturnValue is asked.
    EXPECT_EQ(Lazy.Record()->TypeTextRequests, std::vector<uint32_t>{ArgumentOrReturnValue});
    EXPECT_EQ(Lookup(Door.Property(EPropertyKind::WeakObject, L"Weak").Of(Build.Actor())),
              L"TWeakObjectPtr<AActor>");
}

TEST_F(PropertyLookup, ReferencesWithoutAClassFailBeforeAskingForText)
{
    StandIn::PropertyRef Spawns = Door.Property(EPropertyKind::Class, L"Spawns");
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Lookup(Spawns, ExportFlags::DelegateTypeFlags); }),
              L"(0) Empty result during property lookup");
    // The missing meta-class is found before any type text is requested.
    EXPECT_TRUE(Spawns.Record()->TypeTextRequests.empty());
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Lookup(Door.Property(EPropertyKind::SoftClass, L"Lazy")); }),
              L"(0) Empty result during property lookup");
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Lookup(Door.Property(EPropertyKind::Object, L"Target")); }),
              L"(0) Empty result during property lookup");
}

TEST_F(PropertyLookup, OtherKinds)
{
    // Structs are named as the conversion names them.
    EXPECT_EQ(Lookup(Door.Property(EPropertyKind::Struct, L"Where").Of(Build.NativeStruct(L"Vector"))), L"FVector");
    EXPECT_EQ(Lookup(Door.Property(EPropertyKind::Struct, L"Settings").Of(Build.UserStruct(L"Door Settings"))),
              L"FDoorSettings");
    // Every other kind takes the host's text asked with flags 0, whatever the caller passed.
    StandIn::PropertyRef Count = Door.Property(EPropertyKind::Int, L"Count");
    EXPECT_EQ(Lookup(Count, ExportFlags::DelegateTypeFlags, true, L"const "), L"int32");
    // The int ignores the caller's flags and the "const " prefix; the only recorded request used
    // 0.
    EXPECT_EQ(Count.Record()->TypeTextRequests, std::vector<uint32_t>{0});
    StandIn::FunctionRef Signature = Door.Function(L"OnOpened__DelegateSignature");
    // The delegate type is named from the signature function, with the __DelegateSignature suffix
    // dropped and F added.
    EXPECT_EQ(Lookup(Door.Property(EPropertyKind::MulticastDelegate, L"OnOpened").Of(Signature)), L"FOnOpened");

    QRFY_FString Extended(L"untouched");
    StandIn::PropertyRef Names = Door.Property(EPropertyKind::Array, L"Names");
    Names.Element(EPropertyKind::Name);
    EXPECT_EQ(ContextHelpers::GetCppTypeNameFromProperty(Names.Get(), &Extended, 0, false, QRFY_FString()).GetData(),
              L"TArray");
    // For an array of names, only TArray is returned and the extended text is left unwritten.
    EXPECT_EQ(Extended.GetData(), L"untouched");
}

TEST_F(PropertyLookup, Failures)
{
    StandIn::FunctionRef Signature = Door.Function(L"OnOpened__DelegateSignature");
    EXPECT_EQ(ErrorOf<ContextHelperException>(
                  [&] { Lookup(Door.Property(EPropertyKind::Delegate, L"OnOpened").Of(Signature)); }),
              L"Unsupported type in property lookup");
    // The host has no type text for an enum property whose enum is gone.
    EXPECT_EQ(ErrorOf<ContextHelperException>([&] { Lookup(Door.Property(EPropertyKind::Enum, L"State")); }),
              L"(1) Empty result during property lookup");
    EXPECT_EQ(ErrorOf<ContextHelperException>([] {
                  // A null property gives the same (1) message as the enum case, unlike the (0) of
                  // reference kinds.
                  ContextHelpers::GetCppTypeNameFromProperty(nullptr, nullptr, 0, false, QRFY_FString());
              }),
              L"(1) Empty result during property lookup");
}
