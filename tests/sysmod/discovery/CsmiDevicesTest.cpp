/*
 * Checks CSMI discovery against a scripted CSMI node. It covers the phy walk, with expanders
 * reached over SMP and devices identified by INQUIRY, the cuts applied to oversized counts and
 * texts, the discovery log, and the matching of CSMI adapters to PCI candidates. PhyInformation,
 * Expanders and Inquiry script the target's answers in the binary layouts the walk reads, and
 * Adapter and Device build the records it should produce. A fake clock records the pauses between
 * expander requests without waiting.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "tests/common/RecordingStream.h"
#include "support/RootedMachine.h"
#include "tests/sysmod/AddressRecord.h"
#include "support/SysfsBuilder.h"
#include "sysmod/discovery/CsmiAdapterMatch.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"

namespace {

using namespace Interface::SysMod::Discovery;
using Fields = AddressFields;
typedef std::vector<std::uint8_t> Bytes;

const std::string PCI = "/sys/devices/pci0000:00/0000:05:00.0";
const std::string ADAPTER_NODE = "/dev/mpt2ctl:CSMIDEVID:0";
// The parent address of devices seen directly on the adapter's phys.
const std::string DIRECT = "CSMI:0:0000000000000000";


// A SAS address 50 00 00 00 00 00 hi lo.
Bytes Sas(std::uint8_t high, std::uint8_t low)
{
    return {0x50, 0, 0, 0, 0, 0, high, low};
}

// Sixteen hex digits plus the terminator fill the 17-byte buffer, so Sas(0x0A, 0x01) gives
// 5000000000000A01.
std::string SasText(std::uint8_t high, std::uint8_t low)
{
    char text[17];
    std::snprintf(text, sizeof text, "500000000000%02X%02X", high, low);
    return text;
}

void Put(Bytes& bytes, std::size_t at, const Bytes& what)
{
    std::copy(what.begin(), what.end(), bytes.begin() + static_cast<long>(at));
}

// Stores the low byte first.
void PutLe16(Bytes& bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The phy information after the 20-byte header: the count, then 64-byte entities.
struct PhyLink {
    std::uint8_t attachedType, protocols;
    Bytes attached;
};

// The count sits in byte 0, and entity i starts at 4 + 64 * i, so phy 2's attached address is at
// 132 + 48 = 180.
Bytes PhyInformation(const std::vector<PhyLink>& links)
{
    Bytes output(2072 - 20, 0);
    output[0] = static_cast<std::uint8_t>(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        const std::size_t entity = 4 + i * 64;
        output[entity + 20] = static_cast<std::uint8_t>(i); // this phy's identifier
        output[entity + 28] = static_cast<std::uint8_t>(i); // its port
        output[entity + 36] = links[i].attachedType;
        output[entity + 39] = links[i].protocols;
        Put(output, entity + 48, links[i].attached);
    }
    return output;
}

// What an expander's phy reaches, as its DISCOVER response tells.
struct ExpanderLink {
    std::uint8_t typeBits; // attached device type, bits 6-4 of byte 12
    std::uint8_t protocols;
    Bytes attached;
    bool virtualPhy;
};

// Answers REPORT GENERAL and DISCOVER for the expanders of the map.
void Expanders(Emu::ScriptedTarget& target, const std::map<std::string, std::vector<ExpanderLink>>& expanders)
{
    // The map is captured by copy, so the handler keeps working after the caller's temporary map
    // is gone. Addresses not in the map are left unanswered.
    target.onSmp([expanders](const Emu::SmpRequest& request, Emu::SmpReply& reply) {
        const auto found = expanders.find(request.address);
        if (found == expanders.end() || request.frame.size() < 2)
            return false;
        reply.frame.assign(64, 0);
        reply.frame[0] = 0x41;
        reply.frame[1] = request.frame[1];
        // Function 0x00 is answered with the phy count in byte 9.
        if (request.frame[1] == 0x00) {
            reply.frame[9] = static_cast<std::uint8_t>(found->second.size());
            return true;
        }
        // A frame too short to name a phy gets 0xFF, which is past the end of every phy list here,
        // so the request is rejected.
        const std::size_t phy = request.frame.size() > 9 ? request.frame[9] : 0xFF;
        if (request.frame[1] != 0x10 || phy >= found->second.size())
            return false;
        const ExpanderLink& link = found->second[phy];
        reply.frame[9] = static_cast<std::uint8_t>(phy);
        reply.frame[12] = static_cast<std::uint8_t>(link.typeBits << 4);
        reply.frame[15] = link.protocols;
        for (std::size_t i = 0; i < 8; ++i) {
            // Bytes 16 to 23 carry the expander's own address, parsed back from the request's hex
            // text after the four-character "sas:" prefix.
            reply.frame[16 + i] = static_cast<std::uint8_t>(std::stoul(request.address.substr(4 + 2 * i, 2), nullptr, 16));
            reply.frame[24 + i] = link.attached[i];
        }
        // Bit 7 of byte 43 marks a virtual phy.
        reply.frame[43] = link.virtualPhy ? 0x80 : 0;
        return true;
    });
}

// An INQUIRY answer of the device type from the SAS address.
void Inquiry(Emu::ScriptedTarget& target, const Bytes& sas, std::uint8_t type, const std::string& product)
{
    Emu::ScsiReply reply;
    reply.data.assign(116, 0);
    reply.data[0] = type;
    Put(reply.data, 16, Bytes(product.begin(), product.end()));
    // The allocation byte 0x74 is 116, the reply's size, so the product field from byte 16 can
    // fill the last 100 bytes.
    target.onScsi("sas:" + SasText(sas[6], sas[7]), {0x12, 0x00, 0x00, 0x00, 0x74}, reply);
}

std::map<unsigned short, std::vector<std::string>> Texts(const PhysicalDeviceMap& devices)
{
    std::map<unsigned short, std::vector<std::string>> texts;
    for (const auto& kind : devices)
        texts[kind.first] = std::vector<std::string>(kind.second.begin(), kind.second.end());
    return texts;
}

std::string Adapter()
{
    return addressRecord({{3, PCI}, {4, ADAPTER_NODE}, {20, "2"}, {23, "CSMI_HBA"}});
}

std::string Device(const std::string& kind, const std::string& address, const std::string& parent)
{
    return addressRecord({{3, PCI}, {4, ADAPTER_NODE}, {20, "2"}, {21, address}, {23, kind}, {24, parent}});
}

// Phys 0 and 1 reach the same disk and give one record; the STP-only phy and the expander without
// SMP on phy 5 are not walked. Behind x1, the walk skips the link back to x1, records the tape,
// the SEP and x2, and records the virtual-phy disk though it announces no protocol. Behind x2, x1
// is not walked again and the device whose inquiry fails is left out, giving seven devices.
TEST(CsmiDevices, TheWalkFollowsPhysAndExpandersOnce)
{
    RootedMachine machine;
    // The fake clock replaces real sleeping, so the pauses can be counted afterwards.
    Common::FakeClock clock(1000);
    Common::ScopedClock installed(clock);
    auto target = machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    const Bytes disk = Sas(0x0A, 0x01), sata = Sas(0x0A, 0x02), virtualDisk = Sas(0x0A, 0x03), tape = Sas(0x0B, 0x01),
                sep = Sas(0x0C, 0x01), hidden = Sas(0x0D, 0x01), x1 = Sas(0x0E, 0x01), x2 = Sas(0x0E, 0x02);
    target->onControl("CSMI_PHY_INFO", Emu::ControlReply{0, 0,
                                                         PhyInformation({
                                                             {0x10, 0x08, disk},    // SSP disk
                                                             {0x10, 0x08, disk},    // the same disk: a wide port
                                                             {0x10, 0x01, sata},    // SATA drive
                                                             {0x20, 0x02, x1},      // edge expander
                                                             {0x10, 0x04, hidden},  // STP only: not walked
                                                             {0x30, 0x08, x2},      // an expander without SMP
                                                         })});
    Expanders(*target, {{"sas:" + SasText(0x0E, 0x01),
                         {{2, 0x02, x1, false},          // back to itself
                          {1, 0x08, tape, false},
                          {1, 0x08, sep, false},
                          {2, 0x02, x2, false},          // a second expander
                          {1, 0x00, virtualDisk, true}}}, // a virtual phy
                        {"sas:" + SasText(0x0E, 0x02),
                         {{2, 0x02, x1, false},          // cabled back to the first
                          {1, 0x01, hidden, false}}}});  // its inquiry fails
    Inquiry(*target, disk, 0, "DISK-A");
    Inquiry(*target, sata, 0, "DISK-B");
    Inquiry(*target, virtualDisk, 0, "VIRT");
    Inquiry(*target, tape, 1, "TAPE");
    Inquiry(*target, sep, 13, "SEP");

    PhysicalDeviceMap devices;
    EXPECT_EQ(7, DiscoverUnmaskedPhysicalDevices(Adapter(), devices));
    // Everything found behind x1 carries phy 3, where x1 is attached to the adapter, and has x1's
    // address as its parent.
    const std::string behindX1 = "CSMI:3:" + SasText(0x0E, 0x01);
    const std::map<unsigned short, std::vector<std::string>> expected = {
        {0,
         {Device("PHYSICAL_DRIVE", "CSMI:1:" + SasText(0x0A, 0x01), DIRECT), // seen last on phy 1
          Device("PHYSICAL_DRIVE", "CSMI:2:" + SasText(0x0A, 0x02), DIRECT),
          Device("PHYSICAL_DRIVE", "CSMI:3:" + SasText(0x0A, 0x03), behindX1)}},
        {1, {Device("TAPE_DRIVE", "CSMI:3:" + SasText(0x0B, 0x01), behindX1)}},
        {5,
         {Device("EXPANDER", "CSMI:3:" + SasText(0x0E, 0x01), DIRECT),
          Device("EXPANDER", "CSMI:3:" + SasText(0x0E, 0x02), behindX1)}},
        {6, {Device("SEP", "CSMI:3:" + SasText(0x0C, 0x01), behindX1)}},
    };
    EXPECT_EQ(expected, Texts(devices));
    // Each expander phy is asked after a pause: five phys of the first, two of the second.
    EXPECT_EQ(7u * 50, clock.sleptMilliseconds());
    // Every node opened during the walk is closed again.
    EXPECT_EQ(0u, machine.kernel().openHandles());
}

TEST(CsmiDevices, AnAdapterThatDoesNotAnswerHasNoDevices)
{
    RootedMachine machine;
    PhysicalDeviceMap devices;
    EXPECT_EQ(0, DiscoverUnmaskedPhysicalDevices(Adapter(), devices)); // no node
    machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    EXPECT_EQ(0, DiscoverUnmaskedPhysicalDevices(Adapter(), devices)); // no phy information
    EXPECT_TRUE(devices.empty());
}

// The count byte says 200, but the buffer holds only 2048 / 64 = 32 entities and just the first is
// filled. The product name runs to the reply's last byte, 116 - 16 = 100 characters, and is logged
// with nothing after it.
TEST(CsmiDevices, CountsAndTextsPastTheirBuffersAreCut)
{
    RootedMachine machine;
    AttachedSink sink(LOG_DISCOVERY);
    auto target = machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    Bytes output = PhyInformation({{0x10, 0x08, Sas(0x0A, 0x01)}});
    output[0] = 200;
    target->onControl("CSMI_PHY_INFO", Emu::ControlReply{0, 0, output});
    Inquiry(*target, Sas(0x0A, 0x01), 0, std::string(100, 'P')); // no terminator in the reply
    PhysicalDeviceMap devices;
    EXPECT_EQ(1, DiscoverUnmaskedPhysicalDevices(Adapter(), devices));
    EXPECT_NE(std::string::npos, sink->text().find("Product ID: " + std::string(100, 'P') + "\n"));
}

// Keeps what follows the first "] " of each line, dropping the log prefix.
std::vector<std::string> Messages(const RecordingStream& stream)
{
    std::vector<std::string> messages;
    for (const std::string& line : stream.lines())
        messages.push_back(line.substr(line.find("] ") + 2));
    return messages;
}

// Phy 1 offers only STP and is logged as unknown. The expander on phy 2 reports no phys, so the
// disk and the expander make two devices.
TEST(CsmiDevices, TheWalkIsLogged)
{
    RootedMachine machine;
    Common::FakeClock clock(1000);
    Common::ScopedClock installed(clock);
    auto target = machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    target->onControl("CSMI_PHY_INFO", Emu::ControlReply{0, 0,
                                                         PhyInformation({{0x10, 0x08, Sas(0x0A, 0x01)},
                                                                         {0x10, 0x04, Sas(0x0A, 0x02)},
                                                                         {0x30, 0x02, Sas(0x0E, 0x01)}})});
    Inquiry(*target, Sas(0x0A, 0x01), 0, "DISK-A");
    Expanders(*target, {{"sas:" + SasText(0x0E, 0x01), {}}});
    AttachedSink sink(LOG_DISCOVERY);
    PhysicalDeviceMap devices;
    DiscoverUnmaskedPhysicalDevices(Adapter(), devices);
    const std::vector<std::string> expected = {
        "Entered DiscoverUnmaskedPhysicalDevices",
        "Entered DiscoverCSMIPhysicalDevices.",
        "CSMI GetPhysInfo returns 3 phys",
        "Phy 0: End device.",
        "Direct Access Device. Product ID: DISK-A",
        "Phy 1: Unknown or not connected.",
        "Phy 2: Expander.",
        "Expander reports 0 phys",
        "DiscoverCSMIPhysicalDevices discovered 2 devices",
        "DiscoverUnmaskedPhysicalDevices discovered 2 devices",
    };
    EXPECT_EQ(expected, Messages(*sink));
}

// The configuration after the 20-byte header of a controller at bus 5, device 0, function 0.
Bytes Configuration(std::uint8_t bus, unsigned slot)
{
    // Offsets are the layout's full offsets less the 20-byte header. "PLX0001" at 72 becomes field
    // 6. The values 2 and 15 at 154 and 156 appear as "2.15" in field 7, and 1, 2, 3 and 4 from
    // 162 on appear as "1.2-3.4" in field 8.
    Bytes output(200 - 20, 0);
    output[40 - 20] = bus;
    PutLe16(output, 36 - 20, slot);
    Put(output, 72 - 20, {'P', 'L', 'X', '0', '0', '0', '1'});
    PutLe16(output, 154 - 20, 2);
    PutLe16(output, 156 - 20, 15);
    PutLe16(output, 162 - 20, 1);
    PutLe16(output, 164 - 20, 2);
    PutLe16(output, 166 - 20, 3);
    PutLe16(output, 168 - 20, 4);
    return output;
}

TEST(CsmiAdapters, CandidatesAreMatchedByTheirPciLocation)
{
    const struct {
        const char* name;
        unsigned slot;
        bool driverInfo;
        std::string location, revision;
    } cases[] = {
        {"slot and driver", 3, true, "S:3", "20.100.0.0"},
        {"unknown slot", 0xFFFF, false, "", ""},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        auto target = machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
        // Only control code 2 is answered: the configuration always, and the driver information
        // only when the case asks for it, where 20 and 100 give revision 20.100.0.0.
        target->onControl([&](const Emu::ControlRequest& request, Emu::ControlReply& reply) {
            if (request.code != 2)
                return false;
            if (request.name == "CSMI_CONFIG") {
                reply.output = Configuration(5, c.slot);
                return true;
            }
            if (request.name != "CSMI_DRIVER_INFO" || !c.driverInfo)
                return false;
            reply.output.assign(196 - 20, 0);
            PutLe16(reply.output, 182 - 20, 20);
            PutLe16(reply.output, 184 - 20, 100);
            return true;
        });
        const Fields candidate = {{3, PCI}, {11, "mpt2sas"}, {15, "0000050000"}, {20, "2"}, {23, "CSMI_HBA"}};
        CsmiCandidateMap candidates;
        candidates["0000050000"] = addressRecord(candidate);
        candidates["0000060000"] = addressRecord({{15, "0000060000"}});
        Common::list<std::string> hbas;
        MatchCsmiAdapters(candidates, hbas);
        Fields matched = candidate;
        matched[4] = "/dev/mpt2ctl:CSMIDEVID:2";
        // Slot 0xFFFF leaves the location empty; slot 3 gives S:3.
        matched[5] = c.location;
        matched[6] = "PLX0001";
        matched[7] = "2.15-0.0";
        matched[8] = "1.2-3.4";
        matched[9] = "OK";
        matched[13] = c.revision;
        EXPECT_EQ(std::vector<std::string>{addressRecord(matched)}, std::vector<std::string>(hbas.begin(), hbas.end()))
            << c.name;
        // The matched candidate is taken out of the map, and the bus-6 candidate stays because
        // every configuration answer reports bus 5.
        ASSERT_EQ(1u, candidates.size()) << c.name;
        EXPECT_EQ("0000060000", candidates.begin()->first) << c.name;
        // Every controller number is tried while a candidate stays unmatched.
        unsigned configurations = 0;
        for (const Emu::LogEntry& entry : machine.kernel().log())
            configurations += entry.op == "ioctl" && entry.request == 0xCC770002 ? 1 : 0;
        // Counts the kernel log's ioctl entries with request 0xCC770002; 256 of them means every
        // controller number was tried.
        EXPECT_EQ(256u, configurations) << c.name;
    }
}

// A PCI device of the mpt2sas driver whose CSMI node answers with slot 1 is listed by
// StorageAdapterIterator only as a CSMI HBA, with controller 0 in its node and location S:1.
TEST(CsmiAdapters, AMatchedAdapterIsReportedAsACsmiAdapter)
{
    RootedMachine machine;
    SysfsBuilder& sysfs = machine.sysfs();
    SysfsBuilder::PciDevice device;
    device.driver = "mpt2sas";
    device.deviceClass = "0x010700";
    sysfs.pciDevice(device);
    auto target = machine.node("/dev/mpt2ctl", Emu::NodeKind::Csmi);
    target->onControl("CSMI_CONFIG", Emu::ControlReply{0, 0, Configuration(5, 1)});
    StorageAdapterIterator adapters;
    ASSERT_EQ(1u, adapters.m_csmiHbas.size());
    EXPECT_TRUE(adapters.m_otherAdapters.empty());
    DeviceAddressFields fields;
    SplitDeviceAddress(*adapters.m_csmiHbas.begin(), fields);
    EXPECT_EQ("/dev/mpt2ctl:CSMIDEVID:0", fields[4]);
    EXPECT_EQ("S:1", fields[5]);
    EXPECT_EQ("CSMI_HBA", fields[23]);
}

} // namespace
