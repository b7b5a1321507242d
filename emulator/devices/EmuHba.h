#pragma once

#include "emulator/devices/EmuDisk.h"
#include "emulator/devices/EmuExpander.h"
#include "emulator/devices/EmuSep.h"
#include "emulator/devices/EmuTape.h"
#include "emulator/machine/Model.h"
#include "emulator/replies/CsmiBlocks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Emu {

// A SAS host-bus adapter as its CSMI controller shows it: driver information, configuration,
// status and phys, and the fabric behind the phys. SSP requests reach the end devices and SMP
// requests the expanders, both by SAS address.
class EmuHba {
public:
    explicit EmuHba(const Model::Hba& hba);

    const Model::Hba& hba() const { return m_hba; }
    bool control(const ControlRequest& request, ControlReply& reply);
    // The end device or expander of this fabric with that address ("sas:" and 16 hex digits).
    Target* device(const std::string& address) const;
    // The model of a device of this adapter by its id (drives, tapes, SEPs).
    std::shared_ptr<Target> byId(const std::string& id) const;

private:
    struct Attached {
        uint8_t csmiType = 0;     // end device or expander, as CSMI names them
        uint8_t protocols = 0;
        uint64_t sasAddress = 0;
    };
    Attached attached(const std::string& id) const;
    Smp::Discovered discovered(const Model::Expander& expander, unsigned phy) const;
    std::vector<Csmi::Phy> phys() const;
    Csmi::Configuration configuration() const;
    void add(const std::string& id, uint64_t sasAddress, std::shared_ptr<Target> device, Attached how);
    void holdActivity(const ControlRequest& request, bool pause);

    Model::Hba m_hba;
    std::map<std::string, Attached> m_attached;                 // by id
    std::map<std::string, std::shared_ptr<Target>> m_byId;
    std::map<std::string, std::shared_ptr<Target>> m_byAddress;  // "sas:..." texts
};

// The CSMI control node that every adapter shares: information requests go to the adapter
// whose CSMI number the block names (no such adapter: ENODEV, as the driver answers), SSP and
// SMP requests to the device with the SAS address they name.
class CsmiNode : public Target {
public:
    explicit CsmiNode(std::vector<std::shared_ptr<EmuHba>> adapters);

    bool control(const ControlRequest& request, ControlReply& reply) override;
    bool scsi(const ScsiRequest& request, ScsiReply& reply) override;
    bool smp(const SmpRequest& request, SmpReply& reply) override;

private:
    Target* device(const std::string& address) const;

    std::vector<std::shared_ptr<EmuHba>> m_adapters;
};

} // namespace Emu
