#include "common/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// Counts its destructions, and those of its derived kind apart.
struct Counted {
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    virtual ~Counted() { ++*m_destroyed; }
    int* m_destroyed;
};

struct CountedKind : Counted {
    CountedKind(int* destroyed, int* kindDestroyed) : Counted(destroyed), m_kindDestroyed(kindDestroyed) {}
    ~CountedKind() override { ++*m_kindDestroyed; }
    int* m_kindDestroyed;
};

typedef Common::shared_ptr<Counted> CountedPtr;

// Both ways of making a shared object: a pointer handed over, and the object made beside its count.
struct Maker {
    const char* name;
    std::function<CountedPtr(int*, int*)> make;
};

const Maker kMakers[] = {
    {"adopted", [](int* destroyed, int* kindDestroyed) { return CountedPtr(new CountedKind(destroyed, kindDestroyed)); }},
    {"made", [](int* destroyed, int* kindDestroyed) { return CountedPtr(Common::make_shared<CountedKind>(destroyed, kindDestroyed)); }},
};

TEST(SharedPtr, ANullPointerHoldsNoCountAndReportsOne)
{
    const CountedPtr empty;
    EXPECT_TRUE(!empty);
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(1, empty.use_count());
    CountedPtr copy(empty);
    EXPECT_EQ(1, copy.use_count());
    EXPECT_EQ(1, empty.use_count());
    EXPECT_TRUE(copy == empty);
    const CountedPtr adoptedNull(static_cast<Counted*>(nullptr));
    EXPECT_EQ(nullptr, adoptedNull.get());
    EXPECT_EQ(1, adoptedNull.use_count());
}

// Copies, assignments, moves and swaps keep the count right, and the object (made as the
// derived kind, released last through the base) is destroyed once, as what it was made as.
TEST(SharedPtr, CountsAndDestroysOnceWhicheverWayTheObjectWasMade)
{
    for (const Maker& maker : kMakers) {
        SCOPED_TRACE(maker.name);
        int destroyed = 0;
        int kindDestroyed = 0;
        {
            CountedPtr first = maker.make(&destroyed, &kindDestroyed);
            Counted* object = first.get();
            EXPECT_EQ(1, first.use_count());

            CountedPtr second(first);
            EXPECT_EQ(2, first.use_count());
            CountedPtr third;
            third = second;
            CountedPtr& sameThird = third; // assigned to itself, through another name
            third = sameThird;
            EXPECT_EQ(3, first.use_count());

            CountedPtr moved(std::move(second));
            EXPECT_EQ(nullptr, second.get());
            EXPECT_EQ(object, moved.get());
            EXPECT_EQ(3, first.use_count());
            second = std::move(moved);
            EXPECT_EQ(nullptr, moved.get());
            CountedPtr& sameSecond = second;
            second = std::move(sameSecond);
            EXPECT_EQ(object, second.get());
            EXPECT_EQ(3, second.use_count());

            first = CountedPtr();
            third = CountedPtr();
            EXPECT_EQ(1, second.use_count());
            EXPECT_EQ(0, destroyed);

            int otherDestroyed = 0;
            CountedPtr other(new Counted(&otherDestroyed));
            other.swap(second);
            EXPECT_EQ(object, other.get());
            EXPECT_EQ(1, other.use_count());
            second = CountedPtr();
            EXPECT_EQ(1, otherDestroyed);
            EXPECT_EQ(0, destroyed);
        }
        EXPECT_EQ(1, destroyed);
        EXPECT_EQ(1, kindDestroyed);
    }
}

// A pointer to the derived kind converts to the base, by copy or by move, sharing one count.
TEST(SharedPtr, ConversionsToTheBaseShareTheCount)
{
    int destroyed = 0;
    int kindDestroyed = 0;
    {
        Common::shared_ptr<CountedKind> kind = Common::make_shared<CountedKind>(&destroyed, &kindDestroyed);
        CountedPtr base(kind);
        EXPECT_EQ(2, kind.use_count());
        EXPECT_TRUE(base == kind);
        EXPECT_FALSE(base != kind);

        CountedPtr assigned;
        assigned = kind;
        EXPECT_EQ(3, kind.use_count());

        Common::shared_ptr<CountedKind> spare(kind);
        CountedPtr movedIn(std::move(spare));
        EXPECT_EQ(nullptr, spare.get());
        EXPECT_EQ(4, kind.use_count());
        Common::shared_ptr<CountedKind> spare2(kind);
        assigned = std::move(spare2);
        EXPECT_EQ(nullptr, spare2.get());
        EXPECT_EQ(4, kind.use_count());

        kind = Common::shared_ptr<CountedKind>();
        base = CountedPtr();
        movedIn = CountedPtr();
        EXPECT_EQ(1, assigned.use_count());
        EXPECT_EQ(0, destroyed);
    }
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(1, kindDestroyed);
}

// The next link of a chain, held inside the object the pointer lets go of: assigning it, by
// copy or by move, must not read the released object.
struct Link {
    Common::shared_ptr<Link> m_next;
};

TEST(SharedPtr, AssignedFromInsideTheReleasedObject)
{
    for (bool byMove : {false, true}) {
        SCOPED_TRACE(byMove ? "move" : "copy");
        Common::shared_ptr<Link> head = Common::make_shared<Link>();
        head->m_next = Common::make_shared<Link>();
        head->m_next->m_next = Common::make_shared<Link>();
        Link* second = head->m_next.get();
        if (byMove)
            head = std::move(head->m_next);
        else
            head = head->m_next;
        EXPECT_EQ(second, head.get());
        EXPECT_EQ(1, head.use_count());
        EXPECT_EQ(1, head->m_next.use_count());
    }
}

// An object that needs more than the usual alignment is made at an address of that alignment.
struct alignas(64) Wide {
    unsigned char bytes[64];
};

TEST(SharedPtr, AMadeObjectIsAlignedAndValueInitialisedByItsArguments)
{
    for (int i = 0; i < 8; ++i) {
        Common::shared_ptr<Wide> wide = Common::make_shared<Wide>();
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(wide.get()) % alignof(Wide));
        EXPECT_EQ(0, wide->bytes[63]);
    }
    Common::shared_ptr<std::pair<int, long>> made = Common::make_shared<std::pair<int, long>>(3, 4L);
    EXPECT_EQ(3, made->first);
    EXPECT_EQ(4L, made->second);
}

// A constructor that throws leaves nothing allocated behind (the sanitizer build checks).
struct Refusing {
    explicit Refusing(bool refuse)
    {
        if (refuse)
            throw std::runtime_error("refused");
    }
};

TEST(SharedPtr, AConstructorThatThrowsFreesTheBlock)
{
    EXPECT_THROW(Common::make_shared<Refusing>(true), std::runtime_error);
    EXPECT_TRUE(static_cast<bool>(Common::make_shared<Refusing>(false)));
}

} // namespace
