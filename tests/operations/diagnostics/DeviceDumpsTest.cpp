/*
 * Calls ReadDeviceDiagnosticInfo's static dumpers one at a time on a DumpFixture. Its route
 * answers BMIC commands by opcode, and SCSI commands by opcode and a second byte, with
 * hand-written replies or fixtures, recording each send. The node tree is read back with children,
 * memberNamed, key, name and entries. The string helpers at the top rebuild the text entries()
 * yields for bit and index nodes, so expectations read as flag and code names with an optional
 * severity. Covered are bus parameters (which also read an identification for SAS support and
 * depend on the device limit), physical-drive status, VPD pages 0x80 and 0x83, mode sense,
 * enclosure versions, and the wear gauge and board power built from attributes.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <gtest/gtest.h>

// The dumpers of boxes, devices and SCSI pages, and the structures made of attributes, on
// hand-written replies.

using namespace DumpTest;
using Operations::ReadDeviceDiagnosticInfo;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace PD = Interface::StorageMod::PhysicalDrive;

// Each severity fragment ends in ", " so bit() can splice it between the meta value and the value;
// the empty default adds nothing.
const std::string INFO = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_INFORMATIONAL\", ";
const std::string WARN = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_WARNING\", ";
const std::string CRIT = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_CRITICAL\", ";

// Rebuilds the text entries() gives for a bit node: bit(2, "N", "V") is ATTR_NAME_BIT_POSITION
// ATTR_NAME_META_VALUE=(N, "V"), ATTR_NAME_VALUE=u8:2, with the bit number printed as u8.
std::string bit(unsigned number, const std::string& name, const std::string& value, const std::string& status = "")
{
    return "ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(" + name + ", \"" + value + "\"), " + status +
           "ATTR_NAME_VALUE=u8:" + std::to_string(number);
}

// Prefixes the connection-flag value name, so callers pass only its tail.
std::string connection(unsigned number, const std::string& value, const std::string& status = "")
{
    return bit(number, "ATTR_NAME_CONNECTION_FLAG", "ATTR_VALUE_CONNECTION_FLAG_" + value, status);
}

std::string deviceFlag(unsigned number, const std::string& value, const std::string& status = "")
{
    return bit(number, "ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_" + value, status);
}

// An index node whose meaning is a coded value; the index prints as u16.
std::string coded(unsigned index, const std::string& name, const std::string& value)
{
    return "ATTR_NAME_INDEX ATTR_NAME_META_VALUE=(" + name + ", \"" + value + "\"), ATTR_NAME_VALUE=u16:" +
           std::to_string(index);
}

// An index node associated with a device number, both printed as u16.
std::string device(unsigned index, unsigned number)
{
    return "ATTR_NAME_INDEX ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=u16:" + std::to_string(number) +
           "}, ATTR_NAME_VALUE=u16:" + std::to_string(index);
}

// The bit numbers of a member's bit or index nodes.
std::vector<unsigned> numbers(const NodePtr& member)
{
    std::vector<unsigned> list;
    for (const NodePtr& node : children(member)) {
        const std::string value = key(node, Tree::ATTR_NAME_VALUE);
        list.push_back(static_cast<unsigned>(std::stoul(value.substr(value.find(':') + 1))));
    }
    return list;
}

// Sets the byte at offset 145 of a 512-byte identification. The bus-parameter rows use 0x20 for
// SAS support and 0xDF, every other bit, for none, so bit 5 is the one that counts there.
Bytes identifyWithFlags(std::uint8_t moreControllerFlags)
{
    return bytesAt(512, {{145, {moreControllerFlags}}});
}

class DeviceDumps : public DumpFixture {
public:
    // WideDeviceDumps passes 129 to take the extended-map path.
    explicit DeviceDumps(unsigned short maxPhysical = 128) : DumpFixture(32, maxPhysical) {}
    SCSIDevice& scsi() { return controller(); }
    // A fresh root per test; loops make their own parents.
    NodePtr root = newRoot();
};

class WideDeviceDumps : public DeviceDumps {
public:
    WideDeviceDumps() : DeviceDumps(129) {}
};

} // namespace

TEST_F(DeviceDumps, BusParametersOfAQuietBoxNameTheNumberingAndEveryBay)
{
    // The identification fails, so the dump has no SAS support to go on.
    route.bmic[0x11] = failure(5);
    route.bmic[0x65] = replyOf(Bytes(1536, 0));
    // High byte 1 and low byte 2 address box 1 * 256 + 2.
    const unsigned char high = 1, low = 2;
    ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), root, high, low);
    EXPECT_EQ("BMIC 65 00000102 0000 1536", route.sent.back()); // the box at 258
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("u32:1536", key(structure, Tree::ATTR_NAME_SIZE));
    // Even all-zero bytes name bit 2 of bMoreConnectionFlags, and each of the 128 bays gets a
    // FALSE entry numbered as u16.
    EXPECT_EQ(std::vector<std::string>({connection(2, "USING_ID_NUMBERING")}), entries(memberNamed(structure, "bMoreConnectionFlags")));
    const std::vector<std::string> bays = entries(memberNamed(structure, "pbZonedInEnclosureBayMap"));
    ASSERT_EQ(128u, bays.size());
    EXPECT_EQ("ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(ATTR_NAME_ZONED_IN_ENCLOSURE_BAY, "
              "\"ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE\"), ATTR_NAME_VALUE=u16:127",
              bays.back());
    // Nothing else: no flags, devices, modules or extended maps.
    unsigned annotated = 0;
    // Counts the members that gained any child node.
    for (const NodePtr& member : children(structure))
        annotated += children(member).empty() ? 0 : 1;
    EXPECT_EQ(5u, annotated); // the three nested structures, the numbering flag and the bays
    EXPECT_FALSE(memberNamed(structure, "pbModuleCount"));
}

TEST_F(DeviceDumps, BusParametersNameFlagsDevicesFailuresBaysAndModules)
{
    route.bmic[0x11] = failure(5); // not known to support SAS
    route.bmic[0x65] = replyOf(fixture("diagnostic-dumps/bus-parameters-flags"));
    ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), root, 0, 0);
    const NodePtr structure = onlyStructure(root);
    // Both connectors in use and the termination power error carry the critical status.
    EXPECT_EQ(std::vector<std::string>({connection(0, "EXTERNAL_CONNECTOR_IS_USED", CRIT),
                                        connection(1, "INTERNAL_CONNECTOR_IS_USED", CRIT),
                                        connection(12, "TERMINATION_POWER_ERROR", CRIT)}),
              entries(memberNamed(structure, "wConnectionFlags")));
    EXPECT_EQ(std::vector<std::string>({connection(2, "USING_ID_NUMBERING"), connection(5, "BLINK_NOT_SUPPORTED", INFO)}),
              entries(memberNamed(structure, "bMoreConnectionFlags")));
    EXPECT_EQ(std::vector<std::string>({device(0, 261), device(1, 262)}), entries(memberNamed(structure, "wSEPDeviceNumbers")));
    EXPECT_EQ(std::vector<std::string>({device(0, 519)}), entries(memberNamed(structure, "wExpanderDeviceNumbers")));
    EXPECT_EQ(std::vector<std::string>({coded(0, "ATTR_NAME_SEP_TYPE", "ATTR_VALUE_SEP_TYPE_SSP"),
                                        coded(1, "ATTR_NAME_SEP_TYPE", "ATTR_VALUE_SEP_TYPE_SIMPLE")}),
              entries(memberNamed(structure, "bSEPDeviceTypes")));
    // The I/O module failure map is marked critical while the redundant path map carries no
    // status.
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_CRITICAL\"", key(memberNamed(structure, "bIOModuleFailureMap"), Tree::ATTR_NAME_STATUS));
    EXPECT_EQ("<absent>", key(memberNamed(structure, "bRedundantPathFailureMap"), Tree::ATTR_NAME_STATUS));
    const std::vector<std::string> bays = entries(memberNamed(structure, "pbZonedInEnclosureBayMap"));
    std::vector<unsigned> zoned;
    // A bay is zoned in when its entry names the _TRUE value.
    for (unsigned bay = 0; bay < bays.size(); ++bay)
        if (bays[bay].find("_TRUE") != std::string::npos)
            zoned.push_back(bay);
    EXPECT_EQ(std::vector<unsigned>({0, 7}), zoned);

    const std::vector<NodePtr> members = children(structure);
    ASSERT_EQ(75u, members.size()); // the 72 converted ones, then the three module members
    // The counts sit at offset 1400 and span 16 bytes. With a fan count of 0 the fan statuses take
    // no bytes, so the two power-supply statuses start at 1400 + 16 = 1416, one byte each.
    const NodePtr counts = members[72];
    EXPECT_EQ("c\"pbModuleCount\"", name(counts));
    EXPECT_EQ("u8:16", key(counts, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:1400", key(counts, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(std::vector<std::string>(
                  {"ATTR_NAME_INDEX ATTR_NAME_META_VALUE=(ATTR_NAME_FAN_MODULE_COUNT, u8:0), ATTR_NAME_VALUE=u8:0",
                   "ATTR_NAME_INDEX ATTR_NAME_META_VALUE=(ATTR_NAME_POWER_SUPPLY_MODULE_COUNT, u8:2), ATTR_NAME_VALUE=u8:1"}),
              entries(counts));
    EXPECT_EQ("c\"pbFanModuleStatus\"", name(members[73]));
    EXPECT_EQ("u8:0", key(members[73], Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("\"\"", key(members[73], Tree::ATTR_NAME_VALUE));
    EXPECT_TRUE(entries(members[73]).empty());
    EXPECT_EQ("c\"pbPowerSupplyModuleStatus\"", name(members[74]));
    EXPECT_EQ("u32:1416", key(members[74], "ATTR_NAME_OFFSET"));
    EXPECT_EQ("\"0xFE 0x01\"", key(members[74], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ(std::vector<std::string>(
                  {coded(0, "ATTR_NAME_POWER_SUPPLY_MODULE_STATUS", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED"),
                   coded(1, "ATTR_NAME_POWER_SUPPLY_MODULE_STATUS", "ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED")}),
              entries(members[74]));
}

TEST_F(DeviceDumps, BusParametersReadTheHighConnectionFlagsBySasSupport)
{
    // The high byte depends on SAS support: 0x0F00 lists bits 8 to 11 only with it. Bit 12 is
    // listed either way but named single-ported with SAS and termination power without.
    const struct {
        std::uint16_t flags;
        bool sas;
        std::vector<unsigned> bits;
    } rows[] = {
        {0x1000, true, {12}}, {0x1000, false, {12}}, {0x0F00, true, {8, 9, 10, 11}}, {0x0F00, false, {}},
        {0x8001, false, {0, 15}}, {0x00FC, true, {2, 3, 4, 5, 6, 7}},
    };
    for (const auto& row : rows) {
        route.bmic[0x11] = replyOf(identifyWithFlags(row.sas ? 0x20 : 0xDF));
        // The flags are written little-endian at offset 128, low byte first.
        route.bmic[0x65] = replyOf(bytesAt(1536, {{128, {static_cast<std::uint8_t>(row.flags), static_cast<std::uint8_t>(row.flags >> 8)}}}));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), parent, 0, 0);
        const NodePtr flags = memberNamed(onlyStructure(parent), "wConnectionFlags");
        EXPECT_EQ(row.bits, numbers(flags)) << row.flags << " " << row.sas;
        if (row.flags == 0x1000) {
            EXPECT_NE(std::string::npos, entries(flags)[0].find(row.sas ? "SINGLE_PORTED_DEVICE" : "TERMINATION_POWER")) << row.sas;
        }
        if (row.flags == 0x8001) {
            EXPECT_EQ(connection(0, "EXTERNAL_CONNECTOR_IS_USED"), entries(flags)[0]); // alone: no severity
        }
    }
}

TEST_F(DeviceDumps, BusParametersCapCountsAndLeaveOutModulesPastTheReply)
{
    // Offset 412 holds the reply's total length, 0x0600 = 1536, and 416 the start of the module
    // section. Counts of 200 and 255 are cut to the 16 entries the lists hold. A section at 1536
    // or 1535 leaves no room for the 16 bytes of counts; at 0x05E0 = 1504 they fit, ending at
    // 1520. One status byte per module follows: 200 fans run past 1536. Four fans end at 1524,
    // after which 40 supplies would run past the end and 12 end at exactly 1536.
    const struct {
        const char* what;
        std::map<std::size_t, Bytes> bytes;
        unsigned seps;
        bool counts, fans, supplies;
    } rows[] = {
        {"more SEPs and expanders than the lists hold", {{324, {200}}, {267, {255}}}, 16, false, false, false},
        {"the section at the total length", {{412, {0x00, 0x06}}, {416, {0x00, 0x06}}}, 0, false, false, false},
        {"the section just inside it", {{412, {0x00, 0x06}}, {416, {0xFF, 0x05}}}, 0, false, false, false},
        {"statuses past the reply", {{412, {0x00, 0x06}}, {416, {0xE0, 0x05}}, {1504, {200, 1}}}, 0, true, false, false},
        {"power-supply statuses past it", {{412, {0x00, 0x06}}, {416, {0xE0, 0x05}}, {1504, {4, 40}}}, 0, true, true, false},
        {"all inside", {{412, {0x00, 0x06}}, {416, {0xE0, 0x05}}, {1504, {4, 12}}}, 0, true, true, true},
    };
    for (const auto& row : rows) {
        route.bmic[0x11] = failure(5);
        route.bmic[0x65] = replyOf(bytesAt(1536, row.bytes));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), parent, 0, 0);
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ(row.seps, entries(memberNamed(structure, "wSEPDeviceNumbers")).size()) << row.what;
        EXPECT_EQ(row.seps, entries(memberNamed(structure, "bSEPDeviceTypes")).size()) << row.what;
        EXPECT_EQ(row.seps == 16 ? 16u : 0u, entries(memberNamed(structure, "wExpanderDeviceNumbers")).size()) << row.what;
        EXPECT_EQ(row.counts, static_cast<bool>(memberNamed(structure, "pbModuleCount"))) << row.what;
        EXPECT_EQ(row.fans, static_cast<bool>(memberNamed(structure, "pbFanModuleStatus"))) << row.what;
        EXPECT_EQ(row.supplies, static_cast<bool>(memberNamed(structure, "pbPowerSupplyModuleStatus"))) << row.what;
    }
}

TEST_F(WideDeviceDumps, BusParametersAddTheExtendedMapsOfControllersBeyond128Devices)
{
    route.bmic[0x11] = failure(5);
    // 129 devices: 17 bytes each; the installed map at 1536, the bus map at 0 (used as any offset).
    route.bmic[0x65] = replyOf(bytesAt(1553, {{0, {0x01}}, {405, {0x00, 0x06}}, {407, {0x00, 0x00}}, {412, {0x11, 0x06}},
                                             {1536 + 16, {0x01}}, {1536, {0x80}}}));
    ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), root, 0, 0);
    const NodePtr structure = onlyStructure(root);
    const NodePtr installed = memberNamed(structure, "bExtendedInstalledDriveMap");
    const NodePtr bus = memberNamed(structure, "bExtendedBusMap");
    ASSERT_TRUE(installed);
    ASSERT_TRUE(bus);
    // Offsets 405 and 407 place the installed map at 0x0600 = 1536 and the bus map at 0, and 412
    // gives the total 0x0611 = 1553. The installed map spans 17 bytes, 136 bits.
    EXPECT_EQ("u32:136", key(installed, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:1536", key(installed, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("u16:0", key(bus, "ATTR_NAME_OFFSET"));
    // 0x80 at 1536 sets bit 7, device 7; 0x01 at 1536 + 16 sets bit 0 of the seventeenth byte,
    // device 16 * 8 = 128.
    EXPECT_EQ(std::vector<std::string>(
                  {"ATTR_NAME_BIT_POSITION ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=u16:7}, ATTR_NAME_VALUE=u16:7",
                   "ATTR_NAME_BIT_POSITION ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=u16:128}, ATTR_NAME_VALUE=u16:128"}),
              entries(installed));
    EXPECT_EQ(std::vector<unsigned>({0}), numbers(bus));

    // A map that does not fit in the reply is left out.
    route.bmic[0x65] = replyOf(bytesAt(1553, {{405, {0x08, 0x06}}, {412, {0x11, 0x06}}}));
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpSenseBusParameters(bmic(), parent, 0, 0);
    EXPECT_FALSE(memberNamed(onlyStructure(parent), "bExtendedInstalledDriveMap"));
    EXPECT_TRUE(memberNamed(onlyStructure(parent), "bExtendedBusMap"));
}

TEST_F(DeviceDumps, PhysicalDriveStatusNamesItsFlagsCodesAndPhys)
{
    route.bmic[0x15] = replyOf(fixture("diagnostic-dumps/physical-drive-status"));
    // 0x0105 goes out split: low byte 05 in the first field and high byte 01 in the second, as the
    // expected send shows.
    const std::uint16_t number = 0x0105;
    ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), root, &number);
    EXPECT_EQ("BMIC 15 05000000 0100 2560", route.sent.back());
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("u32:2560", key(structure, Tree::ATTR_NAME_SIZE));
    // Each row pairs a member with its expected meaning and status; "<absent>" means the key is
    // not set.
    const struct {
        const char* member;
        std::string meaning;
        std::string status;
    } meanings[] = {
        {"bTorvexDriveStamped", "(ATTR_NAME_STAMPED, \"ATTR_VALUE_STAMPED_YES\")", "<absent>"},
        {"bLastFailureReason", "(ATTR_NAME_LAST_FAILURE_REASON, \"ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR\")", "<absent>"},
        {"dwRPM", "(ATTR_NAME_ROTATIONAL_SPEED, u32:0)", "<absent>"},
        {"bDeviceType", "(ATTR_NAME_INTERFACE, \"ATTR_VALUE_INTERFACE_SAS_SSD\")", "<absent>"},
        {"bNDXSupport", "(ATTR_NAME_NDX_SUPPORT, \"ATTR_VALUE_NDX_SUPPORT_UNKNOWN\")", "c\"ATTR_VALUE_STATUS_WARNING\""},
        {"bRedundantPathFailureMap", "<absent>", "c\"ATTR_VALUE_STATUS_CRITICAL\""},
    };
    for (const auto& row : meanings) {
        EXPECT_EQ(row.meaning, key(memberNamed(structure, row.member), Tree::ATTR_NAME_META_VALUE)) << row.member;
        EXPECT_EQ(row.status, key(memberNamed(structure, row.member), Tree::ATTR_NAME_STATUS)) << row.member;
    }
    EXPECT_EQ(std::vector<std::string>({deviceFlag(0, "DISK_DRIVE_PRESENT"), deviceFlag(5, "WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", WARN)}),
              entries(memberNamed(structure, "bDeviceFlags")));
    EXPECT_EQ(std::vector<std::string>({deviceFlag(0, "SMART_PREDICTIVE_FAILURE_SUPPORTED"),
                                        deviceFlag(1, "MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES", WARN),
                                        deviceFlag(2, "SMART_PREDICTIVE_FAILURE_ENABLED"),
                                        deviceFlag(3, "MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES", WARN),
                                        deviceFlag(4, "DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR")}),
              entries(memberNamed(structure, "bMoreDeviceFlags")));
    EXPECT_EQ(std::vector<std::string>({deviceFlag(0, "DT_CLOCKING_MODE"), deviceFlag(2, "SUPPORTS_DT_AND_ST_CLOCKING")}),
              entries(memberNamed(structure, "bYetMoreDeviceFlags")));
    EXPECT_EQ(std::vector<std::string>({deviceFlag(3, "SMART_REPORTS_OVERHEAT", CRIT)}), entries(memberNamed(structure, "bEvenMoreDeviceFlags")));
    EXPECT_EQ(std::vector<unsigned>({0, 1, 10, 14}), numbers(memberNamed(structure, "wExtraDeviceFlags")));
    EXPECT_EQ(std::vector<unsigned>({0, 7}), numbers(memberNamed(structure, "bEncryptionFlags")));
    EXPECT_EQ(std::vector<unsigned>({0, 6, 7}), numbers(memberNamed(structure, "dwMiscDriveFlags")));
    EXPECT_EQ(std::vector<std::string>({coded(0, "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_EXPANDER"),
                                        coded(1, "ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED")}),
              entries(memberNamed(structure, "bPHYConnectedDeviceType")));
    // An index whose attached device is 65535 is still listed with that number.
    EXPECT_EQ(std::vector<std::string>({device(0, 261), device(1, 65535)}), entries(memberNamed(structure, "wPHYToAttachedDeviceIndex")));
    EXPECT_EQ(std::vector<std::string>({coded(0, "ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS"),
                                        coded(1, "ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN")}),
              entries(memberNamed(structure, "bNegotiatedLinkRate")));
    EXPECT_TRUE(entries(memberNamed(structure, "bPHYToDriveBayNumber")).empty());
}

TEST_F(DeviceDumps, PhysicalDriveStatusOfAZeroReplyAndItsEdgeCodes)
{
    // An all-zero reply still annotates four members and names one bit, as counted below.
    route.bmic[0x15] = replyOf(Bytes(2560, 0));
    const std::uint16_t number = 3;
    ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), root, &number);
    const NodePtr structure = onlyStructure(root);
    unsigned annotatedMembers = 0, childNodes = 0;
    for (const NodePtr& member : children(structure)) {
        annotatedMembers += key(member, Tree::ATTR_NAME_META_VALUE) != "<absent>" ? 1 : 0;
        childNodes += static_cast<unsigned>(children(member).size());
    }
    EXPECT_EQ(4u, annotatedMembers); // stamp, failure reason, speed, interface
    EXPECT_EQ(1u, childNodes);       // bit 0 of bMoreDeviceFlags
    // A zero stamp byte is flagged as a warning, and a zero device type reads as parallel.
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_WARNING\"", key(memberNamed(structure, "bTorvexDriveStamped"), Tree::ATTR_NAME_STATUS));
    EXPECT_EQ("(ATTR_NAME_INTERFACE, \"ATTR_VALUE_INTERFACE_PARALLEL\")", key(memberNamed(structure, "bDeviceType"), Tree::ATTR_NAME_META_VALUE));

    // The speed is little-endian at 116 and rounded to the nearest hundred, halves up. 0x1C1F =
    // 7199 gives 7200, 0x3AC9 = 15049 gives 15000 and 0x3ACA = 15050 gives 15100. 0xFFFFFFFF =
    // 4294967295 gives 4294967200, because rounding up would leave the u32 range. Failure reason
    // 44 is unknown and 128 is offline erase; device type 5 is an expander.
    const struct {
        std::size_t at;
        Bytes bytes;
        const char* member;
        std::string text;
    } rows[] = {
        {116, {0x1F, 0x1C, 0, 0}, "dwRPM", "(ATTR_NAME_ROTATIONAL_SPEED, u32:7200)"},
        {116, {0xC9, 0x3A, 0, 0}, "dwRPM", "(ATTR_NAME_ROTATIONAL_SPEED, u32:15000)"},
        {116, {0xCA, 0x3A, 0, 0}, "dwRPM", "(ATTR_NAME_ROTATIONAL_SPEED, u32:15100)"},
        {116, {0xFF, 0xFF, 0xFF, 0xFF}, "dwRPM", "(ATTR_NAME_ROTATIONAL_SPEED, u32:4294967200)"},
        {102, {44}, "bLastFailureReason", "(ATTR_NAME_LAST_FAILURE_REASON, \"ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN\")"},
        {102, {128}, "bLastFailureReason", "(ATTR_NAME_LAST_FAILURE_REASON, \"ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE\")"},
        {120, {5}, "bDeviceType", "(ATTR_NAME_INTERFACE, \"ATTR_VALUE_INTERFACE_EXPANDER\")"},
    };
    for (const auto& row : rows) {
        Bytes bytes(2560, 0);
        // Each row starts from zero bytes and writes its own bytes at its offset.
        std::copy(row.bytes.begin(), row.bytes.end(), bytes.begin() + row.at);
        bytes[116] = bytes[116] != 0 || row.at == 116 ? bytes[116] : 1; // solid state unless the row sets the speed
        route.bmic[0x15] = replyOf(bytes);
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), parent, &number);
        EXPECT_EQ(row.text, key(memberNamed(onlyStructure(parent), row.member), Tree::ATTR_NAME_META_VALUE)) << row.member;
    }
}

TEST_F(DeviceDumps, PhysicalDriveFlagsFollowTheirConditions)
{
    // Offsets 103, 104, 106 and 107 hold the four flag bytes; 105 stays zero. Bit 0 of
    // bMoreDeviceFlags is listed in every row, and its bit 2 only where its bit 0 is set. Its bit
    // 4 is listed with device flags 0x01 or 0x02 but not from 0x10 alone, and 0x0A adds nothing.
    // bYetMoreDeviceFlags 0x04 also lists bit 0. bEvenMoreDeviceFlags 0x20 lists nothing.
    const struct {
        std::uint8_t deviceFlags, more, yetMore, evenMore;
        std::vector<unsigned> moreBits, yetMoreBits, evenMoreBits;
    } rows[] = {
        {0x00, 0x0A, 0x00, 0x20, {0}, {}, {}},
        {0x00, 0x01, 0x04, 0x08, {0, 2}, {0, 2}, {3}},
        {0x01, 0x00, 0x01, 0x00, {0, 4}, {0}, {}},
        {0x00, 0x10, 0x05, 0xDF, {0}, {0, 2}, {0, 1, 2, 3, 4, 6, 7}},
        {0x02, 0xF0, 0xF8, 0x00, {0, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, {}},
    };
    for (const auto& row : rows) {
        route.bmic[0x15] = replyOf(bytesAt(2560, {{103, {row.deviceFlags, row.more, 0, row.yetMore, row.evenMore}}}));
        NodePtr parent = newRoot();
        const std::uint16_t number = 0;
        ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), parent, &number);
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ(row.moreBits, numbers(memberNamed(structure, "bMoreDeviceFlags"))) << int(row.more);
        EXPECT_EQ(row.yetMoreBits, numbers(memberNamed(structure, "bYetMoreDeviceFlags"))) << int(row.yetMore);
        EXPECT_EQ(row.evenMoreBits, numbers(memberNamed(structure, "bEvenMoreDeviceFlags"))) << int(row.evenMore);
    }
    // Bit 0 of bYetMoreDeviceFlags says the ST mode when bit 2 is set and bit 0 clear.
    route.bmic[0x15] = replyOf(bytesAt(2560, {{106, {0x04}}}));
    NodePtr parent = newRoot();
    const std::uint16_t number = 0;
    ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), parent, &number);
    EXPECT_EQ(deviceFlag(0, "ST_CLOCKING_MODE"), entries(memberNamed(onlyStructure(parent), "bYetMoreDeviceFlags"))[0]);
}

TEST_F(DeviceDumps, PhysicalDrivePhyCountIsCappedAtTheTables)
{
    // The phy count at 194, 300 or 65535, is cut to 256 entries. 0x1234 at 708 + 510 is the last
    // index entry: with two bytes each, entry 255 starts 255 * 2 = 510 bytes into a table at 708.
    for (const Bytes& count : {Bytes{0x2C, 0x01}, Bytes{0xFF, 0xFF}}) {
        route.bmic[0x15] = replyOf(bytesAt(2560, {{194, count}, {708 + 510, {0x34, 0x12}}}));
        NodePtr parent = newRoot();
        const std::uint16_t number = 0;
        ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(bmic(), parent, &number);
        const NodePtr structure = onlyStructure(parent);
        for (const char* table : {"bPHYConnectedDeviceType", "wPHYToAttachedDeviceIndex", "bNegotiatedLinkRate"})
            EXPECT_EQ(256u, entries(memberNamed(structure, table)).size()) << table;
        EXPECT_EQ(device(255, 0x1234), entries(memberNamed(structure, "wPHYToAttachedDeviceIndex")).back());
    }
}

TEST_F(DeviceDumps, DeviceIdentificationPageGivesOneInstancePerDescriptor)
{
    route.scsi[{0x12, 0x83}] = replyOf(fixture("diagnostic-dumps/vpd83-two"));
    ReadDeviceDiagnosticInfo::dumpVpdPage83(scsi(), root);
    // An INQUIRY with the vital-product-data bit set for page 0x83 and an allocation length of
    // 0x9D = 157, the same 157 bytes the buffer holds.
    EXPECT_EQ("SCSI 12018300" "9D00 157", route.sent.back());
    // Each descriptor becomes an instance; the second, with identifier length 0, keeps an empty
    // value.
    EXPECT_EQ("ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"VPD_PAGE_83\"\n"
              "  ATTR_NAME_MEMBER_STRUCTURE ATTR_NAME_NAME=c\"array\", ATTR_NAME_TYPE=c\"DEVICE_IDENTIFICATION []\"\n"
              "    ATTR_NAME_MEMBER_STRUCTURE_INSTANCE ATTR_NAME_OFFSET=u32:0\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bCodeSet\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x01\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifierType\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x03\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bAssociation\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x01\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifierLength\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x08\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifier\", ATTR_NAME_SIZE=u8:124, ATTR_NAME_TYPE=c\"BYTE []\", "
              "ATTR_NAME_VALUE=\"0x50 0x00 0xC5 0x00 0x12 0x34 0x56 0x78\"\n"
              "    ATTR_NAME_MEMBER_STRUCTURE_INSTANCE ATTR_NAME_OFFSET=u32:0\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bCodeSet\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x02\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifierType\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bAssociation\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifierLength\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
              "      ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bIdentifier\", ATTR_NAME_SIZE=u8:124, ATTR_NAME_TYPE=c\"BYTE []\", ATTR_NAME_VALUE=\"\"\n",
              DiagnosticTest::treeText(onlyStructure(root)));

    // A page length below eight, or another page code: the structure with no instance.
    for (const Bytes& header : {Bytes{0, 0x83, 0, 7}, Bytes{0, 0x80, 0, 16}}) {
        Bytes page = fixture("diagnostic-dumps/vpd83-two");
        // Only the four header bytes are replaced: page length 7, or page code 0x80 with length
        // 16.
        std::copy(header.begin(), header.end(), page.begin());
        route.scsi[{0x12, 0x83}] = replyOf(page);
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpVpdPage83(scsi(), parent);
        const std::vector<NodePtr> array = children(onlyStructure(parent));
        ASSERT_EQ(1u, array.size());
        EXPECT_TRUE(children(array[0]).empty());
    }
}

TEST_F(DeviceDumps, SerialNumberPageIsTakenByteForByteAndAtMostItsBuffer)
{
    route.scsi[{0x12, 0x80}] = replyOf(fixture("diagnostic-dumps/vpd80-blanks"));
    ReadDeviceDiagnosticInfo::dumpVpdPage80(scsi(), root);
    // Allocation length 0xFF = 255 for page 0x80. The serial keeps its leading blanks and the zero
    // byte, printed as \x00.
    EXPECT_EQ("SCSI 12018000FF00 255", route.sent.back());
    EXPECT_EQ("ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"VPD_PAGE_80\"\n"
              "  ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"bProductSerialNumber\", ATTR_NAME_SIZE=u8:10, ATTR_NAME_TYPE=c\"char []\", "
              "ATTR_NAME_VALUE=\"  QV\\x000001A\"\n",
              DiagnosticTest::treeText(onlyStructure(root)));
    // A page length of 255 claims more than the 251 bytes after the header.
    Bytes page(255, 'S');
    // Byte 3 is the page length; the 255-byte buffer less its 4 header bytes leaves 251, the size
    // the member takes.
    page[3] = 0xFF;
    route.scsi[{0x12, 0x80}] = replyOf(page);
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpVpdPage80(scsi(), parent);
    const NodePtr serial = children(onlyStructure(parent))[0];
    EXPECT_EQ("u8:251", key(serial, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("\"" + std::string(251, 'S') + "\"", key(serial, Tree::ATTR_NAME_VALUE));
}

TEST_F(DeviceDumps, ModeSensePagesStandInPageCodeOrderWithTheLaterOfTwoKept)
{
    route.scsi[{0x5A, 0x3F}] = replyOf(fixture("diagnostic-dumps/mode-sense10-three-pages"));
    ReadDeviceDiagnosticInfo::dumpModeSense10(scsi(), root);
    // MODE SENSE(10) for page code 0x3F, all pages, with allocation length 0xFC00 = 64512.
    EXPECT_EQ("SCSI 5A003F00000000FC0000 64512", route.sent.back());
    const NodePtr structure = onlyStructure(root);
    const std::vector<NodePtr> members = children(structure);
    ASSERT_EQ(2u, members.size());
    EXPECT_EQ("c\"bHeader\"", name(members[0]));
    EXPECT_EQ("u8:0", key(members[0], Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("\"0x00 0x2B 0x00 0x00 0x00 0x00 0x00 0x08 0x00 0x00 0x00 0x00 0x00 0x00 0x02 0x00\"",
              key(members[0], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ("c\"MODE_SENSE_PAGE []\"", key(members[1], "ATTR_NAME_TYPE"));
    std::vector<std::string> pages;
    // Each instance holds the page code and its bytes, of which the first 15 characters are
    // compared; the codes come out ascending.
    for (const NodePtr& instance : children(members[1])) {
        const std::vector<NodePtr> fields = children(instance);
        ASSERT_EQ(2u, fields.size());
        pages.push_back(key(fields[0], Tree::ATTR_NAME_VALUE) + " " + key(fields[1], Tree::ATTR_NAME_VALUE).substr(0, 15));
    }
    EXPECT_EQ(std::vector<std::string>({"\"0x01\" \"0x01 0x0E 0x01", "\"0x08\" \"0x88 0x02 0x04", "\"0x1C\" \"0x1C 0x02 0x00"}), pages);

    // No page: the send fails and the command status stands in its place.
    route.scsi[{0x5A, 0x3F}] = replyOf(bytesAt(16, {{1, {6}}, {7, {8}}}));
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpModeSense10(scsi(), parent);
    EXPECT_EQ("ATTR_NAME_ERROR", children(onlyStructure(parent))[0]->first);
}

TEST_F(DeviceDumps, VersionBufferGivesOneMemberPerSubComponentWithVersions)
{
    route.scsi[{0x3C, 0xD0}] = replyOf(fixture("enclosure-components/records"));
    // Each subcomponent with versions becomes one member whose value joins its versions as "(n)
    // version" with ", ".
    ReadDeviceDiagnosticInfo::dumpSubcomponentVersions(scsi(), root);
    EXPECT_EQ("ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"SUBCOMPONENT_VERSIONS\"\n"
              "  ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"BackplaneModule(BPM)\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", "
              "ATTR_NAME_VALUE=\"(1) 1.2, (2) 2.0\"\n"
              "  ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"PowerSupply\", ATTR_NAME_SIZE=u8:1, ATTR_NAME_TYPE=c\"BYTE\", "
              "ATTR_NAME_VALUE=\"(1) 0100\"\n",
              DiagnosticTest::treeText(onlyStructure(root)));
}

TEST_F(DeviceDumps, EnclosurePagesGiveTheProcessorsVersionAndEachElementTypes)
{
    route.scsi[{0x1C, 0x01}] = replyOf(fixture("element-descriptors/config-five-types"));
    route.scsi[{0x1C, 0x07}] = replyOf(fixture("element-descriptors/five-types"));
    // Opcode 0x1C pages 0x01 and 0x07 are scripted separately, so either can fail alone.
    ReadDeviceDiagnosticInfo::dumpSubcomponentVersions2(scsi(), root);
    const NodePtr structure = onlyStructure(root);
    std::vector<std::string> members;
    for (const NodePtr& member : children(structure))
        members.push_back(name(member) + "=" + key(member, Tree::ATTR_NAME_VALUE));
    EXPECT_EQ(std::vector<std::string>({"c\"SEP\"=\"(1) 1.20\"", "c\"PowerSupply\"=\"(1) 2.10\"", "c\"FanModule1\"=\"(1) 1.0\""}),
              members);

    // The second page fails: the structure with its SEP member, then the command status.
    route.scsi[{0x1C, 0x07}] = failure(5);
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpSubcomponentVersions2(scsi(), parent);
    const std::vector<NodePtr> nodes = children(parent);
    // The first structure keeps its one SEP member; a second structure of the same name carries
    // the error.
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ(1u, children(nodes[0]).size());
    EXPECT_EQ("c\"SUBCOMPONENT_VERSIONS\"", name(nodes[1]));
    EXPECT_EQ("ATTR_NAME_ERROR", children(nodes[1])[0]->first);
}

TEST_F(DeviceDumps, WearGaugeIsMadeOfTheDrivesAttributes)
{
    namespace NV = Interface::StorageMod::NonVeltraPhysicalDrive;
    typedef std::vector<std::pair<const char*, const char*>> Attributes;
    // Member names drop the attribute prefix and values drop their value prefix. Supported is
    // published even when unset, as FALSE, and when it is FALSE the other items are left out. A
    // TRUE SSD wearout trip leaves out the remaining days, which appear when the trip is FALSE.
    const struct {
        Attributes attributes;
        std::vector<std::string> members;
    } rows[] = {
        {{{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}}, {"Status=PREDICTIVE_FAILURE", "Supported=FALSE"}},
        {{{PD::ATTR_NAME_EXINFO_SUPPORTED, PD::ATTR_VALUE_EXINFO_SUPPORTED_FALSE}, {PD::ATTR_NAME_EXINFO_LOG_FULL, "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}},
         {"Supported=FALSE"}},
        {{{PD::ATTR_NAME_EXINFO_SUPPORTED, PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
          {PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE},
          {PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "12"},
          {NV::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, NV::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE}},
         {"Supported=TRUE", "HasSmartTripSSDWearout=TRUE", "HasMediaInReadOnlyModeWarning=TRUE"}},
        {{{PD::ATTR_NAME_EXINFO_SUPPORTED, PD::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
          {PD::ATTR_NAME_EXINFO_LOG_FULL, "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"},
          {PD::ATTR_NAME_EXINFO_SSD_UTILIZATION, "4.5"},
          {PD::ATTR_NAME_EXINFO_POWER_ON_HOURS, "8760"},
          {PD::ATTR_NAME_EXINFO_POWER_CYCLES, "12"},
          {PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE},
          {PD::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "1200"},
          {PD::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
          {PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT}},
         {"Supported=TRUE", "LogFull=FALSE", "Utilization=4.5", "PowerOnHours=8760", "PowerCycles=12",
          "HasSmartTripSSDWearout=FALSE", "RemainingDaysUntilWearout=1200", "Has56DayWarning=FALSE",
          "HasUtilizationWarning=2PERCENT"}},
        // A text shorter than the prefix its row cuts is published whole.
        {{{"ATTR_NAME_STATUS", "OK"}, {PD::ATTR_NAME_EXINFO_SUPPORTED, "TRUE"}}, {"Status=OK", "Supported=TRUE"}},
    };
    for (const auto& row : rows) {
        SchemaTest::DevicePtr drive = SchemaTest::make(new Schema::PhysicalDrive("", 1, 0));
        // The drive's own status is removed, so only rows that set one publish a Status member.
        drive->RemoveAttribute("ATTR_NAME_STATUS");
        for (const auto& attribute : row.attributes)
            drive->SetAttribute(Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpWearGauge(*drive, parent);
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ("c\"PLUMEX_WEAR_GAUGE\"", name(structure));
        EXPECT_EQ("<absent>", key(structure, Tree::ATTR_NAME_SIZE));
        std::vector<std::string> members;
        for (const NodePtr& member : children(structure)) {
            const std::string value = key(member, Tree::ATTR_NAME_VALUE);
            members.push_back(name(member).substr(2, name(member).size() - 3) + "=" + value.substr(1, value.size() - 2));
            // A member's size is its text length: the printed value less its two quotes.
            EXPECT_EQ("u32:" + std::to_string(value.size() - 2), key(member, Tree::ATTR_NAME_SIZE));
            EXPECT_EQ("c\"char []\"", key(member, "ATTR_NAME_TYPE"));
            EXPECT_EQ("<absent>", key(member, "ATTR_NAME_OFFSET"));
        }
        EXPECT_EQ(row.members, members);
    }
}

TEST_F(DeviceDumps, TotalBoardPowerHoldsTheControllersPowerConsumption)
{
    // Without the power attribute the structure is still made, but empty.
    ReadDeviceDiagnosticInfo::dumpTotalBoardPower(controller(), root);
    EXPECT_TRUE(children(onlyStructure(root)).empty());
    controller().SetAttribute(
        Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_POWER_CONSUMPTION, Core::AttributeValue("11850")));
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpTotalBoardPower(controller(), parent);
    // Size u32:5 is the length of "11850".
    EXPECT_EQ("ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"TOTAL_BOARD_POWER\"\n"
              "  ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"PowerConsumption\", ATTR_NAME_SIZE=u32:5, ATTR_NAME_TYPE=c\"char []\", "
              "ATTR_NAME_VALUE=\"11850\"\n",
              DiagnosticTest::treeText(onlyStructure(parent)));
}
