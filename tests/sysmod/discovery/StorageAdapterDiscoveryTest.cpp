/*
 * Tests for storage adapter discovery. Each test builds a machine in a temporary tree with PCI
 * devices, SCSI hosts and device nodes. It then constructs a StorageAdapterIterator and compares
 * its four lists with records built from AddressFields maps through addressRecord. The
 * allowed-controller setting is static state, so the fixture resets it around every test.
 * Table-driven tests create a fresh RootedMachine for each case so that sysfs entries and scripted
 * node replies never carry over. Scripted control and SCSI replies show which record fields the
 * probe fills, and attached sinks check the discovery log text.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/StringUtils.h"
#include "tests/common/RecordingStream.h"
#include "identity/ControllerNameLookup.h"
#include "support/RootedMachine.h"
#include "tests/sysmod/AddressRecord.h"
#include "support/SysfsBuilder.h"
#include "sysmod/discovery/AllowedControllers.h"
#include "sysmod/requests/DeviceAddress.h"
#include "commands/transports/StorageAdapterIterator.h"

namespace {

using Interface::SysMod::AllowedControllers;
using Address = AddressFields;

// Sysfs directory of the address a default SysfsBuilder::PciDevice gets; tests that leave
// device.address unset expect fields 3 and 16 to equal it.
const std::string PCI = SysfsBuilder::pciDirectory("0000:05:00.0");
// LUN text that controllers reached through a node, and the software RAID host, carry in field 21.
const std::string ZERO_LUN = "CISS:0000000000000000";


// Copies into a std::vector so EXPECT_EQ can compare and print whole lists.
std::vector<std::string> Texts(const Common::list<std::string>& list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

// The name the identification tables give the fixture's default controller ids.
std::string DefaultControllerName()
{
    // Both ids go in as decimal text of the values that fields 1 and 0 of the expected records
    // show in hex.
    return getControllerName(std::to_string(0x90050650u), std::to_string(0x9005028Du));
}

struct Lists {
    std::vector<std::string> controllers, csmiHbas, nvmeDevices, otherAdapters;
};

// Constructing the iterator runs discovery, so its member lists can be read at once; each call
// discovers the current tree anew.
Lists Discover()
{
    StorageAdapterIterator adapters;
    return {Texts(adapters.m_controllers), Texts(adapters.m_csmiHbas), Texts(adapters.m_nvmeDevices),
            Texts(adapters.m_otherAdapters)};
}

// The record of a controller found through its sg node whose node answers nothing.
Address SilentController(const std::string& driver, const std::string& bypass = "NO")
{
    // Fields 6, 13 and 15 are absent because the node answers no serial inquiry, no driver version
    // request and no PCI info request; field 14 carries the bypass state, which is NO when no
    // status file exists.
    return {{0, "9005028D"}, {1, "90050650"}, {2, "010400"}, {3, PCI}, {4, "/dev/sg2"}, {5, "UNKNOWN"},
            {9, "OK"}, {11, driver}, {12, driver}, {14, bypass}, {20, "0"}, {21, ZERO_LUN}, {23, "ARRAY_CONTROLLER"}};
}

// An adapter that is not a controller of the family, at the default PCI address.
Address PlainAdapter(const std::string& driver, const std::string& access, const std::string& kind,
                     const std::string& node = "")
{
    // Field 15 encodes domain, bus, device and function of the address: 0000:05:00.0 gives
    // 0000050000, and 0001:05:00.0 gives 0001050000 in the CSMI test. Field 17 stays empty unless
    // pci.ids names the device.
    Address fields = {{0, "9005028D"}, {1, "90050650"}, {2, "010400"}, {3, PCI}, {11, driver}, {12, driver},
                      {15, "0000050000"}, {16, PCI}, {17, ""}, {20, access}, {23, kind}};
    // Field 4 is only set for adapters that have a node, such as the sg node or the NVMe
    // controller node.
    if (!node.empty())
        fields[4] = node;
    return fields;
}

class StorageAdapterDiscoveryTest : public ::testing::Test {
protected:
    // AllowedControllers is process-wide, so a mask left by one test would change which
    // controllers the next test probes; Reset allows every name.
    void SetUp() override { AllowedControllers::Reset(); }
    void TearDown() override { AllowedControllers::Reset(); }

    // A PCI device with the default ids and an array-controller sg node below it.
    void Controller(const std::string& driver, const std::string& deviceClass = "0x010400")
    {
        SysfsBuilder::PciDevice device;
        device.driver = driver;
        device.deviceClass = deviceClass;
        // Without the /dev/sg2 node created on the next line, discovery cannot open the controller
        // and leaves it out, as AControllerWhoseNodeDoesNotOpenIsLeftOut shows.
        m_sysfs.scsiDevice(m_sysfs.scsiHost(m_sysfs.pciDevice(device), 0, driver), 0, 0, "12", 2);
        m_machine.node("/dev/sg2", Emu::NodeKind::ScsiGeneric);
    }

    RootedMachine m_machine;
    SysfsBuilder& m_sysfs = m_machine.sysfs();
};

TEST_F(StorageAdapterDiscoveryTest, AnEmptyMachineHasNoAdapters)
{
    const Lists lists = Discover();
    EXPECT_TRUE(lists.controllers.empty());
    EXPECT_TRUE(lists.csmiHbas.empty());
    EXPECT_TRUE(lists.nvmeDevices.empty());
    EXPECT_TRUE(lists.otherAdapters.empty());
}

TEST_F(StorageAdapterDiscoveryTest, AnAllowedControllerIsProbedThroughItsNode)
{
    ASSERT_FALSE(DefaultControllerName().empty());
    // The list holds an unrelated name as well, so the controller passes because one entry matches
    // and not because the list has one element.
    AllowedControllers::Set(AllowedControllers::MASK_ENABLED, {"SOMETHING_ELSE", DefaultControllerName()});
    Controller("qvra");
    const Lists lists = Discover();
    EXPECT_EQ(std::vector<std::string>{addressRecord(SilentController("qvra"))}, lists.controllers);
    EXPECT_TRUE(lists.otherAdapters.empty());
}

// A VPD page 0x80 reply of 96 bytes whose length byte is length.
std::vector<std::uint8_t> SerialPage(std::uint8_t length, const std::string& serial)
{
    // 96 bytes matches the allocation length 0x60 in the inquiry the probe sends. Byte 1 is the
    // page code, byte 3 the page length, and the serial starts at byte 4, clipped to the 92 bytes
    // left.
    std::vector<std::uint8_t> page(96, 0);
    page[1] = 0x80;
    page[3] = length;
    std::copy(serial.begin(), serial.begin() + std::min<std::size_t>(serial.size(), 92), page.begin() + 4);
    return page;
}

TEST_F(StorageAdapterDiscoveryTest, TheProbeFillsWhatTheControllerAnswers)
{
    // Cases: padding spaces are trimmed; a page length of 4 gives an empty serial even though four
    // bytes are present; a failed inquiry gives an empty serial; a length of 255 is held to the 92
    // bytes the reply carries.
    const std::string long92(92, 'S');
    const struct {
        const char* name;
        bool version, location;
        int serialLength; // -1: the inquiry fails
        std::string serial;
        std::string field6;
    } cases[] = {
        {"everything", true, true, 12, "  SER1234   ", "SER1234"},
        {"no legacy requests", false, false, 8, "ABCDEFGH", "ABCDEFGH"},
        {"short page", true, true, 4, "ABCD", ""},
        {"inquiry fails", true, true, -1, "", ""},
        {"length past the reply", false, false, 255, long92, long92},
    };
    for (const auto& c : cases) {
        // A fresh machine per case, so the scripted replies of one case never answer the next.
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        sysfs.scsiDevice(sysfs.scsiHost(sysfs.pciDevice(SysfsBuilder::PciDevice()), 0, "qvra"), 0, 0, "12", 2);
        auto target = machine.node("/dev/sg2", Emu::NodeKind::ScsiGeneric);
        // The reply bytes 07 05 02 00 come back as version text "2.5.7" in field 13.
        if (c.version)
            target->onControl("GETDRIVVER", Emu::ControlReply{0, 0, {0x07, 0x05, 0x02, 0x00}});
        if (c.location)
            target->onControl("GETPCIINFO", Emu::ControlReply{0, 0, {0x05, 0x0A, 0x01, 0x00, 1, 2, 3, 4}});
        if (c.serialLength >= 0) {
            Emu::ScsiReply reply;
            reply.data = SerialPage(static_cast<std::uint8_t>(c.serialLength), c.serial);
            target->onScsi("", {0x12, 0x01, 0x80, 0x00, 0x60}, reply);
        }
        Address expected = SilentController("qvra");
        if (c.version)
            expected[13] = "2.5.7";
        expected[6] = c.field6;
        if (c.location)
            expected[15] = "0001050102";
        const Lists lists = Discover();
        EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.controllers) << c.name;
    }
}

// No /dev/sg2 node exists, so opening fails. The controller is dropped from both lists and the
// failure is logged with its base id and node.
TEST_F(StorageAdapterDiscoveryTest, AControllerWhoseNodeDoesNotOpenIsLeftOut)
{
    SysfsBuilder::PciDevice device;
    m_sysfs.scsiDevice(m_sysfs.scsiHost(m_sysfs.pciDevice(device), 0, "qvra"), 0, 0, "12", 2);
    AttachedSink sink(LOG_DISCOVERY);
    const Lists lists = Discover();
    EXPECT_TRUE(lists.controllers.empty());
    EXPECT_TRUE(lists.otherAdapters.empty());
    EXPECT_NE(std::string::npos, sink->text().find("] Unable to open node for Veltra. BaseID: " + PCI + ". Node: /dev/sg2\n"));
}

// The node opens but answers no inquiry. The controller is still reported, and the log holds both
// the failed inquiry and the discovery line with the driver id.
TEST_F(StorageAdapterDiscoveryTest, TheProbeLogsWhatItFound)
{
    Controller("qvra");
    AttachedSink sink(LOG_DISCOVERY);
    Discover();
    const std::string text = sink->text();
    EXPECT_NE(std::string::npos, text.find("] SCSI Inquiry command failed. Code: "));
    EXPECT_NE(std::string::npos, text.find(". BaseID: " + PCI + ". Node: /dev/sg2\n"));
    EXPECT_NE(std::string::npos,
              text.find("] Discovered Veltra Controller. BaseID: " + PCI + ". Node: /dev/sg2. Driver ID: qvra\n"));
}

// A refused or unknown controller is reported among other adapters as a DUMB_HBA with access "5",
// still carrying its sg node.
TEST_F(StorageAdapterDiscoveryTest, ControllersTheSettingOrTheTablesRefuseAreGenericAdapters)
{
    const struct {
        const char* name;
        AllowedControllers::MaskType mask;
        bool listed;
        const char* subsystemDevice;
    } cases[] = {
        {"not in the enabled list", AllowedControllers::MASK_ENABLED, false, "0x0650"},
        {"in the disabled list", AllowedControllers::MASK_DISABLED, true, "0x0650"},
        {"another mask type", AllowedControllers::MASK_OTHER, true, "0x0650"},
        {"ids no table knows", AllowedControllers::MASK_DISABLED, false, "0x7777"},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        SysfsBuilder::PciDevice device;
        device.subsystemDevice = c.subsystemDevice;
        sysfs.scsiDevice(sysfs.scsiHost(sysfs.pciDevice(device), 0, "qvra"), 0, 0, "12", 2);
        // Unlisted cases set an empty list, so MASK_ENABLED allows nothing and MASK_DISABLED
        // refuses nothing.
        AllowedControllers::Set(c.mask, c.listed ? std::vector<std::string>{DefaultControllerName()}
                                                 : std::vector<std::string>{});
        Address expected = PlainAdapter("qvra", "5", "DUMB_HBA", "/dev/sg2");
        // Field 1 is "9005" followed by the subsystem device id upper-cased without "0x": "0x7777"
        // gives "90057777".
        expected[1] = "9005" + ToUpper(std::string(c.subsystemDevice).substr(2));
        const Lists lists = Discover();
        EXPECT_TRUE(lists.controllers.empty()) << c.name;
        EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.otherAdapters) << c.name;
    }
}

// The state is read from a status file under the host's scsi_host directory. No file gives NO,
// "enabled" gives YES:ENABLED and "disabled" gives YES:DISABLED; for the tciss driver an "enabled"
// file still gives NO.
TEST_F(StorageAdapterDiscoveryTest, TheBypassStateComesFromTheDriversStatusFile)
{
    const struct {
        const char* driver;
        const char* status; // null: no file
        const char* state;
    } cases[] = {
        {"qvra", nullptr, "NO"},
        {"qvra", "enabled\n", "YES:ENABLED"},
        {"qvra", "disabled\n", "YES:DISABLED"},
        {"tciss", "enabled\n", "NO"},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        SysfsBuilder::PciDevice device;
        device.driver = c.driver;
        const std::string directory = sysfs.pciDevice(device);
        sysfs.scsiDevice(sysfs.scsiHost(directory, 0, c.driver), 0, 0, "12", 2);
        machine.node("/dev/sg2", Emu::NodeKind::ScsiGeneric);
        if (c.status != nullptr)
            machine.tree().file(directory + "/host0/scsi_host/host0/qv_ssd_lanwy_status", c.status);
        EXPECT_EQ(std::vector<std::string>{addressRecord(SilentController(c.driver, c.state))}, Discover().controllers)
            << c.driver << (c.status ? c.status : "");
    }
}

// Classes 0x010400, 0x010802 and 0xff0000 are reported. A USB controller class and an empty class
// file are skipped.
TEST_F(StorageAdapterDiscoveryTest, OnlyStorageClassesAreLookedAt)
{
    const struct {
        const char* deviceClass;
        bool reported;
    } cases[] = {{"0x010400", true}, {"0x010802", true}, {"0xff0000", true}, {"0x0c0330", false}, {"", false}};
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        SysfsBuilder::PciDevice device;
        device.driver = "plainsas";
        device.deviceClass = c.deviceClass;
        sysfs.pciDevice(device);
        EXPECT_EQ(c.reported ? 1u : 0u, Discover().otherAdapters.size()) << c.deviceClass;
    }
}

// Each case breaks one sysfs entry after a valid device is built, and any one of these breaks
// drops the device from every list.
TEST_F(StorageAdapterDiscoveryTest, MalformedIdsOrDriversDropTheDevice)
{
    const struct {
        const char* name;
        void (*spoil)(TempDirectory&);
    } cases[] = {
        {"id without prefix", [](TempDirectory& t) { t.file(PCI + "/vendor", "9005\n"); }},
        {"short id", [](TempDirectory& t) { t.file(PCI + "/device", "0x28d\n"); }},
        {"missing subsystem id", [](TempDirectory& t) { t.remove(PCI + "/subsystem_device"); }},
        {"driver not a link", [](TempDirectory& t) { t.remove(PCI + "/driver").directory(PCI + "/driver"); }},
        {"no driver", [](TempDirectory& t) { t.remove(PCI + "/driver"); }},
        {"bus entry not a link",
         [](TempDirectory& t) { t.remove("/sys/bus/pci/devices/0000:05:00.0").directory("/sys/bus/pci/devices/0000:05:00.0"); }},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        SysfsBuilder::PciDevice device;
        device.driver = "plainsas";
        sysfs.pciDevice(device);
        c.spoil(machine.tree());
        const Lists lists = Discover();
        EXPECT_TRUE(lists.otherAdapters.empty() && lists.controllers.empty()) << c.name;
    }
}

TEST_F(StorageAdapterDiscoveryTest, NvmeAndOtherAdaptersCarryTheirLocationAndName)
{
    // Field 17 takes the text of the device line that matches the vendor and device ids.
    m_machine.tree().file("/usr/share/hwdata/pci.ids", "9005  Plumex\n\t028d  Plumex Veltra Bridge\n");
    SysfsBuilder::PciDevice nvme;
    nvme.driver = "nvme";
    nvme.deviceClass = "0x010802";
    // The nvme/nvme0 directory under the PCI device gives the node /dev/nvme0 in field 4.
    m_machine.tree().directory(m_sysfs.pciDevice(nvme) + "/nvme/nvme0");
    Address expected = PlainAdapter("nvme", "5", "NVME_DEVICE", "/dev/nvme0");
    expected[2] = "010802";
    expected[17] = "Plumex Veltra Bridge";
    const Lists lists = Discover();
    EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.nvmeDevices);
    EXPECT_TRUE(lists.otherAdapters.empty());
}

// No controller answers for these mpt2sas devices, so csmiHbas stays empty and each device is
// listed as a DUMB_HBA with access "2". Field 15 follows the PCI domain.
TEST_F(StorageAdapterDiscoveryTest, CsmiAdaptersNoControllerAnswersForArePlainAdapters)
{
    const struct {
        const char* address;
        const char* location;
    } cases[] = {{"0000:05:00.0", "0000050000"}, {"0001:05:00.0", "0001050000"}};
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        SysfsBuilder::PciDevice device;
        device.driver = "mpt2sas";
        device.address = c.address;
        const std::string directory = sysfs.pciDevice(device);
        Address expected = PlainAdapter("mpt2sas", "2", "DUMB_HBA");
        expected[3] = directory;
        expected[15] = c.location;
        expected[16] = directory;
        const Lists lists = Discover();
        EXPECT_TRUE(lists.csmiHbas.empty()) << c.address;
        EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.otherAdapters) << c.address;
    }
}

// The host has no PCI parent, so ids are "0000", field 16 is the host name and field 17 is the
// proc name. Of these proc names only ata_piix is reported.
TEST_F(StorageAdapterDiscoveryTest, ScsiHostsWithoutAnAdapterOfTheirOwn)
{
    const struct {
        const char* procName;
        bool reported;
    } cases[] = {{"ata_piix", true}, {"qvra", false}, {"usb-storage", false}, {"ahci", false}, {"mpt2sas", false}};
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        const std::string host = sysfs.scsiHost("", 3, c.procName);
        const Address expected = {{0, "0000"}, {1, "0000"}, {2, "0000"}, {3, host}, {5, "UNKNOWN"}, {9, "OK"},
                                  {11, c.procName}, {12, c.procName}, {15, "0000000000"}, {16, "host3"},
                                  {17, c.procName}, {22, "OTHER"}, {23, "DUMB_HBA"}};
        const std::vector<std::string> others = Discover().otherAdapters;
        EXPECT_EQ(c.reported ? std::vector<std::string>{addressRecord(expected)} : std::vector<std::string>{}, others)
            << c.procName;
    }
}

// A qvvr host without a node is listed among other adapters with the ids 103CF000 and kind
// ARRAY_CONTROLLER, and never among controllers.
TEST_F(StorageAdapterDiscoveryTest, ASoftwareRaidHostWithoutANodeIsAPlainAdapter)
{
    const std::string host = m_sysfs.scsiHost("", 1, "qvvr");
    const Address expected = {{0, "103CF000"}, {1, "103CF000"}, {2, "0000"}, {3, host}, {5, "UNKNOWN"}, {9, "OK"},
                              {11, "qvvr"}, {12, "qvvr"}, {15, "0000000000"}, {16, "host1"}, {17, "qvvr"},
                              {20, "0"}, {21, ZERO_LUN}, {22, "OTHER"}, {23, "ARRAY_CONTROLLER"}};
    const Lists lists = Discover();
    EXPECT_TRUE(lists.controllers.empty());
    EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.otherAdapters);
}

TEST_F(StorageAdapterDiscoveryTest, AnAacraidControllerGetsACreatedNodeAndItsAddress)
{
    SysfsBuilder::PciDevice device;
    device.driver = "aacraid";
    m_sysfs.scsiHost(m_sysfs.pciDevice(device), 0, "aacraid");
    // Discovery finds the aac character major in /proc/devices. The emulated kernel answers that
    // major through the scripted target, and discovery creates /dev/aac0 itself.
    m_machine.tree().file("/proc/devices", "Character devices:\n  1 mem\n250 aac\n");
    auto target = std::make_shared<Emu::ScriptedTarget>();
    Emu::ControlReply adapterInfo, supplemental, revision;
    adapterInfo.output.assign(480, 0);
    adapterInfo.output[82] = 0x01; // supplemental information present
    supplemental.output.assign(480, 0);
    supplemental.output[200] = 1;  // bus
    supplemental.output[202] = 2;  // target
    // Bytes 4-5, read little-endian as 0x3039, give the build 12345. The first four bytes give
    // "1.6.3", so field 13 is "1.6.3.12345".
    revision.output = {3, 0, 6, 1, 0x39, 0x30, 0, 0};
    target->onControl("FIB", adapterInfo, 703).onControl("FIB", supplemental, 706).onControl("REV_CHECK", revision);
    m_machine.kernel().registerMajor(250, Emu::NodeKind::Aacraid, [target](unsigned) { return target; });
    // Bus 1 and target 2 from the supplemental reply give "SCSI:1:2:0" in both field 21 and field
    // 24.
    const Address expected = {{0, "9005028D"}, {1, "90050650"}, {2, "010400"}, {3, PCI}, {4, "/dev/aac0"},
                              {5, "UNKNOWN"}, {9, "OK"}, {11, "aacraid"}, {12, "aacraid"}, {13, "1.6.3.12345"},
                              {14, "NO"}, {20, "1"}, {21, "SCSI:1:2:0"}, {23, "ARRAY_CONTROLLER"}, {24, "SCSI:1:2:0"}};
    const Lists lists = Discover();
    EXPECT_EQ(std::vector<std::string>{addressRecord(expected)}, lists.controllers);
    EXPECT_TRUE(lists.otherAdapters.empty()); // the aacraid host was reported through its PCI device
    Platform::FileStatus node;
    // lstat confirms that discovery created the node as a character device rather than finding an
    // existing one.
    ASSERT_EQ(0, Platform::current().fs.lstat("/dev/aac0", node));
    EXPECT_EQ(Platform::FileStatus::CharDevice, node.type);
}

// ENABLED allows only listed names, DISABLED allows all but listed names, and OTHER allows none.
// After Reset, any name passes. This test has no fixture, so it resets the setting itself.
TEST(AllowedControllerSetting, MaskTypesDecideByTheList)
{
    const struct {
        AllowedControllers::MaskType type;
        bool listedAllowed, otherAllowed;
    } cases[] = {{AllowedControllers::MASK_ENABLED, true, false},
                 {AllowedControllers::MASK_DISABLED, false, true},
                 {AllowedControllers::MASK_OTHER, false, false}};
    for (const auto& c : cases) {
        AllowedControllers::Set(c.type, {"LISTED"});
        EXPECT_EQ(c.listedAllowed, AllowedControllers::IsAllowed("LISTED")) << c.type;
        EXPECT_EQ(c.otherAllowed, AllowedControllers::IsAllowed("OTHER")) << c.type;
    }
    AllowedControllers::Reset();
    EXPECT_TRUE(AllowedControllers::IsAllowed("ANY"));
}

} // namespace
