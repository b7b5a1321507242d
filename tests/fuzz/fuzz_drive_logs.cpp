// The drive replies that the physical-drive readers decode themselves: the reserved-information
// area, workload log records, log directories and supported-page maps, the NVMe health log and
// identify data, the controller's erase state and monitoring counters, unit serial number and
// identification pages. A selector byte picks the reply; each decoder reads only the bytes given.

#include "FuzzInput.h"

#include "commands/Designators.h"
#include "core/AttributeSource.h"
#include "operations/info/DriveRISReader.h"
#include "operations/info/PhysicalDriveIdentification.h"
#include "operations/info/PhysicalDriveMNPStatistics.h"
#include "operations/info/PhysicalDriveSanitize.h"
#include "operations/info/PhysicalDriveWorkloadLogs.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::FuzzInput input(data, size);
    const std::uint8_t selector = input.byte();
    const std::uint8_t low = input.byte(), high = input.byte();
    const std::vector<std::uint8_t> reply = input.rest();
    Core::AttributeSource drive;
    switch (selector % 7) {
    case 0: {
        const Operations::RISArea area(reply.data(), reply.size());
        if (area.headerValid()) {
            area.creatingControllerSerialNumber();
            area.creatingControllerDriveBox();
            area.creatingControllerDriveBay();
        }
        break;
    }
    case 1:
        Operations::decodeWorkloadRecord(reply.data(), reply.size());
        break;
    case 2:
        Operations::logDirectoryText(reply.data(), reply.size());
        Operations::supportedPagesText(reply.data(), reply.size());
        break;
    case 3:
        Operations::publishNvmeHealth(drive, Operations::decodeNvmeHealth(reply.data(), reply.size()));
        Operations::decodeNvmeIdentity(reply.data(), reply.size());
        break;
    case 4: {
        std::uint16_t word = 0;
        Operations::EraseProgress progress;
        if (Operations::eraseStateWord(reply.data(), reply.size(), static_cast<std::uint16_t>(low | high << 8), word))
            Operations::decodeEraseState(word, progress);
        break;
    }
    case 5: {
        _SENSE_MNP_STATISTICS statistics = {};
        // An empty reply has no data pointer to copy from.
        if (!reply.empty())
            std::memcpy(&statistics, reply.data(), reply.size() < sizeof statistics ? reply.size() : sizeof statistics);
        Operations::publishMNPCounters(drive, statistics);
        Operations::decodeAtaIdentity(reply.data(), reply.size());
        break;
    }
    default: {
        Operations::unitSerialNumber(reply.data(), reply.size());
        Common::list<DesignationDescriptor> descriptors;
        decodeDesignators(reply.data(), static_cast<std::uint32_t>(reply.size()), 8, descriptors);
        Operations::worldWideIdentifier(descriptors);
        break;
    }
    }
    return 0;
}
