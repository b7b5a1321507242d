#pragma once

#include "emulator/devices/BmicTable.h"
#include "emulator/devices/ControllerFlash.h"
#include "emulator/devices/ControllerConsole.h"
#include "emulator/devices/ControllerModel.h"
#include "emulator/devices/LogicalDriveDevice.h"
#include "emulator/devices/MaintenanceState.h"
#include "emulator/devices/LogicalDriveState.h"
#include "emulator/kernel/Target.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Emu {

class DeviceFirmware;

// An array controller: the target behind its pass-through node (legacy controller node, sg
// node or aacraid node). Controller commands (BMIC CDBs to the controller itself) are answered
// by opcode from its command table; SCSI commands to the controller answer its identity and
// its LUN reports; SCSI commands to a CISS LUN reach the physical device or logical drive with
// that LUN. It also answers the node's information requests (driver version, PCI location,
// rescan, the aacraid adapter FIBs and revision).
class EmuController : public Target {
public:
    EmuController(const Model::Controller& controller, time_t start);
    ~EmuController() override;

    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool control(const ControlRequest& request, ControlReply& reply) override;

    const ControllerModel& model() const { return m_model; }
    // What the flash commands changed: images, firmware, background activity, NVRAM.
    ControllerFlash& flash() { return *m_flash; }
    // The firmware download of a drive, tape or enclosure processor, by its device number.
    std::shared_ptr<DeviceFirmware> deviceFirmware(unsigned number) const;
    ControllerConsole& console() { return m_console; }
    // The identify-LED record the host reads and writes.
    MaintenanceState& maintenance() { return m_maintenance; }
    // The logical-drive configurations the host wrote.
    LogicalDriveState& volumes() { return m_volumes; }
    LogicalDriveDevice* logicalDrive(unsigned number) const;
    // More commands, for later work and tests: a handler replaces the one of its opcode.
    BmicTable& commands() { return m_commands; }
    // The SCSI address of an aacraid controller ("aac:bus:target:lun"); empty for others.
    const std::string& aacAddress() const { return m_aacAddress; }

private:
    bool isController(const std::string& address) const;
    bool toLun(const ScsiRequest& request, ScsiReply& reply);
    bool adapterFib(const ControlRequest& request, ControlReply& reply) const;
    void storeReservedAreas();
    void comeBack(size_t index, const SepReturn& how);

    ControllerModel m_model;
    std::unique_ptr<ControllerFlash> m_flash;
    std::map<unsigned, std::shared_ptr<DeviceFirmware>> m_deviceFirmware;
    ControllerConsole m_console;
    MaintenanceState m_maintenance;
    LogicalDriveState m_volumes;
    BmicTable m_commands;
    std::unique_ptr<ScsiDevice> m_own;
    std::map<unsigned, std::shared_ptr<LogicalDriveDevice>> m_logical;
    std::string m_aacAddress;
};

// The target of one of a controller's nodes: the controller, and for a logical drive's node
// (or the legacy driver's first node, which is logical drive 0's as well) the volume, which
// takes the SCSI commands sent to the node itself and its volume information requests.
class ControllerNode : public Target {
public:
    ControllerNode(std::shared_ptr<EmuController> controller, std::optional<unsigned> volume);

    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool control(const ControlRequest& request, ControlReply& reply) override;

private:
    LogicalDriveDevice* volume() const;

    std::shared_ptr<EmuController> m_controller;
    std::optional<unsigned> m_volume;
};

} // namespace Emu
