/*
 * Builds the generator and the shared helpers of its device walk. The kind sets decide which
 * devices are counted and which get wear-gauge data, and the id-list filter applies only to
 * top-level controllers. Message nodes are built from device messages, and small checks look at
 * diagnostic attribute trees. Progress is forwarded to the state reporter. Counting and message
 * collection both recurse over the whole device tree below the device they are given.
 */
#include "report/library/ReportGenerator.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "report/library/DeviceKinds.h"
#include "report/library/PropertyNodes.h"
#include "report/presenter/DeviceDisplayName.h"
#include "report/presenter/DeviceMessages.h"

namespace YLMSDL_PRIVATE {

namespace {

using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_BIT_POSITION;
using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_ERROR;
using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_INDEX;
using Interface::DiagnosticMod::AttributeComposite::ATTR_NAME_STRUCTURE;

// Scans only the node's direct children by name; grandchildren are not searched.
bool HasChildNamed(const Common::shared_ptr<Core::AttributeComposite>& node, const std::string& name)
{
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if ((*child)->first == name)
            return true;
    }
    return false;
}

// A failed array controller counts as top level wherever it sits, but a working one counts only
// when its parent is the mod root. No other kind ever counts.
bool IsTopLevelController(Core::Device& device, const std::string& kind)
{
    if (kind == Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER)
        return true;
    return kind == Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && device.HasParent() &&
           isKind(*device.GetParent(), Kind::ATTR_VALUE_TYPE_MOD_ROOT);
}

} // namespace

// Steps through the list item by item without copying it. Example: for list "A,B" and id "B", it
// compares "A" (start 0, end 1), then start 2, end 3 gives "B", so the result is true. An empty
// item, as in "A,,B", matches only an empty id, and whitespace is not trimmed.
bool IsListed(const std::string& idList, const std::string& uniqueId)
{
    if (idList.empty())
        return true;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = idList.find(',', start);
        const std::string::size_type end = comma == std::string::npos ? idList.size() : comma;
        if (idList.compare(start, end - start, uniqueId) == 0)
            return true;
        if (comma == std::string::npos)
            return false;
        start = comma + 1;
    }
}

CReportGenerator::CReportGenerator()
    : m_pStateReporter(nullptr),
      m_controllerVisits(0),
      m_stepIndex(0),
      m_stepCount(0),
      m_deviceCount(0),
      m_deviceIndex(0),
      m_ssdFlag(false),
      m_treeCountValid(false),
      m_treeCount(0),
      m_changingCount(0)
{
    // The kinds that CountReportableDevices counts.
    const char* const reported[] = {
        Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
        Kind::ATTR_VALUE_TYPE_HBA,              Kind::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
        Kind::ATTR_VALUE_TYPE_ARRAY,            Kind::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
        Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,   Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN,
        Kind::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, Kind::ATTR_VALUE_TYPE_TAPE_DRIVE,
        Kind::ATTR_VALUE_TYPE_SEP,              Kind::ATTR_VALUE_TYPE_EXPANDER,
    };
    const char* const wearGauge[] = {
        Kind::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Kind::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
        Kind::ATTR_VALUE_TYPE_HBA,              Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
        Kind::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN, Kind::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE,
    };
    for (const char* kind : reported)
        m_reportedKinds.insert(kind);
    // Each wear-gauge kind also goes into the tree set, which additionally holds storage
    // enclosures; the two sets differ only by that one kind.
    for (const char* kind : wearGauge) {
        m_wearGaugeKinds.insert(kind);
        m_wearGaugeTreeKinds.insert(kind);
    }
    m_wearGaugeTreeKinds.insert(Kind::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
}

CReportGenerator::~CReportGenerator() = default;

// Counts this device when its kind is reported, then adds the counts of all its children. A
// top-level controller missing from a non-empty id list returns 0 at once, which skips its whole
// subtree; no other device is filtered by the list. Example: a listed controller with two reported
// drives below it gives 3.
int CReportGenerator::CountReportableDevices(Common::shared_ptr<Core::Device> device, const std::string& idList)
{
    if (!device)
        return 0;
    const std::string kind = deviceKind(*device);
    int count = 0;
    if (m_reportedKinds.find(kind) != m_reportedKinds.end()) {
        if (!idList.empty() && IsTopLevelController(*device, kind) && !IsListed(idList, deviceUniqueId(*device)))
            return 0;
        count = 1;
    }
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        count += CountReportableDevices(*child, idList);
    return count;
}

PropertyPtr CReportGenerator::AddMessageNode(Common::shared_ptr<Core::Device> device, PropertyPtr parent,
                                             const std::string& message, const std::string& severity)
{
    // Each message becomes its own Message node, carrying the device's id, display name, severity
    // and text, and is appended under parent.
    PropertyPtr node = NewNode("Message");
    node->m_attributes["id"] = deviceUniqueId(*device);
    node->m_attributes["marketingName"] = getDeviceDisplayName(device);
    node->m_attributes["severity"] = severity;
    node->m_attributes["message"] = message;
    AppendChild(parent, node);
    return node;
}

// The messages of the device and of every descendant all go flat under the same parent, not nested
// by device; the map's iteration order sets their order.
void CReportGenerator::AddDeviceMessages(Common::shared_ptr<Core::Device> device, PropertyPtr parent)
{
    DeviceMessageMap messages;
    getDeviceMessages(device, messages);
    for (DeviceMessageMap::iterator entry = messages.begin(); entry != messages.end(); ++entry)
        AddMessageNode(device, parent, entry->first, entry->second);
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        AddDeviceMessages(*child, parent);
}

bool CReportGenerator::HasBitPositionChild(const Common::shared_ptr<Core::AttributeComposite>& node)
{
    return HasChildNamed(node, ATTR_NAME_BIT_POSITION);
}

// True when some direct child named as an index has a bit-position child of its own; only that one
// level is checked.
bool CReportGenerator::HasIndexedBitPositionChild(const Common::shared_ptr<Core::AttributeComposite>& node)
{
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if ((*child)->first == ATTR_NAME_INDEX && HasBitPositionChild(*child))
            return true;
    }
    return false;
}

// A structure counts as failed when its first child is an error node; a structure with no children
// is never failed.
bool CReportGenerator::IsFailedStructure(const Common::shared_ptr<Core::AttributeComposite>& node)
{
    if (node->first != ATTR_NAME_STRUCTURE || node->ChildrenBegin() == node->ChildrenEnd())
        return false;
    return (*node->ChildrenBegin())->first == ATTR_NAME_ERROR;
}

bool CReportGenerator::ReportProgress()
{
    return ReportProgressAt(static_cast<unsigned>(m_deviceIndex));
}

// The controller-visit count goes in as the phase argument, and the signed counters are cast to
// unsigned. The reporter's answer, which is false after a cancel, tells the walk whether to go on.
bool CReportGenerator::ReportProgressAt(unsigned deviceIndex)
{
    if (!m_pStateReporter)
        return true;
    return m_pStateReporter->UpdateState(m_controllerVisits, static_cast<unsigned>(m_stepIndex),
                                         static_cast<unsigned>(m_stepCount), m_stepText, deviceIndex,
                                         static_cast<unsigned>(m_deviceCount), m_deviceText);
}

} // namespace YLMSDL_PRIVATE
