/*
 * Turns diagnostic nodes for annotated members into property tables for the report.
 * CreateMemberHeader builds the member's header from its name, its raw value's length and its
 * display value. ConvertAnnotatedMember adds one group per child annotation under that header.
 * ConvertIndexedBitMember instead adds one group per bit of each index entry, starting each with
 * the entry's index and associated device. ConvertAnnotation fills a group with rows from the
 * annotation's meta values, status and association, resolving device names through
 * m_pCurrentDevice and m_deviceLookup.
 */
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/library/DeviceKinds.h"
#include "report/library/DiagnosticNodes.h"
#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "report/presenter/DeviceDisplayName.h"
#include "report/presenter/KRUPresenter.h"

// Members annotated with bit positions or per-device entries become small tables: a header,
// one group per annotation, and character-array rows in each group.
namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::DiagnosticMod::AttributeComposite;

// The inner attribute name of a meta value; "" when the value is not one.
std::string MetaName(const Core::AttributeValue& value)
{
    // A value that holds no attribute yields an empty name.
    const Core::Attribute* inner = value.GetAs<Core::Attribute>();
    return inner ? inner->first : std::string();
}

const Core::AttributeMap& AssociationCriteria(const Core::AttributeValue& value)
{
    // A shared empty map lets callers get a reference that outlives the call when the value holds
    // no criteria.
    static const Core::AttributeMap none;
    const Core::AttributeMap* criteria = value.GetAs<Core::AttributeMap>();
    return criteria ? *criteria : none;
}

} // namespace

// A missing attribute comes back as an empty name with an empty text value instead of failing.
Core::Attribute CReportGenerator::GetDiagnosticAttribute(const DiagnosticNode& node, const std::string& name)
{
    const Core::AttributeMap& attributes = NodeAttributes(node);
    Core::AttributeMap::const_iterator attribute = attributes.lookup(name);
    if (attribute == attributes.end())
        return Core::Attribute("", Core::AttributeValue(""));
    return Core::Attribute(attribute->first, attribute->second);
}

// The size is the raw value's length in characters, not the display value's length, and the type
// is always "char []".
PropertyPtr CReportGenerator::CreateMemberHeader(const DiagnosticNode& node)
{
    const std::string rawValue = NodeAttributeText(node, ATTR_NAME_VALUE);
    PropertyPtr header = NewNode(CKRUPresenter::GetDisplayName(ATTR_NAME_MEMBER_STRUCTURE));
    header->m_attributes["id"] = CKRUPresenter::GetDisplayValue(ATTR_NAME_NAME, NodeName(node), "");
    header->m_attributes["size"] = std::to_string(rawValue.size());
    header->m_attributes["type"] = "char []";
    header->m_attributes["value"] = CKRUPresenter::GetDisplayValue(ATTR_NAME_VALUE, rawValue, "");
    return header;
}

// The position is the annotation's own value text, or empty when it has none. It is repeated as a
// Position row before each meta value whose inner name is neither association nor parity group,
// and before each association.
void CReportGenerator::ConvertAnnotation(const Core::AttributeMap& annotation, PropertyPtr group)
{
    Core::AttributeMap::const_iterator value = annotation.lookup(ATTR_NAME_VALUE);
    const std::string position = value == annotation.end() ? std::string() : value->second.GetText();
    bool statusSeen = false;
    // Rows follow the map's iteration order; entries other than meta value, status and association
    // add nothing.
    for (Core::AttributeMap::const_iterator entry = annotation.begin(); entry != annotation.end(); ++entry) {
        if (entry->first == ATTR_NAME_META_VALUE) {
            const std::string metaName = MetaName(entry->second);
            if (metaName != ATTR_NAME_ASSOCIATION && metaName != ATTR_NAME_PARITY_GROUP)
                AppendCharArrayRow(group, "Position", position);
            AppendCharArrayRow(group, CKRUPresenter::GetAttributeLabel(*entry),
                               CKRUPresenter::GetAttributeValueText(entry, m_pCurrentDevice, m_deviceLookup.get()));
        } else if (entry->first == ATTR_NAME_STATUS) {
            AppendCharArrayRow(group, "Status",
                               CKRUPresenter::GetDisplayValue(ATTR_NAME_STATUS, entry->second.GetText(), ""));
            statusSeen = true;
        } else if (entry->first == ATTR_NAME_ASSOCIATION) {
            AppendCharArrayRow(group, "Position", position);
            const std::string device =
                CKRUPresenter::GetAssociatedDeviceDisplayName(AssociationCriteria(entry->second), m_pCurrentDevice,
                                                              m_deviceLookup.get());
            // An association that matches no device adds only its Position row.
            if (!device.empty())
                AppendCharArrayRow(group, "Device", device);
        }
    }
    // A group with no status entry gets an informational Status row, so every group has at least
    // one.
    if (!statusSeen)
        AppendCharArrayRow(group, "Status",
                           CKRUPresenter::GetDisplayValue(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_INFORMATIONAL, ""), "13");
}

// Searches from the root device for the first device matching the node's association criteria. A
// missing association, a missing root, or a match of the MOD_ROOT kind all give a null pointer.
Common::shared_ptr<Core::Device> CReportGenerator::FindAssociatedDevice(const DiagnosticNode& node)
{
    const Core::AttributeMap& attributes = NodeAttributes(node);
    Core::AttributeMap::const_iterator association = attributes.lookup(ATTR_NAME_ASSOCIATION);
    const Common::shared_ptr<Core::Device> root = RootDevice();
    if (association == attributes.end() || !root)
        return Common::shared_ptr<Core::Device>();
    Common::shared_ptr<Core::Device> found =
        findFirstMatching(m_deviceLookup.get(), root, AssociationCriteria(association->second));
    if (found && isKind(*found, Kind::ATTR_VALUE_TYPE_MOD_ROOT))
        return Common::shared_ptr<Core::Device>();
    return found;
}

void CReportGenerator::ConvertAnnotatedMember(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr header = CreateMemberHeader(node);
    // Each child annotation becomes its own group, and the header is attached to the parent once,
    // after all groups.
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        PropertyPtr group = NewNode(CKRUPresenter::GetDisplayName(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE));
        ConvertAnnotation(NodeAttributes(*child), group);
        AppendChild(header, group);
    }
    AppendChild(parent, header);
}

void CReportGenerator::ConvertIndexedBitMember(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr header = CreateMemberHeader(node);
    for (Core::AttributeCompositeList::iterator entry = node->ChildrenBegin(); entry != node->ChildrenEnd(); ++entry) {
        // The index text and the device are worked out once per entry and repeated in every bit
        // group under it.
        const std::string index = NodeAttributeText(*entry, ATTR_NAME_VALUE);
        const Common::shared_ptr<Core::Device> device = FindAssociatedDevice(*entry);
        const std::string deviceName = device ? getDeviceDisplayName(device) : std::string();
        const std::string kind = device ? deviceKind(*device) : std::string();
        for (Core::AttributeCompositeList::iterator bit = (*entry)->ChildrenBegin(); bit != (*entry)->ChildrenEnd();
             ++bit) {
            PropertyPtr group = NewNode(CKRUPresenter::GetDisplayName(ATTR_NAME_MEMBER_STRUCTURE_INSTANCE));
            AppendCharArrayRow(group, "Index", index);
            // When deviceKind gives an empty text, or no device was found, the group shows "None"
            // instead of a name.
            if (kind.empty())
                AppendCharArrayRow(group, "Device", "None", "4");
            else
                AppendCharArrayRow(group, "Device", deviceName);
            ConvertAnnotation(NodeAttributes(*bit), group);
            AppendChild(header, group);
        }
    }
    AppendChild(parent, header);
}

} // namespace YLMSDL_PRIVATE
