/*
 * Compares an old and a new device subtree and reports each difference to a subscriber as one
 * attribute-set event. compareDeviceTrees walks both trees together, pairing each old child with a
 * new one through FindChild. Paired devices go to compareDeviceAttributes, and unpaired ones go to
 * addDeviceAddedOrDeletedEvent. Every event is built and delivered by makeDeviceEvent. When two
 * devices are both present but IsSameDevice rejects them, the pair gets no event of its own, but
 * their children are still compared.
 */
#include "core/EventDelta.h"

#include "common/Time.h"
#include "core/Device.h"
#include "core/vocabulary/ZOLTMod.h"

namespace Event = Interface::ZOLTMod::Event;

EventDelta::~EventDelta() {}

// When both pointers are null, no event is sent and the child walk has nothing to visit, so the
// call does nothing.
void EventDelta::compareDeviceTrees(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                    Common::shared_ptr<Core::Device> oldDevice,
                                    Common::shared_ptr<Core::Device> newDevice)
{
    if (oldDevice && newDevice) {
        if (oldDevice->IsSameDevice(newDevice.get()))
            compareDeviceAttributes(subscriber, oldDevice, newDevice);
    } else {
        addDeviceAddedOrDeletedEvent(subscriber, oldDevice, newDevice);
    }

    // Holds a copy of the new device's children. Every new child that an old child claims is
    // erased from it, so a new child can pair with at most one old child.
    Core::DeviceList pending;
    if (newDevice) {
        for (Core::DeviceList::iterator it = newDevice->ChildrenBegin(); it != newDevice->ChildrenEnd(); ++it)
            pending.push_back(*it);
    }
    if (oldDevice) {
        for (Core::DeviceList::iterator it = oldDevice->ChildrenBegin(); it != oldDevice->ChildrenEnd(); ++it) {
            Common::shared_ptr<Core::Device> oldChild = *it;
            Common::shared_ptr<Core::Device> match;
            // When no new child matches, match stays null, and the recursive call reports the old
            // child and its whole subtree as deleted.
            Core::DeviceList::iterator found = oldChild->FindChild(pending.begin(), pending.end(), oldChild.get());
            if (found != pending.end()) {
                match = *found;
                pending.erase(found);
            }
            compareDeviceTrees(subscriber, oldChild, match);
        }
    }
    // Whatever is still pending matched no old child and is reported as new, along with its
    // descendants, after all the old children.
    for (Core::DeviceList::iterator it = pending.begin(); it != pending.end(); ++it)
        compareDeviceTrees(subscriber, Common::shared_ptr<Core::Device>(), *it);
}

// Works on a copy of the new attributes and erases each name the old device also has. Whatever is
// left over is an attribute that only the new device has. For example, old {a=1,b=2} and new
// {b=3,c=4} give events for a (1 to empty), b (2 to 3) and c (empty to 4).
void EventDelta::compareDeviceAttributes(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                         Common::shared_ptr<Core::Device> oldDevice,
                                         Common::shared_ptr<Core::Device> newDevice)
{
    const std::string changed = Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE;
    Core::AttributeMap remaining;
    for (Core::AttributeMap::const_iterator it = newDevice->AttributesBegin(); it != newDevice->AttributesEnd(); ++it)
        remaining.insert(*it);

    for (Core::AttributeMap::const_iterator it = oldDevice->AttributesBegin(); it != oldDevice->AttributesEnd(); ++it) {
        Core::AttributeMap::iterator current = remaining.find(it->first);
        // The attribute is gone from the new device, so its new value is reported as empty, and
        // the event carries the old device's identity.
        if (current == remaining.end()) {
            makeDeviceEvent(subscriber, oldDevice, changed, it->first, it->second, Core::AttributeValue(""));
            continue;
        }
        if (it->second != current->second)
            makeDeviceEvent(subscriber, oldDevice, changed, it->first, it->second, current->second);
        remaining.erase(it->first);
    }
    // Additions are reported last and carry the new device's identity.
    for (Core::AttributeMap::iterator it = remaining.begin(); it != remaining.end(); ++it)
        makeDeviceEvent(subscriber, newDevice, changed, it->first, Core::AttributeValue(""), it->second);
}

void EventDelta::addDeviceAddedOrDeletedEvent(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                              Common::shared_ptr<Core::Device> oldDevice,
                                              Common::shared_ptr<Core::Device> newDevice)
{
    // When both or neither device is given, nothing is sent.
    if (oldDevice && !newDevice)
        makeDeviceEvent(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, "",
                        Core::AttributeValue(""), Core::AttributeValue(""));
    else if (newDevice && !oldDevice)
        makeDeviceEvent(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, "",
                        Core::AttributeValue(""), Core::AttributeValue(""));
}

// An empty attribute name marks a whole-device event. Such an event first copies all the device's
// attributes, and the event's own fields are then added over them.
void EventDelta::makeDeviceEvent(Common::shared_ptr<Core::EventSubscriber> subscriber,
                                 Common::shared_ptr<Core::Device> device, std::string qualifier,
                                 std::string attributeName, Core::AttributeValue oldValue,
                                 Core::AttributeValue newValue)
{
    Core::AttributeSource event;
    if (attributeName.empty()) {
        for (Core::AttributeMap::const_iterator it = device->AttributesBegin(); it != device->AttributesEnd(); ++it)
            event.addAttribute(*it, false);
    }
    const char* typeName = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
    const char* uniqueId = Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID;
    // The time stamp is taken when the event is built, not when the change happened, so every
    // event of one comparison gets a separate stamp.
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_EVENT_TIME_STAMP, Common::time().toString()), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_TYPE, device->GetAttributeString(typeName)), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_EVENT_QUALIFIER, qualifier), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_UNIQUE_ID, device->GetAttributeString(uniqueId)), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_ATTR_NAME, attributeName), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_OLD_VALUE, oldValue), false);
    event.addAttribute(Core::Attribute(Event::ATTR_NAME_NEW_VALUE, newValue), false);
    subscriber->OnEvent(event);
}
