/*
 * Reads workload figures from a SAS or SATA drive's own logs and sets them as attributes on the
 * drive. readWorkload chooses the path from the drive's interface attribute. The SCSI path uses
 * log sense pages and the ATA path uses READ LOG EXT through the log directory. Both fill a
 * WorkloadLogFigures, fall back to a rating chosen by model when the log gives 0, and hand the
 * figures to publishWorkloadFigures. A failed read anywhere just returns, and the operation still
 * reports success.
 */
#include "operations/diagnostics/ReadPhysicalDriveExtInfo.h"

#include "commands/ATACommands.h"
#include "commands/LogPageCommands.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/NonVeltraPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdio>
#include <cstring>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Workload = Interface::DiagnosticMod::PhysicalDrive;

const std::uint8_t LOG_DIRECTORY = 0x00;
const std::uint8_t DEVICE_STATISTICS_LOG = 0x04;
const std::uint8_t GENERAL_STATISTICS_PAGE = 1;
const std::uint8_t WORKLOAD_LOG = 0xB6;
const std::uint8_t WORKLOAD_PAGE = 0x36;
const std::size_t ATA_PAGE_BYTES = 512;
const std::size_t SCSI_PAGE_BYTES = 260;
const int SCSI_TIMEOUT_SECONDS = 15;
// Drives of the house's own firmware keep the logs even when their directory does not say so.
const char* const VENDOR_MARK = "QV";

struct ModelRating {
    const char* modelText;
    std::uint32_t tbPerYear;
};
// Entries are checked in order and the first one whose text occurs anywhere in the model wins.
const ModelRating MODEL_RATINGS[] = {{"ST3000NC002", 180}, {"ST3000DM001", 55}};

// Most significant byte first: bytes 0x01 0x02 give 0x0102 = 258.
std::uint64_t bigEndian(const std::uint8_t* at, unsigned bytes)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

// Least significant byte first: the same bytes 0x01 0x02 give 0x0201 = 513.
std::uint64_t littleEndian(const std::uint8_t* at, unsigned bytes)
{
    std::uint64_t value = 0;
    for (unsigned i = bytes; i > 0; --i)
        value = value << 8 | at[i - 1];
    return value;
}

template <typename T> T hostOrder(const std::uint8_t* at)
{
    // memcpy takes the value as it lies in memory, with no byte swap and no alignment need.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool isInterface(const Core::Device& drive, const char* value)
{
    return drive.HasAttributeValue(Drive::ATTR_NAME_INTERFACE, value);
}

bool hasVendorMark(const Core::Device& drive)
{
    // The firmware revision must begin with the two-character mark; a revision shorter than that
    // does not match.
    return drive.HasAttribute(Drive::ATTR_NAME_FIRMWARE_REVISION) &&
        drive.GetAttributeString(Drive::ATTR_NAME_FIRMWARE_REVISION).compare(0, 2, VENDOR_MARK) == 0;
}

void set(Core::AttributeSource& drive, const char* name, const std::string& value)
{
    drive.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

bool listsLog(const std::uint8_t* directory, std::uint8_t log)
{
    // The directory holds a two-byte little-endian entry per log at byte 2 × log, and a nonzero
    // entry counts as listed. For log 0xB6 that is bytes 364 and 365.
    return littleEndian(directory + 2 * log, 2) != 0;
}

void readAtaWorkload(Core::Device& drive, ATADevice& ata)
{
    std::uint8_t directory[ATA_PAGE_BYTES] = {};
    ATAReadLogExt readDirectory(LOG_DIRECTORY, 0, 1, directory, ATA_PAGE_BYTES);
    const bool marked = hasVendorMark(drive);
    // A failed directory read ends the call for unmarked drives. Marked drives go on with a zeroed
    // directory, which lists no log, so they reach the device statistics branch.
    if (!readDirectory.execute(ata)) {
        if (!marked)
            return;
        std::memset(directory, 0, sizeof directory);
    }
    std::uint8_t page[ATA_PAGE_BYTES] = {};
    WorkloadLogFigures figures;
    // The workload log is preferred over device statistics. If the chosen log fails to read or
    // decode, nothing is published.
    if (listsLog(directory, WORKLOAD_LOG)) {
        ATAReadLogExt workload(WORKLOAD_LOG, 0, 1, page, ATA_PAGE_BYTES);
        if (!workload.execute(ata) || !decodeWorkloadLog(page, sizeof page, figures))
            return;
    } else if (listsLog(directory, DEVICE_STATISTICS_LOG) || marked) {
        ATAReadLogExt statistics(DEVICE_STATISTICS_LOG, GENERAL_STATISTICS_PAGE, 1, page, ATA_PAGE_BYTES);
        if (!statistics.execute(ata) || !decodeDeviceStatistics(page, sizeof page, figures))
            return;
    } else {
        return;
    }
    if (figures.ratedTbPerYear == 0)
        figures.ratedTbPerYear = ratedWorkloadOfModel(drive);
    publishWorkloadFigures(drive, figures);
}

template <class Command> bool sendLogSense(Command& command, SCSIDevice& scsi)
{
    command.setBypassCache(true);
    command.setTimeout(SCSI_TIMEOUT_SECONDS);
    return command.execute(scsi);
}

void readScsiWorkload(Core::Device& drive, SCSIDevice& scsi)
{
    std::uint8_t supported[ReadSupportedLogPages::BITMAP_LENGTH] = {};
    ReadSupportedLogPages readSupported(supported);
    if (!sendLogSense(readSupported, scsi))
        return;
    // Bit WORKLOAD_PAGE % 8 of byte WORKLOAD_PAGE / 8 flags the page; for 0x36 that is bit 6 of
    // byte 6. Marked drives are read even when the bit is clear.
    if ((supported[WORKLOAD_PAGE / 8] >> (WORKLOAD_PAGE % 8) & 1) == 0 && !hasVendorMark(drive))
        return;
    std::uint8_t page[SCSI_PAGE_BYTES] = {};
    ReadWLLPage workload(page);
    if (!sendLogSense(workload, scsi))
        return;
    // The command turned the rating and the two counts to host order; the rest is as sent.
    WorkloadLogFigures figures;
    // The decode supplies power-on hours and utilization. The three lines after it replace the
    // big-endian values it read with host-order values.
    decodeWorkloadLog(page, sizeof page, figures);
    figures.ratedTbPerYear = hostOrder<std::uint16_t>(page + 21);
    figures.blocksRead = hostOrder<std::uint64_t>(page + 36);
    figures.blocksWritten = hostOrder<std::uint64_t>(page + 44);
    if (figures.ratedTbPerYear == 0)
        figures.ratedTbPerYear = ratedWorkloadOfModel(drive);
    publishWorkloadFigures(drive, figures);
}

Core::OperationReturn readWorkload(Core::Device& drive, SCSIDevice& scsi, ATADevice& ata)
{
    // Only the four listed interfaces are read. Any other drive is left untouched, but success is
    // still returned.
    if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SAS) || isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SAS_SSD))
        readScsiWorkload(drive, scsi);
    else if (isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SATA) ||
             isInterface(drive, Drive::ATTR_VALUE_INTERFACE_SATA_SSD))
        readAtaWorkload(drive, ata);
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace

bool decodeWorkloadLog(const std::uint8_t* record, std::size_t length, WorkloadLogFigures& figures)
{
    // 52 bytes reach the end of the last field, the eight-byte count at 44.
    if (record == nullptr || length < 52)
        return false;
    figures.powerOnHours = static_cast<std::uint32_t>(bigEndian(record + 18, 2));
    figures.hasUtilization = true;
    figures.enduranceUsedHundredths = static_cast<std::uint32_t>(bigEndian(record + 26, 2));
    figures.ratedTbPerYear = static_cast<std::uint32_t>(bigEndian(record + 21, 2));
    figures.blocksRead = bigEndian(record + 36, 8);
    figures.blocksWritten = bigEndian(record + 44, 8);
    return true;
}

bool decodeDeviceStatistics(const std::uint8_t* page, std::size_t length, WorkloadLogFigures& figures)
{
    if (page == nullptr || length < 48)
        return false;
    // hasUtilization is false and the rating is 0, so the caller falls back to the rating by model
    // and no utilization is published.
    figures.powerOnHours = static_cast<std::uint32_t>(littleEndian(page + 16, 4));
    figures.blocksWritten = littleEndian(page + 24, 6);
    figures.blocksRead = littleEndian(page + 40, 6);
    figures.hasUtilization = false;
    figures.ratedTbPerYear = 0;
    return true;
}

std::uint32_t ratedWorkloadOfModel(const Core::AttributeSource& drive)
{
    // Returns 0 when the drive has no model attribute or no table text matches.
    if (!drive.HasAttribute(Drive::ATTR_NAME_DRIVE_MODEL))
        return 0;
    const std::string model = drive.GetAttributeString(Drive::ATTR_NAME_DRIVE_MODEL);
    for (const ModelRating& rating : MODEL_RATINGS)
        if (model.find(rating.modelText) != std::string::npos)
            return rating.tbPerYear;
    return 0;
}

void publishWorkloadFigures(Core::AttributeSource& drive, const WorkloadLogFigures& figures)
{
    set(drive, Workload::ATTR_NAME_WLL_POWER_ON_HOURS, std::to_string(figures.powerOnHours));
    if (figures.hasUtilization) {
        char text[64];
        // The endurance is given in hundredths, so 1234 is printed as "12.340000".
        std::snprintf(text, sizeof text, "%f", figures.enduranceUsedHundredths / 100.0);
        set(drive, Workload::ATTR_NAME_WLL_SSD_UTILIZATION, text);
    }
    set(drive, Workload::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR, std::to_string(figures.ratedTbPerYear));
    set(drive, Workload::ATTR_NAME_WLL_TOTAL_LBA_READ, std::to_string(figures.blocksRead));
    set(drive, Workload::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN, std::to_string(figures.blocksWritten));
}

ReadPhysicalDriveExtInfo::ReadPhysicalDriveExtInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::PhysicalDrive& drive)
{
    // The same drive is passed in both its SCSI and its ATA form; readWorkload uses only the one
    // its interface calls for.
    return readWorkload(drive, static_cast<SCSIDevice&>(drive), static_cast<ATADevice&>(drive));
}

Core::OperationReturn ReadPhysicalDriveExtInfo::visit(Schema::NonVeltraPhysicalDrive& drive)
{
    return readWorkload(drive, static_cast<SCSIDevice&>(drive), static_cast<ATADevice&>(drive));
}

std::string ReadPhysicalDriveExtInfo::pNameImpl() const
{
    return Workload::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO;
}

int ReadPhysicalDriveExtInfo::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
