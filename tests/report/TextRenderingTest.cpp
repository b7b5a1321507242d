/*
 * Renders small trees as plain text with FormatText through Render, in normal and wear-gauge mode,
 * and checks exact pieces of layout: CR LF line ends, values padded to column 40, the device
 * summary, the consolidated error report, section headings, and debug log entries for node names
 * the text generator does not know.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "common/DebugLog.h"
#include "common/OutputStreamToBuffer.h"

using namespace ReportTest;
using namespace YLMSDL_PRIVATE;

namespace {

std::string Text(const PropertyPtr& root, bool wearGauge = false) { return Render(root, FormatText, wearGauge); }

}  // namespace

TEST(TextReport, EmptyAndHeaderOnlyReports)
{
    for (bool wearGauge : {false, true}) {
        PropertyPtr root = NewReport(wearGauge ? "PlumexWearGaugeReport" : "KRUReport");
        // A root without children writes nothing at all, in either mode.
        EXPECT_EQ("", Text(root, wearGauge));
        Add(root, Node("MetaProperty", {{"id", "KRU Version"}, {"value", "2.40.13.0"}}));
        // "KRU Version" has 11 characters, so 29 blanks put the value at column 40; header entries
        // without any Device still bring the summary block and its no-controllers line.
        EXPECT_EQ("KRU Version" + std::string(29, ' ') +
                      "2.40.13.0\r\n\r\nDevice Summary:\r\n\r\nNo supported controllers were detected.\r\n\r\n",
                  Text(root, wearGauge));
    }
}

TEST(TextReport, LabelsPushTheValuePastColumnFortyOnlyWhenTheyMust)
{
    struct Case {
        size_t labelLength;
        int depth;
        size_t valueColumn;
    };
    // Labels below the Device indent 3 columns per level, and the value starts at column 40 or one
    // past the label, whichever is later: at depth 2 a 45-character label spans columns 6 to 50,
    // so the value lands at 52.
    const Case cases[] = {{10, 1, 40}, {36, 1, 40}, {37, 1, 41}, {39, 0, 40}, {40, 0, 41}, {45, 2, 52}};
    for (const Case& c : cases) {
        PropertyPtr root = NewReport();
        PropertyPtr device = Add(root, Node("Device", {{"marketingName", "C"}}));
        PropertyPtr section = device;
        for (int d = 0; d < c.depth; ++d)
            section = Add(section, Node("MetaStructure", {{"id", "S"}}));
        Add(section, Node("MetaProperty", {{"id", std::string(c.labelLength, 'L')}, {"value", "V"}}));
        const std::string text = Text(root);
        const size_t line = text.find(std::string(c.labelLength, 'L'));
        ASSERT_NE(std::string::npos, line);
        // For the first line rfind gives npos, and adding one wraps it to 0.
        const size_t start = text.rfind('\n', line) + 1;
        EXPECT_EQ(c.valueColumn, text.find('V', line) - start) << c.labelLength << " at depth " << c.depth;
    }
}

TEST(TextReport, DeviceWithoutMessagesAndMessagesAboutTheControllerItself)
{
    PropertyPtr root = NewReport();
    PropertyPtr controller = Add(root, Node("Device", {{"id", "C1"}, {"marketingName", "Ctrl"}}));
    Add(controller, Node("Errors"));
    const std::string quiet = Text(root);
    // An empty "Errors" node still opens the consolidated report, but gives no table.
    EXPECT_NE(std::string::npos, quiet.find("   Ctrl\r\n\r\nConsolidated Error Report:\r\n\r\nReport for Ctrl\r\n"));
    EXPECT_EQ(std::string::npos, quiet.find("Device Error Report"));
}

TEST(TextReport, StructureWithoutValueOrRowsEndsItsLabelLineInBlanks)
{
    for (bool wearGauge : {false, true}) {
        PropertyPtr root = NewReport();
        PropertyPtr device = Add(root, Node("Device", {{"marketingName", "D"}}));
        PropertyPtr section = Add(device, Node("MetaStructure", {{"id", "Plumex Wear Gauge"}}));
        Add(section, Node("MetaPropertyStructure", {{"id", "Table"}}));
        // 3 blanks, 5 for "Table" and 32 padding reach column 40, where the missing value leaves
        // only the line end.
        EXPECT_NE(std::string::npos, Text(root, wearGauge).find("\r\n   Table" + std::string(32, ' ') + "\r\n"));
    }
}

TEST(TextReport, UnknownNodesAddNothingButADebugLogEntry)
{
    // The shared pointer given to the sink takes ownership, so log is never deleted here.
    Common::OutputStreamToBuffer* log = new Common::OutputStreamToBuffer;
    DebugLogAddSink(LOG_GENERAL, Common::shared_ptr<Common::OutputStream>(log));
    for (bool wearGauge : {false, true}) {
        PropertyPtr root = NewReport();
        PropertyPtr device = Add(root, Node("Device", {{"marketingName", "D"}}));
        const std::string plain = Text(root, wearGauge);
        // A Message placed directly under a Device instead of under Errors is also an unknown
        // node.
        Add(device, Node("Message", {{"id", "x"}, {"message", "m"}}));
        Add(device, Node("Anything", {{"id", "y"}, {"value", "v"}}));
        EXPECT_EQ(plain, Text(root, wearGauge));
    }
    // The buffer is read before the sinks go, since removing them may free the only owner of log.
    const std::string entries = log->getBuffer();
    DebugLogRemoveAllSinks();
    EXPECT_NE(std::string::npos, entries.find("] Plain text generator property name undefined: Message\n"));
    EXPECT_NE(std::string::npos, entries.find("] Plain text generator property name undefined: Anything\n"));
}

TEST(WearGaugeText, PrintsOnlyTheWearGaugeAndDriveInfoSections)
{
    PropertyPtr root = NewReport("PlumexWearGaugeReport");
    PropertyPtr device = Add(root, Node("Device", {{"marketingName", "D"}}));
    for (const char* id : {"Plumex Wear Gauge", "Physical Drive Info", "Physical Drive Status", "Identify Controller"}) {
        PropertyPtr section = Add(device, Node("MetaStructure", {{"id", id}}));
        Add(section, Node("MetaProperty", {{"id", std::string("in ") + id}, {"value", "1"}}));
    }
    const std::string text = Text(root, true);
    // Each printed section gets a "device : section" heading and a blank line before its
    // properties.
    EXPECT_NE(std::string::npos, text.find("D : Plumex Wear Gauge\r\n\r\n   in Plumex Wear Gauge"));
    EXPECT_NE(std::string::npos, text.find("D : Physical Drive Info\r\n\r\n   in Physical Drive Info"));
    // The status and identify sections and their properties leave no trace.
    EXPECT_EQ(std::string::npos, text.find("Status"));
    EXPECT_EQ(std::string::npos, text.find("Identify"));
}
