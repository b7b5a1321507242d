#pragma once

#include <cstdint>

// The page list of a supported-log-pages reply (LOG SENSE page 0): for each of the page codes
// that byte 3 counts, from byte 4 on, sets bit (code mod 8) of bitmap byte (code / 8). Bits
// already set stay set; codes beyond the bytes held or beyond the bitmap set nothing.
void markSupportedPages(const std::uint8_t* reply, std::uint32_t held, std::uint8_t* bitmap,
                        std::uint32_t bitmapLength);
