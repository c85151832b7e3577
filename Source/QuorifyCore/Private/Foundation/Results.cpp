// A run's results: moving them, clearing them, and ordering the objects that messages name.

#include "Results.h"

#include "Host/QCW_Objects.h"

namespace Quorify
{
// Falls back to ordering by handle presence only when at least one side is empty. Two set handles
// are ordered by IsLessThan alone, so a sorted container holding these messages depends on
// IsLessThan being a strict weak order.
bool ObjectMessageLess::operator()(const ObjectMessage& Left, const ObjectMessage& Right) const
{
    if (Left.Object && Right.Object)
    {
        return Left.Object->IsLessThan(*Right.Object);
    }
    // An empty handle orders before every set one; two empty handles are equivalent.
    return !Left.Object && Right.Object;
}

// Code is copied, and the rest is moved member by member. Other.Clear() then empties Other's
// message and lists but leaves its Code as it was.
Results::Results(Results&& Other) noexcept
    : Code(Other.Code),
      Message(std::move(Other.Message)),
      IniReferences(std::move(Other.IniReferences)),
      ConvertedBlueprints(std::move(Other.ConvertedBlueprints)),
      UpdatedAssets(std::move(Other.UpdatedAssets)),
      ConvertedTypes(std::move(Other.ConvertedTypes)),
      UnreplacedTypes(std::move(Other.UnreplacedTypes)),
      Renames(std::move(Other.Renames))
{
    Other.Clear();
}

Results& Results::operator=(Results&& Other) noexcept
{
    // Without this guard, a self-move would move each member onto itself and then Clear would
    // empty this very object.
    if (this != &Other)
    {
        Code = Other.Code;
        Message = std::move(Other.Message);
        IniReferences = std::move(Other.IniReferences);
        ConvertedBlueprints = std::move(Other.ConvertedBlueprints);
        UpdatedAssets = std::move(Other.UpdatedAssets);
        ConvertedTypes = std::move(Other.ConvertedTypes);
        UnreplacedTypes = std::move(Other.UnreplacedTypes);
        Renames = std::move(Other.Renames);
        Other.Clear();
    }
    return *this;
}

// Empties only the converted blueprints, converted types and renames. Code, Message,
// IniReferences, UpdatedAssets and UnreplacedTypes are kept.
void Results::ClearLists()
{
    ConvertedBlueprints.clear();
    ConvertedTypes.clear();
    Renames.clear();
}

// Code is not reset here, so a cleared or moved-from Results still carries its last code.
void Results::Clear() noexcept
{
    Message.clear();
    IniReferences.clear();
    ConvertedBlueprints.clear();
    UpdatedAssets.clear();
    ConvertedTypes.clear();
    UnreplacedTypes.clear();
    Renames.clear();
}
} // namespace Quorify
