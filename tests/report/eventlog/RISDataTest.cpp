/*
 * Tests RISData::load on report text fed through a TextReportScanner. Load reads the header pairs
 * into m_header, then opens a controller section for each "Identify Controller" heading. It also
 * opens an area in the current section for each metadata or "RIS Data Area" heading, storing the
 * area's device list, its signature, and the serial number and events decoded from its hex dump. A
 * header that cannot be read makes load return false with a reason in m_error. FailedScanner
 * stands for a scanner that has already failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RISImageBuilder.h"
#include "ScannerTestSupport.h"
#include "report/eventlog/RISData.h"

using namespace YLMSDL_PRIVATE;
using namespace EventLogTest;

namespace {

// The three pairs a complete header needs: the application version, the module version and the
// time.
const std::string StandardHeader = pairLine("KRU Version", "9.1.0") + pairLine("Diagnostic Module Version", "4.2") +
                                   pairLine("Time Generated", "Tuesday, May 7, 2024 9:00:00 AM");

// The scanner gets the text and its length as an unsigned count.
Common::shared_ptr<ReportScanner> textScanner(const std::string& text)
{
    return Common::shared_ptr<ReportScanner>(
        new TextReportScanner(sharedText(text), static_cast<unsigned>(text.size())));
}

// A heading is the name, " : " and the heading kind, set off by blank lines; the name becomes the
// section's m_name.
std::string controllerHeading(const std::string& name) { return "\r\n" + name + " : Identify Controller\r\n\r\n"; }

std::string areaHeading(const std::string& name) { return "\r\n" + name + " : Veltra Configuration Metadata\r\n\r\n"; }

// An area image whose serial number and one event tell the areas apart.
std::string hexDumpWithSerial(const std::string& serial)
{
    RISImageBuilder image;
    image.serial(serial).ring(1, 0).event(0, TestEvent{0x0B, 0, 0, {0xC0DE, 0, 0, 0, 0}, 0, 0});
    // The dump runs to RISEventRingEnd, since a shorter image yields no events.
    return hexDumpPair(image, RISEventRingEnd);
}

// Copied in order so tests can index sections by position.
std::vector<const RISControllerSection*> sections(const RISData& data)
{
    std::vector<const RISControllerSection*> list;
    for (const RISControllerSection& section : data.m_controllers)
        list.push_back(&section);
    return list;
}

std::vector<const RISArea*> areas(const RISControllerSection& section)
{
    std::vector<const RISArea*> list;
    for (const RISArea& area : section.m_areas)
        list.push_back(&area);
    return list;
}

// Reports failure from the start through m_failed and finds nothing; nextPair records a test
// failure, so a load that keeps reading after the scanner failed is caught.
class FailedScanner : public ReportScanner {
public:
    FailedScanner() { m_failed = true; }
    bool findNextSection(std::string&) override { return false; }
    bool findNextArea() override { return false; }
    bool nextPair(std::string&, std::string&) override
    {
        ADD_FAILURE() << "read after failure";
        return false;
    }
    bool nextAreaPair(std::string&, std::string&) override { return false; }
};

}  // namespace

TEST(RISData, HeaderPairsAreReadInAnyOrder)
{
    // The application name is the pair name minus its trailing " Version": "Demo Version" gives
    // Demo, and "Kit Version Version" gives "Kit Version". The OVRELD pair fills its own key
    // instead, and pairs missing from the header read as empty.
    const struct {
        std::string text;
        const char* application;
        const char* version;
        const char* module;
        const char* time;
        const char* ovreld;
    } cases[] = {
        {StandardHeader, "KRU", "9.1.0", "4.2", "Tuesday, May 7, 2024 9:00:00 AM", ""},
        {pairLine("Time Generated", "T") + pairLine("Demo Version", "1.0") + pairLine("Diagnostic Module Version", "M"),
         "Demo", "1.0", "M", "T", ""},
        // The same pair twice counts twice; the later value stands.
        {pairLine("KRU Version", "1") + pairLine("KRU Version", "2") + pairLine("Time Generated", "T"), "KRU", "2", "",
         "T", ""},
        {pairLine("OVRELD Version", "O") + pairLine("Kit Version Version", "3") + pairLine("Time Generated", "T"),
         "Kit Version", "3", "", "T", "O"},
    };
    for (const auto& c : cases) {
        RISData data(textScanner(c.text));
        ASSERT_TRUE(data.load()) << c.text;
        EXPECT_EQ(c.application, risValue(data.m_header, APPLICATION_NAME));
        EXPECT_EQ(c.version, risValue(data.m_header, APPLICATION_VERSION));
        EXPECT_EQ(c.module, risValue(data.m_header, ZOLTAPI_VERSION));
        EXPECT_EQ(c.time, risValue(data.m_header, TIMESTAMP));
        EXPECT_EQ(c.ovreld, risValue(data.m_header, OVRELD_VERSION));
        // A header with no headings after it loads with no sections and no error.
        EXPECT_TRUE(data.m_controllers.empty());
        EXPECT_EQ("", data.m_error);
    }
}

TEST(RISData, AHeaderThatCannotBeReadFailsTheLoadWithAReason)
{
    // A pair name the header does not know fails at once, naming it. Too few pairs fail with one
    // shared reason, whether the text is empty, only two pairs are given, or a line that is not a
    // pair breaks the header off before the standard pairs.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {pairLine("Firmware Revision", "1") + StandardHeader,
         "Invalid pair name received from scanner: Firmware Revision"},
        {pairLine("KRU Version", "1") + pairLine("Time Generated", "T"),
         "The report header ends before its version and time entries"},
        {pairLine("KRU Version", "1") + "short line\r\n" + StandardHeader,
         "The report header ends before its version and time entries"},
        {"", "The report header ends before its version and time entries"},
    };
    for (const auto& c : cases) {
        RISData data(textScanner(c.text));
        EXPECT_FALSE(data.load()) << c.text;
        EXPECT_EQ(c.error, data.m_error);
    }
    // A scanner that has already failed gives its own reason without any pair being read.
    RISData failed(Common::shared_ptr<ReportScanner>(new FailedScanner));
    EXPECT_FALSE(failed.load());
    EXPECT_EQ("The report could not be scanned", failed.m_error);
}

TEST(RISData, AreasAreReadPerControllerSection)
{
    // Four sections result: the Device Summary lines open none, and the "Other" pair is skipped.
    // The area heading naming Torvex Q20 still belongs to the first section, because areas go to
    // the section last opened, not to the name in their heading. Plumex E3 has no area heading, so
    // it gets no areas.
    const std::string text =
        StandardHeader + "\r\nDevice Summary:\r\n   Veltra Q10 in Slot 1\r\n" +
        controllerHeading("Veltra Q10 in Slot 1") + pairLine("   Firmware Version", "1.0") +
        areaHeading("Veltra Q10 in Slot 1") + pairLine("   Device Number", "P,Q") +
        pairLine("   RIS Signature", "SIG-A") + hexDumpWithSerial("SN-A1") + pairLine("   Other", "x") +
        // The image may come before the device list.
        "\r\nVeltra Q10 in Slot 1 : RIS Data Area\r\n\r\n" + hexDumpWithSerial("SN-A2") +
        pairLine("   Device Number", "R") +
        // An area without an image ends at the next heading.
        areaHeading("Torvex Q20 in Slot 2") + pairLine("   Device Number", "S") +
        controllerHeading("Torvex Q20 in Slot 2") + areaHeading("Torvex Q20 in Slot 2") +
        pairLine("   Device Number", "T") + hexDumpWithSerial("SN-B") +
        // An area without a device list ends at the next controller heading.
        areaHeading("Torvex Q20 in Slot 2") + hexDumpWithSerial("SN-C") + controllerHeading("Plumex E3") +
        controllerHeading("Plumex E4") + areaHeading("Plumex E4") + pairLine("   Device Number", "U");
    RISData data(textScanner(text));
    ASSERT_TRUE(data.load());
    const auto controllers = sections(data);
    ASSERT_EQ(4u, controllers.size());
    EXPECT_EQ("Veltra Q10 in Slot 1", controllers[0]->m_name);
    EXPECT_EQ("Torvex Q20 in Slot 2", controllers[1]->m_name);
    EXPECT_EQ("Plumex E3", controllers[2]->m_name);
    EXPECT_EQ("Plumex E4", controllers[3]->m_name);

    const struct {
        size_t controller;
        size_t area;
        const char* devices;
        const char* signature;
        const char* serial;  // nullptr: the area holds no image
    } expected[] = {
        {0, 0, "P,Q", "SIG-A", "SN-A1"}, {0, 1, "R", "", "SN-A2"}, {0, 2, "S", "", nullptr},
        {1, 0, "T", "", "SN-B"},         {1, 1, "", "", "SN-C"},   {3, 0, "U", "", nullptr},
    };
    std::vector<std::vector<const RISArea*>> found;
    for (const RISControllerSection* section : controllers)
        found.push_back(areas(*section));
    // Area counts per section: 3, 2, 0 and 1.
    EXPECT_EQ(3u, found[0].size());
    EXPECT_EQ(2u, found[1].size());
    EXPECT_EQ(0u, found[2].size());
    EXPECT_EQ(1u, found[3].size());
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "controller " << e.controller << " area " << e.area);
        ASSERT_LT(e.area, found[e.controller].size());
        const RISArea& area = *found[e.controller][e.area];
        EXPECT_EQ(e.devices, risValue(area.m_values, DEVICE_NAMES));
        EXPECT_EQ(e.signature, risValue(area.m_values, RIS_SIGNATURE));
        if (e.serial == nullptr) {
            // Without an image the serial-number key is absent, not set to an empty value.
            EXPECT_EQ(area.m_values.end(), area.m_values.find(CTRL_SERIAL_NUMBER));
            EXPECT_TRUE(area.m_events.empty());
        } else {
            EXPECT_EQ(e.serial, risValue(area.m_values, CTRL_SERIAL_NUMBER));
            ASSERT_EQ(1u, area.m_events.size());
            // The one event is the 0xC0DE serial-output record that hexDumpWithSerial places in
            // each image.
            EXPECT_EQ("Data 1: 0000C0DE.", area.m_events.begin()->m_detail);
        }
    }
}

TEST(RISData, SectionsOfTheSameNameKeepTheirOwnAreas)
{
    const std::string text = StandardHeader + controllerHeading("Veltra Q10") + areaHeading("Veltra Q10") +
                             pairLine("   Device Number", "first") + hexDumpWithSerial("SN-1") +
                             controllerHeading("Veltra Q10") + areaHeading("Veltra Q10") +
                             pairLine("   Device Number", "second") + hexDumpWithSerial("SN-2");
    RISData data(textScanner(text));
    ASSERT_TRUE(data.load());
    const auto controllers = sections(data);
    // Two headings with one name give two sections, each keeping the area read under it.
    ASSERT_EQ(2u, controllers.size());
    const char* const devices[] = {"first", "second"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ("Veltra Q10", controllers[i]->m_name);
        const auto list = areas(*controllers[i]);
        ASSERT_EQ(1u, list.size());
        EXPECT_EQ(devices[i], risValue(list[0]->m_values, DEVICE_NAMES));
    }
}
