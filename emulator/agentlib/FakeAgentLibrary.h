#pragma once

// A stand-in for the server management agent's request library: it keeps named ROM records in
// memory and serves them to the three entries the program loads. The control entries below let a
// test set records up, read what was written and see how the entries were called. Built in three
// forms: the request entry with the block size argument (library versions 3 and up), without it
// (versions 2 and below), and one that lacks the close entry.
extern "C" {

// The program's entries.
int qvOpenRequest(const char* path, int mode);
void qvCloseRequest(int handle);
#ifdef QV_FAKE_AGENT_THREE_ARGUMENTS
int qvIoctlRequest(int handle, int command, void* block);
#else
int qvIoctlRequest(int handle, int command, void* block, int blockSize);
#endif

// The control entries.
void qvFakeAgentReset();
// A record of up to 256 bytes. With reportLength the library writes the record's length back
// into the request; without it only the record's bytes change.
void qvFakeAgentSetRecord(const char* name, const unsigned char* data, int length, int reportLength);
// With enabled, the data length the library reports whatever the record holds.
void qvFakeAgentForceReportedLength(int enabled, int length);
// The bytes last written to a record; the length, or -1 when none was written.
int qvFakeAgentWrittenRecord(const char* name, unsigned char* data);
void qvFakeAgentFailOpen(int fail);
int qvFakeAgentOpenHandles();
int qvFakeAgentRequestCount();
// The size argument of the last request, -1 in the form without it.
int qvFakeAgentLastBlockSize();
}
