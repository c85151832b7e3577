// The main job on the bundled sample: loads the module through the stand-in host, hands it the
// engine, builds the dependency node of the sample's Blueprint with its readiness, and reads the
// sample's enum and Blueprint into conversion contexts, printing what code generation will get.
#include "QuorifyDemo/SampleProject.h"

#include "BlueprintDependencies.h"
#include "Contexts/ConversionContextManager.h"
#include "DependencyNode.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "IModuleInterface.h"
#include "IQuorifyCore.h"
#include "QuorifyCoreException.h"
#include "StandInHost/StandInEngine.h"
#include "TextConversion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace Quorify;

namespace
{
void Print(const std::wstring& Text)
{
    std::printf("%s\n", WideToUtf8(Text).c_str());
}

void PrintList(const char* Label, const QRFY_TArray<QRFY_FString>& Items)
{
    std::printf("  %s:", Label);
    for (const QRFY_FString& Item : Items)
    {
        std::printf(" %s", WideToUtf8(Item.GetData()).c_str());
    }
    std::printf("\n");
}

void PrintBlueprint(const BlueprintConversionContext& Context)
{
    Print(L"class " + Context.TypeName.GetData() + L" : public " + Context.ParentTypeName.GetData());
    PrintList("specifiers", Context.ClassSpecifiers);
    PrintList("metadata", Context.MetaSpecifiers);
    for (const ComponentConversionContext& Component : Context.Components)
    {
        Print(L"  component " + Component.VariableName.GetData() + L": " + Component.ClassName + L", attached to " +
              Component.ParentExpression);
    }
    for (const FieldConversionContext& Variable : Context.Variables)
    {
        const std::wstring Default = Variable.DefaultValue.IsEmpty() ? L"" : L" = " + Variable.DefaultValue.GetData();
        Print(L"  variable " + Variable.CppType.GetData() + L" " + Variable.QuorifiedName.GetData() + Default);
    }
    for (const FunctionConversionContext& Function : Context.Functions)
    {
        Print(L"  function " + Function.TypeName.GetData());
    }
}
} // namespace

int main()
{
    StandIn::Scenario Scene("Sample");
    StandIn::Builder Build(Scene);
    StandIn::Engine& Engine = StandIn::Engine::Get();

    std::unique_ptr<IModuleInterface> Module(InitializeModule());
    std::unique_ptr<IQuorifyCore> Core(QC::CreateCoreInstance(Engine));
    std::printf("module loaded; engine handed over: %s; host allocations so far: %llu\n",
                GetHostEngine() == &Engine ? "yes" : "no",
                static_cast<unsigned long long>(Engine.Counters().MallocCalls.load()));

    const Demo::SampleProject Sample = Demo::BuildSampleProject(Scene, Build);
    try
    {
        ConversionContextManager Manager;
        Manager.Clear();
        Manager.AddQuorifiedTypeName(QRFY_FString(L"EDoorState"), QRFY_FString(L"EDoorState"));
        Manager.AddQuorifiedTypeName(QRFY_FString(L"ABP_Door"), QRFY_FString(L"ADoor"));

        BlueprintDependencies Tree;
        DependencyNode& Root = *Tree.Root;
        Root.Object = Sample.Door.Get();
        Root.Engine = Engine.GetSharedEngine();
        Root.ContextManager = &Manager;
        std::filesystem::create_directories(Scene.Project.SourceDir() / "Sample" / "Public");
        Root.ConversionSettings.OutputDirectory = Utf8ToWide((Scene.Project.SourceDir() / "Sample" / "Public").string());
        Root.ConversionSettings.OutputFileName = L"Door";
        Root.ConversionSettings.TypePrefix = L"A";
        Root.ConversionSettings.TypeName = L"Door";
        const NodeErrorStatus Status = Root.UpdateReadyState();
        std::printf("BP_Door readiness: %s %s\n",
                    Status == NodeErrorStatus::Ready ? "ready" : Status == NodeErrorStatus::Warning ? "warning"
                                                                                                    : "error",
                    WideToUtf8(Root.ConversionSettings.StatusMessage).c_str());

        const EnumConversionContext& Enum =
            Manager.FillContextForEnum(*std::dynamic_pointer_cast<IQCW_UUserDefinedEnum>(Sample.DoorState.Get()), false);
        Print(L"enum " + Enum.TypeName);
        for (const EnumValueInfo& Value : Enum.Values)
        {
            Print(L"  " + Value.QuorifiedEnumName + L" = " + std::to_wstring(Value.Value) + L" (\"" + Value.EnumDisplayText + L"\")");
        }
        PrintBlueprint(Manager.FillContextForBlueprint(*Sample.Door.Get(), false));
    }
    catch (const QuorifyCoreException& Error)
    {
        std::printf("failed: %s\n", Error.what());
        return 1;
    }
    return 0;
}
