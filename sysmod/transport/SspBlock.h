#pragma once

#include "sysmod/requests/Requests.h"
#include "sysmod/transport/CsmiLayouts.h"

#include <cstddef>
#include <cstdint>

// The CSMI SSP pass-through block as both of its carriers hold it: the host-bus adapters'
// control node behind its 20-byte header, an aacraid controller's carrier behind a 28-byte one.
// Its fields are named by their CsmiLayout::SspPassThrough offsets, moved by the header's size.
class SspBlock {
public:
    // The transfer flags of the block.
    static const uint32_t READ = 1;
    static const uint32_t WRITE = 2;
    static const uint32_t UNSPECIFIED = 4;

    SspBlock(uint8_t* block, size_t headerSize) : m_block(block), m_headerSize(headerSize) {}

    // The flags of a request's direction; a two-way request reads and writes.
    static uint32_t flags(uint32_t direction);

    // The field at a control-node offset (CsmiLayout::SspPassThrough).
    uint8_t* field(size_t offset) const { return m_block + offset - CsmiLayout::HEADER_SIZE + m_headerSize; }

    // The CDB length and CDB (at most 16 bytes), the flags, the data length and, for a request
    // that sends data, its data.
    void putRequest(const Interface::SysMod::Command::SCSIRequest& request, uint32_t flags) const;

    // The response (sense) bytes into the request, when the block says it holds some: at most
    // `length`, the request's room and the response area. The number copied, 0 when none.
    uint32_t copySense(const Interface::SysMod::Command::SCSIRequest& request, uint32_t length) const;

    // The length the device gave its response.
    uint32_t responseLength() const;

private:
    uint8_t* m_block;
    size_t m_headerSize;
};
