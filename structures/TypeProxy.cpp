/*
 * Implements the hex element conversions used by NumberArrayTypeProxy, together with the text and
 * reserved-byte proxies.
 */
#include "structures/TypeProxy.h"

#include <algorithm>
#include <cstring>

#include "common/HexText.h"
#include "common/NumberParsing.h"

namespace TypeProxyText {

void appendHexElement(const unsigned char* element, std::size_t width, std::string& text)
{
    const std::size_t start = text.size();
    // The text is grown once: two prefix characters plus two digits per byte, so a width of 4 adds
    // 10 characters.
    text.resize(start + 2 + 2 * width);
    char* out = &text[start];
    out[0] = '0';
    out[1] = 'x';
    // Bytes are read from the highest one down, so {0x34, 0x12} at width 2 gives "0x1234".
    for (std::size_t i = 0; i < width; ++i)
        Common::putHexByte(out + 2 + 2 * i, element[width - 1 - i]);
}

void parseHexElement(const std::string& token, unsigned char* element, std::size_t width)
{
    // Zeroing first leaves high bytes zero for short tokens; an empty token or "0x" alone gives 0.
    std::memset(element, 0, width);
    std::string::size_type first = 0;
    if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))
        first = 2;
    for (std::string::size_type i = first; i < token.size(); ++i) {
        // One invalid character zeroes the whole element, not just that digit.
        if (Common::hexDigitValue(token[i]) < 0) {
            std::memset(element, 0, width);
            return;
        }
    }
    // The last digit is the least significant; digits beyond the element's width are dropped.
    std::size_t nibble = 0;
    for (std::string::size_type i = token.size(); i > first && nibble < 2 * width; --i, ++nibble) {
        const int value = Common::hexDigitValue(token[i - 1]);
        // Example: "0x1A3" at width 1 puts '3' in the low nibble and 'A' in the high nibble,
        // giving 0xA3; the '1' is dropped.
        element[nibble / 2] |= static_cast<unsigned char>(nibble % 2 == 0 ? value : value << 4);
    }
}

} // namespace TypeProxyText

void StringTypeProxy::toString(const void* data, const unsigned int* size, std::string& text) const
{
    if (data == nullptr || size == nullptr)
        text.clear();
    else
        text.assign(static_cast<const char*>(data), *size);
}

void StringTypeProxy::fromString(void* data, const unsigned int* size, const std::string& text) const
{
    if (data == nullptr || size == nullptr)
        return;
    // strlen stops at the text's first zero character. With a size of 8, "ABC" writes ABC and 5
    // zero bytes; a 10-character text writes its first 8 characters and no terminator.
    const std::size_t copied = std::min<std::size_t>(std::strlen(text.c_str()), *size);
    std::memcpy(data, text.c_str(), copied);
    std::memset(static_cast<char*>(data) + copied, 0, *size - copied);
}

void NullTypeProxy::toString(const void*, const unsigned int*, std::string& text) const
{
    text.clear();
}

void NullTypeProxy::fromString(void* data, const unsigned int* size, const std::string&) const
{
    // The text is ignored.
    if (data != nullptr && size != nullptr)
        std::memset(data, 0, *size);
}
