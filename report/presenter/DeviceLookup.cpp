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

} // namespace

Common::shared_ptr<Core::Device> findFirstMatching(DeviceLookup* lookup, const Common::shared_ptr<Core::Device>& start,
                                                   const Core::AttributeMap& criteria)
{
    if (lookup)
        return lookup->FindFirst(start, criteria);
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

DeviceLookup::DeviceLookup(Common::shared_ptr<Core::Device> root) : m_root(root), m_indexed(false) {}

void DeviceLookup::IndexTree()
{
    m_indexed = true;
    if (m_root && m_root->IsPresent())
        Visit(m_root);
}

void DeviceLookup::Visit(const Common::shared_ptr<Core::Device>& device)
{
    const unsigned first = static_cast<unsigned>(m_order.size());
    m_order.push_back(device);
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child) {
        if (*child && (*child)->IsPresent())
            Visit(*child);
    }
    m_ranges[device.get()] = std::make_pair(first, static_cast<unsigned>(m_order.size()));
}

const DeviceLookup::PositionsByText& DeviceLookup::IndexAttribute(const std::string& name)
{
    std::unordered_map<std::string, PositionsByText>::iterator known = m_attributes.find(name);
    if (known != m_attributes.end())
        return known->second;
    PositionsByText& byText = m_attributes[name];
    for (unsigned position = 0; position < m_order.size(); ++position) {
        if (m_order[position]->HasAttribute(name))
            byText[m_order[position]->GetAttributeString(name)].push_back(position);
    }
    return byText;
}

Common::shared_ptr<Core::Device> DeviceLookup::FindFirst(const Common::shared_ptr<Core::Device>& start,
                                                         const Core::AttributeMap& criteria)
{
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    if (!m_indexed)
        IndexTree();
    std::unordered_map<const Core::Device*, std::pair<unsigned, unsigned>>::const_iterator range =
        m_ranges.find(start.get());
    if (range == m_ranges.end() || !start->IsPresent())
        return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (criteria.empty())
        return start;
    // Every match holds the first criterion's text: only those devices are tried, in order.
    const PositionsByText& byText = IndexAttribute(criteria.begin()->first);
    PositionsByText::const_iterator candidates = byText.find(criteria.begin()->second.GetText());
    if (candidates == byText.end())
        return Common::shared_ptr<Core::Device>();
    const Positions& positions = candidates->second;
    for (Positions::const_iterator position = std::lower_bound(positions.begin(), positions.end(), range->second.first);
         position != positions.end() && *position < range->second.second; ++position) {
        if (finder.Matches(m_order[*position]))
            return m_order[*position];
    }
    return Common::shared_ptr<Core::Device>();
}

} // namespace YLMSDL_PRIVATE
