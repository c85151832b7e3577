#pragma once

// Lists inside the messages a user reads: a few items, then how many more, so that a message stays a few lines however
// many assets, files or types the project holds. What is left out of a message is where the message says (each node's
// own message, the results' lists, the backup session).

#include <cstddef>
#include <string>

namespace Quorify::MessageLists
{
// Items a message names before it counts the rest.
inline constexpr std::size_t FewItems = 5;

// The first Most items, each as Text gives it, joined with Separator; when there are more, Then followed by
// "and <count> more".
template <typename Container, typename ToText>
std::wstring FewThenCount(const Container& Items, ToText Text, const wchar_t* Separator, std::size_t Most = FewItems,
                          const wchar_t* Then = L" ")
{
    std::wstring Joined;
    std::size_t Count = 0;
    for (const auto& Item : Items)
    {
        if (Count < Most)
        {
            Joined += (Count > 0 ? Separator : L"") + std::wstring(Text(Item));
        }
        ++Count;
    }
    if (Count > Most)
    {
        Joined += Then + (L"and " + std::to_wstring(Count - Most) + L" more");
    }
    return Joined;
}

// The same of texts as they are.
template <typename Container>
std::wstring FewThenCount(const Container& Items, const wchar_t* Separator, std::size_t Most = FewItems,
                          const wchar_t* Then = L" ")
{
    return FewThenCount(Items, [](const std::wstring& Item) -> const std::wstring& { return Item; }, Separator, Most,
                        Then);
}
} // namespace Quorify::MessageLists
