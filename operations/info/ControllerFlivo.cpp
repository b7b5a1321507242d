/*
 * Publishes a raid-capable controller's SSD caching attributes. publishFlivo reads the support
 * bit, enabled bit and version from feature bytes 6 and 7 of the identify reply. Only when caching
 * is supported does it publish the RAID-level flags and the version, and send a separate cache RAM
 * sense command. readCacheRamInfo reads the memory totals from that reply and walks as many
 * fixed-size algorithm entries as the valid length covers. It hands each entry to publishAlgorithm
 * with its row of six attribute names.
 */
#include "commands/BmicLeafCommands.h"
#include "core/OperationReturn.h"
#include "identity/CapabilityMask.h"
#include "operations/ExecuteAndReport.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ControllerSections.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"
#include "structures/payloads/LogicalUnitCachePayloads.h"

#include <cstring>

namespace Operations {
namespace ControllerSections {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// The RAID-level flags need version 2 or later.
const std::uint8_t SECOND_VERSION = 2;
const unsigned ALGORITHM_COUNT = 4;
// Entry k starts at byte 11 + 7k of the payload, so entry 3 occupies bytes 32 to 38.
const std::size_t ALGORITHM_ENTRY_BYTES = 7;
const std::size_t FIRST_ALGORITHM_OFFSET = 11;
// What wValidDataLength counts before the first entry: the version and the two memory values.
const std::uint16_t HEADER_BYTES_COUNTED = 9;

struct RaidLevelRow {
    const char* name;
    unsigned bit;
};

const RaidLevelRow RAID_LEVELS[] = {
    {Names::ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED, 1},
    {Names::ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED, 2},
    {Names::ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED, 3},
    {Names::ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED, 4},
};

// The six attributes of each algorithm entry, in the order of the entry's members.
const char* const ALGORITHM_NAMES[ALGORITHM_COUNT][6] = {
    {Names::ATTR_NAME_SSD_CACHING_ALGO0_TYPE, Names::ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE,
     Names::ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE, Names::ATTR_NAME_SSD_CACHING_ALGO0_DATAVOLS_PER_CACHEVOL,
     Names::ATTR_NAME_SSD_CACHING_ALGO0_MAXCACHEVOL_BITS, Names::ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS},
    {Names::ATTR_NAME_SSD_CACHING_ALGO1_TYPE, Names::ATTR_NAME_SSD_CACHING_ALGO1_BYTES_PER_CACHE_LINE,
     Names::ATTR_NAME_SSD_CACHING_ALGO1_FIXED_HEADER_SIZE, Names::ATTR_NAME_SSD_CACHING_ALGO1_DATAVOLS_PER_CACHEVOL,
     Names::ATTR_NAME_SSD_CACHING_ALGO1_MAXCACHEVOL_BITS, Names::ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS},
    {Names::ATTR_NAME_SSD_CACHING_ALGO2_TYPE, Names::ATTR_NAME_SSD_CACHING_ALGO2_BYTES_PER_CACHE_LINE,
     Names::ATTR_NAME_SSD_CACHING_ALGO2_FIXED_HEADER_SIZE, Names::ATTR_NAME_SSD_CACHING_ALGO2_DATAVOLS_PER_CACHEVOL,
     Names::ATTR_NAME_SSD_CACHING_ALGO2_MAXCACHEVOL_BITS, Names::ATTR_NAME_SSD_CACHING_ALGO2_MAXDATAVOL_BITS},
    {Names::ATTR_NAME_SSD_CACHING_ALGO3_TYPE, Names::ATTR_NAME_SSD_CACHING_ALGO3_BYTES_PER_CACHE_LINE,
     Names::ATTR_NAME_SSD_CACHING_ALGO3_FIXED_HEADER_SIZE, Names::ATTR_NAME_SSD_CACHING_ALGO3_DATAVOLS_PER_CACHEVOL,
     Names::ATTR_NAME_SSD_CACHING_ALGO3_MAXCACHEVOL_BITS, Names::ATTR_NAME_SSD_CACHING_ALGO3_MAXDATAVOL_BITS},
};

// Reads one 7-byte entry: single bytes at offsets 0, 1, 4, 5 and 6, and a little-endian 16-bit
// header size at offsets 2 and 3.
void publishAlgorithm(Core::Device& controller, const unsigned char* entry, const char* const (&names)[6])
{
    std::uint16_t headerSize;
    // memcpy is used rather than a cast because entries start at offsets 11, 18, 25 and 32, so
    // entry + 2 is not always aligned for a 16-bit read.
    std::memcpy(&headerSize, entry + 2, sizeof headerSize);
    set(controller, names[0], static_cast<unsigned char>(entry[0]));
    set(controller, names[1], static_cast<unsigned char>(entry[1]));
    set(controller, names[2], static_cast<unsigned short>(Common::littleEndian16(headerSize)));
    set(controller, names[3], static_cast<unsigned char>(entry[4]));
    set(controller, names[4], static_cast<unsigned char>(entry[5]));
    set(controller, names[5], static_cast<unsigned char>(entry[6]));
}

// Memory for cache metadata and up to four algorithm entries, as many as the valid length
// covers. Its failure stays with this command.
void readCacheRamInfo(Schema::ArrayController& controller)
{
    SenseControllerCacheRamInfo command;
    Core::OperationReturn result;
    BMICDevice& transport = controller;
    if (!executeAndReport(command, transport, result) || !result.IsSuccess())
        return;
    // The payload is viewed both as raw bytes, for the entries, and as _LU_CACHE_RAM_INFO, for the
    // header members.
    const unsigned char* reply = reinterpret_cast<const unsigned char*>(command.getPayload().get());
    const _LU_CACHE_RAM_INFO& info = *reinterpret_cast<const _LU_CACHE_RAM_INFO*>(reply);
    const std::uint16_t valid = Common::littleEndian16(info.wValidDataLength);
    // Example: a valid length of 23 gives (23 - 9) / 7 = 2 entries, and 9 or less gives 0; longer
    // lengths are capped at four by the loop bound.
    const unsigned entries = valid >= HEADER_BYTES_COUNTED ? (valid - HEADER_BYTES_COUNTED) / ALGORITHM_ENTRY_BYTES : 0;
    set(controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE,
        static_cast<unsigned int>(Common::littleEndian32(info.dwMemoryAvailableForLUCacheBytes)));
    set(controller, Names::ATTR_NAME_SSD_CACHING_MEMORY_USED,
        static_cast<unsigned int>(Common::littleEndian32(info.dwMemoryUsedForLUCacheBytes)));
    // The ALGORITHM_COUNT bound keeps k within ALGORITHM_NAMES however large the valid length is.
    for (unsigned k = 0; k < ALGORITHM_COUNT && k < entries; ++k)
        publishAlgorithm(controller, reply + FIRST_ALGORITHM_OFFSET + k * ALGORITHM_ENTRY_BYTES, ALGORITHM_NAMES[k]);
}

} // namespace

void publishFlivo(Schema::ArrayController& controller, const IdentifyReply& identify)
{
    const std::uint8_t flags = identify->pbFeaturesSupported[6];
    const std::uint8_t version = identify->pbFeaturesSupported[7];
    const bool supported = isBitSet(flags, 0) && Interface::StorageMod::GlobalCapabilityMaskClass::m_FlivoSupport;
    // Support needs bit 0 and the global m_FlivoSupport switch, while the enabled flag comes from
    // bit 7 alone and is published even when support is FALSE.
    setFlag(controller, Names::ATTR_NAME_SSD_CACHING_SUPPORTED, supported);
    setFlag(controller, Names::ATTR_NAME_SSD_CACHING_ENABLED, isBitSet(flags, 7));
    // Unsupported controllers get no RAID-level, version or memory attributes, and no cache
    // command is sent.
    if (!supported)
        return;
    // Example: flags with bit 2 set and version 1 give RAID5_RAID50 FALSE; version 2 makes it
    // TRUE.
    for (const RaidLevelRow& row : RAID_LEVELS)
        setFlag(controller, row.name, isBitSet(flags, row.bit) && version >= SECOND_VERSION);
    set(controller, Names::ATTR_NAME_SSD_CACHING_VERSION, static_cast<unsigned char>(version));
    readCacheRamInfo(controller);
}

} // namespace ControllerSections
} // namespace Operations
