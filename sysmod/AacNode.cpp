/*
 * Works out and makes the character device node through which an aacraid adapter is controlled.
 * GetAACNodeName takes the first "host*" entry under basePath and counts the aacraid SCSI hosts
 * numbered below it; that count is the minor number and names /dev/aacN. The major number comes
 * from the first /proc/devices line that mentions "aac". makeNode then keeps, replaces or creates
 * the node at that path. For example, with host3 under basePath and hosts 0 and 2 run by aacraid,
 * the node is /dev/aac2 with minor 2.
 */
#include "sysmod/OsNode.h"

#include "common/DebugLog.h"
#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "sysmod/platform/Platform.h"

#include <fnmatch.h>

#include <cstdio>
#include <vector>

// Finding or making the aacraid control node of an adapter.
namespace {

const char* const DEVICES_LIST = "/proc/devices";
const char* const DRIVER_NAME = "aacraid";
// Longer lines are read in pieces of at most 79 characters, and each piece is matched on its own.
const unsigned LINE_PIECE = 80; // 79 characters and the terminator

// The first entry of the directory whose name matches the pattern, in directory order.
std::string firstMatch(const std::string& directory, const char* pattern)
{
    std::vector<std::string> names;
    if (Platform::current().fs.listDirectory(directory, names) != 0)
        return std::string();
    for (const std::string& name : names)
        if (fnmatch(pattern, name.c_str(), 0) == 0)
            return name;
    return std::string();
}

// lstat does not follow links, so a symbolic link, a missing path or a non-regular file gives an
// empty string. A trailing newline stays in the result, which is why the caller trims it.
std::string firstLineOfRegularFile(const std::string& path)
{
    Platform::FileStatus status;
    if (Platform::current().fs.lstat(path, status) != 0 || status.type != Platform::FileStatus::Regular)
        return std::string();
    FILE* stream = Platform::current().fs.openStream(path, "r");
    if (stream == nullptr)
        return std::string();
    char line[LINE_PIECE] = {};
    const bool read = std::fgets(line, sizeof line, stream) != nullptr;
    std::fclose(stream);
    return read ? line : std::string();
}

// A host number with no proc_name file adds nothing to the count, so gaps in the numbering are
// harmless. The loop stops below the adapter's own host, so that host is never counted.
unsigned aacraidHostsBelow(unsigned short host)
{
    unsigned count = 0;
    for (unsigned index = 0; index < host; ++index) {
        const std::string name = "/sys/class/scsi_host/host" + std::to_string(index) + "/proc_name";
        if (Trim(firstLineOfRegularFile(name)) == DRIVER_NAME)
            ++count;
    }
    return count;
}

// The major number of the first /proc/devices line that names the driver; -1 without one.
int aacMajor()
{
    FILE* stream = Platform::current().fs.openStream(DEVICES_LIST, "r");
    if (stream == nullptr)
        return -1;
    int major = -1;
    char line[LINE_PIECE];
    // The loop ends at the first matching line, even when a later line would also match.
    while (major < 0 && std::fgets(line, sizeof line, stream) != nullptr)
        if (std::string(line).find("aac") != std::string::npos)
            major = ToNumber<int>(line);
    std::fclose(stream);
    return major;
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
    // A character device with a different major is removed and made again. Any other kind of entry
    // is left alone and fails the final check.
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
    const std::string host = firstMatch(basePath, "host*");
    if (host.empty()) {
        DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName SCSI hostXX file not found under base dir: %s", basePath.c_str());
        return false;
    }
    // substr(4) skips "host", so "host3" gives host number 3.
    const unsigned minor = aacraidHostsBelow(ToNumber<unsigned short>(host.substr(4)));
    // node is filled in before the major number is looked up, so the caller gets the name even
    // when false is returned.
    node = "/dev/aac" + std::to_string(minor);
    const int major = aacMajor();
    if (major < 0) {
        DebugLogPrintf(LOG_DISCOVERY, "GetAACNodeName device major number not found for aac driver");
        return false;
    }
    return makeNode(node, major, minor);
}
