#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Interface {
namespace SysMod {
namespace Discovery {

// The 24-byte entries of a controller's CISS LUN report (REPORT PHYSICAL or LOGICAL LUNS,
// extended form), read in two sends: one for the list length, one for the list. The list is
// taken up to the length the first reply announced, the second reply announced, the bytes
// that arrived and the buffer held, whichever is least, and never longer than the report
// can hold.
class LunReport {
public:
    static constexpr std::size_t ENTRY_SIZE = 24;
    static constexpr std::size_t HEADER_SIZE = 8;
    // The longest list asked for: an entry for each 16-bit device number.
    static constexpr std::uint32_t MAX_LIST_LENGTH = 0xFFFF * ENTRY_SIZE;

    // opcode and byte 1 of the CDB. False when a send fails or the report lists no entry.
    bool Read(const std::string& controller, std::uint8_t opcode, std::uint8_t form);

    std::size_t Count() const { return m_count; }
    const std::uint8_t* Entry(std::size_t index) const { return m_reply.data() + HEADER_SIZE + index * ENTRY_SIZE; }
    // The allocation lengths of the two sends, for tests of the traffic.
    const std::vector<std::uint32_t>& AllocationLengths() const { return m_allocationLengths; }

private:
    bool Send(const std::string& controller, std::uint8_t opcode, std::uint8_t form, std::uint32_t length);

    std::vector<std::uint8_t> m_reply;
    std::size_t m_count = 0;
    std::uint32_t m_received = 0; // bytes the last send delivered
    std::vector<std::uint32_t> m_allocationLengths;
};

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
