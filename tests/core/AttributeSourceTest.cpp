/*
 * Tests of AttributeSource, the store of named values. Each test builds a source through
 * SetAttribute or addAttribute and reads it back through the lookup methods and through names(),
 * which lists every entry in iteration order. Each expected string therefore pins both the
 * contents and the order of iteration, which the tests expect to be the byte order of names. The
 * large-set test mirrors every change in a std::map and compares after each step, so any
 * difference between the lookups and the listing is reported with its step.
 */
#include "core/AttributeSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Core::Attribute;
using Core::AttributeSource;
using Core::AttributeValue;

namespace {

// Builds a source holding exactly one attribute; tests often call a method on the returned
// temporary directly.
AttributeSource withAttribute(const std::string& name, const std::string& text)
{
    AttributeSource source;
    source.SetAttribute(Attribute(name, AttributeValue(text)));
    return source;
}

// Flattens a source into "name=text;" pairs in iteration order, so one string comparison checks
// both the entries and their order; an empty source gives "".
std::string names(const AttributeSource& source)
{
    std::string text;
    for (Core::AttributeMap::const_iterator it = source.AttributesBegin(); it != source.AttributesEnd(); ++it)
        text += it->first + "=" + it->second.GetText() + ";";
    return text;
}

} // namespace

TEST(AttributeSource, TwoValuedAttributesAreTestedByTheirTail)
{
    const std::string name = "ATTR_NAME_HBA_MODE_ENABLED";
    // Each row gives a value text and what IsAttributeTrue and IsAttributeFalse should answer. The
    // rows expect an exact, case-sensitive match of the whole tail: lower-case "true", a trailing
    // space, a bare "TRUE", an empty text and a value with no tail all answer neither.
    struct Case {
        const char* value; // null: attribute absent
        bool isTrue;
        bool isFalse;
    } cases[] = {
        {"ATTR_VALUE_HBA_MODE_ENABLED_TRUE", true, false},
        {"ATTR_VALUE_HBA_MODE_ENABLED_FALSE", false, true},
        {nullptr, false, false},
        {"ATTR_VALUE_HBA_MODE_ENABLED_true", false, false},
        {"ATTR_VALUE_HBA_MODE_ENABLED_TRUE ", false, false},
        {"TRUE", false, false}, // shorter than the name: no tail at all
        {"", false, false},
        {"ATTR_VALUE_HBA_MODE_ENABLED", false, false},
    };
    for (const Case& c : cases) {
        // Each row runs on a fresh source, so earlier rows cannot leak into later ones.
        AttributeSource source = c.value ? withAttribute(name, c.value) : AttributeSource();
        // The row's text, or "absent", is printed with a failure so the failing row can be told
        // apart.
        EXPECT_EQ(c.isTrue, source.IsAttributeTrue(name)) << (c.value ? c.value : "absent");
        EXPECT_EQ(c.isFalse, source.IsAttributeFalse(name)) << (c.value ? c.value : "absent");
    }
    // Only the tail counts: "_CHANGED_TRUE" is not "_TRUE".
    EXPECT_FALSE(withAttribute("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE").IsAttributeTrue("ATTR_NAME_PORT_MODE"));
}

TEST(AttributeSource, AbsentNamesReadAsEmpty)
{
    AttributeSource source;
    // An absent name reads as the empty string rather than failing.
    EXPECT_EQ("", source.GetAttributeString("ATTR_NAME_X"));
    AttributeValue value = source.GetAttribute("ATTR_NAME_X");
    // GetAttribute on an absent name gives a value equal to AttributeValue(""), so absence and an
    // empty text look alike through this call; HasAttribute tells them apart.
    EXPECT_TRUE(value == AttributeValue(""));
    EXPECT_FALSE(source.HasAttribute("ATTR_NAME_X"));
    // Even with an empty text, HasAttributeValue is false for an absent name, so it is not just
    // GetAttributeString compared with the text.
    EXPECT_FALSE(source.HasAttributeValue("ATTR_NAME_X", ""));
    // Removing a name that is not there must leave the source as it was.
    source.RemoveAttribute("ATTR_NAME_X");
    EXPECT_EQ("", names(source));
}

TEST(AttributeSource, OneEntryPerNameInByteOrder)
{
    AttributeSource source;
    source.SetAttribute(Attribute("ATTR_NAME_STATUS", AttributeValue("one")));
    source.SetAttribute(Attribute("ATTR_NAME_SIZE", AttributeValue("2")));
    // A second SetAttribute under the same name replaces the value, so STATUS is listed once, with
    // "two".
    source.SetAttribute(Attribute("ATTR_NAME_STATUS", AttributeValue("two")));
    source.SetAttribute(Attribute("B", AttributeValue("")));
    source.SetAttribute(Attribute("a", AttributeValue("")));
    // Byte order puts "ATTR_..." before "B" because 'A' < 'B', and upper-case "B" (0x42) before
    // lower-case "a" (0x61).
    EXPECT_EQ("ATTR_NAME_SIZE=2;ATTR_NAME_STATUS=two;B=;a=;", names(source));
    source.RemoveAttribute("B");
    EXPECT_EQ("ATTR_NAME_SIZE=2;ATTR_NAME_STATUS=two;a=;", names(source));
}

TEST(AttributeSource, ValueTestIsExact)
{
    // HasAttributeValue compares the stored text exactly: a lower-case variant, or one trailing
    // space, is not a match.
    EXPECT_TRUE(withAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS")
                    .HasAttributeValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"));
    EXPECT_FALSE(withAttribute("ATTR_NAME_STATUS", "attr_value_status_success")
                     .HasAttributeValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"));
    EXPECT_FALSE(withAttribute("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS ")
                     .HasAttributeValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SUCCESS"));
}

TEST(AttributeSource, MergeKeepsWhatTheSourceLacksAssignmentKeepsNothing)
{
    AttributeSource source;
    source.SetAttribute(Attribute("P", AttributeValue("1")));
    source.SetAttribute(Attribute("Q", AttributeValue("2")));
    AttributeSource merged;
    merged.SetAttribute(Attribute("Q", AttributeValue("9")));
    merged.SetAttribute(Attribute("R", AttributeValue("3")));
    // assigned is a copy of merged taken before the merge, so it starts with Q=9 and R=3.
    AttributeSource assigned(merged);

    // The merge takes every entry of source, overwriting Q=9 with Q=2, and keeps R, which source
    // lacks.
    merged.MergeAttributes(source);
    EXPECT_EQ("P=1;Q=2;R=3;", names(merged));
    // Assignment replaces the whole set, so R and Q=9 are gone.
    assigned = source;
    EXPECT_EQ("P=1;Q=2;", names(assigned));
    // Assigning a source's attributes to itself must leave its entries as they are.
    assigned.AssignAttributes(assigned);
    EXPECT_EQ("P=1;Q=2;", names(assigned));

    // Copies clone: changing the copy leaves the source alone.
    assigned.SetAttribute(Attribute("P", AttributeValue("changed")));
    EXPECT_EQ("P=1;Q=2;", names(source));
}

TEST(AttributeSource, AddAttributeSkipsEmptyTextsUnlessAskedToKeepThem)
{
    AttributeSource source;
    source.SetAttribute(Attribute("A", AttributeValue("old")));
    // With the flag false an empty text is skipped, so A keeps "old".
    source.addAttribute(Attribute("A", AttributeValue("")), false);
    // A value holding nothing reads as an empty text and is likewise skipped, so B is never added.
    source.addAttribute(Attribute("B", AttributeValue::Adopt(nullptr)), false);
    EXPECT_EQ("A=old;", names(source));
    // With the flag true the empty text is stored and replaces "old".
    source.addAttribute(Attribute("A", AttributeValue("")), true);
    // A number zero reads as "0", which is not empty, so C is added even with the flag false.
    source.addAttribute(Attribute("C", AttributeValue(0u)), false);
    EXPECT_EQ("A=;C=0;", names(source));
    // Constant texts and long held texts read as the texts they are.
    source.addAttribute(Attribute("D", AttributeValue::FromConstant("")), false);
    source.addAttribute(Attribute("E", AttributeValue::FromConstant("e")), false);
    source.addAttribute(Attribute("F", AttributeValue(std::string("a text longer than a short one"))), false);
    EXPECT_EQ("A=;C=0;E=e;F=a text longer than a short one;", names(source));
    source.ClearAttributes();
    EXPECT_EQ("", names(source));
}

// A set large enough for its names to be indexed answers as the plain sorted list does, through
// every change: new names, replaced values, removals (which shift the index's later entries),
// copies, assignments and clearing. Names that share a hash slot are frequent among 80.
TEST(AttributeSource, LargeSetsAnswerAsTheirListDoes)
{
    std::map<std::string, std::string> expected;
    AttributeSource source;
    // Since 7919 % 97 is 62 and 97 is prime, i*62 % 97 gives distinct names for i from 0 to 96
    // (i=1 gives ITEM_62, i=2 gives ITEM_27). From i=97 the names repeat: i=97 gives ITEM_0, as
    // i=0 does.
    const auto nameOf = [](unsigned i) { return "ATTR_NAME_ITEM_" + std::to_string(i * 7919 % 97); };
    // Compares the source with the map in two ways: the full listing, and, for every name nameOf
    // makes for i below 120, presence, text and the exact value test. Names the map lacks must
    // read as empty.
    const auto check = [&](const AttributeSource& checked, const char* step) {
        std::string listed;
        for (const auto& entry : expected)
            listed += entry.first + "=" + entry.second + ";";
        EXPECT_EQ(listed, names(checked)) << step;
        for (unsigned i = 0; i < 120; ++i) {
            const std::string name = nameOf(i);
            const auto found = expected.find(name);
            EXPECT_EQ(found != expected.end(), checked.HasAttribute(name)) << step << " " << name;
            EXPECT_EQ(found != expected.end() ? found->second : "", checked.GetAttributeString(name)) << step;
            if (found != expected.end()) {
                EXPECT_TRUE(checked.HasAttributeValue(name, found->second)) << step << " " << name;
            }
        }
    };
    // Checks at i = 0, 9, …, 72, so the source is compared at many sizes, from one entry to 73.
    for (unsigned i = 0; i < 80; ++i) {
        source.SetAttribute(Attribute(nameOf(i), AttributeValue("v" + std::to_string(i))));
        expected[nameOf(i)] = "v" + std::to_string(i);
        if (i % 9 == 0)
            check(source, "growing");
    }
    // Every third name gets a new value; the count stays at 80.
    for (unsigned i = 0; i < 80; i += 3) {
        source.SetAttribute(Attribute(nameOf(i), AttributeValue("again")));
        expected[nameOf(i)] = "again";
    }
    check(source, "replaced");
    // Removes the 40 odd indices, leaving 40 entries, and checks at i = 11, 33, 55 and 77, the odd
    // multiples of 11.
    for (unsigned i = 1; i < 80; i += 2) {
        source.RemoveAttribute(nameOf(i));
        expected.erase(nameOf(i));
        if (i % 11 == 0)
            check(source, "shrinking");
    }
    // Removing a name that was never added must change nothing.
    source.RemoveAttribute("ATTR_NAME_NEVER_THERE");
    check(source, "removed");
    // i from 80 to 96 adds 17 new names. i from 97 to 119 reuses the names of i from 0 to 22: it
    // sets the 12 even ones to "late" and re-adds the 11 odd ones removed above, leaving 68
    // entries.
    for (unsigned i = 80; i < 120; ++i) {
        source.SetAttribute(Attribute(nameOf(i), AttributeValue("late")));
        expected[nameOf(i)] = "late";
    }
    check(source, "refilled");
    const AttributeSource copy(source);
    check(copy, "copy");
    // assigned starts small and answers 40 lookups before it is overwritten, so the assignment is
    // tested on a target that has already been queried.
    AttributeSource assigned = withAttribute("ATTR_NAME_ITEM_1", "x");
    for (unsigned i = 0; i < 40; ++i)
        assigned.HasAttribute(nameOf(i));
    assigned = source;
    check(assigned, "assigned");
    source.ClearAttributes();
    expected.clear();
    check(source, "cleared");
}
