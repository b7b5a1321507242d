/*
 * Searches a device tree from a start device. Matches tests one device against attribute criteria,
 * required operations, filters and required associations. Walk tests a device and recurses through
 * the virtual FindAll, which decides whether a device is entered at all, so a subclass changes
 * that rule at every level. FindFirstFrom is a separate recursion that stops at the first match.
 */
#include "core/DeviceFinder.h"

#include "core/Device.h"

namespace Core {

namespace {

// An empty pointer (a device outside any tree has no pointer of its own) is nowhere.
bool present(const Common::shared_ptr<Device>& device) { return device && device->IsPresent(); }

} // namespace

DeviceFinder::DeviceFinder(Common::shared_ptr<Device> start) : m_start(start) {}

void DeviceFinder::AddCriterion(const Attribute& criterion) { m_criteria.insert(criterion); }

void DeviceFinder::AddCriterion(const std::string& name, const std::string& text)
{
    AddCriterion(Attribute(name, AttributeValue(text)));
}

void DeviceFinder::AddRequiredOperation(const std::string& name) { m_requiredOperations.push_back(name); }

void DeviceFinder::AddRequiredAssociation(const std::string& name) { m_requiredAssociations.push_back(name); }

void DeviceFinder::AddFilter(const Common::shared_ptr<Filter>& filter) { m_filters.push_back(filter); }

// Each stage evaluates all its entries; a failed stage skips the later ones.
bool DeviceFinder::Matches(Common::shared_ptr<Device> device)
{
    unsigned int met = 0;
    for (AttributeMap::iterator it = m_criteria.begin(); it != m_criteria.end(); ++it) {
        // A text criterion is compared as it is held: a search tries it on many devices.
        const std::string* text = it->second.GetAs<std::string>();
        if (device->HasAttributeValue(it->first, text ? *text : it->second.GetText()))
            ++met;
    }
    // Every entry of a stage must hold: with 2 criteria of which one matches, met is 1 and the
    // device is rejected.
    if (met != m_criteria.size())
        return false;

    met = 0;
    for (Common::list<std::string>::iterator it = m_requiredOperations.begin(); it != m_requiredOperations.end(); ++it) {
        if (device->HasOperation(*it))
            ++met;
    }
    if (met != m_requiredOperations.size())
        return false;

    met = 0;
    for (Common::list<Common::shared_ptr<Filter> >::iterator it = m_filters.begin(); it != m_filters.end(); ++it) {
        // Each filter gets its own copy of the pointer, so whatever apply does with the pointer it
        // is handed leaves device unchanged.
        Common::shared_ptr<Device> copy(device);
        if ((*it)->apply(copy).available)
            ++met;
    }
    if (met != m_filters.size())
        return false;

    met = 0;
    for (Common::list<std::string>::iterator it = m_requiredAssociations.begin(); it != m_requiredAssociations.end();
         ++it) {
        if (device->HasAssociation(*it))
            ++met;
    }
    return met == m_requiredAssociations.size();
}

void DeviceFinder::FindAll(Common::shared_ptr<Device> from, DeviceList& out, int direction)
{
    // A device that is not present is neither matched nor entered, so its subtree or its ancestors
    // are never reached through it.
    if (present(from))
        Walk(from, out, direction);
}

void DeviceFinder::Walk(const Common::shared_ptr<Device>& from, DeviceList& out, int direction)
{
    if (Matches(from))
        out.push_back(from);
    // DIRECTION_SELF, or any other number, matches only this device.
    if (direction == DIRECTION_UP) {
        if (from->HasParent())
            FindAll(from->GetParent(), out, DIRECTION_UP);
    } else if (direction == DIRECTION_DOWN) {
        for (DeviceList::iterator it = from->ChildrenBegin(); it != from->ChildrenEnd(); ++it)
            FindAll(*it, out, DIRECTION_DOWN);
    }
}

void DeviceFinder::Find(DeviceList& out, int direction) { FindAll(m_start, out, direction); }

Common::shared_ptr<Device> DeviceFinder::FindFirstFrom(Common::shared_ptr<Device> device, int direction)
{
    Common::shared_ptr<Device> result;
    // Presence is checked here directly rather than through FindAll, so FindFirst on a
    // DeletedDeviceFinder still skips devices marked deleted.
    if (!present(device))
        return result;
    if (Matches(device))
        return device;
    if (direction == DIRECTION_UP) {
        if (device->HasParent())
            result = FindFirstFrom(device->GetParent(), DIRECTION_UP);
    } else if (direction == DIRECTION_DOWN) {
        // The loop stops at the first child subtree that yields a match, which gives the first
        // match in pre-order.
        for (DeviceList::iterator it = device->ChildrenBegin(); !result && it != device->ChildrenEnd(); ++it)
            result = FindFirstFrom(*it, DIRECTION_DOWN);
    }
    return result;
}

Common::shared_ptr<Device> DeviceFinder::FindFirst(int direction) { return FindFirstFrom(m_start, direction); }

DeletedDeviceFinder::DeletedDeviceFinder(Common::shared_ptr<Device> start) : DeviceFinder(start) {}

void DeletedDeviceFinder::FindAll(Common::shared_ptr<Device> from, DeviceList& out, int direction)
{
    // Only a null pointer stops the walk here; deleted devices are matched and entered.
    if (from)
        Walk(from, out, direction);
}

} // namespace Core
