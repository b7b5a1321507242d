#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writers of reply fields by explicit offset. A field that reaches past the reply is cut at
// its end: a builder never writes outside the bytes it holds.
namespace Emu {
namespace Bytes {

// `width` bytes (at most 8) of the value, least significant first.
void putLe(std::vector<uint8_t>& reply, size_t offset, uint64_t value, size_t width);
// `width` bytes (at most 8) of the value, most significant first.
void putBe(std::vector<uint8_t>& reply, size_t offset, uint64_t value, size_t width);
// The text in a field of `width` bytes, cut to it or padded with `pad`.
void putText(std::vector<uint8_t>& reply, size_t offset, size_t width, const std::string& text, char pad = ' ');
void putBytes(std::vector<uint8_t>& reply, size_t offset, const std::vector<uint8_t>& bytes);
void setBit(std::vector<uint8_t>& reply, size_t offset, unsigned bit, bool on = true);

uint64_t getBe(const std::vector<uint8_t>& reply, size_t offset, size_t width);
uint64_t getLe(const std::vector<uint8_t>& reply, size_t offset, size_t width);

} // namespace Bytes
} // namespace Emu
