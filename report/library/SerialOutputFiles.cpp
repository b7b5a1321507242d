#include "report/library/SerialOutputFiles.h"

#include "core/Device.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/ArchiveNames.h"
#include "report/library/SDLGlobals.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "sysmod/platform/Platform.h"

#include <cstddef>
#include <unordered_map>

namespace YLMSDL_PRIVATE {

namespace {

// Archive members are held in memory with 32-bit lengths; a log beyond this is not copied.
const size_t MaximumFileBytes = 256u << 20;

typedef std::unordered_map<std::string, const Core::Device*> DevicesById;

// The first device in a walk of the tree (a device first, then its children; a device marked
// deleted skipped with all below it) of each id still unfound; `left` counts those, and the
// walk ends when none is left.
void FindFirstOfEach(const Common::shared_ptr<Core::Device>& device, DevicesById& devices, std::size_t& left)
{
    if (!device || !device->IsPresent())
        return;
    static const std::string uniqueId(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
    if (device->HasAttribute(uniqueId)) {
        const DevicesById::iterator wanted = devices.find(device->GetAttributeString(uniqueId));
        if (wanted != devices.end() && !wanted->second) {
            wanted->second = device.get();
            --left;
        }
    }
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); left != 0 && child != device->ChildrenEnd();
         ++child)
        FindFirstOfEach(*child, devices, left);
}

} // namespace

const char* const SerialOutputDirectory = "/var/spool/torvex/qvkrm/registry/serial_output/";

bool GetSerialOutputFileNames(const std::string& uniqueId, std::string& directory, std::string& fileName,
                              std::string& oldFileName)
{
    directory.clear();
    const std::vector<SerialOutputFileNames> found = GetSerialOutputFileNames(std::vector<std::string>(1, uniqueId));
    if (found.empty())
        return false;
    directory = found.front().directory;
    fileName = found.front().fileName;
    oldFileName = found.front().oldFileName;
    return true;
}

std::vector<SerialOutputFileNames> GetSerialOutputFileNames(const std::vector<std::string>& uniqueIds)
{
    using Interface::StorageMod::ArrayController::ATTR_NAME_SLOT;
    std::vector<SerialOutputFileNames> found;
    if (!SDLGlobals.m_root || uniqueIds.empty())
        return found;
    // One walk finds every listed device: a search per id would walk the tree once for each.
    DevicesById devices;
    for (const std::string& id : uniqueIds)
        devices.emplace(id, nullptr);
    std::size_t left = devices.size();
    FindFirstOfEach(SDLGlobals.m_root, devices, left);
    for (const std::string& id : uniqueIds) {
        const Core::Device* device = devices[id];
        if (!device || !device->HasAttribute(ATTR_NAME_SLOT))
            continue;
        // The slot names a file of the agent's directory: it must not reach outside it.
        const std::string name = "slot." + device->GetAttributeString(ATTR_NAME_SLOT);
        if (!IsSafeFileName(name))
            continue;
        found.push_back(SerialOutputFileNames{SerialOutputDirectory, name, name + ".old"});
    }
    return found;
}

bool ReadFileToBuffer(const std::string& directory, const std::string& fileName, std::string& out)
{
    out.clear();
    std::string contents;
    if (Platform::current().fs.readFile(directory + "/" + fileName, contents, MaximumFileBytes + 1) != 0 ||
        contents.size() > MaximumFileBytes)
        return false;
    out.swap(contents);
    return true;
}

} // namespace YLMSDL_PRIVATE
