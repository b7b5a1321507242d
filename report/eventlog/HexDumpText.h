#pragma once

#include <cstddef>
#include <string>

namespace YLMSDL_PRIVATE {

// Stores the bytes that `text` spells from offset `from` on into `image` at `fill`,
// advancing `fill`, until the image is full. The text is read in groups of three
// characters, two hexadecimal digits of either case and a separator; a pair that
// is not two hexadecimal digits gives 0, and an incomplete last group gives nothing.
void appendHexDumpBytes(const std::string& text, std::size_t from, std::string& image, std::size_t& fill);

}  // namespace YLMSDL_PRIVATE
