/*
 * Builds one header and one source for a module from four types at once (an enum, a struct, an
 * interface and an actor class that uses them) and compares both texts with expected files. The
 * helper functions return argument sets. The test then points each function at its owning
 * interface or class args, binds a component's event to a handler, sets the file boilerplate and
 * reads the texts back. The emitted files are also handed on under their module paths for a
 * compile check.
 */
#include "CodeGenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace Quorify;
using namespace CodeGenTest;

namespace
{
CodeBuilder::EnumArgs WeaponKind()
{
    CodeBuilder::EnumArgs Args;
    Args.Name = QRFY_FString(L"EWeaponKind");
    Args.ModuleName = QRFY_FString(L"Arena");
    Args.ModulePath = QRFY_FString(L"/P/Source/Arena/Arena.Build.cs");
    Args.Tooltip = QRFY_FString(L"Kinds of weapons");
    Args.Metadata = Strings({L"BlueprintType", L"ToolTip=\"Kinds of weapons\""});
    // Structured bindings over a tuple list give each enumerator its short name, its name (also
    // used as display text) and its number.
    for (const auto& [ShortName, Name, Number] :
         {std::tuple{L"NewEnumerator0", L"Sword", 0}, std::tuple{L"NewEnumerator1", L"Bow", 1}})
    {
        EnumValueInfo& Value = Args.Values.AddDefaulted_GetRef();
        Value.EnumName = ShortName;
        Value.QuorifiedEnumName = Name;
        Value.Value = Number;
        Value.EnumDisplayText = Name;
    }
    // Only Bow gets a tooltip, so only it carries one in the output.
    Args.Values[1].EnumToolTip = L"Shoots arrows";
    return Args;
}

CodeBuilder::StructArgs WeaponStats()
{
    CodeBuilder::StructArgs Args;
    Args.Name = QRFY_FString(L"FWeaponStats");
    Args.ModuleName = QRFY_FString(L"Arena");
    Args.ModulePath = QRFY_FString(L"/P/Source/Arena/Arena.Build.cs");
    CodeBuilder::PropertyArgs Kind = Property(L"Kind", L"EWeaponKind", L"EWeaponKind::Sword");
    Kind.Specifiers = Strings({L"EditAnywhere", L"BlueprintReadWrite"});
    // Generated into this very file: no include.
    Kind.Dependencies.Add(Dependency(L"Arena", L"", L"EWeaponKind", ETypeDependencyKind::Enum));
    CodeBuilder::PropertyArgs Damage = Property(L"Damage", L"float", L"10.000000");
    Damage.Specifiers = Strings({L"EditAnywhere", L"BlueprintReadWrite"});
    // Damage mixes a clamp entry with a tooltip in its metadata.
    Damage.Metadata = Strings({L"ClampMin=\"0\"", L"ToolTip=\"Damage per hit\""});
    Args.Properties.Add(Kind);
    Args.Properties.Add(Damage);
    return Args;
}

CodeBuilder::InterfaceArgs Wieldable()
{
    CodeBuilder::InterfaceArgs Args;
    Args.Name = QRFY_FString(L"UWieldable");
    Args.ModuleName = QRFY_FString(L"Arena");
    Args.ModulePath = QRFY_FString(L"/P/Source/Arena/Arena.Build.cs");
    Args.Functions.Add(Function(L"Wield", {L"BlueprintCallable", L"Category=\"Weapon\""}));
    Args.Functions[0].Parameters.Add(Parameter(L"Wielder", L"AActor*"));
    // The interface's function depends on AActor through its parameter, which names the actor
    // header.
    Args.Functions[0].Parameters[0].ParameterDependencies.Add(
        Dependency(L"Engine", L"GameFramework/Actor.h", L"AActor", ETypeDependencyKind::Class));
    return Args;
}

CodeBuilder::ClassArgs Weapon()
{
    CodeBuilder::ClassArgs Args;
    Args.ClassName = QRFY_FString(L"AWeapon");
    Args.ParentClassName = QRFY_FString(L"AActor");
    Args.ParentDependency =
        Dependency(L"Engine", L"GameFramework/Actor.h", L"AActor", ETypeDependencyKind::Class);
    Args.Tooltip = QRFY_FString(L"A weapon on the floor");
    Args.ModuleName = QRFY_FString(L"Arena");
    Args.ModulePath = QRFY_FString(L"/P/Source/Arena/Arena.Build.cs");
    // The interface entry pairs the I-prefixed name with a dependency on UWieldable in this same
    // module, with no include path.
    Args.Interfaces.Add({QRFY_FString(L"IWieldable"), Dependency(L"Arena", L"", L"UWieldable",
                                                                  ETypeDependencyKind::Interface)});
    Args.Specifiers = Strings({L"BlueprintType", L"Blueprintable"});
    Args.Metadata = Strings({L"ToolTip=\"A weapon on the floor\""});

    CodeBuilder::FunctionArgs& Wield = Args.Functions.AddDefaulted_GetRef();
    // Wield is copied from the interface's function, renamed with _Implementation and given Kind
    // 2. OwnerInterface is cleared, and the test later points OwnerClass at the class args.
    Wield = Wieldable().Functions[0];
    Wield.Name = QRFY_FString(L"Wield_Implementation");
    Wield.Kind = 2;
    Wield.OwnerInterface = nullptr;
    CodeBuilder::FunctionArgs& Hit = Args.Functions.AddDefaulted_GetRef();
    // The handler of the blade's hit event takes what the event passes.
    Hit = Function(L"OnBladeHit", {L"BlueprintCallable"});
    // One dependency value is shared by both component parameters.
    const ParameterDependency Component =
        Dependency(L"Engine", L"Components/PrimitiveComponent.h", L"UPrimitiveComponent", ETypeDependencyKind::Class);
    Hit.Parameters.Add(Parameter(L"HitComponent", L"UPrimitiveComponent*"));
    Hit.Parameters.Add(Parameter(L"OtherActor", L"AActor*"));
    Hit.Parameters.Add(Parameter(L"OtherComp", L"UPrimitiveComponent*"));
    Hit.Parameters.Add(Parameter(L"NormalImpulse", L"FVector"));
    Hit.Parameters.Add(Parameter(L"Hit", L"FHitResult", true, true));
    Hit.Parameters[0].ParameterDependencies.Add(Component);
    Hit.Parameters[1].ParameterDependencies.Add(
        Dependency(L"Engine", L"GameFramework/Actor.h", L"AActor", ETypeDependencyKind::Class));
    Hit.Parameters[2].ParameterDependencies.Add(Component);
    Hit.Parameters[4].ParameterDependencies.Add(
        Dependency(L"Engine", L"Engine/HitResult.h", L"FHitResult", ETypeDependencyKind::Struct));

    CodeBuilder::PropertyArgs Stats = Property(L"Stats", L"FWeaponStats");
    Stats.Specifiers = Strings({L"EditAnywhere", L"BlueprintReadWrite", L"Replicated"});
    // Stats is marked replicated both among the specifiers and through IsReplicated.
    Stats.IsReplicated = true;
    Stats.Dependencies.Add(Dependency(L"Arena", L"", L"FWeaponStats", ETypeDependencyKind::Struct));
    CodeBuilder::PropertyArgs Blade = Property(L"Blade", L"TObjectPtr<UStaticMeshComponent>");
    Blade.Specifiers = Strings({L"VisibleAnywhere", L"BlueprintReadOnly"});
    Blade.Dependencies.Add(Dependency(L"Engine", L"Components/StaticMeshComponent.h", L"UStaticMeshComponent",
                                      ETypeDependencyKind::Class));
    CodeBuilder::PropertyArgs OnWielded = Property(L"OnWielded", L"FOnWielded");
    OnWielded.Specifiers = Strings({L"BlueprintAssignable"});
    // emplace gives the optional delegate a value before its name and parameter are set.
    OnWielded.Delegate.emplace();
    OnWielded.Delegate->Name = QRFY_FString(L"FOnWielded");
    OnWielded.Delegate->Parameters.Add(Parameter(L"Wielder", L"AActor*"));
    Args.Properties.Add(Stats);
    Args.Properties.Add(Blade);
    Args.Properties.Add(OnWielded);

    // The component's variable name equals the Blade property, and Parent None makes it a root.
    CodeBuilder::ComponentArgs& Root = Args.Components.AddDefaulted_GetRef();
    Root.VariableName = QRFY_FString(L"Blade");
    Root.ComponentName = QRFY_FString(L"Blade");
    Root.ComponentClass = QRFY_FString(L"UStaticMeshComponent");
    Root.IsSceneComponent = true;
    Root.Parent = QRFY_FString(L"None");
    Root.Socket = QRFY_FString(L"None");
    return Args;
}
} // namespace

TEST(GeneratedFiles, HeaderAndSourceOfAnEnumStructInterfaceAndClass)
{
    CodeBuilder Builder;
    Builder.Enum(WeaponKind());
    Builder.Struct(WeaponStats());
    CodeBuilder::InterfaceArgs WieldableArgs = Wieldable();
    // OwnerInterface must point at this local copy, because the args Wieldable returned were
    // copied into WieldableArgs.
    WieldableArgs.Functions[0].OwnerInterface = &WieldableArgs;
    Builder.Interface(WieldableArgs);
    CodeBuilder::ClassArgs WeaponArgs = Weapon();
    // OwnerClass pointers are set after Weapon returns, on the copy the builder will read.
    for (CodeBuilder::FunctionArgs& Each : WeaponArgs.Functions)
    {
        Each.OwnerClass = &WeaponArgs;
    }
    // The binding holds a pointer into Functions, so it is taken only after every function has
    // been added and the array no longer grows.
    WeaponArgs.Components[0].Bindings.Add({QRFY_FString(L"OnComponentHit"), &WeaponArgs.Functions[1]});
    Builder.Class(WeaponArgs);
    HeaderBoilerplateArgs Boilerplate;
    Boilerplate.FileName = QRFY_FString(L"Weapon");
    Boilerplate.IncludePath = QRFY_FString(L"Items/Weapon");
    Boilerplate.Notice = QRFY_FString(L"Copyright Arena Makers");
    // The boilerplate gives the file name, include path and notice used by both texts.
    Builder.InitializeBoilerplate(Boilerplate);

    const Texts Files = CodeTextOf(Builder);
    EXPECT_TRUE(MatchesExpectedCode(Files.Header, "Weapon.h.txt"));
    EXPECT_TRUE(MatchesExpectedCode(Files.Source, "Weapon.cpp.txt"));
    // The paths place the header under Public and the source under Private of the Arena module.
    KeepForCompileCheck("CodeGen.Weapon", {{"Source/Arena/Public/Items/Weapon.h", Files.Header},
                                           {"Source/Arena/Private/Items/Weapon.cpp", Files.Source}});
}
