#pragma once

#include "common/Map.h"

#include <cstdint>
#include <string>

// A MODE SENSE(10) reply: the header with its block descriptors, and each page's bytes (page
// header included) under its 6-bit page code; a later page of the same code replaces an earlier.
// False when the four length bytes are all zero or no page follows the block descriptors. The
// walk ends at the reply's mode data length or at the bytes held, whichever comes first; a page
// cut by that end is not taken.
bool decodeModePages(const std::uint8_t* reply, std::uint32_t held, std::string& header,
                     Common::map<unsigned char, std::string>& pages);
