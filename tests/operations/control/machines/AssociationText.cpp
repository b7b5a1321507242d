/*
 * Renders a tree's associations as text in two passes. collect walks the tree depth-first and
 * files each device's association lines under its key in an ordered map. associationText then
 * joins the entries, so the output follows key order rather than tree order.
 */
#include "AssociationText.h"

#include "core/DeviceAssociation.h"

#include <map>

namespace ControlTest {

namespace {

void collect(Core::Device& device, std::map<std::string, std::string>& byKey)
{
    std::string lines;
    for (Core::AssociationList::iterator it = device.AssociationsBegin(); it != device.AssociationsEnd(); ++it) {
        lines += "  " + (*it)->GetName() + ":";
        for (Core::DeviceList::iterator member = (*it)->DevicesBegin(); member != (*it)->DevicesEnd(); ++member)
            lines += " " + (*member)->GetKey();
        lines += "\n";
    }
    // Devices without associations add no entry, and a later device with the same key replaces the
    // earlier one's lines.
    if (!lines.empty())
        byKey[device.GetKey()] = lines;
    for (Core::DeviceList::iterator child = device.ChildrenBegin(); child != device.ChildrenEnd(); ++child)
        collect(**child, byKey);
}

} // namespace

std::string associationText(Core::Device& root)
{
    std::map<std::string, std::string> byKey;
    collect(root, byKey);
    std::string text;
    for (const auto& device : byKey)
        text += device.first + "\n" + device.second;
    return text;
}

} // namespace ControlTest
