/*
 * Answers three reads about one physical device from the controller model: identify (0x15),
 * special inquiry (0x92) and SCSI error log (0xA6). physicalDeviceReply gets each kind's names
 * through namesOf and resolves the port. It then fills identity, path and phy fields, and for
 * drives their facts. Each handler declines calls that carry the write flag and sets command
 * status 4 for a device it cannot find.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/EmuExternal.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/LogicalDriveLayout.h"

namespace Emu {

namespace {

// Device types of the identify reply (bDeviceType and the per-phy attached types).
const uint8_t TYPE_SATA = 1, TYPE_SAS = 2, TYPE_EXPANDER = 5, TYPE_SEP = 6, TYPE_CONTROLLER = 7;
// A phy marked this way gets no link rate and no attached index.
const uint8_t NOT_ATTACHED = 0xFF;
// SATA drives negotiate 6G, all other phys negotiate 12G, and every phy reports 12G as its
// maximum.
const uint8_t RATE_6G = 10, RATE_12G = 11;
// 0x04 marks a drive the model failed on command, and 0x0D any other failure.
const uint8_t HARDWARE_ERROR = 0x0D;
const uint8_t FAIL_DRIVE_COMMAND = 0x04;
const uint8_t DISK_PRESENT = 0x01;
// SMART predictive failure: supported, enabled and reported.
const uint8_t PREDICTIVE_FAILURE_FLAGS = 0x07;
const uint16_t ERASE_BY_CONTROLLER = 0x0010, SOLID_STATE = 0x0020, EXTENDED_INFORMATION = 0x0400;

// Box and bay default to 0 for kinds that have none.
struct Names {
    std::string vendor, product, firmware, serial, port;
    unsigned box = 0, bay = 0;
};

// The pointer of p's kind must be set; a Sep or an Expander also needs its enclosure, from which
// it takes its port and box. Bay is 0 except for drives and tapes.
Names namesOf(const PhysicalDevice& p)
{
    switch (p.kind) {
    case PhysicalDevice::Drive:
        return {p.drive->vendor, p.drive->model, p.drive->firmware, p.drive->serial, p.drive->port, p.drive->box, p.drive->bay};
    case PhysicalDevice::Sep:
        return {p.sep->vendor, p.sep->product, p.sep->firmware, p.sep->serial, p.enclosure->port, p.enclosure->box, 0};
    case PhysicalDevice::Expander:
        // An expander's identify data carry its product identification where a drive's carry
        // the serial number.
        return {p.expander->vendor, p.expander->product, p.expander->firmware, p.expander->product, p.enclosure->port,
                p.enclosure->box, 0};
    case PhysicalDevice::Tape:
        return {p.tapeDrive->vendor, p.tapeDrive->product, p.tapeDrive->firmware, p.tapeDrive->serial, "",
                p.tapeDrive->box, p.tapeDrive->bay};
    case PhysicalDevice::External:
        break;
    }
    return {p.external->vendor, p.external->product, p.external->firmware, p.external->serial, "", 0, 0};
}

// Tried in order: the device's own port, then for External the first configured port ending in
// 'E', then the port of the box's enclosure, then the first configured port, then an empty string.
std::string portOf(const ControllerModel& m, const PhysicalDevice& p, const Names& names)
{
    if (!names.port.empty())
        return names.port;
    if (p.kind == PhysicalDevice::External)
        for (const std::string& port : m.config().ports)
            if (!port.empty() && port.back() == 'E')
                return port;
    const Model::Enclosure* e = m.enclosureOfBox(names.box);
    if (e != nullptr && !e->port.empty())
        return e->port;
    return m.config().ports.empty() ? std::string() : m.config().ports.front();
}

// Tape reports the SAS type, and External reports the controller type.
uint8_t deviceType(const PhysicalDevice& p)
{
    switch (p.kind) {
    case PhysicalDevice::Drive:
        return p.drive->interface == "SATA" ? TYPE_SATA : TYPE_SAS;
    case PhysicalDevice::Sep:
        return TYPE_SEP;
    case PhysicalDevice::Expander:
        return TYPE_EXPANDER;
    case PhysicalDevice::Tape:
        return TYPE_SAS;
    case PhysicalDevice::External:
        break;
    }
    return TYPE_CONTROLLER;
}

// Most significant byte first.
std::vector<uint8_t> bigEndian(uint64_t value)
{
    std::vector<uint8_t> bytes(8, 0);
    for (size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (7 - i)));
    return bytes;
}

// The phys of a device: what each reaches and at which rate.
void setPhys(BmicReply& r, const ControllerModel& m, const PhysicalDevice& p)
{
    std::vector<uint8_t> attached;
    uint8_t rate = RATE_12G;
    // An expander gets one phy per other non-expander device in its enclosure, in model order,
    // plus a last phy to the controller.
    if (p.kind == PhysicalDevice::Expander) {
        for (const PhysicalDevice& other : m.devices())
            if (other.enclosure == p.enclosure && &other != &p && other.kind != PhysicalDevice::Expander)
                attached.push_back(deviceType(other));
        attached.push_back(TYPE_CONTROLLER);
    } else {
        // Other devices reach the expander if their enclosure has one, otherwise the controller; a
        // SAS drive adds an unattached second phy.
        const bool behindExpander = p.enclosure != nullptr && p.enclosure->expander.has_value();
        attached.push_back(behindExpander ? TYPE_EXPANDER : TYPE_CONTROLLER);
        if (p.kind == PhysicalDevice::Drive && p.drive->interface == "SATA")
            rate = RATE_6G;
        else if (p.kind == PhysicalDevice::Drive)
            attached.push_back(NOT_ATTACHED); // the second port of a SAS drive
    }
    // At most 256 phys are reported.
    const size_t count = attached.size() < 256 ? attached.size() : 256;
    r.set("wPHYCount", count);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        r.set("bPHYConnectedDeviceType" + at, attached[i]);
        if (attached[i] == NOT_ATTACHED)
            continue;
        r.set("bNegotiatedLinkRate" + at, rate);
        r.set("bMaxLinkRate" + at, RATE_12G);
        // A phy facing the controller gets 0xFFFF, any other gets its own phy index.
        r.set("wPHYToAttachedDeviceIndex" + at, attached[i] == TYPE_CONTROLLER ? 0xFFFF : i);
    }
}

void setDriveFacts(BmicReply& r, const ControllerModel& m, const Model::Drive& d)
{
    const bool solidState = d.media == "SSD";
    // The 32-bit count saturates; qwBIGTotalBlockCount carries the exact value.
    r.set("dwTotalBlocks", d.blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : d.blocks);
    r.set("qwBIGTotalBlockCount", d.blocks);
    // Solid-state drives report 1 rpm.
    r.set("dwRPM", solidState ? 1 : d.rpm);
    r.set("qwRISStartingLBA", m.risStart(d));
    r.set("dwRISSize", m.risBlocks(d));
    // Negative temperatures read 0, and the maximum reads 5 degrees above the current one.
    r.set("bCurrentTemperature", d.tempC < 0 ? 0 : d.tempC);
    r.set("bTemperatureThreshold", 65);
    r.set("bMaximumTemperature", d.tempC + 5 < 0 ? 0 : d.tempC + 5);
    r.set("wPowerOnHours", d.powerOnHours > 0xFFFF ? 0xFFFF : d.powerOnHours);
    // Wear is in hundredths of a percent, capped at 0x7FFF; for example, 12% gives 1200. Rotating
    // drives report 0.
    r.set("wPercentEnduranceUsed", solidState ? (d.wearPct * 100 > 0x7FFF ? 0x7FFF : d.wearPct * 100) : 0);
    r.set("bTorvexDriveStamped", 1);
    // A drive is failed by its status or by the model; the reason tells the two apart.
    const bool failed = d.status == "failed" || m.failed(d);
    uint16_t extra = solidState ? (SOLID_STATE | EXTENDED_INFORMATION) : 0;
    if (d.sanitize && d.sanitize->byController)
        extra |= ERASE_BY_CONTROLLER;
    r.set("wExtraDeviceFlags", extra);
    // Set when the status is predictive or any predictive error is counted.
    if (d.status == "predictive" || d.errors.predictive != 0)
        r.set("bMoreDeviceFlags", PREDICTIVE_FAILURE_FLAGS);
    if (failed)
        r.set("bLastFailureReason", m.failed(d) ? FAIL_DRIVE_COMMAND : HARDWARE_ERROR);
    setMemberDriveDetails(r, m, d);
}

// The controller's log of a drive's SCSI errors: one medium error per media error the machine
// gives the drive (the log keeps the last 64), on blocks spread over the drive.
BmicReply errorLogReply(const Model::Drive& d)
{
    // For example, 10 errors give 10 entries with next offset 10, and 70 errors give 64 entries
    // with next offset 0 and 70 logged.
    const unsigned kept = d.errors.media < 64 ? d.errors.media : 64;
    BmicReply r("SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG");
    r.set("bEntrySize", registeredSize("PHYSICAL_DRIVE_ERROR_LOG_ENTRY"));
    r.set("wEntryCount", kept);
    r.set("bNextEntryOffset", kept % 64);
    r.set("dwErrorsLogged", d.errors.media);
    for (unsigned i = 0; i < kept; ++i) {
        const std::string entry = "PhysicalDriveErrorLogEntries[" + std::to_string(i) + "].";
        r.set(entry + "bErrorType", 1);
        r.set(entry + "bSCSIOperationCode", 0x28); // READ(10)
        r.set(entry + "bSCSIStatus", 0x02);
        r.set(entry + "bSenseKey", 0x03); // medium error
        r.set(entry + "bSenseCode", 0x11); // unrecovered read error
        r.set(entry + "bBlockValid", 1);
        // Entries lie 65536 blocks apart: 0x1002A, 0x2002A, and so on.
        r.set(entry + "dwBlock", 0x10000u * (i + 1) + 0x2A);
        // Power-on hours are converted to minutes, saturating at 32 bits.
        r.set(entry + "dwReferenceTime", d.powerOnHours * 60 > 0xFFFFFFFFull ? 0xFFFFFFFFull : d.powerOnHours * 60);
    }
    return r;
}

} // namespace

BmicReply physicalDeviceReply(const ControllerModel& m, const PhysicalDevice& p)
{
    BmicReply r("PHYSICAL_DRIVE_STATUS");
    const Names names = namesOf(p);
    const std::string port = portOf(m, p, names);
    // The vendor is padded or cut to 8 characters before the product; for example, "XYZ" becomes
    // "XYZ" plus five spaces.
    r.setText("sDriveModel", std::string(names.vendor + "        ").substr(0, 8) + names.product);
    r.setText("sDriveSerialNumber", names.serial);
    r.setText("sDriveFirmwareRevision", names.firmware);
    r.setText("sPhysicalPort", port, '\0');
    r.set("bPhysicalBox", names.box);
    r.set("bPhysicalBay", names.bay);
    r.set("bDeviceType", deviceType(p));
    r.setBytes("bWWID", bigEndian(p.worldWideName));
    // A device without an enclosure reports box index 0xFF.
    r.set("bBoxIndex", p.enclosure != nullptr ? p.enclosure->bus : 0xFF);
    // Only one path is reported: path 0, on the resolved port and box.
    r.set("bRedundantPathPresentMap", 0x01);
    r.set("bActivePathNumber", 0);
    r.setText("sMultiPathPort1", port, '\0');
    r.set("bMultiPathBox1", names.box);
    r.setText("bLongConnectorName", port, '\0');
    // External devices report no phys, and only devices with a drive get drive facts.
    if (p.kind != PhysicalDevice::External)
        setPhys(r, m, p);
    setConnectorInfo(r, m, p, port);
    if (p.drive != nullptr)
        setDriveFacts(r, m, *p.drive);
    return r;
}

BmicReply specialInquiryReply(const PhysicalDevice& p)
{
    BmicReply r("PASS_THROUGH_SPECIAL_INQUIRY");
    // The count is set even for a device without a SCSI object, which gets nothing more.
    r.set("dwNumberInquiryCommands", 3);
    if (!p.scsi)
        return r;
    const Scsi::Identity id = p.scsi->identity();
    // A 56-byte standard inquiry at the field's offset, then the serial-number page (0x80) with
    // its length capped at 64.
    const std::vector<uint8_t> inquiry = Scsi::standardInquiry(id, 56);
    r.setAt(r.field("standardInquiryResponse").offset, inquiry);
    const Names names = namesOf(p);
    r.set("deviceInformationResponse.bDeviceType", id.type);
    r.set("deviceInformationResponse.bPageCode", 0x80);
    r.set("deviceInformationResponse.bPageLength", names.serial.size() < 64 ? names.serial.size() : 64);
    r.setText("deviceInformationResponse.sSerialNumber", names.serial, '\0');
    r.setText("torvexInquiryResponse.sVendorID", id.vendor);
    r.setText("torvexInquiryResponse.sProductID", id.product);
    r.setText("torvexInquiryResponse.sProductRevisionLevel", id.revision);
    return r;
}

void addPhysicalDeviceCommands(BmicTable& table)
{
    table.on(0x15, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const PhysicalDevice* p = c.model().device(call.deviceNumber());
        if (call.fields.write)
            return false;
        // A SEP that is gone is answered the same as a missing device.
        const auto sep = p != nullptr ? std::dynamic_pointer_cast<EmuSep>(p->scsi) : nullptr;
        if (p == nullptr || (sep && sep->gone()))
            reply.commandStatus = 4; // no such device: the controller refuses the command
        else
            bmicData(call, reply, physicalDeviceReply(c.model(), *p).bytes());
        return true;
    });
    table.on(0x92, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const PhysicalDevice* p = c.model().device(call.deviceNumber());
        if (call.fields.write)
            return false;
        if (p == nullptr)
            reply.commandStatus = 4;
        else
            bmicData(call, reply, specialInquiryReply(*p).bytes());
        return true;
    });
    table.on(0xA6, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const PhysicalDevice* p = c.model().device(call.deviceNumber());
        if (call.fields.write)
            return false;
        // The error log exists only for drives; any other device gets status 4.
        if (p == nullptr || p->drive == nullptr)
            reply.commandStatus = 4;
        else
            bmicData(call, reply, errorLogReply(*p->drive).bytes());
        return true;
    });
}

} // namespace Emu
