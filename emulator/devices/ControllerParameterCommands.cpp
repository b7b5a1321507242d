/*
 * Builds the replies of the controller parameters command (0x64) and the subsystem parameters
 * command (0x66) from a controller's model, and registers both in the command table. Ports fall
 * into an internal or an external group by the last character of their name, and at most eight of
 * each group are counted. One running connection number spans the internal group first and then
 * the external one. portConnection, the connector-mode loop of the 0x64 reply and describePorts
 * all walk the ports in that order, so a port gets the same connection number in every reply.
 */
#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerInfoReplies.h"
#include "emulator/devices/ControllerReplies.h"
#include "emulator/devices/EmuController.h"

#include <cstdio>

namespace Emu {

namespace {

// Ports of one group ("I" internal, "E" external), in the order the model lists them.
std::vector<std::string> portsOf(const Model::Controller& c, char group)
{
    // Keeps the model's order within the group, so a port's index here is also its index into the
    // reply's per-port arrays. Empty names are skipped because they have no last character to
    // test.
    std::vector<std::string> ports;
    for (const std::string& p : c.ports)
        if (!p.empty() && p.back() == group)
            ports.push_back(p);
    return ports;
}

const Model::PortDetail* detailOf(const Model::Controller& c, const std::string& port)
{
    const auto found = c.portDetails.find(port);
    return found != c.portDetails.end() ? &found->second : nullptr;
}

// A port's mode and its managed cable, when the model gives them. The cable record is the one at
// the port's index within its group.
void describeDetail(BmicReply& r, const Model::Controller& c, const std::string& port, const std::string& more,
                    const std::string& cableRecord)
{
    const Model::PortDetail* detail = detailOf(c, port);
    // A port without a detail record leaves its mode and cable fields unset.
    if (detail == nullptr)
        return;
    r.set(more + ".bConnectionMode", detail->mode);
    r.set(more + ".bConnModeSupport", detail->support);
    if (!detail->cable)
        return;
    r.set(cableRecord + ".dwCableState", detail->cable->state);
    r.setText(cableRecord + ".bVendorPartNumber", detail->cable->part);
    r.setText(cableRecord + ".bVendorRevision", detail->cable->revision);
    r.setText(cableRecord + ".bVendorSerialNumber", detail->cable->serial);
    r.set(cableRecord + ".wCableLength", detail->cable->length);
}

void describePorts(BmicReply& r, const ControllerModel& m, char group, size_t& connection)
{
    const bool internal = group == 'I';
    const std::vector<std::string> ports = portsOf(m.config(), group);
    // Only eight port records fit per group. Ports past the eighth are neither described nor
    // numbered, which is why portConnection also stops at eight.
    const size_t count = ports.size() < 8 ? ports.size() : 8;
    r.set(internal ? "bInternalPortCount" : "bExternalPortCount", count);
    for (size_t i = 0; i < count; ++i, ++connection) {
        const std::string at = "[" + std::to_string(i) + "]";
        const std::string info = (internal ? "internalPortInfo" : "externalPortInfo") + at;
        const std::string more = (internal ? "additionalInternalPortInfo" : "additionalExternalPortInfo") + at;
        // Four phy bits per connection: connection 0 gets 0x0F and connection 2 gets 0xF00.
        // Because `connection` carries over from the internal call, the external ports' bits
        // follow the internal ones'.
        r.set(info + ".qwControllerPhyMap", 0x0Full << (4 * connection));
        r.setText(info + ".sPhysicalPort", ports[i], '\0');
        std::vector<uint8_t> address(8, 0);
        // The address is the controller's WWN plus one plus the connection number, written most
        // significant byte first. For a WWN ending in 0x10, connection 1 gives an address ending
        // in 0x12.
        const uint64_t sas = m.config().wwn + 1 + connection;
        for (size_t b = 0; b < 8; ++b)
            address[b] = static_cast<uint8_t>(sas >> (8 * (7 - b)));
        r.setBytes(more + ".bSASAddress", address);
        r.set(more + ".bConnectionNumber", connection);
        r.setText((internal ? "longConnectorNameInternal" : "longConnectorNameExternal") + at + ".bConnectorName",
                  ports[i], '\0');
        describeDetail(r, m.config(), ports[i], more, "managedCableInfo" + at);
    }
}

} // namespace

int portConnection(const Model::Controller& c, const std::string& port)
{
    // Counts exactly as describePorts does. A port past the eighth of its group, or a port in
    // neither group, gets -1.
    int connection = 0;
    for (char group : {'I', 'E'}) {
        const std::vector<std::string> ports = portsOf(c, group);
        for (size_t i = 0; i < ports.size() && i < 8; ++i, ++connection)
            if (ports[i] == port)
                return connection;
    }
    return -1;
}

BmicReply controllerParametersReply(const ControllerModel& m)
{
    BmicReply r("CONTROLLER_PARAMETERS");
    // Connections are numbered over the internal ports, then the external ones.
    size_t connection = 0;
    for (char group : {'I', 'E'}) {
        const std::vector<std::string> ports = portsOf(m.config(), group);
        for (size_t i = 0; i < ports.size() && i < 8; ++i, ++connection) {
            const Model::PortDetail* detail = detailOf(m.config(), ports[i]);
            // Only ports with a detail record report a pending connector mode, and the index must
            // fall within the sixteen connector-mode slots.
            if (detail != nullptr && connection < 16)
                r.set("bConnectorMode[" + std::to_string(connection) + "]", detail->pending);
        }
    }
    r.set("wQueueDepth", 32);
    r.set("bRebuildPriority", 1);
    r.set("bExpandPriority", 1);
    r.setText("sSoftwareName", "QVRAID", '\0');
    r.setText("sHardwareName", m.config().pci ? m.config().pci->model : std::string(), '\0');
    describeControllerSettings(r, m);
    // Set last, after every other field, so the length covers the whole reply as built.
    r.set("dwTotalStructureLength", r.size());
    return r;
}

BmicReply subsystemParametersReply(const ControllerModel& m)
{
    const Model::Controller& c = m.config();
    BmicReply r("SUBSYSTEM_PARAMETERS");
    r.set("bControllerSlotNumber", c.slot);
    r.setText("sControllerSerialNumber", c.serial, '\0');
    size_t connection = 0;
    describePorts(r, m, 'I', connection);
    describePorts(r, m, 'E', connection);
    r.setText("sProductID", c.pci ? c.pci->model : std::string());
    r.set("bControllerTemperature", 45);
    describeSubsystemInfo(r, m);
    r.set("dwTotalStructureLength", r.size());
    return r;
}

void addControllerParameterCommands(BmicTable& table)
{
    // Each call builds the reply afresh from the current model instead of keeping one.
    table.on(0x64, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, controllerParametersReply(controller.model()).bytes());
    });
    table.on(0x66, [](EmuController& controller, const BmicCall& call, ScsiReply& reply) {
        return senseReply(call, reply, subsystemParametersReply(controller.model()).bytes());
    });
}

} // namespace Emu
