#pragma once

#include <string>

// The one console line that progress rewrites, and the pace of the polling.
namespace QVORDIAGCLI_PRIVATE {

// The length of the longest line printProgressLine has printed.
extern int __pt_maxLen;
// A progress line is showing, with no line end after it yet.
extern bool progressLineShowing;

// Prints "\r" and the text, padded with blanks to the longest line printed before, so it
// overwrites the last one; no line end. An empty text prints nothing.
void printProgressLine(const std::string& text);

// Ends the progress line when one is showing, so that what is printed next starts a line of
// its own; otherwise prints nothing.
void endProgressLine();

// An error message on a line of its own: after a progress line, a line end comes first.
void printErrorLine(const std::string& text);

// Suspends the calling thread, through the program's clock.
void sleepMilliseconds(const int& milliseconds);

// Does nothing: passing it makes a report start in the library's worker thread.
void progressCallback(void* userData);

} // namespace QVORDIAGCLI_PRIVATE
