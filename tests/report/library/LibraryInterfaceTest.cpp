/*
 * Tests the public YLMSDL calls and the helpers behind the report archives. Covered are calls made
 * with no device tree, one-time Initialize, the device classes used for listing and selecting,
 * controller labels and slot keys, and error-report records. Also covered are the log archive of
 * selected controllers, member-name sanitising, checksum lines, report-file validation and an
 * output stream that replaces its target only on commit. Fixture tests build a tree with
 * LibraryTree and refresh it, while selection state lives in SDLGlobals. Archive tests write zip
 * files into the gtest temporary directory and read their members back.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArchiveSupport.h"
#include "common/Clock.h"
#include "common/OutputStreamToReplacedFile.h"
#include "core/DeviceFactory.h"
#include "core/Module.h"
#include "core/OperationRegistrations.h"
#include "report/library/ArchiveNames.h"
#include "report/library/ControllerLabel.h"
#include "report/library/ReportArchive.h"
#include "report/library/ReportLibrary.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"
#include "core/vocabulary/StorageMod.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "support/LibraryTree.h"
#include "sysmod/requests/TransportRoute.h"

namespace {

using namespace LibraryTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace DM = Interface::DiagnosticMod::ArrayController;

std::vector<std::string> items(const Common::vector<std::string>& list)
{
    std::vector<std::string> copy;
    // Each element is a pair, and only its second member, the string, is kept.
    for (Common::vector<std::string>::const_iterator it = list.begin(); it != list.end(); ++it)
        copy.push_back(it->second);
    return copy;
}

TEST(LibraryWithoutTreeTest, EveryCallBeforeInitializeIsSafe)
{
    // An empty DevicePtr leaves the library without any tree for the whole test.
    YLMSDL_PRIVATE::ScopedLibraryState none{DevicePtr()};
    EXPECT_TRUE(YLMSDL::GetDeviceList(YLMSDL::SDLClassKRUReport).empty());
    EXPECT_EQ(0, YLMSDL::SelectAllDevices(YLMSDL::SDLClassKRUReport));
    EXPECT_FALSE(YLMSDL::SelectDevice("ctrl-1"));
    EXPECT_TRUE(YLMSDL::GetSelectedDeviceProperties().empty());
    EXPECT_TRUE(YLMSDL::GetErrorReportDevices().empty());
    EXPECT_FALSE(YLMSDL::SendConsoleCommand("show"));
    EXPECT_FALSE(YLMSDL::CaptureLogsToFile(testing::TempDir() + "/logs.zip").ok);
    EXPECT_TRUE(YLMSDL::CaptureSerialLog(false).size() == 0);
    YLMSDL::StartConsoleMonitor(false, nullptr, nullptr);
    YLMSDL::StopConsoleMonitor();
    YLMSDL::StartKRUReport(false, nullptr, nullptr);
    // With no tree, the report state reads 2 and the format-2 text contains no Device element.
    EXPECT_EQ(2, YLMSDL::GetReportStatus().state);
    EXPECT_EQ(std::string::npos, YLMSDL::GetReportText(2).find("<Device"));
}

TEST(LibraryInitializeTest, OnlyTheFirstCallInitialises)
{
    Core::ScopedDeviceFactoryRoot factory;
    ScopedOperationRegistrations registrations;
    ScopedDeviceModule module;
    YLMSDL_PRIVATE::ScopedLibraryState none{DevicePtr()};
    // The route starts as nullptr, so the check below shows that Initialize installed one.
    ScopedTransportRoute noRoute(nullptr);
    EXPECT_EQ(1, YLMSDL::Initialize(false, false, true, nullptr));
    ASSERT_TRUE(YLMSDL_PRIVATE::SDLGlobals.m_root);
    // The library's start put the command layer's route in place.
    EXPECT_NE(nullptr, TransportRoute::current());
    EXPECT_EQ("KRU Version", YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator.m_versionName);
    EXPECT_EQ("2.40.13.0", YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator.m_versionValue);
    // A second call still returns 1 but keeps the version value from the first call.
    EXPECT_EQ(1, YLMSDL::Initialize(true, true, false, "9.9.9.9"));
    EXPECT_EQ("2.40.13.0", YLMSDL_PRIVATE::SDLGlobals.m_report.m_generator.m_versionValue);
    // Discovery is not built yet: the tree holds no controller, and nothing fails.
    EXPECT_TRUE(YLMSDL::GetDeviceList(YLMSDL::SDLClassAllDevices).empty());
    // Selecting still returns 1 even though nothing is listed.
    EXPECT_EQ(1, YLMSDL::SelectAllDevices(YLMSDL::SDLClassKRUReport));
}

// A controller in slot 3 with a drive, an adapter, a failed controller and a controller that
// only listings register.
class LibraryInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-3",
                              {{AC::ATTR_NAME_SLOT, "3"}, {AC::ATTR_NAME_MARKETING_NAME, "Veltra Array 40"}});
        drive = tree.add(controller, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "drive-1",
                         {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}});
        tree.add(tree.root, Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "hba-1");
        tree.add(tree.root, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, "failed-1");
        other = tree.add(tree.root, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ctrl-5", {{AC::ATTR_NAME_SLOT, "5"}});
        tree.refresh();
    }

    LibraryTree tree;
    DevicePtr controller;
    DevicePtr drive;
    DevicePtr other;
};

TEST_F(LibraryInterfaceTest, ClassesDecideWhatIsListedAndSelected)
{
    EXPECT_TRUE(YLMSDL::GetDeviceList("SDLClassUnknown").empty());
    // SelectDevice fails here because no GetDeviceList call has run yet; after the listing below,
    // the same call succeeds.
    EXPECT_FALSE(YLMSDL::SelectDevice("ctrl-3"));
    // Both classes list only the two array controllers, not the adapter or the failed controller.
    for (const std::string& deviceClass : {YLMSDL::SDLClassAllDevices, YLMSDL::SDLClassSSDReport})
        EXPECT_EQ(std::vector<std::string>({"ctrl-3", "ctrl-5"}), items(YLMSDL::GetDeviceList(deviceClass)));
    EXPECT_TRUE(YLMSDL::SelectDevice("ctrl-3"));

    const struct {
        std::string deviceClass;
        int result;
        std::vector<std::string> selected;
    } rows[] = {
        {YLMSDL::SDLClassKRUReport, 1, {"ctrl-3", "hba-1", "failed-1", "ctrl-5"}},
        {YLMSDL::SDLClassHasConsole, 1, {"ctrl-3", "failed-1", "ctrl-5"}},
        {"SDLClassNone", 0, {}},
    };
    // KRUReport selects all four root devices in tree order and HasConsole leaves out the adapter.
    // An unknown class returns 0 and clears the selection, so each call replaces the previous
    // selection.
    for (const auto& row : rows) {
        EXPECT_EQ(row.result, YLMSDL::SelectAllDevices(row.deviceClass)) << row.deviceClass;
        EXPECT_EQ(row.selected, items(YLMSDL_PRIVATE::SDLGlobals.m_selectedIds)) << row.deviceClass;
    }
}

TEST_F(LibraryInterfaceTest, ControllerLabelsAndSlotKeys)
{
    const struct {
        std::map<std::string, std::string> attributes;
        const char* key;
        const char* label;
    } rows[] = {
        {{{AC::ATTR_NAME_SLOT, "3"}}, "3", "Veltra Array 40 in Slot 3"},
        {{{AC::ATTR_NAME_SLOT, "0"}}, "0", "Embedded Veltra Array 40 (Slot 0)"},
        {{{AC::ATTR_NAME_SLOT, "0"}, {AC::ATTR_NAME_BLADE_SLOT, "2"}}, "2:0",
         "Veltra Array 40 in Blade Bay 2 : Embedded (Slot 0)"},
        {{{AC::ATTR_NAME_SLOT, "4"}, {AC::ATTR_NAME_BLADE_SLOT, "2"}}, "2:4", "Veltra Array 40 in Blade Bay 2 : Slot 4"},
        {{{AC::ATTR_NAME_SLOT, "4"}, {AC::ATTR_NAME_BLADE_SLOT, "0"}}, "4", "Veltra Array 40 in Slot 4"},
        {{{AC::ATTR_NAME_SLOT, "00"}}, "00", "Veltra Array 40 in Slot 00"},
        {{{AC::ATTR_NAME_SLOT, AC::ATTR_VALUE_SLOT_UNKNOWN}, {AC::ATTR_NAME_BLADE_SLOT, "2"}}, "",
         "Veltra Array 40 in Unknown Slot"},
    };
    // Slot "0" alone gives the embedded label. A nonzero blade slot prefixes the key with "2:" and
    // the label with "Blade Bay 2 : ", while a blade slot of "0" is ignored. "00" is not treated
    // as embedded. An unknown slot gives an empty key and an "Unknown Slot" label with no blade
    // bay.
    for (const auto& row : rows) {
        Node* made = new Node(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "c");
        made->set(AC::ATTR_NAME_MARKETING_NAME, "Veltra Array 40");
        for (const auto& attribute : row.attributes)
            made->set(attribute.first, attribute.second);
        // Starting both outputs at "stale" shows that each call overwrites them.
        std::string key = "stale", label = "stale";
        YLMSDL_PRIVATE::BuildControllerLabel(DevicePtr(made), key, label);
        EXPECT_EQ(row.key, key) << row.label;
        EXPECT_EQ(row.label, label);
    }
    std::string key = "stale", label = "stale";
    // ctrl-5 has no marketing name, and both outputs come back empty.
    YLMSDL_PRIVATE::BuildControllerLabel(other, key, label);
    EXPECT_EQ("", key + label);

    // The listing is what lets the following SelectDevice succeed.
    YLMSDL::GetDeviceList(YLMSDL::SDLClassKRUReport);
    ASSERT_TRUE(YLMSDL::SelectDevice("ctrl-3"));
    const std::map<std::string, std::string> properties = YLMSDL::GetSelectedDeviceProperties();
    EXPECT_EQ("3", properties.at("SLOT"));
    EXPECT_EQ("Veltra Array 40 in Slot 3", properties.at("LABEL"));
    ASSERT_TRUE(YLMSDL::SelectDevice("hba-1"));
    // For the adapter the property map is empty.
    EXPECT_TRUE(YLMSDL::GetSelectedDeviceProperties().empty());
}

TEST_F(LibraryInterfaceTest, ErrorReportListsTheMessagesOfOneSelectedController)
{
    YLMSDL::GetDeviceList(YLMSDL::SDLClassKRUReport);
    // With nothing selected there are no records.
    EXPECT_TRUE(YLMSDL::GetErrorReportDevices().empty());
    ASSERT_TRUE(YLMSDL::SelectDevice("ctrl-3"));
    const Common::vector<YLMSDL::ErrorReportDevice> records = YLMSDL::GetErrorReportDevices();
    bool driveReported = false;
    // The records are searched rather than indexed; only the drive's record is checked, by id
    // "ctrl-3,drive-1", severity 0 and the failed-drive message.
    for (Common::vector<YLMSDL::ErrorReportDevice>::const_iterator record = records.begin(); record != records.end();
         ++record)
        driveReported |= record->second.deviceId == "ctrl-3,drive-1" && record->second.severity == 0 &&
                         record->second.message == "The physical drive has failed.";
    EXPECT_TRUE(driveReported);
}

TEST_F(LibraryInterfaceTest, LogArchiveHoldsEachSelectedControllersLogs)
{
    // None of these controllers takes console commands: each drain ends after its retries.
    Common::FakeClock clock;
    // For the rest of the test the capture reads time from this fake clock.
    Common::ScopedClock installed(clock);
    tree.offer(DM::OPERATION_READ_DEBUG_LOG, kindsOf({AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}),
               [](Node& node, ScriptedOperation&) {
                   Core::OperationReturn result;
                   // ctrl-5 gets an empty result, so it contributes no basecode log.
                   if (node.m_id == "ctrl-5")
                       return result;
                   result.SetAttribute(Core::Attribute(DM::ATTR_NAME_DEBUG_LOG_SIZE, Core::AttributeValue("4")));
                   result.SetAttribute(Core::Attribute(DM::ATTR_NAME_DEBUG_LOG_TEXT, Core::AttributeValue("BASE")));
                   return result;
               });
    tree.refresh();
    // After the refresh, ctrl-5's slot becomes unknown and it gains a serial number, so its member
    // is named by serial.
    other->SetAttribute(Core::Attribute(AC::ATTR_NAME_SLOT, Core::AttributeValue(AC::ATTR_VALUE_SLOT_UNKNOWN)));
    other->SetAttribute(Core::Attribute(AC::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, Core::AttributeValue("ABC123")));
    // HasConsole selects ctrl-3, failed-1 and ctrl-5.
    ASSERT_EQ(1, YLMSDL::SelectAllDevices(YLMSDL::SDLClassHasConsole));
    const std::string path = testing::TempDir() + "/logs.zip";
    ASSERT_TRUE(YLMSDL::CaptureLogsToFile(path).ok);
    const Members members = readMembers(path);
    // ctrl-3 gives a serial log and a basecode log keyed by slot 3. failed-1 has no slot and gives
    // "serial_log_.txt". ctrl-5 gives only a serial log keyed by its serial number.
    const std::vector<std::string> expected = {"serial_log_slot_3.txt", "basecode_log_slot_3.bin", "serial_log_.txt",
                                               "serial_log_sn_ABC123.txt"};
    EXPECT_EQ(expected, names(members));
    // The basecode member holds the four-byte debug text.
    EXPECT_EQ("BASE", members[1].second);
    YLMSDL::ClearSelection();
    // Once the selection is cleared, the capture fails.
    EXPECT_FALSE(YLMSDL::CaptureLogsToFile(path).ok);
}

TEST(ArchiveNamesTest, DeviceTextsAreMadeSafe)
{
    const struct {
        const char* text;
        const char* member;
        bool fileName;
    } rows[] = {
        {"1", "1", true},          {"../x", ".__x", false},     {"a/b\\c", "a_b_c", false}, {"x:y;z", "x_y_z", true},
        {"line\r\n", "line__", false}, {"...", ".__", false},  {"", "", false},
    };
    // Slashes, backslashes, colons, semicolons, CR and LF become '_'. In "../x" and "..." only the
    // first dot survives. "x:y;z" passes as a file name although its member text changes, while
    // the empty text, "...", and anything with a separator or line break do not pass.
    for (const auto& row : rows) {
        EXPECT_EQ(row.member, YLMSDL_PRIVATE::SafeMemberText(row.text)) << row.text;
        EXPECT_EQ(row.fileName, YLMSDL_PRIVATE::IsSafeFileName(row.text)) << row.text;
    }
    // Member texts are cut to 128 characters.
    EXPECT_EQ(128u, YLMSDL_PRIVATE::SafeMemberText(std::string(300, 'a')).size());
}

TEST(ChecksumLineTest, LinesAndListItems)
{
    std::string text;
    const unsigned char abc[] = {'a', 'b', 'c'};
    // Each line is the name, eight hex digits of the length, eight hex digits of the checksum,
    // then ";\r\n". The empty input gives length 00000000 and checksum 00000001.
    YLMSDL_PRIVATE::AppendChecksumLine(text, "KRUReport.txt", abc, 3);
    YLMSDL_PRIVATE::AppendChecksumLine(text, "slot.1", nullptr, 0);
    EXPECT_EQ("KRUReport.txt:00000003:024D0127;\r\nslot.1:00000000:00000001;\r\n", text);

    const struct {
        const char* list;
        std::vector<std::string> items;
    } lists[] = {{"a,b,c", {"a", "b", "c"}}, {"a,", {"a"}}, {"a", {"a"}}, {",a", {"", "a"}}};
    // popListItem takes the text before the next comma and clears more once the list is used up. A
    // trailing comma yields no empty last item, and a leading one yields an empty first item.
    for (const auto& row : lists) {
        std::string list = row.list;
        bool more = true;
        std::vector<std::string> taken;
        while (more) {
            std::string item;
            YLMSDL_PRIVATE::popListItem(more, list, item);
            taken.push_back(item);
        }
        EXPECT_EQ(row.items, taken) << row.list;
    }
}

// Archives of chosen members and checksum texts, and what they validate to.
TEST(ValidatorTest, ChecksumTextsAndMembers)
{
    const std::string abc = "abc";
    const std::string line = "a.txt:00000003:024D0127;";
    const struct {
        const char* what;
        Members members;
        unsigned status;
    } rows[] = {
        {"valid", {{"a.txt", abc}, {"report.checksum", line + "\r\n"}}, 0},
        {"mixed separators", {{"a.txt", abc}, {"b", ""}, {"report.checksum", line + ";\n\r\nb:00000000:00000001;"}}, 0},
        {"one character after the last entry", {{"a.txt", abc}, {"report.checksum", line + "\r\nx"}}, 0},
        {"two characters after the last entry", {{"a.txt", abc}, {"report.checksum", line + "\r\nxy"}}, 1},
        {"no separator", {{"a.txt", abc}, {"report.checksum", "a.txt:00000003:024D0127"}}, 1},
        {"name missing", {{"a.txt", abc}, {"report.checksum", ":00000003:024D0127;"}}, 1},
        {"short entry", {{"a.txt", abc}, {"report.checksum", "a.txt:0003:024D0127;"}}, 1},
        {"lower-case digits", {{"a.txt", abc}, {"report.checksum", "a.txt:00000003:024d0127;"}}, 3},
        {"a leading blank", {{"a.txt", abc}, {"report.checksum", " " + line}}, 3},
        {"member missing", {{"report.checksum", line}}, 3},
        {"failing member before a malformed entry", {{"a.txt", "abd"}, {"report.checksum", line + "junk;"}}, 3},
        {"malformed entry before a failing member", {{"a.txt", "abd"}, {"report.checksum", "junk;" + line}}, 1},
        {"empty checksum member", {{"a.txt", abc}, {"report.checksum", ""}}, 4},
    };
    int index = 0;
    // One character after the last entry is tolerated, but two give status 1, as do a missing ';',
    // a missing name and a short length field. Lower-case digits, a leading blank and a missing
    // member give 3, and an empty checksum member gives 4. The first problem in the text decides:
    // a failing member ahead of junk gives 3, while junk ahead of it gives 1.
    for (const auto& row : rows) {
        // Each row gets its own numbered file, so validate0.zip is still the valid archive for the
        // message check at the end.
        const std::string path = testing::TempDir() + "/validate" + std::to_string(index++) + ".zip";
        writeMembers(path, row.members);
        const YLMSDL::ValidationResult result = YLMSDL::ValidateReportFile(path);
        EXPECT_EQ(row.status, result.status) << row.what;
        // Every result carries a message, the valid case included.
        EXPECT_FALSE(result.message.empty()) << row.what;
    }
    EXPECT_EQ("Report File is valid.", YLMSDL::ValidateReportFile(testing::TempDir() + "/validate0.zip").message);
}

TEST(ReplacedFileTest, TheTargetChangesOnlyWhenEverythingWasWritten)
{
    const std::string target = testing::TempDir() + "/replaced.bin";
    writeFile(target, "old");
    {
        // Writing alone leaves the target untouched, and leaving the scope without commit keeps
        // "old".
        Common::OutputStreamToReplacedFile file(target);
        file.write("new", 3);
        EXPECT_EQ("old", readFile(target));
    }
    EXPECT_EQ("old", readFile(target));
    Common::OutputStreamToReplacedFile file(target);
    file.write("new", 3);
    // commit returns 0 once the target holds the new content.
    EXPECT_EQ(0, file.commit());
    EXPECT_EQ("new", readFile(target));
    Common::OutputStreamToReplacedFile missing(testing::TempDir() + "/no/such/dir/file");
    missing.write("x", 1);
    // With a target in a missing directory, commit returns nonzero.
    EXPECT_NE(0, missing.commit());
}

} // namespace
