/*
 * Checks that each reply builder writes the one-controller test machine's model values where the
 * prose places them. For each pin the loop looks up the stated offset and size of a structure
 * member, builds the reply through the pin's lambda and compares the bytes found there with the
 * expected ones. The helpers text, little and map16 build the expected byte strings. A pin whose
 * expected byte count differs from the stated size stops the test before that pin's reply is
 * built.
 */
#include "ModelledMachine.h"
#include "TestMachines.h"
#include "replies/StatedOffsets.h"

#include "emulator/devices/ControllerReplies.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Emu::ControllerModel;

// Pads or truncates to width: text("1.50", 4) gives exactly those four characters, while
// text("QVD0000", 40) gives seven characters and then 33 spaces. With pad '\0' the tail is NULs
// instead, as the chassis serial and volume label pins need.
std::vector<uint8_t> text(const std::string& value, size_t width, char pad = ' ')
{
    std::vector<uint8_t> bytes(width, static_cast<uint8_t>(pad));
    for (size_t i = 0; i < value.size() && i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value[i]);
    return bytes;
}

// Writes value least significant byte first, keeping width bytes: little(512, 4) gives 0x00 0x02
// 0x00 0x00, and little(7200, 4) gives 0x20 0x1C 0x00 0x00.
std::vector<uint8_t> little(uint64_t value, size_t width)
{
    std::vector<uint8_t> bytes(width, 0);
    for (size_t i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// A 16-byte map whose leading bytes are given and the rest zero: map16({0x7F}) sets bits 0 to 6 of
// byte 0 and leaves bytes 1 to 15 at 0.
std::vector<uint8_t> map16(std::initializer_list<uint8_t> first)
{
    std::vector<uint8_t> map(first);
    map.resize(16, 0);
    return map;
}

// Replies built from the model are read at the offsets the prose states (from the pin table,
// not from the structure catalogue), so a member placed wrongly in the catalogue, and so in
// every builder, still fails.
TEST(BuilderPins, RepliesHoldTheModelsValuesAtTheStatedOffsets)
{
    const Emu::Model::Machine machine = loadTestMachine(TestMachines::oneController());
    // Every pin reads the first controller, so with none the test stops here.
    ASSERT_FALSE(machine.controllers.empty());
    const ControllerModel m(machine.controllers[0], machine.start);
    // Each builder is wrapped so the table can hold one per pin and build a fresh reply for each
    // member it reads.
    typedef std::function<Emu::BmicReply()> Build;
    const Build identify = [&] { return Emu::identifyControllerReply(m); };
    const Build drive0 = [&] { return Emu::physicalDeviceReply(m, *m.device(0)); };
    // The pins below expect device 6 to report device type 6 and device 0 type 2, so they depend
    // on the machine's device order.
    const Build sep = [&] { return Emu::physicalDeviceReply(m, *m.device(6)); };
    // The bus-parameters builder fills a reply passed in rather than returning one, so the lambda
    // names the reply and returns it once bus 0 is written.
    const Build bus0 = [&] {
        Emu::BmicReply r("SENSE_BUS_PARAMETERS");
        Emu::busParametersReply(m, 0, r);
        return r;
    };
    const Build config = [&] { return Emu::logicalDriveConfigReply(m, 0); };
    const Build status = [&] { return Emu::logicalDriveStatusReply(m, 0); };
    const Build mirror = [&] { return Emu::mirrorPairReply(m, 0); };
    const Build subsystem = [&] { return Emu::subsystemParametersReply(m); };
    const Build keys = [&] { return Emu::keyRecordsReply(m); };
    const Build volume = [&] { return Emu::identifyLogicalDriveReply(m, 0); };
    const struct {
        const char* structure;
        const char* member;
        // Refers to one of the lambdas above, which outlive the array, so pins that share a reply
        // share its builder.
        const Build& build;
        std::vector<uint8_t> bytes;
    } pins[] = {
        {"IDENTIFY_CONTROLLER", "bConfiguredLogicalDrives", identify, {1}},
        {"IDENTIFY_CONTROLLER", "sRAMFirmwareRev", identify, text("1.50", 4)},
        {"IDENTIFY_CONTROLLER", "pbBigDrivePresentMap", identify, map16({0x7F})},
        {"IDENTIFY_CONTROLLER", "pbBigNonDiskMap", identify, map16({0x40})},
        {"IDENTIFY_CONTROLLER", "wMaximumLogicalDevicesSupported", identify, little(32, 2)},
        {"IDENTIFY_CONTROLLER", "wMaximumPhysicalDevicesSupported", identify, little(128, 2)},
        {"IDENTIFY_CONTROLLER", "bEnclosureCount", identify, {1}},
        {"IDENTIFY_CONTROLLER", "bPCISlot", identify, {1}},
        {"IDENTIFY_CONTROLLER", "dwTotalStructureLength", identify, little(512, 4)},
        {"PHYSICAL_DRIVE_STATUS", "sDriveModel", drive0, text("QVDISK  QVD-0001", 40)},
        {"PHYSICAL_DRIVE_STATUS", "sDriveSerialNumber", drive0, text("QVD0000", 40)},
        {"PHYSICAL_DRIVE_STATUS", "sDriveFirmwareRevision", drive0, text("A001", 8)},
        {"PHYSICAL_DRIVE_STATUS", "sPhysicalPort", drive0, text("1I", 2)},
        {"PHYSICAL_DRIVE_STATUS", "bPhysicalBox", drive0, {1}},
        {"PHYSICAL_DRIVE_STATUS", "bPhysicalBay", drive0, {1}},
        {"PHYSICAL_DRIVE_STATUS", "dwRPM", drive0, little(7200, 4)},
        {"PHYSICAL_DRIVE_STATUS", "bDeviceType", drive0, {2}},
        {"PHYSICAL_DRIVE_STATUS", "qwBIGTotalBlockCount", drive0, little(1953525168, 8)},
        {"PHYSICAL_DRIVE_STATUS", "dwRISSize", drive0, little(320, 4)},
        {"PHYSICAL_DRIVE_STATUS", "wPHYCount", drive0, little(2, 2)},
        {"PHYSICAL_DRIVE_STATUS", "bBoxIndex", drive0, {0}},
        {"PHYSICAL_DRIVE_STATUS", "bDeviceType", sep, {6}},
        {"PHYSICAL_DRIVE_STATUS", "bBoxIndex", sep, {0}},
        {"SENSE_BUS_PARAMETERS", "bInquiryValid", bus0, {1}},
        {"SENSE_BUS_PARAMETERS", "bPhysicalBox", bus0, {1}},
        {"SENSE_BUS_PARAMETERS", "pbBigBusMap", bus0, map16({0x3F})},
        {"SENSE_BUS_PARAMETERS", "bBayCount", bus0, {8}},
        {"SENSE_BUS_PARAMETERS", "sChassisSerialNumber", bus0, text("QVE0001", 40, '\0')},
        {"SENSE_BUS_PARAMETERS", "bSEPCount", bus0, {1}},
        {"SENSE_BUS_PARAMETERS", "dwTotalStructureLength", bus0, little(1536, 4)},
        {"LOGICAL_DRIVE_CONFIG", "wAssignedDrives", config, little(3, 2)},
        {"LOGICAL_DRIVE_CONFIG", "pbBigDriveAssignmentMap", config, map16({0x07})},
        {"LOGICAL_DRIVE_CONFIG", "pbBigSpareAssignmentMap", config, map16({0x20})},
        {"LOGICAL_DRIVE_CONFIG", "dwTotalStructureLength", config, little(1024, 4)},
        {"LOGICAL_DRIVE_STATUS", "bUnitStatus", status, {0}},
        {"LOGICAL_DRIVE_STATUS", "dwTotalStructureLength", status, little(1536, 4)},
        {"MIRROR_DRIVE_PAIR_INFO", "dwTotalStructureLength", mirror, little(1024, 4)},
        {"SUBSYSTEM_PARAMETERS", "bInternalPortCount", subsystem, {2}},
        {"SUBSYSTEM_PARAMETERS", "bExternalPortCount", subsystem, {0}},
        {"SUBSYSTEM_PARAMETERS", "dwTotalStructureLength", subsystem, little(2048, 4)},
        {"KEY_RECORDS", "wListLength", keys, little(260, 2)},
        {"IDENTIFY_LOGICAL_DRIVE", "sVolumeLabel", volume, text("data", 64, '\0')},
    };
    for (const auto& pin : pins) {
        const StatedOffset at = statedOffset(pin.structure, pin.member);
        // Expected bytes and stated size must agree first; otherwise the comparison below would
        // set slices of different lengths against each other.
        ASSERT_EQ(pin.bytes.size(), at.size) << pin.structure << "." << pin.member;
        const std::vector<uint8_t> reply = pin.build().bytes();
        // The member must lie inside the reply: for dwTotalStructureLength the reply needs at
        // least offset + 4 bytes.
        ASSERT_LE(at.offset + at.size, reply.size()) << pin.member;
        // Compares exactly at.size bytes from at.offset, so a member shifted by a byte, or a text
        // padded with the wrong byte, fails with its structure and member named.
        EXPECT_EQ(pin.bytes, std::vector<uint8_t>(reply.begin() + at.offset, reply.begin() + at.offset + at.size))
            << pin.structure << "." << pin.member;
    }
}

} // namespace
