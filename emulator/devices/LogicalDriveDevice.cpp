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
    onVpdPage(0x80, [this] { return Scsi::unitSerialNumberPage(Scsi::DISK, serial()); });
    onVpdPage(0x83, [this] {
        const auto& id = info().ld->uniqueId;
        return Scsi::deviceIdentificationPage(Scsi::DISK, {Scsi::naa16Designator(std::vector<uint8_t>(id.begin(), id.end()))});
    });
    onCommand(0x25, [this](const ScsiRequest& r, ScsiReply& a) {
        Answer::data(r, a, Scsi::readCapacity10(info().blocks, 512));
        return true;
    });
    onCommand(0x9E, [this](const ScsiRequest& r, ScsiReply& a) {
        if (r.cdb.size() < 16 || (r.cdb[1] & 0x1F) != 0x10)
            return false;
        Answer::data(r, a, Scsi::readCapacity16(info().blocks, 512, 512));
        return true;
    });
    onCommand(0x5A, [this](const ScsiRequest& r, ScsiReply& a) { return modeSense(r, a); });
    onCommand(0x28, [this](const ScsiRequest& r, ScsiReply& a) {
        return r.cdb.size() >= 10 &&
               read(r, a, Bytes::getBe(r.cdb, 2, 4), static_cast<uint32_t>(Bytes::getBe(r.cdb, 7, 2)));
    });
    onCommand(0x88, [this](const ScsiRequest& r, ScsiReply& a) {
        return r.cdb.size() >= 16 &&
               read(r, a, Bytes::getBe(r.cdb, 2, 8), static_cast<uint32_t>(Bytes::getBe(r.cdb, 10, 4)));
    });
}

std::string LogicalDriveDevice::serial() const
{
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%04X", m_number);
    return m_controller.config().serial + suffix;
}

bool LogicalDriveDevice::mounted() const
{
    const auto& os = info().ld->os;
    if (!os)
        return false;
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

bool LogicalDriveDevice::modeSense(const ScsiRequest& request, ScsiReply& reply) const
{
    if (request.cdb.size() < 10)
        return false;
    const uint8_t page = request.cdb[2] & 0x3F;
    const DiskGeometry g = diskGeometry(info().blocks);
    std::vector<std::vector<uint8_t>> pages;
    if (page == 0x03 || page == 0x3F)
        pages.push_back(Scsi::formatDevicePage(g.sectors, 512));
    if (page == 0x04 || page == 0x3F)
        pages.push_back(Scsi::rigidGeometryPage(g.cylinders, g.heads, 0));
    if (page == 0x08 || page == 0x3F)
        pages.push_back(Scsi::cachingPage(m_controller.config().cache.mb != 0, true));
    if (pages.empty()) {
        Answer::invalidField(reply);
        return true;
    }
    const Scsi::BlockDescriptor descriptor{info().blocks, 512};
    Answer::data(request, reply, Scsi::modeSense10(pages, (request.cdb[1] & 0x08) != 0 ? nullptr : &descriptor));
    return true;
}

bool LogicalDriveDevice::read(const ScsiRequest& request, ScsiReply& reply, uint64_t lba, uint32_t blocks) const
{
    if (lba > info().blocks || blocks > info().blocks - lba) {
        Answer::lbaOutOfRange(reply);
        return true;
    }
    reply.status = 0;
    reply.data.assign(std::min<uint64_t>(static_cast<uint64_t>(blocks) * 512, request.dataInLength), 0);
    return true;
}

bool LogicalDriveDevice::control(const ControlRequest& request, ControlReply& reply)
{
    if (request.name == "GETLUNINFO") {
        std::vector<uint8_t> record(12, 0);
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
