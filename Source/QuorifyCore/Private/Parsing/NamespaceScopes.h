#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorify
{
// What each brace depth is: whether every brace that encloses it opens a namespace or a linkage block (only there is a
// definition at namespace scope), and the name of the namespace it opens. Depths are those of a BranchAwareDepth,
// which a conditional region may set back to a depth seen before; the entries then answer as that depth was last
// entered.
class NamespaceScopes
{
public:
    bool IsNamespaceScope(int64_t Depth) const
    {
        if (Depth <= 0)
        {
            return true;
        }
        const std::size_t Index = static_cast<std::size_t>(Depth);
        return Index < Scopes.size() && Scopes[Index].bNamespaceOnly;
    }

    // A "{" opened at Depth (before counting it); bOpensScope for a namespace's or a linkage block's, bNamespace for a
    // namespace's, named Name ("A::B" for a nested one, empty when unnamed).
    void Open(int64_t Depth, bool bOpensScope, bool bNamespace, const std::wstring& Name)
    {
        const std::size_t Inner = static_cast<std::size_t>(Depth < 0 ? 0 : Depth) + 1;
        if (Inner >= Scopes.size())
        {
            Scopes.resize(Inner + 1);
        }
        Scopes[Inner] = FScope{IsNamespaceScope(Depth) && bOpensScope, bOpensScope && bNamespace, Name};
    }

    // The namespaces that enclose Depth, outermost first.
    std::vector<std::wstring> NamespacesAround(int64_t Depth) const
    {
        std::vector<std::wstring> Names;
        for (int64_t Index = 1; Index <= Depth && static_cast<std::size_t>(Index) < Scopes.size(); ++Index)
        {
            const FScope& Scope = Scopes[static_cast<std::size_t>(Index)];
            if (!Scope.bNamespace)
            {
                continue;
            }
            // "namespace A::B" opens both.
            std::size_t Start = 0;
            while (true)
            {
                const std::size_t Separator = Scope.Name.find(L"::", Start);
                Names.push_back(Scope.Name.substr(Start, Separator == std::wstring::npos ? std::wstring::npos : Separator - Start));
                if (Separator == std::wstring::npos)
                {
                    break;
                }
                Start = Separator + 2;
            }
        }
        return Names;
    }

private:
    struct FScope
    {
        bool bNamespaceOnly = false;
        bool bNamespace = false;
        std::wstring Name;
    };
    std::vector<FScope> Scopes = std::vector<FScope>(1, FScope{true, false, std::wstring()});
};

} // namespace Quorify
