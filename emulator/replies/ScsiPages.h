#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Data-in replies of standard SCSI commands, laid out as the primary command set, block
// command set and enclosure services standards give them. Multi-byte fields are big-endian.
namespace Emu {
namespace Scsi {

// Peripheral device types.
const uint8_t DISK = 0x00;
const uint8_t TAPE = 0x01;
const uint8_t ARRAY_CONTROLLER = 0x0C;
const uint8_t ENCLOSURE = 0x0D;

struct Identity {
    uint8_t type = DISK;
    std::string vendor;           // 8 characters, blank padded
    std::string product;          // 16
    std::string revision;         // 4
    std::string vendorSpecific;   // 20 characters from byte 36 (a serial number, often)
    bool removable = false;
    bool enclosureServices = false;
};

// Standard INQUIRY data of `length` bytes (at least 36).
std::vector<uint8_t> standardInquiry(const Identity& identity, size_t length = 96);

// Vital product data pages: the 4-byte header (type, page code, length) and the page.
std::vector<uint8_t> vpdPage(uint8_t type, uint8_t page, const std::vector<uint8_t>& body);
std::vector<uint8_t> supportedVpdPages(uint8_t type, const std::vector<uint8_t>& pages);
std::vector<uint8_t> unitSerialNumberPage(uint8_t type, const std::string& serial);

// One designation descriptor of the device identification page (0x83).
struct Designator {
    uint8_t codeSet = 1;          // 1 binary, 2 ASCII
    uint8_t type = 3;             // 0 vendor specific, 1 T10 vendor id, 2 EUI-64, 3 NAA, 8 SCSI name
    uint8_t association = 0;      // 0 logical unit, 1 target port, 2 target device
    uint8_t protocol = 0;         // with the PIV bit when not 0 (6 = SAS)
    std::vector<uint8_t> value;
};
Designator naaDesignator(uint64_t name, uint8_t association = 0);
// An NAA 6 designator of 16 bytes (logical volumes).
Designator naa16Designator(const std::vector<uint8_t>& identifier);
Designator vendorDesignator(const std::vector<uint8_t>& value);
Designator t10Designator(const std::string& vendor, const std::string& identifier);
std::vector<uint8_t> deviceIdentificationPage(uint8_t type, const std::vector<Designator>& designators);

// Extended INQUIRY data page (0x86), with the microcode-download bits of byte 12.
std::vector<uint8_t> extendedInquiryPage(uint8_t type, uint8_t downloadBits);
// ATA information page (0x89): the translating layer's identity and the IDENTIFY data.
std::vector<uint8_t> ataInformationPage(const std::string& satVendor, const std::string& satProduct,
                                        const std::string& satRevision, const std::vector<uint8_t>& identify);
// Block device characteristics page (0xB1): rotation rate (1 = not rotating) and form factor.
std::vector<uint8_t> blockCharacteristicsPage(uint16_t rotationRate, uint8_t formFactor);

// The vendor sanitize page (0xD0, 60 bytes; also ATA log 0xD0): page length 0x38 at 3, the
// overwrite, block erase and crypto scramble time estimates at 28, 30 and 32, the methods in bits
// 1-3 of 42, and whether a failure of each may be left without restriction in bit 0 of 46-48.
struct SanitizeSupport {
    uint16_t overwriteMinutes = 0, blockEraseMinutes = 0, cryptoScrambleMinutes = 0;
    bool overwrite = false, blockErase = false, cryptoScramble = false;
    bool unrestricted = false;
};
std::vector<uint8_t> sanitizePage(const SanitizeSupport& support);

// MODE SENSE(10): the 8-byte header, an optional short block descriptor and the pages.
struct BlockDescriptor {
    uint64_t blocks = 0;
    uint32_t blockSize = 512;
};
std::vector<uint8_t> modeSense10(const std::vector<std::vector<uint8_t>>& pages, const BlockDescriptor* descriptor);
// Format device page (0x03) and rigid disk geometry page (0x04).
std::vector<uint8_t> formatDevicePage(uint16_t sectorsPerTrack, uint16_t bytesPerSector);
std::vector<uint8_t> rigidGeometryPage(uint32_t cylinders, uint8_t heads, uint16_t rotationRate);
// Caching page (0x08) and control page (0x0A), for a mode sense of all pages.
std::vector<uint8_t> cachingPage(bool writeCache, bool readCache);
std::vector<uint8_t> controlPage();

// READ CAPACITY(10) and (16).
std::vector<uint8_t> readCapacity10(uint64_t blocks, uint32_t blockSize);
std::vector<uint8_t> readCapacity16(uint64_t blocks, uint32_t blockSize, uint32_t physicalBlockSize);

// LOG SENSE pages: the 4-byte page header and parameters (code, control byte, value).
struct LogParameter {
    uint16_t code;
    std::vector<uint8_t> value;
    uint8_t control = 0x03;
};
std::vector<uint8_t> logPage(uint8_t page, const std::vector<LogParameter>& parameters);
std::vector<uint8_t> supportedLogPages(const std::vector<uint8_t>& pages);
std::vector<uint8_t> temperatureLogPage(uint8_t celsius, uint8_t reference);
// Parameter 0 (ASC, ASCQ, temperature) and parameter 4 (the power-cycle count, 4 bytes).
std::vector<LogParameter> informationalExceptions(uint8_t asc, uint8_t ascq, uint8_t celsius, uint32_t powerCycles);
std::vector<uint8_t> informationalExceptionsLogPage(uint8_t asc, uint8_t ascq, uint8_t celsius);
// A solid-state drive's workload record (log page 0x36, or ATA log 0xB6 of `size` bytes):
// power-on hours at 18, use of the rated endurance in hundredths of a percent at 26, the
// log-full marker (0xFFFF) at 28.
std::vector<uint8_t> workloadRecord(uint16_t powerOnHours, uint16_t usedHundredths, bool full, size_t size,
                                    uint64_t blocksRead = 0, uint64_t blocksWritten = 0);

// REPORT SUPPORTED OPERATION CODES, one command form (reporting option 1 or 2): support
// code 3 with the usage data (the CDB with its usable bits), or 1 when not supported.
std::vector<uint8_t> supportedOperationCode(bool supported, const std::vector<uint8_t>& usage);

// The controller's LUN reports: an 8-byte header with the list length, then 24-byte entries.
struct LunEntry {
    std::vector<uint8_t> lun;      // 8 bytes
    std::vector<uint8_t> rest;     // entry bytes 8-23
};
std::vector<uint8_t> lunReport(const std::vector<LunEntry>& entries);

} // namespace Scsi
} // namespace Emu
