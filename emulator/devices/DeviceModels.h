#pragma once

#include "emulator/devices/EmuController.h"
#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/EmuHba.h"
#include "emulator/devices/EmuNvme.h"
#include "emulator/machine/Model.h"
#include "emulator/tree/TreeGenerator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Emu {

// The device models of one machine: a controller model per array controller, an adapter per
// SAS host-bus adapter with its fabric, a disk per plain disk, an NVMe controller per NVMe
// device; and what answers behind each of the machine's device nodes. All of it runs under
// the kernel's lock, as the kernel calls its targets.
class DeviceModels {
public:
    explicit DeviceModels(const Model::Machine& machine);
    DeviceModels(const DeviceModels&) = delete;
    DeviceModels& operator=(const DeviceModels&) = delete;

    // The target of a generated node (NodeSpec: its role and owner); null for a node nothing of
    // the models stands behind (the memory node).
    std::shared_ptr<Target> targetFor(const NodeSpec& node) const;

    std::shared_ptr<EmuController> controller(const std::string& id) const;
    std::shared_ptr<EmuHba> adapter(const std::string& id) const;
    // A device by its model id: a disk, tape or SEP of an adapter, a plain disk, an NVMe device.
    std::shared_ptr<Target> device(const std::string& id) const;

private:
    std::map<std::string, std::shared_ptr<EmuController>> m_controllers;
    std::map<std::string, std::shared_ptr<EmuHba>> m_adapters;
    std::map<std::string, std::shared_ptr<Target>> m_devices;
    std::map<std::string, std::shared_ptr<EmuNvme>> m_nvme;
    std::map<std::string, Model::Nvme> m_nvmeModels;
    std::shared_ptr<CsmiNode> m_csmi;
};

// A provider of node targets as the emulated server takes it: it makes the machine's device
// models on its first call and answers every node of that machine from them. `made`, when
// given, receives the models (tests reach the controllers' consoles through it).
typedef std::function<std::shared_ptr<Target>(const NodeSpec& node, const Model::Machine& machine)> NodeTargets;
NodeTargets deviceTargets(std::shared_ptr<std::shared_ptr<DeviceModels>> made = nullptr);

} // namespace Emu
