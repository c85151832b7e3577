/*
 * Checks that BoxedOptional copies, assigns and moves as std::optional does. A copy holds a value
 * of its own, assigning an empty one empties the target, self-assignment keeps the value, and
 * std::nullopt resets it.
 */
#include "Foundation/BoxedOptional.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

using namespace Quorify;

TEST(BoxedOptional, CopiesOwnTheirValueAsAnOptionalsDo)
{
    BoxedOptional<std::wstring> Empty;
    EXPECT_FALSE(Empty.has_value());
    EXPECT_FALSE(static_cast<bool>(Empty));

    BoxedOptional<std::wstring> Value;
    Value.emplace(L"Speed");
    BoxedOptional<std::wstring> Copy(Value);
    ASSERT_TRUE(Copy.has_value());
    *Copy += L"_1";
    EXPECT_EQ(*Value, L"Speed") << "a copy is a value of its own";
    // Speed_1 has seven characters, so only the copy was appended to.
    EXPECT_EQ(Copy->size(), 7u);

    Copy = Value;
    EXPECT_EQ(*Copy, L"Speed");
    const BoxedOptional<std::wstring>& Self = Copy;
    Copy = Self;
    EXPECT_EQ(*Copy, L"Speed") << "assigned to itself";
    Copy = Empty;
    EXPECT_FALSE(Copy.has_value());
    EXPECT_TRUE(Value.has_value());

    BoxedOptional<std::wstring> Moved(std::move(Value));
    EXPECT_EQ(*Moved, L"Speed");
    Moved = std::nullopt;
    EXPECT_FALSE(Moved.has_value());
}
