#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/AttributeValue.h"
#include "core/Capability.h"

#include <string>

namespace Core {

class Device;
class DeviceOperation;

// Finds the nodes of a capability tree by their attributes.
class CapabilityFinder {
public:
    typedef Common::list<Common::shared_ptr<Capability> > CapabilityList;

    explicit CapabilityFinder(const Common::shared_ptr<Capability>& root);

    void AddCriterion(const Common::pair<std::string, Core::AttributeValue>& criterion);
    // Without criteria every node matches.
    bool Matches(Capability& node);
    // The root's children that match, in order.
    void FindChildren(CapabilityList& found);
    Common::shared_ptr<Capability> FindFirst();
    // Matching nodes anywhere below the root, each with its path ("ROOT|" and the
    // segments below); the subtree of a matching node is not searched.
    void FindPaths(CapabilityList& found, Common::list<std::string>& paths);

private:
    void findPathsBelow(Capability& node, const std::string& path, CapabilityList& found,
                        Common::list<std::string>& paths);
    static std::string segmentOf(Capability& node);

    Common::shared_ptr<Capability> m_root;
    Common::map<std::string, Core::AttributeValue> m_criteria;
};

} // namespace Core
