/*
 * Builds port descriptions from a controller's subsystem parameters. portPlaces lists internal
 * ports and then external ports with running numbers. describePort publishes each port's number,
 * name, location and SAS address, then either its mode details or its plain connection number, and
 * its managed cable state when the sources ask for it. A place's in-group index selects the entry
 * in the group's fixed arrays, and describePort reads those arrays only for indices below eight. A
 * port's name falls back from the long connector name, to the physical port text, to a generated
 * label.
 */
#include "operations/discovery/PortRecords.h"

#include "common/HexText.h"
#include "common/StringUtils.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/vocabulary/PortNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Port;

// Counts above this are clamped by boundedCount, and describePort ignores any place whose index
// reaches it.
const unsigned RECORDS_PER_GROUP = 8;
// The last index of both mode tables; modeCode folds every larger code onto it.
const unsigned char UNKNOWN_MODE = 3;

// Indexed by the clamped mode code, so entry order must follow code order 0 to 3, with unknown
// last.
const char* const PORT_MODES[] = {Names::ATTR_VALUE_PORT_MODE_VELTRA, Names::ATTR_VALUE_PORT_MODE_HBA,
                                  Names::ATTR_VALUE_PORT_MODE_MIXED, Names::ATTR_VALUE_PORT_MODE_UNKNOWN};
const char* const PENDING_PORT_MODES[] = {
    Names::ATTR_VALUE_PENDING_PORT_MODE_VELTRA, Names::ATTR_VALUE_PENDING_PORT_MODE_HBA,
    Names::ATTR_VALUE_PENDING_PORT_MODE_MIXED, Names::ATTR_VALUE_PENDING_PORT_MODE_UNKNOWN};

// Cable state bits.
const std::uint32_t CABLE_CONNECTED = 1u << 0;
const std::uint32_t CABLE_FOREIGN = 1u << 2;
const std::uint32_t CABLE_LINK_FAULTS = 1u << 3;
const std::uint32_t CABLE_FIRMWARE_COMMUNICATION_ERROR = 1u << 16;
const std::uint32_t CABLE_FIRMWARE_DISABLED = 1u << 17;

unsigned char modeCode(unsigned char code)
{
    // For example, 2 stays 2 (mixed) and 7 becomes 3 (unknown).
    return code > UNKNOWN_MODE ? UNKNOWN_MODE : code;
}

unsigned boundedCount(unsigned char count)
{
    return count > RECORDS_PER_GROUP ? RECORDS_PER_GROUP : count;
}

// When a field trims to empty text, portName moves on to its next source.
std::string trimmedField(const void* field, std::size_t width)
{
    return Trim(FieldText(field, width));
}

std::string portName(const PortPlace& place, const PortSources& sources)
{
    const _SUBSYSTEM_PARAMETERS& s = sources.subsystem;
    std::string name;
    // The long connector name is tried only on controllers that report long names.
    if (sources.longNames) {
        const _LONG_CONNECTOR_NAME& longName =
            place.internal ? s.longConnectorNameInternal[place.index] : s.longConnectorNameExternal[place.index];
        name = trimmedField(longName.bConnectorName, sizeof longName.bConnectorName);
    }
    if (name.empty()) {
        const _PHYSICAL_PORT_INFO& info = place.internal ? s.internalPortInfo[place.index] : s.externalPortInfo[place.index];
        name = trimmedField(info.sPhysicalPort, sizeof info.sPhysicalPort);
    }
    if (name.empty())
        name = std::to_string(place.index + 1) + (place.internal ? "I" : "E");
    return name;
}

// The pending mode of the port's connection. The controller keeps sixteen connections; a
// connection number beyond them has no pending mode and reads as unknown.
unsigned char pendingModeCode(const _CONTROLLER_PARAMETERS& parameters, unsigned char connection)
{
    if (connection >= sizeof parameters.bConnectorMode)
        return UNKNOWN_MODE;
    return modeCode(parameters.bConnectorMode[connection]);
}

void describeModes(Core::Device& port, const _ADDITIONAL_PHYSICAL_PORT_INFO& more, const PortSources& sources)
{
    const unsigned char connection = more.bConnectionNumber;
    const unsigned char mode = modeCode(more.bConnectionMode);
    const unsigned char pending = pendingModeCode(sources.parameters, connection);
    // Current and pending modes are clamped separately, so "changed" is true whenever they differ.
    // That includes the case where the connection number is out of range and the pending mode
    // reads as unknown, e.g. mode 1 with connection 20.
    publish(port, Names::ATTR_NAME_PORT_CONNECTION_NUMBER, connection);
    publish(port, Names::ATTR_NAME_PORT_MODE, PORT_MODES[mode]);
    publish(port, Names::ATTR_NAME_PENDING_PORT_MODE, PENDING_PORT_MODES[pending]);
    publish(port, Names::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP, static_cast<unsigned char>(more.bConnModeSupport));
    publish(port, Names::ATTR_NAME_PORT_MODE_CHANGED,
            pending == mode ? Names::ATTR_VALUE_PORT_MODE_CHANGED_FALSE : Names::ATTR_VALUE_PORT_MODE_CHANGED_TRUE);
}

void describeCable(Core::Device& port, const _MANAGED_CABLE_INFO& cable)
{
    const std::uint32_t state = cable.dwCableState;
    // A cable that is not connected gets only the false flag; none of its other fields are
    // published.
    if ((state & CABLE_CONNECTED) == 0) {
        publish(port, Names::ATTR_NAME_MANAGED_CABLE_CONNECTED, Names::ATTR_VALUE_MANAGED_CABLE_CONNECTED_FALSE);
        return;
    }
    publish(port, Names::ATTR_NAME_MANAGED_CABLE_CONNECTED, Names::ATTR_VALUE_MANAGED_CABLE_CONNECTED_TRUE);
    // Each flag bit publishes only its true value; a clear bit leaves that attribute unpublished.
    if (state & CABLE_FOREIGN)
        publish(port, Names::ATTR_NAME_MANAGED_CABLE_NON_QV_CABLE_CONNECTED,
                Names::ATTR_VALUE_MANAGED_CABLE_NON_QV_CABLE_CONNECTED_TRUE);
    if (state & CABLE_LINK_FAULTS)
        publish(port, Names::ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS, Names::ATTR_VALUE_MANAGED_CABLE_HAS_LINK_FAULTS_TRUE);
    if (state & CABLE_FIRMWARE_COMMUNICATION_ERROR)
        publish(port, Names::ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR,
                Names::ATTR_VALUE_MANAGED_CABLE_FW_COMMUNICATION_ERROR_TRUE);
    if (state & CABLE_FIRMWARE_DISABLED)
        publish(port, Names::ATTR_NAME_MANAGED_CABLE_FW_DISABLED, Names::ATTR_VALUE_MANAGED_CABLE_FW_DISABLED_TRUE);
    // Length and vendor texts are published only for a connected cable.
    publish(port, Names::ATTR_NAME_MANAGED_CABLE_LENGTH, static_cast<unsigned short>(cable.wCableLength));
    publish(port, Names::ATTR_NAME_MANAGED_CABLE_SERIALNO,
            trimmedField(cable.bVendorSerialNumber, sizeof cable.bVendorSerialNumber));
    publish(port, Names::ATTR_NAME_MANAGED_CABLE_REVISION, trimmedField(cable.bVendorRevision, sizeof cable.bVendorRevision));
    publish(port, Names::ATTR_NAME_MANAGED_CABLE_PARTNO,
            trimmedField(cable.bVendorPartNumber, sizeof cable.bVendorPartNumber));
}

} // namespace

std::vector<PortPlace> portPlaces(const _SUBSYSTEM_PARAMETERS& subsystem)
{
    std::vector<PortPlace> places;
    // After the internal loop this holds the internal count (0 when there are none), so external
    // numbering continues from it. With 2 internal and 3 external ports, the numbers are 0, 1 and
    // then 2, 3, 4, with external indices 0 to 2.
    unsigned char next = 0;
    const unsigned internal = boundedCount(subsystem.bInternalPortCount);
    for (unsigned i = 0; i < internal; ++i) {
        places.push_back(PortPlace{static_cast<unsigned char>(i), i, true});
        next = static_cast<unsigned char>(i + 1);
    }
    const unsigned external = boundedCount(subsystem.bExternalPortCount);
    for (unsigned j = 0; j < external; ++j)
        places.push_back(PortPlace{static_cast<unsigned char>(next + j), j, false});
    return places;
}

void describePort(Core::Device& port, const PortPlace& place, const PortSources& sources)
{
    // Guards the array reads for a place that did not come from portPlaces.
    if (place.index >= RECORDS_PER_GROUP)
        return;
    const _SUBSYSTEM_PARAMETERS& s = sources.subsystem;
    const _ADDITIONAL_PHYSICAL_PORT_INFO& more =
        place.internal ? s.additionalInternalPortInfo[place.index] : s.additionalExternalPortInfo[place.index];
    publish(port, Names::ATTR_NAME_PORT_ID, place.number);
    publish(port, Names::ATTR_NAME_PORT_NAME, portName(place, sources));
    publish(port, Names::ATTR_NAME_PORT_LOCATION,
            place.internal ? Names::ATTR_VALUE_PORT_LOCATION_INTERNAL : Names::ATTR_VALUE_PORT_LOCATION_EXTERNAL);
    // The SAS address is the hexadecimal text of all its bytes, with no separator.
    publish(port, Names::ATTR_NAME_SAS_ADDRESS, Common::toHexString(more.bSASAddress, sizeof more.bSASAddress, ""));
    // Without mixed-mode support, the connection number published is simply the port number.
    if (sources.mixedMode)
        describeModes(port, more, sources);
    else
        publish(port, Names::ATTR_NAME_PORT_CONNECTION_NUMBER, place.number);
    if (sources.cableFamily)
        describeCable(port, s.managedCableInfo[place.index]);
}

} // namespace Operations
