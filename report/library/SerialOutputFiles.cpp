#include "report/library/SerialOutputFiles.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "report/library/ArchiveNames.h"
#include "report/library/SDLGlobals.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "sysmod/platform/Platform.h"

namespace YLMSDL_PRIVATE {

namespace {

// Archive members are held in memory with 32-bit lengths; a log beyond this is not copied.
const size_t MaximumFileBytes = 256u << 20;

} // namespace

const char* const SerialOutputDirectory = "/var/spool/torvex/qvkrm/registry/serial_output/";

bool GetSerialOutputFileNames(const std::string& uniqueId, std::string& directory, std::string& fileName,
                              std::string& oldFileName)
{
    using Interface::StorageMod::ArrayController::ATTR_NAME_SLOT;
    directory.clear();
    if (!SDLGlobals.m_root)
        return false;
    Core::DeviceFinder finder(SDLGlobals.m_root);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID, uniqueId);
    const Common::shared_ptr<Core::Device> device = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!device || !device->HasAttribute(ATTR_NAME_SLOT))
        return false;
    // The slot names a file of the agent's directory: it must not reach outside it.
    const std::string name = "slot." + device->GetAttributeString(ATTR_NAME_SLOT);
    if (!IsSafeFileName(name))
        return false;
    directory = SerialOutputDirectory;
    fileName = name;
    oldFileName = name + ".old";
    return true;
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
