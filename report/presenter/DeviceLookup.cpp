/*
 * Implements the downward first-match search, either directly or through a DeviceLookup index.
 * IndexTree flattens the present devices into pre-order positions and records for each one a
 * half-open range covering itself and its subtree. IndexCriteria groups those positions by the
 * joined texts of one set of attribute names, once per set. FindFirst turns the criteria into
 * their text key, takes the matching positions and returns the smallest one inside the start's
 * range.
 */
#include "report/presenter/DeviceLookup.h"

#include <algorithm>

#include "core/DeviceFinder.h"

namespace YLMSDL_PRIVATE {

namespace {

void addCriteria(Core::DeviceFinder& finder, const Core::AttributeMap& criteria)
{
    for (Core::AttributeMap::const_iterator criterion = criteria.begin(); criterion != criteria.end(); ++criterion)
        finder.AddCriterion(*criterion);
}

// Each text preceded by its length, so that no two lists of texts join into the same key.
void appendPart(std::string& key, const std::string& part)
{
    // Example: the texts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc".
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

std::string namesKey(const Core::AttributeMap& criteria)
{
    std::string key;
    for (Core::AttributeMap::const_iterator criterion = criteria.begin(); criterion != criteria.end(); ++criterion)
        appendPart(key, criterion->first);
    return key;
}

std::string textsKey(const Core::AttributeMap& criteria)
{
    std::string key;
    // Walks the criteria in the same order as deviceTextsKey, so a device's key equals this one
    // exactly when each text matches.
    for (Core::AttributeMap::const_iterator criterion = criteria.begin(); criterion != criteria.end(); ++criterion)
        appendPart(key, criterion->second.GetText());
    return key;
}

// The device's texts of the criteria's attributes, joined as textsKey joins them; false when
// it lacks one of them.
bool deviceTextsKey(Core::Device& device, const Core::AttributeMap& criteria, std::string& key)
{
    for (Core::AttributeMap::const_iterator criterion = criteria.begin(); criterion != criteria.end(); ++criterion) {
        // A missing attribute keeps the device out of the index for this set of names.
        if (!device.HasAttribute(criterion->first))
            return false;
        appendPart(key, device.GetAttributeString(criterion->first));
    }
    return true;
}

} // namespace

Common::shared_ptr<Core::Device> findFirstMatching(DeviceLookup* lookup, const Common::shared_ptr<Core::Device>& start,
                                                   const Core::AttributeMap& criteria)
{
    if (lookup)
        return lookup->FindFirst(start, criteria);
    // A fresh walk from the start; FindFirst also lands here for starts outside its index.
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

DeviceLookup::DeviceLookup(Common::shared_ptr<Core::Device> root) : m_root(root), m_indexed(false) {}

void DeviceLookup::IndexTree()
{
    // Set before the walk, so an absent root still counts as indexed and later searches use the
    // direct walk without re-indexing.
    m_indexed = true;
    if (m_root && m_root->IsPresent())
        Visit(m_root);
}

void DeviceLookup::Visit(const Common::shared_ptr<Core::Device>& device)
{
    // Example: a root with two childless children gets [0,3), and the children get [1,2) and
    // [2,3).
    const unsigned first = static_cast<unsigned>(m_order.size());
    m_order.push_back(device);
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child) {
        if (*child && (*child)->IsPresent())
            Visit(*child);
    }
    m_ranges[device.get()] = std::make_pair(first, static_cast<unsigned>(m_order.size()));
}

const DeviceLookup::PositionsByTexts& DeviceLookup::IndexCriteria(const Core::AttributeMap& criteria)
{
    const std::string names = namesKey(criteria);
    std::unordered_map<std::string, PositionsByTexts>::iterator known = m_criteriaIndexes.find(names);
    if (known != m_criteriaIndexes.end())
        return known->second;
    // Filled by scanning positions upward, so each position list is ascending, as the lower_bound
    // in FindFirst requires.
    PositionsByTexts& byTexts = m_criteriaIndexes[names];
    std::string texts;
    for (unsigned position = 0; position < m_order.size(); ++position) {
        // deviceTextsKey appends, so the key is emptied before each device.
        texts.clear();
        if (deviceTextsKey(*m_order[position], criteria, texts))
            byTexts[texts].push_back(position);
    }
    return byTexts;
}

Common::shared_ptr<Core::Device> DeviceLookup::FindFirst(const Common::shared_ptr<Core::Device>& start,
                                                         const Core::AttributeMap& criteria)
{
    if (!m_indexed)
        IndexTree();
    std::unordered_map<const Core::Device*, std::pair<unsigned, unsigned>>::const_iterator range =
        m_ranges.find(start.get());
    // A start unknown to the index, or no longer present, is searched for directly.
    if (range == m_ranges.end() || !start->IsPresent())
        return findFirstMatching(nullptr, start, criteria);
    // Empty criteria match every device, and the start comes first in its own pre-order.
    if (criteria.empty())
        return start;
    // Every device listed under the texts matches: the first one inside the start's range is
    // the answer.
    const PositionsByTexts& byTexts = IndexCriteria(criteria);
    PositionsByTexts::const_iterator candidates = byTexts.find(textsKey(criteria));
    if (candidates == byTexts.end())
        return Common::shared_ptr<Core::Device>();
    const Positions& positions = candidates->second;
    // Example: start range [1,2) and positions {0,2}: lower_bound gives 2, which is not below 2,
    // so nothing matches.
    Positions::const_iterator position = std::lower_bound(positions.begin(), positions.end(), range->second.first);
    if (position == positions.end() || *position >= range->second.second)
        return Common::shared_ptr<Core::Device>();
    return m_order[*position];
}

} // namespace YLMSDL_PRIVATE
