#pragma once

// Helpers of the fuzz targets: replies held in buffers of exactly their size, so that a read one
// byte past them is caught, and one input split into several replies.

#include "RecordingDevices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FuzzSupport {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size), m_used(0) {}

    // The next byte, 0 once the input is used up.
    std::uint8_t byte()
    {
        return m_used < m_size ? m_data[m_used++] : 0;
    }

    // The next `count` bytes (fewer at the end), in a buffer of their exact size.
    std::vector<std::uint8_t> take(std::size_t count)
    {
        std::size_t left = m_size - m_used;
        if (count > left)
            count = left;
        std::vector<std::uint8_t> bytes(m_data + m_used, m_data + m_used + count);
        m_used += count;
        return bytes;
    }

    std::vector<std::uint8_t> rest() { return take(m_size - m_used); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_used;
};

// A transport that answers every send with the next reply of the list, then with nothing.
inline void scriptReplies(TestSupport::RecordingScsiDevice& device, const std::vector<std::vector<std::uint8_t>>& replies)
{
    for (const std::vector<std::uint8_t>& reply : replies)
        device.script(TestSupport::replyWithData(reply));
}

} // namespace FuzzSupport
