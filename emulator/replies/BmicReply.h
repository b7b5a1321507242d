#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Emu {

// A controller reply laid out by the structure registry: its size and every member's offset
// come from there, so a reply is written by member names. A path names a member, an element
// of an array member or a member of a nested structure: "dwTotalStructureLength",
// "pbBigDrivePresentMap[3]", "internalPortInfo[1].sPhysicalPort", "boxInquiryData.sVendorID".
// Numbers are written least significant byte first, the controller's order. A structure or
// path the registry does not know is a fault of the emulator itself: it ends the process with
// a message naming it, so that the test that met it fails at once.
class BmicReply {
public:
    // The structure's registered size, all zero.
    explicit BmicReply(const std::string& structure);
    // A reply grown to `size` bytes (never below the structure's own size): the bytes after the
    // structure hold what its offset members point at, as replies of large configurations do.
    BmicReply(const std::string& structure, size_t size);

    const std::string& structure() const { return m_structure; }
    size_t fixedSize() const { return m_fixedSize; }
    size_t size() const { return m_bytes.size(); }

    struct Field {
        uint32_t offset;
        uint32_t size;
    };
    // Where a path lies in the reply.
    Field field(const std::string& path) const;

    // The value in the field's width (at most 8 bytes).
    BmicReply& set(const std::string& path, uint64_t value);
    // The text in the whole field, cut to it or padded with `pad`.
    BmicReply& setText(const std::string& path, const std::string& text, char pad = ' ');
    // Bit n of the field counted from the least significant bit of its first byte.
    BmicReply& setBit(const std::string& path, unsigned bit, bool on = true);
    // The bytes from the field's start, at most the field's size.
    BmicReply& setBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    // Raw bytes at an offset of the whole reply (the tail of a grown one).
    BmicReply& setAt(size_t offset, const std::vector<uint8_t>& bytes);

    uint64_t get(const std::string& path) const;
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    // The registry's walk along the path's members.
    Field locate(const std::string& path) const;

    std::string m_structure;
    size_t m_fixedSize;
    std::vector<uint8_t> m_bytes;
};

// The registry's size of a structure; a structure it does not know ends the process.
size_t registeredSize(const std::string& structure);

} // namespace Emu
