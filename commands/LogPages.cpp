/*
 * Turns the page codes of a supported-pages reply into bits of a page-code bitmap.
 */
#include "commands/LogPages.h"

void markSupportedPages(const std::uint8_t* reply, std::uint32_t held, std::uint8_t* bitmap,
                        std::uint32_t bitmapLength)
{
    if (reply == nullptr || bitmap == nullptr || held < 4)
        return;
    std::uint32_t count = reply[3];
    for (std::uint32_t i = 0; i < count && 4 + i < held; ++i) {
        std::uint8_t code = reply[4 + i];
        // Example: code 0x2F is 47, so it sets bit 47 mod 8 = 7 of byte 47 / 8 = 5.
        if (code / 8u < bitmapLength)
            bitmap[code / 8] |= static_cast<std::uint8_t>(1u << (code % 8));
    }
}
