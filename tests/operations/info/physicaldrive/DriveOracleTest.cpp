/*
 * Checks that the emulated drive's SCSI VPD and log pages and its ATA identify data decode to the
 * same values under this codebase's readers and under external tools. Two fixed drive models feed
 * an EmuDisk, `ask` sends each raw command to it, and `HexOracle` runs the installed tool on the
 * reply bytes. Each case then checks that the text the reader produced appears in the tool's
 * output.
 */
#include "tests/emulator/devices/HexOracle.h"

#include "commands/ATACommands.h"
#include "commands/Designators.h"
#include "commands/LogPages.h"
#include "emulator/devices/EmuDisk.h"
#include "operations/info/PhysicalDriveIdentification.h"
#include "operations/info/PhysicalDriveWorkloadLogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

// The drive pages the emulator serves, decoded both by the readers here and by tools written
// without them (sg3-utils from hex files, hdparm from identify words on its standard input):
// the two must name the same values. A tool that is not installed skips its case.

using namespace Operations;

namespace {

// A SAS solid-state drive whose values reach the pages below; `sataDisk` copies it, so every field
// not overridden there carries over.
Emu::Model::Drive sasSolidState()
{
    Emu::Model::Drive d;
    d.id = "d6";
    d.media = "SSD";
    d.rpm = 0;
    d.model = "QVS-1920S";
    d.serial = "QVS0000007";
    d.firmware = "S210";
    d.blocks = 3750748848;
    d.wearPct = 37;
    d.powerOnHours = 15000;
    d.errors.predictive = 1;
    d.wwn = 0x3A5E000000000070ull;
    // Keeping the SAS address one above the WWN keeps the two values distinct, so a match on the
    // WWN cannot come from the SAS address.
    d.sasAddress = d.wwn + 1;
    return d;
}

Emu::Model::Drive sataDisk()
{
    Emu::Model::Drive d = sasSolidState();
    d.interface = "SATA";
    d.media = "HDD";
    d.rpm = 7200;
    d.model = "QVD-1000A";
    d.serial = "QVA0000004";
    d.firmware = "AB120001";
    d.blocks = 1953525168;
    return d;
}

// Sends a data-in CDB with the given allocation length and returns the reply data; a refused
// command fails the test without stopping it.
std::vector<uint8_t> ask(Emu::EmuDisk& disk, const std::vector<uint8_t>& cdb, uint32_t length)
{
    Emu::ScsiRequest request;
    request.cdb = cdb;
    request.transfer = Emu::Transfer::In;
    request.dataInLength = length;
    Emu::ScsiReply reply;
    EXPECT_TRUE(disk.scsi(request, reply));
    return reply.data;
}

// Casting to unsigned char first keeps `std::tolower` defined for bytes above 0x7F.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reports the tool, the missing text and the whole output, so a mismatch shows what the tool
// printed instead.
void expectIn(const std::string& output, const std::string& wanted, const char* tool)
{
    EXPECT_NE(std::string::npos, output.find(wanted)) << tool << ": " << wanted << " not in\n" << output;
}

} // namespace

TEST(DriveOracles, ScsiPagesAgreeWithSg3Utils)
{
    if (!HexOracle::available("sg_vpd") || !HexOracle::available("sg_logs"))
        GTEST_SKIP() << "sg3-utils is not installed";
    Emu::EmuDisk disk(sasSolidState());

    // INQUIRY with the EVPD bit asks for VPD page 0x80, and its allocation length 0x00FF matches
    // the 255 passed as the transfer length.
    const std::vector<uint8_t> serialPage = ask(disk, {0x12, 1, 0x80, 0, 0xFF, 0}, 255);
    expectIn(HexOracle::decode("sg_vpd", serialPage), "Unit serial number: " + unitSerialNumber(serialPage.data(), serialPage.size()),
             "sg_vpd");

    const std::vector<uint8_t> names = ask(disk, {0x12, 1, 0x83, 0, 0x9D, 0}, 157);
    Common::list<DesignationDescriptor> descriptors;
    decodeDesignators(names.data(), static_cast<uint32_t>(names.size()), 8, descriptors);
    const std::string wwid = worldWideIdentifier(descriptors);
    // An empty WWID would leave only "0x" to search for, which nearly any sg_vpd output contains.
    ASSERT_FALSE(wwid.empty());
    expectIn(HexOracle::decode("sg_vpd", names), "0x" + lower(wwid), "sg_vpd");

    const std::vector<uint8_t> characteristics = ask(disk, {0x12, 1, 0xB1, 0, 0x40, 0}, 64);
    expectIn(HexOracle::decode("sg_vpd", characteristics), "Non-rotating medium", "sg_vpd");

    // The supported log pages: every page the reader lists, sg_logs names too.
    const std::vector<uint8_t> logPages = ask(disk, {0x4D, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 260);
    // `supportedPagesText` is read as three characters per page, two hex digits and a separator,
    // so "00 0d " yields "0x00" and then "0x0d".
    uint8_t map[32] = {};
    markSupportedPages(logPages.data(), static_cast<uint32_t>(logPages.size()), map, sizeof map);
    const std::string listed = supportedPagesText(map, sizeof map);
    const std::string tool = HexOracle::decode("sg_logs", logPages);
    for (size_t at = 0; at + 3 <= listed.size(); at += 3)
        expectIn(tool, "0x" + listed.substr(at, 2), "sg_logs");

    // The informational exceptions: the wear-out trip (ASC 5D, ASCQ 73 is what the reader takes
    // for it) as sg_logs reads the additional sense code of parameter 0.
    const std::vector<uint8_t> exceptions = ask(disk, {0x4D, 0, 0x6F, 0, 0, 0, 0, 0, 0x40, 0}, 64);
    // Byte 8 is the first byte after the 4-byte page header and the 4-byte parameter header, so
    // the reply must reach past it.
    ASSERT_GE(exceptions.size(), 10u);
    char asc[16];
    // `%x` prints lowercase hex without padding, so an ASC of 0x5D becomes "0x5d".
    std::snprintf(asc, sizeof asc, "0x%x", exceptions[8]);
    expectIn(HexOracle::decode("sg_logs", exceptions), asc, "sg_logs");
}

TEST(DriveOracles, AtaIdentifyAgreesWithHdparm)
{
    if (!HexOracle::available("hdparm"))
        GTEST_SKIP() << "hdparm is not installed";
    Emu::EmuDisk disk(sataDisk());
    std::vector<uint8_t> identify =
        ask(disk, {0x85, 0x08, 0x0E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xEC, 0}, 512);
    ASSERT_EQ(512u, identify.size());
    // The hdparm run needs the complete 512-byte identify reply, which the assertion above
    // guarantees.
    const std::string tool = HexOracle::decode("hdparm", identify);
    decodeIdentifyDeviceData(identify.data(), static_cast<uint32_t>(identify.size()));
    const AtaIdentity id = decodeAtaIdentity(identify.data(), identify.size());
    expectIn(tool, "Model Number:       " + id.model, "hdparm");
    expectIn(tool, "Serial Number:      " + id.serial, "hdparm");
    // From "AB120001" the reader keeps only "0001", so hdparm's full revision is compared as a
    // literal.
    expectIn(tool, "Firmware Revision:  AB120001", "hdparm"); // the reader keeps the last four
    EXPECT_EQ("0001", id.firmware);
    expectIn(tool, "LBA48  user addressable sectors:  " + std::to_string(id.sectors), "hdparm");
    expectIn(tool, "Logical Unit WWN Device Identifier: " + lower(id.worldWideName), "hdparm");
    expectIn(tool, "Nominal Media Rotation Rate: 7200", "hdparm");
}
