#pragma once

#include "emulator/devices/ScsiDevice.h"
#include "emulator/machine/Model.h"

#include <memory>

namespace Emu {

// An NVMe controller answering the admin commands of its character node: IDENTIFY (controller
// and namespace data) and GET LOG PAGE (error information and SMART / health information).
class EmuNvme : public Target {
public:
    explicit EmuNvme(const Model::Nvme& nvme);

    bool nvme(const NvmeRequest& request, NvmeReply& reply) override;
    const Model::Nvme& model() const { return m_nvme; }

private:
    bool identify(const NvmeRequest& request, NvmeReply& reply) const;
    bool logPage(const NvmeRequest& request, NvmeReply& reply) const;

    Model::Nvme m_nvme;
};

// One namespace's block node. The kernel's SCSI translation answers INQUIRY (standard data and
// the serial number and identification pages) and READ CAPACITY for it; the geometry request
// has an answer too.
class EmuNamespace : public ScsiDevice {
public:
    EmuNamespace(const Model::Nvme& nvme, unsigned namespaceNumber);

    Scsi::Identity identity() const override;
    bool control(const ControlRequest& request, ControlReply& reply) override;

private:
    const Model::NvmeNamespace& space() const { return m_nvme.namespaces[m_number - 1]; }

    Model::Nvme m_nvme;
    unsigned m_number;
};

} // namespace Emu
