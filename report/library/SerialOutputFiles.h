#pragma once

#include <string>
#include <vector>

// The management agent's serial-output files of a controller, read through the platform seam.
namespace YLMSDL_PRIVATE {

extern const char* const SerialOutputDirectory;

// Where the agent keeps the controller's current and previous serial output; false for an id
// that no device has, a controller without a slot, or a slot that is no plain file name.
bool GetSerialOutputFileNames(const std::string& uniqueId, std::string& directory, std::string& fileName,
                              std::string& oldFileName);

// One controller's serial-output files: the folder and its current and previous file's names.
struct SerialOutputFileNames {
    std::string directory;
    std::string fileName;
    std::string oldFileName;
};

// The files GetSerialOutputFileNames gives for each id, in the ids' order and as often as an id
// is there; the ids it refuses are left out.
std::vector<SerialOutputFileNames> GetSerialOutputFileNames(const std::vector<std::string>& uniqueIds);

// The whole file; false when it cannot be read or is larger than an archive member can be.
bool ReadFileToBuffer(const std::string& directory, const std::string& fileName, std::string& out);

} // namespace YLMSDL_PRIVATE
