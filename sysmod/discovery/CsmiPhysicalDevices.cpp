/*
 * Finds the SAS end devices and expanders behind one CSMI adapter and turns them into device
 * records grouped by kind. DiscoverCSMIPhysicalDevices opens the adapter's node, and WalkPhys
 * reads its phy table. A phy attached to an SSP or SATA end device goes to ClassifyInquiryDevice,
 * which sends an INQUIRY and keeps direct-access, sequential and enclosure-services devices. A phy
 * attached to an SMP expander goes to DiscoverExpanderPhys, which queries each expander phy by SMP
 * and recurses through DiscoverExpanderPhy. All finds collect in one CsmiDeviceMap keyed by
 * attached SAS address, a 20-byte description per device, which Records converts into address
 * records.
 */
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"

#include "common/Timer.h"
#include "common/DebugLog.h"
#include "common/HexText.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/requests/DeviceAddress.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

namespace Address = DeviceAddress;
namespace Phy = CsmiLayout::PhyInfo;
namespace Smp = CsmiLayout::SmpPassThrough;
using Core::SysMod::CSMIPhysicalDeviceInfo;

const std::uint8_t END_DEVICE = 0x10;
const std::uint8_t EDGE_EXPANDER = 0x20;
const std::uint8_t FANOUT_EXPANDER = 0x30;
const std::uint8_t PROTOCOL_SATA = 0x01;
const std::uint8_t PROTOCOL_SMP = 0x02;
const std::uint8_t PROTOCOL_SSP = 0x08;
const std::uint8_t KIND_DIRECT_ACCESS = 0x10;
const std::uint8_t KIND_SEQUENTIAL = 0x11;
const std::uint8_t KIND_ENCLOSURE_SERVICES = 0x1D;
const unsigned EXPANDER_PHY_PAUSE_MS = 50;
const std::size_t INQUIRY_LENGTH = 116;
const std::size_t SENSE_LENGTH = 40;
const std::size_t PRODUCT_ID = 16;

// Entity fields: this phy's identify frame from 0, the attached one from 36.
const std::uint8_t* AttachedSasAddress(const std::uint8_t* entity)
{
    return entity + Phy::ATTACHED + Phy::IDENTIFY_SAS_ADDRESS;
}

std::uint8_t AttachedType(const std::uint8_t* entity)
{
    return entity[Phy::ATTACHED + Phy::IDENTIFY_DEVICE_TYPE];
}

std::uint8_t AttachedProtocols(const std::uint8_t* entity)
{
    return entity[Phy::ATTACHED + Phy::IDENTIFY_TARGET_PROTOCOL];
}

std::uint8_t OwnPhy(const std::uint8_t* entity)
{
    return entity[Phy::IDENTIFY_PHY_IDENTIFIER];
}

// Description layout: byte 0 is the kind, 1 the own phy, 2 to 9 the attached SAS address, 10 to 18
// the parent expander's phy and SAS address (left zero for the adapter's own phys), and 19 the phy
// index on the parent.
CSMIPhysicalDeviceInfo Describe(const std::uint8_t* entity, std::uint8_t kind, const CsmiPhySite& site)
{
    CSMIPhysicalDeviceInfo info = {};
    info.bytes[0] = kind;
    info.bytes[1] = OwnPhy(entity);
    std::memcpy(info.bytes + 2, AttachedSasAddress(entity), 8);
    if (site.parent != nullptr)
        std::memcpy(info.bytes + 10, site.parent, 9);
    info.bytes[19] = site.phyIndex;
    return info;
}

// An SMP request to the expander the entity reaches; the response frame stays in the buffer.
bool SmpExchange(const OsNode& node, const std::uint8_t* entity, std::vector<std::uint8_t>& buffer,
                 const std::vector<std::uint8_t>& frame)
{
    // Cleared on each call because one buffer carries successive requests and the caller reads its
    // response from it.
    std::fill(buffer.begin(), buffer.end(), 0);
    buffer[Smp::PHY_IDENTIFIER] = OwnPhy(entity);
    buffer[Smp::PORT_IDENTIFIER] = entity[Phy::PORT_IDENTIFIER];
    std::memcpy(&buffer[Smp::SAS_ADDRESS], AttachedSasAddress(entity), 8);
    BlockBytes::putLittle32(&buffer[Smp::REQUEST_LENGTH], static_cast<std::uint32_t>(frame.size()));
    std::copy(frame.begin(), frame.end(), buffer.begin() + Smp::REQUEST);
    const PassThroughStatus status =
        CsmiIoctl(node, CsmiLayout::SMP_PASSTHRU, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return status.delivered && status.returnCode == 0;
}

// The entity of what a DISCOVER response names on the expander's phy.
void AttachedEntity(const std::uint8_t* expander, const std::uint8_t* response, std::uint8_t (&entity)[Phy::ENTITY_SIZE])
{
    std::memset(entity, 0, sizeof entity);
    // Builds a synthetic entity: the expander phy's own address becomes this entity's address and
    // the address attached to that phy becomes the attached one. The phy and port of the
    // adapter-side entity are kept, so later requests leave through the same adapter phy.
    std::memcpy(entity + Phy::IDENTIFY_SAS_ADDRESS, response + 16, 8);
    std::memcpy(entity + Phy::ATTACHED + Phy::IDENTIFY_SAS_ADDRESS, response + 24, 8);
    entity[Phy::IDENTIFY_PHY_IDENTIFIER] = OwnPhy(expander);
    entity[Phy::PORT_IDENTIFIER] = expander[Phy::PORT_IDENTIFIER];
    // Type and protocols are filled only when the type bits are set; otherwise they stay zero,
    // which ClassifyInquiryDevice rejects. Masking with 0x70 keeps the type in bits 4 to 6, so a
    // type of 1 gives 0x10, matching END_DEVICE.
    if ((response[12] & 0x70) != 0) {
        entity[Phy::ATTACHED + Phy::IDENTIFY_DEVICE_TYPE] = response[12] & 0x70;
        entity[Phy::ATTACHED + Phy::IDENTIFY_TARGET_PROTOCOL] = response[15] & 0x0F;
    }
}

void DiscoverExpanderPhy(const OsNode& node, const std::uint8_t* expander, std::vector<std::uint8_t>& buffer,
                         std::uint8_t phy, CsmiDeviceMap& devices)
{
    SleepMilliseconds(EXPANDER_PHY_PAUSE_MS);
    if (!SmpExchange(node, expander, buffer, {0x40, 0x10, 0, 0, 0, 0, 0, 0, 0, phy, 0, 0}))
        return;
    const std::uint8_t* response = &buffer[Smp::RESPONSE];
    // A phy that reports the expander's own address as attached is skipped.
    if (std::memcmp(response + 24, AttachedSasAddress(expander), 8) == 0)
        return;
    std::uint8_t entity[Phy::ENTITY_SIZE];
    AttachedEntity(expander, response, entity);
    std::uint8_t parent[9];
    parent[0] = OwnPhy(expander);
    std::memcpy(parent + 1, AttachedSasAddress(expander), 8);
    // Type taken from bits 4 to 6 of byte 12: 2 or 3 is walked as another expander. Type 1 is
    // classified as an end device when byte 43 has its top bit set or byte 15 has the SSP or SATA
    // bit.
    const unsigned type = (response[12] >> 4) & 0x07;
    const CsmiPhySite site = {parent, phy};
    if (type == 2 || type == 3) {
        Interface::SysMod::Discovery::DiscoverExpanderPhys(node, entity, site, devices);
    } else if (type == 1 && ((response[43] & 0x80) != 0 || (response[15] & (PROTOCOL_SSP | PROTOCOL_SATA)) != 0)) {
        Interface::SysMod::Discovery::ClassifyInquiryDevice(node, entity, site, devices);
    }
}

struct KindText {
    const char* text;
    unsigned short code;
};

bool KindOf(std::uint8_t kind, KindText& result)
{
    // Order matters: 0x1D & 0x11 is 0x11, so enclosure services must be tested before sequential.
    // The code becomes the key of the output map.
    if ((kind & 0x1D) == 0x1D)
        result = {Address::KIND_SEP, 6};
    else if ((kind & 0x11) == 0x11)
        result = {Address::KIND_TAPE_DRIVE, 1};
    else if (kind == KIND_DIRECT_ACCESS)
        result = {Address::KIND_PHYSICAL_DRIVE, 0};
    else if (kind == EDGE_EXPANDER || kind == FANOUT_EXPANDER)
        result = {Address::KIND_EXPANDER, 5};
    else
        return false;
    return true;
}

std::string CsmiAddress(std::uint8_t port, const std::uint8_t* sasAddress)
{
    return AddressForm::CSMI + std::to_string(port) + ":" + Common::toHexString(sasAddress, 8, "");
}

int Records(const DeviceAddressFields& adapter, const CsmiDeviceMap& found, PhysicalDeviceMap& devices)
{
    int count = 0;
    for (const auto& entry : found) {
        const std::uint8_t* info = entry.second.bytes;
        KindText kind;
        if (!KindOf(info[0], kind))
            continue;
        DeviceAddressFields record;
        record[Address::FIELD_SYSFS_PATH] = adapter[Address::FIELD_SYSFS_PATH];
        record[Address::FIELD_NODE] = adapter[Address::FIELD_NODE];
        record[Address::FIELD_KIND] = kind.text;
        record[Address::FIELD_ACCESS_CODE] = "2";
        // The address is built from the own phy as port and the attached SAS address; the parent
        // address is built the same way from bytes 10 to 18.
        record[Address::FIELD_ADDRESS] = CsmiAddress(info[1], info + 2);
        record[Address::FIELD_PARENT_ADDRESS] = CsmiAddress(info[10], info + 11);
        devices[kind.code].push_back(JoinDeviceAddress(record));
        ++count;
    }
    return count;
}

void WalkPhys(const OsNode& node, CsmiDeviceMap& found)
{
    CsmiPhyInfoBuffer phys;
    std::memset(phys.bytes, 0, sizeof phys.bytes);
    phys.status = CsmiIoctl(node, CsmiLayout::GET_PHY_INFO, phys.bytes, sizeof phys.bytes);
    if (!phys.status.delivered || phys.status.returnCode != 0) {
        DebugLogPrintf(LOG_DISCOVERY,
                       "CSMI GetPhyInfo failed in DiscoverCSMIPhysicalDevices. ReturnCode: 0x%08X, llError: 0x%08X",
                       phys.status.returnCode, phys.status.lowLevel);
        return;
    }
    const unsigned count = phys.bytes[Phy::NUMBER_OF_PHYS];
    DebugLogPrintf(LOG_DISCOVERY, "CSMI GetPhysInfo returns %d phys", static_cast<int>(count));
    // The reported phy count is capped at MAX_PHYS entities.
    for (unsigned i = 0; i < count && i < Phy::MAX_PHYS; ++i) {
        const std::uint8_t* entity = phys.bytes + Phy::FIRST_ENTITY + i * Phy::ENTITY_SIZE;
        const std::uint8_t type = AttachedType(entity);
        const std::uint8_t protocols = AttachedProtocols(entity);
        const std::uint8_t index = static_cast<std::uint8_t>(i);
        if (type == END_DEVICE && (protocols & (PROTOCOL_SSP | PROTOCOL_SATA)) != 0) {
            DebugLogPrintf(LOG_DISCOVERY, "Phy %d: End device.", static_cast<int>(i));
            // The adapter's own phys have no parent; the index is their place in the table.
            Interface::SysMod::Discovery::ClassifyInquiryDevice(node, entity, CsmiPhySite{nullptr, index}, found);
        } else if ((type == EDGE_EXPANDER || type == FANOUT_EXPANDER) && (protocols & PROTOCOL_SMP) != 0) {
            DebugLogPrintf(LOG_DISCOVERY, "Phy %d: Expander.", static_cast<int>(i));
            Interface::SysMod::Discovery::DiscoverExpanderPhys(node, entity, CsmiPhySite{nullptr, index}, found);
        } else {
            DebugLogPrintf(LOG_DISCOVERY, "Phy %d: Unknown or not connected.", static_cast<int>(i));
        }
    }
}

} // namespace

unsigned long long CsmiDeviceKey(const CSMIPhysicalDeviceInfo& info)
{
    unsigned long long key = 0;
    // Bytes 9 down to 2 are shifted in, so byte 9 ends up most significant: bytes 2 to 9 of 01 00
    // 00 00 00 00 00 00 give key 1.
    for (int i = 9; i >= 2; --i)
        key = (key << 8) | info.bytes[i];
    return key;
}

int DiscoverCSMIPhysicalDevices(const std::string& adapterRecord, PhysicalDeviceMap& devices)
{
    // Cleared first, so a failed open returns 0 with an empty map.
    devices.clear();
    DebugLogPrintf(LOG_DISCOVERY, "Entered DiscoverCSMIPhysicalDevices.");
    DeviceAddressFields adapter;
    SplitDeviceAddress(adapterRecord, adapter);
    OsNode node;
    int count = 0;
    if (!node.Open(adapter, false)) {
        DebugLogPrintf(LOG_DISCOVERY, "Node open failed in DiscoverCSMIPhysicalDevices. Code: 0x%08X",
                       static_cast<unsigned>(node.error));
    } else {
        CsmiDeviceMap found;
        WalkPhys(node, found);
        count = Records(adapter, found, devices);
    }
    DebugLogPrintf(LOG_DISCOVERY, "DiscoverCSMIPhysicalDevices discovered %d devices", count);
    node.Close();
    return count;
}

namespace Interface {
namespace SysMod {
namespace Discovery {

void ClassifyInquiryDevice(const OsNode& node, const std::uint8_t* entity, const CsmiPhySite& site,
                           CsmiDeviceMap& devices)
{
    if (entity == nullptr || AttachedType(entity) != END_DEVICE)
        return;
    CsmiDestination destination;
    destination.port = OwnPhy(entity);
    std::memcpy(destination.sasAddress, AttachedSasAddress(entity), 8);
    // The allocation length in byte 4 equals the reply buffer, 116 bytes.
    const std::uint8_t cdb[6] = {0x12, 0x00, 0x00, 0x00, INQUIRY_LENGTH, 0x00};
    std::uint8_t reply[INQUIRY_LENGTH] = {};
    std::uint8_t sense[SENSE_LENGTH] = {};
    Command::SCSIRequest request = {};
    request.direction = Command::DIRECTION_IN;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = reply;
    request.dataLength = sizeof reply;
    request.sense = sense;
    request.senseLength = sizeof sense;
    const PassThroughStatus status = CsmiSspPassThrough(node, destination, request);
    // A missing SCSI status counts as good; any status other than 0 drops the device.
    if (!status.delivered || status.scsiStatus.value_or(0) != 0)
        return;
    const char* product = reinterpret_cast<const char*>(reply + PRODUCT_ID);
    // The product text runs from byte 16 to the first NUL or the end of the 116-byte reply, and is
    // used only for logging.
    const std::string productId(product, std::find(product, reinterpret_cast<const char*>(reply) + sizeof reply, '\0'));
    std::uint8_t kind;
    // Only a first byte of exactly 0, 1 or 13 is kept; any other value, including one with upper
    // bits set, drops the device.
    switch (reply[0]) {
    case 0:
        DebugLogPrintf(LOG_DISCOVERY, "Direct Access Device. Product ID: %s", productId.c_str());
        kind = KIND_DIRECT_ACCESS;
        break;
    case 1:
        DebugLogPrintf(LOG_DISCOVERY, "Sequential Access Device. Product ID: %s", productId.c_str());
        kind = KIND_SEQUENTIAL;
        break;
    case 13:
        DebugLogPrintf(LOG_DISCOVERY, "SES Device. Product ID: %s", productId.c_str());
        kind = KIND_ENCLOSURE_SERVICES;
        break;
    default:
        return;
    }
    const CSMIPhysicalDeviceInfo info = Describe(entity, kind, site);
    // A later device with the same attached address replaces the earlier one.
    devices[CsmiDeviceKey(info)] = info;
}

void DiscoverExpanderPhys(const OsNode& node, const std::uint8_t* entity, const CsmiPhySite& site,
                          CsmiDeviceMap& devices)
{
    const CSMIPhysicalDeviceInfo info = Describe(entity, AttachedType(entity), site);
    const unsigned long long key = CsmiDeviceKey(info);
    // The expander is recorded before its phys are walked, so reaching it again through another
    // path stops here and the recursion ends.
    if (devices.find(key) != devices.end())
        return;
    devices[key] = info;
    std::vector<std::uint8_t> buffer(Smp::SIZE);
    // Gives up when the request fails or the response byte count is zero.
    if (!SmpExchange(node, entity, buffer, {0x40, 0x00, 0, 0}) ||
        BlockBytes::little32(&buffer[Smp::RESPONSE_BYTES]) == 0)
        return;
    // The phy count is copied out before the loop because each per-phy request overwrites the
    // shared buffer.
    const unsigned phys = buffer[Smp::RESPONSE + 9];
    DebugLogPrintf(LOG_DISCOVERY, "Expander reports %d phys", static_cast<int>(phys));
    for (unsigned j = 0; j < phys; ++j)
        DiscoverExpanderPhy(node, entity, buffer, static_cast<std::uint8_t>(j), devices);
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
