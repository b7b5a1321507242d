#pragma once

#include "sysmod/OsNode.h"

#include <cstdint>
#include <string>

// The requests discovery sends on a node it opened itself.
namespace NodeCommands {

const unsigned DISCOVERY_TIMEOUT = 1; // seconds

// One data-in SCSI command through SCSI generic (no sense data); true when it completed. The
// low-level status of a failure goes to status when given.
bool ReadScsi(OsNode& node, const char* kind, const std::uint8_t* cdb, std::uint8_t cdbLength, void* data,
              std::uint32_t length, std::uint32_t* status = nullptr);

// One ioctl on the node; true when it succeeded.
bool Ioctl(OsNode& node, unsigned long request, void* argument);

// INQUIRY of a vital product data page (allocation length 96).
bool InquireVpdPage(OsNode& node, const char* kind, std::uint8_t page, std::uint8_t (&reply)[96],
                    std::uint32_t* status = nullptr);

// The trimmed unit serial number of a page 0x80 reply, whose length is bounded by the reply it
// came in; false when the page announces 4 bytes or fewer.
bool VpdSerialNumber(const std::uint8_t (&reply)[96], std::string& serial);

} // namespace NodeCommands
