#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Core {
class AttributeSource;
}

namespace Operations {

// A drive's workload figures as its own logs give them. Fields a log does not carry stay unset.
struct WorkloadLogFigures {
    std::uint32_t powerOnHours = 0;
    bool hasUtilization = false;
    std::uint32_t enduranceUsedHundredths = 0;
    std::uint32_t ratedTbPerYear = 0; // 0: the log gives no rating
    std::uint64_t blocksRead = 0;
    std::uint64_t blocksWritten = 0;
};

// The workload record (ATA log 0xB6 page 0, SCSI log page 0x36) with every field big-endian, as
// the drive sends it. False when the record is too short for its fields.
bool decodeWorkloadLog(const std::uint8_t* record, std::size_t length, WorkloadLogFigures& figures);
// The ATA device statistics, general page (log 0x04 page 1): little-endian, 48-bit counts.
bool decodeDeviceStatistics(const std::uint8_t* page, std::size_t length, WorkloadLogFigures& figures);
// The rating for drives whose logs give none, by a text in the drive's model.
std::uint32_t ratedWorkloadOfModel(const Core::AttributeSource& drive);
// Sets the figures on the drive, the utilization only when the log carried it.
void publishWorkloadFigures(Core::AttributeSource& drive, const WorkloadLogFigures& figures);

// Reads a SAS or SATA drive's workload figures from its logs and sets them on the drive. Always
// succeeds: a log that cannot be read only leaves its figures out.
class ReadPhysicalDriveExtInfo : public Schema::VisitorPhysicalDrive,
                                 public Schema::VisitorNonVeltraPhysicalDrive,
                                 public Core::DeviceOperation {
public:
    QV_OPERATION(ReadPhysicalDriveExtInfo, Schema::PhysicalDrive, Schema::NonVeltraPhysicalDrive);
};

} // namespace Operations
