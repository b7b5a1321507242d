#pragma once

#include "sysmod/transport/OsNode.h"

#include <cstdint>
#include <string>

// The requests discovery sends on a node it opened itself.
namespace NodeCommands {

const unsigned DISCOVERY_TIMEOUT = 1; // seconds

// The legacy controller driver's information requests and the block devices' requests.
const std::uint32_t TCISS_GETDRIVVER = 0x80044209;
const std::uint32_t TCISS_GETPCIINFO = 0x80084201;
const std::uint32_t TCISS_GETLUNINFO = 0x800C4211;
const std::uint32_t HDIO_GETGEO_REQUEST = 0x0301;
const std::uint32_t HDIO_GET_IDENTITY_REQUEST = 0x030D;

// One data-in SCSI command through SCSI generic (no sense data); true when it completed. The
// low-level status of a failure goes to status when given.
bool ReadScsi(OsNode& node, const std::uint8_t* cdb, std::uint8_t cdbLength, void* data, std::uint32_t length,
              std::uint32_t* status = nullptr);

// One ioctl on the node; true when it succeeded.
bool Ioctl(OsNode& node, unsigned long request, void* argument);

const std::uint8_t VPD_SUPPORTED_PAGES = 0x00;
const std::uint8_t VPD_SERIAL_NUMBER = 0x80;

// INQUIRY of a vital product data page (allocation length 96).
bool InquireVpdPage(OsNode& node, std::uint8_t page, std::uint8_t (&reply)[96], std::uint32_t* status = nullptr);

// The trimmed unit serial number of a page 0x80 reply, whose length is bounded by the reply it
// came in; false when the page announces 4 bytes or fewer.
bool VpdSerialNumber(const std::uint8_t (&reply)[96], std::string& serial);

} // namespace NodeCommands
