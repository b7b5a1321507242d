/*
 * Loads the agent's request library once, takes its version from the name its link points at, and
 * resolves the open, close and request entries. A major version above 2 selects the request form
 * that also passes the block size. Each record operation opens the agent device, sends 520-byte
 * blocks through Request and closes it again. None of them loads the library, so before Load the
 * device cannot open and they return false. A read that keeps the asked length is repeated on a
 * 0xFF-filled block to find where the record's own bytes end.
 */
#include "sysmod/boot/SystemRomInterface.h"

#include "sysmod/platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const LIBRARY_PATH = "/usr/lib/libqvkrmintrfc.so";
const char* const VERSION_PATTERN = "libqvkrmintrfc.so.%d.%d";
const std::size_t LINK_TEXT_LIMIT = 80;
const char* const AGENT_DEVICE = "/dev/tvxhealth/crom";
const int AGENT_DEVICE_MODE = 2;
const int INITIAL_MAJOR = 3;
const int INITIAL_MINOR = 0;
const int RECORD_DATA = SystemRomInterface::RECORD_DATA_LENGTH;

void CopyName(RomRecordRequest& block, const std::string& name)
{
    // Names longer than 255 characters are cut so the terminator always fits.
    const std::size_t length = std::min(name.size(), sizeof block.name - 1);
    std::memcpy(block.name, name.data(), length);
    block.name[length] = '\0';
}

std::int32_t WithinRecord(std::int32_t length)
{
    // Clamps a length the library reports into 0..256 so it can size a copy from the data field;
    // for example, -5 gives 0 and 300 gives 256.
    return std::max(0, std::min(length, RECORD_DATA));
}

// The bytes both reads agree on: what the record does not cover stays 0 in one and 0xFF in
// the other.
std::int32_t AgreeingLength(const RomRecordRequest& zeroFilled, const RomRecordRequest& oneFilled)
{
    std::int32_t length = 0;
    // For example, a 10-byte record read with 256 asked has byte 10 at 0 in one block and 0xFF in
    // the other, so the length is 10.
    while (length < RECORD_DATA && zeroFilled.data[length] == oneFilled.data[length])
        ++length;
    return length;
}

// "0x" followed by digit pairs: each pair is one character, a pair of value 0 is dropped.
std::string DecodeHexText(const std::string& text)
{
    std::string decoded;
    // Starts past the "0x" prefix. A lone trailing digit is read as one digit, and a pair that is
    // not hex parses as 0 and is dropped; "0x4100" yields one character of value 0x41.
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        const unsigned long value = std::strtoul(pair.c_str(), nullptr, 16);
        if (value != 0)
            decoded.push_back(static_cast<char>(value));
    }
    return decoded;
}

} // namespace

SystemRomInterface::SystemRomInterface()
    : m_library(nullptr), m_majorVersion(INITIAL_MAJOR), m_minorVersion(INITIAL_MINOR), m_open(nullptr),
      m_close(nullptr), m_request4(nullptr), m_request3(nullptr)
{
}

SystemRomInterface::~SystemRomInterface()
{
    Unload();
}

SystemRomInterface& SystemRomInterface::instance()
{
    // One object for the process; its destructor at exit unloads the library.
    static SystemRomInterface rom;
    return rom;
}

bool SystemRomInterface::Load()
{
    if (m_library != nullptr)
        return true;
    m_library = Platform::current().libs.open(LIBRARY_PATH);
    if (m_library == nullptr)
        return false;
    if (ReadVersion() && ResolveEntries())
        return true;
    // A missing version or entry closes the library and resets every field, so the next call
    // starts again.
    Unload();
    return false;
}

void SystemRomInterface::Unload()
{
    if (m_library != nullptr)
        Platform::current().libs.close(m_library);
    m_library = nullptr;
    m_majorVersion = INITIAL_MAJOR;
    m_minorVersion = INITIAL_MINOR;
    m_open = nullptr;
    m_close = nullptr;
    m_request4 = nullptr;
    m_request3 = nullptr;
}

// The version comes from the name the library's link points at.
bool SystemRomInterface::ReadVersion()
{
    Platform::FileStatus status;
    std::string target;
    Platform::FileSystem& files = Platform::current().fs;
    // Only a link is accepted, since the version is read from the name it points at.
    if (files.lstat(LIBRARY_PATH, status) != 0 || status.type != Platform::FileStatus::Symlink ||
        files.readLink(LIBRARY_PATH, target) != 0)
        return false;
    target = target.substr(0, LINK_TEXT_LIMIT);
    // For example, a link to "libqvkrmintrfc.so.4.2" gives 4 and 2. A name holding only the major
    // number leaves the minor at 0, and a name not matching the prefix converts nothing and fails.
    const int converted = std::sscanf(target.c_str(), VERSION_PATTERN, &m_majorVersion, &m_minorVersion);
    // EOF: the name ends before the first number and the versions stay as they were.
    return converted != 0;
}

bool SystemRomInterface::ResolveEntries()
{
    Platform::SharedLibraries& libraries = Platform::current().libs;
    void* request = libraries.symbol(m_library, "qvIoctlRequest");
    // A version left at the initial 3.0 also selects the four-argument form; only one of the two
    // request pointers is ever set.
    if (m_majorVersion > 2)
        m_request4 = reinterpret_cast<RequestEntry4>(request);
    else
        m_request3 = reinterpret_cast<RequestEntry3>(request);
    m_open = reinterpret_cast<OpenEntry>(libraries.symbol(m_library, "qvOpenRequest"));
    m_close = reinterpret_cast<CloseEntry>(libraries.symbol(m_library, "qvCloseRequest"));
    return request != nullptr && m_open != nullptr && m_close != nullptr;
}

int SystemRomInterface::Request(int handle, int command, RomRecordRequest* block)
{
    // The four-argument form gets the 520-byte block size, or 0 when there is no block.
    if (m_request4 != nullptr)
        return m_request4(handle, command, block, block != nullptr ? static_cast<int>(sizeof *block) : 0);
    if (m_request3 != nullptr)
        return m_request3(handle, command, block);
    return -1;
}

int SystemRomInterface::OpenDevice()
{
    // Both entries are required because every opened handle is closed through m_close.
    return m_open != nullptr && m_close != nullptr ? m_open(AGENT_DEVICE, AGENT_DEVICE_MODE) : -1;
}

bool SystemRomInterface::ReadRecord(const std::string& name, void* buffer, std::int32_t* length)
{
    const int handle = OpenDevice();
    if (handle == -1)
        return false;
    // Zero, negative or oversized requests ask for the whole 256 bytes.
    if (*length <= 0 || *length > RECORD_DATA)
        *length = RECORD_DATA;
    // Zero-filled so that data the library does not write stays 0 for the comparison.
    RomRecordRequest first = {};
    CopyName(first, name);
    first.dataLength = *length;
    if (Request(handle, READ_RECORD, &first) != 0) {
        m_close(handle);
        return false;
    }
    // When the library answers with another length, that length, clamped, is taken without a
    // second read.
    if (first.dataLength != *length) {
        *length = WithinRecord(first.dataLength);
    } else {
        RomRecordRequest second;
        std::memset(&second, 0xFF, sizeof second);
        CopyName(second, name);
        second.reserved = 0;
        second.dataLength = *length;
        // If the second request fails, the asked length stands.
        if (Request(handle, READ_RECORD, &second) == 0)
            *length = AgreeingLength(first, second);
    }
    // The data always comes from the zero-filled first block.
    std::memcpy(buffer, first.data, static_cast<std::size_t>(*length));
    m_close(handle);
    return true;
}

bool SystemRomInterface::WriteRecord(const std::string& name, const void* buffer, std::int32_t* length)
{
    RomRecordRequest block = {};
    const int handle = OpenDevice();
    if (handle == -1)
        return false;
    *length = WithinRecord(*length);
    // The caller's length was clamped to 0..256 and written back before this copy; the zeroed
    // block leaves the rest of data and name zero.
    std::memcpy(block.data, buffer, static_cast<std::size_t>(*length));
    CopyName(block, name);
    block.dataLength = *length;
    const int result = Request(handle, WRITE_RECORD, &block);
    m_close(handle);
    return result == 0;
}

bool SystemRomInterface::WriteRecordText(const std::string& name, const std::string& text, std::int32_t* length)
{
    std::uint8_t scratch[RECORD_DATA];
    std::int32_t probe = 1;
    // A 1-byte read comes first, so only a record the library can read gets written. scratch has
    // 256 bytes because the reply may be longer.
    if (!ReadRecord(name, scratch, &probe))
        return false;
    const std::string content = text.compare(0, 2, "0x") == 0 ? DecodeHexText(text) : text;
    // The caller's length may exceed the text: what lies beyond it goes as zeros.
    std::uint8_t staged[RECORD_DATA] = {};
    // Text beyond 256 bytes is cut.
    std::memcpy(staged, content.data(), std::min<std::size_t>(content.size(), RECORD_DATA));
    return WriteRecord(name, staged, length);
}

bool LoadRomInterfaceLibrary()
{
    // Repeated calls after a successful load return true at once.
    return SystemRomInterface::instance().Load();
}
