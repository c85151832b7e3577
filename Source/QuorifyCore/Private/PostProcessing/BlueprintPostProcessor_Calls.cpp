// Calls to deprecated functions: once the Blueprint derives from its native class, a call of one of its
// "_Deprecated" functions calls the native function of the same name without the suffix, and the pins the new
// target lacks hand what they held to its matching pins. A call whose target vanished with the conversion is
// pointed at the function's C++ name first.

#include "PostProcessing/BlueprintPostProcessor.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/MemberClashRenames.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "Utilities/BlueprintGraphUtilities.h"

#include <cwchar>

namespace Quorify
{
bool BlueprintPostProcessor::IsFunctionOfQuorifiedChildClass(const std::shared_ptr<IQCW_UFunction>& Function) const
{
    std::shared_ptr<IQCW_UClass> FuncOuter = Function->GetOwnerClass();
    if (!FuncOuter)
    {
        return false;
    }
    if (FuncOuter->GetClassGeneratedBy())
    {
        FuncOuter = FuncOuter->GetAuthoritativeClass();
    }
    return FuncOuter && FuncOuter->GetSuperClass() == QuorifiedClass;
}

void BlueprintPostProcessor::ReplaceCallsToDeprecatedNodes()
{
    QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> Graphs;
    Blueprint->GetAllGraphs(Graphs);
    for (const std::shared_ptr<IQCW_UEdGraph>& EventGraph : Graphs)
    {
        QRFY_TArray<std::shared_ptr<IQCW_UK2Node_CallFunction>> Entries;
        EventGraph->GetCallFunctionNodes(Entries);
        for (const std::shared_ptr<IQCW_UK2Node_CallFunction>& Node : Entries)
        {
            std::shared_ptr<IQCW_UFunction> Function = Node->GetTargetFunction();
            if (!Function)
            {
                // The function may live on under its C++ name, in the Blueprint's own class or above it.
                const std::shared_ptr<IQCW_FMemberReference> Reference = Node->GetFunctionReference();
                if (!Reference)
                {
                    ReportAndThrow<BlueprintPostProcessorException>(L"Could not get function for, %s",
                                                                    Node->GetName().c_str());
                }
                const FunctionConversionContext* Renamed =
                    PostProcessDetail::FindFunctionContext(*BlueprintContext, Reference->GetMemberName());
                if (Renamed != nullptr)
                {
                    Reference->SetSelfMember(Renamed->TypeName.GetData());
                    Function = Node->GetTargetFunction();
                    if (!Function)
                    {
                        ReportAndThrow<BlueprintPostProcessorException>(L"Could not get function for, %s",
                                                                        Node->GetName().c_str());
                    }
                }
            }
            const bool bDeprecatedCall = Function &&
                                         QRFY_FString(Function->GetName()).EndsWith(DeprecatedSuffix, ESearchCase::IgnoreCase) &&
                                         IsFunctionOfQuorifiedChildClass(Function);
            if (!bDeprecatedCall)
            {
                continue;
            }
            // The native function is the name without its last suffix: a function the user named "X_Deprecated"
            // became "X_Deprecated_Deprecated" and is called as "X_Deprecated", never as "X".
            QRFY_FString FuncName(Function->GetName());
            FuncName.LeftChopInline(static_cast<int32_t>(std::wcslen(DeprecatedSuffix)));
            const std::shared_ptr<IQCW_UFunction> NativeFunc =
                QuorifiedClass->FindFunctionByName(FuncName.GetData(), FunctionSearch::ExcludeSuper);
            if (!NativeFunc)
            {
                continue;
            }
            Node->SetFromFunction(NativeFunc);
            Node->ReconstructNode();

            // Pins of the old target that the new one lacks hand over to its pin of the closest name; they are
            // removed once the pin list has been walked.
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> PinsToRemove;
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraphPin>> Pins;
            Node->GetAllPins(Pins);
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : Pins)
            {
                if (!Pin->IsOrphanedPin())
                {
                    continue;
                }
                const std::shared_ptr<IQCW_UEdGraphPin> NonOrphanedPin = BlueprintGraphUtilities::FindMatchingPin(
                    Node, QRFY_FString(Pin->GetPinName()), true, nullptr, Pin->GetDirection(),
                    [](const IQCW_UEdGraphPin& Candidate) { return !Candidate.IsOrphanedPin(); }, false);
                if (NonOrphanedPin)
                {
                    NonOrphanedPin->TakeOverFromPin(Pin);
                    PinsToRemove.Add(Pin);
                }
            }
            for (const std::shared_ptr<IQCW_UEdGraphPin>& Pin : PinsToRemove)
            {
                Node->RemovePin(Pin);
            }
        }
    }
}
} // namespace Quorify
