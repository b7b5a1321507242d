/*
 * Exercises the HTML, XML and wear-gauge JSON renderers on small trees built with NewReport, Node
 * and Add, matching exact fragments of the output. Render takes the tree, a format number and the
 * wear-gauge flag. HTML tests cover the header table, controller icons, error blocks, severity
 * icons, section links, attached devices, the hex-dump note and row colouring. Row colours change
 * between renderings through the shared altRowToggle. The XML test covers attribute order,
 * escaping and empty elements, and the JSON tests cover the wrapper and which children are
 * written.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/HtmlDeviceSections.h"

using namespace ReportTest;
using namespace YLMSDL_PRIVATE;

namespace {

// Substring test used for checking fragments of a larger rendering.
bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

TEST(HtmlReport, EmptyAndHeaderOnlyReports)
{
    PropertyPtr root = NewReport();
    // A root with no children renders as an empty string in HTML, with no table at all.
    EXPECT_EQ("", Render(root, FormatHTML, false));
    Add(root, Node("MetaProperty", {{"id", "KRU Version"}, {"value", "2.40.13.0"}}));
    // A header property alone still produces the full top table: the property row, a spacer row,
    // the controller caption and the note that no controllers were detected.
    EXPECT_EQ("<table id=\"KRUReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
              "class=\"dataTable\"><caption>Diagnostic Report Information</caption>"
              "<tr><td width=\"20%\">KRU Version</td><td width=\"80%\">2.40.13.0</td></tr>"
              "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>"
              "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>"
              "<tr><td colspan=\"2\">No supported controllers were detected</td></tr></table>",
              Render(root, FormatHTML, false));
}

TEST(HtmlReport, IconNumbersCountDevicesOnlyAndMessagesWithoutErrorsNodeGiveNoErrorBlock)
{
    PropertyPtr root = NewReport();
    // Icons are numbered per device, so the MetaProperty between A and B takes no index and B is
    // icon 1. The type match is case-sensitive, so B's lowercase 'arraycontroller' gets the
    // generic device icon rather than the controller icon.
    Add(root, Node("Device", {{"id", "A"}, {"marketingName", "First"}, {"deviceType", "ArrayController"}}));
    Add(root, Node("MetaProperty", {{"id", "between"}, {"value", "x"}}));
    Add(root, Node("Device", {{"id", "B"}, {"marketingName", "Second"}, {"deviceType", "arraycontroller"}}));
    const std::string html = Render(root, FormatHTML, false);
    EXPECT_TRUE(Contains(html, "AddFilterToIcon(\"controllerIcon0\", \"images/ctrl20.png\", 20, 20)"));
    EXPECT_TRUE(Contains(html, "AddFilterToIcon(\"controllerIcon1\", \"images/ndxdevice20.png\", 20, 20)"));
    EXPECT_FALSE(Contains(html, "controllerIcon2"));
    // With no Errors node there is no consolidated error block, and the controller list ends
    // directly with the spacer row.
    EXPECT_FALSE(Contains(html, "Consolidated Error Report"));
    EXPECT_TRUE(Contains(html, "Second</a></td></tr><tr><td colspan=\"2\" height=\"15px;\"></td></tr></table>"));
}

TEST(HtmlReport, SeverityIcons)
{
    // Severity is matched exactly and case-sensitively: 'Critical' and 'Warning' get their own
    // icons, while 'Info', empty and lowercase 'critical' all get the info icon.
    const struct {
        const char* severity;
        const char* icon;
    } cases[] = {{"Critical", "critical12"}, {"Warning", "degraded12"}, {"Info", "infostat12"}, {"", "infostat12"},
                 {"critical", "infostat12"}};
    for (const auto& c : cases) {
        PropertyPtr root = NewReport();
        PropertyPtr device = Add(root, Node("Device", {{"id", "A"}, {"marketingName", "Ctrl"}}));
        PropertyPtr errors = Add(device, Node("Errors"));
        // The message's id matches the device id A, so it concerns the controller itself rather
        // than an attached device.
        Add(errors, Node("Message", {{"id", "A"}, {"marketingName", "Ctrl"}, {"severity", c.severity}, {"message", "m"}}));
        const std::string html = Render(root, FormatHTML, false);
        EXPECT_TRUE(Contains(html, std::string("src=\"images/") + c.icon + ".png\"")) << c.severity;
        // A message about the controller itself has no controller link in front.
        EXPECT_FALSE(Contains(html, "</a> : <a"));
    }
}

TEST(HtmlSections, RowColoursAlternateAcrossRenderings)
{
    PropertyPtr root = NewReport();
    PropertyPtr device = Add(root, Node("Device", {{"id", "A"}, {"marketingName", "Ctrl"}}));
    PropertyPtr section = Add(device, Node("MetaStructure", {{"id", "S"}}));
    Add(section, Node("MetaProperty", {{"id", "p"}, {"value", "1"}}));
    // Two consecutive renderings give the same row opposite colours: altRowColor the first time,
    // no class the second.
    altRowToggle = true;
    EXPECT_TRUE(Contains(Render(root, FormatHTML, false), "<tr class=\"altRowColor\"><td width=\"20%\">p</td>"));
    EXPECT_TRUE(Contains(Render(root, FormatHTML, false), "<tr><td width=\"20%\">p</td>"));
}

TEST(HtmlSections, AttachedDevicesSectionsAndEdgeNodes)
{
    PropertyPtr root = NewReport();
    PropertyPtr device = Add(root, Node("Device", {{"id", "A"}, {"marketingName", "Ctrl"}}));
    // A nonempty variation appears in brackets after the section name; an empty variation adds
    // nothing to the link text.
    Add(device, Node("MetaStructure", {{"id", "S"}, {"variation", "2"}}));
    Add(device, Node("MetaStructure", {{"id", "T"}, {"variation", ""}}));
    PropertyPtr d1 = Add(device, Node("Device", {{"id", "D1"}, {"marketingName", "One"}}));
    // D11 is a child of D1, so it goes into a nested table inside D1's cell. The rowspan of 3
    // counts only D1, D2 and D3, the direct children of A.
    Add(d1, Node("Device", {{"id", "D11"}, {"marketingName", "Eleven"}}));
    Add(device, Node("Device", {{"id", "D2"}, {"marketingName", "Two"}}));
    Add(device, Node("Device", {{"id", "D3"}, {"marketingName", "Three"}}));
    PropertyPtr errors = Add(device, Node("Errors"));
    // An Errors node holding no Message child gives no device error block.
    Add(errors, Node("NotAMessage", {{"id", "x"}}));
    // A MetaPropertyStructure with no rows still renders a nested table containing only an empty
    // caption row.
    Add(device, Node("MetaPropertyStructure", {{"id", "Bare"}}));
    const std::string html = Render(root, FormatHTML, false);

    EXPECT_TRUE(Contains(html, "('A','S');\">S (2)</a><br/><a style=\"cursor:hand;cursor:pointer;\" "
                               "onclick=\"ScrollToKRUReportDeviceSection('A','T');\">T</a></td></tr>"));
    EXPECT_TRUE(Contains(html, "<tr><td nowrap=\"1\" align=\"right\" valign=\"top\" rowspan=\"3\">Attached Device(s):</td>"
                               "<td colspan=\"2\"><a style=\"cursor:hand;cursor:pointer;\" "
                               "onclick=\"ScrollToKRUReportDevice('D1');\">One</a>"
                               "<table style=\"margin-left:60px;border-collapse:collapse;\">"
                               "<tr><td style=\"border:none;padding:0px;\"><a style=\"cursor:hand;cursor:pointer;\" "
                               "onclick=\"ScrollToKRUReportDevice('D11');\">Eleven</a></td></tr></table></td></tr><tr>"
                               "<td colspan=\"2\"><a"));
    EXPECT_FALSE(Contains(html, "Device Error Report"));
    EXPECT_TRUE(Contains(html, "<td>Bare</td><td colspan=\"2\"><table cellspacing=\"0\" cellpadding=\"3\" "
                               "class=\"nestedTable\"><tr class=\"captionRow\"></tr></table></td></tr>"));
    // A device without sections shows the "None" link; one without attached devices has no such row.
    EXPECT_TRUE(Contains(html, "<table id=\"D2\"") && Contains(html, "None<br/></a></td></tr></table>"));
}

TEST(HtmlSections, HexDumpNoteReplacesTheValue)
{
    PropertyPtr root = NewReport();
    PropertyPtr device = Add(root, Node("Device", {{"id", "A"}, {"marketingName", "Ctrl"}}));
    // A property named 'RIS Hex Dump' has its value replaced by a note whose closing words come
    // from RISNoteSaveReportWords. The test builds the expected text from that constant rather
    // than copying it.
    Add(device, Node("MetaProperty", {{"id", "RIS Hex Dump"}}));
    EXPECT_TRUE(Contains(Render(root, FormatHTML, false),
                         std::string("colspan=\"2\">Not displayed.  Note: The configuration metadata has been captured "
                                     "but it is too large to display in this application. A complete report, including "
                                     "the metadata, is available ") +
                             RISNoteSaveReportWords + ".</td></tr>"));
}

TEST(XmlReport, ShapesOfElementsAndAttributes)
{
    PropertyPtr root = NewReport();
    // An element with no children is written in the self-closing form, and every line ends in
    // CRLF.
    EXPECT_EQ("<KRUReport/>\r\n", Render(root, FormatXML, false));
    // Attributes are written in byte order of their keys, whatever order they were set in, so
    // Index, id and value come out in that order. Each nesting level adds three spaces of indent.
    PropertyPtr device = Add(root, Node("Device", {{"value", "v"}, {"id", "i"}, {"Index", "0"}}));
    // The id is escaped, an empty variation is dropped, and a nonempty variation is appended to
    // the id as ' (2)' instead of being written as an attribute.
    PropertyPtr section = Add(device, Node("MetaStructure", {{"id", "A&B"}, {"variation", ""}, {"size", "1"}}));
    Add(section, Node("MetaStructure", {{"id", "Identify Controller"}, {"variation", "2"}}));
    EXPECT_EQ("<KRUReport>\r\n"
              "   <Device Index=\"0\" id=\"i\" value=\"v\">\r\n"
              "      <MetaStructure id=\"A&amp;B\" size=\"1\">\r\n"
              "         <MetaStructure id=\"Identify Controller (2)\"/>\r\n"
              "      </MetaStructure>\r\n"
              "   </Device>\r\n"
              "</KRUReport>\r\n",
              Render(root, FormatXML, false));
}

TEST(WearGaugeJSON, FrameAndRunsOfRootChildren)
{
    PropertyPtr root = NewReport("PlumexWearGaugeReport");
    // The wrapper assigns a JavaScript variable named after the root, with the root name as the
    // only key; an empty root yields just this wrapper and its closing braces.
    const std::string frame = "var PlumexWearGaugeReportJSON = { \r\n   \"PlumexWearGaugeReport\" : \r\n   {\r\n";
    EXPECT_EQ(frame + "   }\r\n}", Render(root, FormatJSON, true));

    // The expected output has an empty MetaPropertyList ahead of a DeviceList holding only D.
    // Neither the property 'late' nor device E after it is written.
    Add(root, Node("Device", {{"id", "D"}}));
    Add(root, Node("MetaProperty", {{"id", "late"}}));
    Add(root, Node("Device", {{"id", "E"}}));
    EXPECT_EQ(frame +
                  "      \"MetaPropertyList\" : \r\n      [\r\n\r\n      ],\r\n"
                  "      \"DeviceList\" : \r\n      [\r\n"
                  "         {\r\n            \"id\" : \"D\"\r\n         }\r\n      ]\r\n"
                  "   }\r\n}",
              Render(root, FormatJSON, true));
}

TEST(WearGaugeJSON, NestedDevicesAndSections)
{
    PropertyPtr root = NewReport("PlumexWearGaugeReport");
    PropertyPtr device = Add(root, Node("Device", {{"id", "C"}}));
    // Only the section named 'Plumex Wear Gauge' is written, under the key PlumexWearGauge, with
    // its MetaProperty children a and b. The MetaPropertyStructure inside it and 'Other Section'
    // are left out.
    PropertyPtr section = Add(device, Node("MetaStructure", {{"id", "Plumex Wear Gauge"}}));
    Add(section, Node("MetaProperty", {{"id", "a"}}));
    Add(section, Node("MetaPropertyStructure", {{"id", "skipped"}}));
    Add(section, Node("MetaProperty", {{"id", "b"}}));
    Add(device, Node("MetaStructure", {{"id", "Other Section"}}));
    Add(device, Node("Device", {{"id", "D1"}}));
    Add(device, Node("Device", {{"id", "D2"}}));
    const std::string json = Render(root, FormatJSON, true);
    // The section array follows the device id on the same line with no break before its first
    // element. The nested DeviceList uses the same bracketed layout as the one at the root.
    EXPECT_TRUE(Contains(json, "            \"id\" : \"C\",\"PlumexWearGauge\" : [               {\r\n"
                               "                  \"id\" : \"a\"\r\n               },                "
                               "{\r\n                  \"id\" : \"b\"\r\n               }],\r\n"
                               "            \"DeviceList\" : \r\n            [\r\n"
                               "               {\r\n                  \"id\" : \"D1\"\r\n               },\r\n"
                               "               {\r\n                  \"id\" : \"D2\"\r\n               }\r\n"
                               "            ]\r\n         }"))
        << json;
    EXPECT_FALSE(Contains(json, "skipped"));
    EXPECT_FALSE(Contains(json, "Other"));
}
