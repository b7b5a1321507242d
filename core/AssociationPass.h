#pragma once

#include "core/DeviceSubscriber.h"

#include <list>
#include <map>
#include <string>

namespace Core {

// The association phase of one re-enumeration, on the thread that runs it. No device joins or
// leaves the tree during the phase, so the candidates of an association search are collected
// once per search root, grouped by kind, and every association operation of the phase reads
// them from here instead of walking the subtree again: the phase stays linear in the devices.
// Operations may also keep replies for the length of a phase, keyed by its serial number.
class AssociationPass {
public:
    AssociationPass();
    ~AssociationPass();
    AssociationPass(const AssociationPass&) = delete;
    AssociationPass& operator=(const AssociationPass&) = delete;

    // The phase running on this thread; null outside one.
    static AssociationPass* current();

    // The present devices of that kind at and below the root, in the order a downward device
    // finder gives them (pre-order, a device that is not present skipped with its subtree).
    const DeviceList& candidates(const Common::shared_ptr<Device>& root, const std::string& kind);

    // Different for every phase of the process.
    unsigned long serial() const { return m_serial; }

private:
    typedef std::map<std::string, DeviceList> KindIndex;

    static void collect(const Common::shared_ptr<Device>& device, KindIndex& index);

    typedef std::map<const Device*, KindIndex> Indexes;

    Indexes m_indexes;
    std::list<Indexes> m_retired;
    AssociationPass* m_outer;
    unsigned long m_serial;
};

// The present devices of a kind at and below a root, in downward finder order: from the running
// association phase when there is one, else found by a device finder into `found`.
const DeviceList& devicesOfKind(const Common::shared_ptr<Device>& root, const std::string& kind, DeviceList& found);

} // namespace Core
