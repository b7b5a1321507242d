/*
 * Turns a device's diagnostic attribute tree into report property nodes. DispatchDiagnosticNode
 * picks a converter for each node by its kind and name. The converters build a property with
 * CreateDiagnosticProperty, dispatch the node's children into it and append it to the parent, so
 * the conversion recurses through dispatch. CreateDiagnosticProperty fills the generator's single
 * draft, m_draft, which is applied before any other node is converted, and it reads attribute
 * texts in place through HeldText where it can. Display names and name titles are cached in
 * members that EndWalk clears.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/NumberParsing.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/AttributeDraft.h"
#include "report/library/DiagnosticNodes.h"
#include "report/library/PropertyNodes.h"
#include "report/library/ReportGenerator.h"
#include "report/presenter/KRUPresenter.h"

// A device's diagnostic attribute tree becomes its report sections: one "MetaStructure" per
// structure, one "MetaProperty" per member, with the structures that are shown differently.
namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::DiagnosticMod::AttributeComposite;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

typedef std::vector<DiagnosticNode> NodeList;

// Every node and attribute is compared with these: their lengths are known beforehand.
constexpr std::string_view kStatus = ATTR_NAME_STATUS;
constexpr std::string_view kType = ATTR_NAME_TYPE;
constexpr std::string_view kMetaValue = ATTR_NAME_META_VALUE;
constexpr std::string_view kOffset = ATTR_NAME_OFFSET;
constexpr std::string_view kAssociation = ATTR_NAME_ASSOCIATION;
constexpr std::string_view kName = ATTR_NAME_NAME;
constexpr std::string_view kError = ATTR_NAME_ERROR;
constexpr std::string_view kStructure = ATTR_NAME_STRUCTURE;
constexpr std::string_view kMember = ATTR_NAME_MEMBER;
constexpr std::string_view kMemberStructure = ATTR_NAME_MEMBER_STRUCTURE;

bool NameIsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// The text of a dumped value, read where it is held when the value is a text or a text
// constant, as nearly all are; any other value's text is made in room. Valid while the value
// and the room are.
std::string_view HeldText(const Core::AttributeValue& value, std::string& room)
{
    // Strings and C-string constants are viewed where they are held; a null constant reads as
    // empty.
    const Common::Any::ValueInterface* held = value.GetValue();
    if (held) {
        const std::type_info& type = held->type();
        if (type == typeid(std::string))
            return static_cast<const Common::Any::Value<std::string>*>(held)->get();
        if (type == typeid(const char*)) {
            const char* constant = static_cast<const Common::Any::Value<const char*>*>(held)->get();
            return constant ? std::string_view(constant) : std::string_view();
        }
    }
    // Any other value is written into room, so a second call with the same room ends the first
    // view.
    room = value.GetText();
    return room;
}

// The same as a string, for the readers that take one: copied into room unless held as one.
const std::string& HeldString(const Core::AttributeValue& value, std::string& room)
{
    const Common::Any::ValueInterface* held = value.GetValue();
    if (held && held->type() == typeid(std::string))
        return static_cast<const Common::Any::Value<std::string>*>(held)->get();
    const std::string_view text = HeldText(value, room);
    // A view into a held constant is copied into room; text that is already in room is not copied
    // again.
    if (text.data() != room.data())
        room.assign(text.data(), text.size());
    return room;
}

// The node's name as NodeName gives it, read where it is held.
std::string_view NameOf(const DiagnosticNode& node, std::string& room)
{
    // Built once, because the map lookup takes a std::string key; a node without a name gives an
    // empty view.
    static const std::string nameKey(kName);
    const Core::AttributeMap& attributes = NodeAttributes(node);
    const Core::AttributeMap::const_iterator name = attributes.lookup(nameKey);
    return name == attributes.end() ? std::string_view() : HeldText(name->second, room);
}

NodeList Children(const DiagnosticNode& node)
{
    NodeList children;
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child)
        children.push_back(*child);
    return children;
}

// The digits after "0x" of a count member, at most `digits` of them; 0 when the text holds
// none or is not hexadecimal.
unsigned CountFromHexText(const std::string& text, std::string::size_type digits)
{
    // The first two characters are taken as the 0x prefix without being checked, and a HexToUInt32
    // result of 0 counts as success. For example, "0x0000001A" with 8 digits gives 26, and "0x12"
    // with 4 digits gives 18.
    if (text.size() <= 2)
        return 0;
    unsigned value = 0;
    return HexToUInt32(text.substr(2, digits), value) == 0 ? value : 0;
}

// "0x1a 0x2b 0x3c" becomes "1a 2b 3c"; a text not made of such groups comes back unchanged.
std::string ByteList(const std::string& text)
{
    // Raw buffers run to thousands of groups: the list is made in room taken once.
    std::string bytes(text.size() / 5 * 3 + 2, ' ');
    std::string::size_type at = 0;
    // Each group is five characters: "0x", two digits and a space; only the final group may end
    // without its space. For example, "0x1a 0x2b" (9 characters, room 5) gives "1a 2b", while
    // "0x1a2b3c4d" fails at its fifth character and comes back unchanged.
    for (std::string::size_type group = 0; group < text.size(); group += 5) {
        const bool last = group + 4 == text.size();
        if (group + 4 > text.size() || text[group] != '0' || text[group + 1] != 'x' ||
            (!last && text[group + 4] != ' '))
            return text;
        // The separator is one of the spaces the room was filled with; it is skipped, not written.
        if (at != 0)
            ++at;
        bytes[at++] = text[group + 2];
        bytes[at++] = text[group + 3];
    }
    bytes.resize(at);
    return bytes;
}

std::string DecimalText(std::int32_t value)
{
    // Sixteen characters hold any 32-bit value with its sign and terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

// Converts one node's own attributes, not its children, into a new property named after the node's
// kind, which is not yet appended; deviceRoot sends the type attribute to deviceType.
PropertyPtr CReportGenerator::CreateDiagnosticProperty(const DiagnosticNode& node, bool deviceRoot)
{
    const std::string& kind = node->first;
    PropertyPtr property = NewNode(DisplayName(kind));
    // The generator's one draft: its texts keep their room from node to node. Nothing below
    // converts another node before the draft is applied.
    AttributeDraft& draft = m_draft;
    draft.Reset();
    // Texts are read where they are held; the name and the offset, used after the walk over the
    // attributes, keep rooms of their own.
    std::string room;
    std::string nameRoom;
    std::string offsetRoom;
    static const std::string none;
    // memberName and offsetText point at the static empty string, at nameRoom or offsetRoom, or at
    // a string held in the attribute value itself. They are read after the loop, so they cannot
    // share room, which every other attribute reuses.
    const std::string* memberName = &none;
    const std::string* offsetText = &none;
    const Core::AttributeMap& attributes = NodeAttributes(node);
    for (Core::AttributeMap::const_iterator attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        const std::string& key = attribute->first;
        const bool isName = key == kName;
        const bool isOffset = key == kOffset;
        if (isName || isOffset) {
            const std::string& text = HeldString(attribute->second, isName ? nameRoom : offsetRoom);
            if (isName) {
                // Names go through NameTitle, whose caches keep titles across the nodes of one
                // walk.
                draft.Text(DisplayName(key)) = NameTitle(text, kind);
                memberName = &text;
            } else {
                offsetText = &text;
            }
            continue;
        }
        if (key == kMetaValue) {
            // The presenter works out metaValue with the current device and the walk's lookup,
            // which is null outside a walk.
            draft.Text("metaValue") = CKRUPresenter::GetAttributeValueText(attribute, m_pCurrentDevice, m_deviceLookup.get());
            continue;
        }
        if (key == kAssociation)
            continue;
        const std::string_view value = HeldText(attribute->second, room);
        // Status goes to statusLevel and, on a device root, type goes to deviceType, both without
        // the node's kind; every other attribute is shown under its display name, qualified by the
        // kind.
        if (key == kStatus)
            CKRUPresenter::AssignDisplayValue(key, value, "", draft.Text("statusLevel"));
        else if (key == kType && deviceRoot)
            CKRUPresenter::AssignDisplayValue(key, value, "", draft.Text("deviceType"));
        else
            CKRUPresenter::AssignDisplayValue(key, value, kind, draft.Text(DisplayName(key)));
    }
    // A named member whose attributes gave no metaValue gets one formatted from its name, value
    // and offset, unless that comes back empty.
    if (!memberName->empty() && draft.Peek("metaValue").empty()) {
        const std::string field =
            CKRUPresenter::FormatStructureFieldValue(*memberName, std::string(draft.Peek("value")), *offsetText);
        if (!field.empty())
            draft.Text("metaValue") = field;
    }
    // Set after the loop, so an Error node shows Critical whatever status it carried.
    if (kind == kError)
        CKRUPresenter::AssignDisplayValue(ATTR_NAME_STATUS, "Critical", "", draft.Text("statusLevel"));
    draft.ApplyTo(property->m_attributes);
    return property;
}

const std::string& CReportGenerator::DisplayName(const std::string& name)
{
    // An unordered_map keeps its element references valid across later insertions, so the returned
    // reference stays usable until EndWalk clears the map.
    std::unordered_map<std::string, std::string>::iterator known = m_displayNames.find(name);
    if (known == m_displayNames.end())
        known = m_displayNames.emplace(name, CKRUPresenter::GetDisplayName(name)).first;
    return known->second;
}

const std::string& CReportGenerator::NameTitle(const std::string& name, const std::string& kind)
{
    // Structure names are cached apart from the names of every other kind; each title is made once
    // per walk by the presenter with the node's kind.
    std::unordered_map<std::string, std::string>& titles = kind == kStructure ? m_structureTitles : m_memberTitles;
    std::unordered_map<std::string, std::string>::iterator known = titles.find(name);
    if (known == titles.end())
        known = titles.emplace(name, CKRUPresenter::GetDisplayValue(ATTR_NAME_NAME, name, kind)).first;
    return known->second;
}

PropertyPtr CReportGenerator::ConvertDiagnosticNode(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr property = CreateDiagnosticProperty(node, false);
    std::string room;
    const Core::AttributeCompositeList::iterator end = node->ChildrenEnd();
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != end; ++child) {
        if (IsAnnotation(*child))
            continue;
        // A sense code's qualifier is listed after the code it qualifies.
        Core::AttributeCompositeList::iterator next = child;
        // A bQualifier followed by a bSenseCode is shown code first, and both are converted
        // directly instead of dispatched. For example, bQualifier, bSenseCode, X becomes
        // bSenseCode, bQualifier, X; setting child to next skips the pair.
        if (NameOf(*child, room) == "bQualifier" && ++next != end && NameOf(*next, room) == "bSenseCode") {
            ConvertDiagnosticNode(*next, property);
            ConvertDiagnosticNode(*child, property);
            child = next;
            continue;
        }
        DispatchDiagnosticNode(*child, property);
    }
    AppendChild(parent, property);
    return property;
}

void CReportGenerator::DispatchDiagnosticNode(const DiagnosticNode& node, PropertyPtr parent)
{
    if (!node)
        return;
    const std::string& kind = node->first;
    std::string room;
    const std::string_view name = NameOf(node, room);
    if (kind == kStructure) {
        // For a structure the failed test comes first, so a failed error log or surface status is
        // still converted plainly; CREATED_BY_DATA is dropped.
        if (IsFailedStructure(node))
            ConvertDiagnosticNode(node, parent);
        else if (IsDriveErrorLogStructure(node))
            ConvertDriveErrorLog(node, parent);
        else if (IsSurfaceStatusStructure(node)) {
            // A surface-status section is kept only where its parent's deviceType, set on device
            // nodes, reads ArrayController; elsewhere it is dropped.
            if (parent->GetAttribute("deviceType") == "ArrayController")
                ConvertDiagnosticNode(node, parent);
        } else if (name != "CREATED_BY_DATA")
            ConvertDiagnosticNode(node, parent);
    } else if (kind == kMember && HasChildren(node)) {
        // Among members with children, indexed bit positions are tested first; bit positions and
        // the listed drive and erase-state members are annotated; the rest convert plainly.
        if (HasIndexedBitPositionChild(node))
            ConvertIndexedBitMember(node, parent);
        else if (HasBitPositionChild(node) ||
                 NameIsOneOf(name, {"pwPairedDrive", "wExtendedPairedDrive", "wDeviceNumber", "wPhysicalDriveEraseState",
                                    "wLogicalDriveEraseState"}))
            ConvertAnnotatedMember(node, parent);
        else
            ConvertDiagnosticNode(node, parent);
    } else if (kind == kMember && NameIsOneOf(name, {"bBuffer", "bNVRAMRawHexDump"})) {
        // Reached only by childless members, since members with children take the branch above.
        ConvertRawBufferMember(node, parent);
    } else if (kind == kMemberStructure && IsFlattenedMemberStructure(node)) {
        FlattenMemberStructure(node, parent);
    } else if (kind == kMemberStructure &&
               NameIsOneOf(name, {"internalPortInfo", "externalPortInfo", "additionalInternalPortInfo",
                                  "additionalExternalPortInfo"})) {
        ConvertPortInfoArray(node, parent);
    } else {
        ConvertDiagnosticNode(node, parent);
    }
}

bool CReportGenerator::IsSurfaceStatusStructure(const DiagnosticNode& node)
{
    std::string room;
    return node->first == kStructure && NameOf(node, room) == "SURFACE_STATUS";
}

bool CReportGenerator::IsDriveErrorLogStructure(const DiagnosticNode& node)
{
    std::string room;
    return node->first == kStructure &&
           NameIsOneOf(NameOf(node, room), {"PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG"});
}

bool CReportGenerator::IsFlattenedMemberStructure(const DiagnosticNode& node)
{
    std::string room;
    return node->first == kMemberStructure && NameIsOneOf(NameOf(node, room), {"boxInquiryData", "alarmData"});
}

void CReportGenerator::ConvertRawBufferMember(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr property = NewNode(DisplayName(node->first));
    const Core::AttributeMap& attributes = NodeAttributes(node);
    std::string room;
    for (Core::AttributeMap::const_iterator attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        std::string text;
        CKRUPresenter::AssignDisplayValue(attribute->first, HeldText(attribute->second, room), node->first, text);
        // Only values longer than nine characters that start with 0x are compacted, so a two-byte
        // list such as "0x1a 0x2b" stays as the presenter gave it.
        if (attribute->first == ATTR_NAME_VALUE && text.size() > 9 && text.compare(0, 2, "0x") == 0)
            text = ByteList(text);
        property->m_attributes[DisplayName(attribute->first)] = text;
    }
    AppendChild(parent, property);
}

void CReportGenerator::FlattenMemberStructure(const DiagnosticNode& node, PropertyPtr parent)
{
    // Only the first child's children are dispatched, straight into parent; the structure and that
    // child get no node of their own, and any further children are skipped.
    if (!HasChildren(node))
        return;
    const DiagnosticNode first = *node->ChildrenBegin();
    for (Core::AttributeCompositeList::iterator child = first->ChildrenBegin(); child != first->ChildrenEnd(); ++child)
        DispatchDiagnosticNode(*child, parent);
}

void CReportGenerator::ConvertPortInfoArray(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr header = CreateMemberHeader(node);
    for (Core::AttributeCompositeList::iterator element = node->ChildrenBegin(); element != node->ChildrenEnd();
         ++element) {
        // The index is the offset divided by the size: offset 48 and size 16 give index 2. With a
        // size of 0 or less, the offset itself is shown.
        std::int32_t index = ToNumber<std::int32_t>(NodeAttributeText(*element, ATTR_NAME_OFFSET));
        const std::int32_t size = ToNumber<std::int32_t>(NodeAttributeText(*element, ATTR_NAME_SIZE));
        if (size > 0)
            index /= size;
        PropertyPtr group = CreateDiagnosticProperty(*element, false);
        AppendCharArrayRow(group, "Index", DecimalText(index));
        for (Core::AttributeCompositeList::iterator child = (*element)->ChildrenBegin();
             child != (*element)->ChildrenEnd(); ++child) {
            if (!IsAnnotation(*child))
                DispatchDiagnosticNode(*child, group);
        }
        AppendChild(header, group);
    }
    AppendChild(parent, header);
}

void CReportGenerator::ConvertDriveErrorLog(const DiagnosticNode& node, PropertyPtr parent)
{
    PropertyPtr log = CreateDiagnosticProperty(node, false);
    unsigned errorsLogged = 0;
    unsigned entryCount = 0;
    std::string room;
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        const std::string_view name = NameOf(*child, room);
        // Counts are taken only from children listed before the entries child; any listed after it
        // come too late and leave their count at 0.
        if ((*child)->first == kMember && name == "dwErrorsLogged")
            errorsLogged = CountFromHexText(NodeAttributeText(*child, ATTR_NAME_VALUE), 8);
        else if (name == "wEntryCount")
            entryCount = CountFromHexText(NodeAttributeText(*child, ATTR_NAME_VALUE), 4);
        if (name != "PhysicalDriveErrorLogEntries") {
            if (!IsAnnotation(*child))
                DispatchDiagnosticNode(*child, log);
            continue;
        }
        PropertyPtr entries = CreateDiagnosticProperty(*child, false);
        const NodeList elements = Children(*child);
        // The counts come from the controller: a ring never holds more entries than arrived,
        // and a ring of no entries has not wrapped.
        const unsigned present = static_cast<unsigned>(elements.size());
        // The ring size is the smaller of entryCount and the number of entries present.
        const unsigned slots = entryCount < present ? entryCount : present;
        // Once more errors were logged than there are slots, the oldest entry sits at errorsLogged
        // modulo slots. For example, 8 slots and 13 errors show entries 5 to 7 and then 0 to 4.
        if (slots != 0 && errorsLogged > slots) {
            const unsigned start = errorsLogged % slots;
            for (unsigned i = start; i < slots; ++i)
                DispatchDiagnosticNode(elements[i], entries);
            for (unsigned i = 0; i < start; ++i)
                DispatchDiagnosticNode(elements[i], entries);
        } else {
            // Otherwise only the first errorsLogged entries are shown, for example 3 of 8; exactly
            // as many errors as slots shows all of them in stored order.
            const unsigned shown = errorsLogged < present ? errorsLogged : present;
            for (unsigned i = 0; i < shown; ++i)
                DispatchDiagnosticNode(elements[i], entries);
        }
        // The entries child itself is not dispatched; its property holds only the reordered
        // elements.
        AppendChild(log, entries);
    }
    AppendChild(parent, log);
}

void CReportGenerator::ReportUncollectedSection(const DiagnosticNode& node)
{
    // Needs a current device and an Errors node, which AddErrorsNode sets during a device walk;
    // without them nothing is reported.
    if (!m_pCurrentDevice || !m_pMessageParent)
        return;
    // The section's property is built only to read its id and variation; it is never appended.
    PropertyPtr section = CreateDiagnosticProperty(node, false);
    std::string message = "Did not collect diagnostics for section: " + section->GetAttribute("id");
    const std::string variation = section->GetAttribute("variation");
    if (!variation.empty())
        message += " (" + variation + ")";
    PropertyPtr entry = AddMessageNode(m_pCurrentDevice, m_pMessageParent, message, "Info");
    // The section's children go under the message entry rather than under a section node.
    for (Core::AttributeCompositeList::iterator child = node->ChildrenBegin(); child != node->ChildrenEnd(); ++child) {
        if (!IsAnnotation(*child))
            DispatchDiagnosticNode(*child, entry);
    }
}

} // namespace YLMSDL_PRIVATE
