/*
 * Builds the reply to the identify-controller BMIC command (0x11) from a ControllerModel and
 * registers it in a BmicTable. The reply starts at its registered fixed size and grows by three
 * extended drive maps when the model uses extended physical addressing. It is filled with drive
 * counts, drive maps, cache, limit and enclosure figures, and describeControllerInfo is applied
 * last. reportedBoardId is shared with the local NVRAM reply.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"
#include "identity/ControllerNames.h"

namespace Emu {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// The firmware version as the four characters of the identify reply: the controllers of one
// family write it as four digits without the dot ("1.50" as "0150").
std::string firmwareField(const ControllerModel& m)
{
    std::string text = m.config().firmware;
    // Controllers outside this family keep the configured text unchanged.
    if (m.family() != Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN)
        return text;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    // Non-digits are dropped, then the digits are zero-padded on the left to four and cut to four.
    // For example, "1.50" gives "150" and then "0150", while "12.345" gives "12345" and then
    // "1234".
    return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits.substr(0, 4);
}

// A controller with keys supports them (bit 3) and has some stored (bit 2); bit 0 only once
// every slot is taken. One without keys reports no support, so its key records are not read.
uint8_t licenceKeyStatus(size_t keys)
{
    if (keys == 0)
        return 0x00;
    // 0x0C marks support plus stored keys; 0x01 is added once the count reaches LICENCE_KEY_SLOTS.
    return 0x0C | (keys >= LICENCE_KEY_SLOTS ? 0x01 : 0x00);
}

} // namespace

uint32_t reportedBoardId(const ControllerModel& m)
{
    // A configured board value takes precedence over the model's own ID.
    const uint32_t board = m.config().info.board.value_or(m.boardId());
    // The two 16-bit halves swap, e.g. 0x12345678 is reported as 0x56781234.
    return board << 16 | board >> 16;
}

BmicReply identifyControllerReply(const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    const size_t mapBytes = m.mapBytes();
    const size_t fixed = registeredSize("IDENTIFY_CONTROLLER");
    // With extended physical addressing, three maps of mapBytes each follow the fixed part, in
    // present, external and non-disk order.
    BmicReply r("IDENTIFY_CONTROLLER", m.extendedPhysical() ? fixed + 3 * mapBytes : fixed);
    const size_t count = m.logicalDrives().size();
    // With extended logical addressing, the one-byte count is set to 0xFF and the real count
    // appears only in wExtendedLogicalUnitCount.
    r.set("bConfiguredLogicalDrives", m.extendedLogical() ? 0xFF : count);
    r.set("wExtendedLogicalUnitCount", count);
    // The low 16 bits of the board ID sit under a fixed upper half; the local NVRAM reply builds
    // its signature the same way.
    r.set("dwConfigurationSignature", 0x51560000u | (m.boardId() & 0xFFFF));
    r.setText("sRAMFirmwareRev", firmwareField(m));
    r.setText("sROMFirmwareRev", firmwareField(m));
    r.set("dwBoardID", reportedBoardId(m));
    const std::vector<uint8_t> present = m.presentMap(), external = m.externalMap(), nonDisk = m.nonDiskMap();
    r.set("dwDrivePresentMap", mapWord(present));
    r.set("dwExternalDriveMap", mapWord(external));
    r.set("dwNonDiskMap", mapWord(nonDisk));
    r.setBytes("pbBigDrivePresentMap", map16(present));
    r.setBytes("pbBigExternalDriveMap", map16(external));
    r.setBytes("pbBigNonDiskMap", map16(nonDisk));
    // Extended maps, mirror-pair information and the newer identify fields.
    r.set("bMoreControllerFlags", (m.extendedPhysical() ? 0x40 : 0) | 0x20 | 0x10);
    r.set("wTotalAvailableMemorySize", c.cache.mb);
    r.set("wDaughterboardSizeInMB", c.cache.mb);
    // A battery is counted only when there is cache memory and its state is not "absent".
    r.set("bCacheBatteryCount", c.cache.mb != 0 && c.cache.battery != "absent" ? 1 : 0);
    r.set("bPercentWriteCache", c.cache.mb != 0 ? 50 : 0);
    r.set("wMaximumLogicalDevicesSupported", c.limits.maxLogical);
    r.set("wMaximumPhysicalDevicesSupported", c.limits.maxPhysical);
    // Capped at 128 drives per logical unit.
    r.set("wMaximumPhysicalDrivesPerLogicalUnit", c.limits.maxPhysical < 128 ? c.limits.maxPhysical : 128);
    r.set("bEnclosureCount", c.enclosures.size());
    // Counts only the enclosures that have an expander.
    unsigned expanders = 0;
    for (const Model::Enclosure& e : c.enclosures)
        expanders += e.expander ? 1 : 0;
    r.set("bExpanderCount", expanders);
    if (m.extendedPhysical()) {
        r.set("wOffsetToExtendedDrivePresentMap", fixed);
        r.set("wOffsetToExtendedExternalDriveMap", fixed + mapBytes);
        r.set("wOffsetToExtendedNonDiskMap", fixed + 2 * mapBytes);
        // The full maps are written at the offsets just recorded.
        r.setAt(fixed, present).setAt(fixed + mapBytes, external).setAt(fixed + 2 * mapBytes, nonDisk);
    }
    r.set("bLicenseKeyStatus", licenceKeyStatus(c.licenceKeys.size()));
    r.set("bPCISlot", c.slot);
    r.set("wFirmwareBuildNumber", 1);
    // Set after construction, so the length includes any extended maps.
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.setText("sVendorID", "QVRAID");
    r.setText("sProductID", c.pci ? c.pci->model : std::string());
    describeControllerInfo(r, m);
    return r;
}

void addIdentifyControllerCommand(BmicTable& table)
{
    // Opcode 0x11 builds the reply afresh from the current model on every call.
    table.on(0x11, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, identifyControllerReply(controller.model()).bytes());
    });
}

} // namespace Emu
