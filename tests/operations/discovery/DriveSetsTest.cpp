#include "ReplyFixtures.h"
#include "tests/commands/RecordingBmicDevice.h"

#include "operations/DriveSets.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// Drive sets read out of controller replies, by the controller's physical-device maximum.

using DiscoveryTest::ReplyFixture;

namespace {

// Only the maxima matter to drive sets.
CommandsTest::RecordingBmicDevice Maxima(std::uint16_t physical)
{
    return CommandsTest::RecordingBmicDevice(32, physical);
}

std::vector<unsigned> drivesOf(const DriveMap& set)
{
    std::vector<unsigned> drives;
    for (std::uint32_t n = 0; n < Operations::driveCapacity(set); ++n)
        if (set.isSet(n))
            drives.push_back(n);
    return drives;
}

const Operations::DriveSetPlace PRESENT = {54, 162};
const Operations::DriveSetPlace NON_DISK = {86, 166};

} // namespace

TEST(DriveSets, SizeFollowsTheControllersMaximum)
{
    const struct {
        std::uint16_t maximum;
        std::uint32_t bytes;
    } cases[] = {{0, 16}, {128, 16}, {129, 17}, {256, 32}, {65535, 8192}};
    for (const auto& c : cases) {
        CommandsTest::RecordingBmicDevice controller = Maxima(c.maximum);
        EXPECT_EQ(c.bytes, Operations::emptyDriveSet(controller).getLength()) << c.maximum;
    }
    // Every number up to 65535 fits, so a walk over the set needs more than 16 bits.
    CommandsTest::RecordingBmicDevice widest = Maxima(65535);
    EXPECT_EQ(65536u, Operations::driveCapacity(Operations::emptyDriveSet(widest)));
}

TEST(DriveSets, TheSixteenByteFormUpTo128Devices)
{
    const ReplyFixture<_IDENTIFY_CONTROLLER> identify("identify-controller", "present-maps");
    CommandsTest::RecordingBmicDevice controller = Maxima(128);
    const PhysicalDriveMap present = Operations::readDriveSet(identify.data(), identify.held(), PRESENT, controller);
    EXPECT_EQ((std::vector<unsigned>{0, 9, 127}), drivesOf(present));
}

// An extended form that the reply holds only in part gives the part it holds; one that starts
// past the reply gives nothing.
TEST(DriveSets, ExtendedFormsAreReadOnlyWhereTheReplyHoldsThem)
{
    const ReplyFixture<_IDENTIFY_CONTROLLER> identify("identify-controller", "present-maps");
    CommandsTest::RecordingBmicDevice controller = Maxima(256);
    const PhysicalDriveMap present = Operations::readDriveSet(identify.data(), identify.held(), PRESENT, controller);
    EXPECT_EQ(32u, present.getLength());
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 88, 95}), drivesOf(present));
    const PhysicalDriveMap nonDisk = Operations::readDriveSet(identify.data(), identify.held(), NON_DISK, controller);
    EXPECT_EQ(32u, nonDisk.getLength());
    EXPECT_TRUE(drivesOf(nonDisk).empty());
    // A reply too short to hold the offset field itself.
    EXPECT_TRUE(drivesOf(Operations::readDriveSet(identify.data(), 163, PRESENT, controller)).empty());
}

TEST(DriveSetsMerge, AddingAndRemovingStopAtTheShorterSet)
{
    PhysicalDriveMap set(2), other(1);
    set.data()[0] = 0x0F;
    set.data()[1] = 0x01;
    other.data()[0] = 0x31;
    Operations::addDrives(set, other);
    EXPECT_EQ((std::vector<unsigned>{0, 1, 2, 3, 4, 5, 8}), drivesOf(set));
    Operations::removeDrives(set, other);
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3, 8}), drivesOf(set));
    EXPECT_TRUE(Operations::holdsAnyDrive(set));
    EXPECT_FALSE(Operations::holdsAnyDrive(PhysicalDriveMap(16)));
}
