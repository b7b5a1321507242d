/*
 * Keeps a device's address as one text record of a fixed number of fields joined by "\r\n", and
 * reads a single field back by splitting the record anew at each call. The address fields hold one
 * of several forms told apart by a prefix: a CSMI address carries a port and a SAS address, a CISS
 * address a hex LUN from which address bytes and a logical drive number are taken.
 * ParsedDeviceAddress splits a record once and keeps its fields, access code and address bytes.
 */
#include "sysmod/requests/DeviceAddress.h"

#include "common/HexText.h"
#include "common/NumberParsing.h"

namespace {

const char* const SEPARATOR = "\r\n";
// Must match the length of SEPARATOR, since SplitDeviceAddress steps past each separator by it.
const std::string::size_type SEPARATOR_LENGTH = 2;

// index must be below DEVICE_ADDRESS_FIELD_COUNT; GetField checks this before calling.
std::string field(const std::string& record, DeviceAddress::Field index)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    return fields[index];
}

unsigned char csmiPort(const std::string& address)
{
    std::string port, sasAddress;
    // Gives 0 for an address not in CSMI form or without the colon after its port.
    return AddressForm::SplitCsmi(address, port, sasAddress) ? ToNumber<unsigned char>(port) : 0;
}

} // namespace

std::string JoinDeviceAddress(const DeviceAddressFields& fields)
{
    std::string record;
    // A separator goes between every pair of fields, empty ones included, so SplitDeviceAddress
    // puts each field back at its index as long as no field holds "\r\n".
    for (unsigned index = 0; index < DEVICE_ADDRESS_FIELD_COUNT; ++index) {
        if (index != 0)
            record += SEPARATOR;
        record += fields[index];
    }
    return record;
}

void SplitDeviceAddress(const std::string& record, DeviceAddressFields& fields)
{
    // Cleared first, so the fields a short record does not reach come back empty.
    for (std::string& text : fields)
        text.clear();
    std::string::size_type start = 0;
    // "a\r\nb" fills field 0 with "a" and field 1 with "b" and leaves the rest empty; text after
    // the last field's separator is not read.
    for (unsigned index = 0; index < DEVICE_ADDRESS_FIELD_COUNT; ++index) {
        const std::string::size_type separator = record.find(SEPARATOR, start);
        fields[index] = record.substr(start, separator == std::string::npos ? std::string::npos : separator - start);
        if (separator == std::string::npos)
            return;
        start = separator + SEPARATOR_LENGTH;
    }
}

int64_t toInt64(const std::string& text)
{
    return ToNumber<int32_t>(text);
}

namespace AddressForm {

const char* const CISS = "CISS:";
const char* const BMIC = "BMIC:";
const char* const CSMI = "CSMI:";
const char* const SCSI = "SCSI:";

bool Has(const std::string& address, const char* form)
{
    // Only the first PREFIX_LENGTH characters are compared with the form.
    return address.compare(0, PREFIX_LENGTH, form) == 0;
}

bool SplitCsmi(const std::string& address, std::string& port, std::string& sasAddress)
{
    if (!Has(address, CSMI))
        return false;
    // The search starts after the prefix so its own colon is skipped; the text up to the next
    // colon is the port, the rest the SAS address.
    const std::string::size_type colon = address.find(':', PREFIX_LENGTH);
    if (colon == std::string::npos)
        return false;
    port = address.substr(PREFIX_LENGTH, colon - PREFIX_LENGTH);
    sasAddress = address.substr(colon + 1);
    return true;
}

} // namespace AddressForm

namespace DeviceAddress {

const char* const KIND_ARRAY_CONTROLLER = "ARRAY_CONTROLLER";
const char* const KIND_CSMI_HBA = "CSMI_HBA";
const char* const KIND_DUMB_HBA = "DUMB_HBA";
const char* const KIND_NVME_DEVICE = "NVME_DEVICE";
const char* const KIND_PHYSICAL_DRIVE = "PHYSICAL_DRIVE";
const char* const KIND_TAPE_DRIVE = "TAPE_DRIVE";
const char* const KIND_EXPANDER = "EXPANDER";
const char* const KIND_SEP = "SEP";
const char* const KIND_EXTERNAL_ARRAY_CONTROLLER = "EXTERNAL_ARRAY_CONTROLLER";
const char* const KIND_LOCAL_LOGICAL_DRIVE = "LOCAL_LOGICAL_DRIVE";
const char* const KIND_LOCAL_LOGICAL_DEVICE = "LOCAL_LOGICAL_DEVICE";
const char* const KIND_EXTERNAL_LOGICAL_DEVICE = "EXTERNAL_LOGICAL_DEVICE";
const char* const KIND_UNKNOWN = "UNKNOWN";

std::string GetField(const std::string& record, unsigned int index)
{
    if (index >= DEVICE_ADDRESS_FIELD_COUNT)
        return std::string();
    return field(record, static_cast<Field>(index));
}

std::string GetCacheKey(const std::string& record)
{
    return field(record, FIELD_SYSFS_PATH);
}

unsigned short GetDeviceNumber(const std::string& record)
{
    return ToNumber<unsigned short>(field(record, FIELD_DEVICE_NUMBER));
}

unsigned short GetAccessCode(const std::string& record)
{
    return ToNumber<unsigned short>(field(record, FIELD_ACCESS_CODE));
}

bool IsSameDevice(const std::string& first, const std::string& second)
{
    // Same sysfs path and same address make the same device; every other field may differ.
    DeviceAddressFields one, other;
    SplitDeviceAddress(first, one);
    SplitDeviceAddress(second, other);
    return one[FIELD_SYSFS_PATH] == other[FIELD_SYSFS_PATH] && one[FIELD_ADDRESS] == other[FIELD_ADDRESS];
}

bool IsExpander(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    return ToNumber<unsigned short>(fields[FIELD_ACCESS_CODE]) == ACCESS_AACRAID
        && fields[FIELD_KIND] == KIND_EXPANDER;
}

// Any kind outside these four, an empty one included, gives 8.
int GetDeviceTypeCode(const std::string& record)
{
    const std::string kind = field(record, FIELD_KIND);
    if (kind == KIND_PHYSICAL_DRIVE)
        return 0;
    if (kind == KIND_TAPE_DRIVE)
        return 1;
    if (kind == KIND_EXPANDER)
        return 5;
    if (kind == KIND_SEP)
        return 6;
    return 8;
}

// A CSMI address gives its SAS address part, a CISS address all text after its prefix, any other
// form "".
std::string GetAddressHex(const std::string& record)
{
    const std::string address = field(record, FIELD_ADDRESS);
    std::string port, sasAddress;
    if (AddressForm::SplitCsmi(address, port, sasAddress))
        return sasAddress;
    if (AddressForm::Has(address, AddressForm::CISS))
        return address.substr(AddressForm::PREFIX_LENGTH);
    return std::string();
}

void GetAddressBytes(const std::string& record, unsigned char bytes[8])
{
    Common::hexToBytes(GetAddressHex(record), bytes, 8);
}

unsigned char GetCsmiPort(const std::string& record)
{
    return csmiPort(field(record, FIELD_ADDRESS));
}

unsigned char GetParentCsmiPort(const std::string& record)
{
    return csmiPort(field(record, FIELD_PARENT_ADDRESS));
}

std::string GetParentSasAddress(const std::string& record)
{
    std::string port, sasAddress;
    return AddressForm::SplitCsmi(field(record, FIELD_PARENT_ADDRESS), port, sasAddress) ? sasAddress : std::string();
}

std::string GetAttachmentKey(const std::string& record)
{
    // A record not in CSMI form has port 0, so its key is the hex of 0 followed by its CISS text
    // or nothing.
    return Common::toHexString(GetCsmiPort(record)) + GetAddressHex(record);
}

std::string GetParentAttachmentKey(const std::string& record)
{
    return Common::toHexString(GetParentCsmiPort(record)) + GetParentSasAddress(record);
}

unsigned char GetLogicalDriveNumber(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    const std::string& address = fields[FIELD_ADDRESS];
    // Only a CISS address carries a LUN; every other form gives 0.
    if (!AddressForm::Has(address, AddressForm::CISS))
        return 0;
    unsigned char lun[8] = {};
    Common::hexToBytes(address.substr(AddressForm::PREFIX_LENGTH), lun, sizeof lun);
    const std::string& kind = fields[FIELD_KIND];
    // Logical device kinds take byte 2 of the LUN; every other kind takes the low six bits of byte
    // 3, so a byte 3 of 0x45 gives 5.
    if (kind == KIND_EXTERNAL_LOGICAL_DEVICE || kind == KIND_LOCAL_LOGICAL_DEVICE)
        return lun[2];
    return static_cast<unsigned char>(lun[3] & 0x3F);
}

} // namespace DeviceAddress

ParsedDeviceAddress::ParsedDeviceAddress() : ParsedDeviceAddress(std::string()) {}

// m_addressBytes starts zeroed, and GetAddressBytes splits the record once more on its own.
ParsedDeviceAddress::ParsedDeviceAddress(const std::string& record) : m_text(record), m_fields(), m_addressBytes()
{
    SplitDeviceAddress(record, m_fields);
    m_accessCode = ToNumber<unsigned short>(m_fields[DeviceAddress::FIELD_ACCESS_CODE]);
    DeviceAddress::GetAddressBytes(record, m_addressBytes);
}
