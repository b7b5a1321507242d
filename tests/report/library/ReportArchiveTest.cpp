/*
 * Tests that the KRU and wear-gauge report archives hold their members in a fixed order, end with
 * a checksum member built from one line per earlier member, and validate. Before each test the
 * fixture builds one controller with a drive, offers a debug-log read that returns a fixed dump,
 * and writes serial output files into a rooted machine. writeKRUArchive then starts a report,
 * writes it to /out/report.zip and reads its members back. Further tests compare members with
 * fresh renderings, run external archive tools when they are installed, validate tampered copies,
 * and check that device texts and failed writes stay where they belong.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ArchiveSupport.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/HtmlDeviceSections.h"
#include "report/ViewerPages.h"
#include "report/library/ReportLibrary.h"
#include "report/library/SerialOutputFiles.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"
#include "support/RootedMachine.h"

namespace {

using namespace LibraryTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace DM = Interface::DiagnosticMod::ArrayController;

// Folder on the rooted machine that holds the serial output files; SetUp puts slot.1 and
// slot.1.old there for the controller in slot 1.
const std::string Serial = "/var/spool/torvex/qvkrm/registry/serial_output/";

// One controller in slot 1 with a solid-state drive, its serial output on the server and a
// crash dump on the controller.
class ReportArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-1",
                              {{AC::ATTR_NAME_SLOT, "1"}, {AC::ATTR_NAME_MARKETING_NAME, "Veltra Array 40"}});
        tree.add(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive-1",
                 {{PD::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS_SSD}, {PD::ATTR_NAME_PORT, "1I"}});
        tree.offerDiagnostics({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE});
        tree.offer(DM::OPERATION_READ_DEBUG_LOG, kindsOf({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}),
                   [this](Node&, ScriptedOperation&) {
                       Core::OperationReturn result;
                       // The size is the decimal text of the dump's length, "7" for the default
                       // dump, so it agrees with the text attribute byte for byte.
                       result.SetAttribute(Core::Attribute(DM::ATTR_NAME_DEBUG_LOG_SIZE, Core::AttributeValue(std::to_string(dump.size()))));
                       result.SetAttribute(Core::Attribute(DM::ATTR_NAME_DEBUG_LOG_TEXT, Core::AttributeValue(dump)));
                       return result;
                   });
        tree.refresh();
        machine.tree().file(Serial + "slot.1", "console line one\r\n");
        // The explicit length of 12 keeps the embedded NUL. Built from the bare literal, the
        // string would stop after "older", and the archive test checks that the member keeps all
        // 12 bytes.
        machine.tree().file(Serial + "slot.1.old", std::string("older\0output", 12));
        // The output folder has to exist before an archive is written into it; output() only maps
        // names under /out to their paths in the machine's tree.
        machine.tree().directory("/out");
    }

    std::string output(const std::string& name) { return machine.tree().path("/out/" + name); }

    // Starts a KRU report and writes it to report.zip. A failed write is recorded as a test
    // failure with the library's message, and the members are read back from the file either way.
    Members writeKRUArchive()
    {
        YLMSDL::StartKRUReport(true, nullptr, nullptr);
        const YLMSDL::WriteResult written = YLMSDL::WriteReportArchiveFile(output("report.zip"));
        EXPECT_TRUE(written.ok) << written.message;
        return readMembers(output("report.zip"));
    }

    RootedMachine machine;
    LibraryTree tree;
    DevicePtr controller;
    // Seven bytes with a NUL inside, so the archive test can show that the dump member is copied
    // past the NUL.
    std::string dump = std::string("LOCK\0UP", 7);
};

TEST_F(ReportArchiveTest, KRUArchiveHoldsItsMembersInOrderWithOneChecksumLineEach)
{
    const Members members = writeKRUArchive();
    // The three renderings come first, then the serial output file and its .old copy, then the
    // dump named after slot 1, with the checksum member last.
    const std::vector<std::string> expected = {"KRUReport.htm", "KRUReport.txt", "KRUReport.xml", "slot.1",
                                               "slot.1.old", "LockupDetails_slot_1.bin", "report.checksum"};
    ASSERT_EQ(expected, names(members));
    std::string lines;
    // The bound i + 1 < size leaves out the checksum member itself. With seven members, six lines
    // are built in member order, and together they must equal its whole content.
    for (size_t i = 0; i + 1 < members.size(); ++i)
        lines += checksumLine(members[i].first, members[i].second);
    EXPECT_EQ(lines, members.back().second);
    EXPECT_EQ(std::string("older\0output", 12), members[4].second);
    EXPECT_EQ(dump, members[5].second);
    // A status of 0 is what a valid archive gives; the tampering test pairs it with ok being true.
    EXPECT_EQ(0u, YLMSDL::ValidateReportFile(output("report.zip")).status);

    const std::string& page = members[0].second;
    // The marker must not survive anywhere in the page.
    EXPECT_EQ(std::string::npos, page.find("<!.DiagHtmlOutput>"));
    // The XML member must begin, at offset 0, with this declaration followed by a newline.
    EXPECT_EQ(0u, members[2].second.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
}

// The members are written as they are rendered: each is still the whole rendering, the page
// the viewer template with the HTML rendering in its placeholder's place.
TEST_F(ReportArchiveTest, RenderedMembersAreTheWholeRenderings)
{
    // The HTML rendering alternates its rows' colours from one rendering to the next.
    const bool rowToggle = YLMSDL_PRIVATE::altRowToggle;
    const Members members = writeKRUArchive();
    // Restoring the toggle here makes the rendering below start from the same state as the one
    // written into the archive, so both alternate their rows alike.
    YLMSDL_PRIVATE::altRowToggle = rowToggle;
    std::string page = YLMSDL_PRIVATE::KRUViewerTemplate();
    const std::string placeholder = YLMSDL_PRIVATE::KRUViewerPlaceholder;
    // Only the first occurrence of the placeholder is replaced, by rendering 0; the archive's text
    // and XML members are renderings 3 and 2.
    page.replace(page.find(placeholder), placeholder.size(), YLMSDL::GetReportText(0));
    ASSERT_GE(members.size(), 3u);
    EXPECT_TRUE(page == members[0].second);
    EXPECT_EQ(YLMSDL::GetReportText(3), members[1].second);
    EXPECT_EQ(YLMSDL::GetReportText(2), members[2].second);
    // The XML must hold at least one device element, so the comparisons above are not between two
    // empty renderings.
    EXPECT_NE(std::string::npos, members[2].second.find("<Device "));
}

TEST_F(ReportArchiveTest, ArchiveToolsReadTheArchiveAndTheXmlMember)
{
    const Members members = writeKRUArchive();
    const std::string archive = output("report.zip");
    // Each tool check runs only when that tool is installed, so on a machine with none of them the
    // test only writes the archive.
    if (toolInstalled("unzip")) {
        EXPECT_EQ(0, run("unzip -t '" + archive + "'"));
    }
    if (toolInstalled("python3")) {
        // The script checks every member's CRC, checks that the member names equal the
        // comma-separated list in the same order, and reads each member.
        std::string script = "import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                             "names=[i.filename for i in z.infolist()]\nassert names==sys.argv[2].split(',')\n"
                             "for n in names: z.read(n)\n";
        writeFile(output("read.py"), script);
        EXPECT_EQ(0, run("python3 '" + output("read.py") + "' '" + archive + "' '" +
                         "KRUReport.htm,KRUReport.txt,KRUReport.xml,slot.1,slot.1.old,LockupDetails_slot_1.bin,report.checksum'"));
    }
    if (toolInstalled("xmllint")) {
        // xmllint --noout parses the XML member and prints nothing; a non-zero exit means the
        // member is not well-formed.
        writeFile(output("KRUReport.xml"), members[2].second);
        EXPECT_EQ(0, run("xmllint --noout '" + output("KRUReport.xml") + "'"));
    }
}

TEST_F(ReportArchiveTest, WearGaugeArchiveHasFourMembersAndItsDataParses)
{
    YLMSDL::StartSSDReport(true, nullptr, nullptr);
    const std::string archive = output("wear.zip");
    ASSERT_TRUE(YLMSDL::WriteReportArchiveFile(archive).ok);
    const Members members = readMembers(archive);
    const std::vector<std::string> expected = {"PlumexWearGaugeReport.txt", "PlumexWearGaugeReport.htm",
                                               "PlumexWearGaugeReport.js", "report.checksum"};
    ASSERT_EQ(expected, names(members));
    // The checksum member is the other three members' lines concatenated in order, the same rule
    // as for the KRU archive.
    EXPECT_EQ(checksumLine(members[0].first, members[0].second) + checksumLine(members[1].first, members[1].second) +
                  checksumLine(members[2].first, members[2].second),
              members[3].second);
    EXPECT_EQ(0u, YLMSDL::ValidateReportFile(archive).status);
    EXPECT_NE(std::string::npos, members[2].second.find("\"DeviceList\""));
    if (toolInstalled("python3")) {
        writeFile(output("data.js"), members[2].second);
        // Everything after the first '=' in the data member must load as a single JSON value.
        writeFile(output("parse.py"), "import json,sys\nt=open(sys.argv[1]).read()\njson.loads(t[t.index('=')+1:])\n");
        EXPECT_EQ(0, run("python3 '" + output("parse.py") + "' '" + output("data.js") + "'"));
    }
}

// A damaged copy of a good archive, and the status it validates to; nothing is written.
TEST_F(ReportArchiveTest, TamperedCopiesValidateToTheirStatus)
{
    const Members good = writeKRUArchive();
    // The raw bytes of the good archive are kept for the rows that damage the file itself rather
    // than its members.
    const std::string original = readFile(output("report.zip"));
    struct Row {
        const char* what;
        std::function<void(const std::string& path)> make;
        unsigned status;
    };
    // By row, content or CRC mismatches and a missing listed member give 3, and a malformed or
    // oversized checksum member gives 1. A truncated, cut, non-archive or absent file gives 2, and
    // an archive without a checksum member, even an empty one, gives 4.
    const Row rows[] = {
        {"a changed byte of a member",
         [&](const std::string& path) {
             Members members = good;
             // Flips the lowest bit of the eleventh byte of the text rendering, while the checksum
             // member still describes the original.
             members[1].second[10] ^= 0x01;
             writeMembers(path, members);
         },
         3},
        {"a missing member",
         [&](const std::string& path) {
             Members members = good;
             // Removes slot.1 while the checksum member still lists its line.
             members.erase(members.begin() + 3);
             writeMembers(path, members);
         },
         3},
        {"a checksum line without its field separator",
         [&](const std::string& path) {
             Members members = good;
             // Only the first ':' becomes '-', which breaks the fields of that one line.
             members.back().second.replace(members.back().second.find(':'), 1, "-");
             writeMembers(path, members);
         },
         1},
        {"no checksum member",
         [&](const std::string& path) {
             Members members = good;
             members.pop_back();
             writeMembers(path, members);
         },
         4},
        {"a changed byte inside a compressed member",
         [&](const std::string& path) {
             std::string bytes = original;
             bytes[60] = static_cast<char>(bytes[60] ^ 0xFF);
             writeFile(path, bytes);
         },
         3},
        {"a truncated file", [&](const std::string& path) { writeFile(path, original.substr(0, original.size() / 2)); }, 2},
        {"the end record's last byte cut", [&](const std::string& path) { writeFile(path, original.substr(0, original.size() - 1)); }, 2},
        {"the end record's last two bytes cut", [&](const std::string& path) { writeFile(path, original.substr(0, original.size() - 2)); }, 2},
        {"the end record's last three bytes cut", [&](const std::string& path) { writeFile(path, original.substr(0, original.size() - 3)); }, 2},
        {"an archive of no member", [&](const std::string& path) { writeMembers(path, Members()); }, 4},
        {"a checksum member whose CRC fails",
         [&](const std::string& path) {
             writeMembers(path, good);
             std::string bytes = readFile(path);
             // The CRC the directory records for the checksum member, its last entry.
             bytes[bytes.rfind("PK\x01\x02") + 16] ^= 0x01;
             writeFile(path, bytes);
         },
         3},
        {"a checksum member too large to be one",
         [&](const std::string& path) {
             Members members = good;
             // 17u << 20 is 17,825,792 newlines, i.e. 17 MiB added to the checksum member.
             members.back().second += std::string(17u << 20, '\n');
             writeMembers(path, members);
         },
         1},
        {"a file that is no archive", [&](const std::string& path) { writeFile(path, "plain text\n"); }, 2},
        {"no file", [&](const std::string&) {}, 2},
    };
    int index = 0;
    for (const Row& row : rows) {
        // Each row writes its own file, tampered0.zip to tampered13.zip, so no row sees another
        // row's damage.
        const std::string path = output("tampered" + std::to_string(index++) + ".zip");
        row.make(path);
        const std::string before = readFile(path);
        const YLMSDL::ValidationResult result = YLMSDL::ValidateReportFile(path);
        EXPECT_EQ(row.status, result.status) << row.what;
        // ok must be true exactly when the status is 0.
        EXPECT_EQ(row.status == 0, result.ok) << row.what;
        EXPECT_EQ(before, readFile(path)) << row.what;
    }
}

TEST_F(ReportArchiveTest, EmptySerialOutputStillValidates)
{
    // Overwrites the file SetUp wrote with empty content before the archive is written.
    machine.tree().file(Serial + "slot.1", "");
    const Members members = writeKRUArchive();
    ASSERT_EQ("slot.1", members[3].first);
    // An empty member still gets a full line, with each field eight digits long, as the expected
    // text shows.
    EXPECT_EQ("slot.1:00000000:00000001;\r\n", checksumLine("slot.1", members[3].second));
    EXPECT_EQ(0u, YLMSDL::ValidateReportFile(output("report.zip")).status);
}

TEST_F(ReportArchiveTest, DeviceTextsNeverLeaveTheirPlaceInMemberNamesOrPaths)
{
    // With the slot unknown, no serial output member is expected, and the dump takes its name from
    // the serial number instead.
    controller->SetAttribute(Core::Attribute(AC::ATTR_NAME_SLOT, Core::AttributeValue(AC::ATTR_VALUE_SLOT_UNKNOWN)));
    controller->SetAttribute(Core::Attribute(AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, Core::AttributeValue("../a:b;c\r")));
    const Members members = writeKRUArchive();
    // The serial number "../a:b;c\r" appears as ".__a_b_c_", so no slash, colon, semicolon or
    // carriage return reaches the member name.
    const std::vector<std::string> expected = {"KRUReport.htm", "KRUReport.txt", "KRUReport.xml",
                                               "LockupDetails_sn_.__a_b_c_.bin", "report.checksum"};
    EXPECT_EQ(expected, names(members));
    EXPECT_EQ(0u, YLMSDL::ValidateReportFile(output("report.zip")).status);

    std::string directory, file, old;
    const struct {
        const char* slot;
        bool found;
    } slots[] = {{"1", true}, {"../../etc/passwd", false}, {"1/..", false}, {"a\nb", false}};
    for (const auto& row : slots) {
        controller->SetAttribute(Core::Attribute(AC::ATTR_NAME_SLOT, Core::AttributeValue(row.slot)));
        EXPECT_EQ(row.found, YLMSDL_PRIVATE::GetSerialOutputFileNames("ctrl-1", directory, file, old)) << row.slot;
    }
}

TEST_F(ReportArchiveTest, AFailedWriteLeavesTheTargetAsItWas)
{
    YLMSDL::StartKRUReport(true, nullptr, nullptr);
    writeFile(output("kept.zip"), "previous");
    const YLMSDL::WriteResult missingFolder = YLMSDL::WriteReportArchiveFile(output("no/such/folder/report.zip"));
    EXPECT_FALSE(missingFolder.ok);
    // The message must mention the failed write, and kept.zip is left alone by this attempt.
    EXPECT_NE(std::string::npos, missingFolder.message.find("Could not write"));

    // A later report that is cancelled writes no archive: the earlier one is not handed out.
    ASSERT_TRUE(YLMSDL::WriteReportArchiveFile(output("first.zip")).ok);
    // The offered read cancels the running report from inside one of its own device operations.
    tree.offer(DM::OPERATION_READ_CONFIGURATION_DATA, kindsOf({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}),
               [](Node&, ScriptedOperation&) {
                   YLMSDL::CancelReport();
                   return Core::OperationReturn();
               });
    tree.refresh();
    YLMSDL::StartKRUReport(true, nullptr, nullptr);
    // After the cancel the report status must be 3, and no archive can be written from that
    // report.
    EXPECT_EQ(3, YLMSDL::GetReportStatus().state);
    // The earlier successful report must not be written out in place of the cancelled one, so
    // kept.zip keeps its content.
    EXPECT_FALSE(YLMSDL::WriteReportArchiveFile(output("kept.zip")).ok);
    EXPECT_EQ("previous", readFile(output("kept.zip")));
}

} // namespace
