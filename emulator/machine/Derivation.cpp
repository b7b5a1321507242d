/*
 * Works out the values that follow from a machine's shape: LUN bytes, disk names, content bytes,
 * device numbers, world wide names, volume ids and logical capacities. deriveMachine sets the
 * order of work. It numbers each controller in turn, names the whole machine in one walk, then
 * fills in volume LUNs and ids and NVMe indexes, and runs the host layout last. Generated names
 * depend on how many earlier devices drew one, so the walk order fixes every name.
 */
#include "emulator/machine/Derivation.h"

#include "emulator/machine/DerivationSteps.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace Emu {

namespace Derive {

Lun physicalLun(unsigned number)
{
    Lun lun{};
    // Device 5 gives 261 = 0x105, so byte 6 is 0x05 and byte 7 is 0x01.
    lun[6] = static_cast<uint8_t>((number + 256) & 0xFF);
    lun[7] = static_cast<uint8_t>(((number + 256) >> 8) & 0x3F);
    return lun;
}

Lun externalControllerLun(unsigned number)
{
    Lun lun{};
    lun[0] = static_cast<uint8_t>(number);
    return lun;
}

Lun logicalLun(unsigned number, bool external)
{
    Lun lun{};
    // Number 0x0102 gives bytes 02 01 00 40, followed by 01 for an external volume.
    lun[0] = static_cast<uint8_t>(number & 0xFF);
    lun[1] = static_cast<uint8_t>(number >> 8);
    lun[3] = 0x40;
    lun[4] = external ? 1 : 0;
    return lun;
}

unsigned physicalNumber(const Lun& lun)
{
    // Undoes physicalLun: bytes 0x05 and 0x01 give 1*256 + 5 - 256 = 5. The result is cut to 16
    // bits.
    return static_cast<uint16_t>((lun[7] & 0x3F) * 256 + lun[6] - 256);
}

std::string scsiDiskName(unsigned index)
{
    std::string letters;
    unsigned value = index + 1;
    // Base 26 with no zero digit. Index 26 starts as value 27, giving last letter 'a' and then
    // value 1, which gives another 'a': "sdaa".
    while (value > 0) {
        letters.insert(letters.begin(), static_cast<char>('a' + (value - 1) % 26));
        value = (value - 1) / 26;
    }
    return "sd" + letters;
}

std::vector<uint8_t> contentBytes(const Model::Content& content)
{
    std::vector<uint8_t> bytes;
    if (content.compare(0, 4, "gen:") == 0) {
        // "gen:3" gives bytes 0, 7, 14, each i*7 + i/256 cut to a byte, with the count capped at
        // 64 MiB. A count strtoul cannot read gives no bytes.
        const unsigned long count = std::min(std::strtoul(content.c_str() + 4, nullptr, 10), 64ul << 20);
        for (unsigned long i = 0; i < count; ++i)
            bytes.push_back(static_cast<uint8_t>(i * 7 + i / 256));
    } else if (content.compare(0, 4, "hex:") == 0) {
        JsonReader::parseHex(content.substr(4), bytes);
    } else {
        bytes.assign(content.begin(), content.end());
    }
    return bytes;
}

std::string hex64(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

} // namespace Derive

namespace {

using Derive::Lun;

// Hands out device numbers: the fixed ones first, then the lowest free ones in order.
class Numbers {
public:
    Numbers(JsonReader& reader, const std::string& path) : m_reader(reader), m_path(path) {}

    // Every fixed number is reserved before any take(), so automatic numbers skip them wherever
    // the fixed device sits. A second claim on one number fails.
    void reserve(const std::optional<unsigned>& fixed)
    {
        if (fixed && !m_taken.insert(*fixed).second)
            m_reader.fail(m_path, "device number " + std::to_string(*fixed) + " is given twice");
    }
    // With 0 and 2 fixed, three automatic takes yield 1, 3 and 4. A fixed number comes back as
    // given, since it was reserved already.
    unsigned take(const std::optional<unsigned>& fixed)
    {
        if (fixed)
            return *fixed;
        while (m_taken.count(m_next) != 0)
            ++m_next;
        m_taken.insert(m_next);
        return m_next++;
    }

private:
    JsonReader& m_reader;
    std::string m_path;
    std::set<unsigned> m_taken;
    unsigned m_next = 0;
};

// Numbers one controller's devices in a single space. Drives go first in (box, bay) order, then
// tapes, enclosure SEPs, enclosure expanders and external controllers. Externals get a controller
// LUN, and their volumes get logical LUNs.
void numberController(Model::Controller& c, JsonReader& reader, const std::string& path)
{
    Numbers numbers(reader, path);
    for (const auto& d : c.drives)
        numbers.reserve(d.fixedNumber);
    for (const auto& t : c.tapes)
        numbers.reserve(t.fixedNumber);
    for (const auto& e : c.enclosures) {
        if (e.sep)
            numbers.reserve(e.sep->fixedNumber);
        if (e.expander)
            numbers.reserve(e.expander->fixedNumber);
    }
    for (const auto& x : c.externals)
        numbers.reserve(x.fixedNumber);
    // Drives in bay order: box, then bay, then the order of the file.
    std::vector<size_t> order(c.drives.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&c](size_t a, size_t b) {
        return std::make_pair(c.drives[a].box, c.drives[a].bay) < std::make_pair(c.drives[b].box, c.drives[b].bay);
    });
    for (size_t i : order) {
        Model::Drive& d = c.drives[i];
        d.number = numbers.take(d.fixedNumber);
        d.lun = Derive::physicalLun(d.number);
    }
    for (auto& t : c.tapes) {
        t.number = numbers.take(t.fixedNumber);
        t.lun = Derive::physicalLun(t.number);
    }
    for (auto& e : c.enclosures)
        if (e.sep) {
            e.sep->number = numbers.take(e.sep->fixedNumber);
            e.sep->lun = Derive::physicalLun(e.sep->number);
        }
    for (auto& e : c.enclosures)
        if (e.expander) {
            e.expander->number = numbers.take(e.expander->fixedNumber);
            e.expander->lun = Derive::physicalLun(e.expander->number);
        }
    for (auto& x : c.externals) {
        x.number = numbers.take(x.fixedNumber);
        x.lun = Derive::externalControllerLun(x.number);
        for (auto& v : x.volumes)
            v.lun = Derive::logicalLun(v.number, true);
    }
    // A drive without a port takes its box's enclosure port, or else the controller's first port.
    // If several enclosures share a box, the last one wins, and a drive whose box has no enclosure
    // keeps an empty port.
    for (auto& d : c.drives)
        if (d.port.empty())
            for (const auto& e : c.enclosures)
                if (e.box == d.box)
                    d.port = !e.port.empty() ? e.port : !c.ports.empty() ? c.ports[0] : "";
}

// World wide names in machine order, unless the file gave one; a given name takes no place in
// the order, so a device with its own name leaves every other device's name as it was.
class Names {
public:
    uint64_t next(uint64_t given)
    {
        // After two generated names the next is FIRST_WWN + 0x20. A given name leaves the ordinal
        // unchanged.
        return given != 0 ? given : Derive::FIRST_WWN + (m_ordinal++ << 4);
    }

private:
    uint64_t m_ordinal = 0;
};

void nameDrive(Model::Drive& d, Names& names)
{
    d.wwn = names.next(d.wwn);
    d.sasAddress = d.wwn + 1;
}

// Controllers are walked with their drives, enclosure SEPs, expanders and tapes, then HBAs with
// theirs. Adding an unnamed device therefore shifts every generated name after it.
void nameMachine(Model::Machine& m)
{
    Names names;
    for (auto& c : m.controllers) {
        c.wwn = names.next(c.wwn);
        for (auto& d : c.drives)
            nameDrive(d, names);
        for (auto& e : c.enclosures) {
            if (e.sep)
                e.sep->sasAddress = names.next(e.sep->sasAddress);
            if (e.expander)
                e.expander->sasAddress = names.next(e.expander->sasAddress);
        }
        for (auto& t : c.tapes)
            t.sasAddress = names.next(t.sasAddress) + 1;
    }
    for (auto& h : m.hbas) {
        h.sasAddress = names.next(h.sasAddress);
        for (auto& x : h.expanders)
            x.sasAddress = names.next(x.sasAddress);
        for (auto& d : h.drives)
            nameDrive(d, names);
        for (auto& d : h.disks)
            nameDrive(d, names);
        for (auto& t : h.tapes)
            t.sasAddress = names.next(t.sasAddress) + 1;
        for (auto& s : h.seps)
            s.sasAddress = names.next(s.sasAddress);
    }
}

void identifyVolumes(Model::Machine& m)
{
    for (size_t c = 0; c < m.controllers.size(); ++c) {
        for (auto& a : m.controllers[c].arrays)
            for (auto& ld : a.lds) {
                ld.lun = Derive::logicalLun(ld.number, false);
                // Only an id still all zero after reading is filled in. Bytes 2 and 3 hold the
                // controller index and the last two hold the drive number.
                if (ld.uniqueId == std::array<uint8_t, 16>{})
                    ld.uniqueId = {0x3A, 0x5E, static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 'Q', 'V', 'L', 'D',
                                   0, 0, 0, 0, 0, 0, static_cast<uint8_t>(ld.number >> 8),
                                   static_cast<uint8_t>(ld.number)};
            }
        for (size_t x = 0; x < m.controllers[c].externals.size(); ++x)
            for (auto& v : m.controllers[c].externals[x].volumes)
                if (v.uniqueId == std::array<uint8_t, 16>{})
                    v.uniqueId = {0x3A, 0x5E, static_cast<uint8_t>(c), static_cast<uint8_t>(x), 'Q', 'V', 'R', 'V',
                                  0, 0, 0, 0, 0, 0, static_cast<uint8_t>(v.number >> 8),
                                  static_cast<uint8_t>(v.number)};
    }
}

} // namespace

namespace Derive {

// RAID 5 of 4 drives gives 3, RAID 1adm of 6 gives 2 and RAID 60 of 8 gives 4. Unknown levels
// count every drive, and the result is never below 1, even for no drives.
unsigned dataDrives(const std::string& raid, size_t drives)
{
    const unsigned n = static_cast<unsigned>(drives);
    if (raid == "1" || raid == "10")
        return std::max(n / 2, 1u);
    if (raid == "1adm" || raid == "10adm")
        return std::max(n / 3, 1u);
    if (raid == "4" || raid == "5")
        return n > 1 ? n - 1 : 1;
    if (raid == "6" || raid == "50")
        return n > 2 ? n - 2 : 1;
    if (raid == "60")
        return n > 4 ? n - 4 : 1;
    return std::max(n, 1u);
}

bool presentedToHost(const Model::LogicalDrive& ld)
{
    return !ld.cacheFor && !ld.backupOf;
}

} // namespace Derive

uint64_t logicalBlocks(const Model::Controller& c, const Model::Array& a, const Model::LogicalDrive& ld)
{
    if (ld.blocks != 0)
        return ld.blocks;
    // Each member id is matched against the controller's drives. A member's usable size is its
    // blocks past the reserved tail in 512-byte units, and a drive no larger than the tail counts
    // as 0.
    uint64_t smallest = UINT64_MAX;
    for (const std::string& id : a.drives)
        for (const auto& d : c.drives)
            if (d.id == id)
                smallest = std::min(smallest, d.blocks > Derive::RESERVED_TAIL_BLOCKS
                                                  ? (d.blocks - Derive::RESERVED_TAIL_BLOCKS) * d.blockSize / 512
                                                  : 0);
    if (smallest == UINT64_MAX || a.lds.empty())
        return 0;
    const uint64_t MIB = 2048;
    // A smallest member of 1,000,000 blocks of 512 bytes leaves 997,632 usable blocks. With one
    // logical drive that rounds down to 487 MiB = 997,376, and times 2 data drives of a 3-drive
    // RAID 5 gives 1,994,752.
    return smallest / a.lds.size() / MIB * MIB * Derive::dataDrives(ld.raid, a.drives.size());
}

void deriveMachine(Model::Machine& m, JsonReader& reader)
{
    unsigned tciss = 0;
    for (size_t c = 0; c < m.controllers.size(); ++c) {
        numberController(m.controllers[c], reader, "controllers[" + std::to_string(c) + "]");
        // tciss controllers get their own count, 0, 1, ... in machine order.
        if (m.controllers[c].driver == "tciss")
            m.controllers[c].tcissIndex = tciss++;
    }
    nameMachine(m);
    identifyVolumes(m);
    for (size_t n = 0; n < m.nvme.size(); ++n) {
        m.nvme[n].index = static_cast<unsigned>(n);
        for (size_t k = 0; k < m.nvme[n].namespaces.size(); ++k)
            if (m.nvme[n].namespaces[k].os.name.empty())
                m.nvme[n].namespaces[k].os.name = "nvme" + std::to_string(n) + "n" + std::to_string(k + 1);
    }
    // Runs after every number, LUN and name above is set.
    layOutHosts(m, reader);
}

} // namespace Emu
