#pragma once

#include "emulator/devices/ControllerModel.h"
#include "emulator/devices/ScsiDevice.h"

namespace Emu {

// A logical drive as the host sees it through its LUN or its block node: a disk named by the
// controller, with the volume's unique identifier in its identification page, its capacity
// and a geometry. Its blocks read as zeros.
class LogicalDriveDevice : public ScsiDevice {
public:
    LogicalDriveDevice(const ControllerModel& controller, unsigned number);

    Scsi::Identity identity() const override;
    // The legacy driver's requests on the volume's own node.
    bool control(const ControlRequest& request, ControlReply& reply) override;

    unsigned number() const { return m_number; }
    std::string serial() const;
    bool mounted() const;

private:
    const LogicalDriveInfo& info() const { return *m_controller.logicalDrive(m_number); }
    bool read(const ScsiRequest& request, ScsiReply& reply, uint64_t lba, uint32_t blocks) const;

    const ControllerModel& m_controller;
    unsigned m_number;
};

} // namespace Emu
