#pragma once

#include <array>
#include <cstdint>
#include <string>

// The device address record: the one text by which the operating-system layer names an
// adapter or a device. 27 text fields, numbered from 0, joined by "\r\n" with no separator
// before the first or after the last. Every reader splits the whole text first; a short
// record reads its missing fields as empty, and text after a 27th separator is dropped.

const unsigned DEVICE_ADDRESS_FIELD_COUNT = 27;

typedef std::array<std::string, DEVICE_ADDRESS_FIELD_COUNT> DeviceAddressFields;

std::string JoinDeviceAddress(const DeviceAddressFields& fields);
void SplitDeviceAddress(const std::string& record, DeviceAddressFields& fields);

// The decimal value of the text: leading blanks, one sign, digits up to the first other
// character, in 32-bit arithmetic that wraps; 0 without digits.
int64_t toInt64(const std::string& text);

namespace DeviceAddress {

enum Field {
    FIELD_PCI_IDS = 0,
    FIELD_PCI_SUBSYSTEM_IDS = 1,
    FIELD_PCI_CLASS = 2,
    FIELD_SYSFS_PATH = 3, // the owning adapter's path: the cache key
    FIELD_NODE = 4,
    FIELD_LOCATION = 5,
    FIELD_SERIAL_NUMBER = 6,
    FIELD_FIRMWARE_REVISION = 7,
    FIELD_BIOS_REVISION = 8,
    FIELD_STATUS = 9,
    FIELD_UNUSED = 10,
    FIELD_DRIVER = 11,
    FIELD_DRIVER_COPY = 12,
    FIELD_DRIVER_VERSION = 13,
    FIELD_BYPASS_STATE = 14,
    FIELD_PCI_LOCATION = 15,
    FIELD_SECONDARY_PATH = 16,
    FIELD_ADAPTER_NAME = 17,
    FIELD_IDENTIFIER = 18,
    FIELD_DEVICE_NUMBER = 19,
    FIELD_ACCESS_CODE = 20,
    FIELD_ADDRESS = 21,
    FIELD_BUS_TYPE = 22,
    FIELD_KIND = 23,
    FIELD_PARENT_ADDRESS = 24,
    FIELD_VOLUME_IDENTITY = 25,
    FIELD_IN_USE = 26,
};

// Field 20: which transport carries a request.
enum AccessCode {
    ACCESS_CONTROLLER_PASS_THROUGH = 0,
    ACCESS_AACRAID = 1,
    ACCESS_CSMI = 2,
    ACCESS_CSMI_BMIC = 3,
    ACCESS_LOGICAL_DRIVE_NUMBER = 4,
    ACCESS_SCSI_GENERIC = 5,
    ACCESS_CONTROLLER_RECORD = 6,
};

// Field 23: the kind of adapter or device a record names.
extern const char* const KIND_ARRAY_CONTROLLER;
extern const char* const KIND_CSMI_HBA;
extern const char* const KIND_DUMB_HBA;
extern const char* const KIND_NVME_DEVICE;
extern const char* const KIND_PHYSICAL_DRIVE;
extern const char* const KIND_TAPE_DRIVE;
extern const char* const KIND_EXPANDER;
extern const char* const KIND_SEP;
extern const char* const KIND_EXTERNAL_ARRAY_CONTROLLER;
extern const char* const KIND_LOCAL_LOGICAL_DRIVE;
extern const char* const KIND_LOCAL_LOGICAL_DEVICE;
extern const char* const KIND_EXTERNAL_LOGICAL_DEVICE;
extern const char* const KIND_UNKNOWN;

// The field's text; empty when the record has fewer fields.
std::string GetField(const std::string& record, unsigned int field);

std::string GetCacheKey(const std::string& record);

// Field 19 read as a lenient decimal (leading blanks and one sign allowed, digits up to the
// first other character, 0 without digits), kept modulo 65536.
unsigned short GetDeviceNumber(const std::string& record);

// Field 20 read the same way; an empty field reads as 0.
unsigned short GetAccessCode(const std::string& record);

// Two records name the same device when their sysfs paths and their addresses are equal.
bool IsSameDevice(const std::string& first, const std::string& second);

// An expander that SMP frames reach: access code 1 and kind "EXPANDER".
bool IsExpander(const std::string& record);

// From field 23: 0 physical drive, 1 tape drive, 5 expander, 6 SEP, 8 anything else.
int GetDeviceTypeCode(const std::string& record);

// The hexadecimal part of field 21: the SAS address of a "CSMI:" address (empty without a
// colon after the port), the LUN digits of a "CISS:" address; empty for other forms.
std::string GetAddressHex(const std::string& record);

// The bytes GetAddressHex spells, at most 8; bytes it does not cover keep their values.
void GetAddressBytes(const std::string& record, unsigned char bytes[8]);

// The port of a "CSMI:" address in field 21, or in field 24 for the parent; 0 for any
// other form or without a colon after the port.
unsigned char GetCsmiPort(const std::string& record);
unsigned char GetParentCsmiPort(const std::string& record);

// The SAS address text of a "CSMI:" address in field 24; empty otherwise.
std::string GetParentSasAddress(const std::string& record);

// Where a CSMI device sits in the SAS topology: its port's two upper-case hexadecimal digits
// and its SAS address; the parent's key names the device it is attached to the same way, so a
// drive's parent key equals the own key of the expander it hangs on.
std::string GetAttachmentKey(const std::string& record);
std::string GetParentAttachmentKey(const std::string& record);

// From a "CISS:" address: LUN byte 2 for logical devices, LUN byte 3 without its two top
// bits for anything else; 0 for other forms.
unsigned char GetLogicalDriveNumber(const std::string& record);

} // namespace DeviceAddress

// The name some callers know the readers by.
namespace DeviceAddressReader = DeviceAddress;

// Address forms of field 21 and field 24, shared by the readers and the transports.
namespace AddressForm {

extern const char* const CISS;  // "CISS:" and 16 hexadecimal digits, or alone
extern const char* const BMIC;  // "BMIC:" and a logical-drive number
extern const char* const CSMI;  // "CSMI:" port ":" SAS address
extern const char* const SCSI;  // "SCSI:" bus ":" target ":" LUN
const std::string::size_type PREFIX_LENGTH = 5;

bool Has(const std::string& address, const char* form);

// The parts of a "CSMI:" address: false without the colon after the port.
bool SplitCsmi(const std::string& address, std::string& port, std::string& sasAddress);

} // namespace AddressForm

// A device address record split once, when the transport part that sends to the device is made,
// and carried so to every send and the reply cache: the record, its fields, and what every
// request reads of them. It never changes after it is made.
class ParsedDeviceAddress {
public:
    ParsedDeviceAddress();
    explicit ParsedDeviceAddress(const std::string& record);

    const std::string& text() const { return m_text; }
    const DeviceAddressFields& fields() const { return m_fields; }
    const std::string& field(DeviceAddress::Field index) const { return m_fields[index]; }
    // Field 20, read as DeviceAddress::GetAccessCode reads it.
    std::uint16_t accessCode() const { return m_accessCode; }
    // Field 3: the owning adapter's path, under which the reply cache keeps the entry.
    const std::string& cacheKey() const { return m_fields[DeviceAddress::FIELD_SYSFS_PATH]; }
    // DeviceAddress::GetAddressBytes over eight zero bytes.
    const std::uint8_t* addressBytes() const { return m_addressBytes; }

private:
    std::string m_text;
    DeviceAddressFields m_fields;
    std::uint16_t m_accessCode;
    std::uint8_t m_addressBytes[8];
};
