/*
 * Stores EFI variables as files under EFI_VARIABLES_DIRECTORY, each named after the variable's
 * name and GUID. Each file holds the 4-byte attribute word followed by the data. Reading checks
 * the file's size against the bytes it got back before copying anything into the variable. Writing
 * produces the same layout, and deleting unlinks the file. IsEfiSystem decides whether firmware
 * tables are present at all.
 */
#include "sysmod/boot/EfiVariables.h"

#include "sysmod/platform/Platform.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const std::size_t ATTRIBUTE_WORD = sizeof(std::uint32_t);
// Paths longer than this are cut to 4094 characters.
const std::size_t PATH_LIMIT = 4094;

bool VariablePath(const EfiVariable& variable, std::string& path)
{
    std::string fileName;
    if (EfiVariableFileName(variable, fileName) < 0)
        return false;
    path = std::string(EFI_VARIABLES_DIRECTORY) + "/" + fileName;
    if (path.size() > PATH_LIMIT)
        path.resize(PATH_LIMIT);
    return true;
}

} // namespace

int EfiVariableFileName(const EfiVariable& variable, std::string& fileName)
{
    // A null name gives -1. Otherwise the file name is the name, a '-', and the GUID in lowercase
    // hex in 8-4-4-4-12 groups; the file name's length is returned.
    if (variable.name == nullptr)
        return -1;
    const std::uint8_t* b = variable.guidData4;
    char guid[64];
    std::snprintf(guid, sizeof guid, "-%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", variable.guidData1,
                  variable.guidData2, variable.guidData3, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    fileName = std::string(variable.name) + guid;
    return static_cast<int>(fileName.size());
}

std::uint32_t ReadEfiVariable(EfiVariable* variable)
{
    std::string path;
    if (variable == nullptr || !VariablePath(*variable, path))
        return EFI_STATUS_INVALID_PARAMETER;
    Platform::FileSystem& files = Platform::current().fs;
    // A negative data length leaves room for the attribute word only.
    const std::size_t room = variable->dataLength > 0 ? static_cast<std::size_t>(variable->dataLength) : 0;
    std::string contents;
    if (files.readFile(path, contents, ATTRIBUTE_WORD + room) != 0)
        return EFI_STATUS_NOT_FOUND;
    Platform::FileStatus status;
    // A file shorter than the attribute word is rejected before anything is copied.
    if (files.lstat(path, status) != 0 || status.size < ATTRIBUTE_WORD || contents.size() < ATTRIBUTE_WORD)
        return EFI_STATUS_INVALID_PARAMETER;
    // For example, a 44-byte file with 40 bytes of room copies 40 bytes, and a 20-byte file copies
    // 16.
    const std::size_t copied = std::min<std::uint64_t>(status.size - ATTRIBUTE_WORD, room);
    if (contents.size() != ATTRIBUTE_WORD + copied) // the file shrank under us
        return EFI_STATUS_INVALID_PARAMETER;
    std::memcpy(&variable->attributes, contents.data(), ATTRIBUTE_WORD);
    if (copied > 0)
        std::memcpy(variable->data, contents.data() + ATTRIBUTE_WORD, copied);
    // dataLength now holds the number of bytes actually copied, which can be less than the room.
    variable->dataLength = static_cast<std::int32_t>(copied);
    return EFI_STATUS_SUCCESS;
}

std::uint32_t WriteEfiVariable(EfiVariable* variable)
{
    std::string path;
    if (variable == nullptr || variable->dataLength < 0 || !VariablePath(*variable, path))
        return EFI_STATUS_INVALID_PARAMETER;
    // The attribute word is written in host byte order as the first four bytes, the layout
    // ReadEfiVariable expects.
    std::string block(reinterpret_cast<const char*>(&variable->attributes), ATTRIBUTE_WORD);
    if (variable->dataLength > 0)
        block.append(reinterpret_cast<const char*>(variable->data), static_cast<std::size_t>(variable->dataLength));
    if (Platform::current().fs.writeFile(path, block, O_RDWR) != 0)
        return EFI_STATUS_INVALID_PARAMETER;
    return EFI_STATUS_SUCCESS;
}

std::uint32_t DeleteEfiVariable(EfiVariable* variable)
{
    std::string path;
    if (variable == nullptr || !VariablePath(*variable, path))
        return EFI_STATUS_INVALID_PARAMETER;
    // Any unlink failure is reported as access denied.
    return Platform::current().fs.unlink(path) == 0 ? EFI_STATUS_SUCCESS : EFI_STATUS_ACCESS_DENIED;
}

namespace Core {
namespace SysMod {

bool IsEfiSystem()
{
    Platform::FileSystem& files = Platform::current().fs;
    // Either systab path existing is enough to count as EFI.
    return files.access("/proc/efi/systab") == 0 || files.access("/sys/firmware/efi/systab") == 0;
}

} // namespace SysMod
} // namespace Core
