// The reference update of a Blueprint as a whole: its entry, its working state, and the changes to the Blueprint
// before its nodes are visited (implemented interfaces, variable nodes, the default-object record, variable types).

#include "Contexts/ConversionContextManager.h"
#include "Foundation/ReportAndThrow.h"
#include "Host/QCW_All.h"
#include "ReferenceUpdating/BlueprintReferenceUpdate.h"
#include "ReferenceUpdating/BlueprintValueRewrites.h"
#include "ReferenceUpdating/PinTypeRetargeting.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintGraphUtilities.h"
#include "Utilities/UObjectUtilities.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Quorify
{
namespace
{
// The C++ name identifier generation made for a member name, else the name without white space.
std::wstring NativeMemberName(const std::wstring& MemberName)
{
    QRFY_FString Name;
    if (!FindCachedUniqueName(MemberName, Name))
    {
        Name = QRFY_FString(MemberName);
        Name.RemoveWhitespace();
    }
    return Name.GetData();
}

// The node's pins are rebuilt for its new reference without keeping pins the reference no longer has.
void RebuildWithoutOrphans(IQCW_UEdGraphNode& Node)
{
    Node.SetDisableOrphanPinSaving(true);
    Node.ReconstructNode();
    Node.SetDisableOrphanPinSaving(false);
}
} // namespace

void BlueprintReferenceUpdate::UpdateBlueprint(QuorificationContext& Context, IQCW_UBlueprint& Blueprint,
                                               const IQCW_UField& ReferencedType, IQCW_UField& ReplacementType,
                                               const ConversionContextManager& Manager, PinLinkTracker& Tracker,
                                               std::set<std::wstring>& UnreplacedTypes)
{
    BlueprintReferenceUpdate Update(Context, Blueprint, ReferencedType, ReplacementType, Manager, Tracker,
                                    UnreplacedTypes);
    Update.UpdateClassLevel();
    Update.UpdateNodes();
    Update.Finish();
}

BlueprintReferenceUpdate::BlueprintReferenceUpdate(QuorificationContext& InContext, IQCW_UBlueprint& InBlueprint,
                                                   const IQCW_UField& InReferencedType, IQCW_UField& InReplacementType,
                                                   const ConversionContextManager& InManager, PinLinkTracker& InTracker,
                                                   std::set<std::wstring>& InUnreplacedTypes)
    : Context(InContext), Engine(InContext.Engine), ReferencedType(InReferencedType),
      ReplacementType(InReplacementType), Manager(InManager), Tracker(InTracker),
      UnreplacedTypes(InUnreplacedTypes), BP(InBlueprint.AsShared()),
      ValueRewrite(ValueRewriteOf(static_cast<const IQCW_UObject&>(InReferencedType).AsSharedConst(),
                                  InReplacementType.AsShared(), InManager))
{
    if (ValueRewrite)
    {
        Values.emplace(*Engine, std::vector<FValueTypeRewrite>{*ValueRewrite});
    }
    const auto* ReferencedClass = dynamic_cast<const IQCW_UClass*>(&InReferencedType);
    const std::shared_ptr<IQCW_UObject> Generator = ReferencedClass ? ReferencedClass->GetClassGeneratedBy() : nullptr;
    if (const auto ReferencedBlueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Generator))
    {
        ReferencedContext = Manager.GetContextForBlueprint(*ReferencedBlueprint);
    }
}

void BlueprintReferenceUpdate::ThrowMissingDefaultObject() const
{
    ReportAndThrow<ReferenceUpdaterException>(L"Can't get CDO for %s", BP->GetName().c_str());
}

bool BlueprintReferenceUpdate::IsReferencedObject(const std::shared_ptr<const IQCW_UObject>& Object) const
{
    return Object && Object == ReferencedType.AsSharedConst();
}

bool BlueprintReferenceUpdate::IsReplacementObject(const std::shared_ptr<const IQCW_UObject>& Object) const
{
    return Object && Object == static_cast<const IQCW_UObject&>(ReplacementType).AsSharedConst();
}

void BlueprintReferenceUpdate::UpdateClassLevel()
{
    // Implemented interfaces: the entry, its function graphs and the interface's events name the native interface.
    BP->GetAllGraphs(Graphs);
    InterfacePtr = std::dynamic_pointer_cast<const IQCW_UClass>(ReferencedType.AsSharedConst());
    if (InterfacePtr && InterfacePtr->HasAnyClassFlags(ClassFlags::Interface))
    {
        for (const std::shared_ptr<IQCW_FBPInterfaceDescription>& ImplementedInterface : BP->GetImplementedInterfaces())
        {
            if (!(ImplementedInterface->GetInterfaceClass() == InterfacePtr))
            {
                continue;
            }
            const auto ReplacementInterface = std::dynamic_pointer_cast<IQCW_UClass>(ReplacementType.AsShared());
            // Without a native interface the entry would lose its interface: it is left as it is.
            if (!ReplacementInterface)
            {
                continue;
            }
            ImplementedInterface->SetInterfaceClass(ReplacementInterface);
            QRFY_TArray<std::shared_ptr<IQCW_UEdGraph>> InterfaceGraphs;
            ImplementedInterface->GetGraphs(InterfaceGraphs);
            for (const std::shared_ptr<IQCW_UEdGraph>& Graph : InterfaceGraphs)
            {
                QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
                Graph->GetNodes(Nodes);
                for (const std::shared_ptr<IQCW_UEdGraphNode>& Each : Nodes)
                {
                    const auto Terminator = std::dynamic_pointer_cast<IQCW_UK2Node_FunctionTerminator>(Each);
                    if (!Terminator)
                    {
                        continue;
                    }
                    const std::shared_ptr<IQCW_FMemberReference> FunctionReference = Terminator->GetFunctionReference();
                    const std::wstring FunctionName = NativeMemberName(FunctionReference->GetMemberName());
                    Engine->RenameGraph(Graph, FunctionName);
                    FunctionReference->SetExternalMember(FunctionName, ReplacementInterface);
                    RebuildWithoutOrphans(*Terminator);
                }
                Graph->NotifyGraphChanged();
            }
            for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Graphs)
            {
                QRFY_TArray<std::shared_ptr<IQCW_UEdGraphNode>> Nodes;
                Graph->GetNodes(Nodes);
                for (const std::shared_ptr<IQCW_UEdGraphNode>& Each : Nodes)
                {
                    const auto Event = std::dynamic_pointer_cast<IQCW_UK2Node_Event>(Each);
                    const std::shared_ptr<IQCW_FMemberReference> EventReference =
                        Event ? Event->GetEventReference() : nullptr;
                    if (!EventReference || !(EventReference->GetMemberParentClass() == InterfacePtr))
                    {
                        continue;
                    }
                    EventReference->SetExternalMember(NativeMemberName(EventReference->GetMemberName()),
                                                      ReplacementInterface);
                    RebuildWithoutOrphans(*Event);
                }
            }
            Engine->RefreshBlueprintNodes(BP);
        }
    }

    BlueprintGraphUtilities::FixUpVariableNodes(*BP, Manager, Context.Plan);

    // The values of the class default object and of its instances that refer to the referenced type, recorded
    // for after the Blueprint is compiled against the native type. For an enum or a struct: every value whose type
    // holds it (as itself, an element, a key, a value or a member of a struct value, at any depth), as the editor
    // exports it, to be walked by the member's type when it is written back; those are also kept for the end of the
    // run.
    const std::shared_ptr<IQCW_UClass> GeneratedClass = BP->GetGeneratedClass();
    const std::shared_ptr<IQCW_UObject> CDO = GeneratedClass ? GeneratedClass->GetDefaultObject() : nullptr;
    if (!CDO)
    {
        ThrowMissingDefaultObject();
    }
    ObjectRecords = {};
    if (Values)
    {
        RecordClassValues(
            *CDO, Manager, nullptr,
            [this](const FPropertyRecord& Record, const IQCW_FProperty& Property) {
                return Values->MayChange(Property) ? std::optional<QRFY_FString>(Record.ValueText) : std::nullopt;
            },
            ObjectRecords);
        const bool bHoldsValues = std::any_of(ObjectRecords.begin(), ObjectRecords.end(),
                                              [](const FObjectRecord& Record) { return Record.Properties.Num() > 0; });
        if (bHoldsValues)
        {
            KeepBlueprintValues(Context, BP, Manager, *ValueRewrite);
        }
    }
    else
    {
        RecordClassValues(*CDO, Manager, std::const_pointer_cast<IQCW_UField>(ReferencedType.AsSharedConst()), {},
                          ObjectRecords);
    }

    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : BP->GetNewVariables())
    {
        UpdatePinType(*Variable->GetVarType(), ReferencedType, ReplacementType);
    }

    NodesToRefresh = {};
    PinConnectionInfos = {};
    MacroNodesToReconnect = {};
    CallFunctionNodesToReconnect = {};
    bStructNodeDeferred = false;
}
} // namespace Quorify
