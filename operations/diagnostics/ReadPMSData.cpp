/*
 * Turns one performance-monitoring sample read from an array controller into an attribute tree.
 * visit checks the two arguments, collects the drive numbers present under the controller and
 * sends SamplePMSData. It then passes the reply bytes, the layout the command reports and that
 * scope to pmsSampleTree. pmsSampleTree cuts the buffer to the length the sample states, publishes
 * the header fields and adds one child per volume and per physical record. A record gets a child
 * only when its index is a known drive number and the record fits. The capability tree offers the
 * same argument values that visit accepts.
 */
#include "operations/diagnostics/ReadPMSData.h"

#include "commands/BmicLeafCommands.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/control/CapabilityNodes.h"
#include "operations/diagnostics/ControllerMaintenanceWrites.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/payloads/PerformancePayloads.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace Operations {

namespace {

namespace Diag = Interface::DiagnosticMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_ASSOCIATION;

const std::uint32_t TOTAL_LENGTH_FROM_VERSION = 102; // dwTotalStructureLength holds data above it

// A published counter: the attribute key and the byte offset of its 32-bit value, counted from the
// start of the sample for header fields or from the start of a record for record fields.
struct Field {
    const char* key;
    std::uint32_t offset;
};

// pmsSampleTree writes every header key, even when the field lies past the held length; such a
// field reads as 0 through read32. Record fields are instead left out.
const Field HEADER_FIELDS[] = {
    {"ATTR_NAME_SAMPLE_INTERVAL", 0},
    {"ATTR_NAME_STRUCTURE_VERSION", 4},
    {"ATTR_NAME_VOLUME_MASK", 8},
    {"ATTR_NAME_PERCENT_BUSY", 12},
    {"ATTR_NAME_COMMAND_LIST_COUNT", 16},
    {"ATTR_NAME_COMMAND_LIST_LATENCY", 20},
    {"ATTR_NAME_PERCENT_ACTIVE", 24},
    {"ATTR_NAME_LOGICAL_REQUEST_COUNT", 28},
    {"ATTR_NAME_MAX_OUTSTANDING_CMD_LISTS", 32},
    {"ATTR_NAME_AVG_FREE_PHYSICAL_REQUESTS", 36},
    {"ATTR_NAME_AVG_FREE_LOGICAL_REQUESTS", 40},
    {"ATTR_NAME_AVG_FREE_TOTAL_XBUF_SECTORS", 44},
    {"ATTR_NAME_AVG_FREE_LARGEST_XBUF_SECTORS", 48},
    {"ATTR_NAME_AVG_FREE_PROCESSOR_RAM", 52},
    {"ATTR_NAME_AVG_LOCKED_STRIPES", 56},
    {"ATTR_NAME_AVG_LOCKED_STRIPES_WAITING", 60},
    {"ATTR_NAME_MAX_DMA_XFER_QUEUE_DEPTH", 64},
    {"ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA", 68},
    // Up to version 104 these two lie inside volume record 0; they are published all the same.
    {"ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE", 92},
    {"ATTR_NAME_AVG_DIRTY_CACHE_LINES", 96},
};

// A record field holds data when the valid length reaches past its offset.
const Field VOLUME_FIELDS[] = {
    {"ATTR_NAME_LOGICAL_WRITES", 0},
    {"ATTR_NAME_LOGICAL_READS", 4},
    {"ATTR_NAME_AVG_QUEUE_DEPTH", 8},
    {"ATTR_NAME_CACHE_HITS", 12},
    {"ATTR_NAME_CACHE_MISSES", 16},
    {"ATTR_NAME_READ_AHEAD_SECTOR_COUNT", 20},
    {"ATTR_NAME_SECTORS_READ", 24},
    {"ATTR_NAME_SECTORS_WRITTEN", 28},
    {"ATTR_NAME_UNALIGNED_READS", 32},
    {"ATTR_NAME_UNALIGNED_WRITES", 36},
    {"ATTR_NAME_NON_SEQ_READS", 40},
    {"ATTR_NAME_NON_SEQ_WRITES", 44},
    {"ATTR_NAME_AVG_READ_LATENCY", 48},
    {"ATTR_NAME_AVG_WRITE_LATENCY", 52},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", 56},
    {"ATTR_NAME_MAX_WRITE_REQUEST_LATENCY", 60},
    {"ATTR_NAME_POSTED_WRITES", 64},
    {"ATTR_NAME_FLUSH_WRITE_REQUESTS", 68},
    {"ATTR_NAME_SECTORS_FLUSHED", 72},
    {"ATTR_NAME_VOLUME_FLAGS", 76},
    {"ATTR_NAME_FLUSH_READ_REQUESTS", 80},
    {"ATTR_NAME_COALESCED_REQUESTS", 84},
};

// The key suffixes of the by-size counters, in counter order; the static_assert below keeps the
// two counts equal.
const char* const SIZE_BUCKETS[] = {"1_2",     "3_4",      "5_8",       "9_16",      "17_32",     "33_64",
                                    "65_128",  "129_256",  "257_512",   "513_1024",  "1025_2048", "2048_"};

// The counter arrays of a volume record, where the record's layout places them: by request size
// (one counter per size bucket) or by LBA zone (counters 0 to 15).
struct CounterRun {
    const char* prefix;
    std::size_t offset;
    std::size_t count;
    bool bySize;
};
// count is the member's size in 32-bit counters; for example, a 12-entry uint32 array gives count
// 12 and one key per entry.
#define COUNTER_RUN(prefix, member, bySize) \
    {prefix, offsetof(_PMS_VOLUME_DATA, member), sizeof(_PMS_VOLUME_DATA::member) / sizeof(std::uint32_t), bySize}
const CounterRun VOLUME_COUNTER_RUNS[] = {
    COUNTER_RUN("ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_", dwReadRequestCountsBySize, true),
    COUNTER_RUN("ATTR_NAME_WRITE_REQUEST_COUNT_BY_SIZE_", dwWriteRequestCountsBySize, true),
    COUNTER_RUN("ATTR_NAME_READ_REQUEST_COUNT_BY_LBA_ZONE_", dwReadRequestCountsByLBAZone, false),
    COUNTER_RUN("ATTR_NAME_WRITE_REQUEST_COUNT_BY_LBA_ZONE_", dwWriteRequestCountsByLBAZone, false),
};
#undef COUNTER_RUN
static_assert(sizeof SIZE_BUCKETS / sizeof SIZE_BUCKETS[0] == sizeof(_PMS_VOLUME_DATA::dwReadRequestCountsBySize) / 4,
              "one size bucket name per counter");

const Field PHYSICAL_FIELDS[] = {
    {"ATTR_NAME_READ_REQUESTS", 0},
    {"ATTR_NAME_WRITE_REQUESTS", 4},
    {"ATTR_NAME_MAX_QUEUE_DEPTH", 8},
    {"ATTR_NAME_AVG_REQUEST_LATENCY", 12},
    {"ATTR_NAME_MAX_REQUEST_LATENCY", 16},
    {"ATTR_NAME_MAX_WAIT_TIME_BETWEEN_COMPLETIONS", 20},
    {"ATTR_NAME_PHYSICAL_FLAGS", 24},
};

// Caps on how many bytes of one record are read, however large the layout says the valid part or
// the record stride is.
const std::uint32_t VOLUME_RECORD_MAX = 320;
const std::uint32_t PHYSICAL_RECORD_MAX = 52;

class ReadPMSDataFilter : public Core::Filter {
public:
    // Whether the operation applies to a device is left entirely to pmsConfiguredControllerRule.
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        return pmsConfiguredControllerRule(device);
    }
};

// A host-order counter of the sample; the caller has checked that it lies inside.
std::string counter(const std::uint8_t* at)
{
    std::uint32_t value;
    // memcpy reads the value at any alignment, since record offsets in the buffer need not be
    // multiples of four.
    std::memcpy(&value, at, sizeof value);
    return std::to_string(value);
}

// Gives 0 when the four bytes do not fit in length. For example, offset 70 with length 72 gives 0.
// A null sample with length 0 also gives 0, so the header loop never dereferences it.
std::uint32_t read32(const std::uint8_t* sample, std::size_t length, std::size_t offset)
{
    std::uint32_t value = 0;
    if (offset + sizeof value <= length)
        std::memcpy(&value, sample + offset, sizeof value);
    return value;
}

void putFields(Core::AttributeMap& map, const std::uint8_t* record, std::uint32_t validBytes, const Field* fields,
               std::size_t count)
{
    // A field is written only when validBytes exceeds its offset. With validBytes 50, the fields
    // at offsets 0 to 48 are published and those at 52 and above are omitted.
    for (std::size_t i = 0; i < count; ++i)
        if (validBytes > fields[i].offset)
            map[fields[i].key] = Core::AttributeValue(counter(record + fields[i].offset));
}

Core::AttributeMap volumeMap(const std::uint8_t* record, std::uint32_t validBytes, unsigned short number)
{
    Core::AttributeMap map;
    map[ATTR_NAME_TYPE] = Core::AttributeValue(std::string(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    map[ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makeLogicalDriveAssociation(number));
    putFields(map, record, validBytes, VOLUME_FIELDS, sizeof VOLUME_FIELDS / sizeof VOLUME_FIELDS[0]);
    // A whole counter run is written once validBytes passes the run's start offset.
    for (const CounterRun& run : VOLUME_COUNTER_RUNS) {
        if (validBytes <= run.offset)
            continue;
        for (std::size_t k = 0; k < run.count; ++k) {
            // Size runs take a bucket name and zone runs take the index. So k = 1 of the
            // read-by-size run gives "ATTR_NAME_READ_REQUEST_COUNT_BY_SIZE_3_4", and k = 5 of a
            // zone run gives the prefix followed by "5".
            const std::string key = run.prefix + (run.bySize ? std::string(SIZE_BUCKETS[k]) : std::to_string(k));
            map[key] = Core::AttributeValue(counter(record + run.offset + 4 * k));
        }
    }
    return map;
}

Core::AttributeMap physicalMap(const std::uint8_t* record, std::uint32_t validBytes, unsigned short number)
{
    Core::AttributeMap map;
    map[ATTR_NAME_TYPE] = Core::AttributeValue(std::string(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    map[ATTR_NAME_ASSOCIATION] = Core::AttributeValue(makePhysicalDriveAssociation(number));
    putFields(map, record, validBytes, PHYSICAL_FIELDS, sizeof PHYSICAL_FIELDS / sizeof PHYSICAL_FIELDS[0]);
    return map;
}

// The sample's length as far as it holds data: the buffer, cut to the total length the sample
// states from the version that defines it.
std::size_t heldLength(const std::uint8_t* sample, std::size_t length)
{
    // Samples whose version at offset 4 is 102 or lower keep the whole buffer. For a later
    // version, the total length at offset 72 shortens the buffer. For example, version 103 with
    // total 900 and buffer 1024 gives 900; a total of 0 or of 1024 or more gives 1024.
    if (read32(sample, length, 4) <= TOTAL_LENGTH_FROM_VERSION)
        return length;
    const std::uint32_t total = read32(sample, length, 72);
    return total != 0 && total < length ? total : length;
}

bool inside(std::uint64_t offset, std::uint32_t bytes, std::size_t length)
{
    // Written as a subtraction after checking offset ≤ length, so offset + bytes is never formed
    // and cannot wrap.
    return offset <= length && bytes <= length - offset;
}

std::set<std::string> numbersOf(Schema::ArrayController& controller, const char* type, const char* numberName)
{
    Core::DeviceList found;
    Core::DeviceFinder finder(controller.GetSharedThis());
    finder.AddCriterion(ATTR_NAME_TYPE, type);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    std::set<std::string> numbers;
    for (const Common::shared_ptr<Core::Device>& device : found)
        numbers.insert(device->GetAttributeString(numberName));
    return numbers;
}

} // namespace

Common::shared_ptr<Core::AttributeComposite> pmsSampleTree(const std::uint8_t* sample, std::size_t length,
                                                           const PMSSampleLayout& layout, const PMSSampleScope& scope)
{
    // A null sample is given length 0. The header then reads as all zeros and no record passes
    // inside().
    length = sample == nullptr ? 0 : heldLength(sample, length);
    Core::AttributeMap controller;
    controller[ATTR_NAME_TYPE] =
        Core::AttributeValue(std::string(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    controller[ATTR_NAME_ASSOCIATION] = Core::AttributeValue(scope.controllerAssociation);
    for (const Field& field : HEADER_FIELDS)
        controller[field.key] = Core::AttributeValue(std::to_string(read32(sample, length, field.offset)));
    Common::shared_ptr<Core::AttributeComposite> root(
        new Core::AttributeComposite(Diag::ATTR_NAME_PMS_DATA, Core::AttributeValue(controller)));

    // For example, volumeValidBytes 400 with volumeRecordSize 328 gives min(400, min(328, 320)) =
    // 320 bytes read per record. Records are still stepped by the full 328.
    const std::uint32_t volumeBytes = std::min(layout.volumeValidBytes, std::min(layout.volumeRecordSize, VOLUME_RECORD_MAX));
    for (std::uint32_t i = 0; i < scope.maxLogical; ++i) {
        const std::uint64_t offset = layout.volumeDataOffset + std::uint64_t(i) * layout.volumeRecordSize;
        // Record i is kept only when some logical drive's number text equals the decimal text of
        // i, and the capped record bytes lie within the held length.
        if (scope.logicalNumbers.count(std::to_string(i)) == 0 || !inside(offset, volumeBytes, length))
            continue;
        const Core::AttributeMap map = volumeMap(sample + offset, volumeBytes, static_cast<unsigned short>(i));
        root->AddChild(Common::shared_ptr<Core::AttributeComposite>(
            new Core::AttributeComposite(Diag::ATTR_NAME_PMS_VOLUME_DATA, Core::AttributeValue(map))));
    }
    const std::uint32_t physicalBytes = std::min(layout.physicalValidBytes, PHYSICAL_RECORD_MAX);
    // When no physical bytes are valid the loop does not run at all. A volume record, by contrast,
    // is still added with only its type and association when volumeBytes is 0.
    for (std::uint32_t i = 0; physicalBytes != 0 && i < scope.maxPhysical; ++i) {
        const std::uint64_t offset = layout.physicalDataOffset + std::uint64_t(i) * layout.physicalRecordSize;
        if (scope.physicalNumbers.count(std::to_string(i)) == 0 || !inside(offset, physicalBytes, length))
            continue;
        const Core::AttributeMap map = physicalMap(sample + offset, physicalBytes, static_cast<unsigned short>(i));
        root->AddChild(Common::shared_ptr<Core::AttributeComposite>(
            new Core::AttributeComposite(Diag::ATTR_NAME_PMS_PHYSICAL_DATA, Core::AttributeValue(map))));
    }
    return root;
}

ReadPMSData::ReadPMSData() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadPMSData::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // Both arguments must be present before either value is checked; the first missing one is
    // reported and ends the call.
    if (!hasArgument(Diag::ATTR_NAME_RESET_PMS_COUNTERS)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Diag::ATTR_NAME_RESET_PMS_COUNTERS, result);
        return result;
    }
    if (!hasArgument(Diag::ATTR_NAME_PMS_DATA_TYPE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Diag::ATTR_NAME_PMS_DATA_TYPE, result);
        return result;
    }
    // SAMPLE is always set. TRUE adds RESET_COUNTERS and RAW adds RAW_SAMPLES; FALSE and AVERAGES
    // add nothing, and any other text is reported as invalid.
    std::uint32_t flags = SamplePMSData::SAMPLE;
    const std::string reset = getArgumentString(Diag::ATTR_NAME_RESET_PMS_COUNTERS);
    if (reset == Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE) {
        flags |= SamplePMSData::RESET_COUNTERS;
    } else if (reset != Diag::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Diag::ATTR_NAME_RESET_PMS_COUNTERS, result);
        return result;
    }
    const std::string type = getArgumentString(Diag::ATTR_NAME_PMS_DATA_TYPE);
    if (type == Diag::ATTR_VALUE_PMS_DATA_TYPE_RAW) {
        flags |= SamplePMSData::RAW_SAMPLES;
    } else if (type != Diag::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Diag::ATTR_NAME_PMS_DATA_TYPE, result);
        return result;
    }

    PMSSampleScope scope;
    scope.logicalNumbers = numbersOf(controller, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                                     Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER);
    scope.physicalNumbers = numbersOf(controller, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                      Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER);
    BMICDevice& transport = static_cast<BMICDevice&>(controller);
    // The command starts with an empty layout, and the tree is built from sample.getLayout() read
    // after execution.
    SamplePMSData sample(flags, PMSSampleLayout{});
    sample.setNoCacheUpdate(true);
    // When the command cannot be sent or the result is not a success, the result is returned as
    // executeAndReport left it, with no tree.
    if (!executeAndReport(sample, transport, result) || !result.IsSuccess())
        return result;
    scope.controllerAssociation = makeUniqueIdAssociation(controller);
    // The controller's maximum device counts bound the record loops; indices at or past them are
    // never examined.
    scope.maxLogical = transport.getMaxLogicalDevices();
    scope.maxPhysical = transport.getMaxPhysicalDevices();
    const Common::shared_ptr<Core::AttributeComposite> tree =
        pmsSampleTree(reinterpret_cast<const std::uint8_t*>(sample.getPayload().get()), sample.getPayload().byteSize(),
                      sample.getLayout(), scope);
    // The whole tree goes into the result as a single ATTR_NAME_PMS_DATA attribute.
    result.addAttribute(Core::Attribute(Diag::ATTR_NAME_PMS_DATA, Core::AttributeValue(tree)), false);
    return result;
}

Common::shared_ptr<Core::Capability> ReadPMSData::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // Two setting classes, each listing the two values visit accepts. The boolean flags differ
    // only on FALSE and AVERAGES.
    Common::shared_ptr<Core::Capability> reset = settingClass(Diag::ATTR_NAME_RESET_PMS_COUNTERS);
    reset->AddCapability(settingValue(Diag::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, false, false));
    reset->AddCapability(settingValue(Diag::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, true, false));
    Common::shared_ptr<Core::Capability> type = settingClass(Diag::ATTR_NAME_PMS_DATA_TYPE);
    type->AddCapability(settingValue(Diag::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, true, false));
    type->AddCapability(settingValue(Diag::ATTR_VALUE_PMS_DATA_TYPE_RAW, false, false));
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(reset);
    root->AddCapability(type);
    return root;
}

std::string ReadPMSData::pNameImpl() const
{
    return Diag::OPERATION_READ_PMS_DATA;
}

int ReadPMSData::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> ReadPMSData::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadPMSDataFilter());
}

} // namespace Operations
