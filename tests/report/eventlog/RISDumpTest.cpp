/*
 * Tests how RISData is written out: writeJSON and writeText on models built by hand, string
 * escaping in the JSON, and WriteRISDump end to end on a report rendered from a property tree by
 * ReportTest. The JSON checks compare whole documents, exact indentation included, built from the
 * jsonHeader, jsonEvent and JSONEnd pieces, and also run python3's json reader on them.
 * WriteRISDump is checked for its result code and for what it writes to the output stream. It is
 * also checked for the reason it writes to the error stream or, when none is given, to standard
 * error.
 */
#include <gtest/gtest.h>

#include "RISImageBuilder.h"
#include "ReportTestSupport.h"
#include "common/OutputStreamToBuffer.h"
#include "report/PropertyComposite.h"
#include "report/eventlog/RISData.h"
#include "report/eventlog/RISDump.h"

using namespace YLMSDL_PRIVATE;
using namespace EventLogTest;
using ReportTest::Add;
using ReportTest::Node;

namespace {

// Python's reader refuses what JSON does not allow: raw control characters in
// strings, bad escapes, trailing commas.
::testing::AssertionResult parsesAsStrictJSON(const std::string& document)
{
    // Pipes the document into python3's json.load; exit status 0 means it parsed.
    // PYTHONIOENCODING=utf-8 makes the reader decode its input as UTF-8.
    const int status =
        ReportTest::RunWithInput("PYTHONIOENCODING=utf-8 python3 -c 'import json,sys; json.load(sys.stdin)'", document);
    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "python3 exit status " << status << " on:\n" << document;
}

RISEvent event(int ordinal, const char* timestamp, const char* eventClass, const char* subclass, const char* summary,
               const std::string& detail)
{
    RISEvent e;
    e.m_ordinal = ordinal;
    e.m_timestamp = timestamp;
    e.m_class = eventClass;
    e.m_subclass = subclass;
    e.m_summary = summary;
    e.m_detail = detail;
    return e;
}

// Sets both the device list and the serial number, the two area values the writers print.
RISArea area(const std::string& devices, const std::string& serial, std::initializer_list<RISEvent> events)
{
    RISArea a;
    a.m_values[DEVICE_NAMES] = devices;
    a.m_values[CTRL_SERIAL_NUMBER] = serial;
    for (const RISEvent& e : events)
        a.m_events.push_back(e);
    return a;
}

RISControllerSection controller(const std::string& name, std::initializer_list<RISArea> areas)
{
    RISControllerSection section;
    section.m_name = name;
    for (const RISArea& a : areas)
        section.m_areas.push_back(a);
    return section;
}

// Header values as a report's header gives them; the OVRELD version stays unset.
void fillHeader(RISData& data, const std::string& time)
{
    data.m_header[APPLICATION_NAME] = "KRU";
    data.m_header[APPLICATION_VERSION] = "9.1.0";
    data.m_header[ZOLTAPI_VERSION] = "4.2";
    data.m_header[TIMESTAMP] = time;
}

// The writers render into a memory buffer that the tests compare whole.
std::string json(const RISData& data)
{
    Common::OutputStreamToBuffer out;
    data.writeJSON(out);
    return out.getBuffer();
}

std::string text(const RISData& data)
{
    Common::OutputStreamToBuffer out;
    data.writeText(out);
    return out.getBuffer();
}

// The document up to the opening of its controller list.
std::string jsonHeader(const std::string& time)
{
    // The OVRELD line is written with an empty value even though fillHeader never sets it, and it
    // comes before the time; writeText leaves it out.
    return "{\n"
           "  \"RISData\":\n"
           "  {\n"
           "    \"MetaPropertyList\":\n"
           "    [\n"
           "      { \"ID\" : \"Application Name\" , \"Value\" : \"KRU\" },\n"
           "      { \"ID\" : \"Version\" , \"Value\" : \"9.1.0\" },\n"
           "      { \"ID\" : \"Diagnostic Module Version\" , \"Value\" : \"4.2\" },\n"
           "      { \"ID\" : \"OVRELD Version\" , \"Value\" : \"\" },\n"
           "      { \"ID\" : \"Time Generated\" , \"Value\" : \"" +
           time +
           "\" }\n"
           "    ],\n"
           "    \"ControllerList\":\n"
           "    [\n";
}

const std::string JSONEnd =
    "    ]\n"
    "  }\n"
    "}\n";

// One event object as it appears inside an Events list, with members indented 21 spaces and braces
// 19. It ends after the closing brace with no comma or newline, so callers add ",\n" between
// events and "\n" after the last.
std::string jsonEvent(int id, const char* timestamp, const char* eventClass, const char* subclass, const char* summary,
                      const std::string& detail)
{
    const std::string indent(21, ' ');
    return "                   {\n" + indent + "\"ID\" : \"Event " + std::to_string(id) + "\",\n" + indent +
           "\"Timestamp\" : \"" + timestamp + "\",\n" + indent + "\"Class\" : \"" + eventClass + "\",\n" + indent +
           "\"Subclass\" : \"" + subclass + "\",\n" + indent + "\"Summary\" : \"" + summary + "\",\n" + indent +
           "\"Detail\" : \"" + detail + "\"\n" + "                   }";
}

}  // namespace

TEST(RISDump, ModelWithoutControllers)
{
    // An empty scanner pointer is enough because load is never called; the model is filled
    // directly.
    RISData data((Common::shared_ptr<ReportScanner>()));
    fillHeader(data, "T0");
    // With no controllers the list is opened and closed with nothing between.
    EXPECT_EQ(jsonHeader("T0") + JSONEnd, json(data));
    EXPECT_EQ(
        "Application Name : KRU\nVersion : 9.1.0\nDiagnostic Module Version : 4.2\nTime Generated : T0\n\n"
        "Controller List:\n\n\n",
        text(data));
}

TEST(RISDump, ModelWithAreasAndEvents)
{
    RISData data((Common::shared_ptr<ReportScanner>()));
    fillHeader(data, "T0");
    data.m_controllers.push_back(
        controller("Veltra Q10 in Slot 1",
                   {area("P,Q", "SN1",
                         {event(0, "2024-07-04 00:01:05", "Hot Plug", "Physical Drive Change", "Inserted.", "D0"),
                          event(1, "", "LLPI", "", "", "")}),
                    area("R", "SN2", {})}));
    data.m_controllers.push_back(controller("Plumex E4", {}));

    // IDs count from 1 while ordinals count from 0, so ordinal 0 becomes "Event 1". NumEvents is a
    // string, and an area's serial number does not appear in the JSON. A controller without areas
    // gets only its Name, with no EventLogs member.
    EXPECT_EQ(jsonHeader("T0") +
                  "      {\n"
                  "        \"Name\" : \"Veltra Q10 in Slot 1\",\n"
                  "        \"EventLogs\" :\n"
                  "           [\n"
                  "             {\n"
                  "               \"NumEvents\" : \"2\",\n"
                  "               \"Devices\" : \"P,Q\",\n"
                  "               \"Events\" : \n"
                  "                 [\n" +
                  jsonEvent(1, "2024-07-04 00:01:05", "Hot Plug", "Physical Drive Change", "Inserted.", "D0") + ",\n" +
                  jsonEvent(2, "", "LLPI", "", "", "") +
                  "\n"
                  "                 ]\n"
                  "             },\n"
                  "             {\n"
                  "               \"NumEvents\" : \"0\",\n"
                  "               \"Devices\" : \"R\",\n"
                  "               \"Events\" : \n"
                  "                 [\n"
                  "                 ]\n"
                  "             }\n"
                  "           ]\n"
                  "      },\n"
                  "      {\n"
                  "        \"Name\" : \"Plumex E4\"\n"
                  "      }\n" +
                  JSONEnd,
              json(data));
    // The text listing prints each area's devices and serial number but no events.
    EXPECT_EQ(
        "Application Name : KRU\nVersion : 9.1.0\nDiagnostic Module Version : 4.2\nTime Generated : T0\n\n"
        "Controller List:\n\n"
        "Veltra Q10 in Slot 1\n"
        "Device(s)               : P,Q\n"
        "Controller Serial Number: SN1\n"
        "Device(s)               : R\n"
        "Controller Serial Number: SN2\n\n"
        "Plumex E4\n\n\n",
        text(data));
    EXPECT_TRUE(parsesAsStrictJSON(json(data)));
}

// Values reach the document as JSON strings that give back the value; a NUL does
// not end the value.
TEST(RISDump, JSONValuesAreEscaped)
{
    RISData data((Common::shared_ptr<ReportScanner>()));
    // The explicit length keeps the NUL inside the value, between the 0x01 byte and D.
    fillHeader(data, std::string("A\"B\\C\x01\0D", 8));
    data.m_controllers.push_back(
        controller("Q\"10\"", {area("P\tQ", "", {event(0, "", "", "", "", std::string("line\nnext\0tail", 14))})}));
    const std::string document = json(data);
    EXPECT_NE(std::string::npos, document.find("\"Value\" : \"A\\\"B\\\\C\\u0001\\u0000D\" }\n"));
    EXPECT_NE(std::string::npos, document.find("\"Name\" : \"Q\\\"10\\\"\",\n"));
    EXPECT_NE(std::string::npos, document.find("\"Devices\" : \"P\\tQ\",\n"));
    EXPECT_NE(std::string::npos, document.find("\"Detail\" : \"line\\nnext\\u0000tail\"\n"));
    EXPECT_EQ(std::string::npos, document.find('\0'));
    EXPECT_TRUE(parsesAsStrictJSON(document));
    // Reading the document back must give exactly the original values, NUL and all.
    EXPECT_EQ(0, ReportTest::RunWithInput(
                     "python3 -c 'import json,sys; d=json.load(sys.stdin)[\"RISData\"]; "
                     "sys.exit(0 if d[\"MetaPropertyList\"][4][\"Value\"] == \"A\\\"B\\\\C\\x01\\x00D\" and "
                     "d[\"ControllerList\"][0][\"EventLogs\"][0][\"Events\"][0][\"Detail\"] == "
                     "\"line\\nnext\\x00tail\" else 1)'",
                     document));
}

namespace {

// Adds a MetaProperty node carrying an id and a value.
void property(const PropertyPtr& parent, const char* id, const std::string& value)
{
    Add(parent, Node("MetaProperty", {{"id", id}, {"value", value}}));
}

// One row of a device table; the dump joins the rows' Device values with commas into the area's
// device list.
PropertyPtr deviceRow(const PropertyPtr& table, const char* position, const char* device)
{
    PropertyPtr row = Add(table, Node("MetaStructure", {{"id", "Row"}}));
    property(row, "Position", position);
    property(row, "Device", device);
    property(row, "Status", "OK");
    return row;
}

// The area image of the first controller: three events from slot 1 on, and a record in
// slot 0 that the walk does not reach.
RISImageBuilder controllerImage()
{
    RISImageBuilder image;
    // The serial field's leading blanks are trimmed, giving VQ10SN0042. The walk covers slots 1 to
    // 3, so the record in slot 0 never reaches the output.
    image.serial("  VQ10SN0042").ring(3, 1);
    image.event(0, TestEvent{0x0D, 0x00, 0x00, {}, packedDate(2020, 1, 1), 0});
    image.event(1, TestEvent{0x05, 0x00, 0x00, {0x0002, 0x0103, 0, 0, 0}, packedDate(2024, 7, 4), 65});
    // Time 86400 gives this event an empty timestamp.
    image.event(2, TestEvent{0x01, 0x00, 0x01, {0x05, 1, 0, 0x0203, 0}, packedDate(2024, 7, 4), 86400});
    image.event(3, TestEvent{0x0B, 0x00, 0x00, {0xBEEF, 0, 0, 0, 0}, packedDate(2023, 12, 31), 86399});
    return image;
}

// A diagnostic report as the report generator builds it, with one controller that
// has configuration metadata and one that has none.
std::string renderedReport()
{
    PropertyPtr root = ReportTest::NewReport("KRUReport");
    property(root, "KRU Version", "9.1.0");
    property(root, "Diagnostic Module Version", "4.2");
    property(root, "Time Generated", "Tuesday, May 7, 2024 9:00:00 AM");

    // A Device node's marketingName becomes the controller section's name.
    PropertyPtr first = Add(root, Node("Device", {{"id", "AC:1"}, {"marketingName", "Veltra Q10 in Slot 1"}}));
    Add(first, Node("Errors"));
    PropertyPtr identify = Add(first, Node("MetaStructure", {{"id", "Identify Controller"}}));
    property(identify, "Firmware Version", "1.0");
    // The metadata structure holds the device table, the signature and the hex dump of the area
    // image; the second controller has none of these.
    PropertyPtr metadata = Add(first, Node("MetaStructure", {{"id", "Veltra Configuration Metadata"}}));
    PropertyPtr devices = Add(metadata, Node("MetaPropertyStructure", {{"id", "Device Number"}, {"value", "2"}}));
    deviceRow(devices, "0", "Logical Drive 1");
    deviceRow(devices, "1", "Physical Drive 1I:1:2");
    property(metadata, "RIS Signature", "RIS-4711");
    // Dumped to RISEventRingEnd so the three events decode.
    property(metadata, "RIS Hex Dump", controllerImage().hexDump(RISEventRingEnd));

    PropertyPtr second = Add(root, Node("Device", {{"id", "AC:2"}, {"marketingName", "Torvex Q20 in Slot 2"}}));
    Add(second, Node("Errors"));
    property(Add(second, Node("MetaStructure", {{"id", "Identify Controller"}})), "Firmware Version", "2.0");
    // The tree is rendered in text format, the form WriteRISDump is given here.
    return ReportTest::Render(root, FormatText, false);
}

}  // namespace

TEST(RISDump, RenderedReportGivesTheControllersEventLogs)
{
    const std::string report = renderedReport();
    Common::OutputStreamToBuffer out;
    Common::OutputStreamToBuffer errors;
    ASSERT_EQ(RISDumpWritten, WriteRISDump(report, RISDumpJSON, out, errors)) << report;
    EXPECT_TRUE(errors.getBuffer().empty());
    // Events are numbered 1 to 3 in walk order from slot 1; the RIS signature does not appear in
    // the JSON.
    const std::string expected =
        jsonHeader("Tuesday, May 7, 2024 9:00:00 AM") +
        "      {\n"
        "        \"Name\" : \"Veltra Q10 in Slot 1\",\n"
        "        \"EventLogs\" :\n"
        "           [\n"
        "             {\n"
        "               \"NumEvents\" : \"3\",\n"
        "               \"Devices\" : \"Logical Drive 1,Physical Drive 1I:1:2\",\n"
        "               \"Events\" : \n"
        "                 [\n" +
        jsonEvent(1, "2024-07-04 00:01:05", "Logical Drive", "Status", "State change.",
                  "State change, logical drive 0x0002. Previous logical drive state (0x03): Logical drive is "
                  "degraded. New logical drive state (0x00): Logical drive OK. Spare status (0x00): No spare "
                  "configured") +
        ",\n" +
        jsonEvent(2, "", "Hot Plug", "Physical Drive Change", "Inserted.",
                  "Physical drive number: 0x05. Configured drive flag: 1. Spare drive flag: 0. Big drive: "
                  "0x00000005. Enclosure Box: 02. Bay: 03") +
        ",\n" + jsonEvent(3, "2023-12-31 23:59:59", "Serial Output", "Data Available", "", "Data 1: 0000BEEF.") +
        "\n"
        "                 ]\n"
        "             }\n"
        "           ]\n"
        "      },\n"
        "      {\n"
        "        \"Name\" : \"Torvex Q20 in Slot 2\"\n"
        "      }\n" +
        JSONEnd;
    EXPECT_EQ(expected, out.getBuffer());
    EXPECT_TRUE(parsesAsStrictJSON(out.getBuffer()));

    Common::OutputStreamToBuffer listing;
    // The same report gives the text listing, with the trimmed serial number and only a name for
    // the controller without metadata.
    ASSERT_EQ(RISDumpWritten, WriteRISDump(report, RISDumpText, listing, errors));
    EXPECT_EQ(
        "Application Name : KRU\n"
        "Version : 9.1.0\n"
        "Diagnostic Module Version : 4.2\n"
        "Time Generated : Tuesday, May 7, 2024 9:00:00 AM\n"
        "\n"
        "Controller List:\n"
        "\n"
        "Veltra Q10 in Slot 1\n"
        "Device(s)               : Logical Drive 1,Physical Drive 1I:1:2\n"
        "Controller Serial Number: VQ10SN0042\n"
        "\n"
        "Torvex Q20 in Slot 2\n"
        "\n"
        "\n",
        listing.getBuffer());
}

TEST(RISDump, AReportThatCannotBeReadWritesItsReasonAndNothingElse)
{
    // An empty report gives RISDumpNoReport with no reason written; header failures give
    // RISDumpLoadFailed and the reason plus a newline. In both formats nothing reaches the output
    // stream.
    const struct {
        std::string report;
        RISDumpResult result;
        std::string error;
    } cases[] = {
        {"", RISDumpNoReport, ""},
        {"Device Summary:\r\n", RISDumpLoadFailed, "The report header ends before its version and time entries\n"},
        {"Firmware Revision                       1\r\n", RISDumpLoadFailed,
         "Invalid pair name received from scanner: Firmware Revision\n"},
    };
    for (const auto& c : cases) {
        for (RISDumpFormat format : {RISDumpText, RISDumpJSON}) {
            Common::OutputStreamToBuffer out;
            Common::OutputStreamToBuffer errors;
            EXPECT_EQ(c.result, WriteRISDump(c.report, format, out, errors));
            EXPECT_EQ("", out.getBuffer());
            EXPECT_EQ(c.error, errors.getBuffer());
        }
    }
}

TEST(RISDump, WithoutAnErrorStreamTheReasonGoesToStandardError)
{
    Common::OutputStreamToBuffer out;
    testing::internal::CaptureStderr();
    // Called without an error stream, so the reason is captured from standard error instead.
    const RISDumpResult result = WriteRISDump("Device Summary:\r\n", RISDumpJSON, out);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(RISDumpLoadFailed, result);
    EXPECT_EQ("The report header ends before its version and time entries\n", written);
    EXPECT_EQ("", out.getBuffer());
}
