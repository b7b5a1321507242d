/*
 * Tests JoinedKeyIndex, which is built from a Table of string keys to texts and then finds the
 * text stored under first plus second without the caller joining the two strings. Find returns a
 * pointer to the text, or nullptr when no key equals the joined string or when nothing has been
 * built yet. Covers tells whether the index still matches that very table object: text edits keep
 * it true, while added keys, clearing, reassigning or a different table with equal contents make
 * it false, and Build must then be run again.
 */
#include "report/presenter/JoinedKeyIndex.h"

#include <gtest/gtest.h>

#include <string>

using YLMSDL_PRIVATE::JoinedKeyIndex;

namespace {

// Holds an empty key and a key that is a name alone, so lookups with an empty part are covered.
JoinedKeyIndex::Table SmallTable()
{
    JoinedKeyIndex::Table table;
    table["ATTR_NAME_STATUSATTR_VALUE_STATUS_OK"] = "OK";
    table["ATTR_NAME_TYPE"] = "type";
    table[""] = "empty key";
    return table;
}

TEST(JoinedKeyIndex, FindsAKeyAtEverySplitAndNothingElse)
{
    JoinedKeyIndex::Table table = SmallTable();
    JoinedKeyIndex index;
    index.Build(table);
    const std::string key = "ATTR_NAME_STATUSATTR_VALUE_STATUS_OK";
    // Every split point, including an empty first or an empty second part, must reach the same
    // entry.
    for (std::string::size_type split = 0; split <= key.size(); ++split) {
        const std::string* text = index.Find(key.substr(0, split), key.substr(split));
        ASSERT_NE(nullptr, text) << split;
        EXPECT_EQ("OK", *text);
    }
    ASSERT_NE(nullptr, index.Find("", ""));
    EXPECT_EQ("empty key", *index.Find("", ""));
    EXPECT_EQ("type", *index.Find("ATTR_NAME_TYPE", ""));

    const struct {
        const char* first;
        const char* second;
    } misses[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_O"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK "},
        {"ATTR_NAME_STATUS ", "ATTR_VALUE_STATUS_OK"}, {"attr_name_type", ""},
        {"ATTR_NAME_TYP", ""}, {"ATTR_NAME_TYPE", "ATTR_NAME_TYPE"},
    };
    for (const auto& miss : misses)
        EXPECT_EQ(nullptr, index.Find(miss.first, miss.second)) << miss.first << "|" << miss.second;
}

TEST(JoinedKeyIndex, SeesValuesChangeAndKnowsWhenTheTableWasFilledAnew)
{
    JoinedKeyIndex::Table table = SmallTable();
    JoinedKeyIndex index;
    EXPECT_FALSE(index.Covers(table));
    EXPECT_EQ(nullptr, index.Find("ATTR_NAME_TYPE", ""));
    index.Build(table);
    EXPECT_TRUE(index.Covers(table));

    table["ATTR_NAME_TYPE"] = "changed";
    EXPECT_TRUE(index.Covers(table));
    // The edited text is seen without a rebuild.
    EXPECT_EQ("changed", *index.Find("ATTR_NAME_TYPE", ""));

    table["ZZ_LAST"] = "last";
    EXPECT_FALSE(index.Covers(table));
    index.Build(table);
    ASSERT_NE(nullptr, index.Find("ZZ_", "LAST"));
    EXPECT_EQ("last", *index.Find("ZZ_", "LAST"));

    table.clear();
    EXPECT_FALSE(index.Covers(table));
    table = SmallTable();
    // Reassigning equal contents still does not count as covered.
    EXPECT_FALSE(index.Covers(table));
    index.Build(table);
    EXPECT_EQ("type", *index.Find("ATTR_NAME_TYPE", ""));

    JoinedKeyIndex::Table other = SmallTable();
    EXPECT_FALSE(index.Covers(other));
}

TEST(JoinedKeyIndex, HoldsManyEntries)
{
    JoinedKeyIndex::Table table;
    for (int i = 0; i < 300; ++i)
        table["NAME" + std::to_string(i)] = "text" + std::to_string(i);
    JoinedKeyIndex index;
    index.Build(table);
    for (int i = 0; i < 300; ++i) {
        const std::string* text = index.Find("NAME", std::to_string(i));
        ASSERT_NE(nullptr, text) << i;
        EXPECT_EQ("text" + std::to_string(i), *text);
    }
    // NAME300 was never stored; the loop stops at NAME299.
    EXPECT_EQ(nullptr, index.Find("NAME", "300"));
}

TEST(JoinedKeyIndex, FindsKeysOfAnyLength)
{
    JoinedKeyIndex::Table table;
    const std::string longName(300, 'N');
    table[longName + "VALUE"] = "long";
    table[std::string(256, 'K')] = "fits";
    JoinedKeyIndex index;
    index.Build(table);
    ASSERT_NE(nullptr, index.Find(longName, "VALUE"));
    EXPECT_EQ("long", *index.Find(longName, "VALUE"));
    EXPECT_EQ(nullptr, index.Find(longName, "VALUF"));
    ASSERT_NE(nullptr, index.Find(std::string(200, 'K'), std::string(56, 'K')));
    EXPECT_EQ("fits", *index.Find(std::string(200, 'K'), std::string(56, 'K')));
    // 200 plus 55 K's is one short of the 256-character key, so nothing is found.
    EXPECT_EQ(nullptr, index.Find(std::string(200, 'K'), std::string(55, 'K')));
}

} // namespace
