#include "commands/SRecordText.h"

#include "common/NumberParsing.h"

#include <cctype>
#include <string>

namespace {

const std::uint32_t RECORD_PREFIX = 4; // "S", type, two count digits

bool isLineEnd(std::uint8_t c)
{
    return c == '\r' || c == '\n';
}

// Blank filler that may close an image file: line ends, blanks and zero bytes.
bool onlyFiller(const std::uint8_t* text, std::uint32_t length)
{
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint8_t c = text[i];
        if (!isLineEnd(c) && c != ' ' && c != '\t' && c != 0)
            return false;
    }
    return true;
}

// Characters of the record at the text's start, its line end included; 0 when it is no whole
// record within the text.
std::uint32_t recordLength(const std::uint8_t* text, std::uint32_t available)
{
    if (available < RECORD_PREFIX || text[0] != 'S' || !std::isxdigit(text[2]) || !std::isxdigit(text[3]))
        return 0;
    std::uint32_t count = HexToByte(std::string(reinterpret_cast<const char*>(text + 2), 2));
    std::uint32_t length = RECORD_PREFIX + 2 * count;
    if (length > available)
        return 0;
    return length + leadingLineEnd(text + length, available - length);
}

} // namespace

std::uint32_t leadingLineEnd(const std::uint8_t* text, std::uint32_t length)
{
    std::uint32_t skipped = 0;
    while (skipped < 2 && skipped < length && isLineEnd(text[skipped]))
        ++skipped;
    return skipped;
}

SRecordBatch nextSRecordBatch(const std::uint8_t* text, std::uint32_t remaining, std::uint32_t target)
{
    SRecordBatch batch = {0, false, false};
    while (batch.length < remaining && batch.length < target) {
        const std::uint8_t* record = text + batch.length;
        std::uint32_t available = remaining - batch.length;
        std::uint32_t length = recordLength(record, available);
        if (length == 0) {
            batch.finished = true;
            batch.malformed = !onlyFiller(record, available);
            return batch;
        }
        batch.length += length;
    }
    batch.finished = batch.length == remaining;
    return batch;
}
