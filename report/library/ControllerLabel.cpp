/*
 * Builds a controller's display label and slot key from its marketing name, slot and blade bay. It
 * then exposes them as the SLOT and LABEL properties of the selected array controller.
 */
#include "report/library/ControllerLabel.h"

#include "report/library/DeviceKinds.h"
#include "report/library/ReportLibrary.h"
#include "report/library/SDLGlobals.h"
#include "schema/vocabulary/ArrayControllerNames.h"

namespace YLMSDL_PRIVATE {

void BuildControllerLabel(Common::shared_ptr<Core::Device> controller, std::string& slotKey, std::string& label)
{
    using namespace Interface::StorageMod::ArrayController;
    // Both outputs start empty and stay empty without a controller, a marketing name or a slot.
    slotKey.clear();
    label.clear();
    if (!controller || !controller->HasAttribute(ATTR_NAME_MARKETING_NAME) || !controller->HasAttribute(ATTR_NAME_SLOT))
        return;
    const std::string name = controller->GetAttributeString(ATTR_NAME_MARKETING_NAME);
    const std::string slot = controller->GetAttributeString(ATTR_NAME_SLOT);
    // An unknown slot gets a label but no slot key.
    if (slot == ATTR_VALUE_SLOT_UNKNOWN) {
        label = name + " in Unknown Slot";
        return;
    }
    const std::string bay = controller->GetAttributeString(ATTR_NAME_BLADE_SLOT);
    // A blade bay of "0" counts as no blade. Example: slot "3" in bay "2" gives key "2:3" and the
    // label "<name> in Blade Bay 2 : Slot 3"; outside a blade the key is "3".
    const bool inBlade = controller->HasAttribute(ATTR_NAME_BLADE_SLOT) && bay != "0";
    // Slot 0 is labelled embedded, with key "0", or "2:0" in bay 2.
    if (slot == "0") {
        label = inBlade ? name + " in Blade Bay " + bay + " : Embedded (Slot 0)" : "Embedded " + name + " (Slot 0)";
        slotKey = inBlade ? bay + ":0" : "0";
        return;
    }
    label = inBlade ? name + " in Blade Bay " + bay + " : Slot " + slot : name + " in Slot " + slot;
    slotKey = inBlade ? bay + ":" + slot : slot;
}

} // namespace YLMSDL_PRIVATE

namespace YLMSDL {

std::map<std::string, std::string> GetSelectedDeviceProperties()
{
    std::map<std::string, std::string> properties;
    const Common::shared_ptr<Core::Device> device = YLMSDL_PRIVATE::SingleSelectedDevice();
    if (!device || !YLMSDL_PRIVATE::isKind(*device, YLMSDL_PRIVATE::Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return properties;
    // The SLOT and LABEL keys are created before the call, so both exist even when they stay
    // empty.
    YLMSDL_PRIVATE::BuildControllerLabel(device, properties["SLOT"], properties["LABEL"]);
    return properties;
}

} // namespace YLMSDL
