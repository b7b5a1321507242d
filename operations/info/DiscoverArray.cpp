/*
 * Builds the arrays of an array controller from its logical drives. discoverArrays runs identify
 * to learn how many logical drives are configured, then probes drive numbers from 0. For each
 * number it reads the configuration and status into an _ArrayInfo record, which findOrAddArrayInfo
 * places in the Walk's array list. After the pass, addAddresses attaches each drive's SCSI address
 * to its record, and publishArrays adds one Schema::Array child per record, using the Walk's
 * combined data and spare sets to trim transient drives. A result that turns unsuccessful ends the
 * pass and returns before anything is published.
 */
#include "operations/info/DiscoverArray.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "commands/transports/LogicalDeviceList.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"
#include "operations/DriveSets.h"
#include "operations/LogicalDriveDriveSets.h"
#include "operations/info/ArrayInfoRecord.h"
#include "operations/info/FilterControllerStatusHBAMode.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

const unsigned char ROAMING_SPARES = 0x01;
const unsigned char IO_BYPASS = 0x08;

typedef SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> SenseConfiguration;
typedef SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> SenseStatus;

// Available only when both controller-status filters pass: a failing first verdict is returned as
// is; otherwise the HBA-mode verdict's attributes are merged in and its availability decides.
class DiscoverArrayFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict = FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
        if (!verdict.available)
            return verdict;
        const Core::FilterReturn mode = FilterControllerStatusHBAMode().apply(device);
        verdict.MergeAttributes(mode);
        verdict.available = mode.available;
        return verdict;
    }
};

// What one pass over the controller's logical drives collects.
struct Walk {
    // Both sets start empty and sized for the transport, so addDrives can build the unions of
    // every record's data and spare drives during the pass.
    explicit Walk(BMICDevice& transport) : allData(emptyDriveSet(transport)), allSpares(emptyDriveSet(transport)) {}

    PhysicalDriveMap allData;
    PhysicalDriveMap allSpares;
    ArrayInfoList arrays;
    // Maps each accepted logical drive number to the array record it joined.
    ArrayNumberIndex index;
};

// A logical drive in rapid parity initialisation is left out on a controller that does not
// support it.
bool leftOut(const Core::Device& controller, const SenseStatus& status)
{
    const std::string text = Schema::logicalDriveStatusValue(status.getPayload());
    const bool initializing = text == Volume::ATTR_VALUE_STATUS_RPI_IN_PROGRESS || text == Volume::ATTR_VALUE_STATUS_RPI_QUEUED;
    return initializing && !controller.HasAttributeValue(Controller::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                                         Controller::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE);
}

// The drives of the original configuration that the current one no longer uses as data drives.
PhysicalDriveMap transientDrives(BMICDevice& transport, unsigned short number, const PhysicalDriveMap& data,
                                 Core::OperationReturn& result)
{
    PhysicalDriveMap transient = emptyDriveSet(transport);
    SenseLogicalDriveCommand<SenseOriginalLogicalDriveConfigurationTrait> original(number);
    // A failed command or unsuccessful result returns an empty set; an unsuccessful result also
    // ends the pass in discoverArrays.
    if (!executeAndReport(original, transport, result) || !result.IsSuccess())
        return transient;
    addDrives(transient, replyDriveSet(original.getPayload(), LOGICAL_DRIVE_DATA_DRIVES, transport));
    removeDrives(transient, data);
    return transient;
}

_ArrayInfo arrayOf(const Core::Device& controller, BMICDevice& transport, unsigned short number,
                   const SenseConfiguration& configuration, const SenseStatus& status, Core::OperationReturn& result)
{
    const _LOGICAL_DRIVE_CONFIG& config = *configuration.getPayload();
    _ArrayInfo record;
    record.logicalDrives = emptyLogicalDriveSet(transport);
    // A bitmap holding only this drive: number 10 sets byte 1 to 0x04, and a number past the map's
    // length leaves it empty.
    if (number / 8u < record.logicalDrives.getLength())
        record.logicalDrives.data()[number / 8u] = static_cast<unsigned char>(1u << (number % 8u));
    record.dataDrives = replyDriveSet(configuration.getPayload(), LOGICAL_DRIVE_DATA_DRIVES, transport);
    record.spareDrives = replyDriveSet(configuration.getPayload(), LOGICAL_DRIVE_SPARE_DRIVES, transport);
    record.activeSpareDrives = replyDriveSet(status.getPayload(), LOGICAL_DRIVE_ACTIVE_SPARES, transport);
    // Active spares are folded into the spare set so every spare listing includes them.
    addDrives(record.spareDrives, record.activeSpareDrives);
    record.failedDrives = replyDriveSet(status.getPayload(), LOGICAL_DRIVE_FAILED_DRIVES, transport);
    // Transient drives are read only when the configuration reports an original configuration.
    record.transientDataDrives = (config.bConfigurationFlags & LOGICAL_DRIVE_HAS_ORIGINAL_CONFIGURATION) != 0
        ? transientDrives(transport, number, record.dataDrives, result)
        : emptyDriveSet(transport);
    if (holdsAnyDrive(record.spareDrives) && (config.bMoreUnitFlags & ROAMING_SPARES) != 0)
        record.spareRebuildMode = Schema::Array::SPARE_REBUILD_ROAMING;
    // ioBypass is set only when the controller advertises I/O bypass support; otherwise it keeps
    // the record's default.
    if (controller.HasAttributeValue(Controller::ATTR_NAME_IO_BYPASS_SUPPORTED,
                                     Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE))
        record.ioBypass = (config.bMoreUnitFlags & IO_BYPASS) != 0 ? 1 : 0;
    return record;
}

// True when the number holds a configured logical drive that takes part in an array.
bool readLogicalDrive(const Core::Device& controller, BMICDevice& transport, unsigned short number, Walk& walk,
                      Core::OperationReturn& result)
{
    SenseConfiguration configuration(number);
    if (!executeAndReport(configuration, transport, result))
        return false;
    SenseStatus status(number);
    if (!executeAndReport(status, transport, result) || !result.IsSuccess())
        return false;
    // Drives left out or with no assigned drives return false, so they do not count toward the
    // configured total and probing goes on to higher numbers.
    if (leftOut(controller, status) || configuration.getPayload()->wAssignedDrives == 0)
        return false;
    const _ArrayInfo record = arrayOf(controller, transport, number, configuration, status, result);
    addDrives(walk.allData, record.dataDrives);
    addDrives(walk.allSpares, record.spareDrives);
    addDrives(walk.allSpares, record.activeSpareDrives);
    // Records, under the drive number, the list entry that findOrAddArrayInfo returns for this
    // record.
    walk.index[number] = findOrAddArrayInfo(record, walk.arrays);
    return true;
}

void addAddresses(Schema::ConcreteSCSIDevice& scsi, Walk& walk)
{
    // Each indexed drive gets its SCSI address, or an empty one when the logical device list has
    // no entry for its number, paired with the number on its array record.
    LogicalDeviceList addresses(scsi.getAddress());
    for (ArrayNumberIndex::iterator entry = walk.index.begin(); entry != walk.index.end(); ++entry) {
        LogicalDeviceList::NumberMap::iterator found = addresses.find(entry->first);
        const std::string address = found != addresses.byNumber.end() ? found->second : std::string();
        entry->second->logicalDriveAddresses.push_back(Common::pair<std::string, unsigned short>(address, entry->first));
    }
}

void publishArrays(Core::Device& controller, Walk& walk)
{
    unsigned short number = 0;
    // Arrays are numbered by their position in the list, from 0, in the order the records were
    // added.
    for (ArrayInfoIterator entry = walk.arrays.begin(); entry != walk.arrays.end(); ++entry, ++number) {
        // A drive that any logical drive of the controller uses as a data drive or spare is not
        // left behind by a transformation.
        removeDrives(entry->transientDataDrives, walk.allData);
        removeDrives(entry->transientDataDrives, walk.allSpares);
        controller.AddDevice(Common::shared_ptr<Core::Device>(new Schema::Array(
            number, entry->logicalDrives, entry->dataDrives, entry->transientDataDrives, entry->spareDrives,
            entry->activeSpareDrives, entry->failedDrives, entry->logicalDriveAddresses,
            static_cast<std::uint32_t>(entry->spareRebuildMode), entry->ioBypass != 0)));
    }
}

} // namespace

Core::OperationReturn discoverArrays(Core::Device& controller, BMICDevice& transport, Schema::ConcreteSCSIDevice& scsi)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Walk walk(transport);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (executeAndReport(identify, transport, result) && result.IsSuccess()) {
        // Probing stops once the shared result fails, after the configured count is found, or at
        // the controller's maximum.
        const unsigned configured = configuredLogicalDrives(*identify.getPayload());
        const unsigned maximum = transport.getMaxLogicalDevices();
        unsigned found = 0;
        for (unsigned number = 0; result.IsSuccess() && number < maximum && found < configured; ++number)
            if (readLogicalDrive(controller, transport, static_cast<unsigned short>(number), walk, result))
                ++found;
    }
    // A failure returns before any address lookup or array is published.
    if (!result.IsSuccess())
        return result;
    addAddresses(scsi, walk);
    publishArrays(controller, walk);
    return result;
}

DiscoverArray::DiscoverArray() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverArray::visit(Schema::ArrayController& device)
{
    // The controller serves as the device to publish on, the command transport and the SCSI device
    // for address lookup.
    return discoverArrays(device, device, device);
}

std::string DiscoverArray::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_ARRAYS;
}

int DiscoverArray::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverArrayFilter());
}

} // namespace Operations
