// The members of the run's converted Blueprints by family: one index, made once, answers where a value goes.

#include "ValuePass/FamilyMembers.h"

#include "Contexts/BlueprintConversionContext.h"
#include "Contexts/ConversionContextManager.h"
#include "Host/QCW_All.h"

#include <functional>
#include <utility>

namespace Quorify
{
std::size_t FFamilyMembers::FKeyHash::operator()(const FKey& Key) const
{
    // The name's text is hashed rather than the pointer, so a key pointing at the asked-about
    // string finds an entry keyed by a context's own string; the root is folded in so that one
    // name in two trees lands in separate buckets.
    return std::hash<QRFY_FString>()(*Key.Name) ^ (static_cast<std::size_t>(Key.Root) * 0x9E3779B97F4A7C15ull);
}

// Three passes: each context is hung under its nearest converted ancestor, each tree is walked to
// give every context an interval, and then the components are indexed by tree and name.
FFamilyMembers::FFamilyMembers(const ConversionContextManager& InManager) : Manager(InManager)
{
    // Each converted Blueprint under its nearest converted ancestor; the roots in the manager's order.
    std::unordered_map<const BlueprintConversionContext*, std::vector<const BlueprintConversionContext*>> Children;
    std::vector<const BlueprintConversionContext*> Roots;
    for (const auto& [Blueprint, Context] : Manager.BlueprintContexts)
    {
        const std::shared_ptr<IQCW_UClass> Generated = Blueprint ? Blueprint->GetGeneratedClass() : nullptr;
        // The walk starts at the super class, so a Blueprint is never its own parent; a Blueprint
        // without a generated class becomes a root.
        const BlueprintConversionContext* Parent = Generated ? NearestConverted(Generated->GetSuperClass()) : nullptr;
        (Parent != nullptr ? Children[Parent] : Roots).push_back(&Context);
    }
    // Each tree walked from its root with a work list: an interval per Blueprint, its descendants' inside it.
    int32_t Counter = 0;
    // Counter is not reset between roots, so intervals of different trees never overlap.
    for (std::size_t RootNumber = 0; RootNumber < Roots.size(); ++RootNumber)
    {
        std::vector<std::pair<const BlueprintConversionContext*, std::size_t>> Path{{Roots[RootNumber], 0}};
        // In is given on entry and Out on leaving, after all descendants: for a root A with child
        // B and grandchild C, A, B and C get In 0, 1 and 2, and all three get Out 3.
        Places[Roots[RootNumber]] = FPlace{Counter++, 0, static_cast<int32_t>(RootNumber)};
        while (!Path.empty())
        {
            auto& [Current, Next] = Path.back();
            const auto Found = Children.find(Current);
            if (Found == Children.end() || Next >= Found->second.size())
            {
                Places[Current].Out = Counter;
                Path.pop_back();
                continue;
            }
            // Next is advanced before emplace_back, since the push can invalidate the Current and
            // Next references.
            const BlueprintConversionContext* Child = Found->second[Next++];
            Places[Child] = FPlace{Counter++, 0, static_cast<int32_t>(RootNumber)};
            Path.emplace_back(Child, 0);
        }
    }
    for (const auto& [Context, Place] : Places)
    {
        for (const ComponentConversionContext& Component : Context->Components)
        {
            // The key points at the context's own OriginalName, so the contexts must not move
            // while this index is used.
            Components[FKey{Place.Root, &Component.OriginalName}].push_back(FDeclared{Context, &Component});
        }
    }
}

const BlueprintConversionContext* FFamilyMembers::ContextOfClass(const std::shared_ptr<IQCW_UClass>& Class) const
{
    // Class must be non-null here; ContextOf checks this for its callers.
    const auto Blueprint = std::dynamic_pointer_cast<IQCW_UBlueprint>(Class->GetClassGeneratedBy());
    return Blueprint ? Manager.GetContextForBlueprint(*Blueprint) : nullptr;
}

const BlueprintConversionContext* FFamilyMembers::NearestConverted(const std::shared_ptr<IQCW_UClass>& Class)
{
    // The classes passed on the way up take the answer too, so that a chain is walked once however many ask.
    std::vector<std::shared_ptr<const IQCW_UObject>> Passed;
    const BlueprintConversionContext* Found = nullptr;
    for (std::shared_ptr<IQCW_UClass> Current = Class; Current; Current = Current->GetSuperClass())
    {
        const std::shared_ptr<const IQCW_UObject> Key = Current;
        if (const auto Known = NearestByClass.find(Key); Known != NearestByClass.end())
        {
            Found = Known->second;
            break;
        }
        Passed.push_back(Key);
        // The class is pushed onto Passed before this test, so a converted class caches itself as
        // well.
        if ((Found = ContextOfClass(Current)) != nullptr)
        {
            break;
        }
    }
    for (const std::shared_ptr<const IQCW_UObject>& Each : Passed)
    {
        // A null answer is cached too, so a chain with no converted class is not walked again;
        // emplace keeps any earlier entry.
        NearestByClass.emplace(Each, Found);
    }
    return Found;
}

FFamilyMembers::FDeclared FFamilyMembers::Nearest(const FByName& Members, const BlueprintConversionContext* Context,
                                                  const QRFY_FString& Name) const
{
    const auto Place = Context != nullptr ? Places.find(Context) : Places.end();
    if (Place == Places.end())
    {
        // A context that is not in the index, or null, yields an empty FDeclared whose Owner and
        // Member are null.
        return {};
    }
    const auto Found = Members.find(FKey{Place->second.Root, &Name});
    if (Found == Members.end())
    {
        return {};
    }
    // Of the Blueprints of the tree that declare the name (as many as its branches that do), the deepest one above
    // the context.
    FDeclared Nearest;
    int32_t NearestIn = -1;
    for (const FDeclared& Declared : Found->second)
    {
        const FPlace& Owner = Places.at(Declared.Owner);
        // An owner is an ancestor of the context, or the context itself, when its interval holds
        // the context's In. The largest qualifying In is the deepest owner: if A (0..3) and B
        // (1..3) both declare a name and the context has In 2, B wins.
        if (Owner.In <= Place->second.In && Place->second.In < Owner.Out && Owner.In > NearestIn)
        {
            Nearest = Declared;
            NearestIn = Owner.In;
        }
    }
    return Nearest;
}

const BlueprintConversionContext* FFamilyMembers::ContextOf(const std::shared_ptr<IQCW_UClass>& Class) const
{
    return Class ? ContextOfClass(Class) : nullptr;
}

const FieldConversionContext* FFamilyMembers::VariableOf(const BlueprintConversionContext* Context,
                                                         const QRFY_FString& PropertyName)
{
    // Only this context's own variables are searched, by exact name, with no walk up to ancestors.
    return Context != nullptr ? Context->Variables.FindByPredicate([&](const FieldConversionContext& Variable) {
        return Variable.PropertyName == PropertyName;
    })
                              : nullptr;
}

const ComponentConversionContext* FFamilyMembers::ComponentOf(const BlueprintConversionContext* Context,
                                                              const QRFY_FString& ComponentName,
                                                              const BlueprintConversionContext** Owner) const
{
    const FDeclared Found = Nearest(Components, Context, ComponentName);
    if (Owner != nullptr)
    {
        *Owner = Found.Owner;
    }
    // Components stores only component contexts, so Member casts back; it is null when no
    // declaration was found.
    return static_cast<const ComponentConversionContext*>(Found.Member);
}
} // namespace Quorify
