#pragma once

#include <cstdint>

// Sizes of controller replies. The CDB carries a transfer length of 16 bits, so no reply buffer
// is made larger than that, whatever a reply or a transport announces.
namespace BmicReplySize {

constexpr std::uint32_t MAXIMUM = 0xFFFF;

std::uint32_t capped(std::uint32_t size);

// The total length that a reply announces in its 32-bit member at `offset` (still in controller
// order), capped; 0 when the `held` bytes of the reply do not hold the member.
std::uint32_t announced(const void* reply, std::uint32_t held, std::uint32_t offset);

} // namespace BmicReplySize
