// CachedCast answers as dynamic_cast does: up, down and across a hierarchy with virtual bases, failing casts, casts
// from different subobjects of one object, and more dynamic types than its table has slots, each asked again after
// other types took its slot.
#include "Host/QCW_CachedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
struct Root
{
    virtual ~Root() = default;
    int RootValue = 0;
};
struct Left : virtual Root
{
    int LeftValue = 1;
};
struct Right : virtual Root
{
    int RightValue = 2;
};
struct Other
{
    virtual ~Other() = default;
    int OtherValue = 3;
};
template <int N>
struct Leaf : Left, Right, Other
{
    int Value = N;
};
struct Lone : Root
{
};
// Two Other subobjects: a cast starts in one branch or the other. The first branch takes as many bytes as the table
// has slots, so that casts from either branch share a slot.
struct TwinA : Other
{
    char Padding[64 - sizeof(Other)] = {};
};
static_assert(sizeof(TwinA) == 64);
struct TwinB : Other
{
};
struct Twins : TwinA, TwinB
{
};

template <typename To, typename From>
void ExpectAsDynamicCast(From* Object, int Round)
{
    EXPECT_EQ(Quorify::CachedCast<To>(Object), dynamic_cast<To*>(Object)) << "round " << Round;
    EXPECT_EQ(Quorify::CachedCast<const To>(static_cast<const From*>(Object)),
              dynamic_cast<const To*>(static_cast<const From*>(Object)))
        << "round " << Round;
}

template <int... N>
std::vector<std::shared_ptr<Root>> ManyKinds(std::integer_sequence<int, N...>)
{
    return {std::static_pointer_cast<Root>(std::make_shared<Leaf<N>>())...};
}
} // namespace

TEST(CachedCastTest, AnswersAsDynamicCastDoes)
{
    // More kinds than the table has slots.
    std::vector<std::shared_ptr<Root>> Objects = ManyKinds(std::make_integer_sequence<int, 80>());
    Objects.push_back(std::make_shared<Lone>());
    for (int Round = 0; Round < 3; ++Round)
    {
        for (const std::shared_ptr<Root>& Object : Objects)
        {
            Root* Base = Object.get();
            ExpectAsDynamicCast<Left>(Base, Round);
            ExpectAsDynamicCast<Right>(Base, Round);
            ExpectAsDynamicCast<Other>(Base, Round);
            ExpectAsDynamicCast<Leaf<7>>(Base, Round);
            if (Left* AsLeft = dynamic_cast<Left*>(Base))
            {
                ExpectAsDynamicCast<Right>(AsLeft, Round);
                ExpectAsDynamicCast<Root>(AsLeft, Round);
                ExpectAsDynamicCast<Leaf<79>>(AsLeft, Round);
            }
        }
    }
    Twins Both;
    Other* FromA = static_cast<TwinA*>(&Both);
    Other* FromB = static_cast<TwinB*>(&Both);
    for (int Round = 0; Round < 2; ++Round)
    {
        ExpectAsDynamicCast<TwinA>(FromA, Round);
        ExpectAsDynamicCast<TwinB>(FromA, Round);
        ExpectAsDynamicCast<Other>(FromA, Round);
        ExpectAsDynamicCast<TwinA>(FromB, Round);
        ExpectAsDynamicCast<TwinB>(FromB, Round);
        ExpectAsDynamicCast<Other>(FromB, Round);
    }
    EXPECT_EQ(Quorify::CachedCast<Left>(static_cast<Root*>(nullptr)), nullptr);
}

TEST(CachedCastTest, PointerCastSharesOwnership)
{
    const std::shared_ptr<Root> Object = std::make_shared<Leaf<1>>();
    const std::shared_ptr<Other> AsOther = Quorify::CachedPointerCast<Other>(Object);
    ASSERT_NE(AsOther, nullptr);
    EXPECT_EQ(AsOther.get(), dynamic_cast<Other*>(Object.get()));
    EXPECT_EQ(Object.use_count(), 2);
    EXPECT_EQ(Quorify::CachedPointerCast<Lone>(Object), nullptr);
    EXPECT_EQ(Quorify::CachedPointerCast<Other>(std::shared_ptr<Root>()), nullptr);
    EXPECT_TRUE(Quorify::IsKind<Right>(Object.get()));
    EXPECT_FALSE(Quorify::IsKind<Lone>(Object.get()));
    EXPECT_FALSE(Quorify::IsKind<Lone>(static_cast<const Root*>(nullptr)));
}
