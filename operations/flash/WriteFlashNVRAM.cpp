/*
 * Writes an NVRAM image from caller memory to the NVRAM chosen by an I2C ID, through the array
 * controller, then reads it back to verify it. visit reports every missing argument at once, reads
 * the image, and refuses the family-only ID on controllers outside the TURNEL family. It then
 * sends a pass-through write and a pass-through read to the same ID. A byte mismatch on compare is
 * merged into the result as a failure with a verify-mismatch reason. The capability lists probed
 * IDs, and adds the family-only ID for TURNEL controllers.
 */
#include "operations/flash/WriteFlashNVRAM.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/DebugLog.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerNames.h"
#include "operations/ArgumentStatus.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/NvramProbe.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"

#include <algorithm>
#include <cstring>

namespace Operations {

namespace {

namespace Nvram = Interface::FlashMod::NVRAM;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Controller = Interface::StorageMod::ArrayController;

// An ID accepted by visit, and offered by the capability, only for TURNEL controllers.
const std::uint8_t FAMILY_ONLY_ID = 8;
// Present in the write target only; the read-back target carries the ID alone.
const std::uint32_t WRITE_TARGET = 0x10000;

bool turnel(const Core::Device& controller)
{
    return controller.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                        Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL);
}

void verifyFailed(Core::OperationReturn& result)
{
    // Merged into result rather than replacing it, so earlier attributes on result stay.
    Core::OperationReturn failed(Return::ATTR_VALUE_STATUS_FAILURE);
    failed.SetAttribute(Core::Attribute(
        Return::ATTR_NAME_OPERATION_FAILURE_REASON,
        Core::AttributeValue(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_OPERATION_FAILURE_REASON_VERIFY_MISMATCH)));
    result.Merge(failed);
}

} // namespace

WriteFlashNVRAM::WriteFlashNVRAM()
{
}

Core::OperationReturn WriteFlashNVRAM::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Return::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Nvram::ATTR_NAME_BUFFER_ADDRESS, Nvram::ATTR_NAME_BUFFER_SIZE};
    // The return value is ignored on purpose; any missing-argument status lands in result and is
    // tested together with the I2C ID check below.
    hasMemoryImageArguments(*this, names, result);
    if (!hasArgument(Nvram::ATTR_NAME_BMIC_I2C_ID))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Nvram::ATTR_NAME_BMIC_I2C_ID, result);
    MemoryImage image;
    if (!result.IsSuccess() || !readMemoryImage(*this, names, result, image))
        return result;
    // Parsed into 8 bits, with 0 as the fallback passed to numberArgument; it goes into the top
    // byte of both targets.
    const std::uint8_t id = numberArgument<std::uint8_t>(*this, Nvram::ATTR_NAME_BMIC_I2C_ID, 0);
    // For example, ID 8 on a non-TURNEL controller is refused against the I2C ID argument, and
    // nothing is written.
    if (id == FAMILY_ONLY_ID && !turnel(controller)) {
        refuseArgument(Nvram::ATTR_NAME_BMIC_I2C_ID, result);
        return result;
    }

    DebugLogPrintf(LOG_FLASH, "Flashing NVRAM with I2C ID of %u", static_cast<unsigned>(id));
    BMICDevice& transport = controller;
    Common::copy_ptr<NVRAMPassThroughTrait::Payload> payload(image.length);
    std::memcpy(payload.get(), image.bytes, image.length);
    SetControllerCommand<NVRAMPassThroughTrait> write(payload);
    write.setTarget(static_cast<std::uint32_t>(id) << 24 | WRITE_TARGET);
    write.setBlockCount(image.length);
    // A failed write stops here, so no read-back runs.
    if (!executeAndReport(write, transport, result)) {
        DebugLogPrintf(LOG_FLASH, "Failed to flash NVRAM");
        return result;
    }
    SenseControllerCommand<NVRAMPassThroughTrait> readBack;
    // Same ID in the top byte, without WRITE_TARGET, so the same NVRAM is read instead of written.
    readBack.setTarget(static_cast<std::uint32_t>(id) << 24);
    readBack.setBlockCount(image.length);
    if (!executeAndReport(readBack, transport, result)) {
        DebugLogPrintf(LOG_FLASH, "Failed to verify (read back) NVRAM flash");
        return result;
    }
    // An image shorter than the read-back is compared over its own length.
    const std::uint32_t compared = std::min(std::min(image.length, NVRAM_BYTES), readBack.getPayload().byteSize());
    // The compare is also capped by NVRAM_BYTES and by the read-back size. For example, a 100-byte
    // image against a 256-byte read-back compares 100 bytes.
    if (std::memcmp(readBack.getPayload().get(), image.bytes, compared) == 0) {
        DebugLogPrintf(LOG_FLASH, "NVRAM Flash verified");
    } else {
        DebugLogPrintf(LOG_FLASH, "NVRAM Flash verification failed (data mismatch)");
        verifyFailed(result);
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashNVRAM::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    // The family-only ID is appended after the probed ones, and only for a non-null TURNEL device.
    std::vector<int> ids = probeNvramIds(device);
    if (device && turnel(*device))
        ids.push_back(FAMILY_ONLY_ID);
    // With no ID at all, the capability is noNvramFound() instead of the argument tree.
    if (ids.empty())
        return noNvramFound();
    Common::shared_ptr<Core::Capability> root = numericArguments({Nvram::ATTR_NAME_BUFFER_ADDRESS, Nvram::ATTR_NAME_BUFFER_SIZE}, 0);
    root->AddCapability(i2cIdClass(ids));
    return root;
}

std::string WriteFlashNVRAM::pNameImpl() const
{
    return Nvram::OPERATION_WRITE_FLASH_NVRAM;
}

int WriteFlashNVRAM::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
