/*
 * Answers the sense-bus-parameters command for one bus. busParametersReply sizes the reply from
 * the fixed part, the extended maps when the controller uses them, and a module section when the
 * bus's enclosure lists fan or power modules. It then fills the enclosure's inquiry, alarms, port,
 * drive maps, bays and processors. A bus without an enclosure gets only the sizes and the drive
 * limit. The handler registered for 0x65 takes the bus from the target's low byte and answers
 * reads only.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

namespace Emu {

namespace {

// Bits of the alarm status, the processor type written for a backplane, and the bits that mark
// which alarm fields are valid.
const uint8_t ALARM_FAN_FAILED = 0x01;
const uint8_t ALARM_POWER_DEGRADED = 0x08;
const uint8_t BACKPLANE_PIC = 5;
const uint8_t VALID_FAN = 0x01, VALID_TEMPERATURE = 0x02, VALID_POWER = 0x08;
// The module section: a count of each kind in its first two bytes, the status bytes after 16.
const size_t MODULE_COUNTS = 16;

bool any(const std::vector<std::string>& states, const char* state)
{
    for (const std::string& s : states)
        if (s == state)
            return true;
    return false;
}

// Any state other than degraded, failed or missing reads as 0.
uint8_t moduleStatus(const std::string& state)
{
    return state == "degraded" ? 1 : state == "failed" ? 2 : state == "missing" ? 3 : 0;
}

// Two fans and one power supply give 16 + 2 + 1 = 19 bytes; an enclosure with neither kind of
// module gives 0.
size_t moduleSectionSize(const Model::Enclosure* e)
{
    if (e == nullptr || (e->fanModules.empty() && e->powerSupplyModules.empty()))
        return 0;
    return MODULE_COUNTS + e->fanModules.size() + e->powerSupplyModules.size();
}

// The count bytes keep only the low 8 bits of each list's size. Fan statuses come first, then
// power-supply statuses, starting at byte 16 of the section.
void setModules(BmicReply& r, const Model::Enclosure& e, size_t at)
{
    std::vector<uint8_t> section(MODULE_COUNTS, 0);
    section[0] = static_cast<uint8_t>(e.fanModules.size());
    section[1] = static_cast<uint8_t>(e.powerSupplyModules.size());
    for (const auto* modules : {&e.fanModules, &e.powerSupplyModules})
        for (const std::string& state : *modules)
            section.push_back(moduleStatus(state));
    r.set("wOffsetToElementTypeModules", at);
    r.setAt(at, section);
}

void setAlarms(BmicReply& r, const Model::Enclosure& e)
{
    uint8_t alarms = 0, valid = 0, temperature = 0;
    if (!e.fans.empty()) {
        valid |= VALID_FAN;
        alarms |= any(e.fans, "failed") ? ALARM_FAN_FAILED : 0;
    }
    // Power alarms are marked valid only with more than one supply; a failed or absent supply sets
    // the degraded bit.
    if (e.psu.size() > 1) {
        valid |= VALID_POWER;
        alarms |= any(e.psu, "failed") || any(e.psu, "absent") ? ALARM_POWER_DEGRADED : 0;
    }
    if (!e.temperaturesC.empty()) {
        valid |= VALID_TEMPERATURE;
        // Each sensor's level is ORed in, so sensors at 55 and 62 give 0x01 | 0x02 = 0x03.
        for (int t : e.temperaturesC)
            temperature |= t >= 60 ? 0x02 : t >= 50 ? 0x01 : 0x00;
    }
    r.set("alarmData.bAlarmStatus", alarms);
    r.set("alarmData.bTempStatus", temperature);
    r.set("alarmData.bValidAlarmBits", valid);
}

} // namespace

// Answers false when the bus has no enclosure; the reply then holds only its two lengths and the
// maximum drive count.
bool busParametersReply(const ControllerModel& m, unsigned bus, BmicReply& r)
{
    const size_t fixed = registeredSize("SENSE_BUS_PARAMETERS");
    const size_t mapBytes = m.mapBytes();
    const Model::Enclosure* e = m.enclosureOnBus(bus);
    // The module section follows the extended maps.
    const size_t modules = m.extendedPhysical() ? fixed + 3 * mapBytes : fixed;
    r = BmicReply("SENSE_BUS_PARAMETERS", modules + moduleSectionSize(e));
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.set("wMaximumPhysicalDevicesSupported", m.config().limits.maxPhysical);
    if (e == nullptr)
        return false;
    if (moduleSectionSize(e) != 0)
        setModules(r, *e, modules);
    r.set("boxInquiryData.bPeripheralType", 0x0D);
    r.setText("boxInquiryData.sVendorID", e->vendor);
    r.setText("boxInquiryData.sProductID", e->product);
    r.setText("boxInquiryData.sProductRevision", e->sep ? e->sep->firmware : std::string("0100"));
    r.set("bInquiryValid", 1);
    r.set("bPhysicalBox", e->box);
    setAlarms(r, *e);
    // The enclosure's own port, else the controller's first port, else empty.
    const std::string port = !e->port.empty() ? e->port : !m.config().ports.empty() ? m.config().ports[0] : "";
    // Flag 1 only when the port's name ends in 'E'.
    r.set("wConnectionFlags", !port.empty() && port.back() == 'E' ? 0x0001 : 0x0000);
    r.set("bSCSITargetID", e->box & 0x0F);
    r.setText("sPhysicalPort", port, '\0');
    const std::vector<uint8_t> drives = m.busMap(bus);
    r.set("dwBusMap", mapWord(drives));
    r.set("dwInstalledDriveMap", mapWord(drives));
    r.setBytes("pbBigBusMap", drives);
    r.setBytes("pbBigInstalledDriveMap", drives);
    r.set("bBayCount", e->bays);
    // Every bay of the box is zoned in to this controller.
    for (unsigned bay = 0; bay < e->bays && bay < 128; ++bay)
        r.setBit("pbZonedInEnclosureBayMap", bay);
    r.set("bExpanderCount", e->expander ? 1 : 0);
    r.setText("sChassisSerialNumber", e->serial, '\0');
    unsigned processors = 0;
    if (e->sep) {
        r.set("bSEPDeviceTypes[0]", 6);
        r.set("wSEPDeviceNumbers[0]", e->sep->number);
        ++processors;
    }
    if (e->picFirmware) {
        // The backplane takes slot 1 when an enclosure processor already holds slot 0, else slot
        // 0.
        r.set("bSEPDeviceTypes[" + std::to_string(processors++) + "]", BACKPLANE_PIC);
        r.set("korthBackplaneInfo.bApplicationFWVersion", *e->picFirmware);
        r.set("korthBackplaneInfo.bBootloaderFWVersion", 1);
        r.setText("korthBackplaneInfo.sProductString", "QVBP BACKPLANE");
    }
    if (processors != 0)
        r.set("bSEPCount", processors);
    if (e->expander)
        r.set("wExpanderDeviceNumbers[0]", e->expander->number);
    r.set("bRedundantPathPresentMap", 0x01);
    r.setText("sMultiPathPort1", port, '\0');
    r.set("bMultiPathBox1", e->box);
    r.setText("bLongConnectorName", port, '\0');
    if (m.extendedPhysical()) {
        // The same drive list fills both the installed-drive map and the bus map at these offsets.
        r.set("wOffsetToExtendedInstalledDriveMap", fixed);
        r.set("wOffsetToExtendedBusMap", fixed + mapBytes);
        r.set("wOffsetToExtendedBoxMap", fixed + 2 * mapBytes);
        r.setAt(fixed, drives).setAt(fixed + mapBytes, drives);
    }
    return true;
}

void addBusParameterCommand(BmicTable& table)
{
    table.on(0x65, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        // busParametersReply replaces this reply. The handler ignores its false result, so a bus
        // without an enclosure still gets the short reply.
        BmicReply r("SENSE_BUS_PARAMETERS");
        busParametersReply(controller.model(), call.fields.target & 0xFF, r);
        return senseReply(call, reply, r.bytes());
    });
}

} // namespace Emu
