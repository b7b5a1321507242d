/*
 * Serves named records of up to 256 bytes from one process-wide state, through the open, close and
 * request entries the program loads. A request block names a record; a read copies the record's
 * bytes into the block and a write stores the block's data under that name. The control entries
 * reset that state, seed records, force the reported length, make opens fail and read back what
 * the entries saw. qvFakeAgentReset should come first in a test, since the state otherwise carries
 * over from earlier calls.
 */
#include "FakeAgentLibrary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// The request block: name@0 (256), reserved@256, data length@260, data@264 (256).
const int NAME_SIZE = 256;
const int LENGTH_OFFSET = 260;
const int DATA_OFFSET = 264;
const int DATA_SIZE = 256;
// The only handle ever returned; every open returns it, and requests on any other handle fail.
const int HANDLE = 7;
const char* const DEVICE = "/dev/tvxhealth/crom";

// With reportLength, a read writes the record's true size back into the block's length field.
struct Record {
    std::string data;
    bool reportLength = false;
};

// A reset puts back these initial values; lastBlockSize stays -1 until a request is made.
struct State {
    std::map<std::string, Record> records;
    std::map<std::string, std::string> written;
    bool forced = false;
    int forcedLength = 0;
    bool failOpen = false;
    int openHandles = 0;
    int requests = 0;
    int lastBlockSize = -1;
};

State& state()
{
    static State s;
    return s;
}

// The name ends at the first zero byte, or after 256 bytes when there is none.
std::string BlockName(const unsigned char* block)
{
    const unsigned char* end = std::find(block, block + NAME_SIZE, 0);
    return std::string(reinterpret_cast<const char*>(block), static_cast<std::size_t>(end - block));
}

int Length(const unsigned char* block)
{
    int length;
    std::memcpy(&length, block + LENGTH_OFFSET, sizeof length);
    return length;
}

void SetLength(unsigned char* block, int length)
{
    std::memcpy(block + LENGTH_OFFSET, &length, sizeof length);
}

// An unknown name answers 1 and leaves the block untouched.
int Read(unsigned char* block)
{
    const auto found = state().records.find(BlockName(block));
    if (found == state().records.end())
        return 1;
    const Record& record = found->second;
    // The requested length is clamped to 0..256, and no more than the record holds is copied: a
    // 10-byte record asked for 300 copies 10 bytes. The rest of the data area keeps whatever the
    // caller put there.
    const int asked = std::max(0, std::min(Length(block), DATA_SIZE));
    const std::size_t copied = std::min<std::size_t>(record.data.size(), static_cast<std::size_t>(asked));
    std::memcpy(block + DATA_OFFSET, record.data.data(), copied);
    // A forced length wins over reportLength; with neither, the length field keeps the caller's
    // value.
    if (state().forced)
        SetLength(block, state().forcedLength);
    else if (record.reportLength)
        SetLength(block, static_cast<int>(record.data.size()));
    return 0;
}

int Write(const unsigned char* block)
{
    // Clamped the same way as a read, so a stored record is at most 256 bytes and replaces any
    // earlier write under that name.
    const int length = std::max(0, std::min(Length(block), DATA_SIZE));
    state().written[BlockName(block)] = std::string(reinterpret_cast<const char*>(block + DATA_OFFSET),
                                                    static_cast<std::size_t>(length));
    return 0;
}

int Serve(int handle, int command, void* block)
{
    // Counted before the handle check, so the count includes refused requests.
    ++state().requests;
    if (handle != HANDLE || block == nullptr)
        return -1;
    unsigned char* bytes = static_cast<unsigned char*>(block);
    if (command == 1)
        return Read(bytes);
    if (command == 2)
        return Write(bytes);
    return -1;
}

} // namespace

extern "C" {

// Any other path, any mode other than 2, or failOpen set, answers -1 and opens nothing.
int qvOpenRequest(const char* path, int mode)
{
    if (state().failOpen || path == nullptr || std::strcmp(path, DEVICE) != 0 || mode != 2)
        return -1;
    ++state().openHandles;
    return HANDLE;
}

#ifndef QV_FAKE_AGENT_WITHOUT_CLOSE
void qvCloseRequest(int handle)
{
    if (handle == HANDLE)
        --state().openHandles;
}
#endif

#ifdef QV_FAKE_AGENT_THREE_ARGUMENTS
int qvIoctlRequest(int handle, int command, void* block)
{
    // Set to -1 in this form, so a test can tell which form it was built as.
    state().lastBlockSize = -1;
    return Serve(handle, command, block);
}
#else
int qvIoctlRequest(int handle, int command, void* block, int blockSize)
{
    state().lastBlockSize = blockSize;
    return Serve(handle, command, block);
}
#endif

void qvFakeAgentReset()
{
    state() = State();
}

void qvFakeAgentSetRecord(const char* name, const unsigned char* data, int length, int reportLength)
{
    Record record;
    record.data.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(std::max(0, std::min(length, DATA_SIZE))));
    record.reportLength = reportLength != 0;
    state().records[name] = record;
}

void qvFakeAgentForceReportedLength(int enabled, int length)
{
    state().forced = enabled != 0;
    state().forcedLength = length;
}

int qvFakeAgentWrittenRecord(const char* name, unsigned char* data)
{
    const auto found = state().written.find(name);
    if (found == state().written.end())
        return -1;
    // Copies the whole stored record, so data needs room for up to 256 bytes.
    std::memcpy(data, found->second.data(), found->second.size());
    return static_cast<int>(found->second.size());
}

void qvFakeAgentFailOpen(int fail)
{
    state().failOpen = fail != 0;
}

int qvFakeAgentOpenHandles()
{
    return state().openHandles;
}

int qvFakeAgentRequestCount()
{
    return state().requests;
}

int qvFakeAgentLastBlockSize()
{
    return state().lastBlockSize;
}
}
