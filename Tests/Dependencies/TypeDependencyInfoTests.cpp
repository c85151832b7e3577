/*
 * Checks how TypeDependencyInfo::FillFrom describes a field and what its two text getters answer
 * afterwards. Native types are resolved at once: module, include text, header file found on disk
 * under the module's folder, C++ name and kind. Blueprint-generated and user-defined types stay
 * unresolved and point at their field, and both getters throw until CPPTypeName is set and
 * Unresolved is cleared. The fixture maps the module name Engine to a real folder and writes
 * headers beneath it, and ErrorOf compares each failure by its message text.
 */
#include "Support/ProjectFixture.h"
#include "Support/ErrorMessage.h"

#include "Dependencies/TypeDependencyInfo.h"
#include "Host/QCW_All.h"
#include "QuorifyCoreExceptions.h"
#include "StandInHost/Objects/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorify;

namespace
{
class TypeDependencyInfoTest : public ProjectFixture
{
protected:
    TypeDependencyInfoTest()
    {
        // An engine module outside the project, found through the host's module lookup.
        EngineModule = MakeFolder("EngineSource/Engine");
        // Header lookup goes through this map. A type in module Engine searches under
        // EngineModule, while a module missing from the map, such as Nowhere below, gives an empty
        // HeaderPath rather than an error.
        Scene.Files.ModuleFolders[L"Engine"] = EngineModule;
    }

    // Fills a default-constructed info in one step. Index becomes ContainerArgumentIndex, which
    // the HitResult and converted-type cases check with 1.
    static TypeDependencyInfo Filled(const std::shared_ptr<IQCW_UField>& Field, int32_t Index = 0)
    {
        TypeDependencyInfo Info;
        Info.FillFrom(Field, Index);
        return Info;
    }
    template <typename Callable>
    static std::wstring ErrorOf(Callable&& Run)
    {
        // Answers the message of the TypeDependencyInfoException that Run throws, so each failure
        // is checked by its exact text.
        return ErrorMessageOf<TypeDependencyInfoException>(std::forward<Callable>(Run));
    }

    std::wstring EngineModule;
};
} // namespace

TEST_F(TypeDependencyInfoTest, NativeTypesGetModuleIncludeHeaderAndName)
{
    const std::wstring HitResultHeader = Write("EngineSource/Engine/Public/Engine/HitResult.h");
    const std::wstring ActorHeader = Write("EngineSource/Engine/Classes/GameFramework/Actor.h");
    const std::wstring FlatHeader = Write("EngineSource/Engine/Flat.h");
    const std::wstring InterfaceHeader = Write("EngineSource/Engine/Public/Interactable.h");

    const TypeDependencyInfo HitResult =
        Filled(Build.NativeStruct(L"HitResult", L"Engine").Meta(L"IncludePath", L"Public/Engine/HitResult.h").Get(), 1);
    EXPECT_EQ(HitResult.ModuleName.GetData(), L"Engine");
    EXPECT_EQ(HitResult.IncludePath, L"Engine/HitResult.h");
    EXPECT_EQ(HitResult.HeaderPath.Get(), HitResultHeader);
    EXPECT_EQ(HitResult.CPPTypeName, L"FHitResult");
    EXPECT_EQ(HitResult.Kind, ETypeDependencyKind::Struct);
    EXPECT_EQ(HitResult.Unresolved, 0);
    EXPECT_EQ(HitResult.UnresolvedField, nullptr);
    EXPECT_EQ(HitResult.ContainerArgumentIndex, 1);
    EXPECT_NE(HitResult.Field, nullptr);
    EXPECT_EQ(HitResult.GetForwardDeclaration(), L"struct FHitResult;");
    EXPECT_EQ(HitResult.GetFullTypeName(), L"FHitResult");

    // Without "IncludePath" the module-relative path is used; "Classes" is searched after "Public".
    const TypeDependencyInfo Actor =
        Filled(Build.Actor().Meta(L"ModuleRelativePath", L"Classes/GameFramework/Actor.h").Get());
    // Classes is dropped from the include text the same way Public is.
    EXPECT_EQ(Actor.IncludePath, L"GameFramework/Actor.h");
    EXPECT_EQ(Actor.HeaderPath.Get(), ActorHeader);
    EXPECT_EQ(Actor.Kind, ETypeDependencyKind::Class);
    EXPECT_EQ(Actor.GetForwardDeclaration(), L"class AActor;");
    EXPECT_EQ(Actor.GetFullTypeName(), L"AActor") << "a native class's type text is its name";

    // A header at the module's root, outside Public and Classes, is found from its bare include
    // text.
    const TypeDependencyInfo Flat =
        Filled(Build.NativeClass(L"Flat", Build.Object(), L"Engine").Meta(L"IncludePath", L"Flat.h").Get());
    EXPECT_EQ(Flat.HeaderPath.Get(), FlatHeader);

    // An interface keeps its U-prefixed name as CPPTypeName but is forward-declared under its
    // I-prefixed name.
    const TypeDependencyInfo Interface = Filled(
        Build.NativeInterface(L"Interactable", L"Engine").Meta(L"IncludePath", L"Public/Interactable.h").Get(), 0);
    EXPECT_EQ(Interface.Kind, ETypeDependencyKind::Interface);
    EXPECT_EQ(Interface.CPPTypeName, L"UInteractable");
    EXPECT_EQ(Interface.GetForwardDeclaration(), L"class IInteractable;");
    EXPECT_EQ(Interface.HeaderPath.Get(), InterfaceHeader);
}

TEST_F(TypeDependencyInfoTest, IncludeTextLosesLeadingFoldersAndNoExportTypes)
{
    Write("EngineSource/Engine/Public/UObject/NoExportTypes.h");
    Write("EngineSource/Engine/Public/UObject/NOEXPORTTYPES.H");
    Write("EngineSource/Engine/Public/Classes/Odd.h");
    Write("EngineSource/Engine/Public/Both.h");
    struct Case
    {
        const wchar_t* MetaKey;
        const wchar_t* IncludeText;
        const wchar_t* IncludePath;
    };
    // Classes/Public/Both.h loses both folders, but Public/Classes/Odd.h keeps Classes, and a
    // lower-case public is still stripped. A NoExportTypes.h include leaves IncludePath empty in
    // any letter case and from either metadata key.
    const std::vector<Case> Cases{
        {L"IncludePath", L"Classes/Public/Both.h", L"Both.h"},
        {L"IncludePath", L"Public/Classes/Odd.h", L"Classes/Odd.h"},
        {L"IncludePath", L"public/Both.h", L"Both.h"},
        {L"ModuleRelativePath", L"Public/UObject/NoExportTypes.h", L""},
        {L"IncludePath", L"UObject/NOEXPORTTYPES.H", L""},
    };
    int Index = 0;
    for (const Case& Each : Cases)
    {
        const std::wstring Name = L"Type" + std::to_wstring(Index++);
        const TypeDependencyInfo Info =
            Filled(Build.NativeStruct(Name, L"Engine").Meta(Each.MetaKey, Each.IncludeText).Get());
        EXPECT_EQ(Info.IncludePath, Each.IncludePath) << testing::PrintToString(std::wstring(Each.IncludeText));
        EXPECT_FALSE(Info.HeaderPath.IsEmpty()) << "the header is still found";
    }
}

TEST_F(TypeDependencyInfoTest, HeaderPathNeedsModuleFolderAndIncludeText)
{
    // A module the host cannot find, or a type without include metadata: no header, no error.
    EXPECT_TRUE(
        Filled(Build.NativeStruct(L"Lost", L"Nowhere").Meta(L"IncludePath", L"Lost.h").Get()).HeaderPath.IsEmpty());
    // A native struct in a known module but with no include metadata also gives an empty
    // HeaderPath.
    EXPECT_TRUE(Filled(Build.NativeStruct(L"Bare", L"Engine").Get()).HeaderPath.IsEmpty());

    StandIn::StructRef Gone = Build.NativeStruct(L"Gone", L"Engine").Meta(L"IncludePath", L"Public/Gone/Gone.h");
    // Include text that names no file under the module throws, and the message shows that text
    // with Public already removed.
    EXPECT_EQ(ErrorOf([&] { Filled(Gone.Get()); }), L"Path, Gone/Gone.h does not exist within a module.");
}

TEST_F(TypeDependencyInfoTest, NativePathNamesNeedATypeSuffix)
{
    // "/Script/.Broken": the type name is all there is after the prefix.
    StandIn::ClassRef Broken = Build.NativeClass(L"Broken", Build.Object(), L"");
    EXPECT_EQ(ErrorOf([&] { Filled(Broken.Get()); }), L"Field, .Broken must have a file suffix.");

    // A native class record whose path is /Script/Engine has nothing after the module, so the
    // message shows just Engine.
    auto Orphan = Scene.Objects.Keep(StandIn::MakeRecord<StandIn::ClassRecord>(L"/Script/Engine"));
    Orphan->bNative = true;
    EXPECT_EQ(ErrorOf([&] { Filled(StandIn::WrapAs<IQCW_UClass>(std::shared_ptr<StandIn::EngineObject>(Orphan))); }),
              L"Field, Engine must have a file suffix.");

    EXPECT_EQ(ErrorOf([] { TypeDependencyInfo().FillFrom(nullptr, 0); }),
              L"Null field pointer being passed in for type dependency information");
}

TEST_F(TypeDependencyInfoTest, ConvertedTypesStayUnresolvedUntilTheRunResolvesThem)
{
    struct Case
    {
        std::shared_ptr<IQCW_UField> Field;
        ETypeDependencyKind Kind;
        const wchar_t* ResolvedName;
        const wchar_t* FullTypeName;
        const wchar_t* ForwardDeclaration;
    };
    // Each row pairs a converted field with the name a run would give it. A class becomes
    // TObjectPtr<...> unless its name already starts with TSubclassOf in any letter case, and an
    // interface is wrapped as TScriptInterface<I...>. Structs and enums stand as they are, and an
    // enum is forward-declared as a uint8 enum class.
    const std::vector<Case> Cases{
        {Build.BlueprintClass(L"BP_Door_C", Build.Actor()).Get(), ETypeDependencyKind::Class, L"ADoor",
         L"TObjectPtr<ADoor>", L"class ADoor;"},
        {Build.BlueprintClass(L"BP_Gate_C", Build.Actor()).Get(), ETypeDependencyKind::Class, L"TSubclassOf<AGate>",
         L"TSubclassOf<AGate>", nullptr},
        {Build.BlueprintClass(L"BP_Wall_C", Build.Actor()).Get(), ETypeDependencyKind::Class, L"tsubclassof<AWall>",
         L"tsubclassof<AWall>", nullptr},
        {Build.BlueprintInterface(L"BPI_Use_C").Get(), ETypeDependencyKind::Interface, L"UMyInterface",
         L"TScriptInterface<IMyInterface>", L"class IMyInterface;"},
        {Build.UserStruct(L"S_Door").Get(), ETypeDependencyKind::Struct, L"FDoor", L"FDoor", L"struct FDoor;"},
        {Build.UserEnum(L"E_Side").Get(), ETypeDependencyKind::Enum, L"ESide", L"ESide", L"enum class ESide : uint8;"},
    };
    for (const Case& Each : Cases)
    {
        TypeDependencyInfo Info = Filled(Each.Field, 1);
        SCOPED_TRACE(testing::PrintToString(std::wstring(Each.ResolvedName)));
        // FillFrom marks one unresolved part and keeps the field in both Field and
        // UnresolvedField. It leaves the module, include, header and name empty.
        EXPECT_EQ(Info.Unresolved, 1);
        EXPECT_TRUE(Info.UnresolvedField == Each.Field);
        EXPECT_TRUE(Info.Field == Each.Field);
        EXPECT_EQ(Info.Kind, Each.Kind);
        EXPECT_EQ(Info.ContainerArgumentIndex, 1);
        EXPECT_TRUE(Info.ModuleName.IsEmpty() && Info.IncludePath.empty() && Info.HeaderPath.IsEmpty() &&
                    Info.CPPTypeName.empty());
        EXPECT_EQ(ErrorOf([&] { Info.GetForwardDeclaration(); }),
                  L"Type dependency being asked for its forward declaration before it's resolved.");
        EXPECT_EQ(ErrorOf([&] { Info.GetFullTypeName(); }),
                  L"Type dependency being asked for a type name before it's resolved.");

        // What the run does once every context is filled.
        Info.CPPTypeName = Each.ResolvedName;
        Info.Unresolved = 0;
        // For BP_Door_C, the name ADoor with Unresolved at 0 gives TObjectPtr<ADoor>.
        EXPECT_EQ(Info.GetFullTypeName(), Each.FullTypeName);
        if (Each.ForwardDeclaration != nullptr)
        {
            EXPECT_EQ(Info.GetForwardDeclaration(), Each.ForwardDeclaration);
        }
    }
}

TEST_F(TypeDependencyInfoTest, UnknownKindsAndClassesHaveNoText)
{
    TypeDependencyInfo Info;
    Info.CPPTypeName = L"FThing";
    // A Kind value the getters do not handle makes the forward declaration throw, even though a
    // name is set.
    Info.Kind = static_cast<ETypeDependencyKind>(7);
    EXPECT_EQ(ErrorOf([&] { Info.GetForwardDeclaration(); }),
              L"Type dependency could not resolve forward declaration.");

    // A converted class that no Blueprint generates.
    Info.UnresolvedField = Build.NativeClass(L"Loose", Build.Object()).Native(false).Get();
    // A non-native class as the unresolved field, with no Blueprint generating it, leaves
    // GetFullTypeName without a text, so it throws.
    EXPECT_EQ(ErrorOf([&] { Info.GetFullTypeName(); }), L"Type dependency could not resolve type name.");
}
