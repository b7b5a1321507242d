#pragma once

#include "commands/transports/CommandCache.h"
#include "commands/transports/TransportInstallation.h"
#include "emulator/kernel/ScriptedTarget.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "support/RootedMachine.h"
#include "tests/schema/KindTestSupport.h"
#include "tests/sysmod/AddressRecord.h"

#include <cstdio>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A machine with one array controller behind the legacy pass-through node, seen through the
// whole command stack: the device kinds' transports go through the reply cache and the
// operating-system layer to the emulated kernel. The cache starts switched off and empty.
namespace TransportTest {

typedef std::vector<std::uint8_t> Bytes;

const std::string PCI = "/sys/devices/pci0000:00/0000:05:00.0";
const std::string CONTROLLER_NODE = "/dev/tciss/c0d0";
const std::string ZERO_LUN = "CISS:0000000000000000";

inline std::string controllerRecord()
{
    return addressRecord({{3, PCI}, {4, CONTROLLER_NODE}, {20, "0"}, {21, ZERO_LUN}, {23, "ARRAY_CONTROLLER"}});
}

// A device behind the controller, by its 16-digit LUN.
inline std::string deviceRecord(const std::string& lun, const std::string& kind, const std::string& number)
{
    return addressRecord({{3, PCI}, {4, CONTROLLER_NODE}, {19, number}, {20, "0"}, {21, "CISS:" + lun}, {23, kind},
                          {24, ZERO_LUN}});
}

// The LUN text of a physical device behind the controller, by its number.
inline std::string physicalLun(unsigned number)
{
    char lun[20];
    std::snprintf(lun, sizeof lun, "000000000000%02X01", number & 0xFF);
    return lun;
}

// The machine's controller as a device kind, below the tree's root (or another parent).
inline SchemaTest::DevicePtr addController(const SchemaTest::DevicePtr& parent)
{
    return SchemaTest::add(parent, SchemaTest::make(new Schema::ArrayController(controllerRecord(), 0, 32, 128, "C0")));
}

inline SchemaTest::DevicePtr addPhysicalDrive(const SchemaTest::DevicePtr& parent, unsigned short number)
{
    return SchemaTest::add(parent, SchemaTest::make(new Schema::PhysicalDrive(
                                       deviceRecord(physicalLun(number), "PHYSICAL_DRIVE", std::to_string(number)),
                                       number, 0)));
}

// A device kind's transport of one command family.
template <class Interface>
Interface& transport(const SchemaTest::DevicePtr& device)
{
    return dynamic_cast<Interface&>(*device);
}

inline Emu::ScsiReply dataReply(const Bytes& data)
{
    Emu::ScsiReply reply;
    reply.data = data;
    return reply;
}

// Bytes 0, 1, 2 ... of the given length, offset by a seed so that replies differ.
inline Bytes pattern(std::size_t length, std::uint8_t seed = 0)
{
    Bytes bytes(length);
    for (std::size_t index = 0; index < length; ++index)
        bytes[index] = static_cast<std::uint8_t>(index + seed);
    return bytes;
}

class CommandMachine {
public:
    CommandMachine() : controller(m_machine.node(CONTROLLER_NODE, Emu::NodeKind::LegacyController)) {}

    RootedMachine& machine() { return m_machine; }
    Emu::Kernel& kernel() const { return m_machine.kernel(); }

    // Whole cache on, new entries on, and the controller's entry made.
    void cacheOn()
    {
        CommandCache::setEnabled(true);
        CommandCache::setDeviceDefaultEnabled(true);
        CommandCache::createDeviceEntry(controllerRecord());
    }

    // "node cdb" of every request the kernel carried, in order.
    std::vector<std::string> sends() const
    {
        std::vector<std::string> found;
        for (const Emu::LogEntry& entry : m_machine.kernel().log())
            if (entry.op == "ioctl")
                found.push_back(entry.node + " " + entry.get("address") + " " + entry.get("cdb")
                                + entry.get("nvme.opcode"));
        return found;
    }

    std::size_t sendCount() const { return sends().size(); }

    // A new target behind the controller's node, for a case of its own; the log starts empty.
    std::shared_ptr<Emu::ScriptedTarget> replaceController(const Emu::ScriptedTarget& from = Emu::ScriptedTarget())
    {
        controller = std::make_shared<Emu::ScriptedTarget>(from);
        kernel().removeNode(CONTROLLER_NODE);
        kernel().addNode(CONTROLLER_NODE, Emu::NodeKind::LegacyController, controller);
        kernel().clearLog();
        return controller;
    }

private:
    mutable RootedMachine m_machine;
    Transports::ScopedCommandTransports m_transports;

public:
    std::shared_ptr<Emu::ScriptedTarget> controller;
};

} // namespace TransportTest
