// Re-pointing the references to one converted type: its referencers, also through structs, and config entries.

#include "ReferenceUpdating/ReferenceUpdater.h"

#include "Foundation/ReportAndThrow.h"
#include "Host/IQCW_OstrelEngine.h"
#include "Host/QCW_All.h"
#include "RunState/QuorificationContext.h"
#include "Utilities/BlueprintUtilities.h"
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
    if (const std::shared_ptr<IQCW_UPackage> Package = ReferencedType->GetPackage())
    {
        CollectReferencers(Package->GetPathName(), Referencers);
    }
    CollectDescendantReferencers();
}

void ReferenceUpdater::CollectDescendantReferencers()
{
    // The descendants of a converted Blueprint name its members on themselves, with no reference to its class, and
    // the assets that refer to a descendant name its members through it (a spawn of the child class, a delegate of a
    // child object): they are referencers too.
    const auto* Class = dynamic_cast<const IQCW_UClass*>(ReferencedType);
    const auto Blueprint =
        Class ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy()) : nullptr;
    if (!Blueprint)
    {
        return;
    }
    IQCW_OstrelEngine& Engine = *Context->Engine;
    BlueprintUtilities::ForEachDescendant(Blueprint, [&](const std::shared_ptr<IQCW_UBlueprint>& Descendant) {
        Referencers.AddUnique(Descendant);
        const std::shared_ptr<IQCW_UPackage> Package = Descendant->GetPackage();
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> DescendantReferencers;
        if (Package)
        {
            BlueprintUtilities::GetLoadedReferencers(Engine, Package->GetPathName(), DescendantReferencers);
        }
        for (const std::shared_ptr<IQCW_UObject>& Referencer : DescendantReferencers)
        {
            Referencers.AddUnique(Referencer);
        }
    });
}

ReferenceUpdater::~ReferenceUpdater() = default;

void ReferenceUpdater::CollectReferencers(const std::wstring& PackagePath,
                                          QRFY_TArray<std::shared_ptr<IQCW_UObject>>& OutReferencers)
{
    IQCW_OstrelEngine& Engine = *Context->Engine;
    // Each referencer is in memory before it is updated: one the editor has not loaded would read what it saved
    // against the replaced type when it is next loaded.
    BlueprintUtilities::GetLoadedReferencers(Engine, PackagePath, OutReferencers);
    std::set<std::wstring> VisitedPackages{PackagePath};
    // A struct that uses the type makes every asset that uses the struct a referencer too. The array grows while it
    // is walked, so chains of structs are followed; each package is asked once, so cycles end.
    for (int64_t Index = 0; Index < OutReferencers.Num(); ++Index)
    {
        const auto Struct =
            std::dynamic_pointer_cast<IQCW_UUserDefinedStruct>(OutReferencers[static_cast<int32_t>(Index)]);
        const std::shared_ptr<IQCW_UPackage> StructPackage = Struct ? Struct->GetPackage() : nullptr;
        if (!StructPackage)
        {
            continue;
        }
        const std::wstring StructPackagePath = StructPackage->GetPathName();
        if (!VisitedPackages.insert(StructPackagePath).second)
        {
            continue;
        }
        QRFY_TArray<std::shared_ptr<IQCW_UObject>> StructReferencers;
        BlueprintUtilities::GetLoadedReferencers(Engine, StructPackagePath, StructReferencers);
        for (const std::shared_ptr<IQCW_UObject>& Referencer : StructReferencers)
        {
            OutReferencers.AddUnique(Referencer);
        }
    }
}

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
        // Noted before anything of it changes: an update that throws half-way leaves it changed all the same.
        Context->NoteEditorChange(Referencer);
        // A Blueprint's update retypes its members, which changes the objects of its class with it: the levels that
        // place them are loaded and noted first, and its descendants and data assets noted.
        if (const auto ReferencingBlueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Referencer))
        {
            BlueprintUtilities::PrepareClassChange(*Context, ReferencingBlueprint);
        }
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
