/*
 * Tests PropertyAttributes, a store of texts under string keys, through subscripting, Assign,
 * Find, Text, iteration, copies and moves. Each entry in kSetCases is applied twice, one key at a
 * time with operator[] and in one Assign call over all entries. Both results must read back in
 * byte order of the keys with the last text set for each key. The remaining tests cover missing
 * keys, Assign keeping keys it does not name, texts read from the object being written, and the
 * independence of copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "report/PropertyAttributes.h"

namespace {

using YLMSDL_PRIVATE::PropertyAttributes;
typedef std::vector<std::pair<std::string, std::string>> Pairs;

// Copies each key and text into std::string in iteration order so they can be compared with a
// Pairs list; reading through both -> and * exercises both forms of iterator access.
Pairs Held(const PropertyAttributes& attributes)
{
    Pairs held;
    for (PropertyAttributes::const_iterator entry = attributes.begin(); entry != attributes.end(); ++entry)
        held.emplace_back(std::string(entry->first), std::string((*entry).second));
    return held;
}

struct SetCase {
    const char* name;
    Pairs sets;      // in the order they are made
    Pairs expected;  // in key order
};

// A text longer than 65535 bytes, beyond what a 16-bit length can hold.
const std::string kLong(70000, 'x');

// Byte order puts uppercase first, so 'Index' and 'Id' lead. Cases cover a key overwritten with
// shorter and empty texts, empty keys and embedded NUL bytes, and keys one letter or one character
// of length away from common attribute names. The larger cases set twenty distinct keys mostly in
// reverse order with one repeated at the end, and texts of 127/128 and 16383/16384 bytes.
const SetCase kSetCases[] = {
    {"none", {}, {}},
    {"byte order of the keys", {{"value", "1"}, {"id", "a"}, {"Index", "b"}, {"metaValue", "c"}},
     {{"Index", "b"}, {"id", "a"}, {"metaValue", "c"}, {"value", "1"}}},
    {"a key set again keeps its last text", {{"value", "1"}, {"value", "longer text"}, {"value", ""}}, {{"value", ""}}},
    {"empty key and text", {{"", ""}, {"a", ""}}, {{"", ""}, {"a", ""}}},
    {"NUL bytes are kept", {{"note", std::string("before\0after", 12)}}, {{"note", std::string("before\0after", 12)}}},
    {"long text", {{"b", kLong}, {"a", "short"}}, {{"a", "short"}, {"b", kLong}}},
    {"known keys, keys of their lengths and other keys", {{"value", "1"}, {"valuf", "2"}, {"size", "3"}, {"type", "4"},
     {"sizes", "5"}, {"metaValue", "6"}, {"variation", "7"}, {"Id", "8"}, {"id", "9"}, {"marketingName", "10"},
     {"deviceType", "11"}, {"statusLevel", "12"}, {"severity", "13"}, {"message", "14"}, {"metaValuE", "15"}},
     {{"Id", "8"}, {"deviceType", "11"}, {"id", "9"}, {"marketingName", "10"}, {"message", "14"}, {"metaValuE", "15"},
      {"metaValue", "6"}, {"severity", "13"}, {"size", "3"}, {"sizes", "5"}, {"statusLevel", "12"}, {"type", "4"},
      {"value", "1"}, {"valuf", "2"}, {"variation", "7"}}},
    {"more known keys than are gathered at once", {{"k15", "15"}, {"k14", "14"}, {"k13", "13"}, {"k12", "12"},
     {"k11", "11"}, {"k10", "10"}, {"k09", "9"}, {"k08", "8"}, {"k07", "7"}, {"k06", "6"}, {"k05", "5"}, {"k04", "4"},
     {"k03", "3"}, {"k02", "2"}, {"k01", "1"}, {"k00", "0"}, {"value", "v"}, {"id", "i"}, {"size", "s"}, {"type", "t"},
     {"k03", "again"}},
     {{"id", "i"}, {"k00", "0"}, {"k01", "1"}, {"k02", "2"}, {"k03", "again"}, {"k04", "4"}, {"k05", "5"},
      {"k06", "6"}, {"k07", "7"}, {"k08", "8"}, {"k09", "9"}, {"k10", "10"}, {"k11", "11"}, {"k12", "12"},
      {"k13", "13"}, {"k14", "14"}, {"k15", "15"}, {"size", "s"}, {"type", "t"}, {"value", "v"}}},
    {"texts at the edges of one, two and three length bytes",
     {{"value", std::string(127, 'v')}, {"a", std::string(128, 'a')}, {"id", std::string(16383, 'i')},
      {"b", std::string(16384, 'b')}, {std::string(200, 'k'), "long key"}},
     {{"a", std::string(128, 'a')}, {"b", std::string(16384, 'b')}, {"id", std::string(16383, 'i')},
      {std::string(200, 'k'), "long key"}, {"value", std::string(127, 'v')}}},
    {"more keys than are gathered at once",
     {{"k09", "9"}, {"k08", "8"}, {"k07", "7"}, {"k06", "6"}, {"k05", "5"}, {"k04", "4"}, {"k03", "3"}, {"k02", "2"},
      {"k01", "1"}, {"k00", "0"}, {"k19", "19"}, {"k18", "18"}, {"k17", "17"}, {"k16", "16"}, {"k15", "15"},
      {"k14", "14"}, {"k13", "13"}, {"k12", "12"}, {"k11", "11"}, {"k10", "10"}, {"k00", "again"}},
     {{"k00", "again"}, {"k01", "1"}, {"k02", "2"}, {"k03", "3"}, {"k04", "4"}, {"k05", "5"}, {"k06", "6"},
      {"k07", "7"}, {"k08", "8"}, {"k09", "9"}, {"k10", "10"}, {"k11", "11"}, {"k12", "12"}, {"k13", "13"},
      {"k14", "14"}, {"k15", "15"}, {"k16", "16"}, {"k17", "17"}, {"k18", "18"}, {"k19", "19"}}},
};

TEST(PropertyAttributes, SetKeysReadBackInByteOrderOneTextEach)
{
    for (const SetCase& test : kSetCases) {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE(test.name);
        PropertyAttributes bySubscript;
        PropertyAttributes byAssign;
        std::vector<PropertyAttributes::Entry> entries;
        for (const auto& set : test.sets) {
            // operator[] and Assign, which receives duplicates in one array, must both keep the
            // last text for a repeated key. The two must also hold identical pairs.
            bySubscript[set.first] = set.second;
            entries.push_back(PropertyAttributes::Entry{set.first, set.second});
        }
        byAssign.Assign(entries.data(), entries.size());
        EXPECT_EQ(test.expected, Held(bySubscript));
        EXPECT_EQ(test.expected, Held(byAssign));
        EXPECT_EQ(test.expected.size(), bySubscript.size());
        EXPECT_EQ(test.expected.empty(), bySubscript.empty());
        for (const auto& expected : test.expected) {
            std::string_view text;
            // ASSERT_TRUE ends the whole test on a missing key, since text would hold nothing
            // meaningful to compare.
            ASSERT_TRUE(bySubscript.Find(expected.first, text));
            EXPECT_EQ(expected.second, text);
            // Reading an existing key through operator[] must give the same text that Find
            // reported.
            EXPECT_EQ(expected.second, std::string(bySubscript[expected.first]));
        }
    }
}

TEST(PropertyAttributes, MissingKeysReadEmpty)
{
    PropertyAttributes attributes;
    // Find must leave its output argument untouched when the key is absent, and Text must return
    // an empty text for a missing key.
    std::string_view text = "untouched";
    EXPECT_FALSE(attributes.Find("id", text));
    EXPECT_EQ("untouched", text);
    EXPECT_EQ("", attributes.Text("id"));
    attributes["id"] = "a";
    // Keys match on their whole length and case-sensitively: the prefix 'i', the extension 'idx'
    // and 'Id' are all misses after 'id' is set.
    EXPECT_FALSE(attributes.Find("i", text));
    EXPECT_FALSE(attributes.Find("idx", text));
    EXPECT_EQ("", attributes.Text("Id"));
}

TEST(PropertyAttributes, AssignKeepsTheKeysItDoesNotName)
{
    PropertyAttributes attributes;
    attributes["id"] = "a";
    attributes["value"] = "1";
    const PropertyAttributes::Entry more[] = {{"value", "2"}, {"size", "4"}, {"value", "3"}};
    // Assign merges into what is held: id, which it does not name, stays; value takes the later of
    // its two entries, 3; size is added.
    attributes.Assign(more, 3);
    EXPECT_EQ((Pairs{{"id", "a"}, {"size", "4"}, {"value", "3"}}), Held(attributes));
}

TEST(PropertyAttributes, ATextMayComeFromTheAttributesThemselves)
{
    PropertyAttributes attributes;
    attributes["id"] = "Drive Error Data";
    // Both assignments read from the object they write into; the result must be as if the source
    // text were read before the write.
    attributes["value"] = attributes.Text("id");
    // substr(6) drops the six bytes of 'Drive ', leaving 'Error Data' while value keeps the full
    // text.
    attributes["id"] = attributes.Text("id").substr(6);
    EXPECT_EQ((Pairs{{"id", "Error Data"}, {"value", "Drive Error Data"}}), Held(attributes));
}

TEST(PropertyAttributes, CopiesAreIndependentAndMovesTakeTheBlock)
{
    PropertyAttributes original;
    original["id"] = "a";
    // Changing the copy must leave the original's text as it was.
    PropertyAttributes copy(original);
    copy["id"] = "b";
    EXPECT_EQ("a", original.Text("id"));
    EXPECT_EQ("b", copy.Text("id"));
    original = copy;
    EXPECT_EQ("b", original.Text("id"));
    // The moved-from copy is not read again; only the destination's content is checked.
    PropertyAttributes moved(std::move(copy));
    EXPECT_EQ("b", moved.Text("id"));
    // Assigning a default-constructed object empties the target so begin equals end, and clear
    // likewise leaves size zero.
    original = PropertyAttributes();
    EXPECT_TRUE(original.empty());
    EXPECT_TRUE(original.begin() == original.end());
    moved.clear();
    EXPECT_EQ(0u, moved.size());
}

} // namespace
