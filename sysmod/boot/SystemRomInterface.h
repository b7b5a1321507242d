#pragma once

#include <cstdint>
#include <string>

// The system ROM's named records, reached through the server management agent's request
// library when it is installed. The library is loaded on first use and stays loaded until the
// process ends; each record request opens the agent's device, makes one or two requests and
// closes it again.

// The block exchanged with the library.
struct RomRecordRequest {
    char name[256];       // zero-terminated
    std::uint32_t reserved;
    std::int32_t dataLength; // at most 256; the library may change it in a reply
    std::uint8_t data[256];
};
static_assert(sizeof(RomRecordRequest) == 520, "the library's block is 520 bytes");

class SystemRomInterface {
public:
    enum Command { READ_RECORD = 1, WRITE_RECORD = 2 };
    static constexpr int RECORD_DATA_LENGTH = 256;

    typedef int (*OpenEntry)(const char* path, int mode);
    typedef void (*CloseEntry)(int handle);
    typedef int (*RequestEntry4)(int handle, int command, void* block, int blockSize);
    typedef int (*RequestEntry3)(int handle, int command, void* block);

    SystemRomInterface();
    ~SystemRomInterface();
    SystemRomInterface(const SystemRomInterface&) = delete;
    SystemRomInterface& operator=(const SystemRomInterface&) = delete;

    // The process-wide object.
    static SystemRomInterface& instance();

    // True when the library is loaded and every entry it must offer was found.
    bool Load();
    // Closes the library and forgets what was learnt from it, so the next use loads afresh.
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }
    int MajorVersion() const { return m_majorVersion; }
    int MinorVersion() const { return m_minorVersion; }

    int Request(int handle, int command, RomRecordRequest* block);
    // buffer must hold 256 bytes whatever *length asks: the library may report a longer record.
    bool ReadRecord(const std::string& name, void* buffer, std::int32_t* length);
    bool WriteRecord(const std::string& name, const void* buffer, std::int32_t* length);
    // A text beginning "0x" is written as the characters its digit pairs encode.
    bool WriteRecordText(const std::string& name, const std::string& text, std::int32_t* length);

private:
    bool ReadVersion();
    bool ResolveEntries();
    int OpenDevice();

    void* m_library;
    int m_majorVersion;
    int m_minorVersion;
    OpenEntry m_open;
    CloseEntry m_close;
    RequestEntry4 m_request4;
    RequestEntry3 m_request3;
};

bool LoadRomInterfaceLibrary();
