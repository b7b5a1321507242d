/*
 * Downloads a cache module firmware image from caller memory to an array controller in one
 * command. The filter first defers to takeControllerStatus. It then requires the PRASK or GOVEN
 * firmware family, cache support and an installed cache, in that order. visit reads the buffer
 * address and size arguments, copies the image into a payload and sends it to the controller, with
 * the block count equal to the byte length.
 */
#include "operations/flash/WriteFlashCacheModule.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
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
#include "schema/vocabulary/ArrayControllerNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::CacheModule;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Controller = Interface::StorageMod::ArrayController;

class WriteFlashCacheModuleFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // When takeControllerStatus returns false, the verdict it filled is returned as is.
        if (!takeControllerStatus(device, verdict))
            return verdict;
        // The first failing test picks the reason. For example, a GOVEN controller with cache
        // supported but not installed gets WRITE_CACHE_NOT_INSTALLED.
        if (!device->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                       Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK) &&
            !device->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                       Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED);
        else if (!device->HasAttributeValue(Controller::ATTR_NAME_PRASK_CACHE_SUPPORTED,
                                            Controller::ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_SUPPORTED);
        else if (!device->HasAttributeValue(Controller::ATTR_NAME_PRASK_CACHE_INSTALLED,
                                            Controller::ATTR_VALUE_PRASK_CACHE_INSTALLED_TRUE))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_WRITE_CACHE_NOT_INSTALLED);
        return verdict;
    }
};

} // namespace

WriteFlashCacheModule::WriteFlashCacheModule() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashCacheModule::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    MemoryImage image;
    // Short-circuits, so memory is read only once both buffer arguments are known to be present.
    if (!hasMemoryImageArguments(*this, names, result) || !readMemoryImage(*this, names, result, image))
        return result;
    // The payload is sized to the image and filled by copy, so the command does not hold on to the
    // caller's buffer.
    Common::copy_ptr<FlashCacheModuleTrait::Payload> payload(image.length);
    std::memcpy(payload.get(), image.bytes, image.length);
    SetControllerCommand<FlashCacheModuleTrait> flash(payload);
    flash.setBlockCount(image.length);
    executeAndReport(flash, static_cast<BMICDevice&>(controller), result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashCacheModule::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // Publishes only a firmware file-name argument, whatever the device.
    return fileNameCapability(Flash::ATTR_NAME_FIRMWARE_FILE_NAME);
}

std::string WriteFlashCacheModule::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_CACHE_MODULE;
}

int WriteFlashCacheModule::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashCacheModule::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashCacheModuleFilter());
}

} // namespace Operations
