/*
 * Walks a plain-text report as a cursor over a shared byte array. readRawLine splits physical
 * lines, and readLine skips empty ones after first returning any held-back line; the section, area
 * and pair readers are all built on readLine. A reader that meets a line belonging to the next
 * heading or pair stores it in m_pendingLine, so the next call of whichever reader starts with it.
 * Pair lines split at TextValueColumn. A "Device Number" or "RIS Hex Dump" pair reads on over its
 * continuation lines and extends or replaces its value.
 */
#include "report/eventlog/TextReportScanner.h"

#include <cstring>

#include "common/StringUtils.h"
#include "report/TextLayout.h"
#include "report/eventlog/HexDumpText.h"
#include "report/eventlog/RISImageLayout.h"

namespace YLMSDL_PRIVATE {

namespace {

// Sections are found with rfind, so a section name may itself contain this text; the key also ends
// an area read and an area-pair read.
const char* const ControllerKey = ": Identify Controller";
const char* const AreaKeys[] = {": RIS Data Area", ": Veltra Configuration Metadata"};
const char* const DeviceNumberName = "Device Number";
const char* const HexDumpName = "RIS Hex Dump";
const char* const DeviceHeading = "Device";
const char* const StatusHeading = "Status";
// The device table's "Position" column and its blank put the device names here.
const std::size_t DeviceNameColumn = 49;

bool contains(const std::string& line, const char* key) { return line.find(key) != std::string::npos; }

// Each key may appear anywhere in the line, so the text before it can be anything.
bool isAreaHeading(const std::string& line)
{
    for (const char* key : AreaKeys) {
        if (contains(line, key))
            return true;
    }
    return false;
}

// The first 40 columns (the whole line when shorter) hold only blanks.
bool hasEmptyNameField(const std::string& line) { return Trim(line.substr(0, TextValueColumn)).empty(); }

// Needs "Device" exactly at column 49 and "Status" anywhere in the line. The size check (more than
// 50 characters) keeps compare's start inside the line.
bool isDeviceTableHeader(const std::string& line)
{
    return line.size() > DeviceNameColumn + 1 && line.compare(DeviceNameColumn, 6, DeviceHeading) == 0 &&
           contains(line, StatusHeading);
}

// The row's text from the device column up to the status column, or to the row's
// end when it ends first or the status column lies before the device column.
std::string deviceNameOfRow(const std::string& row, std::size_t statusColumn)
{
    // A row of 49 characters or fewer has no name field, so it adds an empty entry to the list.
    if (row.size() <= DeviceNameColumn)
        return std::string();
    std::size_t end = row.size();
    // Example: with the status column at 70 and a 90-character row, the name is taken from columns
    // 49 to 69. A status column at or before 49 leaves the row's end as the limit.
    if (statusColumn > DeviceNameColumn && statusColumn < end)
        end = statusColumn;
    return Trim(row.substr(DeviceNameColumn, end - DeviceNameColumn));
}

}  // namespace

// Clamping the length to the array keeps readRawLine inside the shared buffer.
TextReportScanner::TextReportScanner(const Common::shared_array<unsigned char>& text, unsigned length)
    : m_text(text), m_length(length), m_position(0), m_pendingLine()
{
    if (m_length > m_text.length())
        m_length = static_cast<unsigned>(m_text.length());
}

TextReportScanner::~TextReportScanner() {}

// Lines are cut at '\n' using memchr over the unread bytes only. A '\r' just before the '\n' is
// dropped, but the position always moves past the '\n' itself.
bool TextReportScanner::readRawLine(std::string& line)
{
    line.clear();
    if (m_position >= m_length)
        return false;
    const char* start = reinterpret_cast<const char*>(m_text.get()) + m_position;
    const unsigned remaining = m_length - m_position;
    const void* found = std::memchr(start, '\n', remaining);
    if (found == nullptr) {
        // The last line without a line end is taken as it stands.
        line.assign(start, remaining);
        m_position = m_length;
        return true;
    }
    unsigned lineLength = static_cast<unsigned>(static_cast<const char*>(found) - start);
    m_position += lineLength + 1;
    if (lineLength > 0 && start[lineLength - 1] == '\r')
        --lineLength;
    line.assign(start, lineLength);
    return true;
}

// The held-back line is handed out first, whichever reader asks. Blank lines, including those that
// were only "\r", are never returned.
bool TextReportScanner::readLine(std::string& line)
{
    line.clear();
    if (!m_pendingLine.empty()) {
        line.swap(m_pendingLine);
        return true;
    }
    while (readRawLine(line)) {
        if (!line.empty())
            return true;
    }
    return false;
}

// Skips every line until one holds ": Identify Controller"; the name is the trimmed text before
// its last occurrence. For example, "Ctrl X: Identify Controller" gives "Ctrl X".
bool TextReportScanner::findNextSection(std::string& name)
{
    std::string line;
    while (readLine(line)) {
        const std::size_t at = line.rfind(ControllerKey);
        if (at != std::string::npos) {
            name = Trim(line.substr(0, at));
            return true;
        }
    }
    return false;
}

// A controller heading is held back, not consumed, so findNextSection finds it next; the lines
// before it are skipped.
bool TextReportScanner::findNextArea()
{
    std::string line;
    while (readLine(line)) {
        if (isAreaHeading(line))
            return true;
        if (contains(line, ControllerKey)) {
            m_pendingLine = line;
            return false;
        }
    }
    return false;
}

// Reads exactly one non-empty line. A line of TextValueColumn characters or fewer ends the pairs
// and is consumed, not held back.
bool TextReportScanner::nextPair(std::string& name, std::string& value)
{
    std::string line;
    if (!readLine(line) || line.size() <= TextValueColumn)
        return false;
    takePair(line, name, value);
    return true;
}

// Unlike nextPair, this skips short lines and holds back the next area or controller heading, so
// the areas of one section can be read in turn.
bool TextReportScanner::nextAreaPair(std::string& name, std::string& value)
{
    std::string line;
    while (readLine(line)) {
        if (isAreaHeading(line) || contains(line, ControllerKey)) {
            m_pendingLine = line;
            return false;
        }
        if (line.size() > TextValueColumn) {
            takePair(line, name, value);
            return true;
        }
    }
    return false;
}

// The name is the first TextValueColumn characters and the value is the rest, both trimmed. The
// two special names then read further lines, which moves the cursor.
void TextReportScanner::takePair(const std::string& line, std::string& name, std::string& value)
{
    name = Trim(line.substr(0, TextValueColumn));
    value = Trim(line.substr(TextValueColumn));
    if (name == DeviceNumberName)
        readDeviceTable(value);
    else if (name == HexDumpName)
        readHexDump(line, value);
}

void TextReportScanner::readDeviceTable(std::string& value)
{
    std::string line;
    // A long list of numbers runs on over lines of its own before the table (a controller with
    // many drives): they belong to the value, and the table is looked for after them.
    while (readLine(line) && !isDeviceTableHeader(line) && line.size() > TextValueColumn && hasEmptyNameField(line))
        value += " " + Trim(line.substr(TextValueColumn));
    // readLine found no more text, so the value keeps the numbers gathered so far.
    if (line.empty())
        return;
    // Any other line ends the pair and is held back for the next read.
    if (!isDeviceTableHeader(line)) {
        m_pendingLine = line;
        return;
    }
    // Once a table follows, the numbers are dropped and the value becomes the comma-joined names
    // of its rows.
    value.clear();
    const std::size_t statusColumn = line.find(StatusHeading);
    if (!readLine(line))  // the rule under the header
        return;
    // Rows end at the first line with text in its name field, which is held back; reaching the end
    // of the text ends the loop with no line held.
    while (readLine(line)) {
        if (!hasEmptyNameField(line)) {
            m_pendingLine = line;
            return;
        }
        if (!value.empty())
            value += ",";
        value += deviceNameOfRow(line, statusColumn);
    }
}

// Decodes the first line's value field, and that of each following line whose name field is blank,
// into a buffer of RISImageSize zero bytes. fill tracks the write point across the
// appendHexDumpBytes calls.
void TextReportScanner::readHexDump(const std::string& firstLine, std::string& value)
{
    std::string image(RISImageSize, '\0');
    std::size_t fill = 0;
    appendHexDumpBytes(firstLine, TextValueColumn, image, fill);
    std::string line;
    while (readLine(line)) {
        // A short line, or one with a name, starts the next pair and is held back.
        if (line.size() <= TextValueColumn || !hasEmptyNameField(line)) {
            m_pendingLine = line;
            break;
        }
        appendHexDumpBytes(line, TextValueColumn, image, fill);
    }
    // The value is swapped in from the image buffer, which began as RISImageSize zero bytes.
    value.swap(image);
}

}  // namespace YLMSDL_PRIVATE
