#pragma once

#include "emulator/kernel/Kernel.h"

#include <map>
#include <string>
#include <vector>

// What the tree generator makes of a machine, which its parts fill.
namespace Emu {

// A device node of the generated machine and what must answer behind it.
struct NodeSpec {
    std::string path;
    NodeKind kind = NodeKind::ScsiGeneric;
    unsigned major = 0;
    unsigned minor = 0;
    // "controller" (its pass-through node), "volume" (a logical drive's block node), "scsi" (the sg
    // node of an adapter's end device), "disk" (the block node of an adapter's disk), "csmi" (the
    // one CSMI control node of all adapters), "nvme", "namespace", "memory".
    std::string role;
    // The model id that answers: a controller, adapter, drive, tape, SEP or NVMe device;
    // "c0/ld:3" for logical drive 3 of controller c0. Empty for the CSMI and memory nodes.
    std::string owner;
    // A controller node that is also a logical drive's block node (the legacy driver's
    // /dev/tciss/c0d0): that logical drive.
    std::string volume;
};

// The character major of the aacraid driver, and which controller each minor reaches.
struct AacMajor {
    unsigned major = 0;
    std::map<unsigned, std::string> controllers; // minor: controller id
};

struct TreeOptions {
    // Built fake agent libraries, copied in when the machine has an agent library: the form with
    // the block size argument, and the one without (versions 2 and below).
    std::string agentLibrary;
    std::string agentLibraryThreeArguments;
};

struct GeneratedTree {
    bool ok = false;
    std::string error;
    std::vector<NodeSpec> nodes;
    AacMajor aac;
    // Tree entries and device nodes of each device (program paths): what goes when it vanishes.
    // An adapter or controller owns its devices' entries and nodes as well.
    std::map<std::string, std::vector<std::string>> entries;
    std::map<std::string, std::vector<std::string>> nodePaths;
};

// The device number of the aacraid driver in the generated /proc/devices.
const unsigned AAC_MAJOR = 251;

} // namespace Emu
