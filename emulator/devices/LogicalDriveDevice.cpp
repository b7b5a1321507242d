/*
 * Emulates the SCSI device a controller presents for one of its logical drives. The constructor
 * registers callbacks for identity pages, capacity, mode sense (0x5A) and reads, and each callback
 * reads the drive's info at call time. Reads return zero-filled data after a range check. control
 * answers two named requests, a LUN-info record and a geometry record, and returns false for any
 * other name.
 */
#include "emulator/devices/LogicalDriveDevice.h"

#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"

#include <algorithm>
#include <cstdio>

namespace Emu {

LogicalDriveDevice::LogicalDriveDevice(const ControllerModel& controller, unsigned number)
    : m_controller(controller), m_number(number)
{
    // The unit serial extends the controller serial; the page-83 designator is built from the
    // logical drive's unique ID.
    onIdentityPages([this] { return serial(); },
                    [this] {
                        const auto& id = info().ld->uniqueId;
                        return std::vector<Scsi::Designator>{Scsi::naa16Designator(std::vector<uint8_t>(id.begin(), id.end()))};
                    });
    onCapacity([this] { return Capacity{info().blocks, 512, 512}; });
    onCommand(0x5A, [this](const ScsiRequest& r, ScsiReply& a) {
        // The last mode-sense value depends only on whether the controller has cache memory.
        return answerDiskModeSense(r, a, {info().blocks, 512, 0, m_controller.config().cache.mb != 0});
    });
    onReads([this](const ScsiRequest& r, ScsiReply& a, uint64_t lba, uint32_t blocks) { return read(r, a, lba, blocks); });
}

std::string LogicalDriveDevice::serial() const
{
    char suffix[8];
    // The drive number as four uppercase hex digits, e.g. drive 10 gives the suffix "000A".
    std::snprintf(suffix, sizeof suffix, "%04X", m_number);
    return m_controller.config().serial + suffix;
}

bool LogicalDriveDevice::mounted() const
{
    const auto& os = info().ld->os;
    if (!os)
        return false;
    // Mounted when the OS entry itself or any of its partitions has a mount point.
    bool any = !os->mount.empty();
    for (const Model::Partition& p : os->partitions)
        any = any || !p.mount.empty();
    return any;
}

Scsi::Identity LogicalDriveDevice::identity() const
{
    Scsi::Identity id;
    id.vendor = "QVRAID";
    id.product = "LOGICAL VOLUME";
    id.revision = m_controller.config().firmware;
    return id;
}

bool LogicalDriveDevice::read(const ScsiRequest& request, ScsiReply& reply, uint64_t lba, uint32_t blocks) const
{
    // Checking lba first and then blocks against the blocks remaining avoids overflowing lba +
    // blocks; a read that ends exactly at the last block passes.
    if (lba > info().blocks || blocks > info().blocks - lba) {
        Answer::lbaOutOfRange(reply);
        return true;
    }
    reply.status = 0;
    // The length is the smaller of the requested blocks times 512 and the host's buffer, and every
    // byte is zero.
    reply.data.assign(std::min<uint64_t>(static_cast<uint64_t>(blocks) * 512, request.dataInLength), 0);
    return true;
}

bool LogicalDriveDevice::control(const ControlRequest& request, ControlReply& reply)
{
    if (request.name == "GETLUNINFO") {
        std::vector<uint8_t> record(12, 0);
        // Three little-endian 32-bit words: 0x40000000 with the drive number, then 2 when mounted
        // or 1 otherwise, then the partition count.
        Bytes::putLe(record, 0, 0x40000000u | m_number, 4);
        Bytes::putLe(record, 4, mounted() ? 2 : 1, 4);
        Bytes::putLe(record, 8, info().ld->os ? info().ld->os->partitions.size() : 0, 4);
        reply.output = record;
        return true;
    }
    if (request.name == "HDIO_GETGEO") {
        reply.output = geometryRecord(info().blocks);
        return true;
    }
    return false;
}

} // namespace Emu
