#pragma once

#include "Parsing/CodeScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The namespaces a walk over the code of C++ text (CodeCursor) stands in: it reads each "namespace" or linkage head and
// counts braces and parentheses, in a conditional region by its first branch (BranchAwareDepth).
class NamespaceTracker
{
public:
    void OnDirective(EDirective Directive)
    {
        Braces.OnDirective(Directive);
        Parentheses.OnDirective(Directive);
    }
    // A whole word of code.
    void OnWord(std::wstring_view Word)
    {
        if (bNamespaceHead && Word != L"namespace" && Word != L"inline")
        {
            NamespaceName.append(Word);
        }
        if (Word == L"namespace" || Word == L"extern")
        {
            bScopeHead = true;
            bNamespaceHead = Word == L"namespace";
            NamespaceName.clear();
        }
    }
    // "::".
    void OnDoubleColon()
    {
        if (bNamespaceHead)
        {
            NamespaceName.append(L"::");
        }
    }
    // Any other character of code that is no blank.
    void OnCharacter(wchar_t Character)
    {
        if (Character == L'{')
        {
            Scopes.Open(Braces.Depth, bScopeHead, bNamespaceHead, NamespaceName);
            Braces.OnBracket(Character);
        }
        else if (Character == L'}')
        {
            Braces.OnBracket(Character);
        }
        else if (Character == L'(' || Character == L')')
        {
            Parentheses.OnBracket(Character);
        }
        if (Character == L'{' || Character == L'}' || Character == L';' || Character == L'(' || Character == L')' ||
            Character == L'=')
        {
            EndHead();
        }
    }
    // A walk that jumps over text ends any head it was reading.
    void EndHead()
    {
        bScopeHead = false;
        bNamespaceHead = false;
    }

    // At namespace scope: outside parentheses, and inside no braces but a namespace's or a linkage block's.
    bool AtNamespaceScope() const { return Parentheses.Depth <= 0 && Scopes.IsNamespaceScope(Braces.Depth); }
    // The namespaces around the walk's place, outermost first.
    std::vector<std::wstring> Namespaces() const { return Scopes.NamespacesAround(Braces.Depth); }
    int64_t ParenthesisDepth() const { return Parentheses.Depth; }

private:
    BranchAwareDepth Braces;
    BranchAwareDepth Parentheses;
    NamespaceScopes Scopes;
    // "namespace" or "extern" was read since the last statement or block began: the next "{" opens a scope.
    bool bScopeHead = false;
    // The scope head is a namespace's, whose name is read into NamespaceName.
    bool bNamespaceHead = false;
    std::wstring NamespaceName;
};
} // namespace Quorify
