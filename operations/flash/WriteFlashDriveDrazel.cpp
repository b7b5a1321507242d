/*
 * Sends a drive carrier firmware image from caller memory through the drive's array controller, as
 * one command addressed by the drive number. The filter refuses drives whose controller is missing
 * or outside the PRASK and GOVEN families. It also refuses drives whose carrier authentication
 * status is not OK, and each refusal carries a reason and a comment. visit checks the buffer
 * arguments, resolves the controller, reads the image, and builds the target from the drive number
 * plus CARRIER_TARGET.
 */
#include "operations/flash/WriteFlashDriveDrazel.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::DriveDrazel;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Comment = Interface::ZOLTMod::UnavailableOperationReason;

// ORed into the target that physicalDriveTarget builds from the drive number.
const std::uint32_t CARRIER_TARGET = 0x10000;

// Sets the unavailable reason and attaches the comment attribute beside it.
void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment)
{
    verdict.setUnavailable(reason);
    verdict.SetAttribute(Core::Attribute(Comment::ATTR_NAME_UNAVAILABLE_REASON_COMMENT, Core::AttributeValue(comment)));
}

class WriteFlashDriveDrazelFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> controller = findArrayController(device);
        // A missing controller and a wrong firmware family share one reason and comment; the
        // carrier test runs only once both pass.
        if (!controller ||
            (!controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK) &&
             !controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN)))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED,
                   "The operation is only supported for FW families PRASK and GOVEN");
        else if (!device->HasAttributeValue(Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS,
                                            Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CARRIER_AUTHENTICATION_STATUS_NOT_OK,
                   "The carrier authentication status is not OK - pPhysicalDriveStatus->bDriveAuthenticati");
        return verdict;
    }
};

} // namespace

WriteFlashDriveDrazel::WriteFlashDriveDrazel() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashDriveDrazel::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    MemoryImage image;
    // Missing buffer arguments are reported before the controller lookup or any memory read.
    if (!hasMemoryImageArguments(*this, names, result))
        return result;
    const Common::shared_ptr<Core::Device> controller = findArrayController(drive.GetSharedThis());
    Schema::ArrayController* carrierPath = dynamic_cast<Schema::ArrayController*>(controller.get());
    // The filter requires a controller; one that is not an ArrayController ends in unreachable().
    if (carrierPath == nullptr)
        return unreachable();
    if (!readMemoryImage(*this, names, result, image))
        return result;
    // The device number is parsed into 16 bits. physicalDriveTarget and physicalDriveIndexHigh
    // split it between the target and the high index field.
    const std::uint16_t number = ToNumber<std::uint16_t>(drive.GetAttributeString(Drive::ATTR_NAME_DEVICE_NUMBER));
    Common::copy_ptr<FlashDriveDrazelTrait::Payload> payload(image.length);
    std::memcpy(payload.get(), image.bytes, image.length);
    SetControllerCommand<FlashDriveDrazelTrait> flash(payload);
    flash.setTarget(physicalDriveTarget(number) | CARRIER_TARGET);
    flash.setIndexHigh(physicalDriveIndexHigh(number));
    // The block count is the image length in bytes, the same size as the payload.
    flash.setBlockCount(image.length);
    executeAndReport(flash, static_cast<BMICDevice&>(*carrierPath), result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashDriveDrazel::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // Publishes only a firmware file-name argument, for any device.
    return fileNameCapability(Flash::ATTR_NAME_FIRMWARE_FILE_NAME);
}

std::string WriteFlashDriveDrazel::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_DRIVE_DRAZEL;
}

int WriteFlashDriveDrazel::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashDriveDrazel::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashDriveDrazelFilter());
}

} // namespace Operations
