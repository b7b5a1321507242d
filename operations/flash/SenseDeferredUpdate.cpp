/*
 * Offers a read operation on a physical drive that sends the BMIC deferred-update status sense and
 * copies the reply into caller memory, given as a buffer address and size. The filter judges
 * availability first: the controller's own status, then whether the controller reports a
 * deferred-update script version, then whether that version serves the drive's interface. visit
 * checks the buffer arguments and the controller, then requires the buffer to be exactly
 * REPLY_BYTES long before sending anything.
 */
#include "operations/flash/SenseDeferredUpdate.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::PhysicalDrive;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;

// Whether the controller's deferred-update script version serves a drive of this interface; a
// version it does not know puts no condition.
bool servedByScriptVersion(const std::string& version, const std::string& interface)
{
    // SSD variants count with their interface family.
    const bool sas = interface == Drive::ATTR_VALUE_INTERFACE_SAS || interface == Drive::ATTR_VALUE_INTERFACE_SAS_SSD;
    const bool sata =
        interface == Drive::ATTR_VALUE_INTERFACE_SATA || interface == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
    if (version == Controller::ATTR_VALUE_DDFF_VERSION_SAS_ONLY)
        return sas;
    if (version == Controller::ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA)
        return sas || sata;
    // Example: a SAS-only version and a SATA drive give false, and the filter marks the drive
    // unavailable for its drive type.
    return true;
}

class SenseDeferredUpdateFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = findArrayController(device);
        // takeControllerStatus fills the verdict; when it returns false, that verdict stands and
        // no version test is made.
        if (!takeControllerStatus(device, verdict))
            return verdict;
        if (!controller || !controller->HasAttribute(Controller::ATTR_NAME_DDFF_VERSION))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DDFF_VERSION_NOT_AVAILABLE);
        else if (!servedByScriptVersion(controller->GetAttributeString(Controller::ATTR_NAME_DDFF_VERSION),
                                        device->GetAttributeString(Drive::ATTR_NAME_INTERFACE)))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_TYPE_NOT_SUPPORTED_BY_DDFF);
        return verdict;
    }
};

} // namespace

SenseDeferredUpdate::SenseDeferredUpdate() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn SenseDeferredUpdate::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    // Arguments are checked before the controller, so missing arguments are reported rather than
    // an unreachable drive.
    if (!hasMemoryImageArguments(*this, names, result))
        return result;
    if (!findArrayController(drive.GetSharedThis()))
        return unreachable();
    MemoryImage buffer;
    if (!readMemoryImage(*this, names, result, buffer))
        return result;
    // Any other length, shorter or longer, is refused and named after the size argument, and no
    // command is sent.
    if (buffer.length != REPLY_BYTES) {
        refuseArgument(Flash::ATTR_NAME_BUFFER_SIZE, result);
        return result;
    }
    const std::uint16_t number = ToNumber<std::uint16_t>(drive.GetAttributeString(Drive::ATTR_NAME_DEVICE_NUMBER));
    SensePhysicalDriveCommand<SenseDeferredUpdateStatusTrait> sense(number);
    sense.setBlockCount(REPLY_BYTES);
    // The copy happens only when the command ran and reported success; otherwise the caller's
    // buffer stays untouched.
    if (executeAndReport(sense, static_cast<BMICDevice&>(drive), result) && result.IsSuccess())
        std::memcpy(const_cast<std::uint8_t*>(buffer.bytes), sense.getPayload().get(), REPLY_BYTES);
    return result;
}

Common::shared_ptr<Core::Capability> SenseDeferredUpdate::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // Advertises the two buffer arguments as numeric.
    return numericArguments({Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE}, std::string());
}

std::string SenseDeferredUpdate::pNameImpl() const
{
    return Flash::OPERATION_SENSE_DEFERRED_UPDATE_STATUS;
}

int SenseDeferredUpdate::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> SenseDeferredUpdate::pFilterImpl() const
{
    // A new filter each call, owned by the returned shared_ptr.
    return Common::shared_ptr<Core::Filter>(new SenseDeferredUpdateFilter());
}

} // namespace Operations
