/*
 * Answers the statistics command from the drive model's power-on hours and error counters. Traffic
 * counts are fixed multiples of those values, and a counter the drive does not keep is filled with
 * all ones.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

// The commands about one drive's health: its monitoring statistics (0xA0).
namespace Emu {

namespace {

// All bits set marks a 64-bit counter the drive does not keep.
const uint64_t NOT_KEPT = ~0ull;

BmicReply mnpStatisticsReply(const Model::Drive& d)
{
    BmicReply r("SENSE_MNP_STATISTICS");
    const bool solidState = d.media == "SSD";
    r.setText("bSerialNumber", d.serial);
    r.setText("bFirmwareRevision", d.firmware);
    // Minutes of power-on time, clamped to 32 bits: 80,000,000 hours give 4.8e9, above 0xFFFFFFFF,
    // so the field holds 0xFFFFFFFF.
    r.set("dwReferenceTime", d.powerOnHours * 60 > 0xFFFFFFFFull ? 0xFFFFFFFFull : d.powerOnHours * 60);
    // Ten power-on hours give 10,000,030 sectors read and 7,000,010 sectors written.
    r.set("qwSectorsRead", d.powerOnHours * 1000003);
    r.set("qwSectorsWritten", d.powerOnHours * 700001);
    r.set("dwReadErrorsHard", d.errors.media);
    // Both recovered counts scale with hard media errors, so 2 hard errors give 6 retry-recovered
    // and 34 ECC-corrected.
    r.set("dwReadErrorsRetryRecovered", d.errors.media * 3);
    r.set("qwReadErrorsECCCorrected", d.errors.media * 17);
    r.set("dwWriteErrorsHard", 0);
    r.set("dwWriteErrorsRetryRecovered", d.errors.other);
    // A solid-state drive keeps no seek counts.
    r.set("qwSeekCount", solidState ? NOT_KEPT : d.powerOnHours * 3600);
    r.set("qwSeekErrors", solidState ? NOT_KEPT : 0);
    r.set("wDRQTimeOuts", 0);
    r.set("wOtherTimeOuts", d.errors.other);
    // For solid-state media this is the same not-kept marker in 16 bits.
    r.set("wSpinRetries", solidState ? 0xFFFF : 0);
    r.set("wRecoversFailedRead", 0);
    r.set("wRecoversFailedWrite", 0);
    r.set("wFormatErrors", 0);
    r.set("dwNotReadyFailures", 0);
    r.set("dwBusFaults", 0);
    r.set("dwHotPlugCount", 1);
    r.set("wMediaFailures", d.errors.media);
    r.set("wHardwareErrors", 0);
    r.set("wAbortedCommandFailures", 0);
    r.set("wBadTargetCount", 0xFFFF);
    r.set("dwPredictiveFailureErrors", d.errors.predictive);
    return r;
}

} // namespace

void addDriveHealthCommands(BmicTable& table)
{
    table.on(0xA0, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        const PhysicalDevice* p = c.model().device(call.deviceNumber());
        // The write form is declined, so the table does not count it as answered.
        if (call.fields.write)
            return false;
        // An unknown device number, or a device that is not a drive such as a tape or SEP, still
        // counts as answered, with command status 4 and no data.
        if (p == nullptr || p->drive == nullptr)
            reply.commandStatus = 4;
        else
            bmicData(call, reply, mnpStatisticsReply(*p->drive).bytes());
        return true;
    });
}

} // namespace Emu
