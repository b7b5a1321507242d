#pragma once

#include <cstdint>
#include <string>

#include "common/CopyPtr.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/LogicalDrivePayloads.h"

// Readers and writers of a logical drive's attributes and configuration, shared by the
// operations that work on logical drives. They keep no state.
namespace Schema {

// ATTR_NAME_DRIVE_NUMBER read as a decimal number in 16 bits; 0 when absent or without digits.
unsigned short getDriveNumberAttribute(const Core::Device& device);

// Appends a state to the multi-valued ATTR_NAME_STATE, keeping the states already listed;
// a state value that is no list is dropped.
void addLogicalDriveState(Core::Device& logicalDrive, const std::string& state);

// The data offset and blocks per drive of a configuration. The 32-bit fields give way to their
// 64-bit twins when they read 0xFFFFFFFF and the owning array controller supports drives over
// 2 TiB. A member the configuration does not hold reads as 0, and a missing twin replaces nothing.
void getDataOffsetAndBlocksPerDrive(Core::Device& device,
                                    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                                    std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive);

// Stores a data offset the way getDataOffsetAndBlocksPerDrive reads it back. A value that
// the configuration cannot hold (above 32 bits without support for drives over 2 TiB, or a
// configuration too short for the member it needs) is refused: false, nothing written.
bool setDataOffset(Core::Device& device, Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                   const std::uint64_t& dataOffset);

// Whether two logical drives of one array controller are the two halves of a split mirror:
// crossed signatures, RAID levels that pair up, and the same geometry and encryption state.
bool isSplitMirrorPartner(Core::Device& logicalDrive, const Common::shared_ptr<Core::Device>& controller,
                          Core::Device& other);

// Whether the logical drive's status lets its blocks be read.
bool isDataAccessibleStatus(const Core::Device& logicalDrive);

// Reorders devices by an attribute read as an unsigned 64-bit decimal number (no digits: 0).
// Devices with equal values exchange places on every pass, as they always have.
void sortDevicesByAttribute(Core::DeviceList::iterator begin, Core::DeviceList::iterator end,
                            const std::string& name, bool descending);

// ATTR_NAME_BLOCK_SIZE read as a decimal number in 16 bits; 0 when absent.
unsigned short getLogicalDriveBlockSize(const Core::Device& logicalDrive);

} // namespace Schema
