/*
 * Checks three rendering helpers on hand-built nodes. GetPropertyValueText combines the value and
 * metaValue attributes. BuildPropertyPath climbs parent pointers and joins names with a given
 * separator. WriteWrappedText splits text into lines of at most width minus indent characters and
 * indents every line after the first; Wrapped passes "|\n" as the break so the breaks show in the
 * expected strings.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "common/OutputStreamToBuffer.h"
#include "report/RenderingFunctions.h"

using namespace ReportTest;
using YLMSDL_PRIVATE::PropertyPtr;

TEST(GetPropertyValueText, ShowsMetaValueBeforeTheRawValue)
{
    // A metaValue without a value still reads "empty"; with both, the metaValue leads and the
    // value follows in parentheses.
    EXPECT_EQ("empty", YLMSDL_PRIVATE::GetPropertyValueText(Node("MetaProperty")));
    EXPECT_EQ("empty", YLMSDL_PRIVATE::GetPropertyValueText(Node("MetaProperty", {{"metaValue", "Enabled"}})));
    EXPECT_EQ("2", YLMSDL_PRIVATE::GetPropertyValueText(Node("MetaProperty", {{"value", "2"}})));
    EXPECT_EQ("Enabled (2)",
              YLMSDL_PRIVATE::GetPropertyValueText(Node("MetaProperty", {{"value", "2"}, {"metaValue", "Enabled"}})));
}

TEST(BuildPropertyPath, JoinsDeviceNamesAboveTheNode)
{
    PropertyPtr root = NewReport();
    PropertyPtr header = Add(root, Node("MetaStructure", {{"id", "Header"}, {"variation", "1"}}));
    PropertyPtr controller = Add(root, Node("Device", {{"id", "C1"}, {"marketingName", "Ctrl A"}}));
    PropertyPtr drive = Add(controller, Node("Device", {{"id", "D1"}, {"marketingName", "Drive 1"}}));
    PropertyPtr holder = Add(drive, Node("MetaStructure", {{"id", "Holder"}}));
    PropertyPtr section = Add(holder, Node("MetaStructure", {{"id", "Identify"}, {"variation", "2"}}));

    std::string path;
    YLMSDL_PRIVATE::BuildPropertyPath(header, path, " : ");
    // Only Device ancestors add their marketingName, so the root above the header adds nothing;
    // the starting node gives its id plus its variation in parentheses.
    EXPECT_EQ("Header (1)", path);

    path.clear();
    YLMSDL_PRIVATE::BuildPropertyPath(section, path, " : ");
    // The MetaStructure "Holder" between drive and section adds nothing because it is not a
    // Device.
    EXPECT_EQ("Ctrl A : Drive 1 : Identify (2)", path);

    // The starting node contributes its id even when it has a display name.
    path.clear();
    YLMSDL_PRIVATE::BuildPropertyPath(drive, path, " : ");
    EXPECT_EQ("Ctrl A : D1", path);

    // With text already in path, the starting drive gives its marketingName like an ancestor
    // device, and the old text moves to the end after the separator.
    path = "Device Error Report";
    YLMSDL_PRIVATE::BuildPropertyPath(drive, path, "/");
    EXPECT_EQ("Ctrl A/Drive 1/Device Error Report", path);
}

namespace {

std::string Wrapped(const std::string& text, unsigned indent, unsigned width)
{
    Common::OutputStreamToBuffer out;
    YLMSDL_PRIVATE::WriteWrappedText(out, text, "|\n", indent, width);
    return out.getBuffer();
}

// Count two-letter groups joined by single blanks, letters cycling a to z, so the text has 3 *
// count - 1 characters.
std::string Groups(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::string(2, static_cast<char>('a' + i % 26));
    return text;
}

}  // namespace

TEST(WriteWrappedText, BreaksAtTheLastBlankThatFits)
{
    struct Case {
        std::string text;
        unsigned indent, width;
        std::string expected;
    };
    const std::string x150(150, 'x');
    // With indent 3 and width 12 the room is 9; "one two three four" is longer, its first 9
    // characters "one two t" end their last blank at 7, giving "one two"; then "three four" (10)
    // is cut at "three".
    const Case cases[] = {
        {"", 10, 5, ""},
        {x150, 10, 160, x150},
        {"abc def ghi", 0, 7, "abc|\ndef ghi"},
        {"abc def ghi", 2, 9, "abc|\n  def ghi"},
        {"one two three four", 3, 12, "one two|\n   three|\n   four"},
        // Indent beyond, or at, the width: no room to break into, the text goes whole.
        {"abc def ghi", 20, 10, "abc def ghi"},
        {"abc def ghi", 10, 10, "abc def ghi"},
        // No blank to break at: broken hard at the width, nothing lost.
        {"abcdefghij", 0, 4, "abcd|\nefgh|\nij"},
        {"a bcdefghij", 0, 5, "a bcd|\nefghi|\nj"},
        {"ab cdefghijk", 2, 6, "ab|\n  cdef|\n  ghij|\n  k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Wrapped(c.text, c.indent, c.width)) << c.text << " / " << c.indent << " / " << c.width;
}

TEST(WriteWrappedText, TwoCharacterGroupsBreakAfterFortyGroupsAtColumnForty)
{
    // 100 groups give 299 characters; with room 120, the blank at index 119 ends the first line
    // after 40 groups and is dropped, so the next line starts at 120.
    const std::string text = Groups(100);
    const std::string written = Wrapped(text, 40, 160);
    const std::string firstLine = written.substr(0, written.find('|'));
    EXPECT_EQ(text.substr(0, 119), firstLine);
    EXPECT_EQ("|\n" + std::string(40, ' ') + text.substr(120, 119) + "|\n" + std::string(40, ' ') + text.substr(240),
              written.substr(119));
}

TEST(WriteWrappedText, OneCharacterOverTheWidthBreaksAtTheLastBlankOfTheChunk)
{
    std::string text(151, 'y');
    text[70] = ' ';
    text[140] = ' ';
    // Room is 150 for 151 characters, so the later blank at 140 wins over the one at 70, and the
    // 10 characters after it go on an indented second line.
    EXPECT_EQ(text.substr(0, 140) + "|\n" + std::string(10, ' ') + text.substr(141), Wrapped(text, 10, 160));
}
