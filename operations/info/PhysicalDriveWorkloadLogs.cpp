/*
 * Reads a drive's own wear and health logs and publishes them as the extended-info attributes,
 * choosing by transport. SCSI drives use log pages, ATA drives use logs, and NVMe drives use the
 * health log with a fallback to SCSI-translated log pages. Each reader first learns which pages
 * the drive offers and publishes that list. It then reads the workload or health record only if
 * that record is offered. The decoders turn raw records into WorkloadFigures or NvmeHealth, and
 * the SCSI, ATA and NVMe-log paths pass their figures to the shared wear estimate under their own
 * conditions.
 */
#include "operations/info/PhysicalDriveWorkloadLogs.h"

#include "commands/ATACommands.h"
#include "commands/BigEndian.h"
#include "commands/LogPageCommands.h"
#include "commands/NVMECommand.h"
#include "operations/info/PhysicalDrivePublish.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdio>
#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Outside = Interface::StorageMod::NonVeltraPhysicalDrive;

const int SCSI_TIMEOUT_SECONDS = 15;
const std::uint8_t INFORMATIONAL_EXCEPTIONS = 0x2F;
const std::uint8_t WORKLOAD_PAGE = 0x36;
const std::uint8_t WORKLOAD_LOG = 0xB6;
const std::size_t WORKLOAD_BYTES = 260;
const std::size_t PAGE_BYTES = 512;
const std::size_t TRIP_BYTES = 16;
const std::size_t CYCLES_BYTES = 12;
const std::uint8_t WEAROUT_ASC = 0x5D, WEAROUT_ASCQ = 0x73;
const std::uint16_t ZERO_CELSIUS_KELVIN = 273;

bool listed(const std::uint8_t* map, std::uint8_t page)
{
    // The map is tested at bit page % 8 of byte page / 8, lowest bit first: page 0x36 is bit 6 of
    // byte 6, and 0x2F is bit 7 of byte 5. The map must reach byte page / 8.
    return (map[page / 8] >> (page % 8) & 1) != 0;
}

template <class Command>
bool sendLogSense(Command& command, SCSIDevice& scsi)
{
    // Every log sense in this file bypasses the cache and waits at most 15 seconds.
    command.setBypassCache(true);
    command.setTimeout(SCSI_TIMEOUT_SECONDS);
    return command.execute(scsi);
}

void publishWorkload(Core::AttributeSource& drive, const WorkloadFigures& figures)
{
    publish(drive, Drive::ATTR_NAME_EXINFO_POWER_ON_HOURS, decimal(figures.hours));
    publish(drive, Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION, utilizationText(figures.utilization));
}

// The trip (parameter 0) and the power cycles (parameter 4) of the informational-exceptions
// page. True when the drive reports its wear-out trip.
bool readInformationalExceptions(Core::AttributeSource& drive, SCSIDevice& scsi)
{
    bool trip = false;
    std::uint8_t parameter0[TRIP_BYTES] = {};
    ReadWLLSmartPageParam0 first(parameter0);
    if (sendLogSense(first, scsi)) {
        // The trip is read from the ASC and ASCQ in bytes 8 and 9 of parameter 0. The flag is
        // published only when the read succeeds, and a failed read counts as no trip.
        trip = parameter0[8] == WEAROUT_ASC && parameter0[9] == WEAROUT_ASCQ;
        publishFlag(drive, Drive::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, trip);
    }
    std::uint8_t parameter4[CYCLES_BYTES] = {};
    ReadWLLSmartPageParam4 cycles(parameter4);
    if (sendLogSense(cycles, scsi)) {
        // The power-cycle count is the big-endian 32-bit value at byte 8 of parameter 4.
        publish(drive, Drive::ATTR_NAME_EXINFO_POWER_CYCLES, decimal(ByteOrder::readBigEndian32(parameter4 + 8)));
    }
    return trip;
}

} // namespace

WorkloadFigures decodeWorkloadRecord(const std::uint8_t* record, std::size_t length)
{
    WorkloadFigures figures;
    // A null record or one under 30 bytes yields figures with present false, which callers take to
    // mean nothing was read.
    if (record == nullptr || length < 30)
        return figures;
    figures.present = true;
    figures.hours = ByteOrder::readBigEndian16(record + 18);
    // All three fields are big-endian 16-bit. Utilization is stored in hundredths of a percent, so
    // 0x0FA0 = 4000 gives 40.0.
    figures.utilization = ByteOrder::readBigEndian16(record + 26) / 100.0;
    // Log full is the all-ones value in bytes 28-29; any other value means not full.
    figures.logFull = ByteOrder::readBigEndian16(record + 28) == 0xFFFF;
    return figures;
}

std::string supportedPagesText(const std::uint8_t* map, std::size_t bytes)
{
    std::string text;
    char code[24];
    // Every set bit becomes its two-digit hex page code and a space, so bits 0 and 47 give "00 2f
    // ".
    for (std::size_t c = 0; c < bytes * 8; ++c)
        if ((map[c / 8] >> (c % 8) & 1) != 0) {
            std::snprintf(code, sizeof code, "%02zx ", c);
            text += code;
        }
    return text;
}

std::string logDirectoryText(const std::uint8_t* directory, std::size_t length)
{
    std::string text;
    char code[24];
    // Each of up to 256 directory entries is two bytes. A log counts as present when either byte
    // is nonzero, and its number is printed in hex. The length bound ends the scan early on a
    // short buffer.
    for (std::size_t n = 0; n < 256 && 2 * n + 1 < length; ++n)
        if ((directory[2 * n] | directory[2 * n + 1]) != 0) {
            std::snprintf(code, sizeof code, "%02zx ", n);
            text += code;
        }
    return text;
}

NvmeHealth decodeNvmeHealth(const std::uint8_t* log, std::size_t length)
{
    NvmeHealth health;
    // A null log or one under 136 bytes is not decoded, and the health values are left as
    // constructed.
    if (log == nullptr || length < 136)
        return health;
    health.criticalWarning = log[0];
    // Temperature is little-endian in kelvin. Power-on hours below are a little-endian 64-bit
    // value at bytes 128-135, assembled by OR into health.powerOnHours.
    health.temperatureKelvin = static_cast<std::uint16_t>(log[1] | log[2] << 8);
    health.percentageUsed = log[5];
    for (unsigned i = 0; i < 8; ++i)
        health.powerOnHours |= static_cast<std::uint64_t>(log[128 + i]) << (8 * i);
    return health;
}

void readScsiLogPages(Core::AttributeSource& drive, SCSIDevice& scsi)
{
    std::uint8_t map[ReadSupportedLogPages::BITMAP_LENGTH] = {};
    ReadSupportedLogPages supported(map);
    if (!sendLogSense(supported, scsi))
        return;
    // The supported list is published before anything else, even when the workload page is
    // missing.
    publishAlways(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST, supportedPagesText(map, sizeof map));
    WorkloadFigures figures;
    // The workload page is read only when the drive lists it; otherwise figures stay not present.
    if (listed(map, WORKLOAD_PAGE)) {
        std::uint8_t record[WORKLOAD_BYTES] = {};
        ReadWLLPage workload(record);
        if (sendLogSense(workload, scsi))
            figures = decodeWorkloadRecord(record, sizeof record);
    }
    if (figures.present) {
        publishWorkload(drive, figures);
        publishFlag(drive, Drive::ATTR_NAME_EXINFO_LOG_FULL, figures.logFull);
    }
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, figures.present);
    // The informational-exceptions page is read only when listed, because of the short-circuit,
    // and a reported trip suppresses the estimate.
    const bool trip = listed(map, INFORMATIONAL_EXCEPTIONS) && readInformationalExceptions(drive, scsi);
    if (figures.present && !trip)
        publishWearEstimate(drive, figures.utilization, figures.hours);
}

void readAtaLogs(Core::AttributeSource& drive, ATADevice& ata)
{
    std::uint8_t page[PAGE_BYTES] = {};
    ATAReadLogExt directory(0x00, 0, 1, page, PAGE_BYTES);
    if (!directory.execute(ata))
        return;
    publishAlways(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST, logDirectoryText(page, sizeof page));
    // The directory holds two bytes per log at 2 × address, so the workload log's entry is bytes
    // 364 and 365; zero means the drive has no such log.
    if ((page[2 * WORKLOAD_LOG] | page[2 * WORKLOAD_LOG + 1]) == 0) {
        publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, false);
        return;
    }
    // The same buffer is reused for the workload log and is cleared first so no directory bytes
    // remain in it.
    std::memset(page, 0, sizeof page);
    ATAReadLogExt workload(WORKLOAD_LOG, 0, 1, page, PAGE_BYTES);
    if (!workload.execute(ata)) {
        publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, false);
        return;
    }
    // The 512-byte page is always long enough for decodeWorkloadRecord, so figures here are always
    // present. No trip check is made on this path.
    const WorkloadFigures figures = decodeWorkloadRecord(page, sizeof page);
    publishWorkload(drive, figures);
    if (figures.utilization > 0 && figures.hours != 0)
        publishWearEstimate(drive, figures.utilization, figures.hours);
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_LOG_FULL, figures.logFull);
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, true);
}

void publishNvmeHealth(Core::AttributeSource& drive, const NvmeHealth& health)
{
    const std::uint8_t warning = health.criticalWarning;
    publish(drive, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_NVME);
    // Any of the low four warning bits makes the status predictive failure; bit 4 only raises its
    // own flag below.
    publish(drive, Outside::ATTR_NAME_STATUS,
            (warning & 0x0F) != 0 ? Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE : Drive::ATTR_VALUE_STATUS_OK);
    const char* const warnings[] = {Outside::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD,
                                    Outside::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD,
                                    Outside::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED,
                                    Outside::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE,
                                    Outside::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED};
    // Bits 0 to 4 each publish the flag at the same index of warnings, whether the bit is set or
    // clear.
    for (unsigned bit = 0; bit < 5; ++bit)
        publishFlag(drive, warnings[bit], (warning >> bit & 1) != 0);
    // A reading at or below 0 °C is no drive's temperature; its difference would wrap.
    if (health.temperatureKelvin > ZERO_CELSIUS_KELVIN)
        publish(drive, Drive::ATTR_NAME_CURRENT_TEMPERATURE,
                static_cast<unsigned short>(health.temperatureKelvin - ZERO_CELSIUS_KELVIN));
    publish(drive, Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION, decimal(health.percentageUsed));
    publish(drive, Drive::ATTR_NAME_EXINFO_POWER_ON_HOURS, decimal(health.powerOnHours));
    // A trip needs the reliability bit (0x04) and at least 100 percent used; publishWearEstimate
    // clamps values above 100. With 10 percent used over 2400 hours the rate is 0.1 percent a day,
    // so the estimate is 90 / 0.1 = 900 days.
    const bool trip = (warning & 0x04) != 0 && health.percentageUsed >= 100;
    if (!trip)
        publishWearEstimate(drive, health.percentageUsed, static_cast<double>(health.powerOnHours));
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, trip);
}

void readNvmeHealthLog(Core::AttributeSource& drive, NVMEDevice& nvme, SCSIDevice& scsi)
{
    NVMEGetLogPage log;
    // The supported flag reflects only whether the NVMe log read succeeded, and it stays false on
    // the fallback path below.
    const bool read = log.execute(nvme);
    publishFlag(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED, read);
    if (read) {
        publishNvmeHealth(drive, decodeNvmeHealth(log.getLogData(), NVMEGetLogPage::DATA_LENGTH));
        return;
    }
    // When the NVMe log cannot be read, the fallback reads the SCSI-translated supported-pages map
    // and then only the temperature from parameter 0.
    std::uint8_t map[ReadNVMESupportedLogPages::BITMAP_LENGTH] = {};
    ReadNVMESupportedLogPages supported(map);
    if (!sendLogSense(supported, scsi))
        return;
    publishAlways(drive, Drive::ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST, supportedPagesText(map, sizeof map));
    if (!listed(map, INFORMATIONAL_EXCEPTIONS))
        return;
    std::uint8_t parameter0[TRIP_BYTES] = {};
    ReadWLLSmartPageParam0 temperature(parameter0);
    // Byte 10 is published only when it lies between 1 and 254; 0 and 255 are not published.
    if (sendLogSense(temperature, scsi) && parameter0[10] >= 1 && parameter0[10] <= 254)
        publish(drive, Drive::ATTR_NAME_CURRENT_TEMPERATURE, static_cast<unsigned char>(parameter0[10]));
}

} // namespace Operations
