/*
 * Tests CompoundValueList, a list of strings built by splitting a compound text at the three-byte
 * delimiter "*-*" and joined back with a chosen separator. The constructor flag decides whether
 * duplicates are kept. With false, adding or splitting in an element already present is dropped,
 * and first-seen order is kept. Comparisons are exact byte for byte, with no case folding or
 * trimming. Add, remove and equality work on whole lists as well as on compound texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CompoundValueList.h"

namespace {

// Copies the list's iteration order into a vector so whole contents can be compared in one
// assertion.
std::vector<std::string> Elements(const CompoundValueList& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

TEST(CompoundValueList, DuplicateRuleAndExactComparison)
{
    CompoundValueList unique(false);
    EXPECT_EQ(0u, unique.size());
    EXPECT_FALSE(unique.contains(""));
    unique.add("x");
    unique.add("x");
    unique.add("y");
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), Elements(unique));
    EXPECT_TRUE(unique.contains("x"));
    EXPECT_FALSE(unique.contains("X"));
    EXPECT_FALSE(unique.contains("x "));

    CompoundValueList repeated(true);
    repeated.add("x");
    repeated.add("x");
    EXPECT_EQ(2u, repeated.size());
    repeated.clear();
    EXPECT_EQ(0u, repeated.size());
}

TEST(CompoundValueList, SplitFollowsTheDuplicateRule)
{
    // Empty text gives no elements, while a lone delimiter gives two empty elements, or one when
    // duplicates are dropped. The scan takes the first whole delimiter from the left. In "a*-*-*b"
    // the match at offset 1 leaves "-*b", and a trailing "*" or "*-" stays in the element.
    struct Case {
        std::string compound;
        std::vector<std::string> unique, repeated;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {"a"}},
        {"a*-*b*-*a", {"a", "b"}, {"a", "b", "a"}},
        {"a*-*b*-*", {"a", "b", ""}, {"a", "b", ""}},
        {"*-*", {""}, {"", ""}},
        {"a*-**-*b", {"a", "", "b"}, {"a", "", "b"}},
        // Texts that end in part of a delimiter keep every byte.
        {"*-", {"*-"}, {"*-"}},
        {"a*-", {"a*-"}, {"a*-"}},
        {"a*-*b*", {"a", "b*"}, {"a", "b*"}},
        {"a*-*-*b", {"a", "-*b"}, {"a", "-*b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.unique, Elements(CompoundValueList(c.compound, false))) << c.compound;
        EXPECT_EQ(c.repeated, Elements(CompoundValueList(c.compound, true))) << c.compound;
    }
}

// An empty separator, like no argument, joins with "*-*" itself, so a split that keeps duplicates
// is given back byte for byte. SplitCompoundValue appends to the elements already there.
TEST(CompoundValueList, JoinGivesBackWhatWasSplit)
{
    for (const char* text : {"a*-*b*-*", "a*-**-*b", "*-*", "single", "x*-*x*-*x", "a*-*b*-"}) {
        EXPECT_EQ(text, CompoundValueList(text, true).JoinCompoundValue("")) << text;
    }
    const CompoundValueList list("a*-*b*-*c", true);
    EXPECT_EQ("a, b, c", list.JoinCompoundValue(", "));
    EXPECT_EQ("", CompoundValueList(true).JoinCompoundValue());

    CompoundValueList growing("a", true);
    growing.SplitCompoundValue("b*-*c");
    EXPECT_EQ("a*-*b*-*c", growing.JoinCompoundValue());
}

TEST(CompoundValueList, AddAndRemoveLists)
{
    // removeAll drops every copy of each listed element (both "a"s) and skips absent ones ("z").
    CompoundValueList list("a*-*b*-*a*-*c", true);
    list.removeAll(CompoundValueList("a*-*z", false));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Elements(list));

    list.addAll(CompoundValueList("c*-*d", true));
    EXPECT_EQ((std::vector<std::string>{"b", "c", "c", "d"}), Elements(list));

    // Adding or removing a list to or from itself acts as if on a copy: 4 elements become 8, then
    // 0.
    list.addAll(list);
    EXPECT_EQ(8u, list.size());
    list.removeAll(list);
    EXPECT_EQ(0u, list.size());

    // With duplicates dropped, addCompound skips "b" and the second "a", self-add changes nothing,
    // and removing "b" twice is the same as removing it once.
    CompoundValueList unique("b", false);
    unique.addCompound("a*-*b*-*a");
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), Elements(unique));
    unique.addAll(unique);
    EXPECT_EQ(2u, unique.size());
    unique.removeCompound("b*-*b");
    EXPECT_EQ((std::vector<std::string>{"a"}), Elements(unique));
}

TEST(CompoundValueList, EqualityIgnoresOrderButCountsElements)
{
    // Empty lists are equal whatever their duplicate rule. The last case is equal even though the
    // counts of "a" and "b" differ, because each list has three elements and every member of one
    // is in the other.
    EXPECT_TRUE(CompoundValueList(false).equals(CompoundValueList(true)));
    EXPECT_TRUE(CompoundValueList("a*-*b", false).equals(CompoundValueList("b*-*a", false)));
    EXPECT_FALSE(CompoundValueList("a*-*b", false).equals(CompoundValueList("a", false)));
    EXPECT_FALSE(CompoundValueList("a*-*b", false).equals(CompoundValueList("a*-*B", false)));
    EXPECT_TRUE(CompoundValueList("a*-*a*-*b", true).equals(CompoundValueList("a*-*b*-*b", true)));
}

} // namespace
