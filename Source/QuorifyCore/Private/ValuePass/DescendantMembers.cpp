// The member names of the converted Blueprints' descendants, indexed once per run by family.

#include "ValuePass/DescendantMembers.h"

#include "Foundation/CaseFold.h"
#include "Foundation/ModuleGlobals.h"
#include "Host/QCW_All.h"
#include "Host/QCW_CachedCast.h"
#include "RunState/ConvertedAssetPlan.h"

#include <set>
#include <utility>

namespace Quorify
{
namespace
{
// The names of the members the Blueprint's class declares itself: every property and function of its generated class,
// whatever declares it (a variable, a dispatcher, a component, a timeline, a function graph, a custom or
// component-bound event). A Blueprint without a generated class has only what it describes: its variables and
// function graphs.
std::vector<QRFY_FString> OwnMemberNames(IQCW_OstrelEngine* Engine, const IQCW_UBlueprint& Blueprint)
{
    std::vector<QRFY_FString> Names;
    if (const std::shared_ptr<IQCW_UClass> Class = Engine != nullptr ? Blueprint.GetGeneratedClass() : nullptr)
    {
        for (const std::shared_ptr<IQCW_FProperty>& Property : Engine->GetProperties(Class, 0))
        {
            Names.emplace_back(Property->GetName());
        }
        for (const std::shared_ptr<IQCW_UFunction>& Function : Engine->GetFunctions(Class, 0))
        {
            Names.emplace_back(Function->GetName());
        }
        return Names;
    }
    for (const std::shared_ptr<IQCW_FBPVariableDescription>& Variable : Blueprint.GetNewVariables())
    {
        Names.emplace_back(Variable->GetVarName());
    }
    for (const std::shared_ptr<IQCW_UEdGraph>& Graph : Blueprint.GetFunctionGraphs())
    {
        if (Graph)
        {
            Names.emplace_back(Graph->GetName());
        }
    }
    return Names;
}

std::wstring FamilyKey(int32_t Root, const std::wstring& Key)
{
    return std::to_wstring(Root) + L'/' + Key;
}
} // namespace

std::wstring FDescendantMembers::Key(const QRFY_FString& Name)
{
    QRFY_FString Compact = Name;
    Compact.RemoveWhitespace();
    return FoldedCase(Compact.GetData());
}

FDescendantMembers::FDescendantMembers(const ConvertedAssetPlan& InPlan) : Plan(InPlan)
{
    IQCW_OstrelEngine* Engine = GetHostEngine();
    // Every Blueprint below a converted one, each once.
    std::vector<int32_t> Converted;
    for (const FConvertedAsset& Each : Plan.AllConverted())
    {
        const int32_t Index =
            Each.Asset && IsA<IQCW_UBlueprint>(Each.Asset.get()) ? Plan.FindRelative(*Each.Asset) : -1;
        if (Index >= 0)
        {
            Converted.push_back(Index);
        }
    }
    std::set<int32_t> InFamily(Converted.begin(), Converted.end());
    std::vector<int32_t> Pending = Converted;
    while (!Pending.empty())
    {
        const int32_t Index = Pending.back();
        Pending.pop_back();
        for (const int32_t Child : Plan.Relative(Index).Children)
        {
            if (InFamily.insert(Child).second)
            {
                Pending.push_back(Child);
            }
        }
    }
    // Each family from its top (a converted Blueprint whose parent is no Blueprint of the families), with a work list:
    // an interval per Blueprint, its descendants' inside it.
    int32_t Counter = 0;
    int32_t Root = 0;
    for (const int32_t Top : Converted)
    {
        const auto Blueprint = CachedPointerCast<IQCW_UBlueprint>(Plan.Relative(Top).Asset);
        const std::shared_ptr<IQCW_UClass> Parent = Blueprint ? Blueprint->GetParentClass() : nullptr;
        const auto ParentBlueprint =
            Parent ? std::dynamic_pointer_cast<IQCW_UBlueprint>(Parent->GetClassGeneratedBy()) : nullptr;
        const int32_t ParentIndex = ParentBlueprint ? Plan.FindRelative(*ParentBlueprint) : -1;
        if (Places.contains(Top) || (ParentIndex >= 0 && InFamily.contains(ParentIndex)))
        {
            continue;
        }
        std::vector<std::pair<int32_t, std::size_t>> Path{{Top, 0}};
        // The top's own members are no descendant's: only those below it are listed.
        const auto Enter = [&](int32_t Index) {
            Places[Index] = FPlace{Counter, 0, Root};
            const auto Reached =
                Index != Top ? CachedPointerCast<IQCW_UBlueprint>(Plan.Relative(Index).Asset) : nullptr;
            if (Reached)
            {
                for (QRFY_FString& Name : OwnMemberNames(Engine, *Reached))
                {
                    Members[FamilyKey(Root, Key(Name))].push_back(FMember{Counter, std::move(Name)});
                }
            }
            ++Counter;
        };
        Enter(Top);
        while (!Path.empty())
        {
            auto& [Current, Next] = Path.back();
            const std::vector<int32_t>& Children = Plan.Relative(Current).Children;
            if (Next >= Children.size())
            {
                Places[Current].Out = Counter;
                Path.pop_back();
                continue;
            }
            const int32_t Child = Children[Next++];
            if (!Places.contains(Child))
            {
                Enter(Child);
                Path.emplace_back(Child, 0);
            }
        }
        ++Root;
    }
}

bool FDescendantMembers::Holds(const IQCW_UBlueprint& Blueprint, const QRFY_FString& Name,
                               const QRFY_FString& OwnName) const
{
    const int32_t Index = Plan.FindRelative(Blueprint);
    const auto Place = Index >= 0 ? Places.find(Index) : Places.end();
    if (Place == Places.end())
    {
        return false;
    }
    const auto Found = Members.find(FamilyKey(Place->second.Root, Key(Name)));
    if (Found == Members.end())
    {
        return false;
    }
    for (const FMember& Member : Found->second)
    {
        if (Member.In > Place->second.In && Member.In < Place->second.Out && Member.Name != OwnName)
        {
            return true;
        }
    }
    return false;
}
} // namespace Quorify
