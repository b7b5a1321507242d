#pragma once

#include "core/AttributeSource.h"
#include "operations/info/PhysicalDriveWearEstimate.h"

#include <cstddef>
#include <cstdint>
#include <string>

class SCSIDevice;
class ATADevice;
class NVMEDevice;

// The solid-state endurance a drive reports itself: the workload log of SAS (log page 0x36) and
// SATA drives (log address 0xB6), the SAS informational-exceptions page, and the NVMe health log.
// Readers publish what they read into the drive's attributes; a command that fails leaves out
// what depends on it.
namespace Operations {

// The power-on hours, utilization (percent) and log-full mark of a workload log record (big-
// endian fields at 18, 26 and 28). Absent when the record is shorter than the fields.
struct WorkloadFigures {
    bool present = false;
    std::uint16_t hours = 0;
    double utilization = 0;
    bool logFull = false;
};
WorkloadFigures decodeWorkloadRecord(const std::uint8_t* record, std::size_t length);

// The page codes marked in a supported-page map, ascending, each as two lower-case hex digits
// and a blank.
std::string supportedPagesText(const std::uint8_t* map, std::size_t bytes);
// The log addresses an ATA log directory lists (non-zero 16-bit little-endian words), likewise.
std::string logDirectoryText(const std::uint8_t* directory, std::size_t length);

// The fields of an NVMe SMART / health information log that the reader uses.
struct NvmeHealth {
    std::uint8_t criticalWarning = 0;
    std::uint16_t temperatureKelvin = 0;
    std::uint8_t percentageUsed = 0;
    std::uint64_t powerOnHours = 0;
};
NvmeHealth decodeNvmeHealth(const std::uint8_t* log, std::size_t length);

void readScsiLogPages(Core::AttributeSource& drive, SCSIDevice& scsi);
void readAtaLogs(Core::AttributeSource& drive, ATADevice& ata);
void readNvmeHealthLog(Core::AttributeSource& drive, NVMEDevice& nvme, SCSIDevice& scsi);
// The health log's attributes, once read.
void publishNvmeHealth(Core::AttributeSource& drive, const NvmeHealth& health);

} // namespace Operations
