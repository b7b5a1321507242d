#include "emulator/devices/BmicTable.h"
#include "emulator/devices/EmuController.h"
#include "emulator/devices/ScsiAnswer.h"
#include "emulator/replies/ByteFields.h"

// Performance monitoring (start 0xA7, sample 0xA8, stop 0xA9) and cache-module recovery (0xC3).
namespace Emu {

namespace {

const size_t FIXED_FIELDS = 104;   // the header of versions above 104, record offsets included
const size_t OLD_VOLUME_OFFSET = 88;
const size_t PHYSICAL_RECORD = 52;

size_t volumeRecordSize(unsigned version)
{
    return version > 109 ? 320 : version > 107 ? 96 : 64;
}

// Counters tell their record apart in the sample: volume i field k holds (i + 1) * 1000 + k,
// physical j field k holds (j + 1) * 100 + k; every field of the record is filled, whatever
// the version defines.
void fillRecord(std::vector<uint8_t>& sample, size_t offset, size_t bytes, uint32_t base)
{
    for (size_t k = 0; k + 4 <= bytes && offset + k + 4 <= sample.size(); k += 4)
        Bytes::putLe(sample, offset + k, base + k / 4, 4);
}

// A sample of the machine's version with records for every device the controller supports.
// Above version 104 the sample asks for record offsets (bit 10 of every request), so the
// records follow the fixed fields; up to 104 they start inside the header, at byte 88.
std::vector<uint8_t> sample(const ControllerModel& m)
{
    const Model::Performance& pms = m.config().pms;
    const unsigned logical = m.config().limits.maxLogical, physical = m.config().limits.maxPhysical;
    const size_t volumeSize = volumeRecordSize(pms.version);
    const size_t volumeOffset = pms.version > 104 ? FIXED_FIELDS : OLD_VOLUME_OFFSET;
    const size_t physicalOffset = volumeOffset + logical * volumeSize;
    const size_t total = physicalOffset + physical * PHYSICAL_RECORD;
    std::vector<uint8_t> s(total < 5464 ? 5464 : total, 0);
    uint32_t volumeMask = 0;
    for (const auto& volume : m.logicalDrives())
        if (volume.first < 32)
            volumeMask |= 1u << volume.first;
    const uint32_t header[] = {60, pms.version, volumeMask, 12, 4821, 230, 35, 9120, 64,
                               400, 380, 8192, 2048, 65536, 3, 1, 16, 2};
    for (size_t k = 0; k < sizeof header / sizeof header[0]; ++k)
        Bytes::putLe(s, 4 * k, header[k], 4);
    for (unsigned i = 0; i < logical; ++i)
        fillRecord(s, volumeOffset + i * volumeSize, volumeSize, (i + 1) * 1000);
    for (unsigned j = 0; j < physical; ++j)
        fillRecord(s, physicalOffset + j * PHYSICAL_RECORD, PHYSICAL_RECORD, (j + 1) * 100);
    Bytes::putLe(s, 72, pms.totalLength ? *pms.totalLength : total, 4);
    if (pms.version > 104) {
        Bytes::putLe(s, 76, logical, 2);
        Bytes::putLe(s, 78, physical, 2);
        Bytes::putLe(s, 80, pms.volumeOffset ? *pms.volumeOffset : volumeOffset, 4);
        Bytes::putLe(s, 84, pms.physicalOffset ? *pms.physicalOffset : physicalOffset, 4);
        Bytes::putLe(s, 88, FIXED_FIELDS, 4);
        Bytes::putLe(s, 92, 777, 4);  // average write-cache sectors available
        Bytes::putLe(s, 96, 55, 4);   // average dirty cache lines
        Bytes::putLe(s, 100, volumeSize, 2);
        Bytes::putLe(s, 102, PHYSICAL_RECORD, 2);
    }
    return s;
}

bool noData(const BmicCall& call)
{
    return call.request.dataInLength == 0 && call.request.dataOut.empty();
}

bool done(ScsiReply& reply)
{
    reply.status = 0;
    reply.commandStatus = 0;
    return true;
}

} // namespace

void addPerformanceCommands(BmicTable& table)
{
    table.on(0xA7, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (!noData(call))
            return false;
        // A start while monitoring runs is refused as an invalid command.
        if (!c.model().startMonitoring())
            return Answer::check(reply, 0x05, 0x20, 0x00), true;
        return done(reply);
    });
    table.on(0xA9, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return noData(call) && (c.model().stopMonitoring(), done(reply));
    });
    table.on(0xA8, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, sample(c.model()));
    });
    table.on(0xC3, [](EmuController& c, const BmicCall& call, ScsiReply& reply) {
        if (!noData(call))
            return false;
        if (c.model().config().cache.mb == 0)
            return Answer::invalidField(reply), true;
        return done(reply);
    });
}

} // namespace Emu
