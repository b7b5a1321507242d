#pragma once

#include "common/CopyPtr.h"

#include <cstdint>
#include <string>

// A reply as the bytes this call holds of it. Every read at an offset or of a length that the
// reply itself gives goes through here and is tested, in 64 bits, against the bytes held, never
// against what a field of the reply claims or a size remembered from an earlier command: a
// slice that is not held whole reads as absent.
class ReplyBytes {
public:
    ReplyBytes(const void* data, std::uint32_t held)
        : m_data(static_cast<const unsigned char*>(data)), m_held(data != nullptr ? held : 0)
    {
    }
    template <typename Payload>
    explicit ReplyBytes(const Common::copy_ptr<Payload>& reply) : ReplyBytes(reply.get(), reply.byteSize())
    {
    }

    std::uint32_t held() const { return m_held; }
    const unsigned char* data() const { return m_data; }
    bool holds(std::uint64_t offset, std::uint64_t length) const;
    // The first byte of the slice; null when the slice is not held whole.
    const unsigned char* at(std::uint64_t offset, std::uint64_t length) const;
    // The slice's bytes; false (and `bytes` left alone) when it is not held whole.
    bool copy(std::uint64_t offset, std::uint64_t length, std::string& bytes) const;
    // The little-endian number of `width` bytes (1 to 8) at the offset; 0 when not held.
    std::uint64_t number(std::uint64_t offset, unsigned width) const;
    std::uint8_t byte(std::uint64_t offset) const { return static_cast<std::uint8_t>(number(offset, 1)); }

private:
    const unsigned char* m_data;
    std::uint32_t m_held;
};
