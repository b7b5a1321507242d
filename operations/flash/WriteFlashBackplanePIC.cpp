/*
 * Sends a backplane microcontroller image from caller memory through the array controller that
 * owns the storage enclosure. The filter requires an owning controller and a backplane PIC marked
 * present; without an owner it gives a generic not-applicable reason. Without the PIC it gives a
 * flash reason plus a comment. visit checks the buffer arguments, resolves the owner, reads the
 * image, and sends one command whose target's top byte holds the enclosure's box index.
 */
#include "operations/flash/WriteFlashBackplanePIC.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "common/NumberParsing.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/FlashMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/flash/FlashCapabilities.h"
#include "operations/flash/FlashRules.h"
#include "schema/ArrayController.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"

#include <cstring>

namespace Operations {

namespace {

namespace Flash = Interface::FlashMod::StorageEnclosure;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;

// ORed below the box index: box 3 gives 0x03020000.
const std::uint32_t BACKPLANE_TARGET = 0x20000;

class WriteFlashBackplanePICFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        // Checked first, so an enclosure without an owning controller never reaches the PIC
        // attribute test.
        if (!getOwningArrayController(device)) {
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return verdict;
        }
        if (device->HasAttributeValue(Enclosure::ATTR_NAME_BACKPLANE_PIC_PRESENT,
                                      Enclosure::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE))
            return verdict;
        verdict.setUnavailable(
            Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE);
        verdict.SetAttribute(Core::Attribute(Interface::ZOLTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
                                             Core::AttributeValue("The operation is only supported for when the backplane "
                                                                  "has PIC present.")));
        return verdict;
    }
};

} // namespace

WriteFlashBackplanePIC::WriteFlashBackplanePIC() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteFlashBackplanePIC::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const ImageArgumentNames names{Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE};
    // Argument problems are reported before the controller lookup or any memory read.
    if (!hasMemoryImageArguments(*this, names, result))
        return result;
    const Common::shared_ptr<Core::Device> owner = getOwningArrayController(enclosure.GetSharedThis());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(owner.get());
    // The filter requires an owner; an owner that is not an ArrayController ends in unreachable().
    if (controller == nullptr)
        return unreachable();
    MemoryImage image;
    if (!readMemoryImage(*this, names, result, image))
        return result;
    // The box index is parsed from the enclosure's attribute string into 8 bits, which fill the
    // target's top byte.
    const std::uint8_t box = ToNumber<std::uint8_t>(enclosure.GetAttributeString(Enclosure::ATTR_NAME_BOX_INDEX));
    Common::copy_ptr<FlashKorthBackplaneTrait::Payload> payload(image.length);
    std::memcpy(payload.get(), image.bytes, image.length);
    SetControllerCommand<FlashKorthBackplaneTrait> flash(payload);
    flash.setTarget(static_cast<std::uint32_t>(box) << 24 | BACKPLANE_TARGET);
    // The block count is the image length in bytes, matching the payload size.
    flash.setBlockCount(image.length);
    executeAndReport(flash, static_cast<BMICDevice&>(*controller), result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteFlashBackplanePIC::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    // The device is ignored: every enclosure is offered the same two numeric buffer arguments.
    return numericArguments({Flash::ATTR_NAME_BUFFER_ADDRESS, Flash::ATTR_NAME_BUFFER_SIZE}, std::string());
}

std::string WriteFlashBackplanePIC::pNameImpl() const
{
    return Flash::OPERATION_WRITE_FLASH_BACKPLANE_PIC;
}

int WriteFlashBackplanePIC::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteFlashBackplanePIC::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteFlashBackplanePICFilter());
}

} // namespace Operations
