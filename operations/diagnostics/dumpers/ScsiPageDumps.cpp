/*
 * Dumps standard SCSI pages of a device as structures built by hand from the parsed replies,
 * rather than from a raw layout. Each dumper runs its command through executeOrRecord and builds
 * nodes only when that succeeds. Parsed values become members without offsets through addParsed,
 * and lists become a member-structure array holding one instance per entry. The version dumpers
 * add one member per named component whose version text is not empty. The second version dumper
 * runs two commands in order: it reads the enclosure configuration page first, then hands that
 * buffer to the versions command's getVersions.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/EnclosureCommands.h"
#include "commands/EnclosureVersionCommands.h"
#include "commands/InquiryCommands.h"
#include "commands/ModeSense10.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "structures/HexFormat.h"

#include <algorithm>
#include <vector>

// Standard SCSI pages of a device, published as structures built by hand: the device
// identification and serial number pages, the mode pages, and an enclosure processor's
// sub-component versions.
namespace Operations {

namespace {

using namespace DiagnosticDump;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

const unsigned char BYTE_MEMBER_SIZE = 1;
const unsigned char IDENTIFIER_MEMBER_SIZE = 124;
// The page 80 buffer is 255 bytes. The serial number follows a 4-byte header, whose byte 3 gives
// the serial number's length.
const std::uint32_t SERIAL_PAGE_LENGTH = 255;
const std::uint32_t SERIAL_HEADER = 4;
const std::uint32_t CONFIGURATION_PAGE_BUFFER = 1036;

// The member of a parsed reply: no offset.
NodePtr addParsed(const NodePtr& parent, const char* type, unsigned char size, const char* name, const std::string& value)
{
    return DiagnosticTree::addNode(parent, Tree::ATTR_NAME_MEMBER,
                                   DiagnosticTree::memberMap(type, Core::AttributeValue(size), name, value));
}

// Creates the array node that addInstance hangs one node per entry under. It has a type and name
// but no size or value.
NodePtr addMemberStructure(const NodePtr& structure, const char* type, const char* name)
{
    Core::AttributeMap map;
    map[Interface::ZOLTMod::Device::ATTR_NAME_TYPE] = DiagnosticTree::constantText(type);
    map[Tree::ATTR_NAME_NAME] = DiagnosticTree::constantText(name);
    return DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER_STRUCTURE, map);
}

// Every instance is given offset 0, since parsed entries have no position in a raw reply.
NodePtr addInstance(const NodePtr& array)
{
    Core::AttributeMap map;
    map[Tree::ATTR_NAME_OFFSET] = Core::AttributeValue(0u);
    return DiagnosticTree::addNode(array, Tree::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, map);
}

// Formats every byte of the string as hex, treating each char as unsigned. An empty string gives a
// length of 0.
std::string hexBytes(const std::string& bytes)
{
    const unsigned length = static_cast<unsigned>(bytes.size());
    return formatHexArray(reinterpret_cast<const unsigned char*>(bytes.data()), &length);
}

// Names of the sub-components of the version buffer, by component index.
const char* const COMPONENT_NAMES[COMPONENT_KINDS] = {
    "SEP", "BackplaneModule(BPM)", "FanControlModule(FCM)", "HealthMonitorModule(HMM)", "SevenSegmentLEDDisplay",
    "ISMIC(BladeEnclosureSwitchModule)", "PowerSupply"};

// Names of the element types of the enclosure pages, by the type's position in the configuration.
const char* const ELEMENT_TYPE_NAMES[ELEMENT_TYPE_POSITIONS] = {
    "DriveBay", "DriveBayConnector", "Enclosure", "PowerSupply", "FanModule1", "FanModule2", "PortAEnclosureLinkModule",
    "PortA1 SASExternalConnector", "PortA2 SASExternalConnector", "PortA SASExpander", "PortAAlphanumericDisplay",
    "PortATemperatureSensor", "PortBEnclosureLinkModule", "PortB1 SASExternalConnector", "PortB2 SASExternalConnector",
    "PortB SASExpander", "PortBAlphanumericDisplay", "PortBTemperatureSensor", "MidplaneLogic", "LEDControlPSOC",
    "MidplaneTemperatureSensor", "PowerConverterBox"};

// An empty version string adds nothing, so components that report no version do not appear.
void addVersion(const NodePtr& structure, const char* name, const std::string& versions)
{
    if (!versions.empty())
        DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER,
                                DiagnosticTree::memberMap("BYTE", Core::AttributeValue(BYTE_MEMBER_SIZE), name, versions));
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpVpdPage83(SCSIDevice& device, NodePtr& parent)
{
    VPDPage83 command;
    if (!executeOrRecord(command, device, "VPD_PAGE_83", parent))
        return;
    const NodePtr structure = DiagnosticTree::addStructure(parent, "VPD_PAGE_83");
    const NodePtr array = addMemberStructure(structure, "DEVICE_IDENTIFICATION []", "array");
    for (VPDPage83::const_iterator descriptor = command.begin(); descriptor != command.end(); ++descriptor) {
        const NodePtr instance = addInstance(array);
        addParsed(instance, "BYTE", BYTE_MEMBER_SIZE, "bCodeSet", formatHex(descriptor->bCodeSet));
        addParsed(instance, "BYTE", BYTE_MEMBER_SIZE, "bIdentifierType", formatHex(descriptor->bIdentifierType));
        addParsed(instance, "BYTE", BYTE_MEMBER_SIZE, "bAssociation", formatHex(descriptor->bAssociation));
        addParsed(instance, "BYTE", BYTE_MEMBER_SIZE, "bIdentifierLength", formatHex(descriptor->bIdentifierLength));
        // bIdentifier is always declared as a 124-byte member, while its value holds only the
        // descriptor's actual identifier bytes.
        addParsed(instance, "BYTE []", IDENTIFIER_MEMBER_SIZE, "bIdentifier", hexBytes(descriptor->bIdentifier));
    }
}

void ReadDeviceDiagnosticInfo::dumpVpdPage80(SCSIDevice& device, NodePtr& parent)
{
    // The zero-filled buffer is what the command writes the page into, and it is read back
    // directly after success.
    std::vector<std::uint8_t> page(SERIAL_PAGE_LENGTH, 0);
    VPDPage80 command(page.data());
    if (!executeOrRecord(command, device, "VPD_PAGE_80", parent))
        return;
    const NodePtr structure = DiagnosticTree::addStructure(parent, "VPD_PAGE_80");
    // The page length can claim more than the 251 bytes after the header.
    const std::uint32_t length = std::min<std::uint32_t>(page[3], SERIAL_PAGE_LENGTH - SERIAL_HEADER);
    // Example: page[3] = 20 gives the 20 bytes at offsets 4 to 23. A value of 255 is clipped to
    // 251, so the copy stays inside the buffer.
    addParsed(structure, "char []", static_cast<unsigned char>(length), "bProductSerialNumber",
              std::string(reinterpret_cast<const char*>(page.data()) + SERIAL_HEADER, length));
}

void ReadDeviceDiagnosticInfo::dumpModeSense10(SCSIDevice& device, NodePtr& parent)
{
    ModeSense10 command;
    if (!executeOrRecord(command, device, "MODE_SENSE_10", parent))
        return;
    const NodePtr structure = DiagnosticTree::addStructure(parent, "MODE_SENSE_10");
    // Size 0 is given for variable-length byte members here and for bPageData.
    addParsed(structure, "BYTE []", 0, "bHeader", hexBytes(command.getHeader()));
    const NodePtr pages = addMemberStructure(structure, "MODE_SENSE_PAGE []", "ModePage");
    for (ModeSense10::PageMap::const_iterator page = command.begin(); page != command.end(); ++page) {
        const NodePtr instance = addInstance(pages);
        addParsed(instance, "BYTE", BYTE_MEMBER_SIZE, "bPageNumber", formatHex(page->first));
        addParsed(instance, "BYTE []", 0, "bPageData", hexBytes(page->second));
    }
}

void ReadDeviceDiagnosticInfo::dumpSubcomponentVersions(SCSIDevice& device, NodePtr& parent)
{
    std::vector<std::uint8_t> reply(ReadEnclosureSubcomponentVersions::REPLY_LENGTH, 0);
    ReadEnclosureSubcomponentVersions command(reply.data());
    if (!executeOrRecord(command, device, "SUBCOMPONENT_VERSIONS", parent))
        return;
    // getVersions must run after the command succeeds and before command.versions is read.
    command.getVersions();
    const NodePtr structure = DiagnosticTree::addStructure(parent, "SUBCOMPONENT_VERSIONS");
    // Indexes 0 to COMPONENT_KINDS-1 line up with COMPONENT_NAMES.
    for (unsigned i = 0; i < COMPONENT_KINDS; ++i)
        addVersion(structure, COMPONENT_NAMES[i], command.versions[i]);
}

void ReadDeviceDiagnosticInfo::dumpSubcomponentVersions2(SCSIDevice& device, NodePtr& parent)
{
    std::vector<std::uint8_t> configuration(CONFIGURATION_PAGE_BUFFER, 0);
    ReadEnclosureConfigurationDiagnosticPage configurationCommand(configuration.data());
    // If the configuration page fails, no structure is added. If the second command fails, the
    // structure stays with only the SEP member.
    if (!executeOrRecord(configurationCommand, device, "SUBCOMPONENT_VERSIONS", parent))
        return;
    const NodePtr structure = DiagnosticTree::addStructure(parent, "SUBCOMPONENT_VERSIONS");
    DiagnosticTree::addNode(structure, Tree::ATTR_NAME_MEMBER,
                            DiagnosticTree::memberMap("BYTE", Core::AttributeValue(BYTE_MEMBER_SIZE), "SEP",
                                                      "(1) " + configurationCommand.getSEPVersion()));
    std::vector<std::uint8_t> descriptors(ReadEnclosureSubcomponentVersions2::PAGE_LENGTH, 0);
    ReadEnclosureSubcomponentVersions2 versionsCommand(descriptors.data());
    if (!executeOrRecord(versionsCommand, device, "SUBCOMPONENT_VERSIONS", parent))
        return;
    // getVersions reads the configuration buffer up to the page's PAGE_LENGTH, not the full
    // CONFIGURATION_PAGE_BUFFER size.
    versionsCommand.getVersions(configuration.data(), ReadEnclosureConfigurationDiagnosticPage::PAGE_LENGTH);
    for (unsigned p = 0; p < ELEMENT_TYPE_POSITIONS; ++p)
        addVersion(structure, ELEMENT_TYPE_NAMES[p], versionsCommand.versions[p]);
}

} // namespace Operations
