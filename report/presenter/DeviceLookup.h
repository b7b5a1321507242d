#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "common/SharedPtr.h"
#include "core/Attribute.h"
#include "core/Device.h"

namespace YLMSDL_PRIVATE {

// Answers a report walk's searches for the first device at or below a start device that
// carries given attribute texts, as a downward Core::DeviceFinder::FindFirst does (pre-order,
// devices not present skipped with everything below them), from an index of the tree made on
// the first search: a search through the tree for every association would cost the square of
// the devices. Each set of criterion names gets its own index of the devices by all their
// texts, so that a search tries no device that holds some of the texts and not the others
// (from the root, the same drive number on every controller). One lookup serves a whole
// walk: the tree must keep its shape and the searched attributes while it is in use.
class DeviceLookup {
public:
    explicit DeviceLookup(Common::shared_ptr<Core::Device> root);

    // Null when no device matches; a start outside the index is searched for directly.
    Common::shared_ptr<Core::Device> FindFirst(const Common::shared_ptr<Core::Device>& start,
                                               const Core::AttributeMap& criteria);

private:
    typedef std::vector<unsigned> Positions;
    typedef std::unordered_map<std::string, Positions> PositionsByTexts;

    void IndexTree();
    void Visit(const Common::shared_ptr<Core::Device>& device);
    // The pre-order positions of the devices holding every attribute the criteria name, by
    // their texts (joined as textsKey joins them).
    const PositionsByTexts& IndexCriteria(const Core::AttributeMap& criteria);

    Common::shared_ptr<Core::Device> m_root;
    bool m_indexed;
    // The present devices in pre-order, and each one's range of positions (itself and below).
    std::vector<Common::shared_ptr<Core::Device>> m_order;
    std::unordered_map<const Core::Device*, std::pair<unsigned, unsigned>> m_ranges;
    // By the criteria's names, joined as namesKey joins them.
    std::unordered_map<std::string, PositionsByTexts> m_criteriaIndexes;
};

// The first device at or below the start that carries every criterion, through the lookup
// when there is one; null when none does.
Common::shared_ptr<Core::Device> findFirstMatching(DeviceLookup* lookup, const Common::shared_ptr<Core::Device>& start,
                                                   const Core::AttributeMap& criteria);

} // namespace YLMSDL_PRIVATE
