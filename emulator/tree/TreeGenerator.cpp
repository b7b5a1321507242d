/*
 * Creates the fixed top-level folders, writes the sysfs tree and host files through one writer,
 * and reports its first error.
 */
#include "emulator/tree/TreeGenerator.h"

#include "emulator/tree/HostFiles.h"
#include "emulator/tree/SysfsTree.h"

namespace Emu {

GeneratedTree generateTree(const Model::Machine& machine, const std::string& root, const TreeOptions& options)
{
    GeneratedTree out;
    TreeWriter writer(root);
    for (const char* top : {"/sys/bus/pci/devices", "/sys/class/scsi_host", "/sys/bus/scsi/devices", "/sys/block",
                            "/dev", "/etc", "/proc"})
        writer.directory(top);
    SysfsTree(machine, writer, out).write();
    // Makes each node's parent folder, e.g. "/dev/tciss"; the node itself is only listed.
    for (const NodeSpec& node : out.nodes)
        writer.directory(node.path.substr(0, node.path.rfind('/')));
    writeHostFiles(machine, options, writer);
    out.error = writer.error();
    out.ok = out.error.empty();
    return out;
}

} // namespace Emu
