/*
 * Keeps one rewritable console progress line: printProgressLine pads its text to the longest text
 * so far and marks a line as showing, and endProgressLine or printErrorLine closes it with a line
 * end before other output.
 */
#include "cli/ProgressLine.h"

#include <iostream>

#include "common/Timer.h"

namespace QVORDIAGCLI_PRIVATE {

int __pt_maxLen = 0;
bool progressLineShowing = false;

void printProgressLine(const std::string& text)
{
    if (text.empty())
        return;
    std::string line = text;
    const std::string::size_type longest = static_cast<unsigned>(__pt_maxLen);
    // After a 20-character line, "Done" gets 16 blanks so no old characters remain; a longer text
    // raises the width.
    if (line.size() < longest)
        line.append(longest - line.size(), ' ');
    else
        __pt_maxLen = static_cast<int>(line.size());
    std::cout << '\r' << line << std::flush;
    progressLineShowing = true;
}

void endProgressLine()
{
    if (progressLineShowing)
        std::cout << '\n';
    progressLineShowing = false;
}

void printErrorLine(const std::string& text)
{
    endProgressLine();
    std::cout << text << std::endl;
}

void sleepMilliseconds(const int& milliseconds)
{
    if (milliseconds > 0)
        SleepMilliseconds(static_cast<unsigned>(milliseconds));
}

void progressCallback(void*)
{
}

} // namespace QVORDIAGCLI_PRIVATE
