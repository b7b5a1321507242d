/*
 * Reads fields of a "\r\n"-separated device address record by position and compares or classifies
 * records by those fields.
 */
#include "schema/DeviceAddress.h"

#include "common/NumberParsing.h"

namespace DeviceAddress {

namespace {

const char* const SEPARATOR = "\r\n";
// This must equal the length of SEPARATOR so that a field starts just past it.
const std::string::size_type SEPARATOR_LENGTH = 2;

const char* const ACCESS_CODE_AACRAID = "1";
const char* const KIND_EXPANDER = "EXPANDER";

} // namespace

std::string GetField(const std::string& record, unsigned int field)
{
    std::string::size_type start = 0;
    // Skips one separator per earlier field. In "a\r\nb\r\nc", field 1 starts at 3, ends at 4 and
    // gives "b". The last field runs to the end of the record.
    for (unsigned int index = 0; index < field; ++index) {
        const std::string::size_type separator = record.find(SEPARATOR, start);
        if (separator == std::string::npos)
            return std::string();
        start = separator + SEPARATOR_LENGTH;
    }
    const std::string::size_type end = record.find(SEPARATOR, start);
    return record.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

unsigned short GetDeviceNumber(const std::string& record)
{
    return ToNumber<unsigned short>(GetField(record, FIELD_DEVICE_NUMBER));
}

bool IsSameDevice(const std::string& first, const std::string& second)
{
    // Both fields must match; an equal sysfs path with a different address is another device.
    return GetField(first, FIELD_SYSFS_PATH) == GetField(second, FIELD_SYSFS_PATH)
        && GetField(first, FIELD_ADDRESS) == GetField(second, FIELD_ADDRESS);
}

bool IsExpander(const std::string& record)
{
    return GetField(record, FIELD_ACCESS_CODE) == ACCESS_CODE_AACRAID
        && GetField(record, FIELD_KIND) == KIND_EXPANDER;
}

} // namespace DeviceAddress
