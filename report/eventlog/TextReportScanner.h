#pragma once

#include <string>

#include "common/SharedArray.h"
#include "report/eventlog/ReportScanner.h"

namespace YLMSDL_PRIVATE {

// Reads the plain-text rendering of a report. Lines end in "\r\n" or "\n"; a pair
// line holds its name in the first 40 columns and its value from column 40 on.
// One line can be held back and is then the first line of the next read.
class TextReportScanner : public ReportScanner {
public:
    // Shares the text, of which the first `length` bytes are read (at most as many as
    // the array holds).
    TextReportScanner(const Common::shared_array<unsigned char>& text, unsigned length);
    ~TextReportScanner() override;

    // The name is the heading's text before its last ": Identify Controller".
    bool findNextSection(std::string& name) override;
    // An area heading holds ": RIS Data Area" or ": Veltra Configuration Metadata".
    bool findNextArea() override;
    // "Device Number" takes the device names of the table under it, comma-joined;
    // "RIS Hex Dump" takes the area image its lines spell.
    bool nextPair(std::string& name, std::string& value) override;
    bool nextAreaPair(std::string& name, std::string& value) override;

    // The next physical line, without its line end.
    bool readRawLine(std::string& line);
    // The held-back line, else the next non-empty line.
    bool readLine(std::string& line);

private:
    void takePair(const std::string& line, std::string& name, std::string& value);
    void readDeviceTable(std::string& value);
    void readHexDump(const std::string& firstLine, std::string& value);

    Common::shared_array<unsigned char> m_text;
    unsigned m_length;
    unsigned m_position;
    std::string m_pendingLine;
};

}  // namespace YLMSDL_PRIVATE
