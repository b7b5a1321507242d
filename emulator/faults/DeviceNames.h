#pragma once

#include "emulator/machine/Model.h"
#include "emulator/tree/TreeGenerator.h"

#include <map>
#include <string>
#include <vector>

namespace Emu {

// The names by which fault rules and vanishing reach a device, worked out from a node and a
// request's address: the node's own device and, behind it, "c0/pd:5" and the drive's id for a
// physical LUN, "c0/ld:2" for a logical one, "h0/sas:<address>" and the id for a SAS address
// behind a CSMI adapter.
class DeviceNames {
public:
    explicit DeviceNames(const Model::Machine& machine);

    // The names of the node's device alone.
    std::vector<std::string> ofNode(const NodeSpec& node) const;
    // The node's names, then those of the device a request's address reaches ("lun:...",
    // "sas:...", "aac:b:t:l"), through the adapter "via" or the CSMI controller number.
    std::vector<std::string> ofRequest(const NodeSpec& node, const std::string& address, const std::string& via) const;
    // The adapter answering CSMI controller number k; empty when none does.
    std::string csmiAdapter(unsigned k) const;

private:
    // controller id: LUN hex: names
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_luns;
    // adapter id: SAS address hex: names
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_sas;
    std::map<unsigned, std::string> m_csmi;
};

} // namespace Emu
