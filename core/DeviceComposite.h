#pragma once

#include "core/Device.h"

#include <string>
#include <unordered_map>

namespace Core {

// A device that holds children: the base of the module root and of every device kind.
// The child operations take no lock; their callers hold the tree mutex.
class DeviceComposite : public Device {
public:
    DeviceComposite();
    // A copy never has children.
    DeviceComposite(const DeviceComposite& other);
    // Drops the associations of the whole subtree first, so that associations between
    // devices of the tree release them.
    ~DeviceComposite() override;

    DeviceList::iterator ChildrenBegin() override;
    DeviceList::iterator ChildrenEnd() override;
    // Appends, without looking for duplicates; true.
    bool AddChild(Common::shared_ptr<Device> child) override;
    // Erases the first entry holding that very device; the position after it.
    DeviceList::iterator RemoveChild(Common::shared_ptr<Device> child) override;
    // Through the identities of the children when d gives one, else by asking each child.
    DeviceList::iterator FindSameChild(Device* d) override;

protected:
    bool HoldsChildren() override;
    // For kinds that order their children: puts the child before the position (the end
    // appends) and returns its own position.
    DeviceList::iterator InsertChild(DeviceList::iterator position, Common::shared_ptr<Device> child);

private:
    typedef std::unordered_multimap<std::string, DeviceList::iterator> IdentityIndex;

    // A family smaller than this is simply walked.
    static const unsigned INDEXED_FAMILY = 32;

    // Keeps each child's record of this list's entries that hold it (Device::GetSharedThis).
    void NoteListed(const Common::shared_ptr<Device>& child);
    void NoteUnlisted(const Common::shared_ptr<Device>& child);
    void IndexChild(DeviceList::iterator position);
    void UnindexChild(DeviceList::iterator position);

    DeviceList m_children;
    unsigned m_childCount;
    // The positions of the children that give an identity, beside the list, so that
    // publishing into a large family finds the equal child without a walk over it. Built
    // by the first lookup in a large family (a copied tree, never searched, needs none),
    // then kept up to date.
    IdentityIndex m_childIdentities;
    bool m_indexed;
};

} // namespace Core
