/*
 * Pairs each active spare drive with the data drive it stands in for. The filter offers this only
 * on spare physical drives of a controller reporting logical drives. For a spare and a data-drive
 * candidate below the owning controller, the predicate scans that controller's logical drives and
 * reads each one's active-spare map from a logical-drive status command, caching maps by logical
 * drive so a visit sends at most one command per logical drive.
 */
#include "operations/control/AssociationPhysicalDrivePhysicalDrive.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/control/AssociationSupport.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/ControlNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/DriveMapTemplates.h"

#include <map>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;

// Maps a spare's drive number to the number of the drive it replaces.
typedef Common::map<unsigned short, unsigned short> SpareMap;
typedef Common::copy_ptr<_LOGICAL_DRIVE_STATUS> StatusReply;
// Views of the status reply indexed by spare drive number: a bitmap of active spares and an array
// of replaced drive numbers.
typedef PhysicalDriveDriveMapTemplate3<StatusReply, 494u, 4u, 827u, 16u, 1008u, 2u> ActiveSpareBitmap;
typedef PhysicalDriveByteByteWordArrayTemplate3<StatusReply, 499u, 32u, 843u, 128u, 1012u, 2u> SpareToReplaceArray;

const char* const NOT_A_PHYSICAL_DRIVE = "Device is not a physical drive - ATTR_NAME_TYPE == ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char* const NOT_A_SPARE = "Device is not a spare drive - ATTR_NAME_DRIVE_TYPE != ATTR_VALUE_DRIVE_TYPE_SPARE";

// A missing controller, a missing count attribute or a count that parses to 0 all count as not
// configured.
bool isConfigured(const Common::shared_ptr<Core::Device>& controller)
{
    const char* count = Interface::StorageMod::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT;
    return controller && controller->HasAttribute(count)
        && ToNumber<unsigned long>(controller->GetAttributeString(count)) != 0;
}

class AssociationPhysicalDrivePhysicalDriveFilter : public Core::Filter {
public:
    // Only the first failing check is reported: an unconfigured controller outranks a wrong device
    // kind, which outranks a drive that is not a spare. A null device gets the answer unchanged.
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& drive) override
    {
        Core::FilterReturn answer;
        if (!drive)
            return answer;
        if (!isConfigured(getOwningController(drive)))
            answer.setUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
        else if (kindOf(*drive) != Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
            refuse(answer, NOT_A_PHYSICAL_DRIVE);
        else if (!drive->HasAttributeValue(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE))
            refuse(answer, NOT_A_SPARE);
        return answer;
    }

private:
    static void refuse(Core::FilterReturn& answer, const char* comment)
    {
        answer.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        answer.SetAttribute(Core::Attribute(Reason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT, Core::AttributeValue(comment)));
    }
};

// The spare and a data drive it replaces in some logical drive of the controller. Each logical
// drive's map is read once per visit, however many data drives ask about it.
class ActiveSparePredicate : public Core::DeviceAssociationOperation::AssociationPredicate {
public:
    ActiveSparePredicate()
        : AssociationPredicate(Drive::ASSOCIATION_ACTIVE_SPARE, RECORD_ON_DEVICE | RECORD_ON_CANDIDATE)
    {
    }

    bool IsAssociated(Common::shared_ptr<Core::Device> spare, Common::shared_ptr<Core::Device> candidate) override
    {
        unsigned short spareNumber = 0;
        unsigned short dataNumber = 0;
        // Cheap attribute checks come first, so status commands go out only for a spare and a data
        // drive with readable numbers; a drive is never paired with itself.
        if (candidate.get() == spare.get()
            || !spare->HasAttributeValue(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE)
            || !candidate->HasAttributeValue(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_DATA)
            || !readDeviceNumber(*spare, spareNumber) || !readDeviceNumber(*candidate, dataNumber))
            return false;
        // Every logical drive below the spare's owning controller is tried; the first whose map
        // sends this spare to this data drive ends the scan.
        const DevicesBelow logicalDrives(getOwningController(spare),
                                         Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        for (Core::DeviceList::const_iterator it = logicalDrives.begin(); it != logicalDrives.end(); ++it) {
            const SpareMap& spares = sparesOf(*it);
            SpareMap::const_iterator replaced = spares.lookup(spareNumber);
            if (replaced != spares.end() && replaced->second == dataNumber)
                return true;
        }
        return false;
    }

private:
    // Keyed by device address, which holds only while the predicate lives, and visit keeps it to
    // one call. An empty map from a failed read is cached too and not retried.
    const SpareMap& sparesOf(const Common::shared_ptr<Core::Device>& logicalDrive)
    {
        std::map<const Core::Device*, SpareMap>::iterator known = m_spares.find(logicalDrive.get());
        if (known == m_spares.end())
            known = m_spares.insert(std::make_pair(logicalDrive.get(), readActiveSpareMap(logicalDrive))).first;
        return known->second;
    }

    std::map<const Core::Device*, SpareMap> m_spares;
};

// Entry i of the spare-to-replace array: a byte, or a little-endian word in the extended form.
bool replacedDrive(const SpareToReplaceArray& array, std::uint32_t i, unsigned short& replaced)
{
    // A nonzero offset width marks two-byte entries. Example: entry 3 in that form needs a length
    // of at least 8, reads bytes 6 and 7, and yields byte 6 plus 256 times byte 7.
    const bool words = array.getOffsetWidth() != 0;
    const std::uint32_t width = words ? 2 : 1;
    if (static_cast<std::uint64_t>(i + 1) * width > array.getLength())
        return false;
    const unsigned char* at = array.data() + i * width;
    replaced = static_cast<unsigned short>(words ? at[0] | at[1] << 8 : at[0]);
    return true;
}

// An extended form needs an offset: 0 would read the reply's own header as drive data.
bool extendedFormPlaced(const StatusReply& reply, std::uint16_t maxPhysical)
{
    // Up to the regular maximum the offsets do not matter; above it both must be nonzero, or the
    // whole reply gives no spares.
    return maxPhysical <= BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES
        || (reply->wOffsetToExtendedActiveSpareMap != 0 && reply->wOffsetToExtendedSpareToReplaceMap != 0);
}

} // namespace

SpareMap readActiveSpareMap(const Common::shared_ptr<Core::Device>& logicalDrive)
{
    SpareMap spares;
    // The logical drive is itself the command's transport; a device that is not a BMICDevice gives
    // an empty map.
    BMICDevice* transport = dynamic_cast<BMICDevice*>(logicalDrive.get());
    if (transport == nullptr)
        return spares;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(Schema::getDriveNumberAttribute(*logicalDrive));
    Core::OperationReturn result;
    // A failed command gives an empty map; its statuses go only into this local result.
    if (!executeAndReport(status, *transport, result))
        return spares;
    const std::uint16_t maxPhysical = transport->getMaxPhysicalDevices();
    const StatusReply& reply = status.getPayload();
    if (!extendedFormPlaced(reply, maxPhysical))
        return spares;
    const ActiveSpareBitmap active(reply, maxPhysical);
    const SpareToReplaceArray replaces(reply, maxPhysical);
    // Each bit of the active bitmap is tried, e.g. a length of 4 covers drives 0 to 31; an active
    // spare whose entry lies past the array's end is left out.
    for (std::uint32_t drive = 0; drive < active.getLength() * 8u; ++drive) {
        unsigned short replaced = 0;
        if (active.isSet(drive) && replacedDrive(replaces, drive, replaced))
            spares[static_cast<unsigned short>(drive)] = replaced;
    }
    return spares;
}

AssociationPhysicalDrivePhysicalDrive::AssociationPhysicalDrivePhysicalDrive()
    : Core::DeviceAssociationOperation(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationPhysicalDrivePhysicalDrive::visit(Core::Device& device)
{
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    ActiveSparePredicate activeSpare;
    Common::list<AssociationPredicate*> predicates;
    predicates.push_back(&activeSpare);
    Common::shared_ptr<Core::Device> root = getOwningController(self);
    CreateAssociations(self, predicates, root);
    return Core::OperationReturn();
}

std::string AssociationPhysicalDrivePhysicalDrive::pNameImpl() const
{
    return Drive::OPERATION_ASSOCIATION_PHYSICAL_DRIVE_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> AssociationPhysicalDrivePhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new AssociationPhysicalDrivePhysicalDriveFilter());
}

} // namespace Operations
