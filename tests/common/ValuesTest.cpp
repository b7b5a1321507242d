/*
 * Exercises the type-erased value wrappers and what they hold: each Value renders its content as
 * text, equals only a value of exactly the same type, and clones itself; list, map and pair values
 * compare element by element; the shared pointer counts owners, the copy pointer duplicates its
 * recorded bytes, and CloneableInherit supplies Clone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Any.h"
#include "common/Cloneable.h"
#include "common/Containers.h"
#include "common/CopyPtr.h"
#include "common/SharedPtr.h"

namespace {

using Common::Any::Value;
using Common::Any::ValueInterface;

// Stands in for an attribute value: owns one cloned value, renders as the
// empty text, and equals another when the held values are of one type and equal.
class Held : public Common::Convertible {
public:
    explicit Held(const std::string& text) : m_value(new Value<std::string>(text)) {}
    Held() : m_value(new Value<std::string>(std::string())) {}
    // The copy constructor and assignment clone the held value, so every Held owns a separate
    // ValueInterface that its unique_ptr releases alone.
    Held(const Held& other) : Common::Convertible(other), m_value(other.m_value->clone()) {}
    Held& operator=(const Held& other)
    {
        m_value.reset(other.m_value->clone());
        return *this;
    }
    bool operator==(const Held& other) const
    {
        // The type is checked first, so equals is reached only for values of the same type.
        return m_value->type() == other.m_value->type() && m_value->equals(other.m_value.get());
    }

private:
    std::unique_ptr<ValueInterface> m_value;
};

// Stands in for an operation result: equal when the success state matches,
// through the element-equality hook rather than operator==.
struct Outcome : Common::Convertible {
    Outcome(bool success = true, int detail = 0) : m_success(success), m_detail(detail) {}
    bool m_success;
    int m_detail;
};

} // namespace

namespace Common {
namespace Any {
// Specialising the equality hook makes list comparison of Outcome use only the success flag, so
// the detail field is ignored.
template <>
struct ElementEquality<Outcome> {
    static bool equals(const Outcome& a, const Outcome& b) { return a.m_success == b.m_success; }
};
} // namespace Any
} // namespace Common

namespace {

template <typename T>
std::string textOf(const T& value)
{
    // Wraps the value in a Value<T> so each test reads the text that wrapper gives.
    return Value<T>(value).toString();
}

template <typename T>
bool same(const T& a, const T& b)
{
    Value<T> left(a);
    Value<T> right(b);
    // Compares through equals on two wrappers of the same T, so only the value rule is tested, not
    // the type check.
    return left.equals(&right);
}

template <typename E>
Common::list<E> listOf(std::initializer_list<E> elements)
{
    Common::list<E> list;
    for (const E& e : elements)
        list.push_back(e);
    return list;
}

TEST(Values, TextOfEachHeldType)
{
    char buffer[] = "mutable";
    EXPECT_EQ("text", textOf(std::string("text")));
    EXPECT_EQ("constant", textOf<const char*>("constant"));
    EXPECT_EQ("", textOf<const char*>(nullptr));
    EXPECT_EQ("mutable", textOf<char*>(buffer));
    EXPECT_EQ("", textOf<char*>(nullptr));
    // An unsigned char prints as a number, 65 giving "65" and not a letter.
    EXPECT_EQ("65", textOf<unsigned char>(65));
    EXPECT_EQ("65535", textOf<unsigned short>(65535));
    EXPECT_EQ("4294967295", textOf<unsigned int>(4294967295u));
    EXPECT_EQ("-12", textOf<int>(-12));
    EXPECT_EQ("0", textOf<unsigned char>(0));
    EXPECT_EQ("255", textOf<unsigned char>(255));
    EXPECT_EQ("-2147483648", textOf<int>(-2147483647 - 1));
    EXPECT_EQ("2147483647", textOf<int>(2147483647));
    EXPECT_EQ("0", textOf<unsigned long long>(0));
    EXPECT_EQ("18446744073709551615", textOf<unsigned long long>(18446744073709551615ull));
    EXPECT_EQ("1.500000", textOf<double>(1.5));
    // Doubles print in fixed notation with six decimals, so 1e308 gives 309 integer digits, a
    // point and six zeros: 316 characters.
    EXPECT_EQ(316u, textOf<double>(1e308).size());

    int target = 0;
    char expected[32];
    // A pointer's text is its address as an unsigned decimal, built here with %llu so the
    // expectation does not depend on the pointer's width.
    std::snprintf(expected, sizeof expected, "%llu", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&target)));
    EXPECT_EQ(expected, textOf<int*>(&target));
}

TEST(Values, EqualityNeedsTheSameTypeAndValue)
{
    const char first[] = "same";
    const char second[] = "same";
    // Character pointers compare by address: two arrays holding equal text differ, while the same
    // array matches itself.
    EXPECT_FALSE(same<const char*>(first, second));
    EXPECT_TRUE(same<const char*>(first, first));
    EXPECT_TRUE(same(std::string("a\0b", 3), std::string("a\0b", 3)));
    EXPECT_FALSE(same(std::string("a\0b", 3), std::string("a\0c", 3)));
    EXPECT_TRUE(same<unsigned int>(5, 5));
    EXPECT_FALSE(same<int>(5, 6));
    EXPECT_TRUE(same(1.5, 1.5));
    EXPECT_FALSE(same(std::nan(""), std::nan("")));

    Value<unsigned int> five(5);
    Value<unsigned short> shortFive(5);
    // Unsigned int 5 and unsigned short 5 differ because their types differ, and a null other
    // value is also unequal.
    EXPECT_FALSE(five.equals(&shortFive));
    EXPECT_FALSE(five.equals(nullptr));
    EXPECT_TRUE(five.type() == typeid(unsigned int));
    EXPECT_FALSE(five.type() == shortFive.type());
}

TEST(Values, CloneCopiesTheValueButNotWhatAPointerPointsTo)
{
    std::unique_ptr<ValueInterface> original(new Value<std::string>("abc"));
    std::unique_ptr<ValueInterface> copy(original->clone());
    EXPECT_NE(original.get(), copy.get());
    EXPECT_TRUE(copy->equals(original.get()));
    EXPECT_EQ("abc", copy->toString());

    const char* text = "pointed";
    Value<const char*> pointer(text);
    std::unique_ptr<ValueInterface> pointerCopy(pointer.clone());
    // The clone points at the same text as the original; only the pointer itself was copied.
    EXPECT_EQ(text, static_cast<Value<const char*>*>(pointerCopy.get())->get());
    EXPECT_TRUE(pointerCopy->equals(&pointer));
}

TEST(Values, ListValuesIgnoreOrderAndRepetition)
{
    Held a("a"), b("b"), c("c");
    // Sizes must match and each element of the left list must be found somewhere in the right one,
    // so a, a, b equals a, b, b.
    EXPECT_TRUE(same(listOf({a, a, b}), listOf({a, b, b})));
    EXPECT_FALSE(same(listOf({a, b}), listOf({a, b, c})));
    EXPECT_FALSE(same(listOf({a, b}), listOf({a, c})));
    EXPECT_TRUE(same(Common::list<Held>(), Common::list<Held>()));

    // A list renders as its elements' texts joined by single spaces; Held renders empty, so three
    // elements give two spaces.
    EXPECT_EQ("  ", textOf(listOf({a, b, c})));
    EXPECT_EQ("", textOf(Common::list<Held>()));

    // The hook decides: results match on their success state alone.
    EXPECT_TRUE(same(listOf({Outcome(true, 1), Outcome(false, 2)}), listOf({Outcome(false, 3), Outcome(true, 4)})));
    EXPECT_FALSE(same(listOf({Outcome(true), Outcome(true)}), listOf({Outcome(false), Outcome(false)})));

    // Only this value's elements are looked up in the other one.
    EXPECT_TRUE(same(listOf({a, a}), listOf({a, b})));
    EXPECT_FALSE(same(listOf({a, b}), listOf({a, a})));
}

TEST(Values, MapAndPairValues)
{
    typedef Common::map<std::string, Held> Attributes;
    typedef Common::pair<std::string, Held> Attribute;
    Attributes left;
    left["x"] = Held("1");
    left["y"] = Held("2");
    // The copy gives right its own cloned Held values, so the changes below leave left untouched.
    Attributes right(left);
    EXPECT_TRUE(same(left, right));
    // A map of Held values renders as empty text here, as does the pair below.
    EXPECT_EQ("", textOf(left));

    right["y"] = Held("3");
    EXPECT_FALSE(same(left, right));
    right.erase("y");
    EXPECT_FALSE(same(left, right));

    EXPECT_TRUE(same(Attribute("n", Held("v")), Attribute("n", Held("v"))));
    EXPECT_FALSE(same(Attribute("n", Held("v")), Attribute("N", Held("v"))));
    EXPECT_FALSE(same(Attribute("n", Held("v")), Attribute("n", Held("w"))));
    EXPECT_EQ("", textOf(Attribute("n", Held("v"))));
}

struct Tracked {
    explicit Tracked(int* deletions) : m_deletions(deletions) {}
    virtual ~Tracked() { ++*m_deletions; }
    int* m_deletions;
};

struct TrackedKind : Tracked {
    using Tracked::Tracked;
};

TEST(Values, SharedPointerCounting)
{
    Common::shared_ptr<Tracked> empty;
    EXPECT_TRUE(!empty);
    EXPECT_EQ(nullptr, empty.get());
    EXPECT_EQ(1, empty.use_count());

    int deletions = 0;
    {
        Common::shared_ptr<Tracked> first(new Tracked(&deletions));
        Common::shared_ptr<Tracked> second(first);
        EXPECT_EQ(2, first.use_count());
        first = Common::shared_ptr<Tracked>();
        EXPECT_EQ(0, deletions);
        EXPECT_EQ(1, second.use_count());
        EXPECT_TRUE(static_cast<bool>(second));

        Common::shared_ptr<Tracked> third(second);
        third = second;
        second = second;
        EXPECT_EQ(2, second.use_count());
        EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions);

    Common::shared_ptr<Tracked> a(new Tracked(&deletions));
    Common::shared_ptr<Tracked> b(new TrackedKind(&deletions));
    Tracked* objectB = b.get();
    a.swap(b);
    EXPECT_EQ(objectB, a.get());
    EXPECT_EQ(1, a.use_count());
    EXPECT_TRUE(a != b);

    Common::shared_ptr<TrackedKind> kind(new TrackedKind(&deletions));
    Common::shared_ptr<Tracked> base(kind);
    EXPECT_EQ(2, kind.use_count());
    EXPECT_TRUE(base == kind);
    base = b;
    EXPECT_EQ(1, kind.use_count());
}

// An object that holds the next link of a chain: replacing a pointer by the
// link held inside the object it releases must not read freed memory.
struct Link {
    Common::shared_ptr<Link> m_next;
};

TEST(Values, SharedPointerAssignedFromInsideTheReleasedObject)
{
    Common::shared_ptr<Link> head(new Link);
    head->m_next = Common::shared_ptr<Link>(new Link);
    Link* second = head->m_next.get();
    // The source pointer lives inside the object that head drops; the old Link is freed during the
    // assignment, and head becomes the sole owner of the second.
    head = head->m_next;
    EXPECT_EQ(second, head.get());
    EXPECT_EQ(1, head.use_count());
}

TEST(Values, SharedPointerValueShowsAddressAndCount)
{
    int deletions = 0;
    Common::shared_ptr<Tracked> node(new Tracked(&deletions));
    Value<Common::shared_ptr<Tracked>> value(node);
    char expected[64];
    // The text is the address in hex, a colon, then the use count in hex; the count is 2 because
    // the Value holds its own copy besides node.
    std::snprintf(expected, sizeof expected, "%llx:%lx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(node.get())), 2ul);
    EXPECT_EQ(expected, value.toString());

    std::unique_ptr<ValueInterface> copy(value.clone());
    // Cloning the Value copies the shared pointer, adding an owner instead of copying the object.
    EXPECT_EQ(3, node.use_count());
    EXPECT_TRUE(copy->equals(&value));
    Value<Common::shared_ptr<Tracked>> other{Common::shared_ptr<Tracked>(new Tracked(&deletions))};
    EXPECT_FALSE(other.equals(&value));
}

struct Reply {
    unsigned int m_status;
    unsigned char m_bytes[12];
};

TEST(Values, CopyPointerCopiesEveryRecordedByte)
{
    Common::copy_ptr<Reply> single;
    // A default copy_ptr holds one value-initialised structure, with a byte size of exactly
    // sizeof(Reply), and is not marked as an array.
    EXPECT_EQ(sizeof(Reply), single.byteSize());
    EXPECT_FALSE(single.isArray());
    EXPECT_EQ(0u, single->m_status);
    EXPECT_EQ(0, single->m_bytes[11]);

    // Built from a size, the pointer records that byte count and counts as an array; copies are
    // deep, so later writes to buffer do not reach copy.
    Common::copy_ptr<unsigned char> buffer(1044);
    for (unsigned int i = 0; i < 1044; ++i)
        buffer.get()[i] = static_cast<unsigned char>(i);
    Common::copy_ptr<unsigned char> copy(buffer);
    EXPECT_NE(buffer.get(), copy.get());
    EXPECT_EQ(1044u, copy.byteSize());
    EXPECT_TRUE(copy.isArray());
    EXPECT_EQ(0, std::memcmp(buffer.get(), copy.get(), 1044));
    buffer.get()[0] = 0xee;
    EXPECT_EQ(0, copy.get()[0]);

    // A reply longer than its structure, and one shorter: both copy whole
    // and leave the structure readable.
    for (unsigned int size : {200u, 2u}) {
        Common::copy_ptr<Reply> reply(size);
        std::memset(reply.get(), 0x5a, size);
        Common::copy_ptr<Reply> held;
        held = reply;
        held = held;
        EXPECT_EQ(size, held.byteSize());
        EXPECT_EQ(0, std::memcmp(reply.get(), held.get(), size));
        // With 2 bytes, m_bytes[11] lies past the written bytes and must read 0, so the structure
        // stays whole and zeroed beyond what was recorded; with 200 it sees the 0x5a fill.
        EXPECT_EQ(size < sizeof(Reply) ? 0 : 0x5a, held->m_bytes[11]);
    }
}

// Large buffers are kept per thread and handed out again: each comes zero-filled over its
// whole length, whatever the one before held, for every size around the size classes'
// edges, and one made on another thread is given back here safely.
TEST(Values, CopyPointerLargeBuffersComeZeroedWhateverWasHeldBefore)
{
    // The sizes sit on both sides of power-of-two boundaries, and the second round runs after the
    // first has filled and freed buffers of every size.
    const unsigned int sizes[] = {1023, 1024, 1025, 2047, 2048, 3000, 4096, 4097, 65536, 65537, 200000};
    for (int round = 0; round < 2; ++round)
        for (unsigned int size : sizes) {
            {
                Common::copy_ptr<unsigned char> dirty(size);
                std::memset(dirty.get(), 0xA5, size);
                Common::copy_ptr<unsigned char> copy(dirty);
                EXPECT_EQ(0, std::memcmp(dirty.get(), copy.get(), size)) << size;
            }
            Common::copy_ptr<unsigned char> fresh(size);
            const std::vector<unsigned char> bytes(fresh.get(), fresh.get() + size);
            EXPECT_EQ(std::vector<unsigned char>(size, 0), bytes) << size << " bytes, round " << round;
        }

    Common::copy_ptr<Reply> made;
    std::thread([&made] {
        Common::copy_ptr<Reply> there(5000);
        std::memset(there.get(), 0x3C, 5000);
        // Assignment copies the bytes into made, so the thread's own buffer is freed on that
        // thread while the copy in made outlives it.
        made = there;
    }).join();
    EXPECT_EQ(0x3C, made.get()->m_bytes[0]);
    // Replacing made frees, on this thread, the buffer allocated on the other one; the new 8-byte
    // Reply still reads m_status as 0.
    made = Common::copy_ptr<Reply>(8);
    EXPECT_EQ(0u, made->m_status);
}

struct Device {
    virtual ~Device() {}
    virtual Common::shared_ptr<Device> Clone() const = 0;
    int m_serial = 0;
};

struct Drive : Common::CloneableInherit<Device, Common::shared_ptr<Device>, Drive> {
    std::string m_model;
};

TEST(Values, CloneMakesANewObjectOfTheSameKind)
{
    Drive drive;
    drive.m_serial = 7;
    drive.m_model = "disk";
    // Clone returns a fresh sole owner of a copy: use count 1, a different address, dynamic type
    // Drive, and both base and derived fields copied.
    Common::shared_ptr<Device> copy = drive.Clone();
    EXPECT_EQ(1, copy.use_count());
    EXPECT_NE(static_cast<Device*>(&drive), copy.get());
    Drive* kind = dynamic_cast<Drive*>(copy.get());
    ASSERT_NE(nullptr, kind);
    EXPECT_EQ(7, kind->m_serial);
    EXPECT_EQ("disk", kind->m_model);
}

} // namespace
