/*
 * Decides whether the server boots from an array controller and publishes the answer as a flag on
 * it. The filter admits only array controllers that have both a slot and a subsystem id, whose
 * slot is not unknown and that sit in no cabinet, and only while the boot ROM interface is
 * available. The visit turns the slot text and the subsystem id into numbers and asks the boot
 * utilities whether the first boot record matches them.
 */
#include "operations/info/ReadArrayControllerBootableStatus.h"

#include "common/NumberParsing.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerDiscoveryNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "sysmod/boot/BootUtils.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;

} // namespace

ReadArrayControllerBootableStatus::ReadArrayControllerBootableStatus()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// The slot of the one family whose slot text carries a letter is its number alone.
Core::OperationReturn ReadArrayControllerBootableStatus::visit(Schema::ArrayController& controller)
{
    std::string slot = controller.GetAttributeString(Names::ATTR_NAME_SLOT);
    const unsigned int id = ToNumber<unsigned int>(controller.GetAttributeString(Names::ATTR_NAME_SUBSYSTEM_ID));
    // Only the last character is dropped, and only when at least one character remains: a slot
    // text of "4a" becomes "4", while a one-character slot is parsed as it stands.
    if (controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                     Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN) &&
        slot.size() > 1)
        slot.pop_back();
    const unsigned char slotNumber = ToNumber<unsigned char>(slot);
    // The flag takes the result of IsFirstBootRecord whichever way it falls.
    ControllerPublish::setFlag(controller, Names::ATTR_NAME_IS_BOOT_CONTROLLER,
                               Core::SysMod::BootUtils::IsFirstBootRecord(slotNumber, id));
    // The visit reports success whatever the boot records say, because the answer is carried by
    // the flag.
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string ReadArrayControllerBootableStatus::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS;
}

int ReadArrayControllerBootableStatus::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> ReadArrayControllerBootableStatus::pFilterImpl() const
{
    class ReadArrayControllerBootableStatusFilter : public Core::Filter {
    public:
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn verdict;
            // The checks run in order and the first one that fails gives the reason. A device of
            // another type is not applicable. A missing ROM interface is reported as not
            // supported. A controller that lacks a slot or subsystem id, has an unknown slot, or
            // has a cabinet is not applicable. When no check fails, the verdict is returned as it
            // was constructed.
            if (!device->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
                verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            else if (!Core::SysMod::BootUtils::IsRomInterfaceAvailable())
                verdict.setUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_SUPPORTED);
            else if (!device->HasAttribute(Names::ATTR_NAME_SLOT) || !device->HasAttribute(Names::ATTR_NAME_SUBSYSTEM_ID) ||
                     device->HasAttributeValue(Names::ATTR_NAME_SLOT, Names::ATTR_VALUE_SLOT_UNKNOWN) ||
                     device->HasAttribute(Names::ATTR_NAME_CABINET))
                verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
    };
    return Common::shared_ptr<Core::Filter>(new ReadArrayControllerBootableStatusFilter());
}

} // namespace Operations
