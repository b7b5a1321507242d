#pragma once

#include "emulator/kernel/ScriptedTarget.h"
#include "emulator/server/ScopedEmulatedServer.h"
#include "sysmod/requests/DeviceAddress.h"

#include <memory>
#include <string>
#include <vector>

// Bundled machines for the server's own tests, with scripted answers where a test needs a device
// to answer: the controller's identify (0x11) is 512 bytes counting up from 0, its LUN 0 serial
// page names the controller's serial, and every sg disk answers INQUIRY with 96 bytes.
namespace ServerSupport {

inline std::vector<uint8_t> countingBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

inline std::shared_ptr<Emu::Target> scriptedTargets(const Emu::NodeSpec& node, const Emu::Model::Machine&)
{
    auto target = std::make_shared<Emu::ScriptedTarget>();
    if (node.role == "controller") {
        Emu::ScsiReply identify;
        identify.data = countingBytes(512);
        target->onBmic(0x11, identify);
    }
    Emu::ScsiReply inquiry;
    inquiry.data = countingBytes(96);
    target->onScsi("", {0x12}, inquiry);
    return target;
}

inline Emu::ServerOptions options(const std::string& machine, const std::string& faults = "")
{
    Emu::ServerOptions o;
    o.machine = machine;
    o.faults = faults;
    o.targets = scriptedTargets;
    o.allowHostile = machine == "hostile";
    return o;
}

// The address record of a node reached by plain SCSI generic requests (access code 5).
inline std::string sgRecord(const std::string& node)
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_NODE] = node;
    fields[DeviceAddress::FIELD_ACCESS_CODE] = "5";
    return JoinDeviceAddress(fields);
}

// The address record of an array controller reached through its pass-through node.
inline std::string controllerRecord(const std::string& node)
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_NODE] = node;
    fields[DeviceAddress::FIELD_ACCESS_CODE] = "0";
    fields[DeviceAddress::FIELD_ADDRESS] = "CISS:0000000000000000";
    return JoinDeviceAddress(fields);
}

} // namespace ServerSupport
