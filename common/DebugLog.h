#pragma once

#include "common/OutputStream.h"
#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"

// The process-wide debug log: sinks are output streams with a category mask, and an
// entry reaches every sink whose mask shares a bit with the entry's, as one line
// "[YYYY-MM-DD hh:mm:ss] text". With no sink attached every entry point returns at once.

const int LOG_GENERAL = 0x1;
const int LOG_FLASH = 0x2;
const int LOG_REENUMERATE = 0x4;
const int LOG_DISCOVERY = 0x8;
const int LOG_BMIC = 0x10;
const int LOG_SCSI = 0x20;
const int LOG_CSMI = 0x40;
const int LOG_PAYLOAD = 0x2000;

// Guards the sink list and every write to the sinks; not recursive, so a sink must
// never write to the debug log itself.
extern Common::Synchronization::ProcessMutex DebugLogMutex;

// Sinks are added before the threads that log start: the early tests read without the lock.
void DebugLogAddSink(int mask, const Common::shared_ptr<Common::OutputStream>& sink);
void DebugLogRemoveAllSinks();
void DebugLogSuppress();
void DebugLogUnsuppress();
bool DebugLogIsActive();

void DebugLogWrite(int mask, const char* text, bool timestamp, bool newline);
// An entry of mask LOG_GENERAL; a formatted entry is cut at 2047 characters.
void DebugLogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLogPrintf(int mask, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A table of the bytes under a header of column numbers, 16 bytes to the line.
void DebugLogHexDump(int mask, const unsigned char* bytes, int length);
