/*
 * Finds an adapter's command node from its sysfs directory by searching entries by name. NVMe
 * controllers are found from their namespace block entry or nvme entry, and the legacy driver from
 * its disk0 or tciss entries. Any non-NVMe driver is also tried through the scsi_generic or
 * generic entry of a SCSI device whose type begins with "12". FoundIn returns empty for an empty
 * path, so a chain of searches ends quietly once one finds nothing.
 */
#include "sysmod/discovery/AdapterNode.h"

#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"

#include <algorithm>

namespace {

// The length of the prefix cut from the block entry's name; std::min keeps a shorter name from
// throwing in substr.
const std::string::size_type LEGACY_BLOCK_PREFIX = 12; // "block:tciss!"
// SCSI peripheral device type of a storage array controller.
const char* const ARRAY_CONTROLLER_TYPE = "12";

std::string Found(FileEntry& directory, const char* pattern)
{
    return FindFirstEntry(directory, pattern, false);
}

std::string FoundIn(const std::string& path, const char* pattern)
{
    if (path.empty())
        return std::string();
    FileEntry directory(path);
    return Found(directory, pattern);
}

// The legacy driver names its first logical drive under disk0 (older layout) or tciss<N>.
bool LegacyNode(FileEntry& directory, DeviceAddressFields& fields)
{
    const std::string disk = Found(directory, "disk0");
    if (!disk.empty()) {
        const std::string block = FoundIn(disk, "block:tciss!c*d0");
        if (block.empty())
            return false;
        const std::string name = BaseName(block);
        // For example, "block:tciss!c0d0" becomes "/dev/tciss/c0d0".
        fields[DeviceAddress::FIELD_NODE] = "/dev/tciss/" + name.substr(std::min(name.size(), LEGACY_BLOCK_PREFIX));
        return true;
    }
    // Inside the first tciss* entry, the c*d0 entry's name is the node, for example
    // "/dev/tciss/c0d0".
    const std::string drive = FoundIn(Found(directory, "tciss*"), "c*d0");
    if (drive.empty())
        return false;
    fields[DeviceAddress::FIELD_NODE] = "/dev/tciss/" + BaseName(drive);
    return true;
}

// The first entry that sits in a SCSI device of peripheral type 12.
bool ChooseArrayController(const Common::list<FileEntry>& entries, FileEntry& chosen)
{
    for (const FileEntry& entry : entries) {
        FileEntry type(DirName(entry.Path()) + "/type");
        // The type file sits beside the matched entry, in the SCSI device's directory, and its
        // first line must begin with "12".
        if (type.IsRegularFile() && type.ReadFirstLine().compare(0, 2, ARRAY_CONTROLLER_TYPE) == 0) {
            chosen = FileEntry(entry.Path());
            return true;
        }
    }
    return false;
}

bool ScsiGenericNode(FileEntry& directory, DeviceAddressFields& fields)
{
    Common::list<FileEntry> entries;
    FileEntry chosen;
    // When any scsi_generic entry exists, a miss among them fails without trying the older
    // "generic" link.
    if (FindEntries(directory, "scsi_generic", entries, true, true) > 0) {
        if (!ChooseArrayController(entries, chosen))
            return false;
        // For example, an "sg2" entry inside the chosen directory gives "/dev/sg2".
        const std::string sg = Found(chosen, "sg*");
        if (sg.empty())
            return false;
        fields[DeviceAddress::FIELD_NODE] = "/dev/" + BaseName(sg);
        return true;
    }
    // Older kernels link the SCSI device to its sg node as "generic".
    FindEntries(directory, "generic", entries, true, true);
    if (!ChooseArrayController(entries, chosen))
        return false;
    const std::string target = BaseName(chosen.ReadLink());
    // The link must exist and lead to an sg entry; ".../sg3" gives "/dev/sg3".
    if (chosen.ReadLink().empty() || target.compare(0, 2, "sg") != 0)
        return false;
    fields[DeviceAddress::FIELD_NODE] = "/dev/" + target;
    return true;
}

// The controller node of an NVMe device: its namespace's name cut before the last "n".
void NvmeNode(FileEntry& directory, DeviceAddressFields& fields)
{
    const std::string block = Found(directory, "block");
    if (!block.empty()) {
        const std::string space = FoundIn(block, "nvme*");
        std::string node = "/dev/" + (space.empty() ? std::string() : BaseName(space));
        // For example, "nvme0n1" gives "/dev/nvme0n1", which is cut at its last "n" to
        // "/dev/nvme0".
        const std::string::size_type last = node.rfind('n');
        fields[DeviceAddress::FIELD_NODE] = last == std::string::npos ? node : node.substr(0, last);
        return;
    }
    // Without a block entry, the nvme* entry is the controller itself and is used whole.
    const std::string controller = FoundIn(Found(directory, "nvme"), "nvme*");
    if (!controller.empty())
        fields[DeviceAddress::FIELD_NODE] = "/dev/" + BaseName(controller);
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

bool FindAdapterNode(FileEntry& directory, const std::string& driver, DeviceAddressFields& fields)
{
    if (driver == "nvme") {
        NvmeNode(directory, fields);
        // Always false for NVMe, whatever NvmeNode wrote.
        return false;
    }
    // Runs for every driver but nvme. A found sg node then overwrites the legacy node, and either
    // success makes the result true.
    bool recorded = driver == "tciss" && LegacyNode(directory, fields);
    if (ScsiGenericNode(directory, fields))
        recorded = true;
    return recorded;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
