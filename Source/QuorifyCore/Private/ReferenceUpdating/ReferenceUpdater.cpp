// Re-pointing the references to one converted type: its referencers, also through structs, and config entries.

#include "ReferenceUpdating/ReferenceUpdater.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
#include "Utilities/FamilyWalk.h"
#include "Utilities/PinLinkTracker.h"

#include <utility>

namespace Quorify
{
namespace
{
// A class, a struct or an enum.
bool IsSupportedType(const IQCW_UField* Type)
{
    return IsA<IQCW_UClass>(Type) || IsA<IQCW_UStruct>(Type) || IsA<IQCW_UEnum>(Type);
}
} // namespace

ReferenceUpdater::ReferenceUpdater(QuorificationContext& InContext, const IQCW_UField* InReferencedType,
                                   IQCW_UField* InReplacementType, const ConversionContextManager* InManager,
                                   std::shared_ptr<PinLinkTracker> InTracker)
    : Context(&InContext), ReferencedType(InReferencedType), ReplacementType(InReplacementType), Manager(InManager),
      Tracker(std::move(InTracker))
{
    if (ReferencedType == ReplacementType)
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Referenced type/replacement type mismatch");
    }
    if (!IsSupportedType(ReferencedType))
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Referenced type is unsupported type");
    }
    if (!IsSupportedType(ReplacementType))
    {
        ReportAndThrow<ReferenceUpdaterException>(L"%s", L"Replacement type is unsupported type");
    }
    // What refers to the type, as the run's walk listed it before anything changed: a Blueprint's class is listed as
    // its Blueprint, with its descendants and what refers to them.
    const auto* Class = dynamic_cast<const IQCW_UClass*>(ReferencedType);
    std::shared_ptr<IQCW_UObject> Asset = Class ? Class->GetClassGeneratedBy() : nullptr;
    if (!std::dynamic_pointer_cast<IQCW_UBlueprint>(Asset))
    {
        Asset = std::const_pointer_cast<IQCW_UObject>(static_cast<const IQCW_UObject*>(ReferencedType)->AsSharedConst());
    }
    Referencers = FamilyWalk::ReferencersOf(*Context, Asset);
}

ReferenceUpdater::~ReferenceUpdater() = default;

void ReferenceUpdater::UpdateReferences(std::set<ObjectMessage, ObjectMessageLess>& ModifiedPackages,
                                        std::set<std::wstring>& UnreplacedTypes)
{
    IQCW_OstrelEngine& Engine = *Context->Engine;
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Referencers)
    {
        // The host may list an asset it could not load as an empty handle: there is nothing to update in it.
        if (!Referencer)
        {
            continue;
        }
        // Noted before anything of it changes: an update that throws half-way leaves it changed all the same. A
        // Blueprint's update retypes its members, which changes the objects of its class and its descendants' with it.
        FamilyWalk::NoteBeforeChange(*Context, Referencer);
        UpdateReferencesInAsset(*Context, *Referencer, *ReferencedType, *ReplacementType, *Manager, *Tracker,
                                UnreplacedTypes);
        // A level's script Blueprint, updated through its world, is compiled with the others.
        if (std::shared_ptr<IQCW_UBlueprint> Blueprint = BlueprintUtilities::BlueprintOfReferencer(Referencer))
        {
            UpdatedBlueprints.insert(std::move(Blueprint));
        }
        if (Engine.IsValid(Referencer->AsShared()))
        {
            Referencer->MarkPackageDirty();
            ModifiedPackages.insert(ObjectMessage(Referencer->GetPackage()));
        }
    }
}

QRFY_TArray<IniReference> ReferenceUpdater::GetIniReferences() const
{
    IQCW_OstrelEngine& Engine = *Context->Engine;
    const std::wstring ReferencedPath = ReferencedType->GetPathName();
    QRFY_TArray<IniReference> Found;
    for (const ConfigSoftProperties::FEntry& Entry : Context->ConfigProperties.Get(Engine))
    {
        std::wstring ExportText;
        Entry.Property->ExportText_InContainer(ExportText, Entry.Class->GetDefaultObject(), 0);
        if (ExportText == ReferencedPath)
        {
            IniReference& Reference = Found.AddDefaulted_GetRef();
            Reference.IniName =
                Engine.TryGetSoftObjectPath(Entry.ConfigName) ? L"Default" + Entry.ConfigName : Entry.ConfigName;
            Reference.ClassPath = Entry.Class->GetPathName();
            Reference.PropertyName = Entry.Property->GetName();
        }
    }
    return Found;
}
} // namespace Quorify
