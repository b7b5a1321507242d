/*
 * Answers a disk's SCSI commands and host requests from its drive model. The constructor registers
 * identity and VPD pages, and handlers for MODE SENSE, LOG SENSE, capacity, reads, ATA
 * PASS-THROUGH, REQUEST SENSE, SANITIZE and supported operation codes; each handler is a lambda
 * that reads the drive model when it is called. Reads assemble the media bytes from stored regions
 * laid over zeros. The drive's own sanitize is an optional state: SCSI SANITIZE and ATA SANITIZE
 * DEVICE start, report and clear it, and REQUEST SENSE reflects it. Free functions give the
 * geometry, the HDIO_GETGEO record and the mode-sense pages for any caller.
 */
#include "emulator/devices/EmuDisk.h"

#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"
#include "emulator/replies/Sense.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace Emu {

namespace {

const uint8_t ATA_IDENTIFY_DEVICE = 0xEC;
const uint8_t ATA_READ_LOG_EXT = 0x2F;
const uint8_t ATA_SANITIZE_DEVICE = 0xB4;
const uint8_t SANITIZE_STATUS_EXT = 0x00;
const uint8_t SANITIZE_EXIT_FAILURE_MODE = 0x1F;
// SANITIZE service actions and ATA SANITIZE DEVICE features that start one.
const uint8_t SANITIZE_OVERWRITE = 0x01, SANITIZE_CRYPTOGRAPHIC_ERASE = 0x03;
const uint8_t ATA_CRYPTO_SCRAMBLE = 0x11, ATA_BLOCK_ERASE = 0x12, ATA_OVERWRITE = 0x14;
const uint8_t ATA_ABRT = 0x04;
const uint8_t LOG_DIRECTORY = 0x00;
const uint8_t WORKLOAD_LOG = 0xB6;
const uint8_t DEVICE_STATISTICS_LOG = 0x04;

// The registers of an ATA PASS-THROUGH come back in descriptor sense when the CDB asks for them
// (CK_COND), or when the device reports an error.
void answerRegisters(const ScsiRequest& request, ScsiReply& reply, const Sense::AtaRegisters& registers)
{
    // CK_COND is bit 5 of CDB byte 2. Status 0x02 is CHECK CONDITION, and sense is attached only
    // then, so a successful command without CK_COND returns no sense at all.
    const bool checkCondition = (request.cdb[2] & 0x20) != 0 || (registers.error != 0);
    reply.status = checkCondition ? 0x02 : 0x00;
    if (checkCondition)
        reply.sense = Sense::ataDescriptorSense(registers);
}

uint8_t clampTemperature(int celsius)
{
    // Keeps the value in one byte: -5 gives 0 and 300 gives 254.
    return static_cast<uint8_t>(celsius < 0 ? 0 : celsius > 254 ? 254 : celsius);
}

} // namespace

DiskGeometry diskGeometry(uint64_t blocks)
{
    // Heads are fixed at 255 and sectors at 63, and cylinders are the whole 16065-block units. For
    // example, 1,000,000 blocks give 62 cylinders, and the count is capped at the largest 24-bit
    // value.
    const uint64_t cylinders = blocks / (255 * 63);
    return DiskGeometry{static_cast<uint32_t>(cylinders > 0xFFFFFF ? 0xFFFFFF : cylinders), 255, 63};
}

std::vector<uint8_t> geometryRecord(uint64_t blocks)
{
    const DiskGeometry g = diskGeometry(blocks);
    // The record is 16 zeroed bytes, and only heads, sectors and the cylinder count are set, so
    // the start field stays 0.
    std::vector<uint8_t> record(16, 0);
    record[0] = g.heads;
    record[1] = static_cast<uint8_t>(g.sectors);
    // Cylinders are capped to 16 bits here: 2^32 blocks give 267,349 cylinders, which is reported
    // as 65535.
    Bytes::putLe(record, 2, g.cylinders > 0xFFFF ? 0xFFFF : g.cylinders, 2);
    return record;
}

EmuDisk::EmuDisk(const Model::Drive& drive) : m_drive(drive)
{
    // A sanitize the controller runs is not the drive's own, so only a drive-run one seeds
    // m_sanitize.
    if (drive.sanitize && !drive.sanitize->byController)
        m_sanitize = drive.sanitize;
    // The handlers capture this and read m_drive on each call, so a later setFirmware shows in
    // every answer after it.
    addVpdPages();
    addCommands();
}

uint32_t EmuDisk::physicalBlockSize() const
{
    return m_drive.physicalBlockSize != 0 ? m_drive.physicalBlockSize : m_drive.blockSize;
}

Scsi::Identity EmuDisk::identity() const
{
    Scsi::Identity id;
    id.type = Scsi::DISK;
    // SATA drives behind the translating layer name their vendor "ATA".
    id.vendor = sata() ? "ATA" : m_drive.vendor;
    id.product = m_drive.model;
    // The revision is the last four characters, so firmware "ABCD1234" reports "1234"; shorter
    // strings are used whole.
    id.revision = m_drive.firmware.size() > 4 ? m_drive.firmware.substr(m_drive.firmware.size() - 4) : m_drive.firmware;
    id.vendorSpecific = m_drive.serial;
    return id;
}

Ata::Identity EmuDisk::ataIdentity() const
{
    Ata::Identity id;
    id.serial = m_drive.serial;
    id.firmware = m_drive.firmware;
    id.model = m_drive.model;
    id.sectors = m_drive.blocks;
    id.logicalSectorSize = m_drive.blockSize;
    id.physicalSectorSize = physicalBlockSize();
    // Rotation rate 1 marks a non-rotating medium; hard disks report their rpm.
    id.rotationRate = solidState() ? 1 : static_cast<uint16_t>(m_drive.rpm);
    id.worldWideName = m_drive.wwn;
    // Solid-state drives sanitize by crypto scramble and block erase, hard disks by overwrite.
    id.sanitize = true;
    id.cryptoScramble = id.blockErase = solidState();
    id.overwrite = !solidState();
    return id;
}

void EmuDisk::addVpdPages()
{
    // SATA drives carry a single NAA name from the WWN, and SAS drives carry the names sasNames
    // builds from the WWN and the SAS address.
    onIdentityPages([this] { return m_drive.serial; },
                    [this] {
                        return sata() ? std::vector<Scsi::Designator>{Scsi::naaDesignator(m_drive.wwn)}
                                      : sasNames(m_drive.wwn, m_drive.sasAddress);
                    });
    // The block device characteristics page uses the same rotation rule as the ATA identity.
    onVpdPage(0xB1, [this] {
        return Scsi::blockCharacteristicsPage(solidState() ? 1 : static_cast<uint16_t>(m_drive.rpm), 2);
    });
    // Only SATA drives get the ATA information page, which embeds the IDENTIFY DEVICE data of
    // ataIdentity.
    if (sata())
        onVpdPage(0x89, [this] {
            return Scsi::ataInformationPage("QVSAT", "SATL", "0100", Ata::identifyDevice(ataIdentity()));
        });
}

void EmuDisk::addCommands()
{
    // Opcodes follow the SCSI standard: 0x5A MODE SENSE(10), 0x4D LOG SENSE, 0x85 ATA
    // PASS-THROUGH(16), 0x03 REQUEST SENSE, 0x48 SANITIZE and 0xA3 MAINTENANCE IN. The write cache
    // is reported off.
    onCommand(0x5A, [this](const ScsiRequest& r, ScsiReply& a) {
        return answerDiskModeSense(
            r, a, {m_drive.blocks, m_drive.blockSize, static_cast<uint16_t>(solidState() ? 1 : m_drive.rpm), false});
    });
    onCommand(0x4D, [this](const ScsiRequest& r, ScsiReply& a) { return logSense(r, a); });
    onCapacity([this] { return Capacity{m_drive.blocks, m_drive.blockSize, physicalBlockSize()}; });
    onReads([this](const ScsiRequest& r, ScsiReply& a, uint64_t lba, uint32_t blocks) { return read(r, a, lba, blocks); });
    onCommand(0x85, [this](const ScsiRequest& r, ScsiReply& a) { return ataPassThrough(r, a); });
    onCommand(0x03, [this](const ScsiRequest& r, ScsiReply& a) { return requestSense(r, a); });
    onCommand(0x48, [this](const ScsiRequest& r, ScsiReply& a) { return scsiSanitize(r, a); });
    onCommand(0xA3, [this](const ScsiRequest& r, ScsiReply& a) { return supportedOperationCodes(r, a); });
}

bool answerDiskModeSense(const ScsiRequest& request, ScsiReply& reply, const DiskShape& shape)
{
    // Returning false leaves a short CDB unhandled instead of answering it.
    if (request.cdb.size() < 10)
        return false;
    // The page code is the low six bits of byte 2. A code of 0x3F asks for every page, in the
    // order below.
    const uint8_t page = request.cdb[2] & 0x3F;
    // Geometry counts 512-byte sectors, so 1000 blocks of 4096 bytes give 8000.
    const DiskGeometry g = diskGeometry(shape.blocks * shape.blockSize / 512);
    std::vector<std::vector<uint8_t>> pages;
    if (page == 0x03 || page == 0x3F)
        pages.push_back(Scsi::formatDevicePage(g.sectors, static_cast<uint16_t>(shape.blockSize)));
    if (page == 0x04 || page == 0x3F)
        pages.push_back(Scsi::rigidGeometryPage(g.cylinders, g.heads, shape.rotationRate));
    if (page == 0x08 || page == 0x3F)
        pages.push_back(Scsi::cachingPage(shape.writeCache, true));
    if (page == 0x0A || page == 0x3F)
        pages.push_back(Scsi::controlPage());
    // A page code that none of the four tests matched is answered as an invalid field.
    if (pages.empty()) {
        Answer::invalidField(reply);
        return true;
    }
    const Scsi::BlockDescriptor descriptor{shape.blocks, shape.blockSize};
    // DBD, bit 3 of CDB byte 1, drops the block descriptor.
    const bool noDescriptors = (request.cdb[1] & 0x08) != 0;
    Answer::data(request, reply, Scsi::modeSense10(pages, noDescriptors ? nullptr : &descriptor));
    return true;
}

bool EmuDisk::logSense(const ScsiRequest& request, ScsiReply& reply) const
{
    if (request.cdb.size() < 10)
        return false;
    const uint8_t celsius = clampTemperature(m_drive.tempC);
    // Predictive failure comes from either the drive's status or a nonzero predictive error count.
    // It selects the 0x5D code below, and otherwise 0 is passed.
    const bool predictive = m_drive.status == "predictive" || m_drive.errors.predictive != 0;
    // The parameter pointer is CDB bytes 5-6, big-endian.
    const uint16_t pointer = static_cast<uint16_t>(Bytes::getBe(request.cdb, 5, 2));
    // Hours are capped at 0xFFFF to fit the 16-bit fields.
    const uint16_t hours = static_cast<uint16_t>(m_drive.powerOnHours > 0xFFFF ? 0xFFFF : m_drive.powerOnHours);
    std::vector<Scsi::LogParameter> parameters;
    switch (request.cdb[2] & 0x3F) {
    case 0x00: {
        // Page 0x36 is listed only for solid-state drives, which matches the test in case 0x36.
        std::vector<uint8_t> pages = {0x00, 0x0D, 0x2F};
        if (solidState())
            pages.push_back(0x36);
        Answer::data(request, reply, Scsi::supportedLogPages(pages));
        return true;
    }
    case 0x0D:
        Answer::data(request, reply, Scsi::temperatureLogPage(celsius, 65));
        return true;
    // The hours are passed as hours / 24 + 1, so 50 hours give 3.
    case 0x2F:
        // Parameters from the parameter pointer on.
        for (const Scsi::LogParameter& p : Scsi::informationalExceptions(predictive ? 0x5D : 0, 0, celsius, hours / 24 + 1))
            if (p.code >= pointer)
                parameters.push_back(p);
        Answer::data(request, reply, Scsi::logPage(0x2F, parameters));
        return true;
    case 0x36:
        // A hard disk asked for page 0x36 falls through to the invalid-field answer.
        if (!solidState())
            break;
        Answer::data(request, reply, Scsi::workloadRecord(hours, static_cast<uint16_t>(m_drive.wearPct * 100), false, 260,
                                                          blocksRead(), blocksWritten()));
        return true;
    default:
        break;
    }
    Answer::invalidField(reply);
    return true;
}

void EmuDisk::storeRegion(uint64_t lba, std::function<SharedBytes()> build, std::map<uint64_t, uint8_t> own)
{
    // A region stored at the same LBA replaces the earlier one. Its cached bytes start empty, so
    // build runs again on the next read.
    m_regions[lba] = Region{std::move(build), nullptr, std::move(own)};
}

const std::vector<uint8_t>& EmuDisk::regionBytes(Region& region) const
{
    // The bytes are built at most once per stored region, on its first read, and then kept.
    if (!region.bytes)
        region.bytes = region.build();
    return *region.bytes;
}

// Built by appending, in block order, so that a byte is written once where a region covers
// it: zeros for the gaps, a region's bytes, then its own bytes over them. A region reaching
// back over bytes already there (regions that overlap) overwrites them, as a later one does.
void EmuDisk::media(uint64_t lba, uint32_t blocks, std::vector<uint8_t>& bytes) const
{
    const uint64_t size = m_drive.blockSize;
    const uint64_t start = lba * size;
    const uint64_t end = (lba + blocks) * size;
    bytes.clear();
    bytes.reserve(static_cast<size_t>(end - start));
    // filled is the absolute byte offset up to which bytes has been appended. For example, with
    // 512-byte blocks, a read of 4 blocks from lba 0 and one 1024-byte region at lba 2 give from
    // 1024 and to 2048. Bytes is zero-padded to 1024, the region is appended, and filled becomes
    // 2048.
    uint64_t filled = start;
    for (auto& region : m_regions) {
        const uint64_t first = region.first * size;
        if (first >= end)
            continue;
        const std::vector<uint8_t>& held = regionBytes(region.second);
        const uint64_t from = std::max(first, start);
        const uint64_t to = std::min(first + held.size(), end);
        // A region that ends before the requested range, or is empty, contributes nothing.
        if (from >= to)
            continue;
        const auto at = [&](uint64_t offset) { return held.begin() + static_cast<std::ptrdiff_t>(offset - first); };
        // Overlap with bytes already appended is copied over in place. In the example above, a
        // second 1024-byte region at lba 3 overwrites bytes 1536-2047.
        if (from < filled)
            std::copy(at(from), at(std::min(to, filled)), bytes.begin() + static_cast<std::ptrdiff_t>(from - start));
        if (to > filled) {
            // The gap before this region is filled with zeros by the resize.
            if (from > filled)
                bytes.resize(static_cast<size_t>(from - start));
            bytes.insert(bytes.end(), at(std::max(from, filled)), at(to));
            filled = to;
        }
        // Keys of own are offsets within the region, and only those inside [from, to) are laid
        // over the result.
        for (auto own = region.second.own.lower_bound(from - first); own != region.second.own.end() && own->first < to - first; ++own)
            bytes[static_cast<size_t>(first + own->first - start)] = own->second;
    }
    // This zero-fills any tail after the last region.
    bytes.resize(static_cast<size_t>(end - start));
}

bool EmuDisk::read(const ScsiRequest& request, ScsiReply& reply, uint64_t lba, uint32_t blocks) const
{
    // The test is written so that lba + blocks cannot overflow. On a 100-block drive, lba 98 with
    // 3 blocks fails because 3 > 2.
    if (lba > m_drive.blocks || blocks > m_drive.blocks - lba) {
        Answer::lbaOutOfRange(reply);
        return true;
    }
    // The transfer must fit the host buffer, so 3 blocks of 512 bytes against a 1024-byte data-in
    // length is refused.
    if (static_cast<uint64_t>(blocks) * m_drive.blockSize > request.dataInLength) {
        Answer::invalidField(reply);
        return true;
    }
    reply.status = 0;
    media(lba, blocks, reply.data);
    return true;
}

bool EmuDisk::ataPassThrough(const ScsiRequest& request, ScsiReply& reply)
{
    // A SAS drive rejects pass-through as an unknown opcode.
    if (!sata()) {
        Answer::invalidOpcode(reply);
        return true;
    }
    if (request.cdb.size() < 16)
        return false;
    // Byte 14 of the 16-byte CDB holds the ATA command. Any command other than these three is left
    // unhandled.
    if (request.cdb[14] == ATA_READ_LOG_EXT)
        return readLogExt(request, reply);
    if (request.cdb[14] == ATA_SANITIZE_DEVICE)
        return ataSanitize(request, reply);
    if (request.cdb[14] != ATA_IDENTIFY_DEVICE)
        return false;
    const std::vector<uint8_t> identify = Ata::identifyDevice(ataIdentity());
    // The reply is cut to the host's data-in length.
    reply.data.assign(identify.begin(), identify.begin() + std::min<size_t>(identify.size(), request.dataInLength));
    Sense::AtaRegisters registers;
    registers.count = 1;
    answerRegisters(request, reply, registers);
    return true;
}

// The general-purpose log directory, the workload log of a solid-state drive and the device
// statistics of other drives (general page); other logs are refused as a drive refuses an
// address it does not keep.
bool EmuDisk::readLogExt(const ScsiRequest& request, ScsiReply& reply) const
{
    // The log address comes from CDB byte 8 and the page from byte 10, the LBA low and mid fields.
    const uint8_t log = request.cdb[8];
    const uint8_t page = request.cdb[10];
    std::vector<uint8_t> data(512, 0);
    if (log == LOG_DIRECTORY && page == 0) {
        // Directory word 0 is 1, and word N holds the page count of log N. One page is recorded at
        // byte 364 (0xB6 * 2) on a solid-state drive and at byte 8 on other drives.
        Bytes::putLe(data, 0, 1, 2);
        Bytes::putLe(data, 2 * (solidState() ? WORKLOAD_LOG : DEVICE_STATISTICS_LOG), 1, 2);
    } else if (log == WORKLOAD_LOG && page == 0 && solidState()) {
        const uint16_t hours = static_cast<uint16_t>(m_drive.powerOnHours > 0xFFFF ? 0xFFFF : m_drive.powerOnHours);
        data = Scsi::workloadRecord(hours, static_cast<uint16_t>(m_drive.wearPct * 100), false, 512, blocksRead(),
                                    blocksWritten());
    } else if (log == DEVICE_STATISTICS_LOG && page == 1 && !solidState()) {
        // Power-on hours are capped to 32 bits at byte 16, followed by 48-bit written and read
        // counts at bytes 24 and 40.
        Bytes::putLe(data, 16, m_drive.powerOnHours > 0xFFFFFFFF ? 0xFFFFFFFF : m_drive.powerOnHours, 4);
        Bytes::putLe(data, 24, blocksWritten() & 0xFFFFFFFFFFFFull, 6);
        Bytes::putLe(data, 40, blocksRead() & 0xFFFFFFFFFFFFull, 6);
    } else {
        // A log this drive does not keep aborts with the error register set, and this is always a
        // check condition whether or not CK_COND is set.
        Sense::AtaRegisters aborted;
        aborted.error = ATA_ABRT;
        aborted.status = 0x51;
        reply.status = 0x02;
        reply.sense = Sense::ataDescriptorSense(aborted);
        return true;
    }
    // Data is returned truncated to the data-in length, and the registers come back only with
    // CK_COND.
    reply.data.assign(data.begin(), data.begin() + std::min<size_t>(data.size(), request.dataInLength));
    answerRegisters(request, reply, Sense::AtaRegisters());
    return true;
}

// SANITIZE DEVICE: a start, or SANITIZE STATUS EXT: the state of the drive's own sanitize. A
// failed one aborts, and is left when asked to clear it unless the drive restricts it.
bool EmuDisk::ataSanitize(const ScsiRequest& request, ScsiReply& reply)
{
    const uint8_t feature = request.cdb[4];
    // The three ATA sanitize features start a sanitize, and feature 0 reports its status. Any
    // other feature is unhandled.
    if (feature == ATA_CRYPTO_SCRAMBLE || feature == ATA_BLOCK_ERASE || feature == ATA_OVERWRITE)
        return startSanitize(request, reply, true);
    if (feature != SANITIZE_STATUS_EXT)
        return false;
    // The clear request is bit 0 of CDB byte 6.
    const bool clear = (request.cdb[6] & 0x01) != 0;
    Sense::AtaRegisters registers;
    if (sanitizing("running")) {
        // Progress scales the percent to 16 bits: 50% gives 32768, and 100% gives 65536, which is
        // capped at 0xFFFF.
        registers.count = 0x4000;
        registers.lba = m_sanitize->percent * 65536 / 100 > 0xFFFF ? 0xFFFF : m_sanitize->percent * 65536 / 100;
    } else if (sanitizing("restricted") || (sanitizing("failed") && !clear)) {
        // A restricted failure always aborts. A plain failure aborts only when it is not told to
        // clear.
        registers.error = ATA_ABRT;
        registers.status = 0x51;
        registers.lba = 0x01;
    } else if (sanitizing("failed")) {
        // Clearing a failed sanitize forgets it, so later status reports none.
        m_sanitize.reset();
    }
    answerRegisters(request, reply, registers);
    return true;
}

bool EmuDisk::requestSense(const ScsiRequest& request, ScsiReply& reply) const
{
    if (sanitizing("running")) {
        // This uses the same progress scaling as the ATA status, reported in fixed sense.
        const uint32_t progress = m_sanitize->percent * 65536 / 100;
        Answer::data(request, reply, Sense::fixedWithProgress(0x02, 0x04, 0x1B, progress > 0xFFFF ? 0xFFFF : progress));
    } else if (sanitizing("failed") || sanitizing("restricted")) {
        // Either kind of failure reports the same fixed sense.
        Answer::data(request, reply, Sense::fixed(0x03, 0x31, 0x03));
    } else {
        // With no sanitize, the reply is all-zero fixed sense.
        Answer::data(request, reply, Sense::fixed(0, 0, 0));
    }
    return true;
}

// A drive starts a sanitize unless one runs (it is then not ready); the new one runs from 0%.
bool EmuDisk::startSanitize(const ScsiRequest& request, ScsiReply& reply, bool ata)
{
    // A second start while one runs is refused, and the running one is left unchanged.
    if (sanitizing("running")) {
        if (ata) {
            Sense::AtaRegisters aborted;
            aborted.error = ATA_ABRT;
            aborted.status = 0x51;
            answerRegisters(request, reply, aborted);
        } else {
            Answer::check(reply, 0x02, 0x04, 0x1B);
        }
        return true;
    }
    // The new state starts at 0% and replaces any failed or restricted one.
    m_sanitize = Model::SanitizeState{"running", 0, false};
    if (ata)
        answerRegisters(request, reply, Sense::AtaRegisters());
    else
        reply.status = 0;
    return true;
}

// Starting a sanitize, or leaving a failed one: a restricted failure refuses that.
bool EmuDisk::scsiSanitize(const ScsiRequest& request, ScsiReply& reply)
{
    if (request.cdb.size() < 10)
        return false;
    // The service action is the low five bits of byte 1. Actions 0x01-0x03 start a sanitize on any
    // drive, whether or not it is solid state.
    const uint8_t action = request.cdb[1] & 0x1F;
    if (action >= SANITIZE_OVERWRITE && action <= SANITIZE_CRYPTOGRAPHIC_ERASE)
        return startSanitize(request, reply, false);
    if (action != SANITIZE_EXIT_FAILURE_MODE)
        return false;
    // Exit failure mode is refused while restricted. Otherwise it succeeds, and it clears a
    // failure if there is one.
    if (sanitizing("restricted")) {
        Answer::invalidField(reply);
        return true;
    }
    if (sanitizing("failed"))
        m_sanitize.reset();
    reply.status = 0;
    return true;
}

bool EmuDisk::supportedOperationCodes(const ScsiRequest& request, ScsiReply& reply) const
{
    // Only REPORT SUPPORTED OPERATION CODES (service action 0x0C) asking about SANITIZE is
    // handled.
    if (request.cdb.size() < 12 || (request.cdb[1] & 0x1F) != 0x0C || request.cdb[3] != 0x48)
        return false;
    // The requested service action is in bytes 4-5.
    const uint16_t action = static_cast<uint16_t>(request.cdb[4] << 8 | request.cdb[5]);
    // Solid-state drives report block erase (0x02) and crypto erase (0x03), and hard disks report
    // overwrite, which matches the ATA identity.
    const bool supported = solidState() ? (action == 0x02 || action == 0x03) : action == 0x01;
    const std::vector<uint8_t> usage = {0x48, static_cast<uint8_t>(0xA0 | action), 0, 0, 0, 0, 0, 0xFF, 0xFF, 0};
    Answer::data(request, reply, Scsi::supportedOperationCode(supported, usage));
    return true;
}

bool EmuDisk::control(const ControlRequest& request, ControlReply& reply)
{
    // Order matters here. SATA drives answer HDIO_GET_IDENTITY first, while other drives reach the
    // EINVAL case after the geometry check.
    if (request.name == "HDIO_GET_IDENTITY" && sata()) {
        reply.output = Ata::identifyDevice(ataIdentity(), true);
        return true;
    }
    if (request.name == "HDIO_GETGEO") {
        // Geometry counts 512-byte sectors, as in MODE SENSE.
        reply.output = geometryRecord(m_drive.blocks * m_drive.blockSize / 512);
        return true;
    }
    if (request.name == "HDIO_GET_IDENTITY") {
        reply.error = EINVAL; // a SCSI disk has no ATA identity
        return true;
    }
    // Any other request name is left unhandled.
    return false;
}

} // namespace Emu
