/*
 * The filter offers the reset only for enclosure processors that have an owning controller. When
 * that controller is not behind an adapter, the filter also applies its status and firmware
 * checks. visit sends a single FlashSESFirmware command in mode 0x0F with a null buffer and a
 * length of 0, and reports the outcome into a result that starts as success.
 */
#include "operations/flash/WriteResetSEP.h"

#include "commands/WriteBuffer.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/flash/ControllerFirmwareRule.h"
#include "operations/flash/FlashRules.h"
#include "operations/flash/SEPFlashProducts.h"
#include "schema/SEP.h"

namespace Operations {

namespace {

const std::uint32_t ACTIVATE = 0x0F;
const std::uint32_t TRANSFER_SIZE = 4096;

class WriteResetSEPFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const Common::shared_ptr<Core::Device> owner = getOwningController(device);
        // Without an owning controller the operation is not applicable. This is decided before any
        // product or controller rule is looked at.
        if (!owner) {
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        // Behind an adapter the controller status and controller firmware checks are skipped, so
        // only the product rules decide.
        const bool behindAdapter = ownedByAdapter(owner);
        // When takeControllerStatus returns false, the verdict is returned exactly as that call
        // left it.
        if (!behindAdapter && !takeControllerStatus(owner, verdict))
            return verdict;
        // A device whose type is not SEP gets the verdict back without the product rules touching
        // it.
        if (!device->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                                       Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP))
            return verdict;
        // A processor below its product's minimum revision is no mode-0xEF product either: it
        // cannot be reset, whatever the revision rule would say on its own.
        if (!isSEPFlashProductSupported(device) || !isSEPModeEFProduct(device))
            verdict.setUnavailable(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET);
        else if (!behindAdapter && !sepResetControllerFirmwareSupported(owner))
            verdict.setUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE);
        return verdict;
    }
};

} // namespace

WriteResetSEP::WriteResetSEP() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteResetSEP::visit(Schema::SEP& sep)
{
    // Without an owning controller nothing is sent and the operation reports unreachable.
    if (!getOwningController(sep.GetSharedThis()))
        return unreachable();
    // The result starts as success so that it holds whatever executeAndReport records for the
    // command.
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    FlashSESFirmware activate(ACTIVATE, nullptr, 0, TRANSFER_SIZE, 0);
    // The cast to SCSIDevice relies on Schema::SEP deriving from it.
    executeAndReport(activate, static_cast<SCSIDevice&>(sep), result);
    return result;
}

std::string WriteResetSEP::pNameImpl() const
{
    return Interface::FlashMod::SEP::OPERATION_WRITE_RESET_SEP;
}

int WriteResetSEP::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteResetSEP::pFilterImpl() const
{
    // Each call hands out a new filter, and the shared pointer owns it.
    return Common::shared_ptr<Core::Filter>(new WriteResetSEPFilter());
}

} // namespace Operations
