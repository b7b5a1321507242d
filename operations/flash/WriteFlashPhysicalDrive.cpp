/*
 * Checks a firmware download request for a physical drive and sends it over the drive's own
 * transport. With an ATA subcommand argument it uses ATA DOWNLOAD MICROCODE; without one it uses
 * SCSI WRITE BUFFER. visit picks the path and mode, checks the image arguments and the owning
 * array controller, and checks mode and piece size against the command's limits. It then sends one
 * download, or a deferred download followed by an activation. Every step merges into one
 * OperationReturn, and a step that fails stops the later ones. pCapabilityImpl adds the ATA
 * subcommand argument only for SATA drives, and the filter applies only the shared
 * controller-status rule.
 */
#include "operations/flash/WriteFlashPhysicalDrive.h"

#include "commands/ATADownloadMicrocode.h"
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
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstdint>
#include <limits>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::PhysicalDrive;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Cap = Interface::ZOLTMod::Capability;

// Sent only as the second step of DOWNLOAD_THEN_ACTIVATE, with an empty MemoryImage and a chunk of
// 0.
const std::uint8_t ACTIVATE = 0x0F;
const std::uint8_t DEFERRED = 0x0E;
// Not sent as a mode itself: visit turns it into a DEFERRED download of the image, followed by an
// ACTIVATE only if that download succeeded.
const std::uint8_t DOWNLOAD_THEN_ACTIVATE = 0xEF;

// The shared controller-status rule and nothing else.
class WriteFlashPhysicalDriveFilter : public FilterControllerStatus {};

// The modes each path takes, and whether the whole image goes in one command.
bool validMode(bool ata, std::uint8_t mode)
{
    // Each path accepts exactly four modes. Any other mode makes visit record ARGUMENT_INVALID
    // without reading the image or sending a command.
    if (ata)
        return mode == 0x03 || mode == 0x07 || mode == DEFERRED || mode == DOWNLOAD_THEN_ACTIVATE;
    return mode == 0x05 || mode == 0x07 || mode == DEFERRED || mode == DOWNLOAD_THEN_ACTIVATE;
}

// Whole-image modes put the image in one command, so visit uses the image length as the piece. For
// example, a 1,048,576-byte image in SCSI mode 0x05 is size-checked and sent as a single
// 1,048,576-byte piece.
bool wholeImage(bool ata, std::uint8_t mode)
{
    return ata ? mode == 0x07 : mode == 0x05;
}

// One command on the drive's own transport: WRITE BUFFER or DOWNLOAD MICROCODE.
void download(bool ata, std::uint8_t mode, const MemoryImage& image, std::uint32_t chunk, SCSIDevice& drive,
              Core::OperationReturn& result)
{
    // executeAndReport merges the command's outcome into result, which visit tests after each
    // step. The SCSI command always goes with buffer id 0.
    if (ata) {
        FlashATAPhysicalDriveFirmware command(mode, image.bytes, image.length, chunk);
        executeAndReport(command, drive, result);
    } else {
        FlashPhysicalDriveFirmware command(mode, image.bytes, image.length, chunk, 0);
        executeAndReport(command, drive, result);
    }
}

} // namespace

WriteFlashPhysicalDrive::WriteFlashPhysicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// The early returns keep every command from reaching the drive when the image arguments are
// missing or no owning array controller is found.
Core::OperationReturn WriteFlashPhysicalDrive::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    // The presence of the ATA subcommand argument chooses the path, not the drive's interface. On
    // that path the mode defaults to 0, which validMode rejects. On the SCSI path it defaults to
    // DEFAULT_DOWNLOAD_MODE.
    const bool ata = hasArgument(Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND);
    const std::uint8_t mode = ata ? numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, 0)
                                  : numberArgument<std::uint8_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, DEFAULT_DOWNLOAD_MODE);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    // Activation carries no image, so only other modes must name a buffer address and size. A
    // missing one is recorded in result and returned at once.
    if (mode != ACTIVATE && !hasMemoryImageArguments(*this, names, result))
        return result;
    // Without an owning array controller the drive is reported unreachable before anything is
    // logged or sent.
    if (!getOwningArrayController(drive.GetSharedThis()))
        return unreachable();

    DebugLogPrintf(LOG_FLASH, ata ? "Flash started ATA DOWNLOAD UCODE - mode:0x%02X" : "Flash started SCSI WRITE BUFFER - mode:0x%02X",
                   static_cast<unsigned>(mode));
    MemoryImage image;
    const bool whole = wholeImage(ata, mode);
    // Whole-image modes ignore the transfer-size argument. On that path the size check and the
    // download both use the image length instead of chunk.
    const std::uint32_t chunk =
        whole ? std::numeric_limits<std::uint32_t>::max()
              : numberArgument<std::uint32_t>(*this, Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, DEFAULT_DOWNLOAD_PIECE);
    // An invalid mode is recorded without reading the image. result is then no longer success, so
    // the send block below does nothing.
    if (!validMode(ata, mode)) {
        result.Merge(Core::OperationReturn(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID));
    } else if (readMemoryImage(*this, names, result, image)) {
        const std::uint32_t pieces = whole ? image.length : chunk;
        // When the size check fails, the transfer size is blamed only for a piecewise mode whose
        // chunk is 0 or, on the ATA path, not a multiple of 512 (for example 1000). Otherwise the
        // buffer size is blamed.
        if (!(ata ? fitsDownloadMicrocode(image.length, pieces) : fitsWriteBuffer(image.length, pieces)))
            refuseArgument(!whole && (chunk == 0 || (ata && chunk % 512 != 0)) ? Flash::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE
                                                                            : Flash::ATTR_NAME_BUFFER_SIZE,
                           result);
    }

    SCSIDevice& transport = drive;
    if (result.IsSuccess()) {
        // The deferred download uses the caller's chunk, because mode 0xEF is not a whole-image
        // mode.
        if (mode == DOWNLOAD_THEN_ACTIVATE) {
            download(ata, DEFERRED, image, chunk, transport, result);
            if (result.IsSuccess()) {
                DebugLogPrintf(LOG_FLASH, ata ? "Activating firmware ATA DOWNLOAD UCODE" : "Activating firmware SCSI WRITE BUFFER");
                download(ata, ACTIVATE, MemoryImage(), 0, transport, result);
            }
        } else {
            download(ata, mode, image, whole ? image.length : chunk, transport, result);
        }
    }
    // Logging and publishUniqueId run on both outcomes, including after an early refusal recorded
    // in result.
    DebugLogPrintf(LOG_FLASH, result.IsSuccess() ? "Flash succeeded" : "Flash failed");
    publishUniqueId(drive, result);
    return result;
}

// Starts from the shared download capability. For a drive whose interface is SATA or SATA SSD, it
// adds the ATA subcommand argument with a maximum of 255 and an instance of 3. A null device gets
// the shared capability alone.
Common::shared_ptr<Core::Capability> WriteFlashPhysicalDrive::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root = downloadCapability();
    if (device && (device->HasAttributeValue(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA) ||
                   device->HasAttributeValue(Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD))) {
        Common::shared_ptr<Core::Capability> subcommand =
            numericClass(Flash::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, Cap::ATTR_NAME_MAXIMUM_VALUE, "255");
        addInstance(subcommand, static_cast<std::uint8_t>(3), true, false);
        root->AddCapability(subcommand);
    }
    return root;
}

std::string WriteFlashPhysicalDrive::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE;
}

int WriteFlashPhysicalDrive::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashPhysicalDriveFilter());
}

} // namespace Operations
