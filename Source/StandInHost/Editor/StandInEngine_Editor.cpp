// The engine services of graph editing: object validity, the editor's string distance, name redirects and the
// child Blueprints of a Blueprint.

#include "StandInHost/Editor/EditorState.h"
#include "StandInHost/Objects/Blueprints.h"
#include "StandInHost/Objects/Graphs.h"
#include "StandInHost/Objects/Object.h"
#include "StandInHost/Objects/Types.h"
#include "StandInHost/Objects/Wrapping.h"
#include "StandInHost/Scenario.h"
#include "StandInHost/StandInEngine.h"

#include "Host/QCW_Objects.h"
#include "QRFY_TArray.h"

#include <algorithm>
#include <vector>

namespace StandIn
{
// A null object is not valid. An object with no record counts as valid; any other object is valid
// unless flagged garbage, as the objects of an unloaded package are.
bool Engine::IsValid(std::shared_ptr<const Quorify::IQCW_UObject> Object)
{
    if (!Object)
    {
        return false;
    }
    const EngineObject* Record = RecordOf(*Object);
    return Record == nullptr || (Record->Flags & Quorify::ObjectFlags::Garbage) == 0;
}

// The number of single-character insertions, deletions and substitutions between the two texts.
int32_t Engine::GetStringDistance(const std::wstring& First, const std::wstring& Second)
{
    // Uses two rows of the edit-distance table. Previous starts as the distances from an empty
    // prefix of First, 0 to Second.size(). Each row takes the cheapest of deletion, insertion and
    // substitution. For example, "kitten" and "sitting" give 3, and an empty First gives
    // Second.size().
    std::vector<int32_t> Previous(Second.size() + 1);
    std::vector<int32_t> Current(Second.size() + 1);
    for (std::size_t Column = 0; Column <= Second.size(); ++Column)
    {
        Previous[Column] = static_cast<int32_t>(Column);
    }
    for (std::size_t Row = 1; Row <= First.size(); ++Row)
    {
        Current[0] = static_cast<int32_t>(Row);
        for (std::size_t Column = 1; Column <= Second.size(); ++Column)
        {
            const int32_t Substitution = Previous[Column - 1] + (First[Row - 1] == Second[Column - 1] ? 0 : 1);
            Current[Column] = std::min({Previous[Column] + 1, Current[Column - 1] + 1, Substitution});
        }
        std::swap(Previous, Current);
    }
    return Previous[Second.size()];
}

bool Engine::GetChildNodes(std::shared_ptr<Quorify::IQCW_UBlueprint> Blueprint,
                           Quorify::QRFY_TArray<std::shared_ptr<Quorify::IQCW_UBlueprint>>& OutChildren)
{
    // Returns false when there is no Blueprint, it has no generated class, or no scenario is
    // current.
    const auto* Parent = Blueprint ? TypedRecordOf<BlueprintRecord>(*Blueprint) : nullptr;
    const std::shared_ptr<ClassRecord> ParentClass = Parent ? Parent->GeneratedClass.lock() : nullptr;
    if (!ParentClass || Current == nullptr)
    {
        return false;
    }
    bool bFound = false;
    // Children are appended after anything already in OutChildren. The result is true only when at
    // least one child was added.
    for (const std::shared_ptr<EngineObject>& Record : Current->Queries.ChildBlueprints(Current->Objects, *ParentClass))
    {
        OutChildren.Add(WrapAs<Quorify::IQCW_UBlueprint>(Record));
        bFound = true;
    }
    return bFound;
}

// The second argument is ignored; only the name decides the redirect.
std::wstring Engine::GetRedirectedName(const std::wstring& Name, int32_t)
{
    return GraphEdit::RedirectedName(Name);
}
} // namespace StandIn
