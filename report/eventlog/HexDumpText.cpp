#include "report/eventlog/HexDumpText.h"

#include "common/NumberParsing.h"

namespace YLMSDL_PRIVATE {

namespace {

const std::size_t GroupWidth = 3;

char digitPairValue(char high, char low)
{
    // A NUL would end the text that the strict reader sees and let one digit pass.
    if (high == '\0' || low == '\0')
        return 0;
    unsigned int value = 0;
    if (HexToUInt32(std::string{high, low}, value) != 0)
        return 0;
    return static_cast<char>(value);
}

}  // namespace

void appendHexDumpBytes(const std::string& text, std::size_t from, std::string& image, std::size_t& fill)
{
    for (std::size_t at = from; at + 2 <= text.size() && fill < image.size(); at += GroupWidth)
        image[fill++] = digitPairValue(text[at], text[at + 1]);
}

}  // namespace YLMSDL_PRIVATE
