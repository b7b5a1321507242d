/*
 * Tests the Common containers (list, map, set, vector and stack) plus FindStringIndex, find,
 * find_if and sort. The checks pin down behaviour that differs from the standard library. List and
 * map end positions can be dereferenced and read as default values, and an unused container makes
 * no element for them. Map insert replaces the value of an existing key, and map lookups may be
 * cached, so erase and clear must never leave a stale answer. vector is a sparse index-to-element
 * map whose push_back goes after the largest index. stack hands back elements in the order they
 * were pushed. sort is checked by its exact comparison counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "common/Containers.h"

namespace {

// Counts constructions so a test can see when a sentinel value is made.
struct Counted {
    // Counts every default and copy construction. Assignment is defaulted and not counted, so only
    // newly made objects show up.
    static int sm_made;
    Counted() : m_value(0) { ++sm_made; }
    Counted(const Counted& other) : m_value(other.m_value) { ++sm_made; }
    Counted& operator=(const Counted&) = default;
    // Stays 0 for default-made objects, which lets a test see that a dereferenced end reads as a
    // default value.
    int m_value;
};
int Counted::sm_made = 0;

// Copies the iteration order into a std::vector. The container must provide value_type.
template <typename Container>
std::vector<typename Container::value_type> elementsOf(const Container& container)
{
    return std::vector<typename Container::value_type>(container.begin(), container.end());
}

// Collects the keys in iteration order, which shows how the map sorts them.
template <typename K, typename V>
std::vector<K> keysOf(const Common::map<K, V>& map)
{
    std::vector<K> keys;
    for (typename Common::map<K, V>::const_iterator it = map.begin(); it != map.end(); ++it)
        keys.push_back(it->first);
    return keys;
}

TEST(Containers, UnusedContainersAreEmptyAndMakeTheirSentinelWithTheirFirstElement)
{
    // Walking any unused list of this type first makes the one end position they share.
    Common::list<Counted>().begin();
    Common::map<std::string, Counted>().find("x");
    Counted::sm_made = 0;

    // After the reset, constructing, walking, searching and dereferencing these empty containers
    // must make no Counted at all, since the shared end was already made above.
    Common::list<Counted> list;
    Common::map<std::string, Counted> map;
    Common::set<std::string> set;
    Common::vector<Counted> vector;
    Common::stack<unsigned short> stack;
    EXPECT_TRUE(list.empty() && map.empty() && set.empty() && vector.empty() && stack.empty());
    EXPECT_EQ(0u, list.size() + map.size() + set.size() + vector.size() + stack.size());
    EXPECT_TRUE(list.begin() == list.end());
    EXPECT_TRUE(map.find("x") == map.end());
    EXPECT_EQ(0, (*list.end()).m_value);
    EXPECT_EQ(0, map.find("x")->second.m_value);
    EXPECT_EQ(0, Counted::sm_made);

    // The element's copy and the list's own sentinel.
    list.push_back(Counted());
    // The 3 are the temporary Counted() plus the two the comment above names.
    EXPECT_EQ(3, Counted::sm_made);
    EXPECT_EQ(1u, list.size());
}

TEST(Containers, PositionsTakenBeforeTheFirstElementStillInsertAtTheEnd)
{
    // Iterators taken while the list is empty stay usable. Inserting at either one adds at the
    // back, so 1, 2, 3 come out in call order, and erase at end does nothing and returns end.
    Common::list<int> list;
    const Common::list<int>::iterator end = list.end();
    const Common::list<int>::iterator begin = list.begin();
    EXPECT_TRUE(list.erase(end) == list.end());
    EXPECT_TRUE(list.empty());
    list.insert(end, 1);
    list.insert(begin, 2);
    list.insert(end, 3);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), elementsOf(list));
    EXPECT_TRUE(list.erase(end) == list.end());
    EXPECT_EQ(3u, list.size());
}

TEST(Containers, ListInsertEraseClearAndCopy)
{
    Common::list<int> list;
    list.push_back(1);
    list.push_back(3);
    // insert returns the new element's position, and erase returns the following one. Copies are
    // deep, self-assignment keeps the contents, and --end() reaches the last element even after
    // clear.
    Common::list<int>::iterator two = list.insert(++list.begin(), 2);
    EXPECT_EQ(2, *two);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), elementsOf(list));

    EXPECT_EQ(3, *list.erase(two));
    EXPECT_TRUE(list.erase(list.end()) == list.end());
    EXPECT_EQ((std::vector<int>{1, 3}), elementsOf(list));

    Common::list<int> copy(list);
    copy.push_back(4);
    EXPECT_EQ(2u, list.size());
    EXPECT_EQ(3u, copy.size());
    list = copy;
    list = list;
    EXPECT_EQ((std::vector<int>{1, 3, 4}), elementsOf(list));

    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(5);
    EXPECT_EQ((std::vector<int>{5}), elementsOf(list));
    EXPECT_EQ(5, *--list.end());
}

TEST(Containers, MapInsertReplacesTheValueOfAnExistingKey)
{
    // Unlike std::map, inserting an existing key overwrites its value. It reports false with the
    // iterator at that key, and the keys stay sorted.
    Common::map<std::string, unsigned int> map;
    EXPECT_TRUE(map.insert(Common::pair<std::string, unsigned int>("b", 1)).second);
    EXPECT_TRUE(map.insert(Common::pair<std::string, unsigned int>("a", 2)).second);
    Common::pair<Common::map<std::string, unsigned int>::iterator, bool> third =
        map.insert(Common::pair<std::string, unsigned int>("b", 3));
    EXPECT_FALSE(third.second);
    EXPECT_EQ("b", third.first->first);
    EXPECT_EQ(2u, map.size());
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), keysOf(map));
    EXPECT_EQ(3u, map["b"]);
}

// A named entry is copied and stays as it was; a temporary one is taken over, new or replacing.
TEST(Containers, MapAndListInsertCopyNamedValuesAndTakeTemporariesOver)
{
    typedef Common::pair<std::string, std::string> Entry;
    Common::map<std::string, std::string> map;
    // Long strings make the checks meaningful, since they are held outside the string object. The
    // named entry must keep both texts after being inserted.
    const Entry named("a key long enough to be allocated", "a value long enough to be allocated");
    EXPECT_TRUE(map.insert(named).second);
    EXPECT_EQ("a key long enough to be allocated", named.first);
    EXPECT_EQ("a value long enough to be allocated", named.second);
    EXPECT_TRUE(map.insert(Entry("b", "taken")).second);
    // A replacing insert of a temporary keeps the key's position, so there are still only two
    // keys, in order.
    EXPECT_FALSE(map.insert(Entry("a key long enough to be allocated", "replaced")).second);
    EXPECT_EQ("replaced", map.find(named.first)->second);
    EXPECT_EQ("taken", map.find("b")->second);
    EXPECT_EQ((std::vector<std::string>{"a key long enough to be allocated", "b"}), keysOf(map));

    Common::list<std::string> list;
    std::string text("a text long enough to be allocated");
    list.push_back(text);
    list.push_back(std::string("moved"));
    list.insert(list.begin(), std::string("first"));
    EXPECT_EQ("a text long enough to be allocated", text);
    EXPECT_EQ((std::vector<std::string>{"first", text, "moved"}), std::vector<std::string>(list.begin(), list.end()));
}

TEST(Containers, MapKeysIterateInByteAndNumericOrder)
{
    // Strings order by unsigned byte value: "" first, "B" (0x42) before "a" (0x61), a prefix
    // before its longer keys, and "\xff" last. Numbers order numerically up to UINT_MAX.
    Common::map<std::string, int> strings;
    for (const char* key : {"B", "a", "\xff", "ab", "", "abc"})
        strings[key] = 1;
    EXPECT_EQ((std::vector<std::string>{"", "B", "a", "ab", "abc", "\xff"}), keysOf(strings));

    Common::map<unsigned int, int> numbers;
    for (unsigned int key : {7u, 0u, UINT_MAX})
        numbers[key] = 1;
    EXPECT_EQ((std::vector<unsigned int>{0u, 7u, UINT_MAX}), keysOf(numbers));
}

TEST(Containers, MapCacheNeverAnswersWithAStaleEntry)
{
    // Each block sets up a case where a cached lookup could go stale: erase by key, a remembered
    // miss followed by insert, erase by iterator, and clear. Both find and lookup must answer
    // afresh afterwards.
    typedef Common::map<std::string, int> Map;
    typedef Common::pair<std::string, int> Entry;

    Map map;
    map["k"] = 1;
    map.erase("k");
    EXPECT_TRUE(map.find("k") == map.end());
    map.erase("absent");
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.insert(Entry("k", 2)).second);
    EXPECT_EQ(2, map.find("k")->second);

    // A remembered miss still lets the key be added, and then finds it.
    EXPECT_TRUE(map.find("m") == map.end());
    EXPECT_TRUE(map.insert(Entry("m", 3)).second);
    EXPECT_EQ(3, map.find("m")->second);

    // Erasing at the position of the cached entry invalidates the cache.
    Map::iterator added = map.insert(Entry("n", 4)).first;
    map.erase(added);
    EXPECT_TRUE(map.find("n") == map.end());
    EXPECT_TRUE(map.lookup("n") == map.end());

    // erase at end is a no-op, so "k" and "m" remain.
    map.erase(map.end());
    EXPECT_EQ(2u, map.size());

    map.find("k");
    map.clear();
    EXPECT_TRUE(map.find("k") == map.end());
    EXPECT_TRUE(map.insert(Entry("k", 5)).second);
    EXPECT_EQ(5, map["k"]);
}

TEST(Containers, MapEndReadsAsADefaultPair)
{
    // find on a missing key returns end, whose pair reads as "" or 0 without adding an entry, even
    // on a const empty map. operator[] on a missing key does add one, so the size grows to 2.
    Common::map<std::string, std::string> texts;
    texts["x"] = "value";
    Common::map<std::string, std::string>::iterator missing = texts.find("y");
    EXPECT_TRUE(missing == texts.end());
    EXPECT_EQ("", missing->first);
    EXPECT_EQ("", missing->second);
    EXPECT_EQ(1u, texts.size());

    const Common::map<unsigned int, unsigned int> numbers;
    EXPECT_EQ(0u, numbers.find(4)->second);
    EXPECT_TRUE(numbers.empty());

    EXPECT_EQ("", texts["absent"]);
    EXPECT_EQ(2u, texts.size());
}

TEST(Containers, MapCopiesAreIndependent)
{
    Common::map<std::string, std::string> source;
    source["a"] = "1";
    // Copy construction and assignment copy the entries, so later changes to one map leave the
    // other as it was. Self-assignment keeps the contents.
    Common::map<std::string, std::string> copy(source);
    copy["b"] = "2";
    copy["a"] = "changed";
    EXPECT_EQ(1u, source.size());
    EXPECT_EQ("1", source["a"]);

    source = source;
    EXPECT_EQ("1", source.find("a")->second);
    source = copy;
    EXPECT_EQ("changed", source.find("a")->second);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), keysOf(source));
    EXPECT_EQ("", source.toString());
}

TEST(Containers, SetKeepsOneEntryPerKeyInOrder)
{
    // Inserting an existing key returns false and that key's position, and elements iterate
    // sorted.
    Common::set<std::string> set;
    EXPECT_TRUE(set.insert("b").second);
    EXPECT_TRUE(set.insert("a").second);
    Common::pair<Common::set<std::string>::iterator, bool> again = set.insert("b");
    EXPECT_FALSE(again.second);
    EXPECT_EQ("b", *again.first);
    EXPECT_EQ(2u, set.size());
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), elementsOf(set));
    EXPECT_EQ("a", *set.find("a"));
    EXPECT_TRUE(set.find("c") == set.end());
}

TEST(Containers, VectorIndexesAndAppends)
{
    // Elements are keyed by unsigned index. operator[] on an absent index creates a default
    // element (size 2 to 3), iterators yield index–element pairs, and push_back uses the largest
    // index plus one, here 6.
    Common::vector<std::string> vector;
    vector.push_back("x");
    vector.push_back("y");
    EXPECT_EQ(2u, vector.size());
    EXPECT_EQ("x", vector[0]);
    EXPECT_EQ("y", vector[1]);

    EXPECT_EQ("", vector[5]);
    EXPECT_EQ(3u, vector.size());

    // Appending goes after the largest index, never over the element at 5.
    vector[5] = "kept";
    vector.push_back("z");
    EXPECT_EQ("kept", vector[5]);
    EXPECT_EQ("z", vector[6]);
    EXPECT_EQ(4u, vector.size());

    std::vector<unsigned int> indexes;
    for (Common::vector<std::string>::const_iterator it = vector.begin(); it != vector.end(); ++it)
        indexes.push_back(it->first);
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 5, 6}), indexes);

    // With the last index taken there is nothing after it: the first free
    // index is used rather than wrapping over element 0.
    Common::vector<std::string> full;
    // Traced: indexes 0 and 4294967295 are taken, so "one" lands at 1 and "two" at 2, giving four
    // elements in all.
    full[0] = "zero";
    full[std::numeric_limits<unsigned int>::max()] = "last";
    full.push_back("one");
    full.push_back("two");
    EXPECT_EQ("zero", full[0]);
    EXPECT_EQ("one", full[1]);
    EXPECT_EQ("two", full[2]);
    EXPECT_EQ("last", full[std::numeric_limits<unsigned int>::max()]);
    EXPECT_EQ(4u, full.size());

    // Emptying starts the indexes again from 0.
    full.clear();
    EXPECT_TRUE(full.empty());
    full.push_back("again");
    EXPECT_EQ("again", full[0]);
    EXPECT_EQ(1u, full.size());
}

TEST(Containers, StackIsFirstInFirstOut)
{
    // pop on an empty stack does nothing. After pushing 1, 2, 3, top is 1 and pop removes that 1,
    // so elements come back in push order.
    Common::stack<unsigned short> stack;
    stack.pop();
    EXPECT_TRUE(stack.empty());
    for (unsigned short value : {1, 2, 3})
        stack.push(value);
    EXPECT_EQ(1, stack.top());
    stack.pop();
    EXPECT_EQ(2, stack.top());
    EXPECT_EQ(2u, stack.size());
}

TEST(Containers, FindStringIndex)
{
    // Only the first count entries are searched, for an exact, case-sensitive match, and index is
    // set to the first hit: duplicate "b" gives 1. On a miss, index is reset from 99 to 0. A count
    // of 3 hides the "B" at 3.
    const std::string table[] = {"a", "b", "b", "B"};
    struct Case {
        const char* text;
        unsigned int count;
        bool found;
        unsigned int index;
    } cases[] = {
        {"b", 0, false, 0}, {"b", 4, true, 1}, {"B", 4, true, 3}, {"c", 4, false, 0}, {"B", 3, false, 0},
    };
    for (const Case& c : cases) {
        unsigned int index = 99;
        EXPECT_EQ(c.found, FindStringIndex(c.text, table, c.count, index)) << c.text << " " << c.count;
        EXPECT_EQ(c.index, index) << c.text << " " << c.count;
    }

    // Rows are looked up by their name field, with the int count and index
    // the command line keeps.
    struct Row {
        std::string name;
        std::string other;
    };
    const Row rows[] = {{"kru", "b"}, {"val", "kru"}, {"", "x"}};
    struct RowCase {
        const char* text;
        int count;
        bool found;
        int index;
    } rowCases[] = {
        {"val", 3, true, 1}, {"", 3, true, 2}, {"b", 3, false, 0}, {"kru", 0, false, 0}, {"kru", -1, false, 0},
    };
    for (const RowCase& c : rowCases) {
        int index = 99;
        EXPECT_EQ(c.found, FindStringIndex(c.text, rows, c.count, index)) << c.text << " " << c.count;
        EXPECT_EQ(c.index, index) << c.text << " " << c.count;
    }
}

TEST(Containers, FindAndFindIf)
{
    Common::list<std::string> list;
    for (const char* text : {"a", "b", "b"})
        list.push_back(text);
    // find returns the first equal element, the second position here, and find_if returns the
    // first element the predicate accepts. Pairs must match in both members.
    EXPECT_TRUE(Common::find(list.begin(), list.end(), std::string("b")) == ++list.begin());
    EXPECT_TRUE(Common::find(list.begin(), list.end(), std::string("B")) == list.end());
    EXPECT_TRUE(Common::find_if(list.begin(), list.end(), [](const std::string& s) { return s != "a"; }) ==
                ++list.begin());

    Common::list<Common::pair<int, int>> pairs;
    pairs.push_back(Common::pair<int, int>(1, 2));
    EXPECT_TRUE(Common::find(pairs.begin(), pairs.end(), Common::pair<int, int>(1, 3)) == pairs.end());
    EXPECT_TRUE(Common::find(pairs.begin(), pairs.end(), Common::pair<int, int>(1, 2)) == pairs.begin());
}

TEST(Containers, SortExchangesNeighbours)
{
    int calls = 0;
    // The predicate counts its calls. The expected counts equal n(n-1)/2 whatever the input order:
    // 3 for three elements, 28 for eight, 0 for none or one.
    auto less = [&calls](int a, int b) {
        ++calls;
        return a < b;
    };
    struct Case {
        std::vector<int> input;
        int predicateCalls;
    } cases[] = {
        {{}, 0}, {{7}, 0}, {{3, 1, 2}, 3}, {{2, 2, 1}, 3}, {{5, 4, 9, 1, 1, 8, 0, 3}, 28},
    };
    for (const Case& c : cases) {
        Common::list<int> list;
        for (int value : c.input)
            list.push_back(value);
        calls = 0;
        Common::sort(list.begin(), list.end(), less);
        std::vector<int> expected(c.input);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, elementsOf(list));
        EXPECT_EQ(c.predicateCalls, calls);
    }

    // A sub-range is sorted in place; the rest is untouched.
    Common::list<int> list;
    for (int value : {9, 3, 2, 1, 0})
        list.push_back(value);
    // Only [second, last) is sorted, which is 3, 2, 1, so 9 and 0 stay in place.
    Common::sort(++list.begin(), --list.end(), less);
    EXPECT_EQ((std::vector<int>{9, 1, 2, 3, 0}), elementsOf(list));
}

} // namespace
