// The run's plan of its converted assets and their relatives: lookups over what the walk recorded, the native types
// that replaced the assets, and the nearest converted ancestor that declares a member.

#include "RunState/ConvertedAssetPlan.h"

#include "Contexts/ConversionContextManager.h"
#include "Foundation/CachedCast.h"
#include "Host/QCW_All.h"
#include "RunState/QuorifiedTypeIndex.h"

#include <set>
#include <utility>

namespace Quorify
{
void ConvertedAssetPlan::Reset()
{
    ConvertedAssets.clear();
    ConvertedByAsset.clear();
    Relatives.clear();
    RelativeByAsset.clear();
    Recreated.clear();
    ConvertedByNativeClass.clear();
    NativeClassesGeneration = 0;
    NativeClassesManager = nullptr;
}

FConvertedAsset& ConvertedAssetPlan::AddConverted(std::shared_ptr<IQCW_UObject> Asset)
{
    if (FConvertedAsset* Known = FindConverted(*Asset))
    {
        return *Known;
    }
    ConvertedByAsset.emplace(Asset, ConvertedAssets.size());
    FConvertedAsset& Added = ConvertedAssets.emplace_back();
    Added.Asset = std::move(Asset);
    return Added;
}

FConvertedAsset& ConvertedAssetPlan::ConvertedOf(const IQCW_UObject& Asset)
{
    if (FConvertedAsset* Known = FindConverted(Asset))
    {
        return *Known;
    }
    return AddConverted(std::const_pointer_cast<IQCW_UObject>(Asset.AsSharedConst()));
}

FConvertedAsset* ConvertedAssetPlan::FindConverted(const IQCW_UObject& Asset)
{
    const auto Found = ConvertedByAsset.find(Asset.AsSharedConst());
    return Found == ConvertedByAsset.end() ? nullptr : &ConvertedAssets[Found->second];
}

const FConvertedAsset* ConvertedAssetPlan::FindConverted(const IQCW_UObject& Asset) const
{
    const auto Found = ConvertedByAsset.find(Asset.AsSharedConst());
    return Found == ConvertedByAsset.end() ? nullptr : &ConvertedAssets[Found->second];
}

int32_t ConvertedAssetPlan::FindRelative(const IQCW_UObject& Asset) const
{
    const auto Found = RelativeByAsset.find(Asset.AsSharedConst());
    return Found == RelativeByAsset.end() ? -1 : Found->second;
}

int32_t ConvertedAssetPlan::AddRelative(std::shared_ptr<IQCW_UObject> Asset)
{
    const auto [Found, bAdded] = RelativeByAsset.emplace(Asset, static_cast<int32_t>(Relatives.size()));
    if (bAdded)
    {
        Relatives.emplace_back().Asset = std::move(Asset);
    }
    return Found->second;
}

std::vector<std::shared_ptr<IQCW_UBlueprint>> ConvertedAssetPlan::DescendantsOf(int32_t Index) const
{
    return DescendantsOf(Index, FStopBelow());
}

std::vector<std::shared_ptr<IQCW_UBlueprint>> ConvertedAssetPlan::DescendantsOf(int32_t Index,
                                                                              const FStopBelow& StopBelow) const
{
    // The path from the Blueprint down, each level with the next child to go to: the chain of child Blueprints is as
    // long as the project makes it.
    // Each Blueprint once, however the editor answered: the set grows with the family, not with the project.
    std::vector<std::shared_ptr<IQCW_UBlueprint>> Descendants;
    std::set<int32_t> Seen{Index};
    std::vector<std::pair<int32_t, std::size_t>> Path{{Index, 0}};
    while (!Path.empty())
    {
        auto& [Current, Next] = Path.back();
        const std::vector<int32_t>& Children = Relative(Current).Children;
        if (Next >= Children.size())
        {
            Path.pop_back();
            continue;
        }
        const int32_t Child = Children[Next++];
        if (!Seen.insert(Child).second)
        {
            continue;
        }
        auto Blueprint = CachedPointerCast<IQCW_UBlueprint>(Relative(Child).Asset);
        const bool bStop = Blueprint && StopBelow && StopBelow(*Blueprint);
        if (Blueprint)
        {
            Descendants.push_back(std::move(Blueprint));
        }
        if (!bStop)
        {
            Path.emplace_back(Child, 0);
        }
    }
    return Descendants;
}

std::shared_ptr<IQCW_UObject> ConvertedAssetPlan::Current(const std::shared_ptr<IQCW_UObject>& Asset) const
{
    const auto Found = Asset ? Recreated.find(std::shared_ptr<const IQCW_UObject>(Asset)) : Recreated.end();
    return Found == Recreated.end() ? Asset : Found->second;
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::ReferencersOf(int32_t Index,
                                                                          const FStructRelative& StructRelative) const
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    std::set<std::shared_ptr<IQCW_UObject>> Listed;
    const auto Add = [&](const std::shared_ptr<IQCW_UObject>& Asset) {
        std::shared_ptr<IQCW_UObject> Now = Current(Asset);
        if (Now && Listed.insert(Now).second)
        {
            Found.Add(std::move(Now));
        }
    };
    for (const std::shared_ptr<IQCW_UObject>& Referencer : Relative(Index).Referencers)
    {
        Add(Referencer);
    }
    // A user-defined struct that uses the asset makes every asset that uses the struct a referencer too, through chains
    // of structs; each struct's referencers are added once, the asset's own package counting as added.
    std::set<int32_t> StructsAdded{Index};
    for (int64_t At = 0; At < Found.Num(); ++At)
    {
        const std::shared_ptr<IQCW_UObject> Referencer = Found[static_cast<int32_t>(At)];
        if (!IsA<IQCW_UUserDefinedStruct>(Referencer.get()))
        {
            continue;
        }
        const int32_t Struct = StructRelative ? StructRelative(Referencer) : FindRelative(*Referencer);
        if (Struct < 0 || !Relative(Struct).bListed || !StructsAdded.insert(Struct).second)
        {
            continue;
        }
        // Copied: Found grows while it is walked.
        const QRFY_TArray<std::shared_ptr<IQCW_UObject>> StructReferencers = Relative(Struct).Referencers;
        for (const std::shared_ptr<IQCW_UObject>& Each : StructReferencers)
        {
            Add(Each);
        }
    }
    // A descendant names the asset's members on itself, and the assets that refer to a descendant name them through
    // it.
    for (const std::shared_ptr<IQCW_UBlueprint>& Descendant : DescendantsOf(Index))
    {
        Add(Descendant);
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Relative(FindRelative(*Descendant)).Referencers)
        {
            Add(Referencer);
        }
    }
    return Found;
}

QRFY_TArray<std::shared_ptr<IQCW_UObject>> ConvertedAssetPlan::DataAssetsOf(int32_t Index) const
{
    QRFY_TArray<std::shared_ptr<IQCW_UObject>> Found;
    const auto Blueprint = CachedPointerCast<IQCW_UBlueprint>(Relative(Index).Asset);
    const std::shared_ptr<IQCW_UClass> Generated = Blueprint ? Blueprint->GetGeneratedClass() : nullptr;
    const std::shared_ptr<IQCW_UClass> Class = Generated ? Generated->GetAuthoritativeClass() : nullptr;
    if (!Class)
    {
        return Found;
    }
    std::set<std::shared_ptr<IQCW_UObject>> Listed;
    const auto AddFrom = [&](int32_t Member) {
        for (const std::shared_ptr<IQCW_UObject>& Referencer : Relative(Member).Referencers)
        {
            const auto DataAsset = CachedPointerCast<IQCW_UDataAsset>(Referencer);
            const std::shared_ptr<IQCW_UClass> DataAssetClass = DataAsset ? DataAsset->GetClass() : nullptr;
            if (DataAssetClass && DataAssetClass->IsChildOf(Class) && Listed.insert(Referencer).second)
            {
                Found.Add(Referencer);
            }
        }
    };
    AddFrom(Index);
    for (const std::shared_ptr<IQCW_UBlueprint>& Descendant : DescendantsOf(Index))
    {
        AddFrom(FindRelative(*Descendant));
    }
    return Found;
}

void ConvertedAssetPlan::NoteRecreated(const std::shared_ptr<IQCW_UObject>& Old, const std::shared_ptr<IQCW_UObject>& New)
{
    if (Old && New)
    {
        Recreated.insert_or_assign(Old, New);
    }
}

void ConvertedAssetPlan::ForgetNativeTypes()
{
    Types->Reset();
}

std::shared_ptr<IQCW_UField> ConvertedAssetPlan::NativeTypeOf(const ConversionContextManager& Manager,
                                                             const IQCW_UObject& Asset)
{
    FConvertedAsset& Converted = ConvertedOf(Asset);
    if (Converted.NativeTypeGeneration == Types->Generation())
    {
        return Converted.NativeType;
    }
    // The one lookup of a converted asset's native type: by the C++ name its context gives, among the host's types
    // of its kind.
    std::shared_ptr<IQCW_UField> Native;
    if (const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(&Asset))
    {
        if (const BlueprintConversionContext* Context = Manager.GetContextForBlueprint(*Blueprint))
        {
            Native = Types->Find<IQCW_UClass>(Context->TypeName.GetData());
        }
    }
    else if (const auto* Struct = dynamic_cast<const IQCW_UUserDefinedStruct*>(&Asset))
    {
        if (const StructConversionContext* Context = Manager.GetContextForStruct(*Struct))
        {
            Native = Types->Find<IQCW_UScriptStruct>(Context->TypeName);
        }
    }
    else if (const auto* Enum = dynamic_cast<const IQCW_UUserDefinedEnum*>(&Asset))
    {
        if (const EnumConversionContext* Context = Manager.GetContextForEnum(*Enum))
        {
            Native = Types->Find<IQCW_UEnum>(Context->TypeName);
        }
    }
    else if (const auto* Interface = dynamic_cast<const IQCW_UClass*>(&Asset))
    {
        if (const InterfaceConversionContext* Context = Manager.GetContextForInterface(*Interface))
        {
            Native = Types->Find<IQCW_UClass>(Context->TypeName);
        }
    }
    // Looked up again: the reference may have moved when the record was added.
    FConvertedAsset& Known = *FindConverted(Asset);
    Known.NativeType = std::move(Native);
    Known.NativeTypeGeneration = Types->Generation();
    return Known.NativeType;
}

const IQCW_UObject* ConvertedAssetPlan::ReplacedBy(const ConversionContextManager& Manager, const IQCW_UClass& Class)
{
    // Made again under a new generation of the type index, or for a manager that holds other Blueprints.
    if (NativeClassesGeneration != Types->Generation() || NativeClassesManager != &Manager ||
        NativeClassesIndexed != Manager.BlueprintContexts.size())
    {
        ConvertedByNativeClass.clear();
        for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
        {
            // A merged Blueprint moves into its parent class, which stands above it, not in its place.
            if (Context.IsRequorify)
            {
                continue;
            }
            if (const std::shared_ptr<IQCW_UField> Native = NativeTypeOf(Manager, *Blueprint))
            {
                ConvertedByNativeClass.emplace(Native, Blueprint);
            }
        }
        NativeClassesGeneration = Types->Generation();
        NativeClassesManager = &Manager;
        NativeClassesIndexed = Manager.BlueprintContexts.size();
    }
    const auto Found = ConvertedByNativeClass.find(Class.AsSharedConst());
    return Found == ConvertedByNativeClass.end() ? nullptr : Found->second.get();
}

const BlueprintConversionContext* ConvertedAssetPlan::DeclaringContext(
    const ConversionContextManager& Manager, std::shared_ptr<const IQCW_UClass> Class,
    const std::function<bool(const BlueprintConversionContext&)>& Declares)
{
    // The walk keeps nothing per class: the chain of classes is as long as the project makes it.
    while (Class)
    {
        const std::shared_ptr<IQCW_UObject> GeneratedBy = Class->GetClassGeneratedBy();
        const IQCW_UObject* Generator = GeneratedBy ? GeneratedBy.get()
                                        : Class->IsNative() ? ReplacedBy(Manager, *Class)
                                                            : nullptr;
        const auto* Blueprint = dynamic_cast<const IQCW_UBlueprint*>(Generator);
        const BlueprintConversionContext* Context = Blueprint ? Manager.GetContextForBlueprint(*Blueprint) : nullptr;
        if (Context != nullptr && Declares(*Context))
        {
            return Context;
        }
        Class = Class->GetSuperClass();
    }
    return nullptr;
}
} // namespace Quorify
