/*
 * Declares the stdin-backed stream; the using declarations keep the base's static readChar and
 * readLine visible beside the overrides.
 */
#pragma once

#include "common/InputStream.h"

namespace Common {

// Standard input; always open.
class InputStreamFromConsole : public InputStream {
public:
    bool isOpen() override;
    bool isEnd() override;
    void readChar(std::string& text) override;
    void readLine(std::string& text) override;
    void readAll(std::string& text) override;
    using InputStream::readChar;
    using InputStream::readLine;
};

} // namespace Common
