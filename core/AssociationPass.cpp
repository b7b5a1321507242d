#include "core/AssociationPass.h"

#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"

#include <atomic>

namespace Core {

namespace {

thread_local AssociationPass* t_current = nullptr;
std::atomic<unsigned long> s_serials(0);

const DeviceList& noDevices()
{
    static const DeviceList none;
    return none;
}

} // namespace

AssociationPass::AssociationPass() : m_outer(t_current), m_serial(++s_serials)
{
    t_current = this;
}

// A phase inside another (a re-enumeration that an association operation started) may have
// changed the tree, so the outer phase collects afresh; what it collected before stays alive
// until it ends, since a search of it may still be walking those lists.
AssociationPass::~AssociationPass()
{
    t_current = m_outer;
    if (m_outer) {
        m_outer->m_retired.push_back(std::move(m_outer->m_indexes));
        m_outer->m_indexes.clear();
        m_outer->m_serial = ++s_serials;
    }
}

AssociationPass* AssociationPass::current()
{
    return t_current;
}

void AssociationPass::collect(const Common::shared_ptr<Device>& device, KindIndex& index)
{
    if (!device || !device->IsPresent())
        return;
    const char* kindName = Interface::ZOLTMod::Device::ATTR_NAME_TYPE;
    if (device->HasAttribute(kindName))
        index[device->GetAttributeString(kindName)].push_back(device);
    for (DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        collect(*child, index);
}

const DeviceList& AssociationPass::candidates(const Common::shared_ptr<Device>& root, const std::string& kind)
{
    if (!root)
        return noDevices();
    Indexes::iterator found = m_indexes.find(root.get());
    if (found == m_indexes.end()) {
        found = m_indexes.insert(std::make_pair(root.get(), KindIndex())).first;
        collect(root, found->second);
    }
    KindIndex::const_iterator devices = found->second.find(kind);
    return devices == found->second.end() ? noDevices() : devices->second;
}

const DeviceList& devicesOfKind(const Common::shared_ptr<Device>& root, const std::string& kind, DeviceList& found)
{
    if (AssociationPass* pass = AssociationPass::current())
        return pass->candidates(root, kind);
    if (root) {
        DeviceFinder finder(root);
        finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
        finder.Find(found, DeviceFinder::DIRECTION_DOWN);
    }
    return found;
}

} // namespace Core
