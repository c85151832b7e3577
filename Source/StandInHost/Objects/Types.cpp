/*
 * Record-side logic for structs, classes and functions: name lookups that walk the Super chain
 * nearest-first, per-class cached chain data and property lists, lazy default objects and the
 * choice of wrapper type. The indexed lookups and cached flags are checked against plain walks and
 * throw std::logic_error on any disagreement, whenever no scenario is current or the scenario asks
 * for the check. A global layout generation, bumped by SetSuper and NoteClassLayoutChanged, marks
 * every class's cached chain and property list stale at once. Class predicates such as
 * DerivesFromActorRoot read the cached chain.
 */
#include "StandInHost/Objects/Types.h"

#include "StandInHost/Objects/Components.h"
#include "StandInHost/Objects/ConstructionScripts.h"
#include "StandInHost/Objects/Properties.h"
#include "StandInHost/Objects/Widgets.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_CachedCast.h"
#include "QRFY_FString.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <stdexcept>

namespace StandIn
{
namespace
{
bool CheckMembersAgainstWalk()
{
    const Scenario* Current = Engine::Get().CurrentScenario();
    // With no current scenario the checks are on by default.
    return Current == nullptr || Current->Members.bCheckAgainstWalk;
}
} // namespace

const wchar_t* StructRecord::EffectivePrefix() const
{
    // The prefix is inherited from the nearest struct in the chain that sets one; DefaultPrefix is
    // used only when none does.
    for (const StructRecord* Current = this; Current; Current = Current->Super.get())
    {
        if (!Current->PrefixCPP.empty())
        {
            return Current->PrefixCPP.c_str();
        }
    }
    return DefaultPrefix();
}

std::shared_ptr<PropertyRecord> StructRecord::FindProperty(const std::wstring& PropertyName) const
{
    // The name folded and hashed once for the whole chain.
    const FFoldedMemberName Folded(PropertyName);
    std::shared_ptr<PropertyRecord> Found;
    // The search stops at the first struct that has a match, so a subclass member hides a super
    // member of the same name.
    for (const StructRecord* Current = this; Current && !Found; Current = Current->Super.get())
    {
        Found = Current->Properties.FirstNamed(Folded);
    }
    // The walk is run after every indexed lookup and must return the same record, including null,
    // or this throws.
    if (CheckMembersAgainstWalk() && Found != FindPropertyByWalk(PropertyName))
    {
        throw std::logic_error("the index of members by name answers otherwise than the walk: " +
                               std::string(PropertyName.begin(), PropertyName.end()));
    }
    return Found;
}

std::shared_ptr<PropertyRecord> StructRecord::FindPropertyByWalk(const std::wstring& PropertyName) const
{
    // The nearest struct is searched first, and its members are searched in declaration order.
    for (const StructRecord* Current = this; Current; Current = Current->Super.get())
    {
        for (const std::shared_ptr<PropertyRecord>& Property : Current->Properties)
        {
            if (Property && NamesEqual(Property->Name, PropertyName))
            {
                return Property;
            }
        }
    }
    return nullptr;
}

namespace
{
// Only this flag passes from a super class down to its subclasses.
constexpr uint32_t InheritedClassFlags = Quorify::ClassFlags::DefaultToInstanced;
} // namespace

uint32_t ClassRecord::EffectiveClassFlags() const
{
    // Own flags, Native when bNative is set, and flags passed down the chain are combined. For
    // example, a class without DefaultToInstanced whose super has it still reports
    // DefaultToInstanced.
    const uint32_t Flags = ClassFlags | (bNative ? Quorify::ClassFlags::Native : 0u) | Chain().PassedOnFlags;
    if (CheckMembersAgainstWalk() && Flags != EffectiveClassFlagsByWalk())
    {
        throw std::logic_error("the class flags a class keeps from its chain differ from the walk's: " +
                               std::string(Name.begin(), Name.end()));
    }
    return Flags;
}

uint32_t ClassRecord::EffectiveClassFlagsByWalk() const
{
    uint32_t Flags = ClassFlags | (bNative ? Quorify::ClassFlags::Native : 0u);
    // The walk passes through non-class structs but takes flags only from classes, to match the
    // cached chain.
    for (const StructRecord* Current = Super.get(); Current; Current = Current->Super.get())
    {
        if (const auto* AsClass = dynamic_cast<const ClassRecord*>(Current))
        {
            Flags |= AsClass->ClassFlags & InheritedClassFlags;
        }
    }
    return Flags;
}

std::shared_ptr<EngineObject> ClassRecord::DefaultObject() const
{
    // A class marked with bNoDefaultObject never gets one.
    if (bNoDefaultObject)
    {
        return nullptr;
    }
    if (!DefaultObjectRecord)
    {
        // The default object is made once, on first request, in the class's Outer; for a class
        // named "MyActor" it is named "Default__MyActor".
        DefaultObjectRecord = MakeRecord<ClassDefaultObjectRecord>(L"Default__" + Name, Outer);
        DefaultObjectRecord->Flags = Quorify::ObjectFlags::ClassDefaultObject;
    }
    return DefaultObjectRecord;
}

bool ClassRecord::IsChildOf(const EngineObject& Other) const
{
    for (const StructRecord* Current = this; Current; Current = Current->Super.get())
    {
        // Ids are compared starting from the class itself, so a class counts as a child of itself.
        if (Current->Id == Other.Id)
        {
            return true;
        }
    }
    return false;
}

namespace
{
// Starts at 1: a class's chain record starts at 0, made on first request.
uint64_t GClassLayoutGeneration = 1;

const ClassRecord* NearestSuperClass(const StructRecord& Struct)
{
    // Non-class structs in the chain are skipped on the way to the nearest class.
    for (const StructRecord* Current = Struct.Super.get(); Current; Current = Current->Super.get())
    {
        if (const auto* AsClass = Quorify::CachedCast<const ClassRecord>(Current))
        {
            return AsClass;
        }
    }
    return nullptr;
}
} // namespace

void NoteClassLayoutChanged()
{
    // One increment marks every class's chain and property caches stale together; they are rebuilt
    // lazily.
    ++GClassLayoutGeneration;
}

void StructRecord::SetSuper(std::shared_ptr<StructRecord> NewSuper)
{
    Super = std::move(NewSuper);
    // Changing a super may change any subclass's chain, so every cache is invalidated.
    NoteClassLayoutChanged();
}

const ClassRecord::FChain& ClassRecord::Chain() const
{
    if (ChainRecord.Generation == GClassLayoutGeneration)
    {
        return ChainRecord;
    }
    // The classes up to the nearest one whose record is current, made again from the top down: a chain is as long as
    // the project makes it, so no recursion.
    std::vector<const ClassRecord*> Stale;
    // This class and the classes above it are collected up to the first one whose record is
    // current, or up to the root.
    for (const ClassRecord* Current = this; Current && Current->ChainRecord.Generation != GClassLayoutGeneration;
         Current = NearestSuperClass(*Current))
    {
        Stale.push_back(Current);
    }
    // Records are rebuilt from the top down, so each class copies a super record that is already
    // current.
    for (auto Class = Stale.rbegin(); Class != Stale.rend(); ++Class)
    {
        const ClassRecord* Super = NearestSuperClass(**Class);
        // A class with no super class starts from an empty chain.
        FChain Made = Super != nullptr ? Super->ChainRecord : FChain();
        Made.bInterface |= (*Class)->bInterfaceRoot;
        Made.bComponent |= (*Class)->bComponentRoot;
        Made.bActor |= (*Class)->bActorRoot;
        Made.bWidget |= (*Class)->bWidgetRoot;
        Made.PassedOnFlags |= (*Class)->ClassFlags & InheritedClassFlags;
        // A class that adds no subobjects shares its super's list; a new list is made only to
        // append. For example, a super list [A] and own [B] give a new list [A, B].
        if (!(*Class)->DefaultSubobjects.empty() || !Made.DefaultSubobjects)
        {
            auto Subobjects = Made.DefaultSubobjects ? std::make_shared<std::vector<std::weak_ptr<EngineObject>>>(
                                                           *Made.DefaultSubobjects)
                                                     : std::make_shared<std::vector<std::weak_ptr<EngineObject>>>();
            Subobjects->insert(Subobjects->end(), (*Class)->DefaultSubobjects.begin(),
                               (*Class)->DefaultSubobjects.end());
            Made.DefaultSubobjects = std::move(Subobjects);
        }
        // Stamping the record with the generation makes the next call take the fast path.
        Made.Generation = GClassLayoutGeneration;
        (*Class)->ChainRecord = std::move(Made);
    }
    return ChainRecord;
}

const std::vector<std::pair<uint64_t, const PropertyRecord*>>& ClassRecord::ChainProperties() const
{
    FChainProperties& Made = ChainPropertiesRecord;
    // The cache is keyed by both the layout generation and the member-list change count, so adding
    // or removing a property also rebuilds it.
    const uint64_t Changes = MemberList<std::shared_ptr<PropertyRecord>>::Changes();
    if (Made.Layout == GClassLayoutGeneration && Made.Changes == Changes)
    {
        return Made.ById;
    }
    Made.ById.clear();
    for (const StructRecord* Type = this; Type != nullptr; Type = Type->Super.get())
    {
        for (const std::shared_ptr<PropertyRecord>& Member : Type->Properties)
        {
            if (Member)
            {
                Made.ById.emplace_back(Member->Id, Member.get());
            }
        }
    }
    // Sorted by id, each id once: an id is one record's.
    std::sort(Made.ById.begin(), Made.ById.end(),
              [](const auto& Left, const auto& Right) { return Left.first < Right.first; });
    // After sorting, std::unique keeps one entry for each id.
    Made.ById.erase(std::unique(Made.ById.begin(), Made.ById.end(),
                                [](const auto& Left, const auto& Right) { return Left.first == Right.first; }),
                    Made.ById.end());
    Made.Layout = GClassLayoutGeneration;
    Made.Changes = Changes;
    return Made.ById;
}

bool ClassRecord::DerivesFromInterfaceRoot() const
{
    // Each DerivesFrom predicate is true when this class or any class above it is marked as that
    // root.
    return Chain().bInterface;
}

bool ClassRecord::DerivesFromComponentRoot() const
{
    return Chain().bComponent;
}

bool ClassRecord::DerivesFromActorRoot() const
{
    return Chain().bActor;
}

bool ClassRecord::DerivesFromWidgetRoot() const
{
    return Chain().bWidget;
}

template <typename OwnLookup>
std::shared_ptr<FunctionRecord> ClassRecord::FindFunctionBy(const std::wstring& FunctionName, bool IncludeSuper,
                                                            const OwnLookup& Own) const
{
    // Only classes are searched: the walk stops at the first non-class struct in the chain.
    for (const StructRecord* Current = this; Current; Current = Current->Super.get())
    {
        const auto* AsClass = Quorify::CachedCast<const ClassRecord>(Current);
        if (AsClass == nullptr)
        {
            break;
        }
        if (std::shared_ptr<FunctionRecord> Found = Own(*AsClass))
        {
            return Found;
        }
        // Without IncludeSuper, only this class's own functions are searched, not its interfaces.
        if (!IncludeSuper)
        {
            break;
        }
        // As the engine's lookup: the class's own interfaces (with theirs) before its super class.
        for (const std::weak_ptr<ClassRecord>& Interface : AsClass->Interfaces)
        {
            const std::shared_ptr<ClassRecord> Locked = Interface.lock();
            if (std::shared_ptr<FunctionRecord> Found =
                    Locked ? Locked->FindFunctionBy(FunctionName, true, Own) : nullptr)
            {
                return Found;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<FunctionRecord> ClassRecord::FindFunction(const std::wstring& FunctionName, bool IncludeSuper) const
{
    // The name is folded once and reused for every class searched, including interfaces.
    const FFoldedMemberName Folded(FunctionName);
    std::shared_ptr<FunctionRecord> Found = FindFunctionBy(
        FunctionName, IncludeSuper, [&](const ClassRecord& Class) { return Class.Functions.FirstNamed(Folded); });
    // The indexed answer must equal the plain walk's answer, or this throws.
    if (CheckMembersAgainstWalk() && Found != FindFunctionByWalk(FunctionName, IncludeSuper))
    {
        throw std::logic_error("the index of functions by name answers otherwise than the walk: " +
                               std::string(FunctionName.begin(), FunctionName.end()));
    }
    return Found;
}

std::shared_ptr<FunctionRecord> ClassRecord::FindFunctionByWalk(const std::wstring& FunctionName,
                                                                bool IncludeSuper) const
{
    return FindFunctionBy(FunctionName, IncludeSuper, [&](const ClassRecord& Class) -> std::shared_ptr<FunctionRecord> {
        // The nearest class is searched first, and its live functions in declaration order.
        for (const std::weak_ptr<FunctionRecord>& Function : Class.Functions)
        {
            std::shared_ptr<FunctionRecord> Locked = Function.lock();
            if (Locked && NamesEqual(Locked->Name, FunctionName))
            {
                return Locked;
            }
        }
        return nullptr;
    });
}

std::shared_ptr<Quorify::IQCW_UObject> ClassRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    // The widget flag is checked first, so a class with both flags gets the widget wrapper.
    if (bWidgetBlueprintGenerated)
    {
        return std::make_shared<WidgetBlueprintGeneratedClass>(Self);
    }
    if (bBlueprintGenerated)
    {
        return std::make_shared<BlueprintGeneratedClass>(Self);
    }
    return std::make_shared<Class>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> FunctionRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    return std::make_shared<Function>(Self);
}

std::shared_ptr<Quorify::IQCW_UObject> ScriptStructRecord::MakeWrapper(const std::shared_ptr<EngineObject>& Self) const
{
    // A user-defined struct gets the wrapper that exposes its editor data.
    if (bUserDefined)
    {
        return std::make_shared<UserDefinedStruct>(Self);
    }
    return std::make_shared<ScriptStruct>(Self);
}

void AppendFunctionNames(const ClassRecord& Class, Quorify::QRFY_TArray<Quorify::QRFY_FString>& OutNames)
{
    // Only this class's own live functions are appended, not its supers'; OutNames is not cleared
    // first.
    for (const std::weak_ptr<FunctionRecord>& Function : Class.Functions)
    {
        if (const std::shared_ptr<FunctionRecord> Locked = Function.lock())
        {
            OutNames.Add(Quorify::QRFY_FString(Locked->Name));
        }
    }
}

std::shared_ptr<Quorify::IQCW_USimpleConstructionScript> BlueprintGeneratedClass::GetSimpleConstructionScript() const
{
    return WrapAs<Quorify::IQCW_USimpleConstructionScript>(ClassData().ConstructionScript);
}

bool Function::HasAllFunctionFlags(Quorify::EFunctionFlags Flags) const
{
    const auto Mask = static_cast<uint32_t>(Flags);
    // Every bit in Flags must be set; an empty mask gives true.
    return (RecordAs<FunctionRecord>().FunctionFlags & Mask) == Mask;
}

bool Function::HasAnyFunctionFlags(Quorify::EFunctionFlags Flags) const
{
    // At least one bit must match, so an empty mask gives false.
    return (RecordAs<FunctionRecord>().FunctionFlags & static_cast<uint32_t>(Flags)) != 0;
}
} // namespace StandIn
