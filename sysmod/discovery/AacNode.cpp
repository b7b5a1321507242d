#include "sysmod/transport/OsNode.h"

#include "common/DebugLog.h"
#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"
#include "sysmod/platform/Platform.h"

// Finding or making the aacraid control node of an adapter.
namespace {

const char* const DEVICES_LIST = "/proc/devices";
const char* const DRIVER_NAME = "aacraid";

unsigned aacraidHostsBelow(unsigned short host)
{
    unsigned count = 0;
    for (unsigned index = 0; index < host; ++index) {
        const std::string name = "/sys/class/scsi_host/host" + std::to_string(index) + "/proc_name";
        if (Trim(FileEntry(name).ReadFirstLine()) == DRIVER_NAME)
            ++count;
    }
    return count;
}

// The major number of the first /proc/devices line that names the driver; -1 without one.
int aacMajor()
{
    FileEntry devices(DEVICES_LIST);
    if (!devices.Open())
        return -1;
    std::string line;
    while (devices.ReadPiece(line))
        if (line.find("aac") != std::string::npos)
            return ToNumber<int>(line);
    return -1;
}

bool isCharDevice(const std::string& node)
{
    Platform::FileStatus status;
    return Platform::current().fs.lstat(node, status) == 0 && status.type == Platform::FileStatus::CharDevice;
}

// Makes the node when nothing is there or a character device of another driver is; a file,
// directory or link at that path is somebody else's and stays.
bool makeNode(const std::string& node, int major, unsigned minor)
{
    Platform::FileSystem& files = Platform::current().fs;
    Platform::FileStatus status;
    const bool present = files.lstat(node, status) == 0;
    if (present && status.type == Platform::FileStatus::CharDevice && status.major == static_cast<unsigned>(major))
        return true;
    if (!present || status.type == Platform::FileStatus::CharDevice) {
        if (present)
            files.unlink(node);
        files.makeCharDevice(node, static_cast<unsigned>(major), minor);
        DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName Created Node:%s, Major/Minor:%d/%d, Result: %s", node.c_str(),
                       major, minor, isCharDevice(node) ? "succeeded" : "failed");
    }
    if (isCharDevice(node))
        return true;
    DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName Bad Node:%s, Major/Minor:%d/%d, cannot be used", node.c_str(), major,
                   minor);
    return false;
}

} // namespace

bool GetAACNodeName(const std::string& basePath, std::string& node)
{
    // A base path given through a link is searched where it leads.
    FileEntry base(basePath);
    base.Resolve();
    const std::string host = FindFirstEntry(base, "host*", false);
    if (host.empty()) {
        DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName SCSI hostXX file not found under base dir: %s", basePath.c_str());
        return false;
    }
    const unsigned minor = aacraidHostsBelow(ToNumber<unsigned short>(BaseName(host).substr(4)));
    node = "/dev/aac" + std::to_string(minor);
    const int major = aacMajor();
    if (major < 0) {
        DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName device major number not found for aac driver");
        return false;
    }
    return makeNode(node, major, minor);
}
