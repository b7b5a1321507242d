/*
 * Checks the report's escaping helpers for XML attributes, JSON strings, HTML text and HTML script
 * strings against fixed inputs and expected outputs. Each input is run through the
 * string-returning forms, and the stream-writing forms go through Written. The returning and
 * writing paths must therefore agree byte for byte.
 */
#include <gtest/gtest.h>

#include "common/OutputStreamToBuffer.h"
#include "report/Escaping.h"
#include "report/Property.h"

using namespace YLMSDL_PRIVATE;

namespace {

// Runs a stream-writing escaper into an in-memory buffer and returns what it wrote, so a writer
// can be checked against the same expected string as its string-returning counterpart.
std::string Written(void (*write)(Common::OutputStream&, std::string_view), const std::string& text)
{
    Common::OutputStreamToBuffer out;
    write(out, text);
    return out.getBuffer();
}

}  // namespace

TEST(Escaping, PlainTextPassesUnchanged)
{
    // Nothing in this text is reserved in the four contexts checked here, so an apostrophe and
    // multi-byte UTF-8 must come back unchanged.
    const std::string plain = "Veltra Controller 408 (Slot 0) 1.2.3 'quoted' \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(plain, EscapeXMLAttribute(plain));
    EXPECT_EQ(plain, EscapeJSONString(plain));
    EXPECT_EQ(plain, EscapeHTML(plain));
    EXPECT_EQ(plain, Written(WriteEscapedXMLAttribute, plain));
    EXPECT_EQ(plain, Written(WriteEscapedHTML, plain));
    Common::OutputStreamToBuffer out;
    // Only the piece wrapped in EscapedHTML is escaped when streamed; the literal tags around it
    // are written as given.
    out << "<td>" << EscapedHTML("a<b") << "</td>";
    EXPECT_EQ("<td>a&lt;b</td>", out.getBuffer());
}

TEST(Escaping, EachContextEscapesWhatItReserves)
{
    struct Case {
        // One input and the output expected from each of the four contexts.
        std::string in, xml, json, html, script;
    };
    // Rows show that an existing entity such as &amp; is escaped again rather than recognised, and
    // that a double quote becomes \" in JSON but &quot; elsewhere. A backslash is doubled only in
    // JSON and script, and an apostrophe is escaped only in script. Tab, newline and return become
    // numeric references in XML, short escapes in JSON and \x escapes in script, while HTML text
    // keeps them raw.
    const Case cases[] = {
        {"A&B", "A&amp;B", "A&B", "A&amp;B", "A&amp;B"},
        {"&amp;", "&amp;amp;", "&amp;", "&amp;amp;", "&amp;amp;"},
        {"<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;", "<b>\\\"x\\\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;",
         "&lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
        {"it's", "it's", "it's", "it's", "it\\'s"},
        {"a\\b", "a\\b", "a\\\\b", "a\\b", "a\\\\b"},
        {"t\tn\nr\r", "t&#9;n&#10;r&#13;", "t\\tn\\nr\\r", "t\tn\nr\r", "t\\x09n\\x0Ar\\x0D"},
        {std::string("a\x01" "b\x1f", 4), "a&#xFFFD;b&#xFFFD;", "a\\u0001b\\u001F", std::string("a\x01" "b\x1f", 4),
         "a\\x01b\\x1F"},
        // Bytes that are not UTF-8 are taken as Latin-1 characters.
        {"caf\xE9", "caf&#xE9;", "caf\\u00E9", "caf\xE9", "caf\xE9"},
        {"\xC3", "&#xC3;", "\\u00C3", "\xC3", "\xC3"},
        {"\xED\xA0\x80", "&#xED;&#xA0;&#x80;", "\\u00ED\\u00A0\\u0080", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"\xC0\xAF", "&#xC0;&#xAF;", "\\u00C0\\u00AF", "\xC0\xAF", "\xC0\xAF"},
        {"\xEF\xBF\xBF", "&#xFFFD;", "\xEF\xBF\xBF", "\xEF\xBF\xBF", "\xEF\xBF\xBF"},
        {"x\xE2\x80\xA8y", "x\xE2\x80\xA8y", "x\\u2028y", "x\xE2\x80\xA8y", "x\\u2028y"},
    };
    // Streaming c.in into each expectation labels a failure with the row's input.
    for (const Case& c : cases) {
        EXPECT_EQ(c.xml, EscapeXMLAttribute(c.in)) << c.in;
        EXPECT_EQ(c.json, EscapeJSONString(c.in)) << c.in;
        EXPECT_EQ(c.html, EscapeHTML(c.in)) << c.in;
        EXPECT_EQ(c.script, EscapeHTMLScriptString(c.in)) << c.in;
        EXPECT_EQ(c.xml, Written(WriteEscapedXMLAttribute, c.in)) << c.in;
        EXPECT_EQ(c.html, Written(WriteEscapedHTML, c.in)) << c.in;
    }
}
