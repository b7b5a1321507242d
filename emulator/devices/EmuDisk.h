#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"
#include "emulator/replies/AtaIdentify.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Emu {

// A disk: SAS, or SATA behind a translating layer (its INQUIRY names "ATA", it answers ATA
// PASS-THROUGH and has the ATA information page); a hard disk or a solid-state drive. It
// answers identity, vital product data, geometry, capacity and health, and reads from its
// media: blocks a region was written into read back those bytes, all others read as zeros.
class EmuDisk : public ScsiDevice {
public:
    explicit EmuDisk(const Model::Drive& drive);

    Scsi::Identity identity() const override;
    bool control(const ControlRequest& request, ControlReply& reply) override;

    const Model::Drive& drive() const { return m_drive; }
    // The firmware a download activated, from now on in every answer.
    void setFirmware(const std::string& version) { m_drive.firmware = version; }
    bool sata() const { return m_drive.interface == "SATA"; }
    bool solidState() const { return m_drive.media == "SSD"; }
    // The blocks a drive has moved: a figure of its hours, reads twice its writes.
    uint64_t blocksWritten() const { return m_drive.powerOnHours * 1000003; }
    uint64_t blocksRead() const { return 2 * blocksWritten(); }
    uint32_t physicalBlockSize() const;
    Ata::Identity ataIdentity() const;

    // Bytes the media holds from a block on (the controller's reserved-information area): those
    // `build` makes when they are first read, which other disks may share, with this disk's own
    // bytes (by their offset in the region) laid over them.
    typedef std::shared_ptr<const std::vector<uint8_t>> SharedBytes;
    void storeRegion(uint64_t lba, std::function<SharedBytes()> build, std::map<uint64_t, uint8_t> own = {});

private:
    void addVpdPages();
    void addCommands();
    bool logSense(const ScsiRequest& request, ScsiReply& reply) const;
    bool read(const ScsiRequest& request, ScsiReply& reply, uint64_t lba, uint32_t blocks) const;
    bool ataPassThrough(const ScsiRequest& request, ScsiReply& reply);
    bool readLogExt(const ScsiRequest& request, ScsiReply& reply) const;
    bool ataSanitize(const ScsiRequest& request, ScsiReply& reply);
    bool requestSense(const ScsiRequest& request, ScsiReply& reply) const;
    bool scsiSanitize(const ScsiRequest& request, ScsiReply& reply);
    bool startSanitize(const ScsiRequest& request, ScsiReply& reply, bool ata);
    bool supportedOperationCodes(const ScsiRequest& request, ScsiReply& reply) const;
    // The sanitize the drive runs itself, as its commands change it.
    bool sanitizing(const char* state) const { return m_sanitize && m_sanitize->state == state; }
    // Fills bytes (emptied first; its room is kept) with the blocks from lba on.
    void media(uint64_t lba, uint32_t blocks, std::vector<uint8_t>& bytes) const;

    struct Region {
        std::function<SharedBytes()> build;
        SharedBytes bytes;
        std::map<uint64_t, uint8_t> own;
    };
    const std::vector<uint8_t>& regionBytes(Region& region) const;

    Model::Drive m_drive;
    mutable std::map<uint64_t, Region> m_regions;
    std::optional<Model::SanitizeState> m_sanitize;
};

// The cylinders, heads and sectors a disk of so many 512-byte blocks shows.
struct DiskGeometry {
    uint32_t cylinders;
    uint8_t heads;
    uint16_t sectors;
};
DiskGeometry diskGeometry(uint64_t blocks);
// MODE SENSE(10) of a disk of this shape: format device, rigid geometry, caching and control
// pages, one of them or all (0x3F), with a block descriptor unless the CDB turns it off.
struct DiskShape {
    uint64_t blocks;
    uint32_t blockSize;
    uint16_t rotationRate;    // 1: not rotating; 0: not reported
    bool writeCache;
};
bool answerDiskModeSense(const ScsiRequest& request, ScsiReply& reply, const DiskShape& shape);
// The kernel's disk-geometry record of the HDIO_GETGEO request: heads, sectors, cylinders (16
// bits) and the start (a long).
std::vector<uint8_t> geometryRecord(uint64_t blocks);

} // namespace Emu
