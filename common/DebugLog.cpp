/*
 * Implements the process-wide debug log: a list of (mask, stream) sinks guarded by DebugLogMutex,
 * and entry points that format text and hand it to DebugLogWrite. DebugLogWrite builds one local
 * timestamp per entry and writes the same bytes to every matching sink. Every entry point first
 * checks inactive(), so suppression, program exit or an empty sink list cost only that test. A hex
 * dump is a sequence of such entries, one per row.
 */
#include "common/DebugLog.h"

#include "common/Clock.h"
#include "common/List.h"
#include "common/Pair.h"
#include "common/ScopedMutexLock.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

Common::Synchronization::ProcessMutex DebugLogMutex;

namespace {

typedef Common::pair<int, Common::shared_ptr<Common::OutputStream>> Sink;
typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> Lock;

const size_t kEntrySize = 2048;
const size_t kStampSize = 90;
const int kBytesPerRow = 16;
// The width of a row's hex part: the 6-character offset field " 000  " plus 16 three-character
// byte fields, 6 + 48 = 54.
const size_t kRowCut = 54;

// Trivially destructible, so it stays readable after the sink list is gone at exit.
bool g_exited = false;
bool g_suppressed = false;

// Its destructor sets g_exited, so calls made from other static destructors after the list is gone
// return before touching it.
struct SinkList {
    ~SinkList() { g_exited = true; }
    Common::list<Sink> sinks;
};

SinkList g_log;

// Read without the lock; a true result skips formatting and locking altogether.
bool inactive()
{
    return g_suppressed || g_exited || g_log.sinks.empty();
}

void vprintEntry(int mask, const char* format, va_list arguments)
{
    char entry[kEntrySize] = {};
    // A null format logs an empty entry; longer output is cut to fit the buffer.
    vsnprintf(entry, sizeof(entry), format ? format : "", arguments);
    DebugLogWrite(mask, entry, true, true);
}

} // namespace

void DebugLogAddSink(int mask, const Common::shared_ptr<Common::OutputStream>& sink)
{
    // After exit the list has been destroyed, so adding must not touch it.
    if (g_exited)
        return;
    Lock lock(&DebugLogMutex);
    g_log.sinks.push_back(Sink(mask, sink));
}

void DebugLogRemoveAllSinks()
{
    if (g_exited)
        return;
    Lock lock(&DebugLogMutex);
    g_log.sinks.clear();
}

void DebugLogSuppress()
{
    g_suppressed = true;
}

void DebugLogUnsuppress()
{
    g_suppressed = false;
}

bool DebugLogIsActive()
{
    return !inactive();
}

void DebugLogWrite(int mask, const char* text, bool timestamp, bool newline)
{
    if (inactive())
        return;
    Lock lock(&DebugLogMutex);
    char stamp[kStampSize] = {};
    // One stamp per entry, taken under the lock, so every sink gets the same time text.
    if (timestamp) {
        const time_t now = Common::Clock::current().now();
        tm local = {};
        localtime_r(&now, &local);
        strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
    }
    const char* body = text ? text : "";
    for (const Sink& sink : g_log.sinks) {
        // A sink of mask LOG_SCSI|LOG_CSMI gets LOG_SCSI entries but not LOG_FLASH ones; a sink
        // with a null stream is skipped.
        if ((sink.first & mask) == 0 || sink.second.get() == nullptr)
            continue;
        Common::OutputStream& stream = *sink.second;
        if (timestamp) {
            stream.write("[", 1);
            stream.write(stamp, static_cast<unsigned>(strlen(stamp)));
            stream.write("] ", 2);
        }
        stream.write(body, static_cast<unsigned>(strlen(body)));
        if (newline)
            stream.write("\n", 1);
    }
}

void DebugLogPrintf(const char* format, ...)
{
    // Tested before formatting, so a disabled log never runs vsnprintf; DebugLogWrite tests again.
    if (inactive())
        return;
    va_list arguments;
    va_start(arguments, format);
    vprintEntry(LOG_GENERAL, format, arguments);
    va_end(arguments);
}

void DebugLogPrintf(int mask, const char* format, ...)
{
    if (inactive())
        return;
    va_list arguments;
    va_start(arguments, format);
    vprintEntry(mask, format, arguments);
    va_end(arguments);
}

void DebugLogHexDump(int mask, const unsigned char* bytes, int length)
{
    if (inactive())
        return;
    DebugLogWrite(mask, "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF", true,
                  true);
    DebugLogWrite(mask, ("      " + std::string(64, '-')).c_str(), true, true);
    // The header and the rule are logged even for null or empty data.
    if (bytes == nullptr || length < 1)
        return;
    std::string hex;
    std::string characters;
    char field[16];
    for (int i = 0; i < length; ++i) {
        if (i % kBytesPerRow == 0) {
            // Each row starts with its byte offset in three hex digits, for example " 010  " for
            // the second row.
            snprintf(field, sizeof(field), " %03X  ", static_cast<unsigned>(i));
            hex += field;
        }
        snprintf(field, sizeof(field), "%02X ", bytes[i]);
        hex += field;
        characters += isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
        if ((i + 1) % kBytesPerRow == 0 || i + 1 == length) {
            // Padding and then cutting at 54 aligns the character column on a short row: 4 bytes
            // give 6 + 12 = 18 characters, padded to 66 and cut back to 54.
            hex.append(48, ' ');
            DebugLogWrite(mask, (hex.substr(0, kRowCut) + characters).c_str(), true, true);
            hex.clear();
            characters.clear();
        }
    }
}
