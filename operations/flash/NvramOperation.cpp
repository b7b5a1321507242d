/*
 * Gives the NVRAM operations one shared filter. NvramFilter checks three things in order: the
 * controller's status and firmware family, the operation's own refuses hook, and any unavailable
 * reason carried at the root of the operation's capability tree. The first check that fails
 * decides the verdict.
 */
#include "operations/flash/NvramOperation.h"

#include "core/Device.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/flash/FlashRules.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;

// Refuses with the capability root's reason, when it carries one.
bool takeCapabilityVerdict(const Common::shared_ptr<Core::Capability>& root, Core::FilterReturn& verdict)
{
    // A root without the reason leaves the verdict as it was; only a root that carries one, such
    // as noNvramFound's, makes it unavailable.
    if (root->HasAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON)) {
        verdict.available = false;
        verdict.SetAttribute(Core::Attribute(Reason::ATTR_NAME_UNAVAILABLE_REASON,
                                             root->GetAttribute(Reason::ATTR_NAME_UNAVAILABLE_REASON)));
    }
    return verdict.available;
}

// The controller's status, and one of the families with such devices.
bool nvramFamilyVerdict(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& verdict)
{
    if (!takeControllerStatus(controller, verdict))
        return false;
    // Any one of the three families is enough; a controller with none of them is refused as
    // OPERATION_NOT_SUPPORTED.
    for (const char* family : {Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV,
                               Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX,
                               Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL})
        if (controller->HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
            return true;
    verdict.setUnavailable(Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_SUPPORTED);
    return false;
}

class NvramFilter : public Core::Filter {
public:
    explicit NvramFilter(NvramOperation* operation) : m_operation(operation) {}

    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // The device is treated as the controller here, and the capability tree is asked for only
        // after both earlier checks have passed.
        if (nvramFamilyVerdict(device, verdict) && !m_operation->refuses(device, verdict))
            takeCapabilityVerdict(m_operation->pCapabilityImpl(device), verdict);
        return verdict;
    }

private:
    // A plain pointer back to the operation that made this filter, so the filter can only be used
    // while that operation lives.
    NvramOperation* m_operation;
};

} // namespace

NvramOperation::NvramOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

bool NvramOperation::refuses(const Common::shared_ptr<Core::Device>&, Core::FilterReturn&) const
{
    return false;
}

Common::shared_ptr<Core::Filter> NvramOperation::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new NvramFilter(const_cast<NvramOperation*>(this)));
}

} // namespace Operations
