/*
 * Writes a firmware image into an array controller, taken either from caller memory or from a
 * named file. visit takes the memory path only when both buffer address and buffer size arguments
 * are present, and otherwise reads the file. Both paths check that the image fits MAX_SEGMENTS,
 * then build a FlashRun that flashImage drives through sendCollectedImage. The filter withholds
 * the operation while the controller reports its encryption firmware as locked. The capability
 * always offers a file name, and adds a PIMO setting for one firmware family that supports PIMO.
 */
#include "operations/flash/WriteFlashArrayControllerFirmware.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/DebugLog.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/control/CapabilityNodes.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

// Target given to the flash command when the PIMO argument equals enable; otherwise the target is
// 0.
const std::uint32_t PIMO_FLASH = 2;
// Applied only to a memory-sourced image flashed without PIMO; other runs keep the command's own
// timeout.
const int MEMORY_FLASH_TIMEOUT_SECONDS = 60;

class WriteFlashArrayControllerFirmwareFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        // A default verdict leaves the operation available; only the locked attribute changes it.
        Core::FilterReturn verdict;
        if (device->HasAttributeValue(Controller::ATTR_NAME_ENCRYPTION_FW_LOCKED,
                                      Controller::ATTR_VALUE_ENCRYPTION_FW_LOCKED_TRUE))
            verdict.setUnavailable(
                Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FW_LOCKED);
        return verdict;
    }
};

std::uint16_t segmentCount(std::uint32_t length)
{
    // Rounds up to 16 KiB units in 64 bits, so lengths near 4 GiB cannot wrap: 16385 bytes gives
    // (16385 + 16383) >> 14 = 2, and 0 gives 0. The cast to 16 bits holds because callers pass
    // fitsSegments first.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(length) + 0x3FFF) >> 14);
}

// How one image goes to the controller. The memory form logs each segment and gives the flash
// command a minute unless it keeps I/O running.
struct FlashRun {
    // Borrowed bytes, owned by the caller's vector or memory image, which must outlive the run.
    const std::uint8_t* image;
    std::uint32_t length;
    bool pimo;
    bool fromMemory;
};

void sendCollectedImage(BMICDevice& transport, const FlashRun& run, Core::OperationReturn& result)
{
    const std::uint16_t count = segmentCount(run.length);
    std::uint32_t offset = 0;
    // Segments are numbered from 1, and the loop stops at the first failed collect. For example,
    // 40000 bytes gives 3 segments of 16384, 16384 and 7232 bytes.
    for (std::uint16_t number = 1; result.IsSuccess() && number <= count && offset < run.length; ++number) {
        const std::uint32_t piece = std::min(run.length - offset, WriteFlashArrayControllerFirmware::SEGMENT_BYTES);
        // Each segment gets its own payload of exactly the piece size; only the last one can be
        // short.
        Common::copy_ptr<CollectBufferTrait::Payload> segment(piece);
        std::memcpy(segment.get(), run.image + offset, piece);
        SetControllerCommand<CollectBufferTrait> collect(segment);
        // Every collect carries both its number and the total, packed by collectBufferTarget.
        collect.setTarget(collectBufferTarget(number, count));
        executeAndReport(collect, transport, result);
        if (run.fromMemory)
            DebugLogPrintf(LOG_FLASH, "Firmware segment (%u B) %u/%u %s", piece, static_cast<unsigned>(number),
                           static_cast<unsigned>(count), result.IsSuccess() ? "transferred" : "failed to transfer");
        offset += piece;
    }
    // The flash command is sent only when every segment was accepted; otherwise the collect
    // failure is what the caller sees.
    if (!result.IsSuccess())
        return;
    NoTransferControllerCommand<FlashControllerFirmwareTrait> flash;
    flash.setTarget(run.pimo ? PIMO_FLASH : 0);
    if (run.fromMemory && !run.pimo)
        flash.setTimeout(MEMORY_FLASH_TIMEOUT_SECONDS);
    executeAndReport(flash, transport, result);
}

// Pause, free, segments and flash, resume: the resume follows whatever happened after the pause.
void flashImage(BMICDevice& transport, const FlashRun& run, Core::OperationReturn& result)
{
    // The pause and free results are not merged into result, so only segment and flash outcomes
    // are reported.
    NoTransferControllerCommand<PauseBackgroundActivityTrait> pause;
    pause.execute(transport);
    NoTransferControllerCommand<FreeCollectedBufferTrait> freeBuffer;
    freeBuffer.execute(transport);
    sendCollectedImage(transport, run, result);
    // Runs even when sendCollectedImage failed, so the controller is not left paused.
    NoTransferControllerCommand<ResumeBackgroundActivityTrait> resume;
    resume.execute(transport);
}

bool fitsSegments(std::uint32_t length)
{
    // Uses the same rounding as segmentCount, but compares before any narrowing. 65535 × 16384 =
    // 1073725440 bytes fits; one more byte needs 65536 segments and is refused.
    return (static_cast<std::uint64_t>(length) + 0x3FFF) >> 14 <= WriteFlashArrayControllerFirmware::MAX_SEGMENTS;
}

} // namespace

std::uint32_t collectBufferTarget(std::uint16_t number, std::uint16_t count)
{
    // Example: number 0x0102 and count 0x0304 give 0x03010402.
    return static_cast<std::uint32_t>(number & 0xFF) | static_cast<std::uint32_t>(count & 0xFF) << 8 |
           static_cast<std::uint32_t>(number >> 8) << 16 | static_cast<std::uint32_t>(count >> 8) << 24;
}

WriteFlashArrayControllerFirmware::WriteFlashArrayControllerFirmware()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashArrayControllerFirmware::visit(Schema::ArrayController& controller)
{
    // With only one of the two buffer arguments, control falls through to the file path, which
    // then requires a file name.
    if (hasArgument(Flash::ATTR_NAME_BUFFER_ADDRESS) && hasArgument(Flash::ATTR_NAME_BUFFER_SIZE))
        return flashControllerFirmwareFromMemory(controller);
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(Flash::ATTR_NAME_FIRMWARE_FILE_NAME)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Flash::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    std::vector<std::uint8_t> image;
    // readFirmwareFile records its own failure in result, so the return passes that status on as
    // it is.
    if (!readFirmwareFile(getArgumentString(Flash::ATTR_NAME_FIRMWARE_FILE_NAME), image, result))
        return result;
    if (!fitsSegments(static_cast<std::uint32_t>(image.size()))) {
        // An oversize file is reported against the file-name argument; the memory path reports
        // against the buffer size instead.
        refuseArgument(Flash::ATTR_NAME_FIRMWARE_FILE_NAME, result);
        return result;
    }
    const FlashRun run{image.data(), static_cast<std::uint32_t>(image.size()),
                       argumentEquals(Flash::ATTR_NAME_PIMO, Flash::ATTR_VALUE_PIMO_ENABLE), false};
    flashImage(static_cast<BMICDevice&>(controller), run, result);
    return result;
}

Core::OperationReturn WriteFlashArrayControllerFirmware::flashControllerFirmwareFromMemory(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    MemoryImage image;
    // Reads both buffer arguments into image and records any problem with them in result.
    if (!readMemoryImage(*this, {Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE}, result, image))
        return result;
    if (!fitsSegments(image.length)) {
        refuseArgument(Flash::ATTR_NAME_BUFFER_SIZE, result);
        return result;
    }
    const FlashRun run{image.bytes, image.length, argumentEquals(Flash::ATTR_NAME_PIMO, Flash::ATTR_VALUE_PIMO_ENABLE),
                       true};
    flashImage(static_cast<BMICDevice&>(controller), run, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashArrayControllerFirmware::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root = fileNameCapability(Flash::ATTR_NAME_FIRMWARE_FILE_NAME);
    // The PIMO setting needs both the firmware family and PIMO support on the device. A null
    // device gets only the file-name argument.
    if (device &&
        device->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                  Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN) &&
        device->HasAttributeValue(Controller::ATTR_NAME_IS_PIMO_SUPPORTED, Controller::ATTR_VALUE_IS_PIMO_SUPPORTED_TRUE)) {
        Common::shared_ptr<Core::Capability> pimo = settingClass(Flash::ATTR_NAME_PIMO);
        pimo->AddCapability(settingValue(Flash::ATTR_VALUE_PIMO_ENABLE, false, false));
        pimo->AddCapability(settingValue(Flash::ATTR_VALUE_PIMO_DISABLE, true, true));
        root->AddCapability(pimo);
    }
    return root;
}

std::string WriteFlashArrayControllerFirmware::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE;
}

int WriteFlashArrayControllerFirmware::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashArrayControllerFirmware::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashArrayControllerFirmwareFilter());
}

} // namespace Operations
