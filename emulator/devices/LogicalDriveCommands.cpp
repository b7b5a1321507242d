/*
 * Builds and registers the logical-drive BMIC replies: identify (0x10), status (0x12),
 * configuration (0x50), configuration before expansion (0x55) and mirror pairs (0x5D). Each reply
 * starts at its registered fixed size and grows by extended maps or per-device words when the
 * model uses extended physical addressing. For a drive number with no logical drive, a reply keeps
 * only the size and limit fields already set, and the status reply reports NOT_CONFIGURED.
 * raidCodes turns the RAID level text into the fault-tolerance fields used by the configuration,
 * identify and mirror-pair replies.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/LogicalDriveLayout.h"

namespace Emu {

namespace {

const uint8_t NOT_CONFIGURED = 2;

// The RAID level as the configuration writes it: fault-tolerance code, data distribution mode,
// drives given to fault tolerance, parity groups.
struct RaidCodes {
    // The defaults (no fault tolerance, distribution 2, no parity groups) are what raidCodes
    // returns for any level it does not list.
    uint16_t faultTolerance = 0;
    uint8_t distribution = 2;
    uint16_t drivesForFaultTolerance = 0;
    uint8_t parityGroups = 0;
};

RaidCodes raidCodes(const std::string& raid, size_t drives)
{
    const uint16_t n = static_cast<uint16_t>(drives);
    if (raid == "1")
        return {2, 2, 1, 0};
    // RAID 10 gives half its drives to mirroring, e.g. 8 drives give 4.
    if (raid == "10")
        return {2, 2, static_cast<uint16_t>(n / 2), 0};
    if (raid == "4")
        return {1, 2, 1, 0};
    if (raid == "5")
        return {3, 2, 1, 0};
    // RAID 50 and 60 use distribution mode 7 with two parity groups, counting the parity drives of
    // both groups.
    if (raid == "50")
        return {3, 7, 2, 2};
    if (raid == "6")
        return {5, 2, 2, 0};
    if (raid == "60")
        return {5, 7, 4, 2};
    if (raid == "1adm")
        return {6, 2, 2, 0};
    // Two of every three drives go to fault tolerance, e.g. 9 drives give 9 / 3 * 2 = 6; with
    // integer division a trailing partial set adds nothing.
    if (raid == "10adm")
        return {6, 2, static_cast<uint16_t>(n / 3 * 2), 0};
    return {};
}

uint8_t unitStatus(const std::string& status)
{
    // "rebuilding" and "recovering" share code 5, and text not in the table maps to 0, the same as
    // "ok".
    static const struct {
        const char* name;
        uint8_t code;
    } codes[] = {{"ok", 0},          {"failed", 1},    {"interim", 3},  {"ready", 4},   {"rebuilding", 5},
                 {"recovering", 5},  {"wrongDrive", 6}, {"overheating", 8}, {"expanding", 10}, {"unavailable", 11},
                 {"queued", 12},     {"erasing", 15},  {"rpi", 18}};
    for (const auto& c : codes)
        if (status == c.name)
            return c.code;
    return 0;
}

bool rebuilding(const LogicalDriveInfo& ld)
{
    // The states in which the first spare is reported as rebuilding into the drive.
    return ld.ld->status == "rebuilding" || ld.ld->status == "recovering" || ld.ld->status == "interim";
}

// Drive maps of a configuration reply: the 4-byte, 16-byte and (beyond 128 devices) extended
// forms; the extended form goes at `tail`.
void setMap(BmicReply& r, const ControllerModel& m, const std::vector<uint8_t>& map, const char* word, const char* big,
            const char* offsetField, size_t tail)
{
    r.set(word, mapWord(map));
    r.setBytes(big, map16(map));
    // Only with extended physical addressing does the full map also go at tail, with its offset
    // stored in offsetField.
    if (m.extendedPhysical()) {
        r.set(offsetField, tail);
        r.setAt(tail, map);
    }
}

std::vector<unsigned> activeSpares(const LogicalDriveInfo& ld)
{
    // At most the first spare is reported active, and only while the drive is rebuilding,
    // recovering or interim.
    return rebuilding(ld) && !ld.spares.empty() ? std::vector<unsigned>{ld.spares.front()} : std::vector<unsigned>();
}

BmicReply configReply(const ControllerModel& m, unsigned number, bool original)
{
    const size_t fixed = registeredSize("LOGICAL_DRIVE_CONFIG");
    const size_t mapBytes = m.mapBytes();
    // Two extended maps: the drive assignment map at fixed and the spare map right after it.
    BmicReply r("LOGICAL_DRIVE_CONFIG", m.extendedPhysical() ? fixed + 2 * mapBytes : fixed);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.set("wMaximumPhysicalDevicesSupported", m.config().limits.maxPhysical);
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr)
        return r;
    std::vector<unsigned> data = ld->data;
    // For the 0x55 reply the last data drive is left out; a one-drive array is kept whole.
    if (original && data.size() > 1)
        data.pop_back(); // the array before its expansion
    const RaidCodes raid = raidCodes(ld->ld->raid, data.size());
    // The drive number goes in the signature's low bits.
    r.set("dwSignature", 0x4C440000u | number);
    r.set("wPhysicalDrives", data.size());
    r.set("wAssignedDrives", data.size());
    r.set("bConfigModMajorVer", m.config().info.configVersion);
    r.set("wFaultToleranceMode", raid.faultTolerance);
    r.set("bDataDistributionMode", raid.distribution);
    r.set("wDrivesConsumedForFaultTolerance", raid.drivesForFaultTolerance);
    r.set("bNumberOfParityGroups", raid.parityGroups);
    r.set("qwBigBlocksInLogicalDrive", ld->blocks);
    r.set("wBlockSize", 512);
    // The 32-bit count saturates at 0xFFFFFFFF; the full count is in qwBigBlocksInLogicalDrive.
    r.set("dwBlocksOnVolume", ld->blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : ld->blocks);
    // The stripe size in KiB is doubled into 512-byte blocks, e.g. 256 KiB gives 512.
    r.set("wDistribution", ld->ld->stripeKiB * 2);
    // The expanding flag appears only in the current configuration, never in the 0x55 one.
    r.set("bConfigurationFlags", !original && ld->ld->status == "expanding" ? 0x02 : 0x00);
    setMap(r, m, m.driveMap(data), "dwDriveAssignmentMap", "pbBigDriveAssignmentMap",
           "wOffsetToExtendedDriveAssignmentMap", fixed);
    setMap(r, m, m.driveMap(ld->spares), "dwSpareAssignmentMap", "pbBigSpareAssignmentMap",
           "wOffsetToExtendedSpareAssignmentMap", fixed + mapBytes);
    setConfigurationDetails(r, m, number);
    return r;
}

} // namespace

BmicReply logicalDriveConfigReply(const ControllerModel& m, unsigned number)
{
    return configReply(m, number, false);
}

BmicReply logicalDriveStatusReply(const ControllerModel& m, unsigned number, bool restored)
{
    const size_t fixed = registeredSize("LOGICAL_DRIVE_STATUS");
    const size_t mapBytes = m.mapBytes();
    const size_t devices = m.config().limits.maxPhysical;
    // Six maps, the spare-to-replace words and the remap words, each for every device.
    BmicReply r("LOGICAL_DRIVE_STATUS", m.extendedPhysical() ? fixed + 6 * mapBytes + 4 * devices : fixed);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.set("wMaximumPhysicalDevicesSupported", devices);
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr) {
        r.set("bUnitStatus", NOT_CONFIGURED);
        return r;
    }
    // A restored drive reports status 0 and no failed members, whatever the model holds.
    r.set("bUnitStatus", restored ? 0 : unitStatus(ld->ld->status));
    const std::vector<unsigned> failed = restored ? std::vector<unsigned>() : failedMembers(m, *ld);
    const std::vector<unsigned> active = activeSpares(*ld);
    // Bit 0 when the drive has any spare; bits 1 and 4 while a spare is active.
    r.set("bSpareStatus", (ld->spares.empty() ? 0 : 0x01) | (active.empty() ? 0 : 0x02 | 0x10));
    if (!active.empty())
        r.set("bDriveRebuilding", active.front() & 0xFF);
    // Extended data follows the fixed part in this order: failure, active-spare, replacement,
    // replaced-marked-OK, redundant-path-failure and offline maps, then 2 bytes per device of
    // spare-to-replace words, then the remap words, matching the size given above.
    size_t tail = fixed;
    setMap(r, m, m.driveMap(failed), "dwDriveFailureMap", "pbBigDriveFailureMap", "wOffsetToExtendedDriveFailureMap", tail);
    setMap(r, m, m.driveMap(active), "dwActiveSpareMap", "pbBigActiveSpareMap", "wOffsetToExtendedActiveSpareMap",
           tail += mapBytes);
    if (m.extendedPhysical()) {
        r.set("wOffsetToExtendedReplacementDriveMap", tail += mapBytes);
        r.set("wOffsetToExtendedReplacedMarkedOKMap", tail += mapBytes);
        r.set("wOffsetToExtendedRedundantPathFailureMap", tail += mapBytes);
        r.set("wOffsetToExtendedDriveOfflineMap", tail += mapBytes);
        r.set("wOffsetToExtendedSpareToReplaceMap", tail += mapBytes);
        r.set("wOffsetToExtendedRemapCount", tail + 2 * devices);
    }
    setSpareReplacements(r, m, *ld, active, failed);
    setStatusDetails(r, m, number);
    return r;
}

BmicReply identifyLogicalDriveReply(const ControllerModel& m, unsigned number)
{
    BmicReply r("IDENTIFY_LOGICAL_DRIVE");
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr)
        return r;
    r.set("wBlockSize", 512);
    r.set("dwBlocksOnVolume", ld->blocks > 0xFFFFFFFFull ? 0xFFFFFFFFull : ld->blocks);
    r.set("bFaultToleranceMode", raidCodes(ld->ld->raid, ld->data.size()).faultTolerance);
    // The drive number goes in the identifier's low bits.
    r.set("dwVolumeIdentifier", 0x564F0000u | number);
    r.setText("sVolumeLabel", ld->ld->label, '\0');
    r.set("qwBigBlocksInLogicalDrive", ld->blocks);
    // The unique ID bytes are the same ones the logical drive device uses for its page-83 NAA
    // designator.
    r.setBytes("bPage83Identifier", std::vector<uint8_t>(ld->ld->uniqueId.begin(), ld->ld->uniqueId.end()));
    return r;
}

BmicReply mirrorPairReply(const ControllerModel& m, unsigned number)
{
    const size_t fixed = registeredSize("MIRROR_DRIVE_PAIR_INFO");
    const size_t devices = m.config().limits.maxPhysical;
    // The extended copy of the pairing table takes two bytes per device.
    BmicReply r("MIRROR_DRIVE_PAIR_INFO", m.extendedPhysical() ? fixed + 2 * devices : fixed);
    r.set("dwTotalStructureLength", r.size());
    r.set("dwFixedStructureLength", fixed);
    r.set("wMaximumPhysicalDrivesPerLogicalUnit", devices < 128 ? devices : 128);
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr)
        return r;
    const std::vector<unsigned>& data = ld->data;
    const size_t n = data.size();
    const bool mirrored = ld->ld->raid == "1" || ld->ld->raid == "10";
    const bool threeWay = ld->ld->raid == "1adm" || ld->ld->raid == "10adm";
    const size_t groups = raidCodes(ld->ld->raid, n).parityGroups;
    // Room for at least 256 little-endian two-byte entries, indexed by physical drive number;
    // unlisted drives stay 0.
    std::vector<uint8_t> table(2 * (devices > 256 ? devices : 256), 0);
    for (size_t i = 0; i < n; ++i) {
        uint16_t entry = 0;
        if (mirrored && n > 1)
            entry = static_cast<uint16_t>(data[(i + n / 2) % n]); // drive i mirrors drive i + n/2
        else if (threeWay)
            entry = static_cast<uint16_t>(i / 3); // drives 3k, 3k+1, 3k+2 form mirror set k
        else if (groups != 0)
            entry = static_cast<uint16_t>(i / ((n + groups - 1) / groups));
        // Entries for drive numbers beyond the table are skipped.
        if (2 * data[i] + 1 < table.size()) {
            table[2 * data[i]] = static_cast<uint8_t>(entry);
            table[2 * data[i] + 1] = static_cast<uint8_t>(entry >> 8);
        }
    }
    r.setBytes("pwPairedDrive", table);
    if (m.extendedPhysical()) {
        r.set("wOffsetToExtendedPairedDrive", fixed);
        // The same table is written again at the extended offset.
        r.setAt(fixed, table);
    }
    return r;
}

void addLogicalDriveCommands(BmicTable& table)
{
    table.on(0x10, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, identifyLogicalDriveReply(c.model(), call.logicalDrive()).bytes());
    });
    table.on(0x12, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const unsigned n = call.logicalDrive();
        // The restored state is read from the volumes on each call.
        return senseReply(call, reply, logicalDriveStatusReply(c.model(), n, c.volumes().restored(n)).bytes());
    });
    table.on(0x50, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        std::vector<uint8_t> bytes = configReply(c.model(), call.logicalDrive(), false).bytes();
        // Unlike 0x55, the current configuration is handed to the volumes before it is sent.
        c.volumes().configuration(call.logicalDrive(), bytes);
        return senseReply(call, reply, bytes);
    });
    table.on(0x55, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        // 0x55 sends the configuration without its last data drive and without the expanding flag.
        return senseReply(call, reply, configReply(c.model(), call.logicalDrive(), true).bytes());
    });
    table.on(0x5D, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, mirrorPairReply(c.model(), call.logicalDrive()).bytes());
    });
}

} // namespace Emu
