/*
 * Reads standard input through the stdio helpers. The end is stdin's end-of-file flag, which C
 * sets only after a read has failed, and lines come from readLineByChars.
 */
#include "common/InputStreamFromConsole.h"

#include <cstdio>

#include "common/StdioInput.h"

namespace Common {

bool InputStreamFromConsole::isOpen()
{
    return true;
}

bool InputStreamFromConsole::isEnd()
{
    return std::feof(stdin) != 0;
}

void InputStreamFromConsole::readChar(std::string& text)
{
    ReadByteFrom(stdin, text);
}

void InputStreamFromConsole::readLine(std::string& text)
{
    readLineByChars(text);
}

void InputStreamFromConsole::readAll(std::string& text)
{
    if (!isEnd())
        ReadRestOf(stdin, text);
}

} // namespace Common
