/*
 * visit sends one BMIC toggle-active-ROM command that moves no data. executeAndReport records the
 * command's outcome in a result that starts as success. The filter applies the controller's status
 * first. Only when that status passes does it check recovery-ROM support.
 */
#include "operations/flash/WriteToggleActiveRomImage.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/flash/FlashRules.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

class WriteToggleActiveRomImageFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // The order matters: if the status check fails, the verdict from takeControllerStatus is
        // returned and recovery-ROM support is never read. HasAttributeValue only matches the
        // explicit FALSE value, so a controller without that attribute stays offered.
        if (takeControllerStatus(device, verdict) &&
            device->HasAttributeValue(Controller::ATTR_NAME_RECOVERY_ROM_SUPPORTED,
                                      Controller::ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE))
            verdict.setUnavailable(
                Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED);
        return verdict;
    }
};

} // namespace

WriteToggleActiveRomImage::WriteToggleActiveRomImage() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteToggleActiveRomImage::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The trait picks the BMIC command, and NoTransferControllerCommand sends it with no data
    // buffer.
    NoTransferControllerCommand<ToggleActiveRomTrait> toggle;
    executeAndReport(toggle, static_cast<BMICDevice&>(controller), result);
    return result;
}

std::string WriteToggleActiveRomImage::pNameImpl() const
{
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE;
}

int WriteToggleActiveRomImage::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteToggleActiveRomImage::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteToggleActiveRomImageFilter());
}

} // namespace Operations
