/*
 * Checks GetAACNodeName, which finds an aacraid adapter's SCSI host under its PCI directory and
 * names the node /dev/aacN by how many aacraid hosts come before it. It then reads the aac
 * character major from /proc/devices and makes the node or refuses it. aacraidTree builds the
 * shared layout. Each case then alters the node path or the tree and checks the return value, the
 * node name, the discovery log and, through lstat, what sits at /dev/aac2 afterwards.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/OsNode.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <functional>

namespace {

const char* const BASE = "/sys/devices/pci0000:00/0000:05:00.0";
// Matches the "250 aac" line that aacraidTree writes into /proc/devices.
const unsigned AAC_MAJOR = 250;

// Host 5 is the adapter; hosts 1 and 3 below it are aacraid hosts, so its node is /dev/aac2.
void aacraidTree(TempDirectory& root)
{
    root.directory(std::string(BASE) + "/host5");
    // Host 3's driver name carries spaces and a newline but must still count as aacraid. Hosts 1
    // and 3 give minor 2, while an untrimmed match would count only host 1 and give minor 1.
    const char* const drivers[] = {"qvsas", "aacraid", "qvsas", " aacraid \n", "ahci"};
    for (unsigned host = 0; host < 5; ++host)
        root.file("/sys/class/scsi_host/host" + std::to_string(host) + "/proc_name", std::string(drivers[host]) + "\n");
    root.file("/proc/devices", "Character devices:\n  1 mem\n 10 misc\n250 aac\n\nBlock devices:\n  8 sd\n");
}

TEST(AacNodeTest, TheNodeIsMadeOnlyWhenMissingOrOfAnotherDriver)
{
    // A missing node is created and logged. An aac-major node with another minor is kept as it is,
    // and nothing is logged. A node of another major is replaced with 250/2.
    const struct {
        const char* name;
        std::function<void(RootedMachine&)> before;
        bool result;
        std::string log;             // the line written, empty for none
        unsigned major, minor;       // of /dev/aac2 afterwards
    } rows[] = {
        {"missing", [](RootedMachine&) {}, true,
         "GetAACNodeName Created Node:/dev/aac2, Major/Minor:250/2, Result: succeeded", AAC_MAJOR, 2},
        {"right major, other minor", [](RootedMachine& s) { s.kernel().makeNode("/dev/aac2", AAC_MAJOR, 7); }, true,
         "", AAC_MAJOR, 7},
        {"another driver's node", [](RootedMachine& s) { s.kernel().makeNode("/dev/aac2", 99, 2); }, true,
         "GetAACNodeName Created Node:/dev/aac2, Major/Minor:250/2, Result: succeeded", AAC_MAJOR, 2},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        aacraidTree(server.tree());
        // Lets the emulated kernel make character nodes of major 250; the factory gives them no
        // target, since only the node's numbers are checked.
        server.kernel().registerMajor(AAC_MAJOR, Emu::NodeKind::Aacraid, [](unsigned) { return nullptr; });
        row.before(server);
        AttachedSink sink(LOG_DISCOVERY);
        std::string node;
        EXPECT_EQ(row.result, GetAACNodeName(BASE, node)) << row.name;
        EXPECT_EQ("/dev/aac2", node) << row.name;
        if (row.log.empty())
            EXPECT_EQ("", sink->text()) << row.name;
        else
            EXPECT_NE(std::string::npos, sink->text().find(row.log)) << row.name << ": " << sink->text();
        Platform::FileStatus status;
        // lstat examines the entry itself, not what a link would lead to.
        ASSERT_EQ(0, Platform::current().fs.lstat("/dev/aac2", status)) << row.name;
        EXPECT_EQ(Platform::FileStatus::CharDevice, status.type) << row.name;
        EXPECT_EQ(row.major, status.major) << row.name;
        EXPECT_EQ(row.minor, status.minor) << row.name;
    }
}

// Discovery hands the canonical path; a path through the bus's link names the same adapter.
TEST(AacNodeTest, ABasePathThroughALinkIsSearchedWhereItLeads)
{
    RootedMachine server;
    aacraidTree(server.tree());
    // The relative link resolves to the canonical device directory, where host5 is found.
    server.tree().link("/sys/bus/pci/devices/0000:05:00.0", "../../../devices/pci0000:00/0000:05:00.0");
    server.kernel().registerMajor(AAC_MAJOR, Emu::NodeKind::Aacraid, [](unsigned) { return nullptr; });
    std::string node;
    EXPECT_TRUE(GetAACNodeName("/sys/bus/pci/devices/0000:05:00.0", node));
    EXPECT_EQ("/dev/aac2", node);
}

// A file, directory or link at the node's path belongs to somebody else: it is neither
// deleted nor used.
TEST(AacNodeTest, AnythingButACharacterDeviceAtThePathIsLeftAloneAndRefused)
{
    // Each kind of entry is refused with the Bad Node line, is never replaced (Created never
    // appears in the log), and keeps its type.
    const struct {
        const char* name;
        std::function<void(TempDirectory&)> make;
        Platform::FileStatus::Type type;
    } rows[] = {
        {"regular file", [](TempDirectory& r) { r.file("/dev/aac2", "keep"); }, Platform::FileStatus::Regular},
        {"directory", [](TempDirectory& r) { r.directory("/dev/aac2"); }, Platform::FileStatus::Directory},
        {"link", [](TempDirectory& r) { r.link("/dev/aac2", "sda"); }, Platform::FileStatus::Symlink},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        aacraidTree(server.tree());
        row.make(server.tree());
        AttachedSink sink(LOG_DISCOVERY);
        std::string node;
        EXPECT_FALSE(GetAACNodeName(BASE, node)) << row.name;
        EXPECT_NE(std::string::npos, sink->text().find("GetAACNodeName Bad Node:/dev/aac2, Major/Minor:250/2, cannot be used"))
            << row.name;
        EXPECT_EQ(std::string::npos, sink->text().find("Created")) << row.name;
        Platform::FileStatus status;
        ASSERT_EQ(0, Platform::current().fs.lstat("/dev/aac2", status)) << row.name;
        EXPECT_EQ(row.type, status.type) << row.name;
    }
}

TEST(AacNodeTest, WithoutAHostOrAMajorNoNodeIsMade)
{
    // Without a host directory no name can be formed, so node stays empty. With a host but no aac
    // major, whether the line or the whole /proc/devices is missing, the name is still filled in
    // but no node is made, as the failing lstat shows.
    const struct {
        const char* name;
        std::function<void(TempDirectory&)> make;
        std::string node;
        std::string log;
    } rows[] = {
        {"no host", [](TempDirectory& r) { r.directory(BASE); }, "",
         std::string("GetAACNodeName SCSI hostXX file not found under base dir: ") + BASE},
        {"no aac line", [](TempDirectory& r) {
             aacraidTree(r);
             r.file("/proc/devices", "Character devices:\n  1 mem\n");
         }, "/dev/aac2", "GetAACNodeName device major number not found for aac driver"},
        {"no device list", [](TempDirectory& r) {
             aacraidTree(r);
             r.remove("/proc/devices");
         }, "/dev/aac2", "GetAACNodeName device major number not found for aac driver"},
    };
    for (const auto& row : rows) {
        RootedMachine server;
        row.make(server.tree());
        AttachedSink sink(LOG_DISCOVERY);
        std::string node;
        EXPECT_FALSE(GetAACNodeName(BASE, node)) << row.name;
        EXPECT_EQ(row.node, node) << row.name;
        EXPECT_NE(std::string::npos, sink->text().find(row.log)) << row.name << ": " << sink->text();
        Platform::FileStatus status;
        EXPECT_NE(0, Platform::current().fs.lstat("/dev/aac2", status)) << row.name;
    }
}

} // namespace
