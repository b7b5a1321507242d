/*
 * Tests how OsNode opens a node from an address record or a bare path, splits off the CSMI device
 * suffix, keeps errors and gives back kernel handles. It also tests the error contract of
 * IoctlChecked. Every open and ioctl goes to the emulated kernel, whose log and open-handle count
 * are what the tests observe.
 */
#include <gtest/gtest.h>

#include "sysmod/transport/OsNode.h"
#include "tests/common/RecordingStream.h"
#include "tests/sysmod/AddressRecord.h"
#include "tests/sysmod/support/RootedMachine.h"

#include <fcntl.h>

#include <cerrno>

namespace {

TEST(OsNodeTest, ARecordOpensItsNodeWithTheCsmiNumberCutOff)
{
    RootedMachine server;
    server.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    server.node("/dev/bsg/0:0:0:0", Emu::NodeKind::BlockScsiGeneric);
    server.node("/dev/sg3", Emu::NodeKind::ScsiGeneric);
    // The ":CSMIDEVID:N" suffix is removed from the path and N kept. An empty number gives 0, a
    // path without the suffix gives -1, and only the /dev/bsg/ path sets bsg.
    const struct {
        std::string node;
        std::string path;
        int csmiDeviceId;
        bool bsg;
    } rows[] = {
        {"/dev/mpt2ctl:CSMIDEVID:2", "/dev/mpt2ctl", 2, false},
        {"/dev/mpt2ctl:CSMIDEVID:", "/dev/mpt2ctl", 0, false},
        {"/dev/bsg/0:0:0:0", "/dev/bsg/0:0:0:0", -1, true},
        {"/dev/sg3", "/dev/sg3", -1, false},
    };
    for (const auto& row : rows) {
        DeviceAddressFields fields;
        fields[DeviceAddress::FIELD_SYSFS_PATH] = "/sys/devices/pci0000:00/0000:05:00.0";
        fields[DeviceAddress::FIELD_NODE] = row.node;
        // The node is declared inside the loop, so each one is destroyed before the next row. The
        // zero open-handle count at the end depends on that.
        OsNode node;
        ASSERT_TRUE(node.Open(fields, false)) << row.node;
        EXPECT_EQ(row.path, node.path);
        EXPECT_EQ(row.csmiDeviceId, node.csmiDeviceId) << row.node;
        EXPECT_EQ(row.bsg, node.bsg) << row.node;
        EXPECT_EQ(fields[DeviceAddress::FIELD_SYSFS_PATH], node.basePath);
        EXPECT_EQ(0, node.error);
    }
    for (const Emu::LogEntry& entry : server.kernel().log()) {
        if (entry.op == "open") {
            // Every open made without the read-only flag asks for O_RDWR.
            EXPECT_EQ(std::to_string(O_RDWR), entry.get("flags")) << entry.node;
        }
    }
    EXPECT_EQ(0u, server.kernel().openHandles());
}

TEST(OsNodeTest, AFailedOpenKeepsItsErrorAndIsLogged)
{
    RootedMachine server;
    server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric);
    server.kernel().failOpens("/dev/sg1", EACCES);
    AttachedSink sink(LOG_NODE_OPEN);
    const struct {
        std::string path;
        int error;
        std::string line;
    } rows[] = {
        {"/dev/sg1", EACCES, "Error opening node (/dev/sg1). Code: 0x0000000D"},
        {"/dev/sg9", ENOENT, "Error opening node (/dev/sg9). Code: 0x00000002"},
    };
    for (const auto& row : rows) {
        OsNode node;
        EXPECT_FALSE(node.Open(row.path, false));
        EXPECT_EQ(row.error, node.error);
        EXPECT_EQ(-1, node.fd);
        EXPECT_TRUE(node.basePath.empty());
        // Only the newest line is checked, so each failed open must log its own line.
        EXPECT_NE(std::string::npos, sink->lines().back().find(row.line)) << sink->text();
    }
}

TEST(OsNodeTest, ReadOnlyOpensAndCloseReleaseTheHandle)
{
    RootedMachine server;
    server.node("/dev/sg1", Emu::NodeKind::ScsiGeneric);
    {
        OsNode node;
        DeviceAddressFields fields;
        fields[DeviceAddress::FIELD_NODE] = "/dev/sg1";
        ASSERT_TRUE(node.Open(fields, true));
        EXPECT_EQ(1u, server.kernel().openHandles());
        node.Close();
        // A second Close on a node that is already closed must leave the handle count alone.
        node.Close();
        EXPECT_EQ(0u, server.kernel().openHandles());
        // Left open, so the destructor has to close it.
        ASSERT_TRUE(node.Open(std::string("/dev/sg1"), true));
    }
    EXPECT_EQ(0u, server.kernel().openHandles());
    std::vector<std::string> flags;
    for (const Emu::LogEntry& entry : server.kernel().log())
        if (entry.op == "open")
            flags.push_back(entry.get("flags"));
    // The open through address fields adds O_NONBLOCK, and the open by path does not, though both
    // are read-only.
    EXPECT_EQ((std::vector<std::string>{std::to_string(O_RDONLY | O_NONBLOCK), std::to_string(O_RDONLY)}), flags);
}

TEST(OsNodeTest, IoctlCheckedKeepsTheErrorOnlyOnFailure)
{
    RootedMachine server;
    auto target = server.node("/dev/tciss/c0d0", Emu::NodeKind::LegacyController);
    target->onControl("RESCAN", Emu::ControlReply());
    OsNode node;
    ASSERT_TRUE(node.Open(std::string("/dev/tciss/c0d0"), false));

    int32_t error = 77;
    // On success the error keeps its earlier value of 77, so callers must set it themselves.
    // 0x420E reaches the node's RESCAN reply.
    EXPECT_TRUE(IoctlChecked(node.fd, 0x420E, nullptr, error));
    EXPECT_EQ(77, error);
    EXPECT_TRUE(doIoctl(node.fd, 0x420E, nullptr, error));
    // A request the node has no handler for fails with ENOTTY and is logged as unhandled.
    EXPECT_FALSE(IoctlChecked(node.fd, 0x12345, nullptr, error));
    EXPECT_EQ(ENOTTY, error);
    const std::vector<Emu::LogEntry> ioctls = server.ioctls();
    // doIoctl also reaches the kernel, so the three calls leave three entries.
    ASSERT_EQ(3u, ioctls.size());
    EXPECT_EQ("none", ioctls[0].get("argument"));
    EXPECT_EQ("RESCAN", ioctls[0].get("control"));
    EXPECT_TRUE(ioctls[2].unhandled);
}

} // namespace
