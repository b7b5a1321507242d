#pragma once

// Temporary files that SIGINT and SIGTERM remove before the process ends, so that an
// interrupted run leaves none behind. The handler does only what a signal handler may: it
// unlinks the listed paths, puts back the disposition it found and raises the signal again,
// so the process still ends (or the earlier handler runs) as it would have. A signal that was
// ignored when the first file was listed stays ignored.
namespace Common {

// Lists the path for removal and returns its slot, or -1 when the path is too long or every
// slot is taken (the file is then not removed on a signal, and nothing else changes).
int listTemporaryFile(const char* path);

// Takes the slot off the list; the file itself is left alone. -1 is ignored.
void unlistTemporaryFile(int slot);

} // namespace Common
