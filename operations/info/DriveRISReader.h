#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Schema {
class PhysicalDrive;
}

namespace Operations {

// The header and records of a drive's reserved-information area as read, bounds-checked. Valid
// when the signature, the header value and the CRC-32 over the length the header gives agree,
// and the creating controller's serial number and the drive's own record lie inside what was
// read. The values are meaningful only for a valid area.
class RISArea {
public:
    static const std::size_t SERIAL_OFFSET = 4192;
    static const std::size_t SERIAL_LENGTH = 16;
    static const std::size_t DRIVE_RECORDS_OFFSET = 16416;
    static const std::size_t DRIVE_RECORD_LENGTH = 28;

    RISArea(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool headerValid() const;
    std::uint8_t driveIndex() const { return m_size > 0 ? m_data[0] : 0; }
    std::string creatingControllerSerialNumber() const;
    std::uint8_t creatingControllerDriveBox() const { return recordByte(21); }
    std::uint8_t creatingControllerDriveBay() const { return recordByte(22); }

private:
    bool signatureAndCrcValid() const;
    std::uint8_t recordByte(std::size_t at) const;

    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Reads a drive's reserved-information area straight from the drive: the controller's identify
// reply names where it lies (first block and length in 512-byte blocks); the blocks are read
// with READ(10), or READ(16) for each read whose blocks reach past block 2^32 - 1, bypassing the
// reply cache. All reading happens on construction.
class DriveRISReader {
public:
    // An area longer than this is no controller's: it is not read and not valid.
    static const std::uint32_t MAX_AREA_BLOCKS = 8192;

    explicit DriveRISReader(Schema::PhysicalDrive& drive);

    void refresh();
    // True when every read succeeded (also when there was nothing to read).
    bool readBlocks();
    bool checkHeader() const;

    std::uint64_t getRISStartingLBA() const;
    std::uint32_t getRISBlockCount() const;
    std::uint8_t getDriveIndex() const { return m_driveIndex; }
    std::string getCreatingControllerSerialNumber() const { return area().creatingControllerSerialNumber(); }
    std::uint8_t getCreatingControllerDriveBox() const { return area().creatingControllerDriveBox(); }
    std::uint8_t getCreatingControllerDriveBay() const { return area().creatingControllerDriveBay(); }
    bool isValid() const { return m_valid; }

private:
    RISArea area() const { return RISArea(m_data.data(), m_data.size()); }

    bool m_valid;
    std::uint8_t m_driveIndex;
    Common::shared_ptr<Core::Device> m_device;
    Schema::PhysicalDrive& m_drive;
    _PHYSICAL_DRIVE_STATUS m_identify;
    std::vector<std::uint8_t> m_data;
};

} // namespace Operations
