/*
 * Annotates the dumped SENSE_BUS_PARAMETERS reply of one box with meanings and severities.
 * dumpSenseBusParameters first asks the controller's identify reply whether it supports SAS,
 * because that decides how bits 8 to 15 of the connection flags read. It then runs the sense
 * command for the box, dumps the raw structure, and passes it to helpers that add bit or index
 * nodes under members found by name through one Members lookup. A name that Members does not find
 * yields a fresh detached node, so annotations for that member go nowhere. The module statuses
 * and, on controllers beyond the regular physical maximum, the extended drive maps are added as
 * new members, since they lie at offsets the reply gives.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/DiagnosticModDumps.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "schema/SEP.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

#include <algorithm>
#include <cstddef>

// The bus parameters of one box: connection flags, the box's SEPs and expanders, bay zoning,
// fan and power-supply modules, and the drive maps of controllers beyond 128 devices.
namespace Operations {

namespace {

using namespace DiagnosticDump;
using DiagnosticTree::meaning;
namespace Cage = Interface::DiagnosticMod::DriveCage;
namespace Enclosure = Interface::DiagnosticMod::StorageEnclosure;

typedef Common::copy_ptr<_SENSE_BUS_PARAMETERS> Reply;
// Views over the reply's extended installed-drive map and bus map, built with the controller's
// physical device count; addExtendedMap checks the length a view holds before using it.
typedef PhysicalDriveDriveMapTemplate3<Reply, 37u, 4u, 216u, 16u, 405u, 2u> ExtendedInstalledMap;
typedef PhysicalDriveDriveMapTemplate3<Reply, 200u, 4u, 232u, 16u, 407u, 2u> ExtendedBusMap;

// Bit of the identify reply's bMoreControllerFlags that marks a SAS controller.
const std::uint8_t SAS_SUPPORTED = 0x20;
// The SEP and expander lists hold 16 entries; counts beyond are the reply's error.
const unsigned LISTED_DEVICES = 16;
// Bits of pbZonedInEnclosureBayMap that are read, eight per byte, so sixteen bytes in all.
const unsigned ZONED_BAYS = 128;
// Bytes of the module header at wOffsetToElementTypeModules: byte 0 counts fans, byte 1 counts
// power supplies, and the fan statuses start right after the header.
const unsigned MODULE_HEADER = 16;

// Bits 2 to 7 of wConnectionFlags read the same on SAS and parallel controllers. Bits 0 and 1 are
// built in annotateConnectionFlags, because each one's severity depends on the other.
const BitMeaning LOW_CONNECTION_FLAGS[] = {
    {2, Cage::ATTR_VALUE_CONNECTION_FLAG_DOWNGRADED_FROM_WIDE_TO_NARROW, WARNING},
    {3, Cage::ATTR_VALUE_CONNECTION_FLAG_TRELVAN_STORAGE_DETECTED, nullptr},
    {4, Cage::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_BACKPLANE_ATTACHED_TO_BUS, WARNING},
    {5, Cage::ATTR_VALUE_CONNECTION_FLAG_ENCLOSURE_INTERRUPT_TEST_FAILED, WARNING},
    {6, Cage::ATTR_VALUE_CONNECTION_FLAG_PROTOCOL_CHIP_NOT_PRESENT, WARNING},
    {7, Cage::ATTR_VALUE_CONNECTION_FLAG_BACKPLANE_SELECTION_ERROR, WARNING},
};
// Bits 8 to 15 as a SAS controller defines them; used in place of PARALLEL_CONNECTION_FLAGS when
// the identify reply reports SAS.
const BitMeaning SAS_CONNECTION_FLAGS[] = {
    {8, Cage::ATTR_VALUE_CONNECTION_FLAG_PSOC_OUT_OF_REVISION, CRITICAL},
    {9, Cage::ATTR_VALUE_CONNECTION_FLAG_PSOC_ERROR, CRITICAL},
    {10, Cage::ATTR_VALUE_CONNECTION_FLAG_PHY_ERRORS_DETECTED, WARNING},
    {11, Cage::ATTR_VALUE_CONNECTION_FLAG_SGPIO_ERROR, CRITICAL},
    {12, Cage::ATTR_VALUE_CONNECTION_FLAG_SINGLE_PORTED_DEVICE_WHERE_ONLY_IO_MODULE_2_PRESENT, CRITICAL},
    {13, Cage::ATTR_VALUE_CONNECTION_FLAG_REDUNDANT_IO_MODULES_NOT_CABLED_FOR_GOOD_FAULT_TOLERANCE, WARNING},
    {14, Cage::ATTR_VALUE_CONNECTION_FLAG_IO_MODULES_HAVE_MULTIPLE_PATHS_TO_CONTROLLER, WARNING},
    {15, Cage::ATTR_VALUE_CONNECTION_FLAG_BOX_FAILURE_DUE_TO_PRIMARY_IO_MODULE, CRITICAL},
};
// On a parallel controller only bits 12 and 15 of the upper byte are given a meaning.
const BitMeaning PARALLEL_CONNECTION_FLAGS[] = {
    {12, Cage::ATTR_VALUE_CONNECTION_FLAG_TERMINATION_POWER_ERROR, CRITICAL},
    {15, Cage::ATTR_VALUE_CONNECTION_FLAG_CONNECTION_ERROR, CRITICAL},
};
// Bits 0 and 1 of bMoreConnectionFlags. Bit 2 is read as a two-state bit in
// annotateConnectionFlags, and bits 3 to 7 are in MORE_CONNECTION_FLAGS_HIGH.
const BitMeaning MORE_CONNECTION_FLAGS_LOW[] = {
    {0, Cage::ATTR_VALUE_CONNECTION_FLAG_RUNNING_IN_LVD_MODE, nullptr},
    {1, Cage::ATTR_VALUE_CONNECTION_FLAG_DAUGHTERCARD_ATTACHED, nullptr},
};
const BitMeaning MORE_CONNECTION_FLAGS_HIGH[] = {
    {3, Cage::ATTR_VALUE_CONNECTION_FLAG_UNSUPPORTED_FLASH_ROM, CRITICAL},
    {4, Cage::ATTR_VALUE_CONNECTION_FLAG_U160_DISABLED, CRITICAL},
    {5, Cage::ATTR_VALUE_CONNECTION_FLAG_BLINK_NOT_SUPPORTED, INFORMATIONAL},
    {6, Cage::ATTR_VALUE_CONNECTION_FLAG_INCORRECT_CABLING, CRITICAL},
    {7, Cage::ATTR_VALUE_CONNECTION_FLAG_BOX_SUPPORTS_IO_MODULE_REDUNDANCY, nullptr},
};

// Indexed by a status byte's low two bits, so the order must stay OK, degraded, failed, missing
// for codes 0 to 3. POWER_SUPPLY_STATES keeps the same order.
const char* const FAN_STATES[] = {
    Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_OK, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_DEGRADED,
    Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_FAILED, Enclosure::ATTR_VALUE_FAN_MODULE_STATUS_MISSING};
const char* const POWER_SUPPLY_STATES[] = {
    Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_OK, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_DEGRADED,
    Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_FAILED, Enclosure::ATTR_VALUE_POWER_SUPPLY_MODULE_STATUS_MISSING};

// Whether the controller supports SAS, as its identify reply says; not when it cannot be read.
bool supportsSas(BMICDevice& device)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // The && short-circuits, so the payload is read only after a successful execute. A failed
    // identify gives false, and the flags then take the parallel reading.
    return identify.execute(device) && (identify.getPayload()->bMoreControllerFlags & SAS_SUPPORTED) != 0;
}

void annotateConnectionFlags(const Members& members, const _SENSE_BUS_PARAMETERS& reply, bool sas)
{
    const char* const name = Cage::ATTR_NAME_CONNECTION_FLAG;
    const NodePtr flags = members["wConnectionFlags"];
    const std::uint16_t value = reply.wConnectionFlags;
    // Both connectors in use at once is a cabling fault.
    const char* const bothUsed = (value & 0x3) == 0x3 ? CRITICAL : nullptr;
    // Built per call because the severity of bits 0 and 1 depends on both. A value ending in 0x3
    // marks each of them CRITICAL; 0x1 or 0x2 gives the one set bit a node with no severity.
    const BitMeaning connectors[] = {
        {0, Cage::ATTR_VALUE_CONNECTION_FLAG_EXTERNAL_CONNECTOR_IS_USED, bothUsed},
        {1, Cage::ATTR_VALUE_CONNECTION_FLAG_INTERNAL_CONNECTOR_IS_USED, bothUsed},
    };
    addSetBits(flags, value, name, connectors);
    addSetBits(flags, value, name, LOW_CONNECTION_FLAGS);
    if (sas)
        addSetBits(flags, value, name, SAS_CONNECTION_FLAGS);
    else
        addSetBits(flags, value, name, PARALLEL_CONNECTION_FLAGS);

    const NodePtr more = members["bMoreConnectionFlags"];
    addSetBits(more, reply.bMoreConnectionFlags, name, MORE_CONNECTION_FLAGS_LOW);
    // Bit 2 gets a node whichever way it is set: set means bay numbering and clear means ID
    // numbering.
    addStateBit(more, reply.bMoreConnectionFlags, 2, name, Cage::ATTR_VALUE_CONNECTION_FLAG_USING_BAY_NUMBERING, nullptr,
                Cage::ATTR_VALUE_CONNECTION_FLAG_USING_ID_NUMBERING, nullptr);
    addSetBits(more, reply.bMoreConnectionFlags, name, MORE_CONNECTION_FLAGS_HIGH);
}

// The little-endian device numbers of a list, one index node each.
void associateDevices(const NodePtr& list, const ReplyBytes& bytes, std::size_t offset, unsigned count)
{
    // Entry i is the two bytes at offset + 2 * i, so a count of 3 reads six bytes. Each index node
    // is also associated with the physical drive of the number read.
    for (unsigned i = 0; i < count; ++i)
        addDriveIndex(list, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(bytes.number(offset + 2 * i, 2)));
}

void annotateDevices(const Members& members, const Reply& reply)
{
    const ReplyBytes bytes(reply);
    // Offsets come from the structure layout through offsetof. Counts are clamped, so a bSEPCount
    // of 20 still reads only 16 entries.
    associateDevices(members["wSEPDeviceNumbers"], bytes, offsetof(_SENSE_BUS_PARAMETERS, wSEPDeviceNumbers),
                     std::min<unsigned>(reply->bSEPCount, LISTED_DEVICES));
    associateDevices(members["wExpanderDeviceNumbers"], bytes,
                     offsetof(_SENSE_BUS_PARAMETERS, wExpanderDeviceNumbers),
                     std::min<unsigned>(reply->bExpanderCount, LISTED_DEVICES));
}

void annotateSepTypes(const Members& members, const _SENSE_BUS_PARAMETERS& reply)
{
    // Uses the same clamp as annotateDevices, so the type list never runs past the listed devices.
    const unsigned seps = std::min<unsigned>(reply.bSEPCount, LISTED_DEVICES);
    const NodePtr types = members["bSEPDeviceTypes"];
    // CodeMeanings keeps one shared meaning per type code per thread, made on first use, so nodes
    // with the same code reuse it.
    CodeMeanings sepTypes("ATTR_NAME_SEP_TYPE", Schema::sepTypeValue);
    for (unsigned i = 0; i < seps; ++i)
        addLastingIndex(types, static_cast<std::uint16_t>(i), sepTypes.of(reply.bSEPDeviceTypes[i]));
}

void markFailureMap(const Members& members, const char* name, std::uint8_t map)
{
    // A zero map leaves the member unmarked. Any set bit marks the whole member CRITICAL, without
    // a node per bit.
    if (map != 0)
        setSeverity(members[name], CRITICAL);
}

void annotateZonedBays(const Members& members, const _SENSE_BUS_PARAMETERS& reply)
{
    const NodePtr bays = members["pbZonedInEnclosureBayMap"];
    const Core::AttributeValue& zonedIn =
        lastingMeaning(Cage::ATTR_NAME_ZONED_IN_ENCLOSURE_BAY, Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_TRUE);
    const Core::AttributeValue& zonedOut =
        lastingMeaning(Cage::ATTR_NAME_ZONED_IN_ENCLOSURE_BAY, Cage::ATTR_VALUE_ZONED_IN_ENCLOSURE_BAY_FALSE);
    for (unsigned bay = 0; bay < ZONED_BAYS; ++bay) {
        // Bay n is bit n % 8 of byte n / 8, least significant bit first; for example, bay 10 is
        // bit 2 of byte 1.
        const bool zoned = (reply.pbZonedInEnclosureBayMap[bay / 8] >> (bay % 8) & 1) != 0;
        // Every bay gets a node, zoned in or not. Each node uses one of the two lasting meanings,
        // so a kept node map is shared instead of built per bay.
        addLastingWideBit(bays, static_cast<std::uint16_t>(bay), zoned ? zonedIn : zonedOut);
    }
}

// The module statuses of one kind: a member over their bytes and an index node for each.
void addModuleStatuses(const NodePtr& structure, const ReplyBytes& bytes, std::uint64_t at, std::uint8_t count,
                       const char* name, const char* statusName, const char* const (&states)[4])
{
    const unsigned char* statuses = bytes.at(at, count);
    if (statuses == nullptr)
        return; // past the reply: the member is left out
    // The member's size is the count and its offset is where the statuses start; its hex value
    // shows exactly those count bytes.
    const unsigned length = count;
    const NodePtr list = addMember(structure, "BYTE []", Core::AttributeValue(static_cast<unsigned char>(count)),
                                   Core::AttributeValue(static_cast<unsigned int>(at)), name,
                                   formatHexArray(statuses, &length));
    for (unsigned i = 0; i < count; ++i)
        addLastingIndex(list, static_cast<std::uint16_t>(i), lastingMeaning(statusName, states[statuses[i] & 0x3]));
}

void dumpModules(const NodePtr& structure, const Reply& reply)
{
    const std::uint32_t start = reply->wOffsetToElementTypeModules;
    // A zero offset means the reply has no module section, and an offset at or past
    // dwTotalStructureLength is also skipped.
    if (start == 0 || start >= reply->dwTotalStructureLength)
        return;
    const ReplyBytes bytes(reply);
    const unsigned char* header = bytes.at(start, MODULE_HEADER);
    // A header that does not fit in the reply drops the whole module section.
    if (header == nullptr)
        return;
    const std::uint8_t fans = header[0];
    const std::uint8_t supplies = header[1];
    const unsigned length = MODULE_HEADER;
    const NodePtr counts = addMember(structure, "BYTE []", Core::AttributeValue(static_cast<unsigned char>(MODULE_HEADER)),
                                     Core::AttributeValue(static_cast<unsigned short>(start)), "pbModuleCount",
                                     formatHexArray(header, &length));
    addByteIndex(counts, 0, meaning(Enclosure::ATTR_NAME_FAN_MODULE_COUNT, Core::AttributeValue(fans)));
    addByteIndex(counts, 1, meaning(Enclosure::ATTR_NAME_POWER_SUPPLY_MODULE_COUNT, Core::AttributeValue(supplies)));
    // Widened to 64 bits so that start plus the header and counts cannot wrap before bytes.at
    // checks them. Power-supply statuses follow the fan statuses directly: with start 100 and 3
    // fans, fans occupy 116 to 118 and supplies start at 119.
    const std::uint64_t fanStatuses = static_cast<std::uint64_t>(start) + MODULE_HEADER;
    addModuleStatuses(structure, bytes, fanStatuses, fans, "pbFanModuleStatus", Enclosure::ATTR_NAME_FAN_MODULE_STATUS,
                      FAN_STATES);
    addModuleStatuses(structure, bytes, fanStatuses + fans, supplies, "pbPowerSupplyModuleStatus",
                      Enclosure::ATTR_NAME_POWER_SUPPLY_MODULE_STATUS, POWER_SUPPLY_STATES);
}

void addExtendedMap(const NodePtr& structure, const DriveMap& map, std::uint32_t length, std::uint16_t offset,
                    const char* name)
{
    // Proceeds only when the map view holds exactly the expected number of bytes.
    if (map.getLength() != length)
        return; // past the reply: the member is left out
    const unsigned size = length;
    // The size is given in bits, eight per byte. One node is added per set bit, associated with
    // the physical drive whose device number equals the bit.
    const NodePtr node = addMember(structure, "BYTE []", Core::AttributeValue(8 * length),
                                   Core::AttributeValue(static_cast<unsigned short>(offset)), name,
                                   formatHexArray(map.data(), &size));
    for (std::uint32_t bit = 0; bit < 8 * length; ++bit)
        if (map.isSet(bit))
            addDriveBit(node, static_cast<std::uint16_t>(bit));
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpSenseBusParameters(BMICDevice& device, NodePtr& parent, const unsigned char& high,
                                                      const unsigned char& low)
{
    // A failed identify does not stop the dump; it only makes the connection flags take the
    // parallel reading.
    const bool sas = supportsSas(device);
    SenseControllerCommand<SenseBusParametersTrait> command;
    // The box number is high above low, so high 0x01 and low 0x02 target 0x0102.
    command.setTarget(static_cast<std::uint32_t>(high) << 8 | low);
    const NodePtr structure = executeAndDump(command, device, "SENSE_BUS_PARAMETERS", parent);
    // A null structure stops all annotation, including the extended maps.
    if (!structure)
        return;
    const Reply& reply = command.getPayload();
    // Members reads every child's name once, so each later lookup by name walks that list instead
    // of searching each child's map again.
    const Members members(structure);
    annotateConnectionFlags(members, *reply, sas);
    annotateDevices(members, reply);
    annotateSepTypes(members, *reply);
    markFailureMap(members, "bIOModuleFailureMap", reply->bIOModuleFailureMap);
    markFailureMap(members, "bRedundantPathFailureMap", reply->bRedundantPathFailureMap);
    annotateZonedBays(members, *reply);
    dumpModules(structure, reply);

    const std::uint32_t physical = device.getMaxPhysicalDevices();
    // A controller at or below the regular maximum has no extended maps, so nothing more is added.
    if (physical <= BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES)
        return;
    // One bit per device, rounded up to whole bytes: 256 devices give 32 bytes and 257 give 33.
    const std::uint32_t length = (physical + 7) / 8;
    addExtendedMap(structure, ExtendedInstalledMap(reply, physical), length, reply->wOffsetToExtendedInstalledDriveMap,
                   "bExtendedInstalledDriveMap");
    addExtendedMap(structure, ExtendedBusMap(reply, physical), length, reply->wOffsetToExtendedBusMap, "bExtendedBusMap");
}

} // namespace Operations
