#pragma once

#include "common/NumberParsing.h"
#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"

#include <cstdint>
#include <string>
#include <vector>

// What every flash operation shares: the status row that reads a refused download as a flash
// error, the controller-status filter, and the two forms of a firmware image argument (an
// image in the caller's memory, or a file).
namespace Operations {

// What a drive's or a tape's download takes when the caller names no mode or piece size.
constexpr std::uint8_t DEFAULT_DOWNLOAD_MODE = 7;
constexpr std::uint32_t DEFAULT_DOWNLOAD_PIECE = 32768;

// Adds the flash-error row to the command-status table (command status 255, CHECK CONDITION,
// ILLEGAL REQUEST, command sequence error, any qualifier). True on the first call for the
// process's registration tables, false and nothing done after.
bool addFlashErrorStatusRow();
// The row alone, replacing an equal one: it then stands last in the table.
void addFlashErrorRow();

// Available when the device's array controller reports the status OK and is not locked for a
// missing encryption boot password. A device that no array controller owns is not applicable.
class FilterControllerStatus : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override;
};

// Runs the filter on the device and takes its verdict into the caller's.
bool takeControllerStatus(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& verdict);

// Reads a whole image file. An open that fails, an empty file, a file of 4 GiB or more, or a
// read that gives nothing leaves the result FAILURE with FILE_READ_ERROR and the errno; a short
// read keeps what was read.
bool readFirmwareFile(const std::string& path, std::vector<std::uint8_t>& image, Core::OperationReturn& result);

// The caller's image as the operation reads it during the perform.
struct MemoryImage {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
};

// The names of one operation's two memory-image arguments.
struct ImageArgumentNames {
    const char* address;
    const char* size;
};

// Whether both image arguments are there; when not, the result names the missing one
// (ARGUMENT_MISSING; the size when both are missing).
bool hasMemoryImageArguments(const Core::DeviceOperation& operation, const ImageArgumentNames& names,
                             Core::OperationReturn& result);

// Reads the image arguments. The address must be a non-zero decimal number that fits 64 bits
// (blanks before it allowed, nothing after); the size is read as a lenient decimal and must not
// be 0 unless allowEmpty. Otherwise ARGUMENT_INVALID names the argument and false comes back.
bool readMemoryImage(const Core::DeviceOperation& operation, const ImageArgumentNames& names,
                     Core::OperationReturn& result, MemoryImage& image, bool allowEmpty = false);

// Whether the pieces of an image can be described by the command that carries them: WRITE
// BUFFER has 24-bit offsets and lengths, so the image stays below 16 MiB; DOWNLOAD MICROCODE
// counts whole 512-byte blocks in 16 bits, for each piece's length and offset. A chunk size of
// 0 describes nothing.
bool fitsWriteBuffer(std::uint32_t imageLength, std::uint32_t chunkSize);
bool fitsDownloadMicrocode(std::uint32_t imageLength, std::uint32_t chunkSize);

// A lenient unsigned decimal argument (white space and a sign skipped, digits up to the first
// other character, wrapping at the type's width); the default when absent.
template <typename T>
T numberArgument(const Core::DeviceOperation& operation, const char* name, T whenAbsent)
{
    return operation.hasArgument(name) ? ToNumber<T>(operation.getArgumentString(name)) : whenAbsent;
}

// Refuses, with ARGUMENT_INVALID naming the argument, a value that cannot be carried: false
// leaves the result refused.
bool refuseArgument(const char* argumentName, Core::OperationReturn& result);

// The device's unique id copied into the result when it has one.
void publishUniqueId(const Core::Device& device, Core::OperationReturn& result);

// The array controller of a device: its owning controller (array controller, host-bus adapter
// or failed array controller), then the first array controller at or below that one.
Common::shared_ptr<Core::Device> findArrayController(const Common::shared_ptr<Core::Device>& device);

// Whether the device's owning controller is a host-bus adapter, and one whose adapter type is
// CSMI.
bool ownedByAdapter(const Common::shared_ptr<Core::Device>& owner);
bool ownedByCsmiAdapter(const Common::shared_ptr<Core::Device>& owner);

// A result for a device that no controller can carry a command to.
Core::OperationReturn unreachable();

} // namespace Operations
