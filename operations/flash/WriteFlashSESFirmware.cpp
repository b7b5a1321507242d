/*
 * Downloads SES firmware to one enclosure processor with SCSI WRITE BUFFER, taking the image from
 * a caller-given buffer address and size. visit checks the arguments, the owning controller, the
 * mode and the image size. It then sends one download, an activation alone, or a deferred download
 * followed by an activation. A device flash error on the deferred step adds the command's sense
 * information to the result. sesDownloadAvailability is the filter's only rule and is declared in
 * the header for use elsewhere. pCapabilityImpl publishes the same argument set for every device.
 */
#include "operations/flash/WriteFlashSESFirmware.h"

#include "commands/WriteBuffer.h"
#include "common/DebugLog.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/flash/ControllerFirmwareRule.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/SEP.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::SEP;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Cap = Interface::ZOLTMod::Capability;

// Used when the transfer-size argument is absent, and published as that argument's default.
const std::uint32_t DEFAULT_TRANSFER_SIZE = 4096;
const std::uint8_t DEFERRED = 0x0E;
const std::uint8_t ACTIVATE = 0x0F;
const std::uint8_t DOWNLOAD_THEN_ACTIVATE = 0xEF;

class WriteFlashSESFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        return sesDownloadAvailability(device);
    }
};

// Modes 1, 5 and 7 are sent as given. 0xEF is split into DEFERRED then ACTIVATE. ACTIVATE itself
// is handled before this check in visit.
bool downloadMode(std::uint8_t mode)
{
    return mode == 1 || mode == 5 || mode == 7 || mode == DEFERRED || mode == DOWNLOAD_THEN_ACTIVATE;
}

// When senseInformation is given, it receives the command's sense information after the command
// ran, whatever the outcome.
void commandStep(std::uint32_t mode, const MemoryImage& image, std::uint32_t transferSize, std::uint8_t bufferId,
                 SCSIDevice& sep, Core::OperationReturn& result, std::uint32_t* senseInformation = nullptr)
{
    FlashSESFirmware command(mode, image.bytes, image.length, transferSize, bufferId);
    executeAndReport(command, sep, result);
    if (senseInformation != nullptr)
        *senseInformation = command.getSenseInformation();
}

} // namespace

// Behind an adapter only CSMI support counts, with no status or firmware check. Behind a
// controller, a bad status is left in the verdict by takeControllerStatus. The firmware check
// applies only when the device is a SEP.
Core::FilterReturn sesDownloadAvailability(const Common::shared_ptr<Core::Device>& sep)
{
    Core::FilterReturn verdict;
    const Common::shared_ptr<Core::Device> owner = getOwningController(sep);
    if (ownedByAdapter(owner)) {
        if (!ownedByCsmiAdapter(owner))
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
    if (!owner) {
        verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
    if (takeControllerStatus(owner, verdict) &&
        sep->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) &&
        !sesDownloadControllerFirmwareSupported(owner))
        verdict.setUnavailable(
            Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE);
    return verdict;
}

WriteFlashSESFirmware::WriteFlashSESFirmware() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashSESFirmware::visit(Schema::SEP& sep)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // A missing mode is recorded, but checking goes on so that a missing address or size lands in
    // the same result. The mode then reads as 0, so the image arguments are still checked.
    if (!hasArgument(Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, result);
    const std::uint8_t mode = numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, 0);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    // hasMemoryImageArguments records into result, so the IsSuccess test below returns for any
    // missing argument.
    if (mode != ACTIVATE)
        hasMemoryImageArguments(*this, names, result);
    if (!result.IsSuccess())
        return result;
    const Common::shared_ptr<Core::Device> self = sep.GetSharedThis();
    if (!getOwningController(self))
        return unreachable();

    const std::uint32_t transferSize =
        numberArgument<std::uint32_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, DEFAULT_TRANSFER_SIZE);
    const std::uint8_t bufferId = numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_ID, 0);
    DebugLogPrintf(LOG_FLASH, "Flash started SCSI WRITE BUFFER - mode:0x%02X,ts:%d", static_cast<unsigned>(mode),
                   static_cast<int>(transferSize));
    SCSIDevice& transport = sep;
    MemoryImage image;
    // Activation sends no image, a transfer size of 0 and buffer id 0, ignoring the buffer-id
    // argument.
    if (mode == ACTIVATE) {
        commandStep(ACTIVATE, image, 0, 0, transport, result);
    } else if (!downloadMode(mode)) {
        result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID));
    } else if (readMemoryImage(*this, names, result, image)) {
        // Mode 5 is checked as one piece of the whole image; other modes are checked in pieces of
        // transferSize. A refusal names the transfer size only when it is 0 outside mode 5 (for
        // example 0 with mode 7), and the buffer size otherwise.
        if (!fitsWriteBuffer(image.length, mode == 5 ? image.length : transferSize))
            refuseArgument(transferSize == 0 && mode != 5 ? Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE
                                                          : Flash::ATTR_NAME_BUFFER_SIZE,
                           result);
        else if (mode != DOWNLOAD_THEN_ACTIVATE)
            commandStep(mode, image, transferSize, bufferId, transport, result);
        else {
            std::uint32_t information = 0;
            // information keeps the deferred step's sense information. It is copied into
            // ADDITIONAL_STATUS only when that step ended in a device flash error.
            commandStep(DEFERRED, image, transferSize, bufferId, transport, result, &information);
            if (result.GetAttributeString(Return::ATTR_NAME_STATUS) ==
                Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR) {
                result.SetAttribute(Core::Attribute(Interface::FlashMod::OperationReturn::ATTR_NAME_ADDITIONAL_STATUS,
                                                    Core::AttributeValue(std::to_string(information))));
                DebugLogPrintf(LOG_FLASH, "ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR");
            }
            // Activation follows only a successful deferred download, with an empty image and
            // buffer id 0.
            if (result.IsSuccess())
                commandStep(ACTIVATE, MemoryImage(), 0, 0, transport, result);
        }
    }
    DebugLogPrintf(LOG_FLASH, result.IsSuccess() ? "Flash succeeded" : "Flash failed");
    publishUniqueId(sep, result);
    return result;
}

// The device is ignored. Every SEP sees address, size, mode, buffer id and transfer size; the last
// three have a maximum of 255, 255 and 4294967295, and buffer id and transfer size default to 0
// and 4096.
Common::shared_ptr<Core::Capability> WriteFlashSESFirmware::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> address = numericClass(Flash::ATTR_NAME_BUFFER_ADDRESS);
    addInstance(address, std::string(), false, false);
    Common::shared_ptr<Core::Capability> size = numericClass(Flash::ATTR_NAME_BUFFER_SIZE);
    addInstance(size, std::string(), false, false);
    Common::shared_ptr<Core::Capability> mode =
        numericClass(Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
    addInstance(mode, static_cast<std::uint8_t>(0), false, false);
    Common::shared_ptr<Core::Capability> bufferId =
        numericClass(Flash::ATTR_NAME_SCSI_WRITE_BUFFER_ID, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
    addInstance(bufferId, static_cast<std::uint8_t>(0), true, true);
    Common::shared_ptr<Core::Capability> transfer =
        numericClass(Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, Cap::ATTR_NAME_MAXIMUM_VALUE, "4294967295");
    addInstance(transfer, DEFAULT_TRANSFER_SIZE, true, false);
    for (const auto& argument : {address, size, mode, bufferId, transfer})
        root->AddCapability(argument);
    return root;
}

std::string WriteFlashSESFirmware::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_SES_FIRMWARE;
}

int WriteFlashSESFirmware::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashSESFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashSESFirmwareFilter());
}

} // namespace Operations
