/*
 * Pairs CSMI host-bus adapter candidates with the controllers that answer on numbered CSMI nodes,
 * and completes each matched record. MatchCsmiAdapters opens each node in turn and asks it for its
 * controller configuration. It turns the reported PCI bus, device and function into the same
 * location text the candidate map is keyed by. A hit splits the candidate's record and fills it
 * from the configuration bytes and from driver information read through the still-open node, then
 * joins it back into csmiHbas.
 */
#include "sysmod/discovery/CsmiAdapterMatch.h"

#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/OsNode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

namespace Address = DeviceAddress;
namespace Config = CsmiLayout::ControllerConfig;
namespace Driver = CsmiLayout::DriverInfo;

const char* const CSMI_NODE = "/dev/mpt2ctl:CSMIDEVID:";
const unsigned LAST_CONTROLLER_NUMBER = 255;
// A slot number equal to this is left out, so the record keeps whatever location field the
// candidate already had.
const std::uint16_t UNKNOWN_SLOT = 0xFFFF;

// CSMI controllers know no PCI domain.
std::string Location(const std::uint8_t* config)
{
    char text[16];
    // Domain written as four zeros, then each number as two hex digits: bus 0x03, device 0x00 and
    // function 0x01 give "0000030001".
    std::snprintf(text, sizeof text, "0000%02X%02X%02X", config[Config::PCI_BUS], config[Config::PCI_DEVICE],
                  config[Config::PCI_FUNCTION]);
    return text;
}

// Four 16-bit revision numbers: "major.minor-build.release", or joined by dots.
std::string Revision(const std::uint8_t* bytes, std::size_t major, const char* format)
{
    char text[32];
    // Each value is read little-endian, two bytes after the previous one; values 2, 0, 5 and 1
    // with the first format give "2.0-5.1".
    std::snprintf(text, sizeof text, format, BlockBytes::little16(bytes + major), BlockBytes::little16(bytes + major + 2),
                  BlockBytes::little16(bytes + major + 4), BlockBytes::little16(bytes + major + 6));
    return text;
}

std::string SerialNumber(const std::uint8_t* config)
{
    const char* start = reinterpret_cast<const char*>(config + Config::SERIAL_NUMBER);
    // Stops at the first NUL or after SERIAL_LENGTH bytes, whichever comes first.
    return std::string(start, std::find(start, start + Config::SERIAL_LENGTH, '\0'));
}

void Complete(DeviceAddressFields& fields, const std::string& node, const std::uint8_t* config, OsNode& opened)
{
    fields[Address::FIELD_NODE] = node;
    const std::uint16_t slot = BlockBytes::little16(config + Config::SLOT_NUMBER);
    if (slot != UNKNOWN_SLOT)
        fields[Address::FIELD_LOCATION] = "S:" + std::to_string(slot);
    fields[Address::FIELD_SERIAL_NUMBER] = SerialNumber(config);
    fields[Address::FIELD_FIRMWARE_REVISION] = Revision(config, Config::MAJOR_REVISION, "%u.%u-%u.%u");
    fields[Address::FIELD_BIOS_REVISION] = Revision(config, Config::BIOS_MAJOR_REVISION, "%u.%u-%u.%u");
    CsmiDriverInfoBuffer driver;
    // The driver version is set only when the driver-info request succeeds; no other field depends
    // on it.
    if (CsmiGetDriverInfo(driver, opened) && driver.status.returnCode == 0)
        fields[Address::FIELD_DRIVER_VERSION] = Revision(driver.bytes, Driver::MAJOR_REVISION, "%u.%u.%u.%u");
    fields[Address::FIELD_STATUS] = "OK";
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

void MatchCsmiAdapters(CsmiCandidateMap& candidates, Common::list<std::string>& csmiHbas)
{
    const unsigned count = candidates.size();
    unsigned matched = 0;
    // Stops early once there are as many matches as candidates, so with an empty map no node is
    // opened.
    for (unsigned k = 0; k <= LAST_CONTROLLER_NUMBER && matched < count; ++k) {
        const std::string node = CSMI_NODE + std::to_string(k);
        OsNode opened;
        CsmiControllerConfigBuffer config;
        if (opened.Open(node, false) && CsmiGetControllerConfig(config, opened) && config.status.returnCode == 0) {
            CsmiCandidateMap::iterator candidate = candidates.find(Location(config.bytes));
            if (candidate != candidates.end()) {
                DeviceAddressFields fields;
                SplitDeviceAddress(candidate->second, fields);
                // Erased before completing, so a second controller reporting the same location
                // finds nothing to match.
                candidates.erase(candidate);
                Complete(fields, node, config.bytes, opened);
                csmiHbas.push_back(JoinDeviceAddress(fields));
                ++matched;
            }
        }
        opened.Close();
    }
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
