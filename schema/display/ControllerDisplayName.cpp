/*
 * Composes a controller's display name from a base name and an optional mode suffix. Slot and
 * location suffixes are added only when a slot is published, as in "Veltra Controller in slot 3".
 */
#include "schema/display/DisplayNames.h"

#include "schema/vocabulary/ArrayControllerNames.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;

std::string baseName(const Core::Device& controller)
{
    // A published marketing name takes precedence over every adapter-type default.
    if (controller.HasAttribute(Names::ATTR_NAME_MARKETING_NAME))
        return controller.GetAttributeString(Names::ATTR_NAME_MARKETING_NAME);
    if (controller.HasAttributeValue(Names::ATTR_NAME_ADAPTER_TYPE, Names::ATTR_VALUE_ADAPTER_TYPE_TULVO_HBA))
        return "Tulvo HBA Controller";
    if (controller.HasAttributeValue(Names::ATTR_NAME_ADAPTER_TYPE,
                                     Names::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER))
        return "Generic Array Controller";
    // Any other or absent adapter type falls back to this name.
    return "Veltra Controller";
}

// RAID mode is named only where an HBA could run in either mode.
std::string modeText(const Core::Device& controller)
{
    // HBA mode is named whenever the controller mode says so, whatever the adapter type.
    if (controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_HBA))
        return " (HBA Mode)";
    if (controller.HasAttributeValue(Names::ATTR_NAME_HBA_MODE_SUPPORTED, Names::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE) &&
        controller.HasAttributeValue(Names::ATTR_NAME_ADAPTER_TYPE, Names::ATTR_VALUE_ADAPTER_TYPE_TULVO_HBA) &&
        controller.HasAttributeValue(Names::ATTR_NAME_CONTROLLER_MODE, Names::ATTR_VALUE_CONTROLLER_MODE_VELTRA))
        return " (RAID Mode)";
    return "";
}

std::string slotText(const std::string& slot)
{
    // Slot "0" means embedded; any other slot, for example "2", gives " in slot 2" with a
    // lowercase "slot".
    if (slot == Names::ATTR_VALUE_SLOT_UNKNOWN)
        return " in Unknown Slot";
    if (slot == "0")
        return " in Embedded Slot";
    return " in slot " + slot;
}

// Only a controller that has a slot and all five location parts is located.
std::string locationText(const Core::Device& controller)
{
    const char* const parts[] = {Names::ATTR_NAME_CABINET, Names::ATTR_NAME_CELL, Names::ATTR_NAME_IO_CABINET,
                                 Names::ATTR_NAME_IO_BAY, Names::ATTR_NAME_IO_CHASSIS};
    std::string text;
    // A missing part anywhere, even the last one, drops the whole location text, including the
    // parts already joined.
    for (const char* part : parts) {
        if (!controller.HasAttribute(part))
            return "";
        // Example: cabinet 1, cell 2, I/O cabinet 3, bay 4 and chassis 5 give " (1,2,3,4,5)".
        text += (text.empty() ? " (" : ",") + controller.GetAttributeString(part);
    }
    return text + ")";
}

} // namespace

std::string getControllerDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    const Core::Device& controller = *device;
    std::string name = baseName(controller) + modeText(controller);
    if (controller.HasAttribute(Names::ATTR_NAME_SLOT))
        name += slotText(controller.GetAttributeString(Names::ATTR_NAME_SLOT)) + locationText(controller);
    return name;
}
