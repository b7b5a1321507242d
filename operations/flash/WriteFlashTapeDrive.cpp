/*
 * Downloads firmware from a caller-given memory buffer to a tape drive with SCSI WRITE BUFFER,
 * after checking that the drive has an owning array controller. Modes 4 and 5 send the whole image
 * in one command. Modes 6, 7 and 0x0E send it in pieces of the transfer size. 0x0F activates
 * alone, and 0xEF downloads deferred, then activates if that succeeded. Each command's low-level,
 * command, SCSI and sense status is logged. The capability adds a buffer-id argument to the shared
 * download capability, and the filter applies only the controller-status rule.
 */
#include "operations/flash/WriteFlashTapeDrive.h"

#include "commands/WriteBuffer.h"
#include "common/DebugLog.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/TapeDrive.h"

#include <cstdint>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::TapeDrive;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Cap = Interface::ZOLTMod::Capability;

// Used when the buffer-id argument is absent and published as its default. Activation carries the
// caller's buffer id too.
const std::uint8_t DEFAULT_BUFFER_ID = 0;
const std::uint8_t DEFERRED = 0x0E;
const std::uint8_t ACTIVATE = 0x0F;
const std::uint8_t DOWNLOAD_THEN_ACTIVATE = 0xEF;

// The shared controller-status rule and nothing else.
class WriteFlashTapeDriveFilter : public FilterControllerStatus {};

// Whole modes send the image as one piece, so the transfer-size argument is ignored for them.
bool wholeMode(std::uint8_t mode)
{
    return mode == 4 || mode == 5;
}

bool piecewiseMode(std::uint8_t mode)
{
    return mode == 6 || mode == 7 || mode == DEFERRED || mode == DOWNLOAD_THEN_ACTIVATE;
}

// The command's full status is logged after executeAndReport, on success and failure alike.
void commandStep(std::uint8_t mode, const MemoryImage& image, std::uint32_t transferSize, std::uint8_t bufferId,
                 SCSIDevice& tape, Core::OperationReturn& result)
{
    FlashPhysicalDriveFirmware command(mode, image.bytes, image.length, transferSize, bufferId);
    executeAndReport(command, tape, result);
    DebugLogPrintf(LOG_FLASH,
                   "\nLowLevelStatus...%d\nCommandStatus....0x%X\nScsiStatus.......0x%02X\nSenseKey.........0x%02X\n"
                   "ASC..............0x%02X\nASCQ.............0x%02X\n",
                   static_cast<int>(command.getLowLevelStatus()), static_cast<unsigned>(command.getCommandStatus()),
                   static_cast<unsigned>(command.getScsiStatus()), static_cast<unsigned>(command.getSenseKey()),
                   static_cast<unsigned>(command.getAsc()), static_cast<unsigned>(command.getAscq()));
}

} // namespace

WriteFlashTapeDrive::WriteFlashTapeDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashTapeDrive::visit(Schema::TapeDrive& tape)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // An absent mode defaults to DEFAULT_DOWNLOAD_MODE instead of being reported missing.
    const std::uint8_t mode = numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, DEFAULT_DOWNLOAD_MODE);
    const std::uint8_t bufferId = numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_ID, DEFAULT_BUFFER_ID);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    // Activation needs no image. Every other mode returns at once if the address or size is
    // missing.
    if (mode != ACTIVATE && !hasMemoryImageArguments(*this, names, result))
        return result;
    if (!getOwningArrayController(tape.GetSharedThis()))
        return unreachable();

    DebugLogPrintf(LOG_FLASH, "Flash started SCSI WRITE BUFFER - mode:0x%02X id:0x%02X", static_cast<unsigned>(mode),
                   static_cast<unsigned>(bufferId));
    MemoryImage image;
    const std::uint32_t transferSize =
        numberArgument<std::uint32_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, DEFAULT_DOWNLOAD_PIECE);
    SCSIDevice& transport = tape;
    // Activation sends an empty image with transfer size 0, but keeps the caller's buffer id.
    if (mode == ACTIVATE) {
        commandStep(ACTIVATE, image, 0, bufferId, transport, result);
    } else if (!wholeMode(mode) && !piecewiseMode(mode)) {
        result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID));
    } else if (readMemoryImage(*this, names, result, image)) {
        // Whole modes check the image as a single piece. A refusal names the transfer size only
        // when it is 0 in a piecewise mode (for example mode 6 with 0), and the buffer size
        // otherwise.
        if (!fitsWriteBuffer(image.length, wholeMode(mode) ? image.length : transferSize))
            refuseArgument(transferSize == 0 && !wholeMode(mode) ? Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE
                                                                 : Flash::ATTR_NAME_BUFFER_SIZE,
                           result);
        else if (wholeMode(mode))
            commandStep(mode, image, image.length, bufferId, transport, result);
        else if (mode != DOWNLOAD_THEN_ACTIVATE)
            commandStep(mode, image, transferSize, bufferId, transport, result);
        else {
            // The deferred step uses the caller's transfer size, and activation runs only after it
            // succeeded.
            commandStep(DEFERRED, image, transferSize, bufferId, transport, result);
            if (result.IsSuccess()) {
                DebugLogPrintf(LOG_FLASH, "Activating firmware SCSI WRITE BUFFER");
                commandStep(ACTIVATE, MemoryImage(), 0, bufferId, transport, result);
            }
        }
    }
    DebugLogPrintf(LOG_FLASH, result.IsSuccess() ? "Flash succeeded" : "Flash failed");
    publishUniqueId(tape, result);
    return result;
}

// The device is ignored: every tape drive gets the shared download capability plus a buffer id
// with default 0 and maximum 255.
Common::shared_ptr<Core::Capability> WriteFlashTapeDrive::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root = downloadCapability();
    Common::shared_ptr<Core::Capability> bufferId =
        numericClass(Flash::ATTR_NAME_SCSI_WRITE_BUFFER_ID, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
    addInstance(bufferId, DEFAULT_BUFFER_ID, true, true);
    root->AddCapability(bufferId);
    return root;
}

std::string WriteFlashTapeDrive::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_TAPE_DRIVE;
}

int WriteFlashTapeDrive::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashTapeDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashTapeDriveFilter());
}

} // namespace Operations
