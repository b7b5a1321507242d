#pragma once

#include <string>

// The one console line that progress rewrites, and the pace of the polling.
namespace QVORDIAGCLI_PRIVATE {

// The length of the longest line printProgressLine has printed.
extern int __pt_maxLen;

// Prints "\r" and the text, padded with blanks to the longest line printed before, so it
// overwrites the last one; no line end. An empty text prints nothing.
void printProgressLine(const std::string& text);

// Suspends the calling thread, through the program's clock.
void sleepMilliseconds(const int& milliseconds);

// Does nothing: passing it makes a report start in the library's worker thread.
void progressCallback(void* userData);

} // namespace QVORDIAGCLI_PRIVATE
