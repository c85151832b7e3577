/*
 * Checks how a function parameter's conversion context turns a host property into C++ type text.
 * FillFrom builds the text for a parameter of Open, using the manager's table of converted type
 * names. ReplaceObjectPtrsInCppType and ReplaceObjectPtrs rewrite TObjectPtr wrappers into raw
 * pointers. ResolveTypeText rebuilds the text once the recorded type dependencies are given their
 * final names. The fixture holds one manager, a Blueprint door class with an Open function to hang
 * parameters on, and a native texture class, and every FillFrom here runs after Context.Manager is
 * set.
 */
#include "Support/ProjectFixture.h"

#include "Contexts/ConversionContextManager.h"
#include "Contexts/FieldConversionContext.h"
#include "Host/QCW_All.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorify;
using StandIn::EPropertyKind;

namespace
{
class FunctionParameterConversionContextTest : public ProjectFixture
{
protected:
    FunctionParameterConversionContextTest()
    {
        // The Partner case expects ABPDoor*, so Door-typed parameters depend on this entry in the
        // manager's table.
        Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Door"), QRFY_FString(L"ABPDoor"));
    }

    // The type text of a parameter of Open.
    std::wstring ParameterType(const StandIn::PropertyRef& Parameter)
    {
        // Each call fills a fresh context with an empty prefix and Door as owner, so no state
        // carries over between cases.
        FunctionParameterConversionContext Context;
        Context.Manager = &Manager;
        Context.FillFrom(Parameter.Get(), QRFY_FString(), *Door.Get());
        return Context.CppType.GetData();
    }
    StandIn::PropertyRef Param(EPropertyKind Kind, const std::wstring& Name) { return Open.Param(Kind, Name); }
    // Only Object elements are pointed at Class. For other element kinds Class goes unused, as in
    // the Counts case, which passes Actor for an int array.
    StandIn::PropertyRef Container(EPropertyKind Kind, const std::wstring& Name, EPropertyKind Element,
                                   const StandIn::ClassRef& Class)
    {
        StandIn::PropertyRef Made = Param(Kind, Name);
        StandIn::PropertyRef Inner = Made.Element(Element);
        if (Element == EPropertyKind::Object)
        {
            Inner.Of(Class);
        }
        return Made;
    }
    // The context has no manager and no property, so this exercises only the text rewrite: it
    // returns the reported flag and the resulting text.
    static std::pair<bool, std::wstring> Rewrite(const std::wstring& CppType)
    {
        FunctionParameterConversionContext Context;
        Context.CppType = QRFY_FString(CppType);
        const bool bRewritten = Context.ReplaceObjectPtrsInCppType();
        return {bRewritten, Context.CppType.GetData()};
    }

    ConversionContextManager Manager;
    // Members initialise in declaration order, so Door must stay above Open, which is built from
    // it.
    StandIn::ClassRef Door = Build.BlueprintClass(L"BP_Door_C", Build.Actor());
    StandIn::FunctionRef Open = Door.Function(L"Open");
    StandIn::ClassRef Texture = Build.NativeClass(L"Texture2D", Build.Object(), L"Engine");
};
} // namespace

TEST_F(FunctionParameterConversionContextTest, ParametersNameEnumsAndUseRawPointers)
{
    StandIn::PropertyRef TextureMap = Param(EPropertyKind::Map, L"Textures");
    TextureMap.Element(EPropertyKind::Name);
    // The key is a Name and the value an object of the native Texture2D class, so the expected
    // text is TMap<FName, UTexture2D*>, with the U prefix added.
    TextureMap.Value(EPropertyKind::Object).Of(Texture);
    StandIn::PropertyRef ActorKeys = Container(EPropertyKind::Map, L"Owners", EPropertyKind::Object, Build.Actor());
    ActorKeys.Value(EPropertyKind::Int);

    const std::vector<std::pair<StandIn::PropertyRef, std::wstring>> Cases{
        {Param(EPropertyKind::Byte, L"Role").Of(Build.NativeEnum(L"ERole").CppForm(0)), L"ERole"},
        {Param(EPropertyKind::Byte, L"Legacy").Of(Build.NativeEnum(L"EOld").CppForm(1)), L"EOld::Type"},
        {Param(EPropertyKind::Byte, L"Level"), L"uint8"},
        {Param(EPropertyKind::Object, L"Target").Of(Build.Actor()), L"AActor*"},
        {Param(EPropertyKind::Object, L"Partner").Of(Door), L"ABPDoor*"},
        {Container(EPropertyKind::Array, L"Targets", EPropertyKind::Object, Build.Actor()), L"TArray<AActor*>"},
        {Container(EPropertyKind::Set, L"Watched", EPropertyKind::Object, Build.Actor()), L"TSet<AActor*>"},
        {TextureMap, L"TMap<FName, UTexture2D*>"},
        {ActorKeys, L"TMap<AActor*, int32>"},
        // Only hard references carry the wrapper.
        {Param(EPropertyKind::WeakObject, L"Watcher").Of(Build.Actor()), L"TWeakObjectPtr<AActor>"},
        {Param(EPropertyKind::SoftObject, L"Icon").Of(Texture), L"TSoftObjectPtr<UTexture2D>"},
        {Param(EPropertyKind::Class, L"Spawns").MetaClass(Build.Actor()), L"TSubclassOf<AActor>"},
        {Container(EPropertyKind::Array, L"Counts", EPropertyKind::Int, Build.Actor()), L"TArray<int32>"},
    };
    for (const auto& [Parameter, Expected] : Cases)
    {
        // Streaming the parameter's name tells which case failed.
        EXPECT_EQ(ParameterType(Parameter), Expected) << testing::PrintToString(Parameter.Record()->Name);
    }
}

TEST_F(FunctionParameterConversionContextTest, PointerRewriteOfTypeTexts)
{
    using Result = std::pair<bool, std::wstring>;
    EXPECT_EQ(Rewrite(L"TObjectPtr<AActor>"), Result(true, L"AActor*"));
    EXPECT_EQ(Rewrite(L"TMap<TObjectPtr<A>, TObjectPtr<B>>"), Result(true, L"TMap<A*, B*>"));
    // Every occurrence is rewritten, not only the first.
    EXPECT_EQ(Rewrite(L"TMap<TObjectPtr<A>, TObjectPtr<A>>"), Result(true, L"TMap<A*, A*>"));
    // The wrapper's closing bracket is found by counting depth, so the nested TSubclassOf<AActor>
    // stays whole and the * goes after it.
    EXPECT_EQ(Rewrite(L"TArray<TObjectPtr<TSubclassOf<AActor>>>"), Result(true, L"TArray<TSubclassOf<AActor>*>"));
    // Without its closing bracket the wrapper stays; the answer is still true.
    EXPECT_EQ(Rewrite(L"TObjectPtr<A"), Result(true, L"TObjectPtr<A"));
    // The first wrapper never closes, so it stays, while the second is rewritten; one rewrite is
    // enough for true.
    EXPECT_EQ(Rewrite(L"TArray<TObjectPtr<A, TObjectPtr<B>"), Result(true, L"TArray<TObjectPtr<A, B*"));
    // Case matters.
    EXPECT_EQ(Rewrite(L"tobjectptr<A>"), Result(false, L"tobjectptr<A>"));
    EXPECT_EQ(Rewrite(L"int32"), Result(false, L"int32"));

    // Only the texts of object references, and of containers of them, are rewritten.
    FunctionParameterConversionContext Context;
    Context.CppType = QRFY_FString(L"TObjectPtr<AActor>");
    EXPECT_FALSE(Context.ReplaceObjectPtrs(Param(EPropertyKind::Struct, L"Where").Get()));
    EXPECT_FALSE(
        Context.ReplaceObjectPtrs(Container(EPropertyKind::Array, L"Ints", EPropertyKind::Int, Texture).Get()));
    EXPECT_EQ(Context.CppType.GetData(), L"TObjectPtr<AActor>");
    // A weak reference counts as an object reference here. The rewrite acts on the context's
    // existing CppType text, not on the property's own type.
    EXPECT_TRUE(Context.ReplaceObjectPtrs(Param(EPropertyKind::WeakObject, L"Weak").Get()));
    EXPECT_EQ(Context.CppType.GetData(), L"AActor*");
}

TEST_F(FunctionParameterConversionContextTest, TheRebuildOfAParameterEndsWithRawPointers)
{
    StandIn::PropertyRef Partner = Param(EPropertyKind::Object, L"Partner").Of(Door);
    FunctionParameterConversionContext Context;
    Context.Manager = &Manager;
    Context.FillFrom(Partner.Get(), QRFY_FString(), *Door.Get());
    // The Door-typed parameter records exactly one dependency, still unresolved, for the Blueprint
    // class.
    ASSERT_EQ(Context.TypeDependencies.Num(), 1);
    EXPECT_EQ(Context.TypeDependencies[0].Unresolved, 1);

    // The run resolves the Blueprint class to its generated name.
    Context.TypeDependencies[0].CPPTypeName = L"ANew";
    Context.TypeDependencies[0].Unresolved = 0;
    Context.ResolveTypeText();
    EXPECT_EQ(Context.CppType.GetData(), L"ANew*");

    // Through the base class's table, as the run calls it.
    StandIn::PropertyRef Partners = Container(EPropertyKind::Array, L"Partners", EPropertyKind::Object, Door);
    FunctionParameterConversionContext ArrayContext;
    ArrayContext.Manager = &Manager;
    ArrayContext.FillFrom(Partners.Get(), QRFY_FString(), *Door.Get());
    // Index 0 is used without the count check made above, so the array parameter must record at
    // least one dependency.
    ArrayContext.TypeDependencies[0].CPPTypeName = L"ANew";
    ArrayContext.TypeDependencies[0].Unresolved = 0;
    // Calling through the base reference checks that the raw pointer survives inside TArray on
    // that route too.
    static_cast<FieldConversionContext&>(ArrayContext).ResolveTypeText();
    EXPECT_EQ(ArrayContext.CppType.GetData(), L"TArray<ANew*>");
}
