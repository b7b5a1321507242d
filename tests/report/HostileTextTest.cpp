/*
 * Builds one report whose texts carry quotes, markup, entities, backslashes, control characters,
 * multi-byte and non-UTF-8 bytes and a closing script tag, then renders it in every format. XML
 * and JSON output are fed to xmllint and python3 through RunWithInput, and those tests are skipped
 * when the tool is absent. The HTML output is searched for raw versus escaped pieces. Plain text
 * must carry the bytes through untouched.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"

using namespace ReportTest;
using namespace YLMSDL_PRIVATE;

namespace {

// Device texts as a misbehaving device or a careless builder may hand them on.
const std::string Hostile = std::string("Q\"uo'te <b>&amp; & back\\slash ctl\x01\x1f tab\t nl\n cr\r ") +
                            "utf8 \xC3\xA9\xE2\x82\xAC latin1 \xE9\xFF end \xE2\x80\xA8 </script>";

// Puts Hostile into ids, names, values, the port, a message, a variation and a metaValue at each
// node kind the renderers handle: header property, device, error message, section, table and row,
// and attached device. rootName picks the report kind, so the same tree serves KRU and wear-gauge
// output.
PropertyPtr HostileReport(const std::string& rootName)
{
    PropertyPtr root = NewReport(rootName);
    Add(root, Node("MetaProperty", {{"id", "KRU Version " + Hostile}, {"value", Hostile}}));
    PropertyPtr device = Add(root, Node("Device", {{"id", "AC:" + Hostile},
                                                   {"marketingName", "Ctrl " + Hostile},
                                                   {"deviceType", "ArrayController"},
                                                   {"port", Hostile}}));
    PropertyPtr errors = Add(device, Node("Errors"));
    Add(errors, Node("Message", {{"id", "PD:" + Hostile}, {"marketingName", "Drive " + Hostile},
                                 {"severity", "Critical"}, {"message", Hostile}}));
    // The section id is kept exactly as the wear-gauge name so this section's contents reach the
    // wear-gauge JSON, which writes only a section of that name.
    PropertyPtr section = Add(device, Node("MetaStructure", {{"id", "Plumex Wear Gauge"}, {"variation", Hostile}}));
    Add(section, Node("MetaProperty", {{"id", Hostile}, {"value", Hostile}, {"metaValue", Hostile}}));
    PropertyPtr odd = Add(device, Node("MetaStructure", {{"id", "Sec " + Hostile}}));
    PropertyPtr table = Add(odd, Node("MetaPropertyStructure", {{"id", Hostile}, {"value", Hostile}}));
    PropertyPtr row = Add(table, Node("MetaStructure", {{"id", Hostile}}));
    Add(row, Node("MetaProperty", {{"id", Hostile}, {"value", Hostile}}));
    Add(device, Node("Device", {{"id", "PD:" + Hostile}, {"marketingName", "Drive " + Hostile}}));
    return root;
}

}  // namespace

TEST(HostileText, XMLStaysWellFormed)
{
    if (!HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint not installed";
    // The XML renderer writes no declaration, so one is prepended for xmllint; a nonzero exit
    // means the output is not well-formed, and the document is printed on failure.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                            Render(HostileReport("KRUReport"), FormatXML, false);
    EXPECT_EQ(0, RunWithInput("xmllint --noout -", xml)) << xml;
    // The parser gives back the device's text, apart from what XML cannot carry.
    EXPECT_EQ(0, RunWithInput("xmllint --xpath 'string(//Device/@port)' - | grep -q 'Q\"uo.te <b>&amp; & back'", xml));
}

TEST(HostileText, JSONParses)
{
    if (!HaveProgram("python3"))
        GTEST_SKIP() << "python3 not installed";
    const std::string js = Render(HostileReport("PlumexWearGaugeReport"), FormatJSON, true);
    const std::string prefix = "var PlumexWearGaugeReportJSON = ";
    // Wear-gauge JSON is a script assignment, so the variable prefix is checked and cut off before
    // the rest is parsed as plain JSON.
    ASSERT_EQ(prefix, js.substr(0, prefix.size()));
    const std::string json = js.substr(prefix.size());
    // PYTHONIOENCODING=utf-8 fixes the interpreter's stream encoding so the parse does not depend
    // on the machine's locale.
    EXPECT_EQ(0, RunWithInput("PYTHONIOENCODING=utf-8 python3 -c 'import json,sys; json.load(sys.stdin)'", json)) << json;
    // Values come back as the device sent them, the bytes that are not UTF-8 read as Latin-1.
    EXPECT_EQ(0, RunWithInput("PYTHONIOENCODING=utf-8 python3 -c 'import json,sys; "
                              "d=json.load(sys.stdin)[\"PlumexWearGaugeReport\"][\"DeviceList\"][0]; "
                              "sys.exit(0 if d[\"port\"].encode(\"latin-1\", \"replace\").startswith("
                              "b\"Q\\\"uo\\x27te <b>&amp; & back\\\\slash ctl\\x01\\x1f tab\\t nl\\n cr\\r utf8\") "
                              "and \"\\u00e9\\u00ff\" in d[\"port\"] else 1)'",
                              json));
}

TEST(HostileText, HTMLKeepsDeviceTextOutOfTheMarkup)
{
    const std::string html = Render(HostileReport("KRUReport"), FormatHTML, false);
    // Device markup may reach the page only escaped, so no raw <b> can survive.
    EXPECT_EQ(std::string::npos, html.find("<b>"));
    // The closing script tag has to be escaped even after the multi-byte sequence before it, and
    // that sequence itself stays raw in HTML text.
    EXPECT_EQ(std::string::npos, html.find("end \xE2\x80\xA8 </script>"));
    EXPECT_NE(std::string::npos, html.find("end \xE2\x80\xA8 &lt;/script&gt;"));
    // A double quote must appear only as &quot;, and the device's own &amp; is escaped again so
    // the page shows it as sent.
    EXPECT_EQ(std::string::npos, html.find("Q\"uo"));
    EXPECT_NE(std::string::npos, html.find("Q&quot;uo'te &lt;b&gt;&amp;amp; &amp; back\\slash"));
    // Inside the scroll calls the texts are script literals first.
    EXPECT_NE(std::string::npos, html.find("ScrollToKRUReportDevice('AC:Q&quot;uo\\'te &lt;b&gt;&amp;amp; &amp; "
                                           "back\\\\slash ctl\\x01\\x1F tab\\x09 nl\\x0A cr\\x0D "));
}

TEST(HostileText, PlainTextKeepsTheBytes)
{
    const std::string text = Render(HostileReport("KRUReport"), FormatText, false);
    // Plain text applies no escaping, so the entire hostile string appears verbatim after the name
    // prefix.
    EXPECT_NE(std::string::npos, text.find("Ctrl " + Hostile));
}
