/*
 * Two kinds of checks. cageScope, given a cage and an identify-controller reply, returns the map
 * of device numbers the cage takes. On the emulated mixed machine, the device information type
 * byte and the identify block size of device 3 are patched, and re-enumeration then makes it a
 * tape drive, a 4Kn physical drive, or neither.
 */
#include "DeviceStaging.h"
#include "DiscoveryServer.h"
#include "ReplyFixtures.h"

#include "emulator/faults/FaultEngine.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "schema/DriveCage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Which non-disk devices a drive cage takes, and what the special inquiry makes of a device.

namespace {

// Walks getLength() × 8 bits, treating the length as a byte count, and returns the numbers of the
// set bits in ascending order.
std::vector<unsigned> numbersOf(const DriveMap& map)
{
    std::vector<unsigned> numbers;
    for (unsigned n = 0; n < map.getLength() * 8; ++n)
        if (map.isSet(n))
            numbers.push_back(n);
    return numbers;
}

// The count numbers from first upward; range(32, 16) gives 32 through 47.
std::vector<unsigned> range(unsigned first, unsigned count)
{
    std::vector<unsigned> numbers;
    for (unsigned n = first; n < first + count; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

TEST(TapeScope, ACagesScopeIsItsBusOrItsDriveMap)
{
    // Only bit 3 is set in byte 0x08, so a scope taken from this map is {3}, as the
    // drives-per-bus-none case expects.
    PhysicalDriveMap cageMap(16);
    cageMap.data()[0] = 0x08;
    const struct {
        const char* fixture;
        unsigned char first;
        std::vector<unsigned> scope;
    } cases[] = {
        {"drives-per-bus-32", 1, range(32, 16)},
        // The base wraps past 255.
        {"drives-per-bus-16", 17, range(16, 16)},
        {"drives-per-bus-none", 1, {3}},
    };
    for (const auto& c : cases) {
        Schema::DriveCage cage(c.first, 0, "1I", cageMap);
        const DiscoveryTest::ReplyFixture<_IDENTIFY_CONTROLLER> identify("identify-controller", c.fixture);
        EXPECT_EQ(c.scope, numbersOf(Operations::cageScope(cage, cage, identify.get()))) << c.fixture;
    }
}

namespace {

const std::string MIXED_TCISS = "AC:2799974499";

struct KindCase {
    const char* name;
    unsigned char deviceType;  // the device information page's type byte
    unsigned short blockSize;  // the identify data's logical block size
    // Whether re-enumeration should create device 3 as a tape drive (TD:3), as a 4Kn physical
    // drive (PD:3), or as neither.
    bool tape, native4K;
};

} // namespace

// mixed's legacy-driver controller has a tape outside every box, device 3.
TEST(TapeScope, TheDeviceInformationTypeDecidesWhatADeviceBecomes)
{
    const KindCase cases[] = {
        {"sequential with bit 7", 0x81, 0, true, false},
        {"optical", 0x05, 0, true, false},
        {"direct access with a block size", 0x00, 4096, false, true},
        {"direct access without one", 0x00, 0, false, false},
        {"another type", 0x08, 0, false, false},
    };
    for (const KindCase& c : cases) {
        // Each case gets a fresh server, so no earlier case's faults or devices carry over.
        DiscoveryTest::DiscoveryServer server("mixed");
        ASSERT_TRUE(server.started()) << server.error();
        DiscoveryTest::ScopedReportDiscovery operations;
        DiscoveryTest::discoverDevices(server);
        Emu::Model::FaultMatch inquiry, identify;
        inquiry.device = identify.device = "c0";
        // Both matches select device 3 through 3u << 24, so only that device's inquiry and
        // identify replies are patched.
        inquiry.bmic = Emu::Model::FaultMatch::Bmic{0x92, 3u << 24, std::nullopt};
        identify.bmic = Emu::Model::FaultMatch::Bmic{0x15, 3u << 24, std::nullopt};
        server.server().faults().on(inquiry).always().then(Emu::FaultActions::patch(280, {c.deviceType}));
        // The block size is written little-endian at bytes 2 and 3: 4096 becomes 0x00, 0x10, and 0
        // leaves both bytes zero.
        server.server().faults().on(identify).always().then(Emu::FaultActions::patch(
            2, {static_cast<uint8_t>(c.blockSize & 0xFF), static_cast<uint8_t>(c.blockSize >> 8)}));
        // reenumerate returns an empty text when every result succeeded.
        EXPECT_EQ("", server.reenumerate(server.find(MIXED_TCISS))) << c.name;
        EXPECT_EQ(c.tape, static_cast<bool>(server.find(MIXED_TCISS + ",TD:3"))) << c.name;
        Common::shared_ptr<Core::Device> drive = server.find(MIXED_TCISS + ",PD:3");
        EXPECT_EQ(c.native4K, static_cast<bool>(drive)) << c.name;
        // A PD:3 is expected only in the 4096-byte direct-access case, and it must be typed as a
        // 4Kn drive.
        if (drive) {
            EXPECT_EQ("ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", drive->GetAttributeString("ATTR_NAME_TYPE"));
            EXPECT_EQ("ATTR_VALUE_DRIVE_TYPE_4KN", drive->GetAttributeString("ATTR_NAME_DRIVE_TYPE"));
        }
    }
}
