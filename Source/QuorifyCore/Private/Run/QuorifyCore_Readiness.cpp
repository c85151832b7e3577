// The run's first stage: every node of the tree is checked again, and a tree with a node that cannot be converted is
// not converted at all.
#include "Run/QuorifyCoreImpl.h"

#include "Dependencies/DependencyTreeWalk.h"
#include "Dependencies/TypeNameIndex.h"
#include "DependencyNode.h"
#include "Foundation/MessageLists.h"
#include "Foundation/ModuleUtilities.h"
#include "Host/QCW_Objects.h"

#include <string>
#include <vector>

namespace Quorify
{
namespace
{
// The first line of a node's message; the node itself keeps the others (one per member that stops it, say).
std::wstring FirstReasonOf(const std::wstring& Message)
{
    const std::size_t LineEnd = Message.find(L'\n');
    return LineEnd == std::wstring::npos ? Message : Message.substr(0, LineEnd) + L" (its node says more)";
}
} // namespace

bool QuorifyCore::CheckNodesAreReady(Results& R)
{
    const ModuleUtilities::ListingScope Listings;
    std::vector<std::wstring> Refused;
    const auto Check = [&](DependencyNode& Node) {
        // A function library is not converted; a node in Warning was confirmed by the user.
        if (Node.ShouldConvert() && Node.UpdateReadyState() == NodeErrorStatus::Error)
        {
            const FConversionSettings& Settings = Node.ConversionSettings;
            const std::wstring Name = !Node.Name.empty() ? Node.Name
                                      : Node.Object     ? Node.Object->GetName()
                                                        : Settings.TypePrefix + Settings.TypeName;
            Refused.push_back(Name + L": " + FirstReasonOf(Settings.StatusMessage));
        }
    };
    if (CurrentDependencies.Root)
    {
        // The host may have renamed any node since it last asked: the tree's index of type names reads them all.
        DependencyTypeNames::Refresh(*CurrentDependencies.Root);
        ForEachDistinctNodeChildrenFirst(*CurrentDependencies.Root, Check);
    }
    if (Refused.empty())
    {
        return true;
    }
    R.Code = 2;
    // A few of them with why, then how many more: each node says why it is not ready, whatever the tree holds.
    R.Message = L"Quorification canceled, these assets cannot be converted as they are set up:\n" +
                MessageLists::FewThenCount(Refused, L"\n", MessageLists::FewItems, L"\n");
    if (Refused.size() > MessageLists::FewItems)
    {
        R.Message += L", each with why on its node in the Quorify Graph.";
    }
    return false;
}
} // namespace Quorify
