/*
 * Keeps a device's children in a list with a count of them. For large families it also keeps a
 * hash index from child identity to list position, which FindSameChild builds on first need and
 * every later insert and removal keeps in step. Each insert and removal also updates the child's
 * record of how many entries of this list hold it.
 */
#include "core/DeviceComposite.h"

namespace Core {

DeviceComposite::DeviceComposite() : m_childCount(0), m_indexed(false) {}

DeviceComposite::DeviceComposite(const DeviceComposite& other) : Device(other), m_childCount(0), m_indexed(false) {}

DeviceComposite::~DeviceComposite()
{
    // The results that ClearAssociations reports are collected here and discarded.
    OperationReturnList ignored;
    ClearAssociations(ignored, true);
}

DeviceList::iterator DeviceComposite::ChildrenBegin() { return m_children.begin(); }

DeviceList::iterator DeviceComposite::ChildrenEnd() { return m_children.end(); }

bool DeviceComposite::HoldsChildren() { return m_childCount != 0; }

bool DeviceComposite::AddChild(Common::shared_ptr<Device> child)
{
    InsertChild(m_children.end(), child);
    return true;
}

DeviceList::iterator DeviceComposite::InsertChild(DeviceList::iterator position, Common::shared_ptr<Device> child)
{
    DeviceList::iterator inserted = m_children.insert(position, child);
    ++m_childCount;
    NoteListed(child);
    // Before the first indexed lookup there is no index to update; that lookup indexes every child
    // present at the time.
    if (m_indexed)
        IndexChild(inserted);
    return inserted;
}

DeviceList::iterator DeviceComposite::RemoveChild(Common::shared_ptr<Device> child)
{
    for (DeviceList::iterator it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() == child.get()) {
            // The index entry and the listing record are dropped before erase, while the iterator
            // and the entry it points at are still valid.
            if (m_indexed)
                UnindexChild(it);
            --m_childCount;
            NoteUnlisted(*it);
            return m_children.erase(it);
        }
    }
    return m_children.end();
}

// One indexed child of that identity is the answer once it agrees; several (a device
// added twice) or a disagreement leave the choice to the walk, which finds the first.
DeviceList::iterator DeviceComposite::FindSameChild(Device* d)
{
    std::string identity;
    // With 31 children, or no identity from d, the list is walked; with 32 or more the index is
    // used.
    if (m_childCount < INDEXED_FAMILY || !d->GetSameDeviceIdentity(identity))
        return FindChild(m_children.begin(), m_children.end(), d);
    if (!m_indexed) {
        for (DeviceList::iterator it = m_children.begin(); it != m_children.end(); ++it)
            IndexChild(it);
        m_indexed = true;
    }
    const std::pair<IdentityIndex::iterator, IdentityIndex::iterator> range = m_childIdentities.equal_range(identity);
    // When no child gives that identity, the answer is the end position, reached without a walk.
    if (range.first == range.second)
        return m_children.end();
    IdentityIndex::iterator next = range.first;
    if (++next == range.second && d->IsSameDevice(range.first->second->get()))
        return range.first->second;
    return FindChild(m_children.begin(), m_children.end(), d);
}

// The count restarts when another composite lists the device: it then never claims more of
// this one's entries than there are, and a device it knows none of is looked for by the walk.
void DeviceComposite::NoteListed(const Common::shared_ptr<Device>& child)
{
    if (!child)
        return;
    if (child->m_listedBy != this) {
        child->m_listedBy = this;
        child->m_listedEntries = 0;
    }
    // Only the first entry remembers the child. For example, a child listed twice by A has a count
    // of 2; when B then lists it, the count resets to 0 and becomes 1, and the child is remembered
    // again.
    if (child->m_listedEntries++ == 0)
        child->m_listed.Remember(child);
}

void DeviceComposite::NoteUnlisted(const Common::shared_ptr<Device>& child)
{
    // A device listed by another composite since, or with no entries counted, is left as it is.
    if (child && child->m_listedBy == this && child->m_listedEntries != 0)
        --child->m_listedEntries;
}

void DeviceComposite::IndexChild(DeviceList::iterator position)
{
    std::string identity;
    if (*position && (*position)->GetSameDeviceIdentity(identity))
        m_childIdentities.emplace(identity, position);
}

void DeviceComposite::UnindexChild(DeviceList::iterator position)
{
    std::string identity;
    if (!*position || !(*position)->GetSameDeviceIdentity(identity))
        return;
    const std::pair<IdentityIndex::iterator, IdentityIndex::iterator> range = m_childIdentities.equal_range(identity);
    for (IdentityIndex::iterator it = range.first; it != range.second; ++it) {
        // Several children can share an identity, so the entry is matched by its list position.
        if (it->second == position) {
            m_childIdentities.erase(it);
            return;
        }
    }
}

} // namespace Core
